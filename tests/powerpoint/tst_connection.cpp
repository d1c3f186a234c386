/*
 * Tests the start-up and connection functions against a FakeServer that records each call it gets
 * and can fail a chosen call, with ScriptedDialogs standing in for message boxes. Each test sets
 * the fake's flags (installed, running, name, application names), calls one function, and then
 * checks three things: the boxes shown (text, caption, buttons), the calls recorded, and
 * liveApplications, the count of application references not yet released. Data functions give one
 * row per case. Switching the fake's names to the office backend's lets the same functions produce
 * that backend's wording.
 */
#include <QTest>

#include "fakeserver.h"
#include "powerpoint/isinstalled.h"
#include "powerpoint/powerpoint1.h"
#include "powerpoint/unavailableserver.h"
#include "scripteddialogs.h"

// Registering the enums lets them serve as QTest data columns and pass through QFETCH.
Q_DECLARE_METATYPE(FakeServer::FailureKind)
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

// Caption the scripted dialogs report as the application title, so box captions can be compared
// against it.
const QString Title = QStringLiteral("Varnello Title");

// The \r and \r\n breaks are part of the compared text, so any change to the line breaks in the
// shown warning fails every row that uses this string.
const QString PowerPointWarning =
  QStringLiteral("PowerPoint may be open. It is recommended that you close PowerPoint first.\r"
                 "Use Ctrl+Alt+Del > Task Manager > POWERPNT.EXE if necessary.\r\n\r\n"
                 "Would you like to proceed anyway?");

// Replaces the fake's four application names, in order, with the backend's, so every message built
// from the server's names speaks of LibreOffice Impress, its process and its tool. warn also reads
// expectedName from this set, so the fake then reports the backend as the running application.
void renameToImpress(FakeServer& server)
{
    server.applicationNames = { QStringLiteral("LibreOffice"),
                                QStringLiteral("LibreOffice Impress"),
                                QStringLiteral("soffice.bin"),
                                QStringLiteral("System Monitor") };
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkInstalled_data();
    void checkInstalled();
    void buildWithoutBackendEndsAtStart();
    void isRunning_data();
    void isRunning();
    void warn_data();
    void warn();
    void startCreatesAPresentation();
    void startPassesFailuresOn();
};

// Columns: whether the fake is installed, whether its first Create is lost, whether the backend
// names are used, and the expected message. An empty message means no box at all.
void TestConnection::checkInstalled_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<bool>("impress");
    QTest::addColumn<QString>("message");

    const QString powerPoint = QStringLiteral(
      "PowerPoint is not installed on this computer. You need to have it installed to use this "
      "software without error.");
    QTest::newRow("installed application goes on silently") << true << false << false << QString();
    QTest::newRow("missing application ends the program") << false << false << false << powerPoint;
    // An installed application that stops answering at its first Create gets the same
    // not-installed message as a missing one.
    QTest::newRow("application lost at start ends the program")
      << true << true << false << powerPoint;
    QTest::newRow("message names the office backend")
      << false << false << true
      << QStringLiteral("LibreOffice Impress is not installed on this computer. You need to have "
                        "it installed to use this software without error.");
}

void TestConnection::checkInstalled()
{
    QFETCH(bool, installed);
    QFETCH(bool, lost);
    QFETCH(bool, impress);
    QFETCH(QString, message);

    FakeServer server;
    server.installed = installed;
    // Only the first Create call fails, and it fails with the Lost kind.
    if (lost)
        server.failOn(
          FakeServer::Op::Create, 1, FakeServer::FailureKind::Lost, QStringLiteral("no answer"));
    if (impress)
        renameToImpress(server);
    ScriptedDialogs dialogs;
    dialogs.setApplicationTitle(Title);
    // -1 means the end callback never ran. Otherwise it holds how many boxes had been shown when
    // the program was ended, which proves the box comes before the end.
    int boxesWhenEnded = -1;
    CheckPowerPointInstalled(server, dialogs, [&] { boxesWhenEnded = int(dialogs.shown.size()); });

    // The check makes exactly one call, Create, and nothing more.
    QCOMPARE(server.calls, QStringList{ QStringLiteral("Create") });
    QCOMPARE(server.liveApplications, 0); // released at once
    if (message.isEmpty()) {
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(boxesWhenEnded, -1);
        return;
    }
    QCOMPARE(dialogs.messageTexts(), QStringList{ message });
    QCOMPARE(dialogs.shown.first().caption, Title);
    QCOMPARE(dialogs.shown.first().buttons, Dialogs::Buttons::Ok);
    QCOMPARE(boxesWhenEnded, 1); // the program ends after the box was closed
}

// UnavailableServer stands for a build without any office backend. The install check shows the
// backend's not-installed message before ending, Attach throws Automation::Error, and
// IsPowerPointRunning turns that throw into false.
void TestConnection::buildWithoutBackendEndsAtStart()
{
    UnavailableServer server;
    ScriptedDialogs dialogs;
    int boxesWhenEnded = -1;
    CheckPowerPointInstalled(server, dialogs, [&] { boxesWhenEnded = int(dialogs.shown.size()); });
    QCOMPARE(dialogs.messageTexts(),
             QStringList{ QStringLiteral(
               "LibreOffice Impress is not installed on this computer. You need to have it "
               "installed to use this software without error.") });
    QCOMPARE(boxesWhenEnded, 1);
    QVERIFY_THROWS_EXCEPTION(Automation::Error, server.Attach());
    QVERIFY(!IsPowerPointRunning(server));
}

