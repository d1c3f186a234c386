/*
 * Checks the INI-backed SettingsStore and the byte scrambling used for stored values. The store
 * tests share one file inside a temporary folder that lives as long as the test object; cleanup()
 * deletes that file after each test function, so every test starts from defaults. The damaged-file
 * rows change the file and folder modes and give up root rights through Unprivileged, so that a
 * save which cannot reach disk shows up as a thrown Failure. The scramble tests pin the byte
 * arithmetic with fixed rows, the round trip of every code 1..255, the per-byte callback count,
 * and, outside Windows, names that are not valid UTF-8.
 */
#include <QtTest>

#include "core/scramble.h"
#include "core/settingsstore.h"
#include "platform/failure.h"
#include "platform/filenamerules.h"
#ifdef Q_OS_UNIX
#include "unprivileged.h"

#include <sys/stat.h>
#endif

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // Only the file inside this folder is removed between tests. The folder itself lasts for the
    // whole run.
    QTemporaryDir m_dir;
    QString iniFile() const { return m_dir.filePath(QStringLiteral("Kelmaro.ini")); }

private Q_SLOTS:
    // Without this, a value saved by one test would show up as a stored value instead of a default
    // in the next test.
    void cleanup() { QFile::remove(iniFile()); }

    void readsDefaultsUntilWritten()
    {
        SettingsStore store(iniFile());
        // The default comes back only while the key is absent. Saving an empty string makes the
        // key present, so the third check gets the empty string rather than "*".
        QCOMPARE(store.GetSetting(QStringLiteral("Extension"), QStringLiteral("*")),
                 QStringLiteral("*"));
        QCOMPARE(store.GetSetting(QStringLiteral("LastFolder"), QString()), QString());
        store.SaveSetting(QStringLiteral("Extension"), QString());
        QCOMPARE(store.GetSetting(QStringLiteral("Extension"), QStringLiteral("*")), QString());
    }

    // A second store (the next run, or a second copy running now) sees the
    // values at once, under application "Kelmaro", section "Varnello".
    void valuesPersistAcrossStores()
    {
        // Non-ASCII letters and a space in the value check that it is written to and read from the
        // INI file unchanged.
        const QString folder = QStringLiteral("/home/anna/Bilder/Überblick 2026");
        {
            SettingsStore first(iniFile());
            first.SaveSetting(QStringLiteral("LastFolder"), folder);
            // The second store sees the first store's save without being reopened, and the first
            // store then sees the second store's later save. The test therefore expects GetSetting
            // to reflect the file as it is now, not a copy taken at construction.
            SettingsStore second(iniFile());
            QCOMPARE(second.GetSetting(QStringLiteral("LastFolder"), QString()), folder);
            second.SaveSetting(QStringLiteral("LastFolder"), QStringLiteral("/tmp"));
            QCOMPARE(first.GetSetting(QStringLiteral("LastFolder"), QString()),
                     QStringLiteral("/tmp"));
        }
        // Reading the file with QSettings directly checks the layout on disk: the key sits under
        // its group, the part before the slash.
        QSettings raw(iniFile(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Varnello/LastFolder")).toString(),
                 QStringLiteral("/tmp"));
    }

    void unwritableStoreFails()
    {
        // A folder stands at the path where the file should be. Opening it for writing fails
        // whatever the permission bits say, so this failure shows up even when the tests run as
        // root.
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        // A folder where the file should be cannot be written, even by root.
        SettingsStore store(folder);
        QVERIFY_THROWS_EXCEPTION(
          Failure, store.SaveSetting(QStringLiteral("Extension"), QStringLiteral("jpg")));
    }

    void damagedOrLockedFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("lastFolderRead");
        QTest::addColumn<bool>("saved");

        // garbage keeps one valid line before the junk, and the rows expect that line to be read
        // ("/pictures"). binary and the empty file expect the default.
        const QByteArray valid("[Varnello]\nLastFolder=/pictures\nExtension=png\n");
        const QByteArray garbage("[Varnello]\nLastFolder=/pictures\n\x01\x02 no equals sign\n[[[\n"
                                 "Extension\n");
        const QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\0\x10");
        // Modes 0666 and 0777 leave the file and its folder writable. 0444 makes the file
        // read-only, and 0555 takes write permission away from the folder while the file itself
        // stays writable; each of these rows expects the save to fail.
        QTest::newRow("garbage lines read as defaults and a save works")
          << garbage << 0666 << 0777 << u"/pictures"_qs << true;
        QTest::newRow("binary bytes read as defaults and a save works")
          << binary << 0666 << 0777 << QString() << true;
        QTest::newRow("empty file reads defaults and a save works")
          << QByteArray() << 0666 << 0777 << QString() << true;
        QTest::newRow("file that cannot be written fails the save")
          << valid << 0444 << 0777 << u"/pictures"_qs << false;
        QTest::newRow("damaged file that cannot be written fails the save")
          << garbage << 0444 << 0777 << u"/pictures"_qs << false;
        QTest::newRow("folder that cannot be written fails the save")
          << valid << 0666 << 0555 << u"/pictures"_qs << false;
    }

    // A save fails exactly when the value did not reach the file, whatever
    // the file held before.
    void damagedOrLockedFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("file and folder modes are POSIX");
