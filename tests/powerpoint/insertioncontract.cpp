/*
 * A shared contract that an automation server must meet when InsertionEngine places pictures
 * through it. The factories given to the constructor make a fresh server for each run and a probe
 * that reads the presentation back. initTestCase writes the fixture pictures, including broken,
 * oversized and blocking files, into one temporary folder. Each test then fills a RecordingHost
 * with the list, the mode and scripted dialog answers, and runs PushButton2_Click. It checks the
 * reports and the idle window, then compares the probe's slides with cascade places, with places
 * worked out by the layout rules, or with deck settings set directly through Automation.
 */
#include "insertioncontract.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "core/errorreport.h"
#include "platform/filesystem.h"
#include "powerpoint/automation.h"
#include "powerpoint/insertionengine.h"
#include "powerpoint/slidefit.h"
#include "recordinghost.h"
#include "slidesize.h"
#include "testpictures.h"

// Lets PlacementMode be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(PlacementMode)

namespace {

// Seven pictures of different sizes and resolutions, so a picture in the
// wrong place shows; p3 states no resolution (96 dpi).
struct Fixture
{
    // picturePath maps the token "1" to p1.png, and so on.
    const char* name;
    QSize pixels;
    // The resolution as a PNG stores it, in dots per metre: 3780 is about 96 dpi, 2835 about 72
    // dpi, and 0 states none.
    int dotsPerMeter;
};
const Fixture Pictures[] = {
    { "p1.png", { 120, 80 }, 3780 },   { "p2.png", { 64, 96 }, 2835 },
    { "p3.png", { 200, 50 }, 0 },      { "p4.png", { 90, 90 }, 5906 },
    { "p5.png", { 300, 150 }, 11811 }, { "p6.png", { 40, 160 }, 3780 },
    { "p7.png", { 150, 100 }, 2835 },
};

// A slide as a failed comparison shows it.
QString describe(const SlideRecord& slide)
{
    // Gives, for example, [p1.png at 0,0 size 100x50 linked; "p1.png" at 0,60 size 100x20, 18 pt
    // centred], pictures first and then texts, in the units the record holds.
    QStringList parts;
    for (const PictureRecord& picture : slide.pictures) {
        parts.append(QStringLiteral("%1 at %2,%3 size %4x%5%6")
                       .arg(picture.fileName)
                       .arg(picture.left)
                       .arg(picture.top)
                       .arg(picture.width)
                       .arg(picture.height)
                       .arg(picture.embedded ? QString() : QStringLiteral(" linked")));
    }
    for (const TextRecord& text : slide.texts) {
        parts.append(QStringLiteral("\"%1\" at %2,%3 size %4x%5, %6 pt%7")
                       .arg(text.text)
                       .arg(text.left)
                       .arg(text.top)
                       .arg(text.width)
                       .arg(text.height)
                       .arg(text.fontSize)
                       .arg(text.centred ? QStringLiteral(" centred") : QString()));
    }
    // An empty slide shows as [].
    return QLatin1Char('[') + parts.join(QStringLiteral("; ")) + QLatin1Char(']');
}

// Slides are separated by single spaces, in the probe's order.
QString describe(const QList<SlideRecord>& slides)
{
    QStringList parts;
    for (const SlideRecord& slide : slides)
        parts.append(describe(slide));
    return parts.join(QLatin1Char(' '));
}

// Compares a recorded coordinate with an expected one in the same units, allowing
// InsertionContract::Tolerance either way.
bool near(int actual, double expected)
{
    return std::abs(actual - expected) <= InsertionContract::Tolerance;
}

// One run of the engine over the pictures, and what it must leave behind.
// Expected slides come in presentation order, each listing its pictures in
// insertion order by number ("4 5 6"); "-" is a cascade place whose picture
// could not be inserted, "" an empty slide. Each report step is reported once,
// in order, with a description that names reportedFile.
} // namespace

// The description of one engine run; the comment above describes the tokens in slides.
struct InsertionContract::Case
{
    // The list entries as the engine gets them, already native paths from picturePath.
    QStringList paths;
    PlacementMode mode = PlacementMode::AllInFirstSlide;
    // A null answer queues no input answer; otherwise it is the text typed into the X per slide
    // prompt.
    QString xAnswer;
    QStringList slides;
    // One ErrorReportText step for each report expected, in the order shown; empty when no report
    // is expected.
    QList<int> reportSteps;
    // Text that each report's description must contain, either the bad file's name or the row's
    // own report text.
    QString reportedFile;
    bool listOrder = false; // "Slides in list order"
};

