#include "foreignsocket.h"
#include "impressprobe.h"
#include "officecleanup.h"
#include "officefixture.h"
#include "scripteddialogs.h"
#include "testpictures.h"

#include "platform/filenamerules.h"
#include "powerpoint/impress/officefiles.h"
#include "powerpoint/impress/officeprocess.h"
#include "powerpoint/impress/presentationwindow.h"
#include "powerpoint/impress/unosession.h"
#include "powerpoint/powerpoint1.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <unistd.h>

// The Impress backend against a real headless office: connecting and its
// failures. The slides and pictures it makes are checked by the insertion
// contract (tst_impresscontract).
class TestImpressServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void createUsesTheOfficeOnThePipe();
    void attach_data();
    void attach();
    void createFailsWithoutAnOffice();
    void unusedOfficeEndsWhenReleased();
    void unreadablePicture_data();
    void unreadablePicture();
    void squattedPipeIsNeverUsed();
    void staleSocketOfOursIsReplaced();
    void officeOnTwoPipesHasOneConnection();
    void connectionDroppedWhileStartingIsRetried();
    void cameraOrientation_data();
    void cameraOrientation();
    void viewShowsTheLastChoice_data();
    void viewShowsTheLastChoice();
    void builtUnseenShownWhenReleased_data();
    void builtUnseenShownWhenReleased();
    void shownChoiceHoldsUnderLoad_data();
    void shownChoiceHoldsUnderLoad();
    void defaultTemplateIsUsed_data();
    void defaultTemplateIsUsed();
    void storedWindowPlace_data();
    void storedWindowPlace();

private:
    QString picture(int number) const
    {
        return m_office.filePath(QStringLiteral("p%1.png").arg(number));
    }

    OfficeFixture m_office;
};

namespace {

// Ends an office a test started itself, by its ids, with the pipes it
// listened on and any socket files the test names.
struct StartedOffice
{
    qint64 launcher = 0;
    qint64 office = 0;
    QStringList leftovers;
    ~StartedOffice()
    {
        OfficeCleanup::killOffice(
          launcher, office, OfficeCleanup::listeningSockets(office) + leftovers);
    }
};

QString rememberedPipe(const ImpressOptions& options)
{
    QFile file(options.runtimeFolder + QStringLiteral("/varnello-office-pipe"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(none)");
    if (file.permissions() !=
        (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser))
        return QStringLiteral("(open to others)");
    return QString::fromLatin1(file.readAll()).trimmed();
}

} // namespace

void TestImpressServer::initTestCase()
{
    for (int number = 1; number <= 8; ++number)
        WritePicture(picture(number), { 120, 80 }, 3780);
    WriteBrokenPicture(m_office.filePath(QStringLiteral("broken.png")));
    QFile jpegStart(m_office.filePath(QStringLiteral("jpegstart.jpg")));
    QVERIFY(jpegStart.open(QIODevice::WriteOnly));
    jpegStart.write("\xff\xd8\xff\xe0 no picture follows");
    jpegStart.close();
    QString why;
    QVERIFY2(m_office.start(&why), qPrintable(why));
}

void TestImpressServer::cleanupTestCase()
{
    m_office.end();
}

void TestImpressServer::createUsesTheOfficeOnThePipe()
{
    const ImpressOptions options = m_office.options();
    const QList<qint64> running = OfficeCleanup::withProfile(options.profileUrl);
    ImpressServer server(options);
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        QCOMPARE(OfficeCleanup::withProfile(options.profileUrl), running); // nothing new started
        QCOMPARE(application->Name(), QStringLiteral("LibreOffice"));
        QCOMPARE(server.names().expectedName, application->Name());
    }
    // Released unused, but not started by this Create: the office stays.
    QCOMPARE(OfficeProcess::pipeListener(options.pipeName), m_office.officePid());
    QVERIFY(OfficeProcess::isAlive(m_office.officePid()));
}

void TestImpressServer::attach_data()
{
    QTest::addColumn<bool>("samePipe");
    QTest::addColumn<bool>("sameProfile");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("controllable");

    QTest::newRow("office on our pipe is fully attached") << true << true << true << true;
    QTest::newRow("office of our profile without our pipe only tells its name")
      << false << true << true << false;
    QTest::newRow("no office of our profile is an error") << false << false << false << false;
}

void TestImpressServer::attach()
{
    QFETCH(bool, samePipe);
    QFETCH(bool, sameProfile);
    QFETCH(bool, found);
    QFETCH(bool, controllable);

    ImpressOptions options = m_office.options();
    if (!samePipe)
        options.pipeName += QStringLiteral("_elsewhere");
    if (!sameProfile)
        options.profileUrl =
          QUrl::fromLocalFile(m_office.filePath(QStringLiteral("unused"))).toString();
    ImpressServer server(options);

    std::unique_ptr<Automation::Application> application;
    try {
        application = server.Attach();
        QVERIFY(found);
    } catch (const Automation::Error& e) {
        QVERIFY2(!found, qPrintable(e.description()));
        QVERIFY(!e.description().isEmpty());
        return;
    }
    QCOMPARE(application->Name(), server.names().expectedName);
    try {
        application->PresentationsAdd();
        QVERIFY(controllable);
    } catch (const Automation::Error& e) {
        QVERIFY2(!controllable, qPrintable(e.description()));
    }
    QVERIFY(OfficeProcess::isAlive(m_office.officePid()));
}

void TestImpressServer::createFailsWithoutAnOffice()
{
    ImpressOptions options = m_office.options();
    options.pipeName += QStringLiteral("_none");
    options.sofficePath = m_office.filePath(QStringLiteral("no-such-soffice"));
    ImpressServer server(options);
    QVERIFY_THROWS_EXCEPTION(Automation::Error, server.Create());
}

void TestImpressServer::unusedOfficeEndsWhenReleased()
{
    // A start-up check: create an instance and release it at once. The office
    // it started must not stay behind; the fixture's office must.
    OfficeFixture other;
    ImpressServer server(other.options());
    OfficeCleanup::Started started;
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        started = OfficeCleanup::startedWith(other.options().profileUrl);
        QVERIFY(started.launcher != 0);
        QVERIFY(started.office != 0);
        QCOMPARE(OfficeProcess::pipeListener(other.options().pipeName), started.office);
        QVERIFY(started.office != m_office.officePid());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!OfficeProcess::isAlive(started.office), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!OfficeProcess::isAlive(started.launcher), 20000);
    QVERIFY(OfficeProcess::isAlive(m_office.officePid()));
    QVERIFY(!QFile::exists(OfficeProcess::pipeSocketPath(other.options().pipeName)));
}

