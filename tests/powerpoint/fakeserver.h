#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "powerpoint/automation.h"

// A recording stand-in for the presentation application: one application
// process with presentations, slides, picture shapes, positions and the
// selection, every call recorded, and failures injectable at any operation.
// Pictures are measured with QImageReader, so inserting an unreadable or
// missing file fails as it would in the real application.
class FakeServer : public Automation::Server
{
public:
    enum class Op
    {
        Create,
        Attach,
        Name,
        PresentationsAdd,
        SetVisible,
        SlidesAdd,
        SlideSelect,
        AddPicture,
        AddTextbox,
        ShapeSelect,
        SlideWidth,
        SlideHeight,
        SetAlternativeText,
        SetTextColor,
        SetAdvanceOnTime,
        SetBackgroundFill,
        SetSlideSize,
        SetLoopUntilStopped,
        SlidesCount,
        ShowResult, // never fails
    };
    enum class FailureKind
    {
        Error, // one failed call; the application stays usable
        Lost,  // the application is gone: this and every later call fails
    };

    // A picture, or a text box when it has no file name.
    struct Shape
    {
        int id = 0;
        QString fileName; // as passed to AddPicture
        int linkToFile = 0;
        int saveWithDocument = 0;
        float left = 0; // points
        float top = 0;
        float width = 0;
        float height = 0;
        QString text; // as passed to AddTextbox
        float fontSize = 0;
        QString alternativeText;
        std::optional<int> textColor; // 0x00BBGGRR, once set
    };
    struct Slide
    {
        int id = 0;
        int layout = 0;
        QList<Shape> shapes; // in insertion order
        bool advanceOnTime = false;
        float advanceTime = 0; // seconds
        // A fill of its own instead of the master's, 0x00BBGGRR.
        std::optional<int> backgroundFill;
    };
    struct Presentation
    {
        float slideWidth = 960; // points; PowerPoint's 16:9 default
        float slideHeight = 540;
        int loopUntilStopped = Automation::msoFalse;
        QList<Slide> slides; // in presentation order
        int selectedSlideId = 0;
        int selectedShapeId = 0;
    };

    FakeServer();
    ~FakeServer() override;

    std::unique_ptr<Automation::Application> Create() override;
    std::unique_ptr<Automation::Application> Attach() override;
    Automation::Names names() const override { return applicationNames; }

    // The slides of the active presentation in presentation order, split by
    // " | ", each naming its pictures in insertion order by file name without
    // folder and extension, and its text boxes by their text in quotes;
    // `withPlaces` adds "@left,top" in points to each.
    // "no presentation" when none was added.
    QString describeSlides(bool withPlaces = false) const;

    // Makes the n-th call (1-based, counted over the server's life) of an
    // operation fail with the given kind and description.
    void failOn(Op op, int nthCall, FailureKind kind, const QString& description);
    // How often an operation was called so far, failed calls included.
    int callCount(Op op) const;

    // Create fails every time (the application is not installed).
    bool installed = true;
    // An instance runs: Attach finds it. Create starts one when none runs;
    // that one ends with its last reference unless it got a presentation or
    // was shown, so a second run finds the first run's instance.
    bool running = false;
    // What Name answers.
    QString name = QStringLiteral("Microsoft PowerPoint");

    // Names the server reports; a test may rename the application.
    Automation::Names applicationNames{ QStringLiteral("Microsoft PowerPoint"),
                                        QStringLiteral("PowerPoint"),
                                        QStringLiteral("POWERPNT.EXE"),
                                        QStringLiteral("Ctrl+Alt+Del > Task Manager") };

    // Every call in order, e.g. "SlidesAdd(1, 12)".
    QStringList calls;
    QList<Presentation> presentations;
    int activePresentation = -1; // index into presentations, -1 for none
    bool visible = false;
    // Application references not yet released.
    int liveApplications = 0;
    // Runs at each call, before it takes effect or fails.
    std::function<void(Op)> onCall;

private:
    class FakeApplication;
    class FakeSlide;
    class FakeShape;

    struct Injection
    {
        FailureKind kind;
        QString description;
    };

    // Records the call and throws an injected failure; a gone application
    // fails every call.
    void enter(Op op, const QString& call);
    Presentation& active();
    Slide* slideById(int id);
    // The shape on any slide of the active presentation; throws when the
    // shape is gone.
    Shape& shapeById(int id);
    // The slide selected last, where shapes go.
    Slide& selectedSlide();

    QHash<int, int> m_callCounts;
    QHash<QPair<int, int>, Injection> m_injections;
    bool m_gone = false;
    bool m_quitWhenReleased = false;
    int m_nextId = 1;
};