namespace {

using Case = InsertionContract::Case;

// The reports in the order shown, then "Done.", and the window idle again.
void checkReportsAndIdle(const RecordingHost& host, const InsertionEngine& engine, const Case& c)
{
    // Only OK message boxes count; YesNo warnings and input prompts are left out.
    QStringList messages;
    for (const ScriptedDialogs::Shown& box : host.scripted.shown) {
        if (box.kind == ScriptedDialogs::Shown::Message && box.buttons == Dialogs::Buttons::Ok)
            messages.append(box.text);
    }
    // One message for each expected report, plus the final "Done.".
    QCOMPARE(messages.size(), c.reportSteps.size() + 1);
    for (int i = 0; i < c.reportSteps.size(); ++i) {
        // The report's fixed tail is ErrorReportText with an empty description, so the message
        // must end with it and the part before it is the description.
        const QString tail =
          ErrorReportText(QString(), ProcedurePath::PushButton2_Click, c.reportSteps[i]);
        QVERIFY2(messages[i].endsWith(tail), qPrintable(messages[i]));
        // The description names the picture that failed.
        QVERIFY2(messages[i].chopped(tail.size()).contains(c.reportedFile),
                 qPrintable(messages[i]));
    }
    QCOMPARE(messages.last(), QStringLiteral("Done."));
    // After the run the pointer, the progress bar and its caption are back to their idle values,
    // and the engine no longer reports a run.
    QCOMPARE(host.pointerValue, DefaultPointer);
    QCOMPARE(host.progressValue, 0);
    QCOMPARE(host.progressText, QStringLiteral("Progress Bar"));
    QVERIFY(!engine.InsertRunning());
}

// Whether one slide holds the expected pictures, each embedded at its own
// size in its cascade place.
bool slideMatches(const SlideRecord& slide,
                  const QString& expected,
                  const std::function<QString(const QString&)>& pathOf)
{
    // SkipEmptyParts turns the "" token list into no tokens, so an empty slide must have no
    // pictures.
    const QStringList tokens = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Places count "-" too, so for "1 - 3" picture 3 sits at place 2: 40 points from the left and
    // 20 from the top.
    QList<int> places; // cascade place of each expected picture
    QStringList names;
    for (int m = 0; m < tokens.size(); ++m) {
        if (tokens[m] == QLatin1String("-"))
            continue;
        places.append(m);
        names.append(pathOf(tokens[m]));
    }
    // A slide in these runs holds no text boxes at all.
    if (slide.pictures.size() != names.size() || !slide.texts.isEmpty())
        return false;
    for (int k = 0; k < slide.pictures.size(); ++k) {
        const PictureRecord& picture = slide.pictures[k];
        // The expected size is the picture's own size as NaturalSizeHmm reads it; a file it cannot
        // read fails the match.
        const std::optional<QSizeF> size = NaturalSizeHmm(names[k]);
        // Only the file name is compared, since the recorded picture keeps no folder; every
        // picture must be embedded, not linked.
        if (!size || picture.fileName != QFileInfo(names[k]).fileName() ||
            !near(picture.left, PointsToHmm(20.0 * places[k])) ||
            !near(picture.top, PointsToHmm(10.0 * places[k])) ||
            !near(picture.width, size->width()) || !near(picture.height, size->height()) ||
            !picture.embedded)
            return false;
    }
    return true;
}

void checkSlides(const QList<SlideRecord>& slides,
                 const QStringList& expected,
                 const std::function<QString(const QString&)>& pathOf)
{
    // A different slide count fails at once; otherwise the slides are compared in order until the
    // first mismatch.
    bool matches = slides.size() == expected.size();
    for (int s = 0; matches && s < slides.size(); ++s)
        matches = slideMatches(slides[s], expected[s], pathOf);
    // On failure, the message lists the expected token lists joined by " | ", then the slides as
    // describe shows them.
    QVERIFY2(matches,
             qPrintable(QStringLiteral("expected slides %1, got %2")
                          .arg(expected.join(QStringLiteral(" | ")), describe(slides))));
}

// A picture and its caption, in points, as the rules place them.
struct Placed
{
    QString name;
    QRectF picture;
    // A default QRectF is null, which is how holdsPlaced and describe tell that a picture has no
    // caption.
    QRectF caption; // null without a caption
};

// The slides of a run over pictures of these names and own sizes (points),
// `group` to a slide, last group first, as the rules place them on the slide:
// fitted or at their cascade places, captioned or not.
QList<QList<Placed>> placedByTheRules(const QStringList& names,
                                      const QList<QSizeF>& naturals,
                                      PlacementMode mode,
                                      int group,
                                      QSizeF slide,
                                      bool fit,
                                      bool captions)
{
    // Several on a slide with the fit: the grid made for the first group.
    const SlideGrid grid = GridForGroup(naturals.mid(0, group), slide);
    QList<QList<Placed>> slides;
    for (int i = 0; i < naturals.size(); ++i) {
        // Each new group is put at the front, so the last group ends up first; with 5 pictures in
        // groups of 4 the result is [picture 5], [pictures 1 to 4].
        if (i % group == 0)
            slides.prepend({});
        Placed placed;
        placed.name = names[i];
        // One per slide gets the whole slide as its room; otherwise a picture gets the grid cell
        // of its index within its group.
        const QRectF room =
          mode == PlacementMode::OnePerSlide ? QRectF(QPointF(), slide) : grid.cells[i % group];
        // Without the fit, pictures keep their own size at cascade places 20 points right and 10
        // points down per place within the group, with the caption placed by CaptionUnder.
        if (!fit) {
            const int place = i % group;
            placed.picture = QRectF(QPointF(20.0 * place, 10.0 * place), naturals[i]);
            if (captions)
                placed.caption = CaptionUnder(placed.picture, slide);
        } else if (captions) {
            const CaptionedPlace captioned = FitAboveCaption(naturals[i], room);
            placed.picture = captioned.picture;
            placed.caption = captioned.caption;
        } else if (mode == PlacementMode::OnePerSlide) {
            const PicturePlace fitted = FitToSlide(mode, naturals[i], slide, QPointF(0, 0));
            placed.picture = QRectF(fitted.topLeft, fitted.size);
        } else {
            placed.picture = FitIntoCell(naturals[i], room);
        }
        // The newest slide is at the front, so the picture joins it in insertion order.
        slides.first().append(placed);
    }
    return slides;
}

// Whether the presentation holds exactly these pictures and captions, each
// within a hundredth of a millimetre of its place, every caption centred at
// the caption's font size.
bool holdsPlaced(const QList<SlideRecord>& slides, const QList<QList<Placed>>& expected)
{
    // Points are converted with PointsToHmm and must land within 1.0 of the recorded value.
    auto within = [](int actual, double points) {
        return std::abs(actual - PointsToHmm(points)) <= 1.0;
    };
    auto at = [&](const auto& got, const QRectF& want) {
        return within(got.left, want.left()) && within(got.top, want.top()) &&
               within(got.width, want.width()) && within(got.height, want.height());
    };
    if (slides.size() != expected.size())
        return false;
    for (int s = 0; s < slides.size(); ++s) {
        // Only captioned pictures expect a text box, and the text boxes follow the same order as
        // their pictures.
        QList<Placed> captioned;
        for (const Placed& placed : expected[s]) {
            if (!placed.caption.isNull())
                captioned.append(placed);
        }
        if (slides[s].pictures.size() != expected[s].size() ||
            slides[s].texts.size() != captioned.size())
            return false;
        for (int k = 0; k < expected[s].size(); ++k) {
            if (slides[s].pictures[k].fileName != expected[s][k].name ||
                !at(slides[s].pictures[k], expected[s][k].picture))
                return false;
        }
        for (int k = 0; k < captioned.size(); ++k) {
            const TextRecord& text = slides[s].texts[k];
            // Each caption reads the picture's name, is centred, and uses CaptionFontSize.
            if (text.text != captioned[k].name || !at(text, captioned[k].caption) ||
                text.fontSize != CaptionFontSize || !text.centred)
                return false;
        }
    }
    return true;
}

QString describe(const QList<QList<Placed>>& slides)
{
    // Expected places are shown converted to the recorded units with one decimal, so they read
    // like the slides they are compared with.
    auto hmm = [](const QRectF& r) {
        return QStringLiteral("%1,%2 size %3x%4")
          .arg(PointsToHmm(r.left()), 0, 'f', 1)
          .arg(PointsToHmm(r.top()), 0, 'f', 1)
          .arg(PointsToHmm(r.width()), 0, 'f', 1)
          .arg(PointsToHmm(r.height()), 0, 'f', 1);
    };
    QStringList described;
    for (const QList<Placed>& slide : slides) {
        QStringList parts;
        for (const Placed& placed : slide) {
            parts.append(placed.name + QStringLiteral(" at ") + hmm(placed.picture));
            if (!placed.caption.isNull())
                parts.append(QStringLiteral("\"%1\" at %2").arg(placed.name, hmm(placed.caption)));
        }
        described.append(QLatin1Char('[') + parts.join(QStringLiteral("; ")) + QLatin1Char(']'));
    }
    return described.join(QLatin1Char(' '));
}

} // namespace

