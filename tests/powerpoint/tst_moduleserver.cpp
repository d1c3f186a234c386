#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "powerpoint/isinstalled.h"
#include "powerpoint/moduleserver.h"
#include "scripteddialogs.h"

// A backend in a module of its own: "installed" is decided from files before
// the window shows, without loading the module; once the window shows the
// module loads, and a module that does not load or whose backend finds no
// application gives the not-installed message and the end of the program.
class TestModuleServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUp_data();
    void startUp();
    void createLoadsTheModule();
};

namespace {

enum class Module
{
    Missing,    // no module file
    NoLibrary,  // a file that is no shared library
    NoEntry,    // a library without the entry point
    NoServer,   // the entry point makes no server
    AppMissing, // the module's server finds its application missing
    Working,    // a module whose server works
};

QString notInstalled(const QString& application)
{
    return application + QStringLiteral(" is not installed on this computer. You need to have it "
                                        "installed to use this software without error.");
}

QString modulePath(Module module, const QTemporaryDir& folder)
{
    switch (module) {
        case Module::Missing:
            return folder.filePath(QStringLiteral("libmissing.so"));
        case Module::NoLibrary: {
            const QString path = folder.filePath(QStringLiteral("libnolibrary.so"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("not a library\n");
            return path;
        }
        case Module::NoEntry:
            return QStringLiteral(TEST_BACKEND_NOENTRY);
        case Module::NoServer:
            return QStringLiteral(TEST_BACKEND_NONE);
        case Module::AppMissing:
            return QStringLiteral(TEST_BACKEND_MISSING);
        case Module::Working:
            return QStringLiteral(TEST_BACKEND_SERVER);
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Module)

void TestModuleServer::startUp_data()
{
    QTest::addColumn<Module>("module");
    QTest::addColumn<bool>("installation");
    QTest::addColumn<bool>("installedBeforeShow");
    QTest::addColumn<bool>("loads");

    QTest::newRow("missing module ends before the window shows")
      << Module::Missing << true << false << false;
    QTest::newRow("missing installation ends before the window shows")
      << Module::Working << false << false << false;
    QTest::newRow("file that is no library ends once the window shows")
      << Module::NoLibrary << true << true << false;
    QTest::newRow("library without the entry point ends once the window shows")
      << Module::NoEntry << true << true << false;
    QTest::newRow("module making no server ends once the window shows")
      << Module::NoServer << true << true << false;
    QTest::newRow("module finding no application ends once the window shows")
      << Module::AppMissing << true << true << false;
    QTest::newRow("working module goes on silently") << Module::Working << true << true << true;
}

void TestModuleServer::startUp()
{
    QFETCH(Module, module);
    QFETCH(bool, installation);
    QFETCH(bool, installedBeforeShow);
    QFETCH(bool, loads);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ModuleServer server(modulePath(module, folder), [&] { return installation; });
    ScriptedDialogs dialogs;
    int boxesWhenEnded = -1;
    const auto end = [&] { boxesWhenEnded = int(dialogs.shown.size()); };

    // Before the window shows: files only, nothing is loaded.
    CheckPowerPointInstalled(server, dialogs, end);
    QVERIFY(!server.loaded());
    QCOMPARE(server.names().displayName, QStringLiteral("LibreOffice Impress"));
    if (!installedBeforeShow) {
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{ notInstalled(QStringLiteral("LibreOffice Impress")) });
        QCOMPARE(boxesWhenEnded, 1);
        return;
    }
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(boxesWhenEnded, -1);

    // Once the window shows.
    CheckPowerPointLoads(server, dialogs, end);
    if (!loads) {
        // Named by the module's server when it got that far.
        const QString named =
          server.loaded() ? QStringLiteral("Module Show") : QStringLiteral("LibreOffice Impress");
        QCOMPARE(dialogs.messageTexts(), QStringList{ notInstalled(named) });
        QCOMPARE(boxesWhenEnded, 1); // the program ends after the box was closed
        if (!server.loaded())
            QVERIFY_THROWS_EXCEPTION(Automation::Error, server.Create());
        return;
    }
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(boxesWhenEnded, -1);
    QVERIFY(server.loaded());
    // From now on the module's server answers.
    QCOMPARE(server.names().displayName, QStringLiteral("Module Show"));
    const std::unique_ptr<Automation::Application> application = server.Create();
    QVERIFY(application);
    QCOMPARE(application->Name(), QStringLiteral("Microsoft PowerPoint"));
}

void TestModuleServer::createLoadsTheModule()
{
    // A run that starts before the load after showing still finds the backend.
    ModuleServer server(QStringLiteral(TEST_BACKEND_SERVER), [] { return true; });
    QVERIFY(!server.loaded());
    const std::unique_ptr<Automation::Application> application = server.Create();
    QVERIFY(server.loaded());
    QCOMPARE(application->Name(), QStringLiteral("Microsoft PowerPoint"));
}

QTEST_GUILESS_MAIN(TestModuleServer)

#include "tst_moduleserver.moc"