void TestImpressServer::unreadablePicture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("broken picture file") << QStringLiteral("broken.png");
    QTest::newRow("only the start of a JPEG") << QStringLiteral("jpegstart.jpg");
    QTest::newRow("missing file") << QStringLiteral("missing.png");
    QTest::newRow("folder instead of a file") << QStringLiteral("folder.png");
}

void TestImpressServer::unreadablePicture()
{
    QFETCH(QString, fileName);
    QDir().mkpath(m_office.filePath(QStringLiteral("folder.png")));
    const QString path = m_office.filePath(fileName);
    ImpressServer server(m_office.options());
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
        try {
            application->AddPicture(path, Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1);
            QFAIL("the picture was inserted");
        } catch (const Automation::LostError& e) {
            QFAIL(qPrintable(QStringLiteral("the office was lost: ") + e.description()));
        } catch (const Automation::Error& e) {
            QVERIFY2(e.description().contains(path), qPrintable(e.description()));
        }
        // The run goes on with the next picture.
        application->AddPicture(
          picture(1), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1);
    }
    // What the run leaves, once the application is released.
    const QList<SlideRecord> slides = ImpressProbe(server).slides();
    QCOMPARE(slides.size(), 1);
    QCOMPARE(slides.first().pictures.size(), 1);
}