// The factories are kept and called once for each run, so every run starts on a new server.
InsertionContract::InsertionContract(ServerFactory makeServer,
                                     ProbeFactory makeProbe,
                                     QObject* parent)
  : QObject(parent), m_makeServer(std::move(makeServer)), m_makeProbe(std::move(makeProbe))
{
}

void InsertionContract::initTestCase()
{
    // Every fixture is written into this one folder, and picturePath resolves tokens against it.
    QVERIFY(m_folder.isValid());
    for (const Fixture& fixture : Pictures)
        WritePicture(
          m_folder.filePath(QLatin1String(fixture.name)), fixture.pixels, fixture.dotsPerMeter);
    // broken.png cannot be read; huge.png has only a header stating 30000 by 30000 pixels.
    WriteBrokenPicture(m_folder.filePath(QStringLiteral("broken.png")));
    WritePngHeader(m_folder.filePath(QStringLiteral("huge.png")), { 30000, 30000 });
    // A TGA's first bytes are zeros, which Qt's icon reader claims as its own.
    QVERIFY(
      WriteFileBytes(m_folder.filePath(QStringLiteral("huge.tga")), TgaFile({ 30000, 30000 }, 4)));
#ifdef Q_OS_UNIX
    // A named pipe that no one writes to: opening it to read would wait forever.
    QCOMPARE(
      ::mkfifo(QFile::encodeName(m_folder.filePath(QStringLiteral("pipe.jpg"))).constData(), 0600),
      0);
#endif
    // Larger than any slide: wide at 96 dpi, and tall without a resolution.
    WritePicture(m_folder.filePath(QStringLiteral("wide.png")), { 1600, 1200 }, 3780);
    // With no resolution stated, tall.png is sized at 96 dpi like p3.
    WritePicture(m_folder.filePath(QStringLiteral("tall.png")), { 600, 2000 }, 0);
}

