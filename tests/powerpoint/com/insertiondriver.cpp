/*
 * Replays against a ComServer the call sequences of picture insertion and of deck building, and
 * collects a text report of each failed step instead of stopping. Each call goes through
 * Run::step, which turns a ComError into a report entry and stops the caller only when the error
 * marks the server as lost. The application, slides and shapes are held in std::optional, so a
 * step whose creation threw leaves them empty and the dependent steps skip their calls.
 */
#include "insertiondriver.h"

#include "powerpoint/com/comerror.h"

#include <optional>

namespace {

constexpr int msoTrue = -1;
constexpr int msoFalse = 0;
constexpr int ppLayoutBlank = 12;

class Run
{
public:
    // Runs one step; false when the server is lost and the run must end.
    template<class Step>
    bool step(const wchar_t* name, Step action)
    {
        try {
            action();
        } catch (const ComError& error) {
            // Entries are joined with "; " only after the first, e.g. "picture: X; select: Y
            // (lost)".
            m_reports += (m_reports.empty() ? L"" : L"; ") + std::wstring(name) + L": " +
                         error.description() + (error.lost() ? L" (lost)" : L"");
            // A non-lost error still lets the next step run; only a lost server returns false.
            return !error.lost();
        }
        return true;
    }
    std::wstring reports() const { return m_reports; }

private:
    std::wstring m_reports;
};

} // namespace

std::wstring insertPictures(const ComServer& server,
                            Placement placement,
                            const std::vector<std::wstring>& files,
                            int groupSize)
{
    Run run;
    std::optional<ComApplication> application;
    // The extra !application check ends the run if start failed without a lost server, since no
    // later call would have an object to use.
    if (!run.step(L"start",
                  [&] {
                      application.emplace(server.create());
                      application->presentationsAdd();
                  }) ||
        !application)
        return run.reports();
    if (!run.step(L"visible", [&] { application->setVisible(msoTrue); }))
        return run.reports();

    float left = 0;
    float top = 0;
    std::optional<ComSlide> slide;
    // Adds a slide, then selects it; the && skips select only when adding reported a lost server.
    auto addSlide = [&] {
        return run.step(L"slide", [&] {
            slide.emplace(application->slidesAdd(1, ppLayoutBlank));
        }) && run.step(L"select", [&] {
            if (slide)
                slide->select();
        });
    };
    auto insert = [&](const std::wstring& file) {
        return run.step(L"picture", [&] {
            // Uses the shared left and top, so pictures on one slide cascade; the returned shape
            // is selected at once and not kept.
            application->addPicture(file, msoFalse, msoTrue, left, top, -1, -1).select(msoTrue);
        });
    };

    const int count = static_cast<int>(files.size());
    switch (placement) {
        case Placement::AllInFirstSlide:
            if (!addSlide())
                break;
            for (const std::wstring& file : files) {
                if (!insert(file))
                    break;
                top += 10;
                left += 20;
            }
            break;
        case Placement::OnePerSlide:
            for (const std::wstring& file : files) {
                // Emptied before adding so that, if Slides.Add throws, select finds no slide
                // instead of selecting the previous one.
                slide.reset();
                if (!addSlide() || !insert(file))
                    break;
            }
            break;
        case Placement::XPerSlide: {
            int onSlide = 1;
            if (!addSlide())
                break;
            for (int index = 1; index <= count; ++index) {
                if (!insert(files[static_cast<size_t>(index - 1)]))
                    break;
                top += 10;
                left += 20;
                // onSlide counts the pictures already on the current slide: with groupSize 3 and
                // seven files, new slides start after files 3 and 6, and file 7 sits alone. A
                // groupSize of 1 or less starts a new slide after every picture.
                if (groupSize <= onSlide) {
                    // No slide follows the last file, so three files in groups of three make a
                    // single slide.
                    if (index < count) {
                        slide.reset();
                        if (!addSlide())
                            break;
                        onSlide = 1;
                        top = 0;
                        left = 0;
                    }
                } else {
                    ++onSlide;
                }
            }
            break;
        }
    }
    return run.reports();
}

std::wstring buildDeck(const ComServer& server,
                       const std::vector<std::wstring>& files,
                       float width,
                       float height,
                       float seconds,
                       int background,
                       int textColor)
{
    Run run;
    std::wstring counts;
    std::optional<ComApplication> application;
    // Appends Slides.Count to the space-separated counts, e.g. "0 2" for a deck read before and
    // after two slides.
    auto count = [&] {
        return run.step(L"count", [&] {
            counts += (counts.empty() ? L"" : L" ") + std::to_wstring(application->slidesCount());
        });
    };
    auto finish = [&] { return run.reports() + L" | counted " + counts; };
    if (!run.step(L"start",
                  [&] {
                      application.emplace(server.create());
                      application->presentationsAdd();
                  }) ||
        !application || !count() ||
        !run.step(L"size", [&] { application->setSlideSize(width, height); }) ||
        !run.step(L"loop", [&] { application->setLoopUntilStopped(msoTrue); }))
        return finish();
    for (const std::wstring& file : files) {
        // find_last_of gives npos when there is no backslash, and npos + 1 wraps to 0, so the
        // whole path is kept as the name.
        const std::wstring name = file.substr(file.find_last_of(L'\\') + 1);
        std::optional<ComSlide> slide;
        std::optional<ComShape> picture;
        std::optional<ComShape> caption;
        // The chain goes on past refused steps, since step returns true for them; only a lost
        // server stops it and ends the deck.
        const bool going = run.step(L"slide", [&] {
            slide.emplace(application->slidesAdd(1, ppLayoutBlank));
        }) && run.step(L"select", [&] {
            if (slide)
                slide->select();
        }) && run.step(L"advance", [&] {
            if (slide)
                slide->setAdvanceOnTime(seconds);
        }) && run.step(L"background", [&] {
            if (slide)
                slide->setBackgroundFill(background);
        }) && run.step(L"picture", [&] {
            picture.emplace(application->addPicture(file, msoFalse, msoTrue, 0, 0, -1, -1));
        }) && run.step(L"alt", [&] {
            if (picture)
                picture->setAlternativeText(name);
        }) && run.step(L"caption", [&] {
            // The caption's box is fixed at left 0, top 500, 720 wide and 24 high in 12-point
            // text, whatever slide size was set.
            caption.emplace(application->addTextbox(name, 0, 500, 720, 24, 12));
        }) && run.step(L"color", [&] {
            if (caption)
                caption->setTextColor(textColor);
        });
        if (!going)
            return finish();
    }
    count();
    return finish();
}