#else
        QFETCH(QByteArray, contents);
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(QString, lastFolderRead);
        QFETCH(bool, saved);

        // Each row gets its own folder rather than m_dir, because the row changes the folder's
        // mode.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("Kelmaro.ini"));
        {
            QFile writing(file);
            QVERIFY(writing.open(QIODevice::WriteOnly));
            QCOMPARE(writing.write(contents), contents.size());
        }
        // Both chmod results are checked against 0 so that a row cannot pass without the modes it
        // claims to test.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)), 0);

        QString failure;
        QString extensionRead;
        QString lastFolder;
        {
            // Every store access happens while user is alive. As root, permission bits would not
            // block the write, so the row is skipped if rights cannot be given up.
            const Unprivileged user;
            if (!user.isOrdinary())
                QSKIP("root could not give up its rights");
            SettingsStore store(file);
            lastFolder = store.GetSetting(QStringLiteral("LastFolder"), QString());
            try {
                store.SaveSetting(QStringLiteral("Extension"), QStringLiteral("jpg"));
            } catch (const Failure& e) {
                failure = e.description();
            }
            // A fresh store reads the file back, as the next start would, to see whether the save
            // reached disk.
            extensionRead = SettingsStore(file).GetSetting(QStringLiteral("Extension"), u"*"_qs);
        }
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);

        QCOMPARE(lastFolder, lastFolderRead);
        // On failure the description must name the key and the file path exactly. On success no
        // Failure is thrown, so failure stays a null QString.
        QCOMPARE(failure,
                 saved
                   ? QString()
                   : QStringLiteral("The setting \"Extension\" cannot be saved to %1.").arg(file));
        QFile reading(file);
        QVERIFY(reading.open(QIODevice::ReadOnly));
        if (saved) {
            // A new store, as at the next start, reads the value.
            QCOMPARE(extensionRead, QStringLiteral("jpg"));
            // The match includes the newline before the key, so it finds a whole "Extension=jpg"
            // line and not the end of some other key.
            QVERIFY(reading.readAll().contains("\nExtension=jpg\n"));
        } else {
            // A failed save must leave the file's bytes untouched, even when the file was already
            // damaged.
            QCOMPARE(reading.readAll(), contents);
        }
#endif
    }

    void scrambleBytes_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::newRow("empty text stays empty")
          << QByteArray() << QByteArray("tarnwick") << QByteArray();
        // Key bytes are added to plain bytes. 0x9c is 156 and 'c' is 99, so the sum of 255 is
        // kept. 157 + 99 = 256 comes out as 1, and 255 + 255 = 510 as 255, so 255 is taken off any
        // sum above 255.
        QTest::newRow("sum of 255 stays 255")
          << QByteArray("\x9c") << QByteArray("c") << QByteArray("\xff");
        QTest::newRow("sum of 256 becomes 1")
          << QByteArray("\x9d") << QByteArray("c") << QByteArray("\x01");
        QTest::newRow("largest sum 510 becomes 255")
          << QByteArray("\xff") << QByteArray("\xff") << QByteArray("\xff");
        // The key has eight bytes and is reused from its start, so the ninth plain byte pairs with
        // the key's first byte again, and the first and ninth output bytes match.
        QTest::newRow("ninth character pairs with the key's first")
          << QByteArray("AAAAAAAAA") << QByteArray("tarnwick")
          << QByteArray("\xb5\xa2\xb3\xaf\xb8\xaa\xa4\xac\xb5");
    }

    void scrambleBytes()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, scrambled);
        QCOMPARE(ScrambleBytes(plain, key), scrambled);
        // Every row also checks the inverse, so each scrambled value must unscramble to its plain
        // bytes.
        QCOMPARE(UnscrambleBytes(scrambled, key), plain);
    }

    void codeZeroComesBackAs255()
    {
        const QByteArray key("tarnwick");
        // A zero byte has no round trip and comes back as 255. This is why everyCodeRoundTrips
        // starts at code 1.
        QCOMPARE(UnscrambleBytes(ScrambleBytes(QByteArray(1, '\0'), key), key), QByteArray("\xff"));
    }

    void everyCodeRoundTrips()
    {
        QString text;
        // Codes 1 to 255 as single QChars. The loop skips 0 for the reason shown in
        // codeZeroComesBackAs255.
        for (int code = 1; code <= 255; ++code)
            text.append(QChar(code));
        const QString scrambled = ScrambleText(text);
        QVERIFY(scrambled != text);
        QCOMPARE(UnscrambleText(scrambled), text);
        QCOMPARE(ScrambleText(QString()), QString());
        QCOMPARE(UnscrambleText(QString()), QString());
    }

    void scramblingLetsEventsRunOncePerByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty text runs none") << QString() << 0;
        QTest::newRow("one run per plain letter") << QStringLiteral("a.jpg") << 5;
        // In UTF-8, U+00C6 takes two bytes and U+6771 three, so the callback must run five times
        // in each direction.
        QTest::newRow("one run per byte of a letter beyond ASCII")
          << QStringLiteral("\u00C6\u6771") << 5;
    }

    void scramblingLetsEventsRunOncePerByte()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        int runs = 0;
        // The callback is invoked once per byte while scrambling and again once per byte while
        // unscrambling. The counter is reset in between.
        const QString scrambled = ScrambleText(text, [&] { ++runs; });
        QCOMPARE(runs, bytes);
        runs = 0;
        QCOMPARE(UnscrambleText(scrambled, [&] { ++runs; }), text);
        QCOMPARE(runs, bytes);
    }