// Runs the engine over the case's pictures on a new server, then checks the
// reports, the idle window and the presentation.
void InsertionContract::runAndCheck(const Case& c)
{
    // Each run gets its own server, so no slides carry over between rows.
    std::unique_ptr<Automation::Server> server = m_makeServer();
    QVERIFY(server);
    RecordingHost host;
    host.mode = c.mode;
    host.deck.listOrder = c.listOrder;
    for (const QString& path : c.paths)
        host.list.AppendPath(path);
    // The X per slide prompt reads this answer from the queue.
    if (!c.xAnswer.isNull())
        host.scripted.inputAnswers.enqueue(c.xAnswer);
    // An office left running by someone else only brings the warning; go on.
    host.scripted.onShown = [&](const ScriptedDialogs::Shown& box) {
        // Each YesNo box shown puts a Yes at the front of the answers, so that box is answered Yes
        // whatever else is queued.
        if (box.buttons == Dialogs::Buttons::YesNo)
            host.scripted.messageAnswers.prepend(Dialogs::Answer::Yes);
    };

    // The engine reads the real files through the platform's own file system.
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();

    InsertionEngine engine(*server, host, *fileSystem);
    // PushButton2_Click runs the whole insertion, with every report, before it returns.
    engine.PushButton2_Click();
    checkReportsAndIdle(host, engine, c);
    // A failed QCOMPARE inside the helper only returns from the helper, so the run stops here
    // instead of probing a presentation already known to be wrong.
    if (QTest::currentTestFailed())
        return;

    std::unique_ptr<PresentationProbe> probe = m_makeProbe(*server);
    QVERIFY(probe);
    checkSlides(
      probe->slides(), c.slides, [this](const QString& token) { return picturePath(token); });
}

QString InsertionContract::picturePath(const QString& token) const
{
    // A numeric token such as "4" becomes <folder>/p4.png; any other token is a file name in the
    // folder, even one that does not exist, such as missing.png.
    bool isNumber = false;
    const int number = token.toInt(&isNumber);
    // The list holds the platform's own paths, as the file dialogs give them.
    return QDir::toNativeSeparators(
      m_folder.filePath(isNumber ? QStringLiteral("p%1.png").arg(number) : token));
}

