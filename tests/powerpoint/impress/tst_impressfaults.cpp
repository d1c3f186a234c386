#include "impressprobe.h"
#include "officecleanup.h"
#include "officefixture.h"
#include "powerpoint/impress/impressserver.h"
#include "powerpoint/impress/officeprocess.h"
#include "testpictures.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSemaphore>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Set for this test's own program started again as the program that gets
// killed mid-run: the office's pipe and a picture, a line each.
constexpr char killedRunVariable[] = "VARNELLO_TEST_KILLED_RUN";

// That program: a run into the office on the pipe, stopped after its first
// picture until it is killed.
[[noreturn]] void runUntilKilled(const QStringList& said)
{
    ImpressOptions options;
    options.pipeName = said.value(0);
    options.revealProgram = QStringLiteral(VARNELLO_REVEAL_PROGRAM);
    ImpressServer server(options);
    try {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        application->SetVisible(Automation::msoTrue);
        application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
        application
          ->AddPicture(said.value(1), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1)
          ->Select(Automation::msoTrue);
        std::printf("ready\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::minutes(2));
    } catch (const Automation::Error& e) {
        std::printf("failed: %s\n", qPrintable(e.description()));
    }
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

// An office that dies or stops answering in the middle of a run: the call in
// flight and every later call fail with LostError, and nothing hangs. Each
// test ends its office, so each starts its own.
class TestImpressFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void killedOffice();
    void frozenOffice();
    void stoppedOfficeIsWaitedForOnce();
    void callLimitIsEachServersOwn_data();
    void callLimitIsEachServersOwn();
    void killedProgramLeavesNothingHidden();

private:
    // A new presentation with one selected slide, ready for pictures.
    std::unique_ptr<Automation::Application> startRun(ImpressServer& server,
                                                      std::unique_ptr<Automation::Slide>& slide);
    std::unique_ptr<Automation::Shape> insert(Automation::Application& application);
    void checkLaterCallsLost(Automation::Application& application, Automation::Slide& slide);

    QTemporaryDir m_pictures;
    QString m_picture;
    std::unique_ptr<OfficeFixture> m_office;
};

void TestImpressFaults::initTestCase()
{
    QVERIFY(m_pictures.isValid());
    m_picture = m_pictures.filePath(QStringLiteral("small.png"));
    WritePicture(m_picture, { 32, 24 }, 3780);
}

void TestImpressFaults::init()
{
    // Short enough for a test, long enough for a loaded machine.
    m_office = std::make_unique<OfficeFixture>(5000);
    QString why;
    QVERIFY2(m_office->start(&why), qPrintable(why));
}

void TestImpressFaults::cleanup()
{
    m_office.reset();
}

std::unique_ptr<Automation::Application> TestImpressFaults::startRun(
  ImpressServer& server,
  std::unique_ptr<Automation::Slide>& slide)
{
    std::unique_ptr<Automation::Application> application = server.Create();
    application->PresentationsAdd();
    slide = application->SlidesAdd(1, Automation::ppLayoutBlank);
    slide->Select();
    return application;
}

std::unique_ptr<Automation::Shape> TestImpressFaults::insert(Automation::Application& application)
{
    return application.AddPicture(
      m_picture, Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1);
}

void TestImpressFaults::checkLaterCallsLost(Automation::Application& application,
                                            Automation::Slide& slide)
{
    QVERIFY_THROWS_EXCEPTION(Automation::LostError, insert(application));
    QVERIFY_THROWS_EXCEPTION(Automation::LostError,
                             application.SlidesAdd(1, Automation::ppLayoutBlank));
    QVERIFY_THROWS_EXCEPTION(Automation::LostError, slide.Select());
    QVERIFY_THROWS_EXCEPTION(Automation::LostError, application.SetVisible(Automation::msoTrue));
    QVERIFY_THROWS_EXCEPTION(Automation::LostError, application.Name());
}

void TestImpressFaults::killedOffice()
{
    ImpressServer server(m_office->options());
    std::unique_ptr<Automation::Slide> slide;
    const std::unique_ptr<Automation::Application> application = startRun(server, slide);
    insert(*application);

    // Kill it while pictures go in, so a call is in flight: the killer waits
    // until the pictures flow, then strikes during the next call.
    const qint64 office = m_office->officePid();
    const qint64 launcher = m_office->launcherPid();
    QSemaphore flowing;
    std::thread killer([&flowing, office] {
        flowing.acquire();
        ::kill(static_cast<pid_t>(office), SIGKILL);
    });
    QString lost;
    QString failed;
    bool released = false;
    try {
        for (int i = 0; i < 100000; ++i) {
            if (i == 5) {
                flowing.release();
                released = true;
            }
            insert(*application);
        }
    } catch (const Automation::LostError& e) {
        lost = e.description();
    } catch (const Automation::Error& e) {
        failed = e.description();
    }
    if (!released)
        flowing.release(); // the loop failed early: the killer must not wait for ever
    killer.join();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(!lost.isEmpty());
    checkLaterCallsLost(*application, *slide);
    // A new run cannot reach it either: the start command is gone too, no
    // office listens on the pipe, and attaching finds none running.
    QTRY_VERIFY_WITH_TIMEOUT(!OfficeProcess::isAlive(launcher), 10000);
    QCOMPARE(OfficeProcess::pipeListener(server.options().pipeName), qint64(0));
    QVERIFY_THROWS_EXCEPTION(Automation::Error, server.Attach());
}

void TestImpressFaults::frozenOffice()
{
    ImpressServer server(m_office->options());
    std::unique_ptr<Automation::Slide> slide;
    const std::unique_ptr<Automation::Application> application = startRun(server, slide);
    insert(*application);

    QVERIFY(OfficeCleanup::stopProcess(m_office->officePid()));
    QVERIFY_THROWS_EXCEPTION(Automation::LostError, insert(*application));
    checkLaterCallsLost(*application, *slide);
    // A new connection to the frozen office is given up as well.
    QVERIFY_THROWS_EXCEPTION(Automation::Error, server.Create());
    QVERIFY_THROWS_EXCEPTION(Automation::Error, server.Attach());
}

void TestImpressFaults::stoppedOfficeIsWaitedForOnce()
{
    ImpressServer server(m_office->options());
    const qint64 office = m_office->officePid();
    QVERIFY(OfficeCleanup::stopProcess(office));

    // The check whether it runs waits the whole limit once...
    QString first;
    try {
        server.Attach();
    } catch (const Automation::LostError& e) {
        first = e.description();
    }
    QCOMPARE(first,
             QStringLiteral("LibreOffice did not answer within 5 seconds; the connection to it "
                            "was given up."));
    // ...and the start and later checks fail at once, saying so, instead of
    // waiting for it again.
    const QString remembered =
      QStringLiteral("LibreOffice (process %1) did not answer within 5 seconds and is not waited "
                     "for again while it runs. End soffice.bin in System Monitor and try again.")
        .arg(office);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString again;
        try {
            if (attempt == 0)
                server.Create();
            else
                server.Attach();
        } catch (const Automation::LostError& e) {
            again = e.description();
        }
        QCOMPARE(again, remembered);
    }

    // Once that office is gone, the pipe is looked at anew.
    m_office->end();
    QString afterwards;
    try {
        server.Attach();
    } catch (const Automation::LostError& e) {
        QFAIL(qPrintable(e.description()));
    } catch (const Automation::Error& e) {
        afterwards = e.description();
    }
    QCOMPARE(afterwards, QStringLiteral("LibreOffice is not running."));
}

