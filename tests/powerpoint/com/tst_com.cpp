// The COM core against a fake PowerPoint reached through real IDispatch calls:
// the fake is registered in this process under "PowerPoint.Application" for
// the run only, and records every call it gets.
#include "fakeclassfactory.h"
#include "fakeobject.h"
#include "fakepowerpoint.h"
#include "fakeregistration.h"
#include "insertiondriver.h"
#include "plaintest.h"
#include "powerpoint/com/comerror.h"
#include "powerpoint/com/commessagefilter.h"
#include "powerpoint/com/comserver.h"

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Our own class id for the fake; nothing else uses it.
const CLSID fakeClassId = { 0x6b1c0d52,
                            0x7e1a,
                            0x4c3b,
                            { 0x9d, 0x7e, 0x0a, 0x5f, 0x4e, 0x3b, 0x2c, 0x11 } };
// The class id as registry text, handed to FakeRegistration; main registers the class object
// itself under fakeClassId.
const wchar_t fakeClassText[] = L"{6B1C0D52-7E1A-4C3B-9D7E-0A5F4E3B2C11}";
// The fake goes under the real ProgID, which is why main first checks that no class is already
// registered there.
const wchar_t progId[] = L"PowerPoint.Application";

// Exit code of main when the cases are not run because the ProgID is already taken.
constexpr int skipped = 77;

using PlainTest::check;
using PlainTest::utf8;

std::wstring hex(HRESULT result)
{
    wchar_t text[16];
    // Eight hex digits with leading zeros, e.g. S_OK gives "0x00000000"; ten characters plus the
    // null fit in 16.
    std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// The system's own text for an HRESULT, read here independently of the core.
std::wstring systemText(HRESULT result)
{
    wchar_t buffer[512] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr,
                                  static_cast<DWORD>(result),
                                  0,
                                  buffer,
                                  512,
                                  nullptr);
    // System messages end in a line break, which would spoil exact comparison with the core's
    // text, so trailing CR, LF and spaces are cut.
    while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' ||
                          buffer[length - 1] == L' '))
        --length;
    // An HRESULT the system has no text for falls back to "Automation error " and its hex form,
    // e.g. "Automation error 0x00000000".
    return length ? std::wstring(buffer, length) : L"Automation error " + hex(result);
}

// Fake objects still referenced by anyone; every case must end with none.
void checkReleased(const std::string& name)
{
    // A reference left over by the case makes the count non-zero, and the check names that case.
    check(
      name + ": every reference released", std::to_wstring(FakePowerPoint::liveObjects()), L"0");
}

// The log expected from create, Presentations.add and Visible, the start shared by every insertion
// run.
std::wstring start()
{
    return L"Application.Presentations; Presentations.add(); Application.Visible = -1";
}

std::wstring slide()
{
    // Expected calls for one addSlide; like every piece after start(), it begins with "; " so
    // pieces concatenate into the full log.
    return L"; Application.ActivePresentation; Presentation.Slides; Slides.Add(Index:=1, "
           L"Layout:=12); "
           L"Slide.Select()";
}

std::wstring pictureCall(const std::wstring& file, int left, int top)
{
    // Floats are logged with a "!" suffix and integers without, so a Left of 20 appears as
    // "Left:=20!", and the sizes -1 as "-1!".
    return L"; Application.ActiveWindow; DocumentWindow.Selection; Selection.SlideRange; "
           L"SlideRange.Shapes; "
           L"Shapes.AddPicture(FileName:=\"C:\\Pictures\\" +
           file + L"\", LinkToFile:=0, SaveWithDocument:=-1, Left:=" + std::to_wstring(left) +
           L"!, Top:=" + std::to_wstring(top) + L"!, Width:=-1!, Height:=-1!)";
}

std::wstring picture(const std::wstring& file, int left, int top)
{
    return pictureCall(file, left, top) + L"; Shape.Select(Replace:=-1)";
}

// Turns bare names into full paths under C:\Pictures, matching the paths pictureCall expects in
// the log.
std::vector<std::wstring> pictures(std::initializer_list<const wchar_t*> names)
{
    std::vector<std::wstring> paths;
    for (const wchar_t* name : names)
        paths.push_back(std::wstring(L"C:\\Pictures\\") + name);
    return paths;
}

