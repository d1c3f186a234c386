/*
 * Implements the recording fake of the presentation application. FakeServer hands out
 * FakeApplication objects from Create or Attach, and these return FakeSlide and FakeShape handles
 * that hold only the server and an id. Every operation except ShowResult goes through enter, which
 * logs the call, counts it, runs onCall, and then throws a lost or injected failure before any
 * state changes. All state lives in the server's presentations, and handles look up their slide or
 * shape by id in the active presentation at each call, so a handle whose item is gone throws.
 * Slides and shapes take their ids from one shared counter.
 */
#include "fakeserver.h"

#include <QFileInfo>
#include <QImageReader>

#include "slidesize.h"

// A handle on one shape, found again by id at each call; it keeps no copy of the shape's data.
class FakeServer::FakeShape : public Automation::Shape
{
public:
    FakeShape(FakeServer& server, int id) : m_server(server), m_id(id) {}

    void Select(int replace) override
    {
        m_server.enter(Op::ShapeSelect, QStringLiteral("ShapeSelect(%1)").arg(replace));
        // Only the presentation's selected shape id changes; the selected slide stays as it was.
        m_server.active().selectedShapeId = m_id;
    }

    void SetAlternativeText(const QString& text) override
    {
        m_server.enter(Op::SetAlternativeText, QStringLiteral("SetAlternativeText(%1)").arg(text));
        // Looked up anew, so once the shape is no longer in the active presentation this throws
        // "The shape was deleted".
        m_server.shapeById(m_id).alternativeText = text;
    }

    void SetTextColor(int rgb) override
    {
        m_server.enter(Op::SetTextColor, QStringLiteral("SetTextColor(%1)").arg(rgb));
        FakeServer::Shape& shape = m_server.shapeById(m_id);
        // Pictures carry a file name and refuse a text colour; only text boxes, whose fileName
        // stays empty, take one.
        if (!shape.fileName.isEmpty())
            throw Automation::Error(
              QStringLiteral("TextFrame : This type of shape cannot have a text frame."));
        // Only the low 24 bits are kept, e.g. 0x7F123456 is stored as 0x123456.
        shape.textColor = rgb & 0xFFFFFF;
    }

private:
    FakeServer& m_server;
    int m_id;
};

class FakeServer::FakeSlide : public Automation::Slide
{
public:
    FakeSlide(FakeServer& server, int id) : m_server(server), m_id(id) {}

    void Select() override
    {
        m_server.enter(Op::SlideSelect, QStringLiteral("SlideSelect"));
        // The existence check follows enter, so the call is logged and counted even when the slide
        // is gone.
        if (!m_server.slideById(m_id))
            throw Automation::Error(QStringLiteral("The slide was deleted"));
        m_server.active().selectedSlideId = m_id;
        // Choosing a slide drops any shape selection, so ShapeSelect has to come after it.
        m_server.active().selectedShapeId = 0;
    }

    void SetAdvanceOnTime(float seconds) override
    {
        m_server.enter(Op::SetAdvanceOnTime,
                       QStringLiteral("SetAdvanceOnTime(%1)").arg(double(seconds)));
        // The range check runs before the slide is looked up, so a negative time fails with the
        // range message even on a deleted slide; zero is accepted.
        if (seconds < 0)
            throw Automation::Error(
              QStringLiteral("SlideShowTransition.AdvanceTime : The specified value is out of "
                             "range."));
        FakeServer::Slide& slide = existing();
        slide.advanceOnTime = true;
        slide.advanceTime = seconds;
    }

    void SetBackgroundFill(int rgb) override
    {
        m_server.enter(Op::SetBackgroundFill, QStringLiteral("SetBackgroundFill(%1)").arg(rgb));
        // Masked to 24 bits as in SetTextColor; existing() throws first when the slide was
        // deleted.
        existing().backgroundFill = rgb & 0xFFFFFF;
    }

private:
    // Resolves the handle's id to its slide in the active presentation, or throws when that slide
    // no longer exists.
    FakeServer::Slide& existing()
    {
        FakeServer::Slide* slide = m_server.slideById(m_id);
        if (!slide)
            throw Automation::Error(QStringLiteral("The slide was deleted"));
        return *slide;
    }

