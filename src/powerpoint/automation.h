#pragma once

#include <QString>
#include <memory>

#include "platform/failure.h"

class PictureHeaderCache;

// The presentation application's automation interface: exactly the operations
// the program uses, so the connection and the insertion logic run against any
// implementation (PowerPoint over COM, Impress over UNO, a recording fake).
namespace Automation {

inline constexpr int msoTrue = -1;
inline constexpr int msoFalse = 0;
inline constexpr int ppLayoutBlank = 12;

// Any failure of the application; description() is the server's text.
class Error : public Failure
{
public:
    using Failure::Failure;
};

// The application is gone: its process died, it stopped answering within the
// call time limit, or the presentation we work on was closed. Every later call
// on the same Application fails the same way.
class LostError : public Error
{
public:
    using Error::Error;
};

// How the application is named to the user and found on the system.
struct Names
{
    // What Application.Name gives for the genuine application
    // ("Microsoft PowerPoint").
    QString expectedName;
    // The application's name in messages ("PowerPoint").
    QString displayName;
    // The process to look for in the system's task tool ("POWERPNT.EXE").
    QString processName;
    // The system's task tool, as the user reaches it
    // ("Ctrl+Alt+Del > Task Manager").
    QString taskManagerPath;
};

class Shape
{
public:
    virtual ~Shape() = default;
    // Shape.Select Replace:=replace (msoTrue: the only selected shape).
    virtual void Select(int replace) = 0;
    // Shape.AlternativeText = text.
    virtual void SetAlternativeText(const QString& text) = 0;
    // Shape.TextFrame.TextRange.Font.Color.RGB = rgb (0x00BBGGRR, as
    // PowerPoint's RGB).
    virtual void SetTextColor(int rgb) = 0;
};

class Slide
{
public:
    virtual ~Slide() = default;
    // Slide.Select: the slide becomes the selection of the active window.
    virtual void Select() = 0;
    // Slide.SlideShowTransition.AdvanceOnTime = msoTrue, .AdvanceTime =
    // seconds.
    virtual void SetAdvanceOnTime(float seconds) = 0;
    // Slide.FollowMasterBackground = msoFalse, then Slide.Background.Fill.Solid
    // and .Fill.ForeColor.RGB = rgb (0x00BBGGRR).
    virtual void SetBackgroundFill(int rgb) = 0;
};

// One Application reference. Destroying it releases the reference; it never
// saves, closes or quits anything in the application.
class Application
{
public:
    virtual ~Application() = default;

    // Application.Name, the default property.
    virtual QString Name() = 0;
    // Application.Presentations.Add with all defaults; the new presentation
    // becomes the active one. The returned presentation is not kept.
    virtual void PresentationsAdd() = 0;
    // Application.Visible = value (msoTrue shows it).
    virtual void SetVisible(int value) = 0;
    // Application.ActivePresentation.Slides.Add Index:=index, Layout:=layout.
    virtual std::unique_ptr<Slide> SlidesAdd(int index, int layout) = 0;
    // Application.ActivePresentation.PageSetup.SlideWidth and SlideHeight:
    // the active presentation's slide size in points.
    virtual float SlideWidth() = 0;
    virtual float SlideHeight() = 0;
    // Application.ActivePresentation.PageSetup.SlideWidth = width,
    // .SlideHeight = height (points).
    virtual void SetSlideSize(float width, float height) = 0;
    // Application.ActivePresentation.SlideShowSettings.LoopUntilStopped =
    // value (msoTrue/msoFalse).
    virtual void SetLoopUntilStopped(int value) = 0;
    // Application.ActivePresentation.Slides.Count.
    virtual int SlidesCount() = 0;
    // Application.ActiveWindow.Selection.SlideRange.Shapes.AddPicture with
    // FileName, LinkToFile, SaveWithDocument, Left, Top, Width, Height (points;
    // -1 for the picture's own size).
    virtual std::unique_ptr<Shape> AddPicture(const QString& fileName,
                                              int linkToFile,
                                              int saveWithDocument,
                                              float left,
                                              float top,
                                              float width,
                                              float height) = 0;
    // Application.ActiveWindow.Selection.SlideRange.Shapes.AddTextbox with
    // Orientation:=msoTextOrientationHorizontal, Left, Top, Width, Height
    // (points), then its text: TextFrame.TextRange.Text = text,
    // Font.Size = fontSize (points), ParagraphFormat.Alignment =
    // ppAlignCenter. The box keeps its size: a text too long for it is
    // shrunk to stay inside (TextFrame2.AutoSize = msoAutoSizeTextToFitShape).
    virtual std::unique_ptr<Shape> AddTextbox(const QString& text,
                                              float left,
                                              float top,
                                              float width,
                                              float height,
                                              float fontSize) = 0;
    // No PowerPoint call: the run is over and waits for its result. An
    // application that built the presentation unseen shows it now, and may
    // take as long as any call; letting go of it later (the program may be
    // ending then) must not wait that long. Never throws; nothing for an
    // application that showed every step.
    virtual void ShowResult() {}
    // No PowerPoint call: whether AddPicture shows a picture upright whose
    // camera Orientation tag is `orientation` (2 to 8), as PowerPoint does
    // with every tag. A picture the application would not show upright is
    // handed to it turned upright beforehand.
    virtual bool TurnsTaggedPicture(int orientation)
    {
        (void)orientation;
        return true;
    }
    // No PowerPoint call: the headers of the run's pictures, read once. An
    // application that needs a picture's header asks them instead of
    // reading the file again; they outlive the application. Nothing by
    // default.
    virtual void UsePictureHeaders(PictureHeaderCache& headers) { (void)headers; }
};

// The automation server "PowerPoint.Application" or its counterpart.
class Server
{
public:
    virtual ~Server() = default;

    // Creates an instance (CoCreateInstance / start the office); throws Error
    // when the application cannot be started.
    virtual std::unique_ptr<Application> Create() = 0;
    // Attaches to the running instance (GetActiveObject); throws Error when
    // none runs.
    virtual std::unique_ptr<Application> Attach() = 0;
    // Whether Create can start the application, decided from its installation
    // where that is possible, so that asking costs no start. By default an
    // instance is created and released at once.
    virtual bool IsInstalled()
    {
        try {
            return Create() != nullptr;
        } catch (...) {
            return false;
        }
    }
    // Loads what IsInstalled could do without: the backend's own code and
    // runtime, once the window shows. False when they do not load; the
    // application then counts as not installed. Nothing is left by default.
    virtual bool Load() { return true; }

    // The application's names; known without starting or loading anything.
    virtual Names names() const = 0;
};

} // namespace Automation
