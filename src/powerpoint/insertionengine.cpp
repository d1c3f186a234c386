#include "insertionengine.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRectF>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "automation.h"
#include "captiontext.h"
#include "core/errorreport.h"
#include "core/pathhelpers.h"
#include "core/stepguard.h"
#include "insertionhost.h"
#include "picture/pictureheader.h"
#include "picture/runpictures.h"
#include "picturelist/picturelist.h"
#include "platform/dialogs.h"
#include "powerpoint1.h"
#include "slidefit.h"
#include "slidesizechoice.h"
#include "xanswer.h"

namespace {

// Ends a run early, unreported: Cancel in the X prompt, the loss of the
// application once reported, or the program ending.
using RunEnded = StepGuard::Stop;

// Photos reduced ahead of the one the office takes.
constexpr int PhotosAhead = 2;

// The steps of the "Slide show and captions" options, after the others.
enum DeckStep : int
{
    SlideSizeStep = 228,
    LoopStep = 230,
    AdvanceStep = 232,
    BackgroundStep = 234,
    AltTextStep = 236,
    CaptionColourStep = 238,
};

// 0x00BBGGRR, as the office takes colours.
constexpr int Black = 0x000000;
constexpr int White = 0xFFFFFF;

PictureWords wordsOf(const PictureHeader& header)
{
    return { header.dateTaken, header.timeTaken, header.description };
}

Failure objectNotSet()
{
    return Failure(QStringLiteral("Object variable or With block variable not set"));
}

// Whole part of index / count * 100, in double precision as the bar shows it.
int progressPercent(int index, int count)
{
    if (count <= 0)
        throw Failure(QStringLiteral("Division by zero"));
    return static_cast<int>(std::floor(static_cast<double>(index) / count * 100.0));
}

} // namespace

QString ProgressDetail(int index, int count, qint64 elapsedMs)
{
    QString detail = QStringLiteral("%1 of %2").arg(index).arg(count);
    const int done = index - 1;
    if (done < 2 || elapsedMs <= 0 || count < index)
        return detail;
    // The pictures still to come, this one included, at the pace so far;
    // rounded so that the estimate does not flicker.
    const double seconds = double(elapsedMs) / done * (count - done) / 1000.0;
    if (seconds < 10)
        return detail +
               QStringLiteral(", about %1 s left").arg(std::max(1, int(std::ceil(seconds))));
    if (seconds < 60)
        return detail + QStringLiteral(", about %1 s left").arg(int(std::ceil(seconds / 5)) * 5);
    return detail + QStringLiteral(", about %1 min left").arg(int(std::ceil(seconds / 60)));
}

// The state of one run; none of it outlives the run. The slide is declared
// after the application so it is released first, and the application after
// the pictures, whose headers it shares.
struct InsertionEngine::Run
{
    explicit Run(Dialogs& dialogs) : guard(dialogs, ProcedurePath::PushButton2_Click)
    {
        // A lost application is reported for its step like any failure, and
        // then ends the run.
        guard.setStopRule([](const Failure& failure) {
            return dynamic_cast<const Automation::LostError*>(&failure) != nullptr;
        });
    }

    template<typename Body>
    bool step(int number, Body&& body)
    {
        return guard.run(number, std::forward<Body>(body));
    }

    // A step made for every slide or picture: its first failure is
    // reported, and the step is not tried again in the run, so one office
    // that cannot do it costs one report and no more time.
    template<typename Body>
    void stepOnce(int number, Body&& body)
    {
        if (failedOnce.count(number) == 0 && !guard.run(number, std::forward<Body>(body)))
            failedOnce.insert(number);
    }

    template<typename Condition>
    bool test(int number, Condition&& condition)
    {
        return guard.test(number, std::forward<Condition>(condition));
    }

    Automation::Application& app()
    {
        if (!application)
            throw objectNotSet();
        return *application;
    }

    StepGuard guard;
    // Each picture's header, read once, and the copies for the office: HEIF
    // pictures as JPEG, photos reduced.
    std::unique_ptr<RunPictures> pictures;
    std::unique_ptr<Automation::Application> application;
    std::unique_ptr<Automation::Slide> slide;
    // Since the first picture began: the estimate of the time left.
    QElapsedTimer clock;
    QString xText;
    QString path;
    float left = 0.0f;
    float top = 0.0f;
    // With "Fit large pictures to the slide": the placement and the slide
    // size, read once from the presentation when the first picture needs it.
    std::optional<PlacementMode> fitMode;
    std::optional<QSizeF> slideSize;
    // Several pictures on a slide go into the cells of one grid, made for
    // the run's first group.
    std::optional<SlideGrid> grid;
    // "Reduce photos to 220 ppi", with the fit.
    bool reduce = false;
    // "Caption pictures with their file names".
    bool captions = false;
    // "Slide show and captions", read with the others.
    DeckOptions deck;
    QLocale locale;
    std::set<int> failedOnce;
    // With pairs, each picture's place in its pair by list position
    // (0-based): 0 first, 1 second, -1 alone.
    QList<int> pairSlots;
    int pictureIndex = 0; // in the list, 1-based
    qint16 picturesOnSlide = 0;
};