    FakeServer& m_server;
    int m_id;
};

class FakeServer::FakeApplication : public Automation::Application
{
public:
    // Live references are counted so the destructor can tell when the last one goes.
    explicit FakeApplication(FakeServer& server) : m_server(server) { ++m_server.liveApplications; }
    ~FakeApplication() override
    {
        // The instance ends only when its last reference is released and only if Create started it
        // and nothing since gave it a presentation or showed it; Attach never sets
        // m_quitWhenReleased.
        if (--m_server.liveApplications == 0 && m_server.m_quitWhenReleased) {
            // Started for us and never shown: it ends with its last reference.
            m_server.running = false;
            m_server.m_quitWhenReleased = false;
        }
    }

    QString Name() override
    {
        m_server.enter(Op::Name, QStringLiteral("Name"));
        return m_server.name;
    }

    void PresentationsAdd() override
    {
        m_server.enter(Op::PresentationsAdd, QStringLiteral("PresentationsAdd"));
        m_server.presentations.append(Presentation());
        // A presentation keeps the instance running after all references are released.
        m_server.m_quitWhenReleased = false;
        // The new presentation becomes active with no slide selected (id 0), so AddPicture and
        // AddTextbox fail until a slide is selected.
        m_server.activePresentation = int(m_server.presentations.size()) - 1;
    }

    void SetVisible(int value) override
    {
        m_server.enter(Op::SetVisible, QStringLiteral("SetVisible(%1)").arg(value));
        // Any value other than msoFalse counts as shown.
        m_server.visible = value != Automation::msoFalse;
        if (m_server.visible)
            m_server.m_quitWhenReleased = false;
    }

    std::unique_ptr<Automation::Slide> SlidesAdd(int index, int layout) override
    {
        m_server.enter(Op::SlidesAdd, QStringLiteral("SlidesAdd(%1, %2)").arg(index).arg(layout));
        Presentation& presentation = m_server.active();
        // Valid indexes run from 1 to count + 1: with 3 slides, 4 appends and 5 throws.
        if (index < 1 || index > presentation.slides.size() + 1)
            throw Automation::Error(QStringLiteral("Slides.Add : Index out of range"));
        Slide slide;
        // Ids start at 1 and are shared with shapes, so no two items share an id and a selected id
        // of 0 never matches one.
        slide.id = m_server.m_nextId++;
        slide.layout = layout;
        presentation.slides.insert(index - 1, slide);
        // The new slide is not selected; the caller has to Select it before adding shapes.
        return std::make_unique<FakeSlide>(m_server, slide.id);
    }

    float SlideWidth() override
    {
        m_server.enter(Op::SlideWidth, QStringLiteral("SlideWidth"));
        return m_server.active().slideWidth;
    }

    float SlideHeight() override
    {
        m_server.enter(Op::SlideHeight, QStringLiteral("SlideHeight"));
        return m_server.active().slideHeight;
    }

    void SetSlideSize(float width, float height) override
    {
        m_server.enter(
          Op::SetSlideSize,
          QStringLiteral("SetSlideSize(%1, %2)").arg(double(width)).arg(double(height)));
        // PowerPoint takes sides from 1 to 56 inches.
        const auto outOfRange = [](float side) { return side < 72 || side > 4032; };
        // Width is tested first, so when both sides are out of range the message names SlideWidth;
        // e.g. (50, 100) fails on SlideWidth, (100, 5000) on SlideHeight.
        if (outOfRange(width) || outOfRange(height))
            throw Automation::Error(
              QStringLiteral("PageSetup.%1 : The specified value is out of range.")
                .arg(outOfRange(width) ? QStringLiteral("SlideWidth")
                                       : QStringLiteral("SlideHeight")));
        Presentation& presentation = m_server.active();
        presentation.slideWidth = width;
        presentation.slideHeight = height;
    }

    void SetLoopUntilStopped(int value) override
    {
        m_server.enter(Op::SetLoopUntilStopped,
                       QStringLiteral("SetLoopUntilStopped(%1)").arg(value));
        // Every value other than msoFalse is stored as msoTrue, so probes see just two states.
        m_server.active().loopUntilStopped =
          value == Automation::msoFalse ? Automation::msoFalse : Automation::msoTrue;
    }

