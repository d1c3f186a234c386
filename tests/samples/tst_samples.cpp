#include <QtTest>

#include "core/scramble.h"
#include "core/settingsstore.h"
#include "picturelist/picturelist.h"
#include "platform/filenamerules.h"
#include "platform/filesystem.h"
#include "samples/samples.h"
#include "scripteddialogs.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// A program folder of the test's own with a Samples folder beside the
// program, a settings file and scripted boxes.
class SamplesFixture
{
public:
    SamplesFixture()
      : settings(dir.filePath(u"Kelmaro.ini"_s)), programFolder(dir.filePath(u"program"_s)),
        fileSystem(makeNativeFileSystem()), samples(settings, *fileSystem, dialogs, programFolder)
    {
    }

    QString samplePath(const QString& name) const
    {
        return QDir::toNativeSeparators(programFolder + u"/Samples/"_s + name);
    }

    bool makeSamples(const QStringList& names)
    {
        if (!QDir().mkpath(programFolder + u"/Samples"_s))
            return false;
        for (const QString& name : names) {
            QFile file(samplePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write("picture") != 7)
                return false;
        }
        return true;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    SettingsStore settings;
    QString programFolder;
    std::unique_ptr<FileSystem> fileSystem;
    Samples samples;
};

class TestSamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The full paths of every file, in natural order, joined by "|" and stored
    // scrambled with the key.
    void buildRecordsEveryFileScrambled()
    {
        SamplesFixture f;
        QVERIFY(f.makeSamples({ u"b10.jpg"_s, u"b2.png"_s, u".hidden"_s, u"notes.txt"_s }));
        QVERIFY(QDir().mkpath(f.samplePath(u"subfolder"_s)));

        f.samples.BuildSampleList();

        QStringList names{ u".hidden"_s, u"b2.png"_s, u"b10.jpg"_s, u"notes.txt"_s };
#ifdef Q_OS_WIN
        // There the directory search gives the file system's own order.
        names = QDir(f.samplePath(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
#endif
        QStringList paths;
        for (const QString& name : std::as_const(names))
            paths.append(f.samplePath(name));
        const QString expected = paths.join(u'|');
        const QString stored = f.settings.GetSetting(u"Snapshot"_s, u"<absent>"_s);
        QCOMPARE(UnscrambleText(stored), expected);
        QCOMPARE(stored, ScrambleText(expected));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // With no files the stored value is "", so the list is built again at the
    // next start; a missing folder is no failure either.
    void buildWithoutFilesStoresEmptyText_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("empty Samples folder") << true;
        QTest::newRow("no Samples folder") << false;
    }

    void buildWithoutFilesStoresEmptyText()
    {
        QFETCH(bool, folderExists);
        SamplesFixture f;
        if (folderExists)
            QVERIFY(f.makeSamples({}));
        f.samples.BuildSampleList();
        QCOMPARE(f.settings.GetSetting(u"Snapshot"_s, u"<absent>"_s), QString(u""_s));
    }

    void load_data()
    {
        QTest::addColumn<QStringList>("files");       // in the Samples folder at the first start
        QTest::addColumn<QStringList>("deleted");     // removed after the list was recorded
        QTest::addColumn<QStringList>("listedFirst"); // entries in the list before the press
        QTest::addColumn<QStringList>("expected");    // the list after the press

        const QStringList three{ u"a.png"_s, u"b.jpg"_s, u"c.gif"_s };
        QTest::newRow("appends every recorded file in order")
          << three << QStringList{} << QStringList{}
          << QStringList{ u"@a.png"_s, u"@b.jpg"_s, u"@c.gif"_s };
        QTest::newRow("appends after the entries already listed")
          << three << QStringList{} << QStringList{ u"/x/first.png"_s }
          << QStringList{ u"/x/first.png"_s, u"@a.png"_s, u"@b.jpg"_s, u"@c.gif"_s };
        QTest::newRow("skips a deleted sample and keeps the order of the rest")
          << three << QStringList{ u"b.jpg"_s } << QStringList{}
          << QStringList{ u"@a.png"_s, u"@c.gif"_s };
        QTest::newRow("appends nothing that is already listed")
          << three << QStringList{} << QStringList{ u"@b.jpg"_s, u"@a.png"_s, u"@c.gif"_s }
          << QStringList{ u"@b.jpg"_s, u"@a.png"_s, u"@c.gif"_s };
        QTest::newRow("a listed path differing only in case counts as different")
          << QStringList{ u"a.png"_s } << QStringList{} << QStringList{ u"@A.PNG"_s }
          << QStringList{ u"@A.PNG"_s, u"@a.png"_s };
        QTest::newRow("an empty Samples folder appends nothing")
          << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    }

    // Every press asks whether to open the folder, also when nothing was added.
    void load()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, listedFirst);
        QFETCH(QStringList, expected);
        SamplesFixture f;
        const auto resolve = [&f](QStringList texts) {
            for (QString& text : texts) {
                if (text.startsWith(u'@'))
                    text = f.samplePath(text.mid(1));
            }
            return texts;
        };
        QVERIFY(f.makeSamples(files));
        f.samples.BuildSampleList();
        for (const QString& name : deleted)
            QVERIFY(QFile::remove(f.samplePath(name)));
        PictureList list;
        for (const QString& text : resolve(listedFirst))
            list.AppendPath(text);

        f.samples.LoadSampleFiles(list);

        QCOMPARE(list.texts(), resolve(expected));
        QCOMPARE(f.dialogs.shown.size(), 1);
        const ScriptedDialogs::Shown& box = f.dialogs.shown.first();
        QCOMPARE(box.kind, ScriptedDialogs::Shown::Message);
        QCOMPARE(box.text, Samples::OpenFolderQuestion);
        QCOMPARE(box.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(box.icon, Dialogs::Icon::None);
    }

#ifndef Q_OS_WIN
    // A POSIX name need not be UTF-8: such a sample is recorded with its own
    // bytes and loaded.
    void sampleNamedWithoutUtf8IsRecordedAndLoaded()
    {
        SamplesFixture f;
        QVERIFY(f.makeSamples({ u"a.png"_s }));
        const QByteArray raw = QFile::encodeName(f.programFolder) + "/Samples/b\x80\xff.jpg";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // The temporary folder cannot remove a name Qt cannot spell.
        const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
        f.samples.BuildSampleList();

        PictureList list;
        f.samples.LoadSampleFiles(list);

        QCOMPARE(list.texts(), (QStringList{ f.samplePath(u"a.png"_s), DecodeFileName(raw) }));
        QCOMPARE(EncodeFileName(list.texts().last()), raw);
    }
#endif

    void pressingTwiceAppendsOnceAndAsksTwice()
    {
        SamplesFixture f;
        QVERIFY(f.makeSamples({ u"a.png"_s, u"b.png"_s }));
        f.samples.BuildSampleList();
        PictureList list;
        f.samples.LoadSampleFiles(list);
        f.samples.LoadSampleFiles(list);
        QCOMPARE(list.texts(), (QStringList{ f.samplePath(u"a.png"_s), f.samplePath(u"b.png"_s) }));
        QCOMPARE(f.dialogs.messageTexts(),
                 (QStringList{ Samples::OpenFolderQuestion, Samples::OpenFolderQuestion }));
    }

    // A stored value that is absent reads as "False", is unscrambled and split
    // like any other, and names no file.
    void nothingRecordedAppendsNothing()
    {
        SamplesFixture f;
        PictureList list;
        f.samples.LoadSampleFiles(list);
        QCOMPARE(list.Count(), 0);
        QCOMPARE(f.dialogs.messageTexts(), QStringList{ Samples::OpenFolderQuestion });
    }

    // The program was moved or installed elsewhere: no recorded file is left,
    // so the Samples folder that ships with it now is recorded and loaded.
    void movedProgramFolderIsRecordedAnew()
    {
        SamplesFixture before;
        QVERIFY(before.makeSamples({ u"a.png"_s, u"b.png"_s }));
        before.samples.BuildSampleList();
        const QString recorded = before.settings.GetSetting(u"Snapshot"_s, QString());
        QVERIFY(QDir().rename(before.programFolder, before.dir.filePath(u"gone"_s)));

        SamplesFixture f;
        QVERIFY(f.makeSamples({ u"c.png"_s, u"d.png"_s }));
        f.settings.SaveSetting(u"Snapshot"_s, recorded);
        PictureList list;
        f.samples.LoadSampleFiles(list);

        const QStringList now{ f.samplePath(u"c.png"_s), f.samplePath(u"d.png"_s) };
        QCOMPARE(list.texts(), now);
        QCOMPARE(f.settings.GetSetting(u"Snapshot"_s, QString()), ScrambleText(now.join(u'|')));
        QCOMPARE(f.dialogs.messageTexts(), QStringList{ Samples::OpenFolderQuestion });
    }

    void answerOpensTheSamplesFolder_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("opens");
        QTest::newRow("yes opens the Samples folder") << Dialogs::Answer::Yes << true;
        QTest::newRow("no opens nothing") << Dialogs::Answer::No << false;
    }

    void answerOpensTheSamplesFolder()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, opens);
        SamplesFixture f;
        QVERIFY(f.makeSamples({ u"a.png"_s }));
        f.samples.BuildSampleList();
        f.dialogs.messageAnswers.enqueue(answer);
        PictureList list;
        f.samples.LoadSampleFiles(list);

        QStringList openedFolders;
        for (const ScriptedDialogs::Shown& box : std::as_const(f.dialogs.shown)) {
            if (box.kind == ScriptedDialogs::Shown::OpenFolder)
                openedFolders.append(box.text);
        }
        QCOMPARE(openedFolders, opens ? QStringList{ f.samplePath(QString()) } : QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