void placements(FakeClassFactory& factory)
{
    struct Row
    {
        const char* name;
        Placement placement;
        std::vector<std::wstring> files;
        int groupSize;
        std::wstring log;
        std::wstring presentation;
    };
    // presentation() lists slides in deck order; since every slide is added at Index 1, the slide
    // added last comes first. Seven pictures in threes therefore read P7 alone, then P4 to P6,
    // then P1 to P3, each group cascading again from 0,0.
    const std::vector<Row> rows = {
        { "all in first slide cascades on one slide",
          Placement::AllInFirstSlide,
          pictures({ L"A.png", L"B.png", L"C.png" }),
          1,
          start() + slide() + picture(L"A.png", 0, 0) + picture(L"B.png", 20, 10) +
            picture(L"C.png", 40, 20),
          L"[A.png 0,0 B.png 20,10 C.png 40,20]" },
        { "one per slide shows the last picture first",
          Placement::OnePerSlide,
          pictures({ L"A.png", L"B.png", L"C.png" }),
          1,
          start() + slide() + picture(L"A.png", 0, 0) + slide() + picture(L"B.png", 0, 0) +
            slide() + picture(L"C.png", 0, 0),
          L"[C.png 0,0] [B.png 0,0] [A.png 0,0]" },
        { "x per slide with three of three adds no spare slide",
          Placement::XPerSlide,
          pictures({ L"A.png", L"B.png", L"C.png" }),
          3,
          start() + slide() + picture(L"A.png", 0, 0) + picture(L"B.png", 20, 10) +
            picture(L"C.png", 40, 20),
          L"[A.png 0,0 B.png 20,10 C.png 40,20]" },
        { "x = 3 groups seven pictures, last group first",
          Placement::XPerSlide,
          pictures({ L"P1.png", L"P2.png", L"P3.png", L"P4.png", L"P5.png", L"P6.png", L"P7.png" }),
          3,
          start() + slide() + picture(L"P1.png", 0, 0) + picture(L"P2.png", 20, 10) +
            picture(L"P3.png", 40, 20) + slide() + picture(L"P4.png", 0, 0) +
            picture(L"P5.png", 20, 10) + picture(L"P6.png", 40, 20) + slide() +
            picture(L"P7.png", 0, 0),
          L"[P7.png 0,0] [P4.png 0,0 P5.png 20,10 P6.png 40,20] [P1.png 0,0 P2.png 20,10 P3.png "
          L"40,20]" },
    };
    for (const Row& row : rows) {
        // Each row gets a fresh session and the factory is pointed at it, so logs and slides do
        // not carry over between rows.
        FakePowerPoint session;
        factory.setSession(&session);
        const std::wstring reports =
          insertPictures(ComServer(progId), row.placement, row.files, row.groupSize);
        check(std::string(row.name) + ": reports", reports, L"");
        check(std::string(row.name) + ": calls", session.log(), row.log);
        check(std::string(row.name) + ": slides", session.presentation(), row.presentation);
        // The driver set Visible to msoTrue, which the fake stores as -1.
        check(std::string(row.name) + ": shown", std::to_wstring(session.visible), L"-1");
        checkReleased(row.name);
    }
}

// What fitting pictures to the slide needs: the slide size read through
// PageSetup, and sizes of our own given to AddPicture.
void slideSizeAndPictureSize(FakeClassFactory& factory)
{
    FakePowerPoint session;
    // The slide size the fake reports when PageSetup is read.
    session.slideWidth = 720;
    session.slideHeight = 405;
    factory.setSession(&session);
    std::wstring size;
    {
        const ComApplication application = ComServer(progId).create();
        application.presentationsAdd();
        const float width = application.slideWidth();
        const float height = application.slideHeight();
        // std::to_wstring of a float prints six decimals, hence "720.000000" in the expected text.
        size = std::to_wstring(width) + L" x " + std::to_wstring(height);
        application.slidesAdd(1, 12).select();
        // An explicit 540 by 405 at left 90 centres the picture on the 720-wide slide: (720 - 540)
        // / 2 = 90.
        application.addPicture(L"C:\\Pictures\\A.png", 0, -1, 90, 0, 540, 405).select(-1);
    }
    check("slide size: read", size, L"720.000000 x 405.000000");
    check("slide size: calls",
          session.log(),
          L"Application.Presentations; Presentations.add(); Application.ActivePresentation; "
          L"Presentation.PageSetup; PageSetup.SlideWidth; Application.ActivePresentation; "
          L"Presentation.PageSetup; PageSetup.SlideHeight" +
            slide() +
            L"; Application.ActiveWindow; DocumentWindow.Selection; Selection.SlideRange; "
            L"SlideRange.Shapes; Shapes.AddPicture(FileName:=\"C:\\Pictures\\A.png\", "
            L"LinkToFile:=0, SaveWithDocument:=-1, Left:=90!, Top:=0!, Width:=540!, "
            L"Height:=405!); Shape.Select(Replace:=-1)");
    checkReleased("slide size");
}

