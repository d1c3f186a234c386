/*
 * Keeps one fake PowerPoint session's records and turns them into text for tests. record appends
 * each automation call to the log and then tells the recorded callback. log and presentation
 * flatten the log and the slide state into single strings. plannedFailure counts calls per member
 * and matches them against failures added by failOn. objectCreated and objectDestroyed keep one
 * live-object count shared by every session in the process.
 */
#include "fakepowerpoint.h"

#include <cwchar>

namespace {

// One count for the whole process, not per session, so liveObjects() is static.
int liveCount = 0;

std::wstring number(float value)
{
    wchar_t text[32];
    // %g drops trailing zeros: 12.5f gives "12.5" and 960 gives "960".
    std::swprintf(text, sizeof text / sizeof text[0], L"%g", static_cast<double>(value));
    return text;
}

std::wstring rgb(long value)
{
    wchar_t text[16];
    // Padded to six hex digits, so 255 gives "0x0000FF".
    std::swprintf(
      text, sizeof text / sizeof text[0], L"0x%06lX", static_cast<unsigned long>(value));
    return text;
}

} // namespace

void FakePowerPoint::failOn(const std::wstring& member,
                            int call,
                            HRESULT result,
                            const std::wstring& description)
{
    m_failures.push_back({ member, call, result, description });
}

std::wstring FakePowerPoint::log() const
{
    std::wstring text;
    for (const std::wstring& entry : m_log)
        text += (text.empty() ? L"" : L"; ") + entry;
    return text;
}

std::wstring FakePowerPoint::presentation() const
{
    std::wstring text;
    for (const Slide& slide : slides) {
        std::wstring pictures;
        auto add = [&pictures](const std::wstring& part) {
            pictures += (pictures.empty() ? L"" : L" ") + part;
        };
        if (slide.advanceOnTime)
            add(L"after " + number(slide.advanceTime) + L"s");
        if (!slide.followMasterBackground)
            add(slide.backgroundSolid ? L"solid " + rgb(slide.backgroundRgb) : L"own");
        for (const Picture& picture : slide.pictures) {
            // Only the name after the last backslash is shown: "dir\a.png" gives "a.png".
            const size_t slash = picture.fileName.find_last_of(L'\\');
            const std::wstring file =
              slash == std::wstring::npos ? picture.fileName : picture.fileName.substr(slash + 1);
            add(file + L" " + number(picture.left) + L"," + number(picture.top));
            if (!picture.alternativeText.empty())
                add(L"alt '" + picture.alternativeText + L"'");
        }
        for (const Textbox& box : slide.textboxes) {
            add(L"'" + box.text + L"' " + number(box.left) + L"," + number(box.top) + L" " +
                number(box.width) + L"x" + number(box.height) + L" " + number(box.fontSize) +
                L"pt" +
                (box.alignment == 2 ? L" centred" : L" aligned " + std::to_wstring(box.alignment)) +
                (box.autoSize == 2 ? L" shrunk" : L"") +
                (box.color != 0 ? L" rgb " + rgb(box.color) : L""));
        }
        // A slide with nothing to report still shows as "[]".
        text += (text.empty() ? L"[" : L" [") + pictures + L"]";
    }
    return text;
}

int FakePowerPoint::liveObjects()
{
    return liveCount;
}

void FakePowerPoint::record(const std::wstring& entry)
{
    m_log.push_back(entry);
    // The entry is already in m_log when the callback runs.
    if (recorded)
        recorded(entry);
}

HRESULT FakePowerPoint::plannedFailure(const std::wstring& member, std::wstring& description)
{
    // The count rises before failures are checked, so a member's first call is call 1 and a new
    // member starts with 1.
    int calls = 1;
    bool counted = false;
    for (auto& [called, count] : m_calls) {
        if (called == member) {
            calls = ++count;
            counted = true;
        }
    }
    if (!counted)
        m_calls.emplace_back(member, 1);
    for (const Failure& failure : m_failures) {
        // The first match in failOn order wins, and call 0 matches every call.
        if (failure.member == member && (failure.call == 0 || failure.call == calls)) {
            description = failure.description;
            return failure.result;
        }
    }
    return S_OK;
}

void FakePowerPoint::objectCreated()
{
    ++liveCount;
}

void FakePowerPoint::objectDestroyed()
{
    --liveCount;
}
