#include "impressprobe.h"
#include "officefixture.h"
#include "testpictures.h"

#include "powerpoint/impress/officeprocess.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QUrl>

// The Impress backend against a real headless office: connecting, the slides
// and pictures it makes as read back from the office, and its failures.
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
    void placements_data();
    void placements();
    void unreadablePicture_data();
    void unreadablePicture();

private:
    QString picture(int number) const
    {
        return m_office.filePath(QStringLiteral("p%1.png").arg(number));
    }

    OfficeFixture m_office;
};

namespace {

struct Fixture
{
    QSize pixels;
    int dotsPerMeter; // 0: the file states no resolution
};
// 96 dpi, 300 dpi, and none (shown at 96 dpi).
const Fixture Pictures[] = { { { 120, 80 }, 3780 }, { { 64, 96 }, 11811 }, { { 200, 50 }, 0 } };

QSize expectedSize(int number)
{
    const Fixture& fixture = Pictures[number - 1];
    const double hmmPerPixel =
      fixture.dotsPerMeter > 0 ? 100000.0 / fixture.dotsPerMeter : 2540.0 / 96.0;
    return { qRound(fixture.pixels.width() * hmmPerPixel),
             qRound(fixture.pixels.height() * hmmPerPixel) };
}

bool near(int actual, int expected)
{
    return std::abs(actual - expected) <= 2;
}

QString describe(const QList<SlideRecord>& slides)
{
    QStringList parts;
    for (const SlideRecord& slide : slides) {
        QStringList pictures;
        for (const PictureRecord& p : slide.pictures)
            pictures.append(QStringLiteral("%1 %2,%3 %4x%5%6")
                              .arg(p.fileName)
                              .arg(p.left)
                              .arg(p.top)
                              .arg(p.width)
                              .arg(p.height)
                              .arg(p.embedded ? QString() : QStringLiteral(" linked")));
        parts.append(QLatin1Char('[') + pictures.join(QStringLiteral("; ")) + QLatin1Char(']'));
    }
    return parts.join(QLatin1Char(' '));
}

void waitUntilEnded(qint64 pid)
{
    const QDeadlineTimer deadline(20000);
    while (OfficeProcess::isAlive(pid) && !deadline.hasExpired())
        QThread::msleep(50);
}

} // namespace

void TestImpressServer::initTestCase()
{
    for (int i = 0; i < 3; ++i)
        WritePicture(picture(i + 1), Pictures[i].pixels, Pictures[i].dotsPerMeter);
    WriteBrokenPicture(m_office.filePath(QStringLiteral("broken.png")));
    QString why;
    QVERIFY2(m_office.start(&why), qPrintable(why));
}

void TestImpressServer::cleanupTestCase()
{
    m_office.end();
}

void TestImpressServer::createUsesTheOfficeOnThePipe()
{
    ImpressServer server(m_office.options());
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        QCOMPARE(server.startedProcessId(), 0); // nothing new started
        QCOMPARE(application->Name(), QStringLiteral("LibreOffice"));
        QCOMPARE(server.expectedName(), application->Name());
    }
    // Released unused, but not started by this Create: the office stays.
    QCOMPARE(server.officeProcessId(), m_office.officePid());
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
    QCOMPARE(application->Name(), server.expectedName());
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
    qint64 office = 0;
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        QVERIFY(server.startedProcessId() != 0);
        office = server.officeProcessId();
        QVERIFY(office != 0);
        QVERIFY(office != m_office.officePid());
    }
    waitUntilEnded(office);
    waitUntilEnded(server.startedProcessId());
    QVERIFY(!OfficeProcess::isAlive(office));
    QVERIFY(!OfficeProcess::isAlive(server.startedProcessId()));
    QVERIFY(OfficeProcess::isAlive(m_office.officePid()));
    QVERIFY(!QFile::exists(OfficeProcess::pipeSocketPath(other.options().pipeName)));
}

void TestImpressServer::placements_data()
{
    // Each slide's pictures in insertion order; the slides in the order they
    // are added. Every slide goes in front, so the office shows them reversed.
    QTest::addColumn<QList<QList<int>>>("added");

    QTest::newRow("all pictures on one slide cascade") << QList<QList<int>>{ { 1, 2, 3 } };
    QTest::newRow("one picture per slide ends with the last slide first")
      << QList<QList<int>>{ { 1 }, { 2 }, { 3 } };
    QTest::newRow("groups of two keep their order within a slide")
      << QList<QList<int>>{ { 1, 2 }, { 3 } };
}

void TestImpressServer::placements()
{
    QFETCH(QList<QList<int>>, added);
    ImpressServer server(m_office.options());
    {
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        application->SetVisible(Automation::msoTrue);
        for (const QList<int>& group : std::as_const(added)) {
            const std::unique_ptr<Automation::Slide> slide =
              application->SlidesAdd(1, Automation::ppLayoutBlank);
            slide->Select();
            float left = 0;
            float top = 0;
            for (int number : group) {
                application
                  ->AddPicture(
                    picture(number), Automation::msoFalse, Automation::msoTrue, left, top, -1, -1)
                  ->Select(Automation::msoTrue);
                left += 20;
                top += 10;
            }
        }
    }

    const QList<SlideRecord> slides = ImpressProbe(server).slides();
    bool matches = slides.size() == added.size();
    for (int s = 0; matches && s < slides.size(); ++s) {
        const QList<int>& group = added.at(added.size() - 1 - s);
        const QList<PictureRecord>& pictures = slides.at(s).pictures;
        matches = pictures.size() == group.size();
        for (int k = 0; matches && k < pictures.size(); ++k) {
            const PictureRecord& p = pictures.at(k);
            const QSize size = expectedSize(group.at(k));
            // 20 points right and 10 down per picture before it, in 1/100 mm.
            matches = p.fileName == QStringLiteral("p%1.png").arg(group.at(k)) &&
                      near(p.left, qRound(k * 20 * 2540 / 72.0)) &&
                      near(p.top, qRound(k * 10 * 2540 / 72.0)) && near(p.width, size.width()) &&
                      near(p.height, size.height()) && p.embedded;
        }
    }
    QVERIFY2(matches, qPrintable(describe(slides)));
}

void TestImpressServer::unreadablePicture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("broken picture file") << QStringLiteral("broken.png");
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

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestImpressServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_impressserver.moc"