// A caption: a text box under the picture with the file name, centred, at
// the caption's size, the box keeping its size.
void textbox(FakeClassFactory& factory)
{
    FakePowerPoint session;
    factory.setSession(&session);
    {
        const ComApplication application = ComServer(progId).create();
        application.presentationsAdd();
        application.slidesAdd(1, 12).select();
        // Left 0, top 12.5, 144 by 24, font size 12; the expected log shows the autosize, the
        // height set back to 24, the text and the centred alignment that follow.
        application.addTextbox(L"A.png", 0, 12.5f, 144, 24, 12);
    }
    check("text box: calls",
          session.log(),
          L"Application.Presentations; Presentations.add()" + slide() +
            L"; Application.ActiveWindow; DocumentWindow.Selection; Selection.SlideRange; "
            L"SlideRange.Shapes; Shapes.AddTextbox(Orientation:=1, Left:=0!, Top:=12.5!, "
            L"Width:=144!, Height:=24!); Shape.TextFrame2; TextFrame2.AutoSize = 2; Shape.Height "
            L"= 24!; Shape.TextFrame; TextFrame.TextRange; TextRange.Text = \"A.png\"; "
            L"TextRange.Font; Font.Size = 12!; TextRange.ParagraphFormat; "
            L"ParagraphFormat.Alignment = 2");
    check(
      "text box: slides", session.presentation(), L"['A.png' 0,12.5 144x24 12pt centred shrunk]");
    checkReleased("text box");
}

std::wstring deckSlide()
{
    // 2.5 and 3368601 come from the buildDeck arguments below: seconds 2.5 and background
    // 0x336699, which is 3368601 in decimal.
    return L"; Application.ActivePresentation; Presentation.Slides; Slides.Add(Index:=1, "
           L"Layout:=12); Slide.Select(); Slide.SlideShowTransition; "
           L"SlideShowTransition.AdvanceOnTime = -1; SlideShowTransition.AdvanceTime = 2.5!; "
           L"Slide.FollowMasterBackground = 0; Slide.Background; ShapeRange.Fill; "
           L"FillFormat.Solid(); FillFormat.ForeColor; ColorFormat.RGB = 3368601";
}

std::wstring deckPicture(const std::wstring& file)
{
    return L"; Application.ActiveWindow; DocumentWindow.Selection; Selection.SlideRange; "
           L"SlideRange.Shapes; Shapes.AddPicture(FileName:=\"C:\\Pictures\\" +
           file +
           L"\", LinkToFile:=0, SaveWithDocument:=-1, Left:=0!, Top:=0!, Width:=-1!, "
           L"Height:=-1!); Shape.AlternativeText = \"" +
           file + L"\"";
}

std::wstring deckCaption(const std::wstring& file)
{
    // The colour 16777215 is textColor 0xFFFFFF in decimal; it is set through a second TextFrame
    // path after the alignment.
    return L"; Application.ActiveWindow; DocumentWindow.Selection; Selection.SlideRange; "
           L"SlideRange.Shapes; Shapes.AddTextbox(Orientation:=1, Left:=0!, Top:=500!, "
           L"Width:=720!, Height:=24!); Shape.TextFrame2; TextFrame2.AutoSize = 2; Shape.Height "
           L"= 24!; Shape.TextFrame; TextFrame.TextRange; TextRange.Text = \"" +
           file +
           L"\"; TextRange.Font; Font.Size = 12!; TextRange.ParagraphFormat; "
           L"ParagraphFormat.Alignment = 2; Shape.TextFrame; TextFrame.TextRange; TextRange.Font; "
           L"Font.Color; ColorFormat.RGB = 16777215";
}

std::wstring count()
{
    // Expected log of one Slides.Count read, as buildDeck does before the settings and after the
    // last slide.
    return L"; Application.ActivePresentation; Presentation.Slides; Slides.Count";
}