#ifdef Q_OS_WIN
    // A snapshot stored by an earlier version, as the ANSI code page's bytes,
    // still reads.
    void ansiSnapshotStillReads()
    {
        const QString path = QStringLiteral("C:\\Samples\\\u00C6r\u00F8.jpg");
        const QByteArray key = QByteArrayLiteral("tarnwick");
        // The value is stored as local 8-bit bytes, scrambled, and widened one byte per character
        // with fromLatin1. The test expects UnscrambleText, given the key explicitly, to rebuild
        // the original path from it.
        const QString stored =
          QString::fromLatin1(ScrambleBytes(path.toLocal8Bit(), key, std::function<void()>()));
        QCOMPARE(UnscrambleText(stored, std::function<void()>(), u"tarnwick"), path);
    }
#endif

#ifndef Q_OS_WIN
    // A POSIX name is bytes: one that is not UTF-8 comes back byte for byte.
    void namesThatAreNotUtf8SurviveScrambling_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("lone continuation byte") << QByteArray("/s/\x80.jpg");
        QTest::newRow("Latin-1 letter") << QByteArray("/s/caf\xe9.png");
        QTest::newRow("sequence cut short") << QByteArray("/s/\xe6\x9d.gif");
        QTest::newRow("overlong slash") << QByteArray("/s/a\xc0\xaf"
                                                      "b.jpg");
        QTest::newRow("valid letters beside invalid bytes")
          << QByteArray("/s/\xc3\x86r\xf8-\xe6\x9d\xb1\xff.jpg");
        // An immediately invoked lambda builds a name holding every byte from 0x80 to 0xff.
        QTest::newRow("every byte past ASCII") << [] {
            QByteArray all("/s/");
            for (int code = 0x80; code <= 0xff; ++code)
                all.append(char(code));
            return all;
        }();
    }

    void namesThatAreNotUtf8SurviveScrambling()
    {
        QFETCH(QByteArray, name);
        // DecodeFileName turns raw bytes into a QString. The chain of decode, scramble, unscramble
        // and encode must give back the exact original bytes, including sequences that are not
        // valid UTF-8.
        const QString path = DecodeFileName(name);
        const QString back = UnscrambleText(ScrambleText(path));
        QCOMPARE(back, path);
        QCOMPARE(EncodeFileName(back), name);
    }
#endif

    // The stored sample list survives the store with any letters in its paths.
    void scrambledPathsSurviveTheStore()
    {
        // Several paths joined with "|" and holding non-ASCII letters are saved scrambled by one
        // store and read back by a new one.
        const QString paths =
          QStringLiteral("/opt/varnello/Samples/Ærø – 東京.jpg|/opt/varnello/Samples/b.png");
        {
            SettingsStore store(iniFile());
            store.SaveSetting(QStringLiteral("Snapshot"), ScrambleText(paths));
        }
        SettingsStore store(iniFile());
        QCOMPARE(UnscrambleText(store.GetSetting(QStringLiteral("Snapshot"), QString())), paths);
        // The plain word "False" also survives a scramble round trip unchanged.
        QCOMPARE(UnscrambleText(ScrambleText(QStringLiteral("False"))), QStringLiteral("False"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