    int SlidesCount() override
    {
        m_server.enter(Op::SlidesCount, QStringLiteral("SlidesCount"));
        return int(m_server.active().slides.size());
    }

    std::unique_ptr<Automation::Shape> AddPicture(const QString& fileName,
                                                  int linkToFile,
                                                  int saveWithDocument,
                                                  float left,
                                                  float top,
                                                  float width,
                                                  float height) override
    {
        m_server.enter(Op::AddPicture,
                       QStringLiteral("AddPicture(%1, %2, %3, %4, %5, %6, %7)")
                         .arg(fileName)
                         .arg(linkToFile)
                         .arg(saveWithDocument)
                         .arg(double(left))
                         .arg(double(top))
                         .arg(double(width))
                         .arg(double(height)));
        // Throws before the file is measured when no existing slide is selected.
        Slide& slide = m_server.selectedSlide();
        QString why;
        // When NaturalSizeHmm gives no size, it fills `why` and the error carries that reason.
        const std::optional<QSizeF> natural = NaturalSizeHmm(fileName, &why);
        if (!natural)
            throw Automation::Error(
              QStringLiteral("The picture \"%1\" cannot be inserted: %2").arg(fileName, why));
        Shape shape;
        shape.id = m_server.m_nextId++;
        shape.fileName = fileName;
        shape.linkToFile = linkToFile;
        shape.saveWithDocument = saveWithDocument;
        shape.left = left;
        shape.top = top;
        // A negative width or height asks for the picture's natural size, turned from 1/100 mm
        // into points; zero or positive values are kept as given.
        shape.width = width < 0 ? float(HmmToPoints(natural->width())) : width;
        shape.height = height < 0 ? float(HmmToPoints(natural->height())) : height;
        slide.shapes.append(shape);
        return std::make_unique<FakeShape>(m_server, shape.id);
    }

    std::unique_ptr<Automation::Shape> AddTextbox(const QString& text,
                                                  float left,
                                                  float top,
                                                  float width,
                                                  float height,
                                                  float fontSize) override
    {
        m_server.enter(Op::AddTextbox,
                       QStringLiteral("AddTextbox(%1, %2, %3, %4, %5, %6)")
                         .arg(text)
                         .arg(double(left))
                         .arg(double(top))
                         .arg(double(width))
                         .arg(double(height))
                         .arg(double(fontSize)));
        // Like AddPicture, a text box needs a selected slide that still exists.
        Slide& slide = m_server.selectedSlide();
        Shape shape;
        shape.id = m_server.m_nextId++;
        shape.left = left;
        shape.top = top;
        shape.width = width;
        shape.height = height;
        // A text box differs from a picture only by its empty fileName.
        shape.text = text;
        shape.fontSize = fontSize;
        slide.shapes.append(shape);
        return std::make_unique<FakeShape>(m_server, shape.id);
    }

    // Never throws, like every application's.
    void ShowResult() override
    {
        // It skips enter, so it is never counted, never fails by injection and still succeeds
        // after the application is lost.
        m_server.calls.append(QStringLiteral("ShowResult"));
        if (m_server.onCall)
            m_server.onCall(Op::ShowResult);
    }

private:
    FakeServer& m_server;
};

FakeServer::FakeServer() = default;
FakeServer::~FakeServer() = default;

std::unique_ptr<Automation::Application> FakeServer::Create()
{
    // Logged and counted even when the component is not installed.
    enter(Op::Create, QStringLiteral("Create"));
    if (!installed)
        throw Automation::Error(QStringLiteral("ActiveX component can't create object"));
    // A lost instance is replaced by a new process.
    m_gone = false;
    // Only an instance this call starts is ended by releasing it; joining one already running
    // leaves m_quitWhenReleased as it was.
    if (!running)
        m_quitWhenReleased = true;
    running = true;
    return std::make_unique<FakeApplication>(*this);
}