// A deck ready to show: the slide size and the loop before the first slide,
// each slide's timing and background of its own, the picture's alternative
// text and the caption's colour, and the slides counted. A refused call is
// reported with the server's text and the deck goes on; a lost server ends
// it.
void deckSettings(FakeClassFactory& factory)
{
    // A failure code that ComError classifies as not lost (see lostServers); the rows give it the
    // description "refused".
    const HRESULT refused = static_cast<HRESULT>(0x80048240);
    const std::wstring settings =
      L"Application.Presentations; Presentations.add()" + count() +
      L"; Application.ActivePresentation; Presentation.PageSetup; PageSetup.SlideWidth = 720!; "
      L"PageSetup.SlideHeight = 540!; Application.ActivePresentation; "
      L"Presentation.SlideShowSettings; SlideShowSettings.LoopUntilStopped = -1";
    // Slide A is added first and so ends up last; it keeps every setting in the rows that fail on
    // the second call, since that call belongs to slide B.
    const std::wstring slideA = L"[after 2.5s solid 0x336699 A.png 0,0 alt 'A.png' 'A.png' "
                                L"0,500 720x24 12pt centred shrunk rgb 0xFFFFFF]";
    struct Row
    {
        const char* name;
        const wchar_t* member; // fails once; none when null
        HRESULT result;
        std::wstring reports;
        std::wstring log;
        std::wstring presentation;
    };
    // The first Slides.Count reads 0 and the last reads 2, hence " | counted 0 2" after the
    // reports.
    const std::vector<Row> rows = {
        { "every setting lands on its slide, last slide first",
          nullptr,
          S_OK,
          L" | counted 0 2",
          settings + deckSlide() + deckPicture(L"A.png") + deckCaption(L"A.png") + deckSlide() +
            deckPicture(L"B.png") + deckCaption(L"B.png") + count(),
          L"[after 2.5s solid 0x336699 B.png 0,0 alt 'B.png' 'B.png' 0,500 720x24 12pt centred "
          L"shrunk rgb 0xFFFFFF] " +
            slideA },
        { "a refused timing is reported and the slide gets the rest",
          L"SlideShowTransition.AdvanceTime",
          refused,
          L"advance: refused | counted 0 2",
          L"",
          L"[after 0s solid 0x336699 B.png 0,0 alt 'B.png' 'B.png' 0,500 720x24 12pt centred "
          L"shrunk rgb 0xFFFFFF] " +
            slideA },
        { "a refused fill leaves the slide's own background unfilled",
          L"FillFormat.Solid",
          refused,
          L"background: refused | counted 0 2",
          L"",
          L"[after 2.5s own B.png 0,0 alt 'B.png' 'B.png' 0,500 720x24 12pt centred shrunk rgb "
          L"0xFFFFFF] " +
            slideA },
        { "a refused alt text leaves the picture without one",
          L"Shape.AlternativeText",
          refused,
          L"alt: refused | counted 0 2",
          L"",
          L"[after 2.5s solid 0x336699 B.png 0,0 'B.png' 0,500 720x24 12pt centred shrunk rgb "
          L"0xFFFFFF] " +
            slideA },
        { "a lost server while counting ends the deck",
          L"Slides.Count",
          RPC_E_DISCONNECTED,
          L"count: " + systemText(RPC_E_DISCONNECTED) + L" (lost) | counted ",
          L"Application.Presentations; Presentations.add(); Application.ActivePresentation; "
          L"Presentation.Slides; Slides.Count [failed]",
          L"" },
    };
    for (const Row& row : rows) {
        FakePowerPoint session;
        factory.setSession(&session);
        // Slides.Count fails on its first call, so the deck ends before the size is even set and
        // counts stay empty; every other member fails on its second call, slide B's. Only the
        // refused code carries a description; the lost row's is empty and its report falls back to
        // the system's text.
        if (row.member)
            session.failOn(row.member,
                           std::wstring(row.member) == L"Slides.Count" ? 1 : 2,
                           row.result,
                           row.result == refused ? L"refused" : L"");
        // Two pictures on 720 by 540 slides, each advancing after 2.5 seconds, with background
        // 0x336699 and caption colour 0xFFFFFF.
        const std::wstring reports = buildDeck(
          ComServer(progId), pictures({ L"A.png", L"B.png" }), 720, 540, 2.5f, 0x336699, 0xFFFFFF);
        check(std::string(row.name) + ": reports", reports, row.reports);
        // Rows with an empty log leave the call sequence unchecked and check only reports and
        // slides.
        if (!row.log.empty())
            check(std::string(row.name) + ": calls", session.log(), row.log);
        check(std::string(row.name) + ": slides", session.presentation(), row.presentation);
        // Size and loop are checked only in the row without a failure, where every setting must
        // have landed.
        if (!row.member) {
            check(std::string(row.name) + ": slide size",
                  std::to_wstring(session.slideWidth) + L" x " +
                    std::to_wstring(session.slideHeight),
                  L"720.000000 x 540.000000");
            check(
              std::string(row.name) + ": loops", std::to_wstring(session.loopUntilStopped), L"-1");
        }
        checkReleased(row.name);
    }
}