InsertionEngine::InsertionEngine(Automation::Server& server,
                                 InsertionHost& host,
                                 FileSystem& fileSystem)
  : m_server(server), m_host(host), m_fileSystem(fileSystem)
{
}

InsertionEngine::~InsertionEngine() = default;

void InsertionEngine::PushButton2_Click()
{
    Run run(m_host.dialogs());
    if (run.test(100, [&] { return m_insertRunning; }))
        return;
    run.step(102, [&] { m_insertRunning = true; });
    // endRun() reaches the run only while it lives, however this returns; a
    // failure outside the steps still frees the engine for the next run.
    m_run = &run;
    const auto forget = qScopeGuard([&] {
        m_run = nullptr;
        m_insertRunning = false;
    });
    try {
        insertAll(run);
    } catch (const RunEnded&) {
        restoreIdle(run);
    }
    m_run = nullptr;
    run.slide.reset();
    run.application.reset();
    run.guard.runClosing(226, [&] { m_insertRunning = false; });
}

void InsertionEngine::endRun()
{
    if (!m_run)
        return;
    m_run->guard.stop();
    m_run->slide.reset();
    m_run->application.reset();
}

void InsertionEngine::insertAll(Run& run)
{
    Dialogs& dialogs = m_host.dialogs();
    PictureList& list = m_host.pictureList();

    if (run.test(104, [&] { return list.Count() == 0; })) {
        run.step(224, [&] {
            dialogs.message(QStringLiteral("No files added."),
                            QString(),
                            Dialogs::Buttons::Ok,
                            Dialogs::Icon::None);
        });
        return;
    }
    if (run.test(106, [&] { return WarnPowerPointOpen(m_server, dialogs); }))
        return;
    run.step(108, [&] { m_host.setPointer(BusyPointer); });

    if (run.test(110, [&] { return m_host.placement() == PlacementMode::XPerSlide; })) {
        // Cancel ends the run; an empty or unreadable answer asks again.
        auto askX = [&] {
            const QString answer =
              dialogs.input(QStringLiteral("Enter X: "), QStringLiteral("Input X"), QString());
            if (dialogs.lastInputCancelled())
                throw RunEnded();
            return answer;
        };
        run.step(112, [&] { run.xText = askX(); });
        run.step(114, [&] {
            while (!IsNumericAnswer(run.xText))
                run.xText = askX();
        });
    }

    // The application may take a while to start: the bar shows that it does.
    m_host.setProgressText(QStringLiteral("Starting %1…").arg(m_server.names().displayName));
    m_host.setProgressBusy(true);
    // Without an application there is nothing left to do: one report, no more.
    if (!run.step(116, [&] { run.application = StartPowerPoint(m_server); }))
        throw RunEnded();
    m_host.setProgressBusy(false);
    run.step(118, [&] { run.app().SetVisible(Automation::msoTrue); });
    run.step(120, [&] { run.top = 0.0f; });
    run.step(122, [&] { run.left = 0.0f; });

    // The options are read with the placement, at the start of the run.
    if (m_host.fitToSlide()) {
        run.fitMode = m_host.placement();
        run.reduce = m_host.reducePhotos();
    }
    run.captions = m_host.captionPictures();
    // Asked once: the copies are made on threads of their own, which may
    // outlive the application.
    unsigned officeTurns = ~0u;
    for (int tag = 2; run.application && tag <= 8; ++tag) {
        if (!run.application->TurnsTaggedPicture(tag))
            officeTurns &= ~(1u << tag);
    }
    run.pictures =
      std::make_unique<RunPictures>(run.reduce, [officeTurns](Orientation orientation) {
          return (officeTurns >> orientation.tag() & 1u) != 0;
      });
    if (run.application)
        run.application->UsePictureHeaders(run.pictures->headers());
    run.deck = m_host.deckOptions();
    prepareDeck(run);
    if (run.test(124, [&] { return m_host.placement() == PlacementMode::AllInFirstSlide; }))
        allInFirstSlide(run);
    else if (run.test(150, [&] { return m_host.placement() == PlacementMode::OnePerSlide; }))
        onePerSlide(run);
    else if (run.test(172, [&] { return m_host.placement() == PlacementMode::XPerSlide; }))
        xPerSlide(run);

    // A presentation built unseen shows now, while the pointer still says
    // the run is busy; a program ending meanwhile let go of the application.
    // The office takes a moment for that: the bar says so, not the last
    // picture's count.
    if (run.application) {
        m_host.setProgressText(QStringLiteral("Showing the presentation…"));
        m_host.setProgressDetail(QString());
        run.application->ShowResult();
    }
    restoreIdle(run);
    // Let go of the office before "Done.": while the box shows, the user
    // already sees the finished presentation, its views unlocked.
    run.slide.reset();
    run.application.reset();
    run.step(222, [&] {
        dialogs.message(
          QStringLiteral("Done."), QString(), Dialogs::Buttons::Ok, Dialogs::Icon::None);
    });
}