// failingOp is a FakeServer::Op cast to int, with -1 meaning no failure. kind only matters when an
// op fails.
void TestConnection::isRunning_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failingOp");
    QTest::addColumn<FakeServer::FailureKind>("kind");
    QTest::addColumn<bool>("expected");

    const QString genuine = QStringLiteral("Microsoft PowerPoint");
    // A placeholder for the rows that inject nothing; it is never used there.
    const auto none = FakeServer::FailureKind::Error;
    QTest::newRow("nothing running") << false << genuine << -1 << none << false;
    QTest::newRow("genuine name running") << true << genuine << -1 << none << true;
    // The name is matched exactly, case included.
    QTest::newRow("name differing in case only is not running")
      << true << QStringLiteral("Microsoft Powerpoint") << -1 << none << false;
    QTest::newRow("other application is not running")
      << true << QStringLiteral("Other Show") << -1 << none << false;
    // Whether Attach or the name read fails, and whether as Error or Lost, the answer is false
    // rather than a throw.
    QTest::newRow("failing attach gives false")
      << true << genuine << int(FakeServer::Op::Attach) << FakeServer::FailureKind::Error << false;
    QTest::newRow("unreadable name gives false")
      << true << genuine << int(FakeServer::Op::Name) << FakeServer::FailureKind::Error << false;
    QTest::newRow("frozen application gives false")
      << true << genuine << int(FakeServer::Op::Name) << FakeServer::FailureKind::Lost << false;
}

void TestConnection::isRunning()
{
    QFETCH(bool, running);
    QFETCH(QString, name);
    QFETCH(int, failingOp);
    QFETCH(FakeServer::FailureKind, kind);
    QFETCH(bool, expected);

    FakeServer server;
    server.running = running;
    server.name = name;
    // Only the first call of the chosen op fails.
    if (failingOp >= 0)
        server.failOn(FakeServer::Op(failingOp), 1, kind, QStringLiteral("injected"));
    QCOMPARE(IsPowerPointRunning(server), expected);
    // Checking never starts an application: no Create, and whatever Attach returned has been
    // released.
    QCOMPARE(server.liveApplications, 0);
    QCOMPARE(server.callCount(FakeServer::Op::Create), 0);
}

// stop is WarnPowerPointOpen's result, true when the user answers No. With nothing running no box
// appears and the result is false.
void TestConnection::warn_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("impress");
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stop");

    QTest::newRow("nothing running shows no warning")
      << false << false << Dialogs::Answer::No << QString() << false;
    QTest::newRow("yes goes on") << true << false << Dialogs::Answer::Yes << PowerPointWarning
                                 << false;
    QTest::newRow("no stops the run")
      << true << false << Dialogs::Answer::No << PowerPointWarning << true;
    // The process and tool named here come from renameToImpress, in the place of the PowerPoint
    // warning's POWERPNT.EXE and Task Manager.
    QTest::newRow("warning names the office backend")
      << true << true << Dialogs::Answer::No
      << QStringLiteral("LibreOffice Impress may be open. It is recommended that you close "
                        "LibreOffice Impress first.\rUse System Monitor > soffice.bin if "
                        "necessary.\r\n\r\nWould you like to proceed anyway?")
      << true;
}

void TestConnection::warn()
{
    QFETCH(bool, running);
    QFETCH(bool, impress);
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QString, message);
    QFETCH(bool, stop);

    FakeServer server;
    server.running = running;
    if (impress) {
        renameToImpress(server);
        // Gives the running application the backend's expected name, so the fake counts as running
        // that backend.
        server.name = server.applicationNames.expectedName;
    }
    ScriptedDialogs dialogs;
    dialogs.setApplicationTitle(Title);
    // The answer is queued even for the row that shows no box; it then stays unread.
    dialogs.messageAnswers.enqueue(answer);
    QCOMPARE(WarnPowerPointOpen(server, dialogs), stop);
    QCOMPARE(dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{ message });
    if (!message.isEmpty()) {
        QCOMPARE(dialogs.shown.first().caption, Title);
        QCOMPARE(dialogs.shown.first().buttons, Dialogs::Buttons::YesNo);
    }
    // The warning only looks at what is running; it never creates an application.
    QCOMPARE(server.callCount(FakeServer::Op::Create), 0);
}

// StartPowerPoint makes exactly two calls, Create and then PresentationsAdd, and leaves the new
// presentation, index 0, active. The one reference goes to the caller, and resetting the pointer
// releases it.
void TestConnection::startCreatesAPresentation()
{
    FakeServer server;
    std::unique_ptr<Automation::Application> application = StartPowerPoint(server);
    QVERIFY(application);
    QCOMPARE(server.calls.join(QLatin1Char('|')), QStringLiteral("Create|PresentationsAdd"));
    QCOMPARE(server.presentations.size(), 1);
    QCOMPARE(server.activePresentation, 0);
    QCOMPARE(server.liveApplications, 1); // the caller owns the reference
    application.reset();
    QCOMPARE(server.liveApplications, 0);
}

// A failing PresentationsAdd reaches the caller as Automation::Error with the fake's description
// unchanged. The application created just before is released all the same.
void TestConnection::startPassesFailuresOn()
{
    FakeServer server;
    server.failOn(FakeServer::Op::PresentationsAdd,
                  1,
                  FakeServer::FailureKind::Error,
                  QStringLiteral("no presentation"));
    try {
        StartPowerPoint(server);
        QFAIL("the failure was swallowed");
    } catch (const Automation::Error& error) {
        QCOMPARE(error.description(), QStringLiteral("no presentation"));
    }
    QCOMPARE(server.liveApplications, 0);
}

// No widgets are shown, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