void failingCalls(FakeClassFactory& factory)
{
    const HRESULT refused = static_cast<HRESULT>(0x80048240);
    const HRESULT unavailable = HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);
    // The description the fake returns with the failure; the report must carry it unchanged after
    // the step name.
    const std::wstring notFound =
      L"Shapes.AddPicture : Invalid request.  The specified file wasn't found.";
    struct Row
    {
        const char* name;
        Placement placement;
        const wchar_t* member;
        int call;
        HRESULT result;
        std::wstring description;
        std::wstring reports;
        std::wstring log;
        std::wstring presentation;
    };
    // Call 2 of AddPicture is B.png's. A refused call leaves its place in the cascade or its own
    // slide unused while C.png still follows; a lost one ends the run, so in one per slide B's
    // slide stays empty and C's is never added.
    const std::vector<Row> rows = {
        { "refused picture reports the server's text and the cascade goes on",
          Placement::AllInFirstSlide,
          L"Shapes.AddPicture",
          2,
          refused,
          notFound,
          L"picture: " + notFound,
          start() + slide() + picture(L"A.png", 0, 0) + pictureCall(L"B.png", 20, 10) +
            L" [failed]" + picture(L"C.png", 40, 20),
          L"[A.png 0,0 C.png 40,20]" },
        { "refused picture leaves its own slide empty",
          Placement::OnePerSlide,
          L"Shapes.AddPicture",
          2,
          refused,
          notFound,
          L"picture: " + notFound,
          start() + slide() + picture(L"A.png", 0, 0) + slide() + pictureCall(L"B.png", 0, 0) +
            L" [failed]" + slide() + picture(L"C.png", 0, 0),
          L"[C.png 0,0] [] [A.png 0,0]" },
        { "failure without a description gives the system's message",
          Placement::OnePerSlide,
          L"Shapes.AddPicture",
          2,
          E_ACCESSDENIED,
          L"",
          L"picture: " + systemText(E_ACCESSDENIED),
          start() + slide() + picture(L"A.png", 0, 0) + slide() + pictureCall(L"B.png", 0, 0) +
            L" [failed]" + slide() + picture(L"C.png", 0, 0),
          L"[C.png 0,0] [] [A.png 0,0]" },
        { "disconnected server is lost and ends the run",
          Placement::OnePerSlide,
          L"Shapes.AddPicture",
          2,
          RPC_E_DISCONNECTED,
          L"",
          L"picture: " + systemText(RPC_E_DISCONNECTED) + L" (lost)",
          start() + slide() + picture(L"A.png", 0, 0) + slide() + pictureCall(L"B.png", 0, 0) +
            L" [failed]",
          L"[] [A.png 0,0]" },
        { "unavailable server is lost and ends the run",
          Placement::AllInFirstSlide,
          L"Slide.Select",
          1,
          unavailable,
          L"",
          L"select: " + systemText(unavailable) + L" (lost)",
          start() + L"; Application.ActivePresentation; Presentation.Slides; Slides.Add(Index:=1, "
                    L"Layout:=12); "
                    L"Slide.Select() [failed]",
          L"[]" },
    };
    for (const Row& row : rows) {
        FakePowerPoint session;
        // Call numbers count from 1: Slide.Select with 1 fails the very first select, before any
        // picture.
        session.failOn(row.member, row.call, row.result, row.description);
        factory.setSession(&session);
        const std::wstring reports = insertPictures(
          ComServer(progId), row.placement, pictures({ L"A.png", L"B.png", L"C.png" }));
        check(std::string(row.name) + ": reports", reports, row.reports);
        check(std::string(row.name) + ": calls", session.log(), row.log);
        check(std::string(row.name) + ": slides", session.presentation(), row.presentation);
        checkReleased(row.name);
    }
}