void TestImpressFaults::callLimitIsEachServersOwn_data()
{
    QTest::addColumn<bool>("inPresentation");

    QTest::newRow("application call waits its own server's limit") << false;
    QTest::newRow("presentation call waits its own server's limit") << true;
}

// Servers on the same office share its one connection, not their limits: one
// that connects later with a longer limit leaves the first one's calls alone.
void TestImpressFaults::callLimitIsEachServersOwn()
{
    QFETCH(bool, inPresentation);

    ImpressServer server(m_office->options());
    std::unique_ptr<Automation::Slide> slide;
    const std::unique_ptr<Automation::Application> application = startRun(server, slide);
    ImpressOptions patient = m_office->options();
    patient.callTimeoutMs = 20000;
    ImpressServer other(patient);
    const QList<qint64> running = OfficeCleanup::withProfile(patient.profileUrl);
    const std::unique_ptr<Automation::Application> otherApplication = other.Create();
    QCOMPARE(OfficeCleanup::withProfile(patient.profileUrl), running); // the same office
    QCOMPARE(otherApplication->Name(), application->Name());

    QVERIFY(OfficeCleanup::stopProcess(m_office->officePid()));
    QString lost;
    try {
        if (inPresentation)
            insert(*application);
        else
            application->Name();
    } catch (const Automation::LostError& e) {
        lost = e.description();
    }
    QCOMPARE(lost,
             QStringLiteral("LibreOffice did not answer within 5 seconds; the connection to it "
                            "was given up."));
}

// The program killed while it builds a presentation unseen: its guard shows
// what was made so far, views unlocked, and the user can reach it.
void TestImpressFaults::killedProgramLeavesNothingHidden()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(killedRunVariable),
                       m_office->options().pipeName + QLatin1Char('\n') + m_picture);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() != QProcess::Running, 60000);
    const QByteArray said = program.readLine();
    QCOMPARE(said, QByteArray("ready\n"));

    ImpressServer server(m_office->options());
    ImpressProbe presentation(server);
    QVERIFY(!presentation.view().hasWindow);
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished());

    QTRY_VERIFY_WITH_TIMEOUT(presentation.view().windowShown, 30000);
    QVERIFY(!presentation.viewsLocked());
    const QList<SlideRecord> slides = presentation.slides();
    QVERIFY(!slides.isEmpty());
    QCOMPARE(slides.first().pictures.size(), 1);
}

int main(int argc, char** argv)
{
    const QByteArray killedRun = qgetenv(killedRunVariable);
    if (!killedRun.isEmpty()) {
        QCoreApplication program(argc, argv);
        runUntilKilled(QString::fromLocal8Bit(killedRun).split(QLatin1Char('\n')));
    }
    // Writing to a killed office must fail, not end this program: SIGPIPE
    // keeps its default action, which ends the process, even when the runner
    // ignores it.
    std::signal(SIGPIPE, SIG_DFL);
    QGuiApplication app(argc, argv);
    TestImpressFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_impressfaults.moc"
