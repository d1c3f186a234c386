#pragma once

#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

// The state of one fake PowerPoint session: the presentation it builds, the
// log of every automation call it receives, and the failures it is told to
// give. Its objects (FakeObject) keep a reference to it, so it must outlive
// them; liveObjects() tells whether every reference was released.
class FakePowerPoint
{
public:
    struct Picture
    {
        std::wstring fileName;
        float left;
        float top;
        std::wstring alternativeText;
    };
    // What Shapes.AddTextbox made and what was set on it since.
    struct Textbox
    {
        float left;
        float top;
        float width;
        float height;
        std::wstring text;
        float fontSize = 18; // PowerPoint's own
        long alignment = 1;  // ppAlignLeft
        long autoSize = 1;   // msoAutoSizeShapeToFitText
        long color = 0;      // Font.Color.RGB, 0x00BBGGRR
    };
    struct Slide
    {
        int id;
        std::vector<Picture> pictures;
        std::vector<Textbox> textboxes;
        // SlideShowTransition: advances after AdvanceTime seconds when
        // AdvanceOnTime is true, else on a click.
        long advanceOnTime = 0;
        float advanceTime = 0;
        long followMasterBackground = -1;
        long backgroundSolid = 0;      // Background.Fill.Solid was called
        long backgroundRgb = 0xFFFFFF; // Background.Fill.ForeColor.RGB
    };

    // What Application.Name gives.
    std::wstring name = L"Microsoft PowerPoint";
    // PageSetup.SlideWidth and SlideHeight of the presentation, in points.
    float slideWidth = 960;
    float slideHeight = 540;
    // SlideShowSettings.LoopUntilStopped of the presentation.
    long loopUntilStopped = 0;
    // Non-zero: creating an instance fails with this HRESULT.
    HRESULT creationFailure = S_OK;
    // AddPicture fails as PowerPoint's does when the file is not there.
    bool checkFiles = false;
    // Told of each log entry as it is recorded, before the call acts (the
    // out-of-process server writes them to its file there).
    std::function<void(const std::wstring& entry)> recorded;

    // The n-th call (1-based; 0 for every call) of a member, named with its
    // object as in the object model ("Shapes.AddPicture"), fails with `result`. With a description
    // the failure comes as a server exception (EXCEPINFO), else as the bare HRESULT.
    void failOn(const std::wstring& member,
                int call,
                HRESULT result,
                const std::wstring& description = {});

    // Every call so far, "; " between them, as "Object.Member" for a property
    // read, "Object.Member = value" for a write and "Object.Member(args)" for
    // a method; named arguments as "Name:=value", 32-bit integers plain,
    // singles with "!", strings quoted. Failed calls end in " [failed]".
    std::wstring log() const;
    // The presentation in slide order: "[a.png 0,0 b.png 20,10] [c.png 0,0]";
    // a picture's alternative text follows it as "alt 'text'"; text boxes
    // follow a slide's pictures as "'a.png' 0,16 144x24 12pt centred" (its
    // alignment when not centred, "shrunk" when its text is shrunk to fit it,
    // "rgb 0xBBGGRR" when its colour is not black). A slide that advances by
    // itself starts with "after 5s", one with a background of its own with
    // "solid 0xBBGGRR" ("own" when not solid).
    std::wstring presentation() const;
    static int liveObjects();

    // Used by the fake objects.
    void record(const std::wstring& entry);
    // The failure planned for this call of the member, if any (S_OK if none).
    HRESULT plannedFailure(const std::wstring& member, std::wstring& description);
    bool hasPresentation = false;
    int visible = 0;
    int selectedSlide = 0; // slide id, 0 for none
    std::vector<Slide> slides;
    int nextSlideId = 1;
    static void objectCreated();
    static void objectDestroyed();

private:
    struct Failure
    {
        std::wstring member;
        int call;
        HRESULT result;
        std::wstring description;
    };
    std::vector<std::wstring> m_log;
    std::vector<Failure> m_failures;
    std::vector<std::pair<std::wstring, int>> m_calls;
};