void InsertionEngine::prepareDeck(Run& run)
{
    // The size comes first, so the fit, the grids and the captions use it.
    QList<QSizeF> sizes;
    if (run.deck.slideSize == SlideSizeChoice::AsPhotos ||
        (run.deck.pairPortraits && run.fitMode == PlacementMode::OnePerSlide))
        sizes = run.pictures->naturalSizes(m_host.pictureList().texts());
    if (const std::optional<QSizeF> size = ChosenSlideSize(run.deck.slideSize, sizes)) {
        run.step(SlideSizeStep, [&] {
            run.app().SetSlideSize(float(size->width()), float(size->height()));
            run.slideSize = *size;
        });
    }
    if (run.deck.loop)
        run.step(LoopStep, [&] { run.app().SetLoopUntilStopped(Automation::msoTrue); });
    if (run.deck.pairPortraits && run.fitMode == PlacementMode::OnePerSlide) {
        run.pairSlots = QList<int>(sizes.size(), -1);
        for (const QList<int>& slide : PairPortraits(sizes)) {
            if (slide.size() == 2) {
                run.pairSlots[slide[0]] = 0;
                run.pairSlots[slide[1]] = 1;
            }
        }
    }
}

int InsertionEngine::pairSlot(const Run& run, int listIndex) const
{
    return listIndex >= 0 && listIndex < run.pairSlots.size() ? run.pairSlots[listIndex] : -1;
}

void InsertionEngine::allInFirstSlide(Run& run)
{
    addSlide(run, 126);
    selectSlide(run, 128);
    int count = 0;
    run.step(130, [&] { count = m_host.pictureList().Count(); });
    for (int index = 1; index <= count; ++index) {
        preparePicture(run, index, 132);
        insertPicture(run, 142, run.path);
        run.step(144, [&] { run.top += CascadeDown; });
        run.step(146, [&] { run.left += CascadeRight; });
    }
}

void InsertionEngine::onePerSlide(Run& run)
{
    int count = 0;
    run.step(152, [&] { count = m_host.pictureList().Count(); });
    for (int index = 1; index <= count; ++index) {
        preparePicture(run, index, 154);
        // The second of a pair goes on its partner's slide.
        if (pairSlot(run, index - 1) != 1) {
            addSlide(run, 164);
            selectSlide(run, 166);
        }
        insertPicture(run, 168, run.path);
    }
}

void InsertionEngine::xPerSlide(Run& run)
{
    run.step(174, [&] { run.picturesOnSlide = 1; });
    addSlide(run, 176);
    selectSlide(run, 178);
    int count = 0;
    run.step(180, [&] { count = m_host.pictureList().Count(); });
    for (int index = 1; index <= count; ++index) {
        preparePicture(run, index, 182);
        insertPicture(run, 192, run.path);
        run.step(194, [&] { run.top += CascadeDown; });
        run.step(196, [&] { run.left += CascadeRight; });
        // The value is read anew at every comparison; the slide is full when
        // it is less than or equal to the pictures on it.
        if (run.test(198, [&] { return AnswerValue(run.xText) <= run.picturesOnSlide; })) {
            if (run.test(200, [&] { return index < m_host.pictureList().Count(); })) {
                addSlide(run, 202);
                selectSlide(run, 204);
                run.step(206, [&] { run.picturesOnSlide = 1; });
                run.step(208, [&] { run.top = 0.0f; });
                run.step(210, [&] { run.left = 0.0f; });
            }
        } else {
            run.step(212, [&] {
                if (run.picturesOnSlide == std::numeric_limits<qint16>::max())
                    throw Failure(QStringLiteral("Overflow"));
                ++run.picturesOnSlide;
            });
        }
    }
}

