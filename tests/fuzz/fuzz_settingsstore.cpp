// The settings file: an INI file in the user's folder that anyone may edit or
// damage. Reading it never fails; a value saved reads back exactly, from the
// same store and from a second one, whatever the file held before; and the
// other values the file held readably are kept.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/settingsstore.h"
#include "fuzzcheck.h"
#include "platform/failure.h"

namespace {

// The keys the program stores, and one of every other kind.
const QString Keys[] = {
    QStringLiteral("Snapshot"),  QStringLiteral("FitToSlide"), QStringLiteral("LastFolder"),
    QStringLiteral("Extension"), QStringLiteral("Other Key"),  QStringLiteral("k\u00e9y/sub"),
};

QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    Fuzz::silenceQtWarnings();
    // Every save syncs the file to disk; in memory that costs nothing.
    const QString memory = QStringLiteral("/dev/shm");
    static QTemporaryDir dir(QFileInfo(memory).isWritable()
                               ? memory + QStringLiteral("/varnello-fuzz-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/varnello-fuzz-XXXXXX"));
    folder = &dir;
    // A broken promise ends the process without destructors.
    Fuzz::beforeAbortHook() = [] { folder->remove(); };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString& key = Keys[data[0] % std::size(Keys)];
    // The file's text, then after the first code 0 the value to save.
    const qsizetype split = input.indexOf('\0');
    const QByteArray fileText = split < 0 ? input : input.left(split);
    QString value = split < 0 ? QStringLiteral("value") : QString::fromUtf8(input.mid(split + 1));
    // Qt's INI reader drops a zero width no-break space (U+FEFF) that starts
    // a value or follows an escaped control character, taking it for a byte
    // order mark: such a value does not read back, and no program value holds
    // one (scrambled text is codes 1 to 255).
    value.remove(QChar(0xFEFF));

    // A new name for every input: QSettings keeps one state per file name in
    // the process, and a file rewritten within the same second may look
    // unchanged to it.
    static int count = 0;
    const QString iniFile = folder->filePath(QStringLiteral("Kelmaro%1.ini").arg(++count));
    {
        QFile file(iniFile);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(fileText) == fileText.size(),
                   iniFile);
    }

    QStringList before;
    {
        const SettingsStore store(iniFile);
        for (const QString& other : Keys)
            before.append(store.GetSetting(other, QStringLiteral("<absent>")));
    }
    try {
        SettingsStore store(iniFile);
        store.SaveSetting(key, value);
        FUZZ_CHECK(store.GetSetting(key, QStringLiteral("<absent>")) == value,
                   Fuzz::codes(value) + QStringLiteral(" in ") + Fuzz::codes(fileText));
    } catch (const Failure& failure) {
        FUZZ_CHECK(false, failure.description() + QStringLiteral(" for ") + Fuzz::codes(fileText));
    }
    const SettingsStore second(iniFile);
    for (qsizetype i = 0; i < qsizetype(std::size(Keys)); ++i) {
        const QString now = second.GetSetting(Keys[i], QStringLiteral("<absent>"));
        if (Keys[i] == key)
            FUZZ_CHECK(now == value,
                       Fuzz::codes(value) + QStringLiteral(" in ") + Fuzz::codes(fileText));
        else
            FUZZ_CHECK(now == before[i],
                       Keys[i] + QStringLiteral(": ") + Fuzz::codes(before[i]) +
                         QStringLiteral(" became ") + Fuzz::codes(now) + QStringLiteral(" in ") +
                         Fuzz::codes(fileText));
    }
    QFile::remove(iniFile);
    return 0;
}