void failingCreation(FakeClassFactory& factory, FakeRegistration& registration)
{
    struct Row
    {
        const char* name;
        bool registered;
        HRESULT creationFailure;
        HRESULT expected;
    };
    // The first row removes the registration, so the ProgID has no class and COM answers
    // CO_E_CLASSSTRING; the others keep it and make the fake's own creation fail with the given
    // code.
    const std::vector<Row> rows = {
        { "not installed: no such class", false, S_OK, CO_E_CLASSSTRING },
        { "installed but cannot start", true, CO_E_SERVER_EXEC_FAILURE, CO_E_SERVER_EXEC_FAILURE },
        { "installed but out of memory", true, E_OUTOFMEMORY, E_OUTOFMEMORY },
    };
    for (const Row& row : rows) {
        FakePowerPoint session;
        // S_OK lets the fake create normally; that row relies on the missing registration instead.
        session.creationFailure = row.creationFailure;
        factory.setSession(&session);
        if (!row.registered)
            registration.remove();
        std::wstring outcome = L"created";
        try {
            ComServer(progId).create();
        } catch (const ComError& error) {
            outcome = hex(error.result()) + L" " + error.description();
        }
        // The error's text must be the system's own message for the code, read independently by
        // systemText.
        check(std::string(row.name) + ": error",
              outcome,
              hex(row.expected) + L" " + systemText(row.expected));
        const std::wstring reports =
          insertPictures(ComServer(progId), Placement::OnePerSlide, pictures({ L"A.png" }));
        // A failed create gives a single "start:" report and the fake logs no call, hence nothing
        // after " | ".
        check(std::string(row.name) + ": one report, no call",
              reports + L" | " + session.log(),
              L"start: " + systemText(row.expected) + L" | ");
        // The registration is restored at once, since every later case resolves the ProgID again.
        if (!row.registered)
            check(std::string(row.name) + ": registered again",
                  registration.add() ? L"yes" : L"no",
                  L"yes");
        checkReleased(row.name);
    }
}

// The running-test of the program: attach, then compare Name exactly.
bool isRunning(const ComServer& server)
{
    try {
        // The comparison is exact and case-sensitive, so "Microsoft Powerpoint" is no match; any
        // ComError from attach counts as not running.
        return server.attach().name() == L"Microsoft PowerPoint";
    } catch (const ComError&) {
        return false;
    }
}

void attaching()
{
    struct Row
    {
        const char* name;
        bool running;
        std::wstring applicationName;
        std::wstring outcome;
        bool found;
    };
    const std::vector<Row> rows = {
        { "none running: attach fails",
          false,
          L"Microsoft PowerPoint",
          hex(MK_E_UNAVAILABLE) + L" " + systemText(MK_E_UNAVAILABLE),
          false },
        { "running: attach reads Name",
          true,
          L"Microsoft PowerPoint",
          L"Microsoft PowerPoint | Application.Name",
          true },
        { "running under another letter case is not PowerPoint",
          true,
          L"Microsoft Powerpoint",
          L"Microsoft Powerpoint | Application.Name",
          false },
        { "running under another name is not PowerPoint",
          true,
          L"Impostor Slides",
          L"Impostor Slides | Application.Name",
          false },
    };
    for (const Row& row : rows) {
        FakePowerPoint session;
        session.name = row.applicationName;
        DWORD cookie = 0;
        if (row.running) {
            // The fake application is entered in the running object table under fakeClassId, the
            // class the registered ProgID resolves to.
            IDispatch* application = new FakeObject(session, FakeObject::Kind::Application);
            const HRESULT result =
              RegisterActiveObject(application, fakeClassId, ACTIVEOBJECT_STRONG, &cookie);
            // A strong registration holds its own reference, so ours can go at once; the object
            // then lives until RevokeActiveObject.
            application->Release();
            check(std::string(row.name) + ": registered as running", hex(result), hex(S_OK));
        }
        std::wstring outcome;
        try {
            const ComServer server(progId);
            const std::wstring name = server.attach().name();
            // The log is read before isRunning runs, so it shows only the single Name read of this
            // attach.
            outcome = name + L" | " + session.log();
        } catch (const ComError& error) {
            outcome = hex(error.result()) + L" " + error.description();
        }
        check(std::string(row.name) + ": outcome", outcome, row.outcome);
        check(std::string(row.name) + ": running-test",
              isRunning(ComServer(progId)) ? L"true" : L"false",
              row.found ? L"true" : L"false");
        // Revoked before checkReleased, since the table's reference would otherwise keep the fake
        // alive.
        if (row.running)
            RevokeActiveObject(cookie, nullptr);
        checkReleased(row.name);
    }
}