void InsertionEngine::preparePicture(Run& run, int index, int firstStep)
{
    PictureList& list = m_host.pictureList();
    run.step(firstStep, [&] { m_host.setPointer(BusyPointer); });
    run.step(firstStep + 2, [&] {
        // The list cannot shrink while the busy pointer shows, but another
        // long command may have cleared it for a moment in the event pump.
        if (index > list.Count())
            throw Failure(QStringLiteral("Index out of bounds"));
        run.path = list.TextAt(index);
        run.pictureIndex = index;
    });
    run.step(firstStep + 4, [&] { m_host.setProgressValue(progressPercent(index, list.Count())); });
    run.step(firstStep + 6, [&] {
        m_host.setProgressText(QStringLiteral("Processing: ") + FileNameOf(run.path));
    });
    if (!run.clock.isValid())
        run.clock.start();
    m_host.setProgressDetail(ProgressDetail(index, list.Count(), run.clock.elapsed()));
    run.step(firstStep + 8, [&] { m_host.pumpEvents(); });
}

void InsertionEngine::addSlide(Run& run, int step)
{
    // New slides go in front of all others, or in list order after the
    // last; a failed add keeps the last slide.
    const bool added = run.step(step, [&] {
        const int index = run.deck.listOrder ? run.app().SlidesCount() + 1 : 1;
        run.slide = run.app().SlidesAdd(index, Automation::ppLayoutBlank);
    });
    if (!added || !run.slide)
        return;
    if (run.deck.advance)
        run.stepOnce(AdvanceStep,
                     [&] { run.slide->SetAdvanceOnTime(float(run.deck.advanceSeconds)); });
    if (run.deck.dark)
        run.stepOnce(BackgroundStep, [&] { run.slide->SetBackgroundFill(Black); });
}

void InsertionEngine::selectSlide(Run& run, int step)
{
    run.step(step, [&] {
        if (!run.slide)
            throw objectNotSet();
        run.slide->Select();
    });
}

void InsertionEngine::insertPicture(Run& run, int step, const QString& path)
{
    // The picture's box once it is on the slide, and its caption's when the
    // fit placed it; a picture of unknown size gets no caption.
    std::optional<QRectF> placed;
    std::optional<QRectF> caption;
    std::unique_ptr<Automation::Shape> shape;
    PictureWords words;
    // Embedded, at the picture's own size, on the slide selected last.
    run.step(step, [&] {
        // The application, handed a file it may not read, only says it is no
        // picture; the file system knows why.
        try {
            m_fileSystem.checkReadPermission(path);
        } catch (const Failure& failure) {
            throw Failure(QStringLiteral("The file \"%1\" cannot be read: %2.")
                            .arg(path, failure.description()),
                          failure.code());
        }
        // A huge picture would take the application's memory and time, and
        // the run with it; refuse it from its header. A header that cannot be
        // read is left to the application, which reports what it finds.
        const std::optional<PictureHeader> header = run.pictures->header(path);
        if (header && IsTooLargeToInsert(*header))
            throw Failure(TooLargeText(FileNameOf(path), *header));
        if (header)
            words = wordsOf(*header);
        QRectF place(run.left, run.top, -1.0, -1.0);
        QString file = path;
        if (run.fitMode && header) {
            // A group's place in the list gives its cell; pictures added to
            // the list during the run share the cells again.
            const int inGroup = *run.fitMode == PlacementMode::XPerSlide ? run.picturesOnSlide - 1
                                                                         : run.pictureIndex - 1;
            const CaptionedPlace fitted = fittedPlace(run, *header, std::max(0, inGroup));
            place = fitted.picture;
            if (run.captions)
                caption = fitted.caption;
        }
        // The office cannot read HEIF, need not hold more pixels than it
        // can show, and may not turn a tagged photo itself.
        if (header && run.pictures->needsCopy(*header))
            file =
              run.pictures->take(run.pictureIndex, path, run.fitMode ? place.size() : QSizeF());
        prepareNextPhotos(run);
        shape = run.app().AddPicture(file,
                                     Automation::msoFalse,
                                     Automation::msoTrue,
                                     float(place.left()),
                                     float(place.top()),
                                     float(place.width()),
                                     float(place.height()));
        if (!shape)
            throw objectNotSet();
        if (header)
            placed =
              place.width() < 0 ? QRectF(place.topLeft(), header->naturalSizePoints()) : place;
        shape->Select(Automation::msoTrue);
    });
    // Invisible, for screen readers and accessibility checks.
    if (shape && run.deck.altText)
        run.stepOnce(AltTextStep,
                     [&] { shape->SetAlternativeText(AltText(FileNameOf(path), words)); });
    // The caption is a step of its own, numbered one after the picture's:
    // its failure keeps the picture.
    if (!run.captions || !placed)
        return;
    std::unique_ptr<Automation::Shape> box;
    run.step(step + 1, [&] {
        const QRectF room = caption ? *caption : CaptionUnder(*placed, slideSize(run));
        box = run.app().AddTextbox(
          CaptionText(run.deck.captionSource, FileNameOf(path), words, run.locale),
          float(room.left()),
          float(room.top()),
          float(room.width()),
          float(room.height()),
          float(CaptionFontSize));
    });
    if (box && run.deck.dark)
        run.stepOnce(CaptionColourStep, [&] { box->SetTextColor(White); });
}