void TestImpressServer::squattedPipeIsNeverUsed()
{
    if (::geteuid() != 0)
        QSKIP("only root can make a socket of another user");
    ImpressOptions options = m_office.options();
    options.pipeName += QStringLiteral("_squatted");
    // Another user bound our usual name first and waits for us.
    ForeignSocket squatter(OfficeProcess::pipeSocketPath(options.pipeName));
    QVERIFY(squatter.isValid());

    ImpressServer server(options);
    {
        // The fixture's office (same profile) takes the start request and
        // opens the fresh pipe.
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
        application->AddPicture(
          picture(1), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1);
    }
    QCOMPARE(squatter.takeConnections(), 0);
    // The run went through a fresh pipe of the fixture's office, remembered.
    const QString fresh = rememberedPipe(options);
    QVERIFY2(fresh.startsWith(options.pipeName + u'_'), qPrintable(fresh));
    QCOMPARE(OfficeProcess::pipeListener(fresh), m_office.officePid());
    const QList<SlideRecord> slides = ImpressProbe(server).slides();
    QCOMPARE(slides.size(), 1);
    QCOMPARE(slides.first().pictures.size(), 1);

    // The next run finds our office on its remembered pipe: the running-office
    // warning shows, and the office answers on that pipe.
    ImpressServer next(options);
    ScriptedDialogs dialogs;
    dialogs.messageAnswers.enqueue(Dialogs::Answer::No);
    QVERIFY(WarnPowerPointOpen(next, dialogs));
    QCOMPARE(dialogs.messageTexts(), QStringList{ PowerPointOpenMessage(next) });
    next.Attach()->PresentationsAdd();
    QCOMPARE(squatter.takeConnections(), 0);
    QCOMPARE(rememberedPipe(options), fresh);
}

void TestImpressServer::staleSocketOfOursIsReplaced()
{
    // The program's own naming: no usual name, a fresh one per office.
    OfficeFixture folders;
    ImpressOptions options = folders.options();
    options.pipeName.clear();

    QString stale;
    {
        ImpressServer first(options);
        const std::unique_ptr<Automation::Application> application = first.Create();
        const OfficeCleanup::Started office = OfficeCleanup::startedWith(options.profileUrl);
        StartedOffice killed{ office.launcher, office.office, {} };
        QVERIFY(killed.office != 0);
        stale = OfficeCleanup::acceptedPipe(killed.office);
        QVERIFY2(stale.startsWith(QStringLiteral("varnello_%1_").arg(::getuid())),
                 qPrintable(stale));
        QCOMPARE(rememberedPipe(options), stale);
        // Killed, the office leaves its pipe's socket behind; the test
        // removes its other sockets, as a user's next login would.
        QStringList others = OfficeCleanup::listeningSockets(killed.office);
        others.removeAll(OfficeProcess::pipeSocketPath(stale));
        OfficeCleanup::killOffice(killed.launcher, killed.office, others);
    }
    const QString staleSocket = OfficeProcess::pipeSocketPath(stale);
    StartedOffice started{ 0, 0, { staleSocket } };
    QVERIFY(QFile::exists(staleSocket));

    // A killed office leaves its profile locked: the next one gets another.
    options.profileUrl =
      QUrl::fromLocalFile(folders.filePath(QStringLiteral("profile2"))).toString();
    ImpressServer second(options);
    {
        const std::unique_ptr<Automation::Application> application = second.Create();
        const OfficeCleanup::Started office = OfficeCleanup::startedWith(options.profileUrl);
        started.launcher = office.launcher;
        started.office = office.office;
        QVERIFY(started.launcher != 0 && started.office != 0);
        const QString fresh = OfficeCleanup::acceptedPipe(started.office);
        QVERIFY2(fresh.startsWith(QStringLiteral("varnello_%1_").arg(::getuid())),
                 qPrintable(fresh));
        QVERIFY(fresh != stale);
        QVERIFY(!QFile::exists(staleSocket));
        QCOMPARE(rememberedPipe(options), fresh);
        application->PresentationsAdd();
        application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
        application->AddPicture(
          picture(1), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1);
    }
    // Read once the run let go of the office, its anchor page gone.
    const QList<SlideRecord> slides = ImpressProbe(second).slides();
    QCOMPARE(slides.size(), 1);
    QCOMPARE(slides.first().pictures.size(), 1);
}

// The UNO runtime has one proxy per office object in a process: a second
// bridge to the same office would hand out proxies of the first, which fail
// once either bridge is gone.
void TestImpressServer::officeOnTwoPipesHasOneConnection()
{
    ImpressOptions options = m_office.options();
    options.pipeName += QStringLiteral("_second");
    ImpressServer second(options);
    // The fixture's office (same profile) takes the start request and opens
    // the second pipe.
    const std::unique_ptr<Automation::Application> application = second.Create();
    QCOMPARE(OfficeProcess::pipeListener(options.pipeName), m_office.officePid());

    const std::chrono::milliseconds limit(m_office.options().callTimeoutMs);
    const std::shared_ptr<UnoSession> first =
      UnoSession::connect(m_office.options().pipeName, limit);
    QVERIFY(first);
    QCOMPARE(UnoSession::connect(options.pipeName, limit), first);
}