void busyAndSilentServers()
{
    // The server installs it for the thread while it lives.
    bool installed = false;
    {
        const ComServer server(progId);
        IMessageFilter* current = nullptr;
        // Registering null swaps out the thread's current filter and hands it back; registering it
        // again restores it, so the filter is read without being changed.
        CoRegisterMessageFilter(nullptr, &current);
        CoRegisterMessageFilter(current, nullptr);
        installed = current != nullptr;
        // The returned filter carries a reference that is ours to release.
        if (current)
            current->Release();
    }
    IMessageFilter* afterwards = nullptr;
    CoRegisterMessageFilter(nullptr, &afterwards);
    CoRegisterMessageFilter(afterwards, nullptr);
    check("a server installs a message filter and removes it",
          std::wstring(installed ? L"installed" : L"none") + L", then " +
            (afterwards ? L"left" : L"none"),
          L"installed, then none");
    if (afterwards)
        afterwards->Release();

    ComMessageFilter filter;
    // The rows call the filter directly with chosen elapsed times and no server: at limit - 1 a
    // pending call still waits, at limit it is cancelled.
    const DWORD limit = ComMessageFilter::callTimeLimit;
    // An answer of -1 from RetryRejectedCall, 4294967295 as a DWORD, tells COM to cancel the call
    // instead of retrying.
    const std::wstring giveUp = std::to_wstring(static_cast<DWORD>(-1));
    struct Row
    {
        const char* name;
        DWORD answer;
        std::wstring expected;
    };
    const std::vector<Row> rows = {
        { "busy server is asked again shortly",
          filter.RetryRejectedCall(nullptr, 1000, SERVERCALL_RETRYLATER),
          std::to_wstring(ComMessageFilter::retryDelay) },
        { "busy server is given up at the time limit",
          filter.RetryRejectedCall(nullptr, limit, SERVERCALL_RETRYLATER),
          giveUp },
        { "refusing server is given up at once",
          filter.RetryRejectedCall(nullptr, 0, SERVERCALL_REJECTED),
          giveUp },
        { "waiting call lets the window repaint",
          filter.MessagePending(nullptr, limit - 1, PENDINGTYPE_TOPLEVEL),
          std::to_wstring(PENDINGMSG_WAITDEFPROCESS) },
        { "silent server's call is cancelled at the time limit",
          filter.MessagePending(nullptr, limit, PENDINGTYPE_TOPLEVEL),
          std::to_wstring(PENDINGMSG_CANCELCALL) },
    };
    for (const Row& row : rows)
        check(row.name, std::to_wstring(row.answer), row.expected);
}

// The id of the next timer message of this thread, or 0 when none comes
// within the time limit.
UINT_PTR nextTimer(DWORD limitMs)
{
    // A fixed deadline rather than a fixed wait, so the total stays within limitMs however often
    // other wake-ups repeat the loop.
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    MSG message;
    while (!PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return 0;
        // Sleeps until a timer message is queued or the deadline passes; the loop then peeks
        // again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_TIMER);
    }
    return message.wParam;
}

void alarmDuringCalls()
{
    // A call that waits on a silent server must still see a message now and
    // then, so the filter can give it up; no alarm, no message. A short period
    // keeps the test quick; a timer of the same period set after the alarm
    // shows it has stopped: that timer rings, the alarm's does not.
    const UINT periodMs = 10;
    const DWORD limitMs = 10000;
    UINT_PTR alarmTimer = 0;
    bool rangAgain = false;
    {
        // While the alarm lives, two rings with the same timer id show that it repeats.
        const ComMessageFilter::Alarm alarm(periodMs);
        alarmTimer = nextTimer(limitMs);
        rangAgain = alarmTimer != 0 && nextTimer(limitMs) == alarmTimer;
    }
    const UINT_PTR reference = SetTimer(nullptr, 0, periodMs, nullptr);
    bool quiet = true;
    // Timers with other ids are skipped; the alarm's id, or no timer within the limit, before the
    // reference rings counts as still ringing.
    for (UINT_PTR timer = nextTimer(limitMs); timer != reference; timer = nextTimer(limitMs)) {
        if (timer == 0 || timer == alarmTimer) {
            quiet = false;
            break;
        }
    }
    // Killed so the reference timer cannot fire into the later cases on this thread.
    KillTimer(nullptr, reference);
    check("an alarm wakes a waiting call every period and stops with it",
          std::wstring(alarmTimer != 0 && rangAgain ? L"rang" : L"silent") + L", then " +
            (quiet ? L"quiet" : L"ringing"),
          L"rang, then quiet");
    bool defaultRang = false;
    {
        // Default period; any timer within ten seconds counts as a ring.
        const ComMessageFilter::Alarm alarm;
        defaultRang = nextTimer(limitMs) != 0;
    }
    check("an alarm of the default period rings",
          std::wstring(defaultRang ? L"rang" : L"silent"),
          L"rang");
}