void InsertionContract::placements_data()
{
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QString>("xAnswer");
    QTest::addColumn<QStringList>("slides");

    const QStringList three{ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(QString::number(i));

    QTest::newRow("all in first slide cascades three pictures")
      << three << PlacementMode::AllInFirstSlide << QString()
      << QStringList{ QStringLiteral("1 2 3") };
    QTest::newRow("one per slide puts the last picture first")
      << three << PlacementMode::OnePerSlide << QString()
      << QStringList{ QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1") };
    // Three pictures in groups of two make groups 1 2 and 3, and the last group's slide comes
    // first.
    QTest::newRow("x per slide groups three pictures by two")
      << three << PlacementMode::XPerSlide << QStringLiteral("2")
      << QStringList{ QStringLiteral("3"), QStringLiteral("1 2") };
    QTest::newRow("x of 3 makes groups in reverse group order")
      << seven << PlacementMode::XPerSlide << QStringLiteral("3")
      << QStringList{ QStringLiteral("7"), QStringLiteral("4 5 6"), QStringLiteral("1 2 3") };
    // 2.5 rounds up to groups of 3, so it gives the same slides as 3.
    QTest::newRow("x of 2.5 rounds the group up to 3")
      << seven << PlacementMode::XPerSlide << QStringLiteral("2.5")
      << QStringList{ QStringLiteral("7"), QStringLiteral("4 5 6"), QStringLiteral("1 2 3") };
    // An answer of 0 is treated as one picture per slide.
    QTest::newRow("x of 0 gives one picture per slide")
      << seven << PlacementMode::XPerSlide << QStringLiteral("0")
      << QStringList{ QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("5"),
                      QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                      QStringLiteral("1") };
}

void InsertionContract::slidesInListOrder_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QString>("xAnswer");
    QTest::addColumn<QStringList>("slides");

    // The same three pictures with listOrder set: slides and the pictures in them follow the list.
    QTest::newRow("one per slide in list order")
      << PlacementMode::OnePerSlide << QString()
      << QStringList{ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
    QTest::newRow("x per slide in list order, groups and pictures alike")
      << PlacementMode::XPerSlide << QStringLiteral("2")
      << QStringList{ QStringLiteral("1 2"), QStringLiteral("3") };
    QTest::newRow("all in first slide is one slide either way")
      << PlacementMode::AllInFirstSlide << QString() << QStringList{ QStringLiteral("1 2 3") };
}

void InsertionContract::slidesInListOrder()
{
    QFETCH(PlacementMode, mode);
    QFETCH(QString, xAnswer);
    QFETCH(QStringList, slides);
    Case c;
    // p1, p2 and p3.
    for (const QString& token : { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") })
        c.paths.append(picturePath(token));
    c.mode = mode;
    c.xAnswer = xAnswer;
    c.slides = slides;
    c.listOrder = true;
    runAndCheck(c);
}

void InsertionContract::placements()
{
    QFETCH(QStringList, pictures);
    QFETCH(PlacementMode, mode);
    QFETCH(QString, xAnswer);
    QFETCH(QStringList, slides);
    QStringList paths;
    for (const QString& token : pictures)
        paths.append(picturePath(token));
    // The case expects no reports; listOrder keeps its default of false.
    runAndCheck(Case{ paths, mode, xAnswer, slides, {}, QString() });
}

void InsertionContract::unreadablePictures_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QStringList>("slides");
    QTest::addColumn<int>("reportStep");
    QTest::addColumn<QString>("reportText"); // what the report says, when not the application's

    // p1, the bad file, then p3; reportStep is the ErrorReportText step the single report ends
    // with.
    QTest::newRow("broken picture leaves its own slide empty")
      << QStringLiteral("broken.png") << PlacementMode::OnePerSlide
      << QStringList{ QStringLiteral("3"), QString(), QStringLiteral("1") } << 168 << QString();
    QTest::newRow("missing file keeps the cascade going")
      << QStringLiteral("missing.png") << PlacementMode::AllInFirstSlide
      << QStringList{ QStringLiteral("1 - 3") } << 142 << QString();
    QTest::newRow("huge picture is refused before the application reads it")
      << QStringLiteral("huge.png") << PlacementMode::AllInFirstSlide
      << QStringList{ QStringLiteral("1 - 3") } << 142
      << QStringLiteral("huge.png is too large to insert (30000 \u00d7 30000 pixels).");
    QTest::newRow("huge TGA is refused from its own header")
      << QStringLiteral("huge.tga") << PlacementMode::OnePerSlide
      << QStringList{ QStringLiteral("3"), QString(), QStringLiteral("1") } << 168
      << QStringLiteral("huge.tga is too large to insert (30000 \u00d7 30000 pixels).");
#ifdef Q_OS_UNIX
    // Reading the FIFO would block, so this row checks that the engine refuses it without opening
    // it to read.
    QTest::newRow("named pipe is refused without waiting for a writer")
      << QStringLiteral("pipe.jpg") << PlacementMode::AllInFirstSlide
      << QStringList{ QStringLiteral("1 - 3") } << 142 << QString();
#endif
}

void InsertionContract::unreadablePictures()
{
    QFETCH(QString, bad);
    QFETCH(PlacementMode, mode);
    QFETCH(QStringList, slides);
    QFETCH(int, reportStep);
    QFETCH(QString, reportText);
    const QStringList paths{ picturePath(QStringLiteral("1")),
                             picturePath(bad),
                             picturePath(QStringLiteral("3")) };
    // An empty reportText makes the bad file's name the text the report must contain.
    runAndCheck(Case{
      paths, mode, QString(), slides, { reportStep }, reportText.isEmpty() ? bad : reportText });
}

void InsertionContract::fittedToSlide_data()
{
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QString>("xAnswer");

    const QString wide = QStringLiteral("wide.png");
    const QString tall = QStringLiteral("tall.png");
    QStringList long30;
    // Even indexes are wide.png and odd ones tall.png.
    for (int i = 0; i < 30; ++i)
        long30.append(i % 2 ? tall : wide);

    QTest::newRow("one per slide shrinks large pictures and centres every one")
      << QStringList{ wide, QStringLiteral("p1.png"), tall } << PlacementMode::OnePerSlide
      << QString();
    QTest::newRow("all in first slide lays the pictures out in a grid")
      << QStringList{ wide, tall, QStringLiteral("p1.png"), wide } << PlacementMode::AllInFirstSlide
      << QString();
    QTest::newRow("thirty in the first slide make a contact sheet")
      << long30 << PlacementMode::AllInFirstSlide << QString();
    // Groups of 4 over five pictures leave one picture for the last group, placed in a cell of the
    // first group's grid.
    QTest::newRow("x per slide: a smaller last group keeps the grid of the others")
      << QStringList{ wide, tall, wide, tall, wide } << PlacementMode::XPerSlide
      << QStringLiteral("4");
}

void InsertionContract::fittedToSlide()
{
    QFETCH(QStringList, pictures);
    QFETCH(PlacementMode, mode);
    QFETCH(QString, xAnswer);
    // The fit is on and captions are off; the places come from placedByTheRules.
    runAndCheckPlaced(pictures, mode, xAnswer, true, false);
}

void InsertionContract::captions_data()
{
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QString>("xAnswer");
    QTest::addColumn<bool>("fit");

    const QString wide = QStringLiteral("wide.png");
    const QString tall = QStringLiteral("tall.png");
    const QString p1 = QStringLiteral("p1.png");
    QTest::newRow("one per slide with the fit: each name centred under its picture")
      << QStringList{ wide, p1, tall } << PlacementMode::OnePerSlide << QString() << true;
    QTest::newRow("a grid with the fit: each name under its picture in its cell")
      << QStringList{ wide, tall, p1, wide } << PlacementMode::AllInFirstSlide << QString() << true;
    QTest::newRow("x per slide with the fit: the last group's names in the same cells")
      << QStringList{ wide, tall, wide } << PlacementMode::XPerSlide << QStringLiteral("2") << true;
    // Without the fit, p5 and tall.png at their cascade places reach past the slide, and each
    // caption is still placed on the slide.
    QTest::newRow("the cascade without the fit: each name under its picture, on the slide")
      << QStringList{ p1, QStringLiteral("p5.png"), tall } << PlacementMode::AllInFirstSlide
      << QString() << false;
    QTest::newRow("one per slide without the fit: a tall picture's name at the slide's bottom")
      << QStringList{ QStringLiteral("p3.png"), tall } << PlacementMode::OnePerSlide << QString()
      << false;
}

void InsertionContract::captions()
{
    QFETCH(QStringList, pictures);
    QFETCH(PlacementMode, mode);
    QFETCH(QString, xAnswer);
    QFETCH(bool, fit);
    // Unlike fittedToSlide, the row chooses the fit and captions are always on.
    runAndCheckPlaced(pictures, mode, xAnswer, fit, true);
}

void InsertionContract::runAndCheckPlaced(const QStringList& pictures,
                                          PlacementMode mode,
                                          const QString& xAnswer,
                                          bool fit,
                                          bool captions)
{
    std::unique_ptr<Automation::Server> server = m_makeServer();
    RecordingHost host;
    host.mode = mode;
    host.fit = fit;
    host.caption = captions;
    for (const QString& name : pictures)
        host.list.AppendPath(QDir::toNativeSeparators(m_folder.filePath(name)));
    if (!xAnswer.isNull())
        host.scripted.inputAnswers.enqueue(xAnswer);
    host.scripted.onShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.buttons == Dialogs::Buttons::YesNo)
            host.scripted.messageAnswers.prepend(Dialogs::Answer::Yes);
    };
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
    InsertionEngine engine(*server, host, *fileSystem);
    engine.PushButton2_Click();
    // These runs expect no report, so "Done." must be the only OK message.
    QStringList messages; // no report, only "Done."
    for (const ScriptedDialogs::Shown& box : host.scripted.shown) {
        if (box.kind == ScriptedDialogs::Shown::Message && box.buttons == Dialogs::Buttons::Ok)
            messages.append(box.text);
    }
    QCOMPARE(messages, QStringList{ QStringLiteral("Done.") });

    // The places the rules give on the presentation's own slide size.
    std::unique_ptr<PresentationProbe> probe = m_makeProbe(*server);
    // The expected places are worked out on the slide size the presentation reports, converted to
    // points.
    const QSizeF slide = QSizeF(probe->slideSize()) * HmmToPoints(1.0);
    // toInt reads only whole answers, so these rows give whole group sizes; one per slide uses 1
    // and all in the first slide uses the whole list.
    const int group = mode == PlacementMode::XPerSlide     ? xAnswer.toInt()
                      : mode == PlacementMode::OnePerSlide ? 1
                                                           : int(pictures.size());
    QList<QSizeF> naturals;
    for (const QString& name : pictures) {
        // Each natural size is read in the recorded units, then converted to points for the rules.
        const std::optional<QSizeF> natural = NaturalSizeHmm(m_folder.filePath(name));
        QVERIFY(natural);
        naturals.append(*natural * HmmToPoints(1.0));
    }
    const QList<QList<Placed>> expected =
      placedByTheRules(pictures, naturals, mode, group, slide, fit, captions);
    const QList<SlideRecord> slides = probe->slides();
    QVERIFY2(
      holdsPlaced(slides, expected),
      qPrintable(QStringLiteral("expected %1, got %2").arg(describe(expected), describe(slides))));
}

void InsertionContract::deckSettings_data()
{
    QTest::addColumn<QSizeF>("slideSize"); // points; empty for the application's own
    QTest::addColumn<int>("slides");
    QTest::addColumn<double>("advance"); // seconds; negative for a click
    QTest::addColumn<int>("loop");       // msoTrue or msoFalse; 1 leaves it
    QTest::addColumn<int>("background"); // 0x00BBGGRR; -1 follows the master
    QTest::addColumn<QColor>("expectedBackground");
    QTest::addColumn<QString>("altText"); // null leaves it
    QTest::addColumn<int>("textColor");   // 0x00BBGGRR; -1 leaves it
    QTest::addColumn<QColor>("expectedTextColor");

    // -1 means the row sets no colour, and buildDeck then skips that call.
    const int unset = -1;
    // buildDeck skips SetLoopUntilStopped when loop is 1, and the probe should then report no
    // loop.
    const int leaveLoop = 1;
    QTest::newRow("nothing set: slides advance on a click, follow their master, no loop")
      << QSizeF() << 2 << -1.0 << leaveLoop << unset << QColor() << QString() << unset << QColor();
    QTest::newRow("every slide advances after 3 s and the show loops")
      << QSizeF() << 3 << 3.0 << Automation::msoTrue << unset << QColor() << QString() << unset
      << QColor();
    QTest::newRow("a fraction of a second is kept, and the show ends after the last slide")
      << QSizeF() << 1 << 2.5 << Automation::msoFalse << unset << QColor() << QString() << unset
      << QColor();
    QTest::newRow("4:3 set before the first slide holds for every slide added later")
      << QSizeF(720, 540) << 3 << -1.0 << leaveLoop << unset << QColor() << QString() << unset
      << QColor();
    QTest::newRow("a portrait size keeps its width and height apart")
      << QSizeF(405, 720) << 2 << -1.0 << leaveLoop << unset << QColor() << QString() << unset
      << QColor();
    QTest::newRow("dark slides: a black background of their own and white text")
      << QSizeF() << 2 << -1.0 << leaveLoop << 0x000000 << QColor(0, 0, 0) << QString() << 0xFFFFFF
      << QColor(255, 255, 255);
    // 0x336699 read as 0x00BBGGRR is blue 0x33, green 0x66 and red 0x99, and 0x0000FF is pure red.
    QTest::newRow("colours are blue-green-red values, as PowerPoint's RGB")
      << QSizeF() << 1 << -1.0 << leaveLoop << 0x336699 << QColor(0x99, 0x66, 0x33) << QString()
      << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("alt text in any script on every picture")
      << QSizeF() << 2 << -1.0 << leaveLoop << unset << QColor()
      << QStringLiteral("\u00c9t\u00e9 au lac \u2014 \u590f 2024") << unset << QColor();
    // The alt text here is the picture's own file name.
    QTest::newRow("everything at once, as a photo show sets it")
      << QSizeF(720, 540) << 3 << 5.0 << Automation::msoTrue << 0x000000 << QColor(0, 0, 0)
      << QStringLiteral("p1.png") << 0xFFFFFF << QColor(255, 255, 255);
}

namespace {

// What deckSettings builds: each slide holds the picture and a text box.
struct DeckRun
{
    // Each default is the value buildDeck treats as leaving the setting alone: empty size,
    // negative advance, loop 1, and -1 colours.
    QSizeF slideSize;
    int slides = 0;
    double advance = -1;
    int loop = 1;
    int background = -1;
    QString altText;
    int textColor = -1;
    // The path of the picture placed on every slide.
    QString picture;
};

// Calls the operations directly, as a run would, and checks what the
// application answers itself. Empty, or why it failed.
QString buildDeck(Automation::Server& server, const DeckRun& run)
{
    try {
        // A new presentation must start with no slides; the checks below count each slide as it is
        // added.
        const std::unique_ptr<Automation::Application> application = server.Create();
        application->PresentationsAdd();
        if (application->SlidesCount() != 0)
            return QStringLiteral("a new presentation has %1 slides")
              .arg(application->SlidesCount());
        // The size is set before any slide is added, so every slide added later must take it.
        if (!run.slideSize.isEmpty())
            application->SetSlideSize(float(run.slideSize.width()), float(run.slideSize.height()));
        if (run.loop != 1)
            application->SetLoopUntilStopped(run.loop);
        for (int i = 0; i < run.slides; ++i) {
            const std::unique_ptr<Automation::Slide> slide =
              application->SlidesAdd(1, Automation::ppLayoutBlank);
            slide->Select();
            if (run.advance >= 0)
                slide->SetAdvanceOnTime(float(run.advance));
            if (run.background >= 0)
                slide->SetBackgroundFill(run.background);
            // The picture is added at 10,10 points with msoFalse and msoTrue as its link and save
            // arguments; -1 for width and height leaves its size to the application.
            const std::unique_ptr<Automation::Shape> picture = application->AddPicture(
              run.picture, Automation::msoFalse, Automation::msoTrue, 10, 10, -1, -1);
            if (!run.altText.isNull())
                picture->SetAlternativeText(run.altText);
            const std::unique_ptr<Automation::Shape> text =
              application->AddTextbox(QStringLiteral("caption %1").arg(i), 10, 200, 200, 30, 18);
            if (run.textColor >= 0)
                text->SetTextColor(run.textColor);
            // The count is checked after every add, so a slide lost or doubled shows at the step
            // where it happens.
            if (application->SlidesCount() != i + 1)
                return QStringLiteral("%1 slides counted after adding %2")
                  .arg(application->SlidesCount())
                  .arg(i + 1);
        }
        // The size read back must be within 0.1 point of the size set.
        if (!run.slideSize.isEmpty() &&
            (std::abs(application->SlideWidth() - run.slideSize.width()) > 0.1 ||
             std::abs(application->SlideHeight() - run.slideSize.height()) > 0.1))
            return QStringLiteral("the slide size reads %1 x %2 points")
              .arg(double(application->SlideWidth()))
              .arg(double(application->SlideHeight()));
        application->ShowResult();
    } catch (const Automation::Error& e) {
        return e.description();
    }
    return QString();
}

} // namespace

void InsertionContract::deckSettings()
{
    DeckRun run;
    QFETCH(QSizeF, slideSize);
    QFETCH(int, slides);
    QFETCH(double, advance);
    QFETCH(int, loop);
    QFETCH(int, background);
    QFETCH(QColor, expectedBackground);
    QFETCH(QString, altText);
    QFETCH(int, textColor);
    QFETCH(QColor, expectedTextColor);
    // The row's values in DeckRun's field order, with p1 as the picture.
    run = DeckRun{ slideSize,  slides,  advance,   loop,
                   background, altText, textColor, picturePath(QStringLiteral("1")) };

    const std::unique_ptr<Automation::Server> server = m_makeServer();
    QVERIFY(server);
    const QString failure = buildDeck(*server, run);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const std::unique_ptr<PresentationProbe> probe = m_makeProbe(*server);
    QVERIFY(probe);
    const QSize size = probe->slideSize();
    // The size is checked only when the row sets one; otherwise the application's own size is just
    // used for the per-slide comparison.
    if (!slideSize.isEmpty()) {
        QVERIFY2(near(size.width(), PointsToHmm(slideSize.width())) &&
                   near(size.height(), PointsToHmm(slideSize.height())),
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }
    // Only msoTrue should loop, so the default and msoFalse both read as no loop.
    QCOMPARE(probe->loopsUntilStopped(), loop == Automation::msoTrue);
    const QList<SlideRecord> records = probe->slides();
    QCOMPARE(records.size(), slides);
    for (const SlideRecord& slide : records) {
        QCOMPARE(slide.size, size);
        // A negative advance means advance on a click, so any negative value read back is
        // accepted.
        QVERIFY2(std::abs(slide.advanceTime - advance) < 0.001 ||
                   (advance < 0 && slide.advanceTime < 0),
                 qPrintable(QString::number(slide.advanceTime)));
        // A row that sets no background expects an invalid QColor, which is what the probe reports
        // for a slide that follows its master.
        QCOMPARE(slide.background, expectedBackground);
        QCOMPARE(slide.pictures.size(), 1);
        QCOMPARE(slide.pictures.first().alternativeText, altText);
        QCOMPARE(slide.texts.size(), 1);
        QCOMPARE(slide.texts.first().color, expectedTextColor);
    }
}