// An office started with a new profile can open its pipe, take a connection
// and end, to be started again by its launcher. The launcher here drops the
// first connection on the pipe unanswered before it starts the real office.
void TestImpressServer::connectionDroppedWhileStartingIsRetried()
{
    OfficeFixture folders;
    ImpressOptions options = folders.options();
    const QString socket = OfficeProcess::pipeSocketPath(options.pipeName);
    const QString launcher = folders.filePath(QStringLiteral("soffice-dropping-first"));
    QFile script(launcher);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "python3 -c '\n"
                                "import os, socket, sys\n"
                                "listener = socket.socket(socket.AF_UNIX)\n"
                                "listener.settimeout(60)\n"
                                "listener.bind(sys.argv[1])\n"
                                "listener.listen(1)\n"
                                "listener.accept()[0].close()\n"
                                "os.unlink(sys.argv[1])\n"
                                "' \"%1\" || exit 1\n"
                                "exec \"%2\" \"$@\"\n")
                   .arg(socket, OfficeFiles::defaultSoffice())
                   .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    options.sofficePath = launcher;

    ImpressServer server(options);
    std::unique_ptr<Automation::Application> application;
    QString failure;
    try {
        application = server.Create();
    } catch (const Automation::Error& e) {
        failure = e.description();
    }
    const OfficeCleanup::Started office = OfficeCleanup::startedWith(options.profileUrl);
    StartedOffice started{ office.launcher, office.office, { socket } };
    QVERIFY2(application, qPrintable(failure));
    QVERIFY(started.office != 0);
    application->PresentationsAdd();
    application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
    application->AddPicture(picture(1), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1);
    application.reset();
    const QList<SlideRecord> slides = ImpressProbe(server).slides();
    QCOMPARE(slides.size(), 1);
    QCOMPARE(slides.first().pictures.size(), 1);
}

void TestImpressServer::cameraOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QByteArray>("fileName"); // the name's bytes on disk

    QTest::newRow("tag 1 stays as stored") << 1 << QByteArray("tag1.jpg");
    QTest::newRow("tag 2 is mirrored") << 2 << QByteArray("tag2.jpg");
    QTest::newRow("tag 3 is turned half round") << 3 << QByteArray("tag3.jpg");
    QTest::newRow("tag 4 is flipped") << 4 << QByteArray("tag4.jpg");
    QTest::newRow("tag 5 is transposed") << 5 << QByteArray("tag5.jpg");
    QTest::newRow("tag 6 is turned a quarter clockwise") << 6 << QByteArray("tag6.jpg");
    QTest::newRow("tag 7 is transposed the other way") << 7 << QByteArray("tag7.jpg");
    QTest::newRow("tag 8 is turned a quarter anticlockwise") << 8 << QByteArray("tag8.jpg");
    QTest::newRow("name that is not UTF-8 inserts") << 1 << QByteArray("caf\xe9 \xff.jpg");
    QTest::newRow("tagged picture with a name that is not UTF-8 is turned")
      << 6 << QByteArray("turned \xe9\xff.jpg");
}

