/*
 * Tests InsertionEngine, the code behind the insert button. FakeServer stands in for the office
 * and RecordingHost for the window: its list, placement mode, options, pointer and progress bar,
 * its scripted dialogs, and a pump hook called during a run. The native file system is real.
 * initTestCase writes the fixture pictures once; each test fills the host's list, sets options and
 * injected failures, and calls PushButton2_Click once or more. It then compares the fake's calls
 * or slide contents, the messages shown and the host's pointer and progress history. Error reports
 * carry a step number, which pins down which guard caught each failing office call.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include "core/errorreport.h"
#include "fakeserver.h"
#include "picture/pictureheader.h"
#include "platform/filesystem.h"
#include "powerpoint/insertionengine.h"
#include "powerpoint/powerpoint1.h"
#include "recordinghost.h"
#include "testpictures.h"
#ifdef Q_OS_UNIX
#include "unprivileged.h"

#include <sys/stat.h>
#endif

// Registered so the enums and the options struct can be data columns.
Q_DECLARE_METATYPE(PlacementMode)
Q_DECLARE_METATYPE(FakeServer::Op)
Q_DECLARE_METATYPE(FakeServer::FailureKind)
Q_DECLARE_METATYPE(DeckOptions)
Q_DECLARE_METATYPE(SlideSizeChoice)
Q_DECLARE_METATYPE(CaptionSource)

namespace {

// Queued as an input answer to mean pressing Cancel; queueAnswer turns it into a null string.
const QString Cancel = QStringLiteral("<cancel>");
// The description every injected failure carries; report() builds the expected report text from
// it.
const QString Injected = QStringLiteral("injected failure");

// The error report the engine is expected to show for a failure caught at the given step.
QString report(int step)
{
    return ErrorReportText(Injected, ProcedurePath::PushButton2_Click, step);
}

// The step numbers of the error reports among the messages.
QList<int> reportedSteps(const QStringList& messages)
{
    const QString marker = ProcedurePath::PushButton2_Click.toString() + QStringLiteral("at line ");
    QList<int> steps;
    for (const QString& message : messages) {
        const qsizetype at = message.indexOf(marker);
        if (at >= 0)
            steps.append(message.mid(at + marker.size()).section(QLatin1Char('\r'), 0, 0).toInt());
    }
    return steps;
}

} // namespace

class TestInsertionEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressDetail_data();
    void progressDetail();
    void initTestCase();
    void emptyListSaysNoFilesAdded();
    void warning_data();
    void warning();
    void placements_data();
    void placements();
    void groups_data();
    void groups();
    void xPrompt_data();
    void xPrompt();
    void pathWithoutSeparator();
    void unreadablePictureSaysSo();
    void appendedDuringRun_data();
    void appendedDuringRun();
    void secondClickDuringRunDoesNothing();
    void failureOutsideAStepFreesTheEngine();
    void reducesPhotosOnlyWithTheFit_data();
    void reducesPhotosOnlyWithTheFit();
    void slidesInListOrder_data();
    void slidesInListOrder();
    void showSettings_data();
    void showSettings();
    void slideSizeComesFirst_data();
    void slideSizeComesFirst();
    void pairsPortraitPhotos_data();
    void pairsPortraitPhotos();
    void captionAndAltTextFromThePhoto_data();
    void captionAndAltTextFromThePhoto();
    void deckFailuresReportOnce_data();
    void deckFailuresReportOnce();
    void captions_data();
    void captions();
    void captionFailures_data();
    void captionFailures();
    void pictureOfUnknownSizeGetsNoCaption();
    void singleFailures_data();
    void singleFailures();
    void lostApplication_data();
    void lostApplication();
    void endingProgramReleasesTheApplication_data();
    void endingProgramReleasesTheApplication();

private:
    // A host whose list holds the named fixtures ("a", "p3", ...).
    void fill(RecordingHost& host, const QStringList& names) const;
    // Calls on the server, folders cut off: "AddPicture(a.png, 0, -1, 20, 10, -1, -1)".
    QString calls(const FakeServer& server) const;
    // Cancel becomes a null QString, which the scripted input box treats as cancelled. Every other
    // answer, an empty one included, is queued as a non-null string, which is how xPrompt can tell
    // an empty answer from Cancel.
    static void queueAnswer(RecordingHost& host, const QString& answer);
    // The active presentation: slides by " | ", pictures as "a 20,10 18x12"
    // and text boxes as "'a.png' 0,22 144x24" (points, four digits).
    static QString shapes(const FakeServer& server);
    // The active presentation: slides by " | ", pictures as "a@20,10" (points).
    // Idle again: default pointer, empty progress, no run.
    static void verifyIdle(const RecordingHost& host, const InsertionEngine& engine);

    // Holds every fixture picture for the whole test object and is removed with it.
    QTemporaryDir m_folder;
};

void TestInsertionEngine::initTestCase()
{
    QVERIFY(m_folder.isValid());
    const QStringList names{ QStringLiteral("a"),  QStringLiteral("b"),  QStringLiteral("c"),
                             QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"),
                             QStringLiteral("p4"), QStringLiteral("p5"), QStringLiteral("p6"),
                             QStringLiteral("p7") };
    // width += 4 runs before each write, so a, b and c are 24, 28 and 32 pixels wide and 16 high.
    // At 3780 dots per metre (96 dpi) that is 18, 21 and 24 points by 12, the sizes the expected
    // shapes use.
    int width = 20;
    for (const QString& name : names)
        WritePicture(m_folder.filePath(name + QStringLiteral(".png")), QSize(width += 4, 16), 3780);
    // Portrait photos, 225 x 300 points.
    for (const QString& name : { QStringLiteral("q1"), QStringLiteral("q2") })
        WritePicture(m_folder.filePath(name + QStringLiteral(".png")), QSize(300, 400), 3780);
    // A camera photo that says when it was taken and what it shows.
    CameraFields camera;
    // The EXIF date format, "YYYY:MM:DD HH:MM:SS". The description holds a \x01 that captions and
    // alt text must drop.
    camera.dateTimeOriginal = "2023:07:14 18:05:09";
    camera.imageDescription = "Harbour\x01 at dusk";
    QFile photo(m_folder.filePath(QStringLiteral("d.jpg")));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write(CameraJpeg(Filled(64, 48, Qt::gray), camera));
}

void TestInsertionEngine::fill(RecordingHost& host, const QStringList& names) const
{
    for (const QString& name : names)
        host.list.AppendPath(
          QDir::toNativeSeparators(m_folder.filePath(name + QStringLiteral(".png"))));
}

QString TestInsertionEngine::calls(const FakeServer& server) const
{
    return server.calls.join(QStringLiteral(" | "))
      .replace(QDir::toNativeSeparators(m_folder.path() + QLatin1Char('/')), QString());
}

void TestInsertionEngine::queueAnswer(RecordingHost& host, const QString& answer)
{
    host.scripted.inputAnswers.enqueue(answer == Cancel ? QString()
                                                        : answer + QString(QLatin1String("")));
}

void TestInsertionEngine::verifyIdle(const RecordingHost& host, const InsertionEngine& engine)
{
    QCOMPARE(host.pointerValue, DefaultPointer);
    QCOMPARE(host.progressValue, 0);
    QCOMPARE(host.progressText, QStringLiteral("Progress Bar"));
    QVERIFY(!engine.InsertRunning());
}

void TestInsertionEngine::emptyListSaysNoFilesAdded()
{
    FakeServer server;
    // If the engine asked whether the office runs, the warning would show. Only "No files added."
    // does, so an empty list is checked before anything else.
    server.running = true; // the warning would show if it were asked
    RecordingHost host;
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QCOMPARE(host.scripted.messageTexts(), QStringList{ QStringLiteral("No files added.") });
    QVERIFY(host.scripted.shown.first().caption.isEmpty()); // the application title
    QVERIFY(server.calls.isEmpty());
    QVERIFY(host.pointerHistory.isEmpty());
    QVERIFY(host.progressValues.isEmpty());
    QVERIFY(!engine.InsertRunning());
}

// A failure that no step guards leaves the click; the engine must not keep
// the run it was in, nor refuse the next one.
void TestInsertionEngine::failureOutsideAStepFreesTheEngine()
{
    FakeServer server;
    RecordingHost host;
    fill(host, { QStringLiteral("a") });
    // The host throws Failure while the engine reads the fit option, a place no step guards.
    host.fitFails = true;
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    QVERIFY_THROWS_EXCEPTION(Failure, engine.PushButton2_Click());
    QVERIFY(!engine.InsertRunning());
    engine.endRun(); // the window closing: nothing left to reach

    host.fitFails = false;
    if (server.running) // the first run's office is still open
        host.scripted.messageAnswers.enqueue(Dialogs::Answer::Yes);
    engine.PushButton2_Click();
    // describeSlides(true) adds each picture's position.
    QCOMPARE(server.describeSlides(true), QStringLiteral("a@0,0"));
    QCOMPARE(host.scripted.messageTexts().last(), QStringLiteral("Done."));
}

void TestInsertionEngine::reducesPhotosOnlyWithTheFit_data()
{
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("reduce");
    QTest::addColumn<QString>("inserted");

    // big: 3000 x 2000 pixels, fitted to 810 x 540 points of the 960 x 540
    // slide, wants 2475 x 1650; small: 200 x 100 has fewer than it may.
    QTest::newRow("fit and reduce: a reduced copy under the picture's name")
      << true << true << u"big.png.jpg small.png"_qs;
    QTest::newRow("fit alone: the files themselves") << true << false << u"big.png small.png"_qs;
    QTest::newRow("reduce without the fit counts for nothing")
      << false << true << u"big.png small.png"_qs;
}

void TestInsertionEngine::reducesPhotosOnlyWithTheFit()
{
    QFETCH(bool, fit);
    QFETCH(bool, reduce);
    QFETCH(QString, inserted);

    // No resolution is stored, so 96 dpi applies.
    WritePicture(m_folder.filePath(u"big.png"_qs), QSize(3000, 2000), 0);
    WritePicture(m_folder.filePath(u"small.png"_qs), QSize(200, 100), 0);
    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::OnePerSlide;
    host.fit = fit;
    host.reduce = reduce;
    fill(host, { u"big"_qs, u"small"_qs });
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QStringList files;
    for (const QString& call : std::as_const(server.calls)) {
        if (call.startsWith(u"AddPicture("_qs))
            files.append(QFileInfo(call.mid(11, call.indexOf(u',') - 11)).fileName());
    }
    // A reduced copy keeps the picture's full name and adds ".jpg".
    QCOMPARE(files.join(u' '), inserted);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
}

QString TestInsertionEngine::shapes(const FakeServer& server)
{
    // Four significant digits: 230.7 stays 230.7 and 471 stays 471.
    auto number = [](float value) { return QString::number(double(value), 'g', 4); };
    QStringList slides;
    for (const FakeServer::Slide& slide :
         server.presentations.value(server.activePresentation).slides) {
        QStringList described;
        for (const FakeServer::Shape& shape : slide.shapes) {
            described.append(QStringLiteral("%1 %2,%3 %4x%5")
                               .arg(shape.fileName.isEmpty()
                                      ? QLatin1Char('\'') + shape.text + QLatin1Char('\'')
                                      : QFileInfo(shape.fileName).baseName(),
                                    number(shape.left),
                                    number(shape.top),
                                    number(shape.width),
                                    number(shape.height)));
            // A text box's font size is appended only when it is not 12, so a default caption
            // reads shorter.
            if (shape.fileName.isEmpty() && shape.fontSize != 12)
                described.last() += QStringLiteral(" at %1 pt").arg(double(shape.fontSize));
        }
        slides.append(described.join(QLatin1Char(' ')));
    }
    return slides.join(QStringLiteral(" | "));
}

// Pictures a, b and c are 18, 21 and 24 points wide and 12 high; the fake's
// slide is 960 x 540 points.
void TestInsertionEngine::captions_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("caption");
    QTest::addColumn<QString>("expected");

    // Each picture moves 20 right and 10 down from the one before. Its caption stays at left 0,
    // starting at the picture's bottom: 10 + 12 = 22 under b.
    QTest::newRow("cascade without the fit: each caption under its picture, widened")
      << PlacementMode::AllInFirstSlide << false << true
      << u"a 0,0 18x12 'a.png' 0,12 144x24 b 20,10 21x12 'b.png' 0,22 144x24 "
         "c 40,20 24x12 'c.png' 0,32 144x24"_qs;
    QTest::newRow("one per slide without the fit: under the picture at the top left")
      << PlacementMode::OnePerSlide << false << true
      << u"c 0,0 24x12 'c.png' 0,12 144x24 | b 0,0 21x12 'b.png' 0,12 144x24 | "
         "a 0,0 18x12 'a.png' 0,12 144x24"_qs;
    // Picture and caption are centred together as a 12 + 24 = 36 point block: (540 - 36) / 2 = 252
    // for the picture, 264 for the caption. c's left is (960 - 24) / 2 = 468.
    QTest::newRow("one per slide with the fit: picture and caption centred on the slide")
      << PlacementMode::OnePerSlide << true << true
      << u"c 468,252 24x12 'c.png' 0,264 960x24 | b 469.5,252 21x12 'b.png' 0,264 960x24 | "
         "a 471,252 18x12 'a.png' 0,264 960x24"_qs;
    // Two cells of 463.8 points at 10.8 and 485.4. Each picture is centred in its cell, for
    // example a at 10.8 + (463.8 - 18) / 2 = 233.7 and b at 485.4 + (463.8 - 21) / 2 = 706.8.
    QTest::newRow("x per slide with the fit: each caption under its picture across its cell")
      << PlacementMode::XPerSlide << true << true
      << u"c 230.7,252 24x12 'c.png' 10.8,264 463.8x24 | a 233.7,252 18x12 'a.png' "
         "10.8,264 463.8x24 b 706.8,252 21x12 'b.png' 485.4,264 463.8x24"_qs;
    // With no caption below, the picture alone is centred: (540 - 12) / 2 = 264.
    QTest::newRow("without captions the fit places the pictures as before")
      << PlacementMode::XPerSlide << true << false
      << u"c 230.7,264 24x12 | a 233.7,264 18x12 b 706.8,264 21x12"_qs;
}

void TestInsertionEngine::captions()
{
    QFETCH(PlacementMode, mode);
    QFETCH(bool, fit);
    QFETCH(bool, caption);
    QFETCH(QString, expected);

    FakeServer server;
    RecordingHost host;
    host.mode = mode;
    host.fit = fit;
    host.caption = caption;
    fill(host, { u"a"_qs, u"b"_qs, u"c"_qs });
    // The X answer is read only in x per slide mode; in the other modes it stays queued.
    queueAnswer(host, u"2"_qs);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QCOMPARE(shapes(server), expected);
    QCOMPARE(server.callCount(FakeServer::Op::AddTextbox), caption ? 3 : 0);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
}

void TestInsertionEngine::captionFailures_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<FakeServer::Op>("op");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");

    using Op = FakeServer::Op;
    // Each mode guards its caption with its own step (143, 169, 193). A failing ShapeSelect is
    // reported under the picture step 142, yet the caption still follows.
    QTest::newRow("a failing caption keeps its picture in the cascade")
      << PlacementMode::AllInFirstSlide << Op::AddTextbox << 143
      << u"a 0,0 18x12 'a.png' 0,12 144x24 b 20,10 21x12 c 40,20 24x12 'c.png' 0,32 144x24"_qs;
    QTest::newRow("a failing caption keeps its picture on its slide")
      << PlacementMode::OnePerSlide << Op::AddTextbox << 169
      << u"c 0,0 24x12 'c.png' 0,12 144x24 | b 0,0 21x12 | a 0,0 18x12 'a.png' 0,12 144x24"_qs;
    QTest::newRow("a failing caption keeps its picture in its group")
      << PlacementMode::XPerSlide << Op::AddTextbox << 193
      << u"c 0,0 24x12 'c.png' 0,12 144x24 | a 0,0 18x12 'a.png' 0,12 144x24 b 20,10 21x12"_qs;
    QTest::newRow("a picture whose selection fails still gets its caption")
      << PlacementMode::AllInFirstSlide << Op::ShapeSelect << 142
      << u"a 0,0 18x12 'a.png' 0,12 144x24 b 20,10 21x12 'b.png' 0,22 144x24 "
         "c 40,20 24x12 'c.png' 0,32 144x24"_qs;
}

// The second picture's caption or selection fails.
void TestInsertionEngine::captionFailures()
{
    QFETCH(PlacementMode, mode);
    QFETCH(FakeServer::Op, op);
    QFETCH(int, step);
    QFETCH(QString, expected);

    FakeServer server;
    // Only the second call of that op fails.
    server.failOn(op, 2, FakeServer::FailureKind::Error, Injected);
    RecordingHost host;
    host.mode = mode;
    host.caption = true;
    fill(host, { u"a"_qs, u"b"_qs, u"c"_qs });
    queueAnswer(host, u"2"_qs);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QCOMPARE(host.scripted.messageTexts(), (QStringList{ report(step), u"Done."_qs }));
    QCOMPARE(shapes(server), expected);
    verifyIdle(host, engine);
}

// Where a picture of a size the program cannot read ends is the
// application's secret.
void TestInsertionEngine::pictureOfUnknownSizeGetsNoCaption()
{
    // Qt reads an ICNS icon but cannot size it without decoding it.
    if (!QImageWriter::supportedImageFormats().contains("icns"))
        QSKIP("no ICNS plugin");
    const QString odd = m_folder.filePath(u"odd.icns"_qs);
    QImage picture(QSize(40, 20), QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(odd));
    QVERIFY(!ReadPictureHeader(odd)); // the application reads it all the same
    FakeServer server;
    RecordingHost host;
    host.caption = true;
    fill(host, { u"a"_qs });
    host.list.AppendPath(QDir::toNativeSeparators(odd));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    // odd has no caption because its size is unknown, and it is placed at the cascade's next
    // offset, 20,10.
    QCOMPARE(shapes(server), u"a 0,0 18x12 'a.png' 0,12 144x24 odd 20,10 12x12"_qs);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
}

void TestInsertionEngine::warning_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QString>("expectedSlides");

    // "no presentation" is what the fake describes when none was ever added.
    QTest::newRow("no to the warning ends silently")
      << Dialogs::Answer::No << QStringLiteral("no presentation");
    QTest::newRow("yes to the warning goes on")
      << Dialogs::Answer::Yes << QStringLiteral("a@0,0 b@20,10");
}

void TestInsertionEngine::warning()
{
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QString, expectedSlides);

    FakeServer server;
    server.running = true;
    RecordingHost host;
    fill(host, { QStringLiteral("a"), QStringLiteral("b") });
    host.scripted.messageAnswers.enqueue(answer);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    // The expected text comes from PowerPointOpenMessage for the same server, so it follows the
    // fake's names.
    QCOMPARE(host.scripted.shown.first().text, PowerPointOpenMessage(server));
    QCOMPARE(server.describeSlides(true), expectedSlides);
    QCOMPARE(host.list.Count(), 2);
    if (answer == Dialogs::Answer::No) {
        // After No, the run ends before the pointer changes or an application is created.
        QCOMPARE(host.scripted.shown.size(), 1);
        QVERIFY(host.pointerHistory.isEmpty());
        QCOMPARE(server.callCount(FakeServer::Op::Create), 0);
    } else {
        QCOMPARE(host.scripted.messageTexts().last(), QStringLiteral("Done."));
    }
    QVERIFY(!engine.InsertRunning());
}

void TestInsertionEngine::placements_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expectedCalls");
    QTest::addColumn<QString>("expectedSlides");

    // Every run opens the same way: the running check (Attach), Create, a new presentation, and
    // making it visible.
    const QString start = QStringLiteral("Attach | Create | PresentationsAdd | SetVisible(-1) | ");
    // -1 for width and height keeps each picture's own size. Each picture in the cascade is 20
    // points right and 10 down from the last.
    QTest::newRow("all in first slide cascades on one slide")
      << PlacementMode::AllInFirstSlide << QString()
      << start + QStringLiteral("SlidesAdd(1, 12) | SlideSelect | "
                                "AddPicture(a.png, 0, -1, 0, 0, -1, -1) | ShapeSelect(-1) | "
                                "AddPicture(b.png, 0, -1, 20, 10, -1, -1) | ShapeSelect(-1) | "
                                "AddPicture(c.png, 0, -1, 40, 20, -1, -1) | ShapeSelect(-1) | "
                                "ShowResult")
      << QStringLiteral("a@0,0 b@20,10 c@40,20");
    // Every SlidesAdd inserts at index 1, so each new slide lands in front and the deck reads c,
    // b, a.
    QTest::newRow("one per slide puts each new slide first")
      << PlacementMode::OnePerSlide << QString()
      << start + QStringLiteral("SlidesAdd(1, 12) | SlideSelect | "
                                "AddPicture(a.png, 0, -1, 0, 0, -1, -1) | ShapeSelect(-1) | "
                                "SlidesAdd(1, 12) | SlideSelect | "
                                "AddPicture(b.png, 0, -1, 0, 0, -1, -1) | ShapeSelect(-1) | "
                                "SlidesAdd(1, 12) | SlideSelect | "
                                "AddPicture(c.png, 0, -1, 0, 0, -1, -1) | ShapeSelect(-1) | "
                                "ShowResult")
      << QStringLiteral("c@0,0 | b@0,0 | a@0,0");
    // With X = 2, a and b share the first slide and c starts a new one, again put in front.
    QTest::newRow("x per slide starts a slide when one is full")
      << PlacementMode::XPerSlide << QStringLiteral("2")
      << start + QStringLiteral("SlidesAdd(1, 12) | SlideSelect | "
                                "AddPicture(a.png, 0, -1, 0, 0, -1, -1) | ShapeSelect(-1) | "
                                "AddPicture(b.png, 0, -1, 20, 10, -1, -1) | ShapeSelect(-1) | "
                                "SlidesAdd(1, 12) | SlideSelect | "
                                "AddPicture(c.png, 0, -1, 0, 0, -1, -1) | ShapeSelect(-1) | "
                                "ShowResult")
      << QStringLiteral("c@0,0 | a@0,0 b@20,10");
}

void TestInsertionEngine::placements()
{
    QFETCH(PlacementMode, mode);
    QFETCH(QString, answer);
    QFETCH(QString, expectedCalls);
    QFETCH(QString, expectedSlides);

    FakeServer server;
    RecordingHost host;
    host.mode = mode;
    fill(host, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    if (!answer.isNull())
        queueAnswer(host, answer);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    int pointerDuringPump = -1;
    // Records the pointer while the host pumps events during the run.
    host.onPump = [&] { pointerDuringPump = host.pointerValue; };
    QStringList barWhileShowing;
    // Captures the bar as the office is asked to show the result.
    server.onCall = [&](FakeServer::Op op) {
        if (op == FakeServer::Op::ShowResult)
            barWhileShowing << host.progressText << host.progressDetail;
    };
    engine.PushButton2_Click();

    QCOMPARE(calls(server), expectedCalls);
    // The show at the end takes the office a moment: the bar says what goes
    // on, without the count of pictures that are all in.
    QCOMPARE(barWhileShowing,
             (QStringList{ QStringLiteral("Showing the presentation…"), QString() }));
    QCOMPARE(server.describeSlides(true), expectedSlides);
    QVERIFY(server.visible);
    // 33 and 66 are 1 x 100 / 3 and 2 x 100 / 3 with the fraction dropped, then 100, then 0 when
    // idle.
    QCOMPARE(host.progressValues, (QList<int>{ 33, 66, 100, 0 }));
    // The bar moves while the application starts, then counts the pictures.
    QCOMPARE(host.progressTexts,
             (QStringList{ QStringLiteral("Starting %1…").arg(server.names().displayName),
                           QStringLiteral("Processing: a.png"),
                           QStringLiteral("Processing: b.png"),
                           QStringLiteral("Processing: c.png"),
                           QStringLiteral("Showing the presentation…"),
                           QStringLiteral("Progress Bar") }));
    QCOMPARE(host.progressBusy, (QList<bool>{ true, false, false }));
    QCOMPARE(host.progressDetails.mid(0, 2),
             (QStringList{ QStringLiteral("1 of 3"), QStringLiteral("2 of 3") }));
    // The third detail carries a time estimate after the count, so only its start is fixed.
    QVERIFY(host.progressDetails.value(2).startsWith(QStringLiteral("3 of 3")));
    QCOMPARE(host.progressDetail, QString());
    QCOMPARE(host.pointerHistory, (QList<int>{ 11, 11, 11, 11, 0 }));
    QCOMPARE(pointerDuringPump, BusyPointer);
    // One pump per picture.
    QCOMPARE(host.pumps, 3);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ QStringLiteral("Done.") });
    QVERIFY(host.scripted.shown.last().caption.isEmpty());
    QCOMPARE(server.liveApplications, 0); // references released at the end
    verifyIdle(host, engine);
}

void TestInsertionEngine::groups_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expectedSlides");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Groups of three in list order, with the slides newest first, so p7 ends up alone on the
    // front slide.
    const QString threes = QStringLiteral("p7 | p4 p5 p6 | p1 p2 p3");
    const QString ones = QStringLiteral("p7 | p6 | p5 | p4 | p3 | p2 | p1");
    QTest::newRow("three per slide") << QStringLiteral("3") << english << threes;
    QTest::newRow("blanks around the answer") << QStringLiteral(" 3 ") << english << threes;
    // 2.5 gives groups of three, as a whole 3 does.
    QTest::newRow("fraction rounds the group up") << QStringLiteral("2.5") << english << threes;
    QTest::newRow("zero gives one per slide") << QStringLiteral("0") << english << ones;
    QTest::newRow("one gives one per slide") << QStringLiteral("1") << english << ones;
    QTest::newRow("negative gives one per slide") << QStringLiteral("-4") << english << ones;
    // 1e1 is 10, more than the seven pictures, so all share one slide; 1e30 does the same.
    QTest::newRow("more than the pictures gives one slide")
      << QStringLiteral("1e1") << english << QStringLiteral("p1 p2 p3 p4 p5 p6 p7");
    QTest::newRow("huge value gives one slide")
      << QStringLiteral("1e30") << english << QStringLiteral("p1 p2 p3 p4 p5 p6 p7");
    // In the German locale "2,5" groups by two, unlike "2.5" in English, which groups by three.
    QTest::newRow("comma decimal counts its whole part")
      << QStringLiteral("2,5") << QLocale(QLocale::German, QLocale::Germany)
      << QStringLiteral("p7 | p5 p6 | p3 p4 | p1 p2");
}

void TestInsertionEngine::groups()
{
    QFETCH(QString, answer);
    QFETCH(QLocale, locale);
    QFETCH(QString, expectedSlides);

    // The answer is read with the default locale, so the test sets it for the run and restores it
    // before the comparisons.
    const QLocale before;
    QLocale::setDefault(locale);
    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::XPerSlide;
    fill(host,
         { QStringLiteral("p1"),
           QStringLiteral("p2"),
           QStringLiteral("p3"),
           QStringLiteral("p4"),
           QStringLiteral("p5"),
           QStringLiteral("p6"),
           QStringLiteral("p7") });
    queueAnswer(host, answer);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();
    QLocale::setDefault(before);

    QCOMPARE(server.describeSlides(), expectedSlides);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ QStringLiteral("Done.") });
}

void TestInsertionEngine::xPrompt_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("runs");

    // An empty or blank answer re-opens the prompt instead of cancelling.
    QTest::newRow("empty answer asks again")
      << QStringList{ QString(), QStringLiteral("3") } << true;
    QTest::newRow("blank answer asks again")
      << QStringList{ QStringLiteral("   "), QStringLiteral("3") } << true;
    QTest::newRow("letters ask again")
      << QStringList{ QStringLiteral("abc"), QStringLiteral("three"), QStringLiteral("3") } << true;
    QTest::newRow("cancel ends the run") << QStringList{ Cancel } << false;
    QTest::newRow("cancel after a wrong answer ends the run")
      << QStringList{ QStringLiteral("x"), Cancel } << false;
}

void TestInsertionEngine::xPrompt()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, runs);

    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::XPerSlide;
    fill(host, { QStringLiteral("a"), QStringLiteral("b") });
    for (const QString& answer : answers)
        queueAnswer(host, answer);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    // One prompt per queued answer, plus the "Done." box when the run goes ahead.
    QCOMPARE(host.scripted.shown.size(), answers.size() + (runs ? 1 : 0));
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const ScriptedDialogs::Shown& prompt = host.scripted.shown[i];
        QCOMPARE(prompt.kind, ScriptedDialogs::Shown::Input);
        QCOMPARE(prompt.text, QStringLiteral("Enter X: "));
        QCOMPARE(prompt.caption, QStringLiteral("Input X"));
        QCOMPARE(prompt.defaultAnswer, QString());
    }
    // Every queued answer was asked for; none is left over.
    QVERIFY(host.scripted.inputAnswers.isEmpty());
    if (runs) {
        QCOMPARE(server.describeSlides(), QStringLiteral("a b"));
        QCOMPARE(host.scripted.messageTexts(), QStringList{ QStringLiteral("Done.") });
    } else {
        QCOMPARE(calls(server), QStringLiteral("Attach")); // no office started
        // The running check comes before the prompt. The pointer was set busy once and then
        // restored.
        QCOMPARE(host.pointerHistory, (QList<int>{ 11, 0 }));
        QVERIFY(host.scripted.messageTexts().isEmpty());
    }
    verifyIdle(host, engine);
}

void TestInsertionEngine::pathWithoutSeparator()
{
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder.path()));
    FakeServer server;
    RecordingHost host;
    host.list.AppendPath(QStringLiteral("a.png"));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();
    QDir::setCurrent(before);

    // Entry 0 is the start-up text; entry 1 names the file without any folder.
    QCOMPARE(host.progressTexts.value(1), QStringLiteral("Processing: a.png"));
    QCOMPARE(server.describeSlides(true), QStringLiteral("a@0,0"));
    QCOMPARE(host.scripted.messageTexts(), QStringList{ QStringLiteral("Done.") });
}

// A picture the user may not read is reported as such, from the file system,
// and never handed to the application; the run goes on with the next one.
void TestInsertionEngine::unreadablePictureSaysSo()
{
#ifndef Q_OS_UNIX
    QSKIP("the read check is POSIX only");
#else
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // rwx for the owner and read and search for group and others, so the folder can be listed and
    // only the file is locked.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7755)));
    const QString locked = folder.filePath(QStringLiteral("locked.png"));
    const QString readable = folder.filePath(QStringLiteral("readable.png"));
    WritePicture(locked, QSize(20, 10), 3780);
    WritePicture(readable, QSize(20, 10), 3780);
    // Mode 0 leaves the file with no permissions at all.
    QCOMPARE(::chmod(QFile::encodeName(locked).constData(), 0), 0);

    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::AllInFirstSlide;
    host.list.AppendPath(QDir::toNativeSeparators(locked));
    host.list.AppendPath(QDir::toNativeSeparators(readable));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    {
        // Root reads files whatever their mode, so the click must run as an ordinary user for the
        // lock to count.
        const Unprivileged user;
        if (!user.isOrdinary())
            QSKIP("root could not give up its rights");
        engine.PushButton2_Click();
    }

    const QString unreadable =
      QStringLiteral("The file \"%1\" cannot be read: Permission denied.").arg(locked);
    // The report uses the reason the file system gives, at the picture step 142, and the next
    // picture still goes in.
    QCOMPARE(host.scripted.messageTexts(),
             (QStringList{ ErrorReportText(unreadable, ProcedurePath::PushButton2_Click, 142),
                           QStringLiteral("Done.") }));
    QCOMPARE(server.describeSlides(), QStringLiteral("readable"));
    // The locked path appears in no call to the office.
    QVERIFY(!server.calls.join(u'|').contains(locked));
#endif
}

void TestInsertionEngine::appendedDuringRun_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expectedSlides");

    // Only the three entries present at the click are inserted.
    QTest::newRow("appended entries are not inserted")
      << PlacementMode::AllInFirstSlide << QString() << QStringLiteral("a@0,0 b@20,10 c@40,20");
    // With X = 3, the third picture fills the slide and a new, empty slide is put in front of it.
    QTest::newRow("a full last slide gets an empty slide after it")
      << PlacementMode::XPerSlide << QStringLiteral("3")
      << QStringLiteral(" | a@0,0 b@20,10 c@40,20");
}

void TestInsertionEngine::appendedDuringRun()
{
    QFETCH(PlacementMode, mode);
    QFETCH(QString, answer);
    QFETCH(QString, expectedSlides);

    FakeServer server;
    RecordingHost host;
    host.mode = mode;
    fill(host, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    if (!answer.isNull())
        queueAnswer(host, answer);
    // A drop lands during the first picture.
    host.onPump = [&] {
        // The first pump comes while the first picture goes in; that is when p1 is added.
        if (host.pumps == 1)
            fill(host, { QStringLiteral("p1") });
    };
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QCOMPARE(server.describeSlides(true), expectedSlides);
    // The bar divides by the list's current count: 1 x 100 / 3 = 33 before the drop, then 2 x 100
    // / 4 = 50 and 3 x 100 / 4 = 75.
    QCOMPARE(host.progressValues, (QList<int>{ 33, 50, 75, 0 }));
    QCOMPARE(host.list.Count(), 4);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ QStringLiteral("Done.") });
}

void TestInsertionEngine::secondClickDuringRunDoesNothing()
{
    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::XPerSlide;
    fill(host, { QStringLiteral("a"), QStringLiteral("b") });
    queueAnswer(host, QStringLiteral("5"));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    // Clicks while the X prompt is open and at every picture.
    host.scripted.onShown = [&](const ScriptedDialogs::Shown&) { engine.PushButton2_Click(); };
    host.onPump = [&] { engine.PushButton2_Click(); };
    engine.PushButton2_Click();

    // Clicks made during the run start nothing: one running check and one Create in all.
    QCOMPARE(server.callCount(FakeServer::Op::Create), 1);
    QCOMPARE(server.callCount(FakeServer::Op::Attach), 1);
    QCOMPARE(server.describeSlides(), QStringLiteral("a b"));
    QCOMPARE(host.scripted.messageTexts(), QStringList{ QStringLiteral("Done.") });
    verifyIdle(host, engine);
}

void TestInsertionEngine::singleFailures_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<FakeServer::Op>("op");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QString>("expectedSlides");

    using Op = FakeServer::Op;
    // b fails, yet c still gets the third offset, 40,20.
    QTest::newRow("failing picture keeps the cascade")
      << PlacementMode::AllInFirstSlide << Op::AddPicture << 2 << QList<int>{ 142 }
      << QStringLiteral("a@0,0 c@40,20");
    QTest::newRow("failing picture leaves its slide empty")
      << PlacementMode::OnePerSlide << Op::AddPicture << 2 << QList<int>{ 168 }
      << QStringLiteral("c@0,0 |  | a@0,0");
    // In a group the first AddPicture (a) fails at 192, and b keeps the second position, 20,10.
    QTest::newRow("failing picture in a group")
      << PlacementMode::XPerSlide << Op::AddPicture << 1 << QList<int>{ 192 }
      << QStringLiteral("c@0,0 | b@20,10");
    QTest::newRow("failing shape selection keeps the picture")
      << PlacementMode::AllInFirstSlide << Op::ShapeSelect << 1 << QList<int>{ 142 }
      << QStringLiteral("a@0,0 b@20,10 c@40,20");
    QTest::newRow("failing show goes on")
      << PlacementMode::OnePerSlide << Op::SetVisible << 1 << QList<int>{ 118 }
      << QStringLiteral("c@0,0 | b@0,0 | a@0,0");
    // The second SlidesAdd fails, so b goes on the slide still selected, a's.
    QTest::newRow("failing slide add puts the picture on the last slide")
      << PlacementMode::OnePerSlide << Op::SlidesAdd << 2 << QList<int>{ 164 }
      << QStringLiteral("c@0,0 | a@0,0 b@0,0");
    // The new slide is added but never selected, so b joins a and the new slide stays empty.
    QTest::newRow("failing slide select puts the picture on the selected slide")
      << PlacementMode::OnePerSlide << Op::SlideSelect << 2 << QList<int>{ 166 }
      << QStringLiteral("c@0,0 |  | a@0,0 b@0,0");
    // Without the first slide, the failure at 126 causes one at 128, and each of the three
    // pictures then fails at 142.
    QTest::newRow("failing first slide leaves nothing to insert on")
      << PlacementMode::AllInFirstSlide << Op::SlidesAdd << 1
      << QList<int>{ 126, 128, 142, 142, 142 } << QString();
}

void TestInsertionEngine::singleFailures()
{
    QFETCH(PlacementMode, mode);
    QFETCH(FakeServer::Op, op);
    QFETCH(int, nth);
    QFETCH(QList<int>, steps);
    QFETCH(QString, expectedSlides);

    FakeServer server;
    // Only the nth call of op fails.
    server.failOn(op, nth, FakeServer::FailureKind::Error, Injected);
    RecordingHost host;
    host.mode = mode;
    fill(host, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    queueAnswer(host, QStringLiteral("2"));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    // The injected failure is reported first; any that follow from it come
    // from the application with its own description.
    const QStringList messages = host.scripted.messageTexts();
    QCOMPARE(messages.size(), steps.size() + 1);
    QCOMPARE(messages.first(), report(steps.first()));
    // Besides the injected failure, every follow-on report is checked for its step, in order.
    QCOMPARE(reportedSteps(messages), steps);
    QCOMPARE(messages.last(), QStringLiteral("Done."));
    QCOMPARE(server.describeSlides(true), expectedSlides);
    verifyIdle(host, engine);
}

void TestInsertionEngine::lostApplication_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<FakeServer::Op>("op");
    QTest::addColumn<int>("nth");
    QTest::addColumn<FakeServer::FailureKind>("kind");
    QTest::addColumn<int>("step");

    using Op = FakeServer::Op;
    const auto lost = FakeServer::FailureKind::Lost;
    const auto error = FakeServer::FailureKind::Error;
    QTest::newRow("office cannot be started")
      << PlacementMode::OnePerSlide << Op::Create << 1 << error << 116;
    QTest::newRow("office lost while starting")
      << PlacementMode::OnePerSlide << Op::Create << 1 << lost << 116;
    QTest::newRow("no new presentation")
      << PlacementMode::OnePerSlide << Op::PresentationsAdd << 1 << error << 116;
    QTest::newRow("office lost when shown")
      << PlacementMode::OnePerSlide << Op::SetVisible << 1 << lost << 118;
    QTest::newRow("office lost at the first slide")
      << PlacementMode::AllInFirstSlide << Op::SlidesAdd << 1 << lost << 126;
    QTest::newRow("office lost at a picture")
      << PlacementMode::AllInFirstSlide << Op::AddPicture << 2 << lost << 142;
    QTest::newRow("office lost adding a slide")
      << PlacementMode::OnePerSlide << Op::SlidesAdd << 2 << lost << 164;
    QTest::newRow("office lost selecting a slide")
      << PlacementMode::OnePerSlide << Op::SlideSelect << 3 << lost << 166;
    QTest::newRow("presentation closed at the last picture")
      << PlacementMode::OnePerSlide << Op::ShapeSelect << 3 << lost << 168;
    QTest::newRow("office lost in a group")
      << PlacementMode::XPerSlide << Op::AddPicture << 3 << lost << 192;
    QTest::newRow("office lost starting the next group")
      << PlacementMode::XPerSlide << Op::SlidesAdd << 2 << lost << 202;
}

void TestInsertionEngine::lostApplication()
{
    QFETCH(PlacementMode, mode);
    QFETCH(FakeServer::Op, op);
    QFETCH(int, nth);
    QFETCH(FakeServer::FailureKind, kind);
    QFETCH(int, step);

    FakeServer server;
    server.failOn(op, nth, kind, Injected);
    qsizetype callsAtFailure = -1;
    // Records the count of calls at the moment the failure strikes, so the test can check nothing
    // was asked afterwards.
    server.onCall = [&](FakeServer::Op called) {
        if (called == op && server.callCount(op) == nth)
            callsAtFailure = server.calls.size();
    };
    RecordingHost host;
    host.mode = mode;
    fill(host, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    queueAnswer(host, QStringLiteral("2"));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    // One report, nothing asked of the office after the failure, no "Done.".
    QCOMPARE(host.scripted.messageTexts(), QStringList{ report(step) });
    QCOMPARE(server.calls.size(), callsAtFailure);
    // A lost office leaves no reference held.
    QCOMPARE(server.liveApplications, 0);
    verifyIdle(host, engine);
    QCOMPARE(host.list.Count(), 3);

    // The program stays usable: the next click starts a new office and makes
    // what a run without failure makes.
    FakeServer reference;
    RecordingHost referenceHost;
    referenceHost.mode = mode;
    fill(referenceHost, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    queueAnswer(referenceHost, QStringLiteral("2"));
    // A fresh fake and host run without failure to give the slides the retry must match.
    InsertionEngine(reference, referenceHost, *fileSystem).PushButton2_Click();

    queueAnswer(host, QStringLiteral("2"));
    if (server.running) // the first run's office is still open
        host.scripted.messageAnswers.enqueue(Dialogs::Answer::Yes);
    engine.PushButton2_Click();
    QCOMPARE(host.scripted.messageTexts().last(), QStringLiteral("Done."));
    QCOMPARE(server.describeSlides(true), reference.describeSlides(true));
    verifyIdle(host, engine);
}

void TestInsertionEngine::endingProgramReleasesTheApplication_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<int>("endAtPump");
    QTest::addColumn<QString>("expectedSlides");

    // Pump k comes before the kth picture goes in, so ending at pump 1 leaves no picture.
    QTest::newRow("ending at the first picture leaves its slide empty")
      << PlacementMode::AllInFirstSlide << 1 << QString();
    // Ending at pump 3 keeps a and b, newest first.
    QTest::newRow("ending at the third picture keeps the first two")
      << PlacementMode::OnePerSlide << 3 << QStringLiteral("b | a");
    // With X = 3 and the end at pump 2, the group holds only a.
    QTest::newRow("ending in a group keeps the group's pictures so far")
      << PlacementMode::XPerSlide << 2 << QStringLiteral("a");
}

void TestInsertionEngine::endingProgramReleasesTheApplication()
{
    QFETCH(PlacementMode, mode);
    QFETCH(int, endAtPump);
    QFETCH(QString, expectedSlides);

    FakeServer server;
    RecordingHost host;
    host.mode = mode;
    fill(host, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    queueAnswer(host, QStringLiteral("3"));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    int liveAfterEnd = -1;
    qsizetype callsAtEnd = -1;
    host.onPump = [&] {
        if (host.pumps != endAtPump)
            return;
        // Ends the run from inside it, as the window closing would.
        engine.endRun();
        liveAfterEnd = server.liveApplications;
        callsAtEnd = server.calls.size();
    };
    engine.PushButton2_Click();

    // Let go of at once, nothing asked of the office afterwards, no reports
    // and no "Done.".
    QCOMPARE(liveAfterEnd, 0);
    QCOMPARE(server.calls.size(), callsAtEnd);
    QCOMPARE(server.describeSlides(), expectedSlides);
    QCOMPARE(host.scripted.messageTexts(), QStringList());
    verifyIdle(host, engine);
    // Outside a run there is nothing to end.
    engine.endRun();
    QCOMPARE(server.calls.size(), callsAtEnd);
}

void TestInsertionEngine::progressDetail_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("detail");

    // Pace is the elapsed time over the pictures done (index - 1), and the pictures left are count
    // - index + 1.
    QTest::newRow("the first picture: no pace yet") << 1 << 40 << qint64(0) << u"1 of 40"_qs;
    QTest::newRow("one done is no pace yet") << 2 << 40 << qint64(500) << u"2 of 40"_qs;
    // 2 done in 2000 ms is 1 s each, and 3 left make 3 s.
    QTest::newRow("seconds when little is left")
      << 3 << 5 << qint64(2000) << u"3 of 5, about 3 s left"_qs;
    // 2 done in 1000 ms is 0.5 s each; 38 left make 19 s, shown as 20.
    QTest::newRow("under a minute in steps of 5 s")
      << 3 << 40 << qint64(1000) << u"3 of 40, about 20 s left"_qs;
    // 10 done in 5000 ms is 0.5 s each; 990 left make 495 s, 8.25 min, shown as 9.
    QTest::newRow("minutes beyond")
      << 11 << 1000 << qint64(5000) << u"11 of 1000, about 9 min left"_qs;
    // 39 done in 39 s; one left, 1 s.
    QTest::newRow("the last picture")
      << 40 << 40 << qint64(39000) << u"40 of 40, about 1 s left"_qs;
    // An index past the count gives no estimate.
    QTest::newRow("a list that shrank meanwhile") << 5 << 3 << qint64(4000) << u"5 of 3"_qs;
}

void TestInsertionEngine::progressDetail()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, detail);
    QCOMPARE(ProgressDetail(index, count, elapsedMs), detail);
}

namespace {

// Every show option on: each slide advances after 3 seconds, the show loops, and the slides are
// dark.
DeckOptions showDeck()
{
    DeckOptions deck;
    deck.advance = true;
    deck.advanceSeconds = 3;
    deck.loop = true;
    deck.dark = true;
    return deck;
}

} // namespace

void TestInsertionEngine::slidesInListOrder_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<bool>("listOrder");
    QTest::addColumn<QString>("expected");

    const auto one = PlacementMode::OnePerSlide;
    const auto x = PlacementMode::XPerSlide;
    QTest::newRow("off puts each new slide in front")
      << one << false << u"c 0,0 24x12 | b 0,0 21x12 | a 0,0 18x12"_qs;
    QTest::newRow("one per slide in list order")
      << one << true << u"a 0,0 18x12 | b 0,0 21x12 | c 0,0 24x12"_qs;
    QTest::newRow("x per slide in list order keeps the pictures' order inside")
      << x << true << u"a 0,0 18x12 b 20,10 21x12 | c 0,0 24x12"_qs;
    QTest::newRow("all in the first slide is one slide either way")
      << PlacementMode::AllInFirstSlide << true << u"a 0,0 18x12 b 20,10 21x12 c 40,20 24x12"_qs;
}

void TestInsertionEngine::slidesInListOrder()
{
    QFETCH(PlacementMode, mode);
    QFETCH(bool, listOrder);
    QFETCH(QString, expected);

    FakeServer server;
    RecordingHost host;
    host.mode = mode;
    host.deck.listOrder = listOrder;
    fill(host, { u"a"_qs, u"b"_qs, u"c"_qs });
    queueAnswer(host, u"2"_qs);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QCOMPARE(shapes(server), expected);
    // The slide count is asked for only in list order.
    QCOMPARE(server.callCount(FakeServer::Op::SlidesCount) > 0, listOrder);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
}

void TestInsertionEngine::showSettings_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<DeckOptions>("deck");

    // Default options: no show settings are made.
    QTest::newRow("every option off changes nothing")
      << PlacementMode::OnePerSlide << DeckOptions();
    QTest::newRow("one per slide: every slide advances, dark, the show loops")
      << PlacementMode::OnePerSlide << showDeck();
    QTest::newRow("x per slide: every slide advances, dark, the show loops")
      << PlacementMode::XPerSlide << showDeck();
    DeckOptions quiet = showDeck();
    quiet.loop = false;
    quiet.dark = false;
    quiet.altText = true;
    QTest::newRow("advancing without loop or dark, alt text on")
      << PlacementMode::AllInFirstSlide << quiet;
}

void TestInsertionEngine::showSettings()
{
    QFETCH(PlacementMode, mode);
    QFETCH(DeckOptions, deck);

    FakeServer server;
    RecordingHost host;
    host.mode = mode;
    host.caption = true;
    host.deck = deck;
    fill(host, { u"a"_qs, u"b"_qs, u"c"_qs });
    queueAnswer(host, u"2"_qs);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
    const FakeServer::Presentation presentation =
      server.presentations.value(server.activePresentation);
    // The loop flag is set either way, as msoTrue or msoFalse.
    QCOMPARE(presentation.loopUntilStopped, deck.loop ? Automation::msoTrue : Automation::msoFalse);
    QVERIFY(!presentation.slides.isEmpty());
    int pictures = 0;
    for (const FakeServer::Slide& slide : presentation.slides) {
        QCOMPARE(slide.advanceOnTime, deck.advance);
        if (deck.advance)
            QCOMPARE(slide.advanceTime, float(deck.advanceSeconds));
        // The background fill is 0 only when dark; otherwise it is never set.
        QCOMPARE(slide.backgroundFill, deck.dark ? std::optional<int>(0) : std::nullopt);
        for (const FakeServer::Shape& shape : slide.shapes) {
            if (shape.fileName.isEmpty()) {
                // Caption boxes get a text colour only in a dark deck.
                QCOMPARE(shape.textColor, deck.dark ? std::optional<int>(0xFFFFFF) : std::nullopt);
                continue;
            }
            ++pictures;
            // The fixtures hold no description, so the alt text falls back to the file name.
            QCOMPARE(shape.alternativeText,
                     deck.altText ? QFileInfo(shape.fileName).fileName() : QString());
        }
    }
    QCOMPARE(pictures, 3);
    // Off, the office is not asked at all.
    QCOMPARE(server.callCount(FakeServer::Op::SetAdvanceOnTime) > 0, deck.advance);
    QCOMPARE(server.callCount(FakeServer::Op::SetBackgroundFill) > 0, deck.dark);
    QCOMPARE(server.callCount(FakeServer::Op::SetAlternativeText), deck.altText ? 3 : 0);
    // The default size choice never resizes the slide.
    QCOMPARE(server.callCount(FakeServer::Op::SetSlideSize), 0);
}

void TestInsertionEngine::slideSizeComesFirst_data()
{
    QTest::addColumn<SlideSizeChoice>("choice");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("expected");

    // a, b and c are 18, 21 and 24 points wide and 12 high: no two share an
    // aspect, so the first one's counts.
    QTest::newRow("the office's default keeps 960 x 540")
      << SlideSizeChoice::OfficeDefault << QSizeF(960, 540) << u"a 471,264 18x12"_qs;
    // On the 720-point slide, (720 - 18) / 2 = 351, which shows the size was set before placing.
    QTest::newRow("4:3 sets 720 x 540 before the fit places the picture")
      << SlideSizeChoice::Standard << QSizeF(720, 540) << u"a 351,264 18x12"_qs;
    // 18 by 12 is 3:2, so the slide becomes 810 x 540 and (810 - 18) / 2 = 396.
    QTest::newRow("as the photos takes the list's aspect")
      << SlideSizeChoice::AsPhotos << QSizeF(810, 540) << u"a 396,264 18x12"_qs;
}

void TestInsertionEngine::slideSizeComesFirst()
{
    QFETCH(SlideSizeChoice, choice);
    QFETCH(QSizeF, size);
    QFETCH(QString, expected);

    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::OnePerSlide;
    host.fit = true;
    host.deck.slideSize = choice;
    fill(host, { u"a"_qs, u"b"_qs, u"c"_qs });
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    const FakeServer::Presentation presentation =
      server.presentations.value(server.activePresentation);
    QCOMPARE(QSizeF(presentation.slideWidth, presentation.slideHeight), size);
    // The last slide holds a, since new slides go in front.
    QCOMPARE(shapes(server).section(u" | "_qs, -1), expected);
    QCOMPARE(server.callCount(FakeServer::Op::SetSlideSize),
             choice == SlideSizeChoice::OfficeDefault ? 0 : 1);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
}

void TestInsertionEngine::pairsPortraitPhotos_data()
{
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("caption");
    QTest::addColumn<QString>("expected");

    // The halves of the 960 x 540 slide are 463.8 x 518.4 points, 10.8 from
    // the edges and apart; q1 and q2 are 225 x 300 points.
    QTest::newRow("two portrait photos share a slide, each centred in its half")
      << QStringList{ u"q1"_qs, u"q2"_qs, u"a"_qs, u"q1"_qs } << true << false
      << u"q1 130.2,120 225x300 q2 604.8,120 225x300 | a 471,264 18x12 | q1 367.5,120 225x300"_qs;
    // Picture and caption form a 324-point block: top 10.8 + (518.4 - 324) / 2 = 108, and the
    // caption at 408.
    QTest::newRow("a pair keeps its captions under each picture")
      << QStringList{ u"q1"_qs, u"q2"_qs } << true << true
      << u"q1 130.2,108 225x300 'q1.png' 10.8,408 463.8x24 "
         "q2 604.8,108 225x300 'q2.png' 485.4,408 463.8x24"_qs;
    QTest::newRow("without the fit nothing is paired")
      << QStringList{ u"q1"_qs, u"q2"_qs } << false << false
      << u"q1 0,0 225x300 | q2 0,0 225x300"_qs;
}

void TestInsertionEngine::pairsPortraitPhotos()
{
    QFETCH(QStringList, pictures);
    QFETCH(bool, fit);
    QFETCH(bool, caption);
    QFETCH(QString, expected);

    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::OnePerSlide;
    host.fit = fit;
    host.caption = caption;
    // List order keeps the pairs and slides in the order they are listed.
    host.deck.pairPortraits = true;
    host.deck.listOrder = true;
    fill(host, pictures);
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    QCOMPARE(shapes(server), expected);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
}

void TestInsertionEngine::captionAndAltTextFromThePhoto_data()
{
    QTest::addColumn<CaptionSource>("source");
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("altText");

    // Built with the default locale the engine uses, so it matches whatever machine runs the test.
    const QString taken =
      QLocale().toString(QDateTime(QDate(2023, 7, 14), QTime(18, 5, 9)), QLocale::ShortFormat);
    QTest::newRow("file name captions say the file name")
      << CaptionSource::FileName << u"d.jpg"_qs << u"d.jpg"_qs << u"Harbour at dusk"_qs;
    QTest::newRow("date captions say when the photo was taken")
      << CaptionSource::DateTaken << u"d.jpg"_qs << taken << u"Harbour at dusk"_qs;
    QTest::newRow("description captions say what the photo shows, controls dropped")
      << CaptionSource::Description << u"d.jpg"_qs << u"Harbour at dusk"_qs
      << u"Harbour at dusk"_qs;
    // A PNG has neither date nor description, so both the caption and the alt text fall back to
    // the file name.
    QTest::newRow("a picture without a date is captioned with its file name")
      << CaptionSource::DateTaken << u"a.png"_qs << u"a.png"_qs << u"a.png"_qs;
}

void TestInsertionEngine::captionAndAltTextFromThePhoto()
{
    QFETCH(CaptionSource, source);
    QFETCH(QString, photo);
    QFETCH(QString, caption);
    QFETCH(QString, altText);

    FakeServer server;
    RecordingHost host;
    host.mode = PlacementMode::OnePerSlide;
    host.caption = true;
    host.deck.captionSource = source;
    host.deck.altText = true;
    host.list.AppendPath(QDir::toNativeSeparators(m_folder.filePath(photo)));
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    const QList<FakeServer::Shape> placed =
      server.presentations.value(server.activePresentation).slides.value(0).shapes;
    // The picture comes first, then its caption box.
    QCOMPARE(placed.size(), 2);
    QCOMPARE(placed[0].alternativeText, altText);
    QCOMPARE(placed[1].text, caption);
    QCOMPARE(host.scripted.messageTexts(), QStringList{ u"Done."_qs });
}

void TestInsertionEngine::deckFailuresReportOnce_data()
{
    QTest::addColumn<FakeServer::Op>("op");
    QTest::addColumn<int>("step");

    using Op = FakeServer::Op;
    // Each deck setting has its own guard step, from 228 to 238.
    QTest::newRow("a failing slide size is reported and the run goes on")
      << Op::SetSlideSize << 228;
    QTest::newRow("a failing loop is reported and the run goes on")
      << Op::SetLoopUntilStopped << 230;
    QTest::newRow("a failing transition is reported once") << Op::SetAdvanceOnTime << 232;
    QTest::newRow("a failing background is reported once") << Op::SetBackgroundFill << 234;
    QTest::newRow("a failing alt text is reported once") << Op::SetAlternativeText << 236;
    QTest::newRow("a failing caption colour is reported once") << Op::SetTextColor << 238;
}

void TestInsertionEngine::deckFailuresReportOnce()
{
    QFETCH(FakeServer::Op, op);
    QFETCH(int, step);

    FakeServer server;
    server.failOn(op, 1, FakeServer::FailureKind::Error, Injected);
    RecordingHost host;
    host.mode = PlacementMode::OnePerSlide;
    host.caption = true;
    host.deck = showDeck();
    // Standard, unlike the default choice, makes the engine call SetSlideSize.
    host.deck.slideSize = SlideSizeChoice::Standard;
    host.deck.altText = true;
    fill(host, { u"a"_qs, u"b"_qs, u"c"_qs });
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(server, host, *fileSystem);
    engine.PushButton2_Click();

    // The office that failed once is not asked again in the run.
    QCOMPARE(host.scripted.messageTexts(), (QStringList{ report(step), u"Done."_qs }));
    QCOMPARE(server.callCount(op), 1);
    QCOMPARE(shapes(server).count(u".png'"_qs), 3); // every picture and its caption
    // After a setting fails, the run still makes all three slides.
    QCOMPARE(server.presentations.value(server.activePresentation).slides.size(), 3);
    verifyIdle(host, engine);
}

int main(int argc, char** argv)
{
    // A QGuiApplication is made by hand, with no widgets, before the test object runs.
    QGuiApplication app(argc, argv);
    TestInsertionEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_insertionengine.moc"