CaptionedPlace InsertionEngine::fittedPlace(Run& run, const PictureHeader& header, int inGroup)
{
    const QSizeF natural = header.naturalSizePoints();
    QRectF room;
    if (*run.fitMode == PlacementMode::OnePerSlide && pairSlot(run, inGroup) >= 0) {
        // Half the slide for each of a pair.
        room = PairRooms(slideSize(run))[pairSlot(run, inGroup)];
        if (!run.captions)
            return { FitIntoCell(natural, room), QRectF() };
    } else if (*run.fitMode == PlacementMode::OnePerSlide) {
        if (!run.captions) {
            const PicturePlace fitted =
              FitToSlide(PlacementMode::OnePerSlide, natural, slideSize(run), QPointF());
            return { QRectF(fitted.topLeft, fitted.size), QRectF() };
        }
        room = QRectF(QPointF(), slideSize(run));
    } else {
        if (!run.grid)
            run.grid = GridForGroup(groupSizes(run), slideSize(run));
        const QList<QRectF>& cells = run.grid->cells;
        room = cells[inGroup % cells.size()];
        if (!run.captions)
            return { FitIntoCell(natural, room), QRectF() };
    }
    return FitAboveCaption(natural, room);
}

void InsertionEngine::prepareNextPhotos(Run& run)
{
    // While the office takes this picture, the copies of the next ones are
    // made on our own threads.
    const PictureList& list = m_host.pictureList();
    const int group = run.grid ? int(run.grid->cells.size()) : 1;
    for (int next = run.pictureIndex + 1;
         next <= std::min(list.Count(), run.pictureIndex + PhotosAhead);
         ++next) {
        if (run.pictures->preparing(next))
            continue;
        const QString path = list.TextAt(next);
        const std::optional<PictureHeader> header = run.pictures->header(path);
        if (!header || IsTooLargeToInsert(*header))
            continue;
        // One per slide, a pair's half goes by the picture's list position.
        const int inGroup = run.grid                       ? (next - 1) % group
                            : pairSlot(run, next - 1) >= 0 ? next - 1
                                                           : 0;
        run.pictures->prepare(
          next, path, run.fitMode ? fittedPlace(run, *header, inGroup).picture.size() : QSizeF());
    }
}

QSizeF InsertionEngine::slideSize(Run& run)
{
    if (!run.slideSize)
        run.slideSize = QSizeF(run.app().SlideWidth(), run.app().SlideHeight());
    return *run.slideSize;
}

QList<QSizeF> InsertionEngine::groupSizes(Run& run)
{
    // All on the first slide: the whole list; x per slide: the first x
    // pictures (a slide is full once X is not above its count).
    const PictureList& list = m_host.pictureList();
    int group = list.Count();
    if (*run.fitMode == PlacementMode::XPerSlide) {
        const double x = AnswerValue(run.xText);
        if (!(x > 1))
            group = 1;
        else if (x < group)
            group = int(std::ceil(x));
    }
    QStringList paths;
    for (int index = 1; index <= group; ++index)
        paths.append(list.TextAt(index));
    return run.pictures->naturalSizes(paths);
}

void InsertionEngine::restoreIdle(Run& run)
{
    m_host.setProgressBusy(false);
    m_host.setProgressDetail(QString());
    run.guard.runClosing(216, [&] { m_host.setPointer(DefaultPointer); });
    run.guard.runClosing(218, [&] { m_host.setProgressValue(0); });
    run.guard.runClosing(220, [&] { m_host.setProgressText(progressIdleText()); });
}