void TestImpressServer::cameraOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QByteArray, fileName);

    // As viewers show it: four coloured quarters, 64 x 32 pixels; the file
    // stores the pixels so that its tag turns them into this.
    const QSize shown(64, 32);
    const QRgb quarters[] = {
        qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(240, 240, 240)
    }; // top left, top right, bottom ...
    auto quarterOf = [&](QPoint p) {
        return quarters[(p.y() >= shown.height() / 2 ? 2 : 0) + (p.x() >= shown.width() / 2)];
    };
    const QSize storedSize = orientation >= 5 ? shown.transposed() : shown;
    QImage stored(storedSize, QImage::Format_RGB32);
    for (int y = 0; y < storedSize.height(); ++y)
        for (int x = 0; x < storedSize.width(); ++x)
            stored.setPixel(x, y, quarterOf(ShownPosition(orientation, { x, y }, storedSize)));

    const QByteArray nativePath =
      EncodeFileName(m_office.filePath(QString()) + QLatin1Char('/')) + fileName;
    const QByteArray jpeg = TaggedJpeg(stored, orientation);
    FILE* out = std::fopen(nativePath.constData(), "wb");
    QVERIFY(out);
    QCOMPARE(std::fwrite(jpeg.constData(), 1, size_t(jpeg.size()), out), size_t(jpeg.size()));
    std::fclose(out);
    const QString path = DecodeFileName(nativePath);

    ImpressServer server(m_office.options());
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
        application->AddPicture(path, Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1);
    }
    std::remove(nativePath.constData());

    // The shape has the size of the picture as shown, at the file's 96 dpi.
    ImpressProbe presentation(server);
    const QList<SlideRecord> slides = presentation.slides();
    QCOMPARE(slides.size(), 1);
    QCOMPARE(slides.first().pictures.size(), 1);
    const PictureRecord& picture = slides.first().pictures.first();
    QCOMPARE(picture.fileName, QString::fromUtf8(fileName)); // bytes not UTF-8 show as U+FFFD
    const QSize wanted(qRound(shown.width() * 2540 / 96.0), qRound(shown.height() * 2540 / 96.0));
    QVERIFY2(std::abs(picture.width - wanted.width()) <= 2 &&
               std::abs(picture.height - wanted.height()) <= 2,
             qPrintable(QStringLiteral("%1x%2, wants %3x%4")
                          .arg(picture.width)
                          .arg(picture.height)
                          .arg(wanted.width())
                          .arg(wanted.height())));

    // And the office holds it upright: every quarter in its place.
    const QString png = m_office.filePath(QStringLiteral("held.png"));
    presentation.savePicture(0, 0, png);
    const QImage held(png);
    QFile::remove(png);
    QCOMPARE(held.size(), shown);
    const QPoint centres[] = { { 16, 8 }, { 48, 8 }, { 16, 24 }, { 48, 24 } };
    for (const QPoint centre : centres) {
        const QRgb got = held.pixel(centre);
        const QRgb want = quarterOf(centre);
        const bool close = std::abs(qRed(got) - qRed(want)) < 40 &&
                           std::abs(qGreen(got) - qGreen(want)) < 40 &&
                           std::abs(qBlue(got) - qBlue(want)) < 40;
        QVERIFY2(close,
                 qPrintable(QStringLiteral("pixel %1,%2 is #%3, wants #%4")
                              .arg(centre.x())
                              .arg(centre.y())
                              .arg(got & 0xffffff, 6, 16, QLatin1Char('0'))
                              .arg(want & 0xffffff, 6, 16, QLatin1Char('0'))));
    }
}

void TestImpressServer::viewShowsTheLastChoice_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<bool>("slideEach"); // a new slide, selected, for every picture
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("selected");

    QTest::newRow("one per slide, each selected alone")
      << 8 << true << true << QStringList{ QStringLiteral("p8.png") };
    QTest::newRow("one slide, each selected alone")
      << 4 << false << true << QStringList{ QStringLiteral("p4.png") };
    QTest::newRow("one slide, each added to the selection")
      << 4 << false << false
      << QStringList{ QStringLiteral("p1.png"),
                      QStringLiteral("p2.png"),
                      QStringLiteral("p3.png"),
                      QStringLiteral("p4.png") };
}

// A run selects slides and pictures faster than the locked view follows; once
// released, the view shows the slide and the selection chosen last, and every
// picture went to the slide selected before it.
void TestImpressServer::viewShowsTheLastChoice()
{
    QFETCH(int, pictures);
    QFETCH(bool, slideEach);
    QFETCH(bool, replace);
    QFETCH(QStringList, selected);

    ImpressServer server(m_office.options());
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        for (int number = 1; number <= pictures; ++number) {
            if (slideEach || number == 1)
                application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
            application
              ->AddPicture(picture(number), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1)
              ->Select(replace ? Automation::msoTrue : Automation::msoFalse);
        }
    }
    ImpressProbe presentation(server);
    const ViewRecord view = presentation.view();
    QCOMPARE(view.currentPage, 0);
    QCOMPARE(view.selected, selected);
    // The slide pane selects the current slide alone, not every slide made.
    QCOMPARE(view.selectedSlides, QList<int>{ 0 });
    const QList<SlideRecord> slides = presentation.slides();
    QCOMPARE(slides.size(), slideEach ? pictures : 1);
    for (int number = 1; number <= pictures; ++number) {
        const QList<PictureRecord>& shapes = slides.at(slideEach ? pictures - number : 0).pictures;
        const int z = slideEach ? 0 : number - 1;
        QVERIFY(shapes.size() > z);
        QCOMPARE(shapes.at(z).fileName, QFileInfo(picture(number)).fileName());
    }
}