std::unique_ptr<Automation::Application> FakeServer::Attach()
{
    enter(Op::Attach, QStringLiteral("Attach"));
    // After a Lost failure running is false, so Attach fails until Create starts a new instance.
    if (!running)
        throw Automation::Error(QStringLiteral("ActiveX component can't create object"));
    return std::make_unique<FakeApplication>(*this);
}

void FakeServer::failOn(Op op, int nthCall, FailureKind kind, const QString& description)
{
    // Keyed by operation and call number, so a second injection for the same call replaces the
    // first.
    m_injections.insert({ int(op), nthCall }, { kind, description });
}

int FakeServer::callCount(Op op) const
{
    // Zero for an operation never called.
    return m_callCounts.value(int(op));
}

void FakeServer::enter(Op op, const QString& call)
{
    // The order is log, count, onCall, then failures, so failed calls still appear in calls and
    // callCount, and onCall can change the state the call then sees.
    calls.append(call);
    const int count = ++m_callCounts[int(op)];
    if (onCall)
        onCall(op);
    // Once lost, every operation but Create and Attach fails; those two still run so a new
    // instance can be made.
    if (m_gone && op != Op::Create && op != Op::Attach)
        throw Automation::LostError(QStringLiteral("The application is gone"));
    // The count just taken selects the injection, e.g. failOn(Op::SlidesAdd, 2, ...) fires on the
    // second SlidesAdd over the server's life, across all applications.
    const auto injected = m_injections.constFind({ int(op), count });
    if (injected == m_injections.constEnd())
        return;
    // A Lost injection also stops the instance, so later calls throw LostError and Attach fails.
    if (injected->kind == FailureKind::Lost) {
        m_gone = true;
        running = false;
        throw Automation::LostError(injected->description);
    }
    throw Automation::Error(injected->description);
}

FakeServer::Presentation& FakeServer::active()
{
    // Both -1 and a stale index mean no presentation, reported as an error rather than as null.
    if (activePresentation < 0 || activePresentation >= presentations.size())
        throw Automation::Error(QStringLiteral("ActivePresentation : Invalid request. There is "
                                               "no active presentation."));
    return presentations[activePresentation];
}

FakeServer::Slide& FakeServer::selectedSlide()
{
    // A selected id of 0 or of a deleted slide finds nothing and throws.
    Slide* slide = slideById(active().selectedSlideId);
    if (!slide)
        throw Automation::Error(QStringLiteral("Selection (unknown member) : Nothing selected"));
    return *slide;
}

// Returns null rather than throwing so callers choose the message, but active() still throws when
// there is no presentation.
FakeServer::Slide* FakeServer::slideById(int id)
{
    for (Slide& slide : active().slides) {
        if (slide.id == id)
            return &slide;
    }
    return nullptr;
}

FakeServer::Shape& FakeServer::shapeById(int id)
{
    // Every slide is searched, not just the selected one, so a shape handle stays usable after the
    // selection moves.
    for (Slide& slide : active().slides) {
        for (Shape& shape : slide.shapes) {
            if (shape.id == id)
                return shape;
        }
    }
    throw Automation::Error(QStringLiteral("The shape was deleted"));
}

QString FakeServer::describeSlides(bool withPlaces) const
{
    // Reads presentations directly instead of through active(), so it never throws or records a
    // call.
    if (activePresentation < 0)
        return QStringLiteral("no presentation");
    QStringList described;
    for (const Slide& slide : presentations[activePresentation].slides) {
        QStringList pictures;
        for (const Shape& shape : slide.shapes) {
            // baseName drops the folder and everything from the first dot, so /tmp/a.photo.png
            // shows as a; a text box with Hi shows as "Hi".
            QString text = shape.fileName.isEmpty()
                             ? QLatin1Char('"') + shape.text + QLatin1Char('"')
                             : QFileInfo(shape.fileName).baseName();
            if (withPlaces)
                text += QStringLiteral("@%1,%2").arg(double(shape.left)).arg(double(shape.top));
            pictures.append(text);
        }
        described.append(pictures.join(QLatin1Char(' ')));
    }
    // A slide without shapes gives an empty entry, e.g. a slide with picture b.png followed by an
    // empty slide gives "b | ".
    return described.join(QStringLiteral(" | "));
}