void apartments()
{
    // A worker already in the multithreaded apartment keeps it: the server
    // neither fails there nor ends COM for the thread when it goes.
    std::wstring outcome;
    std::thread worker([&outcome] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        try {
            {
                const ComServer server(progId);
            }
            APTTYPE type;
            APTTYPEQUALIFIER qualifier;
            // Read after the server's scope has ended, so the check covers its destructor too.
            const HRESULT result = CoGetApartmentType(&type, &qualifier);
            outcome =
              SUCCEEDED(result) && type == APTTYPE_MTA ? L"still multithreaded" : L"changed";
        } catch (const ComError& error) {
            outcome = error.description();
        }
        // Balances the worker's own CoInitializeEx, which the server leaves in place.
        CoUninitialize();
    });
    worker.join();
    check("a multithreaded thread keeps its apartment", outcome, L"still multithreaded");

    // On a thread COM does not know yet, the server makes it single-threaded
    // for its life and ends COM there afterwards.
    std::thread fresh([&outcome] {
        APTTYPE type;
        APTTYPEQUALIFIER qualifier;
        std::wstring during;
        {
            const ComServer server(progId);
            during = SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && type == APTTYPE_STA
                       ? L"single-threaded"
                       : L"other";
        }
        // CO_E_NOTINITIALIZED here means the server's destructor ended COM on the thread.
        const HRESULT after = CoGetApartmentType(&type, &qualifier);
        outcome = during + L", then " + (after == CO_E_NOTINITIALIZED ? L"none" : L"still joined");
    });
    fresh.join();
    check("a fresh thread joins a single-threaded apartment for the server's life",
          outcome,
          L"single-threaded, then none");
}

void lostServers()
{
    struct Row
    {
        const char* name;
        HRESULT result;
        bool lost;
    };
    const std::vector<Row> rows = {
        { "disconnected", RPC_E_DISCONNECTED, true },
        { "server died", RPC_E_SERVER_DIED, true },
        { "object not connected", CO_E_OBJNOTCONNECTED, true },
        { "RPC server unavailable", HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE), true },
        { "RPC call failed", HRESULT_FROM_WIN32(RPC_S_CALL_FAILED), true },
        { "busy past the limit", RPC_E_CALL_REJECTED, true },
        { "silent past the limit", RPC_E_CALL_CANCELED, true },
        { "refused picture", static_cast<HRESULT>(0x80048240), false },
        { "access denied", E_ACCESSDENIED, false },
        { "unknown name", DISP_E_UNKNOWNNAME, false },
    };
    // fromResult classifies a bare HRESULT without any call, so each row's lost flag is checked
    // against the code alone.
    for (const Row& row : rows)
        check(std::string("lost kind: ") + row.name,
              ComError::fromResult(row.result).lost() ? L"lost" : L"error",
              row.lost ? L"lost" : L"error");
}

bool powerPointAlreadyRegistered()
{
    CLSID existing;
    // Any class already behind the ProgID, before the fake registers its own.
    return SUCCEEDED(CLSIDFromProgID(progId, &existing));
}

} // namespace

int main()
{
    // The main thread is single-threaded; the fake's class object is registered here, and every
    // case except the two threads in apartments runs on this thread.
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(initialised)) {
        std::printf("COM cannot start here: %s\n", utf8(systemText(initialised)).c_str());
        return 1;
    }
    // Never shadow a real PowerPoint, even for a moment.
    if (powerPointAlreadyRegistered()) {
        std::printf("skipped: PowerPoint.Application is registered on this machine\n");
        CoUninitialize();
        return skipped;
    }
    {
        FakeClassFactory factory;
        // The constructor already added; add() removes, rewrites and reports whether COM now
        // resolves the ProgID to the fake.
        FakeRegistration registration(progId, fakeClassText);
        check("fake class id under PowerPoint.Application",
              registration.add() ? L"yes" : L"no",
              L"yes");
        DWORD cookie = 0;
        // Registered for local-server activation with REGCLS_MULTIPLEUSE, so the one factory can
        // serve every create the cases make.
        const HRESULT registered = CoRegisterClassObject(
          fakeClassId, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
        check("fake class registered", hex(registered), hex(S_OK));
        if (SUCCEEDED(registered)) {
            placements(factory);
            slideSizeAndPictureSize(factory);
            textbox(factory);
            deckSettings(factory);
            failingCalls(factory);
            // Leaves the registration in place again, which the later cases that build a ComServer
            // rely on.
            failingCreation(factory, registration);
            attaching();
            busyAndSilentServers();
            alarmDuringCalls();
            apartments();
            lostServers();
            // The factory's session pointer is cleared before revocation, since the last case's
            // session no longer exists.
            factory.setSession(nullptr);
            CoRevokeClassObject(cookie);
        }
    }
    CoUninitialize();
    return PlainTest::summary();
}