void TestImpressServer::builtUnseenShownWhenReleased_data()
{
    QTest::addColumn<int>("released");  // after this many pictures
    QTest::addColumn<bool>("finished"); // the run asked for its result first
    QTest::addColumn<bool>("guarded");  // the guard program is there

    QTest::newRow("a whole run") << 3 << true << true;
    QTest::newRow("a run ended early") << 1 << false << true;
    QTest::newRow("without its guard, built in view") << 2 << true << false;
}

// The presentation is built without a window, which it gets and shows when
// the run asks for its result, or is let go of before that (a run ended
// early): never left hidden, and never hidden without the guard that shows
// it should this program die. The office keeps each picture's own file, read
// lazily or not.
void TestImpressServer::builtUnseenShownWhenReleased()
{
    QFETCH(int, released);
    QFETCH(bool, finished);
    QFETCH(bool, guarded);

    ImpressOptions options = m_office.options();
    if (!guarded)
        options.revealProgram = m_office.filePath(QStringLiteral("no-such-guard"));
    ImpressServer server(options);
    ViewRecord during;
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        application->SetVisible(Automation::msoTrue);
        for (int number = 1; number <= released; ++number) {
            application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
            application
              ->AddPicture(picture(number), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1)
              ->Select(Automation::msoTrue);
        }
        during = ImpressProbe(server).view();
        if (finished) {
            application->ShowResult();
            QVERIFY(ImpressProbe(server).view().windowShown);
        }
    }
    QCOMPARE(during.hasWindow, !guarded);
    QCOMPARE(during.windowShown, !guarded);

    ImpressProbe presentation(server);
    const ViewRecord after = presentation.view();
    QVERIFY(after.windowShown);
    QCOMPARE(after.frameName, QString());
    QCOMPARE(after.currentPage, 0);
    QCOMPARE(after.selected, QStringList{ QFileInfo(picture(released)).fileName() });
    QCOMPARE(presentation.slides().size(), released);
    QVERIFY(!presentation.viewsLocked());

    const QByteArray stored = presentation.stored();
    for (int number = 1; number <= released; ++number) {
        QFile file(picture(number));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(stored.contains(file.readAll()));
    }
}

void TestImpressServer::shownChoiceHoldsUnderLoad_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QSize>("size"); // pixels

    QTest::newRow("a few small pictures") << 3 << QSize(64, 48);
    QTest::newRow("camera photos, the slide pane decoding them") << 12 << QSize(4000, 3000);
}

// The window shows at once on the last slide with its picture selected, and
// stays there while the slide pane comes up and decodes its previews, with
// the machine's cores busy meanwhile: the pane takes the view to a page of
// its own as it comes up, and must not do so after the choice.
void TestImpressServer::shownChoiceHoldsUnderLoad()
{
    QFETCH(int, pictures);
    QFETCH(QSize, size);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList paths;
    for (int number = 1; number <= pictures; ++number) {
        paths.append(folder.filePath(QStringLiteral("photo-%1.jpg").arg(number)));
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
          Encoded(Filled(size.width(), size.height(), QColor::fromHsv(number * 25 % 360, 200, 200)),
                  "JPEG"));
    }

    std::atomic<bool> busy{ true };
    std::vector<std::thread> load;
    for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i)
        load.emplace_back([&busy] {
            volatile quint64 spins = 0;
            while (busy.load(std::memory_order_relaxed))
                spins = spins + 1;
        });
    const auto unload = qScopeGuard([&] {
        busy = false;
        for (std::thread& thread : load)
            thread.join();
    });

    ImpressServer server(m_office.options());
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        application->SetVisible(Automation::msoTrue);
        for (const QString& path : std::as_const(paths)) {
            application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
            application->AddPicture(path, Automation::msoFalse, Automation::msoTrue, 0, 0, 400, 300)
              ->Select(Automation::msoTrue);
        }
        application->ShowResult();
    }
    ImpressProbe presentation(server);
    const ViewRecord shown = presentation.view();
    presentation.waitUntilIdle();
    const ViewRecord settled = presentation.view();
    for (const ViewRecord& view : { shown, settled }) {
        QVERIFY(view.windowShown);
        QCOMPARE(view.currentPage, 0);
        QCOMPARE(view.selected, QStringList{ QFileInfo(paths.last()).fileName() });
        QCOMPARE(view.selectedSlides, QList<int>{ 0 });
    }
    QCOMPARE(presentation.slides().size(), pictures);
    presentation.close();
}

void TestImpressServer::defaultTemplateIsUsed_data()
{
    QTest::addColumn<int>("templateSlides");

    QTest::newRow("a template of one slide, built unseen") << 1;
    QTest::newRow("a template of several slides, built in view") << 2;
}

// A presentation starts from the default template the user chose in the
// office, as the office's own new presentations do; new slides still go in
// front of the template's own.
void TestImpressServer::defaultTemplateIsUsed()
{
    QFETCH(int, templateSlides);

    ImpressServer server(m_office.options());
    const QSize slideSize(12345, 6789);
    SetDefaultPresentationTemplate(
      server, m_office.filePath(QStringLiteral("default.otp")), slideSize, templateSlides);
    const auto noTemplate = qScopeGuard([&] { SetDefaultPresentationTemplate(server, {}); });
    ViewRecord during;
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        for (int number = 1; number <= 2; ++number) {
            application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
            application
              ->AddPicture(picture(number), Automation::msoFalse, Automation::msoTrue, 0, 0, -1, -1)
              ->Select(Automation::msoTrue);
        }
        during = ImpressProbe(server).view();
        application->ShowResult();
    }
    QCOMPARE(during.hasWindow, templateSlides != 1);

    ImpressProbe presentation(server);
    QCOMPARE(presentation.slideSize(), slideSize);
    const QList<SlideRecord> slides = presentation.slides();
    // The one page of a one-slide template goes, as a new presentation's
    // first page does; a longer template's pages stay behind ours.
    QCOMPARE(slides.size(), templateSlides == 1 ? 2 : 2 + templateSlides);
    QCOMPARE(slides.at(0).pictures.value(0).fileName, QFileInfo(picture(2)).fileName());
    QCOMPARE(slides.at(1).pictures.value(0).fileName, QFileInfo(picture(1)).fileName());
    QVERIFY(presentation.view().windowShown);
    presentation.close();
}

void TestImpressServer::storedWindowPlace_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("maximized");

    QTest::newRow("a normal window")
      << u"100,50,1200,800;1;0,0,0,0;"_qs << true << QRect(100, 50, 1200, 800) << false;
    QTest::newRow("a maximized window")
      << u"0,0,1920,1080;4;0,0,1920,1080;"_qs << true << QRect(0, 0, 1920, 1080) << true;
    QTest::newRow("maximized among other state bits")
      << u"-8,-8,1936,1056;5;"_qs << true << QRect(-8, -8, 1936, 1056) << true;
    QTest::newRow("no state") << u"10,20,300,400"_qs << true << QRect(10, 20, 300, 400) << false;
    QTest::newRow("nothing stored") << QString() << false << QRect() << false;
    QTest::newRow("three numbers") << u"10,20,300;1;"_qs << false << QRect() << false;
    QTest::newRow("not a number") << u"10,x,300,400;1;"_qs << false << QRect() << false;
    QTest::newRow("no width") << u"10,20,0,400;1;"_qs << false << QRect() << false;
}

// The place the office keeps for presentation windows, as the shown window
// takes it.
void TestImpressServer::storedWindowPlace()
{
    QFETCH(QString, attributes);
    QFETCH(bool, read);
    QFETCH(QRect, place);
    QFETCH(bool, maximized);

    const std::optional<StoredWindowPlace> stored = ParseWindowAttributes(attributes);
    QCOMPARE(stored.has_value(), read);
    if (stored) {
        QCOMPARE(QRect(stored->x, stored->y, stored->width, stored->height), place);
        QCOMPARE(stored->maximized, maximized);
    }
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestImpressServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_impressserver.moc"
