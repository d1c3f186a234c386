/*
 * Imitates, through IDispatch, the part of PowerPoint's automation model that the program drives.
 * Each object holds a kind and, where needed, a slide id, textbox index and picture index, which
 * point into the shared FakePowerPoint state by value rather than into its vectors. GetIDsOfNames
 * resolves names against the members table without regard to case and remembers the caller's
 * spelling. Invoke checks the call against the table, sorts the arguments into slots, logs a line
 * to the state, applies any failure the state plans, and then calls act. act reads or changes the
 * state, hands out child objects through returnObject, and reports errors through EXCEPINFO.
 */
#include "fakeobject.h"

#include <oleauto.h>

#include <cwchar>
#include <type_traits>
#include <vector>

namespace {

// How Invoke lets a member be called: a put needs ReadWrite, and a get without DISPATCH_METHOD is
// refused for Method members.
enum class Access
{
    Read,
    ReadWrite,
    Method
};

// One row of the object model. Ids repeat across kinds, so a member is found by kind and id
// together.
struct Member
{
    FakeObject::Kind kind;
    const wchar_t* name;
    DISPID id;
    Access access;
    std::vector<const wchar_t*> arguments; // in declaration order; DISPID = position + 1
};

using Kind = FakeObject::Kind;

// The part of PowerPoint's object model the program uses. Application.Name
// is the default member, as in PowerPoint.
const std::vector<Member>& members()
{
    // Built once, on first use. Argument names matter only for named arguments; positional ones go
    // by their place in the list.
    static const std::vector<Member> table = {
        { Kind::Application, L"Name", DISPID_VALUE, Access::Read, {} },
        { Kind::Application, L"Presentations", 1, Access::Read, {} },
        { Kind::Application, L"Visible", 2, Access::ReadWrite, {} },
        { Kind::Application, L"ActivePresentation", 3, Access::Read, {} },
        { Kind::Application, L"ActiveWindow", 4, Access::Read, {} },
        { Kind::Presentations, L"Add", 1, Access::Method, { L"WithWindow" } },
        { Kind::Presentation, L"Slides", 1, Access::Read, {} },
        { Kind::Presentation, L"PageSetup", 2, Access::Read, {} },
        { Kind::Presentation, L"SlideShowSettings", 3, Access::Read, {} },
        { Kind::PageSetup, L"SlideWidth", 1, Access::ReadWrite, {} },
        { Kind::PageSetup, L"SlideHeight", 2, Access::ReadWrite, {} },
        { Kind::SlideShowSettings, L"LoopUntilStopped", 1, Access::ReadWrite, {} },
        { Kind::Slides, L"Add", 1, Access::Method, { L"Index", L"Layout" } },
        { Kind::Slides, L"Count", 2, Access::Read, {} },
        { Kind::Slide, L"Select", 1, Access::Method, {} },
        { Kind::Slide, L"SlideShowTransition", 2, Access::Read, {} },
        { Kind::Slide, L"FollowMasterBackground", 3, Access::ReadWrite, {} },
        { Kind::Slide, L"Background", 4, Access::Read, {} },
        { Kind::SlideShowTransition, L"AdvanceOnTime", 1, Access::ReadWrite, {} },
        { Kind::SlideShowTransition, L"AdvanceTime", 2, Access::ReadWrite, {} },
        { Kind::Background, L"Fill", 1, Access::Read, {} },
        { Kind::FillFormat, L"Solid", 1, Access::Method, {} },
        { Kind::FillFormat, L"ForeColor", 2, Access::Read, {} },
        { Kind::ColorFormat, L"RGB", 1, Access::ReadWrite, {} },
        { Kind::DocumentWindow, L"Selection", 1, Access::Read, {} },
        { Kind::Selection, L"SlideRange", 1, Access::Read, {} },
        { Kind::SlideRange, L"Shapes", 1, Access::Read, {} },
        { Kind::Shapes,
          L"AddPicture",
          1,
          Access::Method,
          { L"FileName",
            L"LinkToFile",
            L"SaveWithDocument",
            L"Left",
            L"Top",
            L"Width",
            L"Height" } },
        { Kind::Shapes,
          L"AddTextbox",
          2,
          Access::Method,
          { L"Orientation", L"Left", L"Top", L"Width", L"Height" } },
        { Kind::Shape, L"Select", 1, Access::Method, { L"Replace" } },
        { Kind::Shape, L"TextFrame", 2, Access::Read, {} },
        { Kind::Shape, L"TextFrame2", 3, Access::Read, {} },
        { Kind::Shape, L"Height", 4, Access::ReadWrite, {} },
        { Kind::Shape, L"AlternativeText", 5, Access::ReadWrite, {} },
        { Kind::TextFrame, L"TextRange", 1, Access::Read, {} },
        { Kind::TextFrame2, L"AutoSize", 1, Access::ReadWrite, {} },
        { Kind::TextRange, L"Text", 1, Access::ReadWrite, {} },
        { Kind::TextRange, L"Font", 2, Access::Read, {} },
        { Kind::TextRange, L"ParagraphFormat", 3, Access::Read, {} },
        { Kind::Font, L"Size", 1, Access::ReadWrite, {} },
        { Kind::Font, L"Color", 2, Access::Read, {} },
        { Kind::ParagraphFormat, L"Alignment", 1, Access::ReadWrite, {} },
    };
    return table;
}

// Names kinds in log lines and in planned-failure keys. Background appears as ShapeRange, so its
// entries read ShapeRange.Fill.
const wchar_t* kindName(Kind kind)
{
    switch (kind) {
        case Kind::Application:
            return L"Application";
        case Kind::Presentations:
            return L"Presentations";
        case Kind::Presentation:
            return L"Presentation";
        case Kind::PageSetup:
            return L"PageSetup";
        case Kind::SlideShowSettings:
            return L"SlideShowSettings";
        case Kind::Slides:
            return L"Slides";
        case Kind::Slide:
            return L"Slide";
        case Kind::SlideShowTransition:
            return L"SlideShowTransition";
        case Kind::Background:
            return L"ShapeRange";
        case Kind::FillFormat:
            return L"FillFormat";
        case Kind::ColorFormat:
            return L"ColorFormat";
        case Kind::DocumentWindow:
            return L"DocumentWindow";
        case Kind::Selection:
            return L"Selection";
        case Kind::SlideRange:
            return L"SlideRange";
        case Kind::Shapes:
            return L"Shapes";
        case Kind::Shape:
            return L"Shape";
        case Kind::TextFrame:
            return L"TextFrame";
        case Kind::TextFrame2:
            return L"TextFrame2";
        case Kind::TextRange:
            return L"TextRange";
        case Kind::Font:
            return L"Font";
        case Kind::ParagraphFormat:
            return L"ParagraphFormat";
    }
    // Reached only for a value outside the enum.
    return L"?";
}

// Linear search. It returns null when the kind has no member with that id, which Invoke reports as
// member not found.
const Member* findMember(Kind kind, DISPID id)
{
    for (const Member& member : members())
        if (member.kind == kind && member.id == id)
            return &member;
    return nullptr;
}

std::wstring describe(const VARIANT& value)
{
    wchar_t text[64];
    switch (value.vt) {
        case VT_I4:
            std::swprintf(text, 64, L"%ld", static_cast<long>(value.lVal));
            return text;
        case VT_I2:
            std::swprintf(text, 64, L"%d%%", static_cast<int>(value.iVal));
            return text;
        case VT_R4:
            std::swprintf(text, 64, L"%g!", static_cast<double>(value.fltVal));
            return text;
        case VT_R8:
            std::swprintf(text, 64, L"%g#", value.dblVal);
            return text;
        case VT_BOOL:
            // Any nonzero boolVal counts as True; VARIANT_TRUE is -1.
            return value.boolVal ? L"True" : L"False";
        case VT_BSTR:
            return L"\"" + std::wstring(value.bstrVal ? value.bstrVal : L"") + L"\"";
        default:
            std::swprintf(text, 64, L"<vt %d>", static_cast<int>(value.vt));
            return text;
    }
}

// Null stands for an argument the caller left out, and it fails like a value that cannot convert.
// number changes only on success. VariantChangeType also converts strings and other number types,
// so the string "12" gives 12.
bool toLong(VARIANT* value, long& number)
{
    VARIANT converted;
    VariantInit(&converted);
    if (!value || FAILED(VariantChangeType(&converted, value, 0, VT_I4)))
        return false;
    number = converted.lVal;
    return true;
}

// Works as toLong does, but for VT_R4; neither result holds memory, so no VariantClear is needed.
bool toFloat(VARIANT* value, float& number)
{
    VARIANT converted;
    VariantInit(&converted);
    if (!value || FAILED(VariantChangeType(&converted, value, 0, VT_R4)))
        return false;
    number = converted.fltVal;
    return true;
}

bool toText(VARIANT* value, std::wstring& text)
{
    VARIANT converted;
    VariantInit(&converted);
    if (!value || FAILED(VariantChangeType(&converted, value, 0, VT_BSTR)))
        return false;
    // Copies by length so the text is taken whole, then frees the BSTR that the conversion made.
    text.assign(converted.bstrVal, SysStringLen(converted.bstrVal));
    VariantClear(&converted);
    return true;
}

// A text property: written from `value` when one is given, else read into
// `result`.
HRESULT textProperty(VARIANT* value, VARIANT* result, std::wstring& field)
{
    // A given value wins, so a put never fills result. A read hands a newly allocated BSTR to the
    // caller.
    if (value)
        return toText(value, field) ? S_OK : DISP_E_TYPEMISMATCH;
    if (result) {
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(field.c_str());
    }
    return S_OK;
}

// A number property (long or float): written from `value` when one is
// given, else read into `result`.
template<typename Number>
HRESULT property(VARIANT* value, VARIANT* result, Number& field)
{
    // Chooses the VARIANT type from Number: float reads and writes VT_R4, and anything else goes
    // through VT_I4.
    constexpr bool isFloat = std::is_same_v<Number, float>;
    if (value) {
        bool converted = false;
        if constexpr (isFloat)
            converted = toFloat(value, field);
        else
            converted = toLong(value, field);
        // A value that cannot convert leaves the field unchanged and reports a type mismatch.
        return converted ? S_OK : DISP_E_TYPEMISMATCH;
    }
    if (result) {
        VariantInit(result);
        result->vt = isFloat ? VT_R4 : VT_I4;
        if constexpr (isFloat)
            result->fltVal = field;
        else
            result->lVal = field;
    }
    return S_OK;
}

// Follows IDispatch's convention for server errors. With an EXCEPINFO, the real code goes into
// scode and the call returns DISP_E_EXCEPTION; without one, the code itself is returned. The
// zeroed EXCEPINFO leaves no deferred fill-in callback.
HRESULT serverException(EXCEPINFO* exception, HRESULT code, const std::wstring& description)
{
    if (!exception)
        return code;
    *exception = EXCEPINFO{};
    exception->scode = code;
    exception->bstrSource = SysAllocString(L"Microsoft PowerPoint");
    exception->bstrDescription = SysAllocString(description.c_str());
    return DISP_E_EXCEPTION;
}

} // namespace

// Each object reports its creation here, and its end in the destructor, to FakePowerPoint's
// counters.
FakeObject::FakeObject(FakePowerPoint& state, Kind kind, int slideId, int textbox, int picture)
  : m_state(state), m_kind(kind), m_slideId(slideId), m_textbox(textbox), m_picture(picture)
{
    FakePowerPoint::objectCreated();
}

FakeObject::~FakeObject()
{
    FakePowerPoint::objectDestroyed();
}

HRESULT STDMETHODCALLTYPE FakeObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *object = static_cast<IDispatch*>(this);
        // The interface handed out carries its own reference.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FakeObject::AddRef()
{
    return ++m_references;
}

// The count is read into left before delete, so nothing touches the object afterwards.
ULONG STDMETHODCALLTYPE FakeObject::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// Reports no type information, so callers must go through GetIDsOfNames.
HRESULT STDMETHODCALLTYPE FakeObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

// names[0] is the member; any later names are its arguments. Every id starts as DISPID_UNKNOWN, so
// names that find no match stay marked as unknown even when the call fails.
HRESULT STDMETHODCALLTYPE
FakeObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (count == 0 || !names || !ids)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    const Member* found = nullptr;
    for (const Member& member : members())
        if (member.kind == m_kind && _wcsicmp(member.name, names[0]) == 0)
            found = &member;
    if (!found)
        return DISP_E_UNKNOWNNAME;
    ids[0] = found->id;
    // Keeps the caller's spelling per member id for the log, so a call asked for as count is
    // logged as Slides.count.
    m_memberSpelling[found->id] = names[0];
    HRESULT result = S_OK;
    for (UINT i = 1; i < count; ++i) {
        for (size_t a = 0; a < found->arguments.size(); ++a) {
            if (_wcsicmp(found->arguments[a], names[i]) == 0) {
                // An argument id is its position plus one, so Layout in Slides.Add gets 2.
                ids[i] = static_cast<DISPID>(a + 1);
                m_argumentSpelling[{ found->id, ids[i] }] = names[i];
            }
        }
        // An unknown argument name fails the call, but the member id and any matched argument ids
        // stay filled in.
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE FakeObject::Invoke(DISPID id,
                                             REFIID iid,
                                             LCID,
                                             WORD flags,
                                             DISPPARAMS* parameters,
                                             VARIANT* result,
                                             EXCEPINFO* exception,
                                             UINT*)
{
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    // Members are looked up within this object's kind, so the same id means different members on
    // different kinds.
    const Member* member = findMember(m_kind, id);
    if (!member || !parameters)
        return DISP_E_MEMBERNOTFOUND;
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    const auto spelling = m_memberSpelling.find(id);
    // The log uses the caller's spelling when GetIDsOfNames saw one, and the table name otherwise.
    std::wstring entry = std::wstring(kindName(m_kind)) + L"." +
                         (spelling != m_memberSpelling.end() ? spelling->second : member->name);

    // Arguments into their declared slots, and into the log in the caller's
    // order: positional ones first, then the named ones as given.
    std::vector<VARIANT*> slots(member->arguments.size() + 1, nullptr);
    std::wstring listed;
    const UINT count = parameters->cArgs;
    const UINT named = parameters->cNamedArgs;
    // COM stores rgvarg with the last argument first. Counting down therefore visits the
    // positional arguments from first to last, then the named ones, which fill the lowest indexes
    // in step with rgdispidNamedArgs. The extra last slot holds a put's new value.
    for (UINT i = count; i-- > 0;) {
        VARIANT* value = &parameters->rgvarg[i];
        std::wstring text = describe(*value);
        if (i < named) {
            const DISPID argument = parameters->rgdispidNamedArgs[i];
            // A put's value goes to the last slot and stays out of the listed arguments.
            if (argument == DISPID_PROPERTYPUT) {
                slots.back() = value;
                continue;
            }
            // A named id outside the range from 1 to the argument count names no argument.
            if (argument < 1 || static_cast<size_t>(argument) > member->arguments.size())
                return DISP_E_PARAMNOTFOUND;
            slots[static_cast<size_t>(argument - 1)] = value;
            const auto name = m_argumentSpelling.find({ id, argument });
            // Logged as name:=value, for example Replace:=True.
            text =
              (name != m_argumentSpelling.end() ? name->second : member->arguments[argument - 1]) +
              L":=" + text;
        } else {
            // Positions count from the end of rgvarg. For Slides.Add(1, 12), count is 2: index 1
            // becomes position 0 (Index = 1) and index 0 becomes position 1 (Layout = 12).
            const size_t position = count - 1 - i;
            // More positional arguments than the member declares is a bad count.
            if (position >= member->arguments.size())
                return DISP_E_BADPARAMCOUNT;
            slots[position] = value;
        }
        listed += (listed.empty() ? L"" : L", ") + text;
    }
    if (put) {
        // A put needs a writable member and a value; putting a long 1 to Visible logs
        // Application.Visible = 1.
        if (member->access != Access::ReadWrite || !slots.back())
            return DISP_E_MEMBERNOTFOUND;
        entry += L" = " + describe(*slots.back());
    } else if (flags & DISPATCH_METHOD) {
        // A method call logs its arguments in brackets, for example Slides.Add(1, 12).
        entry += L"(" + listed + L")";
    } else if (member->access == Access::Method || count > 0) {
        return DISP_E_MEMBERNOTFOUND;
    }

    std::wstring description;
    // Planned failures are keyed by the table name, not the caller's spelling. A failed call is
    // still logged, marked as failed. A failure without a description returns its code directly
    // instead of as a server exception.
    const HRESULT planned =
      m_state.plannedFailure(std::wstring(kindName(m_kind)) + L"." + member->name, description);
    if (planned != S_OK) {
        m_state.record(entry + L" [failed]");
        return description.empty() ? planned : serverException(exception, planned, description);
    }
    m_state.record(entry);
    // act gets the table name, so its comparisons need no case handling. act decides between read
    // and write by the last slot, which a get leaves null.
    return act(member->name, slots, result, exception);
}

void FakeObject::returnObject(VARIANT* result, Kind kind, int slideId, int textbox, int picture)
{
    FakeObject* object = new FakeObject(m_state, kind, slideId, textbox, picture);
    // When the caller wants no result, the new object is released at once.
    if (!result) {
        object->Release();
        return;
    }
    VariantInit(result);
    result->vt = VT_DISPATCH;
    // The result VARIANT holds the new object, and the caller releases it.
    result->pdispVal = object;
}

// Looks the textbox up afresh on each call, by slide id and index. After a new presentation clears
// the slides, the lookup gives null rather than an old element. The pointer aims into the state's
// vectors and is good only until they change.
FakePowerPoint::Textbox* FakeObject::textbox()
{
    for (FakePowerPoint::Slide& slide : m_state.slides) {
        if (slide.id == m_slideId && m_textbox >= 0 &&
            static_cast<size_t>(m_textbox) < slide.textboxes.size())
            return &slide.textboxes[static_cast<size_t>(m_textbox)];
    }
    return nullptr;
}

// Finds the picture the same way textbox() finds a textbox, but through the object's own slide.
FakePowerPoint::Picture* FakeObject::picture()
{
    FakePowerPoint::Slide* own = ownSlide();
    if (!own || m_picture < 0 || static_cast<size_t>(m_picture) >= own->pictures.size())
        return nullptr;
    return &own->pictures[static_cast<size_t>(m_picture)];
}

FakePowerPoint::Slide* FakeObject::ownSlide()
{
    for (FakePowerPoint::Slide& each : m_state.slides) {
        if (each.id == m_slideId)
            return &each;
    }
    return nullptr;
}

// Carries out a call that Invoke has already checked and logged. member is the table name;
// arguments holds the declared slots with the put value last, and a slot is null where the caller
// gave nothing.
HRESULT FakeObject::act(const std::wstring& member,
                        const std::vector<VARIANT*>& arguments,
                        VARIANT* result,
                        EXCEPINFO* exception)
{
    // PowerPoint's own failures for the states the program can meet.
    const HRESULT invalid = static_cast<HRESULT>(0x80048240);
    const HRESULT mismatch = DISP_E_TYPEMISMATCH;
    // Works like ownSlide but for any id, so Selection can look up the selected slide.
    auto slide = [this](int id) -> FakePowerPoint::Slide* {
        for (FakePowerPoint::Slide& each : m_state.slides)
            if (each.id == id)
                return &each;
        return nullptr;
    };

    switch (m_kind) {
        case Kind::Application:
            if (member == L"Name") {
                if (result) {
                    VariantInit(result);
                    result->vt = VT_BSTR;
                    result->bstrVal = SysAllocString(m_state.name.c_str());
                }
            } else if (member == L"Presentations") {
                returnObject(result, Kind::Presentations);
            } else if (member == L"Visible") {
                long value = 0;
                // A put fills the last slot; a get leaves it null and reads the flag instead.
                if (arguments.back()) {
                    if (!toLong(arguments.back(), value))
                        return mismatch;
                    m_state.visible = static_cast<int>(value);
                } else if (result) {
                    VariantInit(result);
                    result->vt = VT_I4;
                    result->lVal = m_state.visible;
                }
            } else if (member == L"ActivePresentation") {
                // Fails while the state has no presentation; Presentations.Add sets the flag this
                // needs.
                if (!m_state.hasPresentation)
                    return serverException(exception,
                                           invalid,
                                           L"Application.ActivePresentation : Invalid request.  "
                                           L"There is no active presentation.");
                returnObject(result, Kind::Presentation);
            } else if (member == L"ActiveWindow") {
                if (!m_state.hasPresentation)
                    return serverException(exception,
                                           invalid,
                                           L"Application.ActiveWindow : Invalid request.  There "
                                           L"are no currently active document windows.");
                returnObject(result, Kind::DocumentWindow);
            }
            // Invoke passes only table members, so no other name arrives here.
            return S_OK;
        // Presentations has only Add, which starts a fresh presentation. Slides and selection are
        // cleared but nextSlideId keeps counting, so Slide objects from before find no slide.
        // WithWindow is not read.
        case Kind::Presentations:
            m_state.hasPresentation = true;
            m_state.slides.clear();
            m_state.selectedSlide = 0;
            returnObject(result, Kind::Presentation);
            return S_OK;
        case Kind::Presentation:
            // Every member here other than PageSetup and SlideShowSettings is Slides.
            returnObject(result,
                         member == L"PageSetup"           ? Kind::PageSetup
                         : member == L"SlideShowSettings" ? Kind::SlideShowSettings
                                                          : Kind::Slides);
            return S_OK;
        case Kind::PageSetup: {
            // PowerPoint takes sides from 1 to 56 inches.
            float side = 0;
            // Only a put is range-checked. 72 and 4032 are 1 and 56 times 72, the sides in points.
            // A value that cannot convert is also reported as out of range.
            if (arguments.back() && (!toFloat(arguments.back(), side) || side < 72 || side > 4032))
                return serverException(
                  exception, invalid, L"PageSetup." + member + L" : Value out of range.");
            return property(arguments.back(),
                            result,
                            member == L"SlideWidth" ? m_state.slideWidth : m_state.slideHeight);
        }
        case Kind::SlideShowSettings:
            // LoopUntilStopped is the only member of this kind.
            return property(arguments.back(), result, m_state.loopUntilStopped);
        case Kind::Slides: {
            if (member == L"Count") {
                // Count is read-only: passing a null value makes property read.
                long count = static_cast<long>(m_state.slides.size());
                return property(nullptr, result, count);
            }
            long index = 0;
            long layout = 0;
            // Index and Layout must both be given as numbers; Layout is checked only for that.
            if (!toLong(arguments[0], index) || !toLong(arguments[1], layout))
                return serverException(
                  exception,
                  invalid,
                  L"Slides.Add : Invalid request.  Index and Layout are required.");
            // Index runs from 1 to one past the last slide: with 2 slides, 3 appends and 4 fails.
            if (index < 1 || static_cast<size_t>(index) > m_state.slides.size() + 1)
                return serverException(exception, invalid, L"Slides.Add : Integer out of range.");
            // Slides get ids in the order they are made, whatever their place in the list.
            const int id = m_state.nextSlideId++;
            m_state.slides.insert(m_state.slides.begin() + (index - 1),
                                  FakePowerPoint::Slide{ id, {}, {} });
            returnObject(result, Kind::Slide, id);
            return S_OK;
        }
        case Kind::Slide: {
            FakePowerPoint::Slide* own = slide(m_slideId);
            // Reached for a slide that went away with an earlier presentation.
            if (!own)
                return serverException(
                  exception, invalid, L"Slide (unknown member) : Object does not exist.");
            if (member == L"SlideShowTransition") {
                returnObject(result, Kind::SlideShowTransition, m_slideId);
            } else if (member == L"FollowMasterBackground") {
                return property(arguments.back(), result, own->followMasterBackground);
            } else if (member == L"Background") {
                returnObject(result, Kind::Background, m_slideId);
            } else {
                // The only other Slide member is Select, which makes this the slide that
                // Selection.SlideRange returns.
                m_state.selectedSlide = m_slideId;
            }
            return S_OK;
        }
        case Kind::SlideShowTransition: {
            FakePowerPoint::Slide* own = slide(m_slideId);
            if (!own)
                return serverException(exception, invalid, L"Object does not exist.");
            if (member == L"AdvanceOnTime")
                return property(arguments.back(), result, own->advanceOnTime);
            float seconds = 0;
            // Only a negative number is refused here. A value that cannot convert is left to
            // property, which reports a type mismatch.
            if (arguments.back() && toFloat(arguments.back(), seconds) && seconds < 0)
                return serverException(
                  exception, invalid, L"SlideShowTransition.AdvanceTime : Value out of range.");
            return property(arguments.back(), result, own->advanceTime);
        }
        case Kind::Background:
            // Fill, Background's only member, hands out a FillFormat for the same slide.
            returnObject(result, Kind::FillFormat, m_slideId);
            return S_OK;
        case Kind::FillFormat: {
            FakePowerPoint::Slide* own = slide(m_slideId);
            if (!own)
                return serverException(exception, invalid, L"Object does not exist.");
            // A slide that follows its master shows the master's background:
            // its own cannot be changed.
            if (own->followMasterBackground)
                return serverException(exception,
                                       invalid,
                                       L"FillFormat." + member +
                                         L" : This slide follows the master's background.");
            // Solid marks the background as solid. ForeColor gives a ColorFormat carrying only the
            // slide id, which ColorFormat reads as the slide background.
            if (member == L"Solid")
                own->backgroundSolid = -1;
            else
                returnObject(result, Kind::ColorFormat, m_slideId);
            return S_OK;
        }
        case Kind::ColorFormat: {
            // ColorFormat serves two owners: with a textbox index it is Font.Color of that
            // textbox, and otherwise it is the slide's background color.
            if (m_textbox >= 0)
                return textbox() ? property(arguments.back(), result, textbox()->color)
                                 : serverException(exception, invalid, L"Object does not exist.");
            FakePowerPoint::Slide* own = slide(m_slideId);
            if (!own)
                return serverException(exception, invalid, L"Object does not exist.");
            return property(arguments.back(), result, own->backgroundRgb);
        }
        case Kind::DocumentWindow:
            // The window's Selection, whose SlideRange follows whichever slide was selected last.
            returnObject(result, Kind::Selection);
            return S_OK;
        case Kind::Selection:
            // Fails when the selected slide id matches no current slide. Slide.Select and
            // Shape.Select set the selection, and Presentations.Add resets it.
            if (!slide(m_state.selectedSlide))
                return serverException(exception,
                                       invalid,
                                       L"Selection.SlideRange : Invalid request.  Nothing "
                                       L"appropriate is currently selected.");
            returnObject(result, Kind::SlideRange, m_state.selectedSlide);
            return S_OK;
        case Kind::SlideRange:
            // The Shapes of the selected slide range.
            returnObject(result, Kind::Shapes, m_slideId);
            return S_OK;
        case Kind::Shapes: {
            FakePowerPoint::Slide* target = slide(m_slideId);
            if (member == L"AddTextbox") {
                long orientation = 0;
                FakePowerPoint::Textbox box{};
                // Arguments are checked before the target slide, so a missing argument is reported
                // even for a slide that is gone.
                if (!toLong(arguments[0], orientation) || !toFloat(arguments[1], box.left) ||
                    !toFloat(arguments[2], box.top) || !toFloat(arguments[3], box.width) ||
                    !toFloat(arguments[4], box.height))
                    return serverException(
                      exception,
                      invalid,
                      L"Shapes.AddTextbox : Invalid request.  A required argument is missing.");
                // Orientation must be 1; any other value is refused.
                if (orientation != 1)
                    return serverException(
                      exception, invalid, L"Shapes.AddTextbox : Integer out of range.");
                if (!target)
                    return serverException(
                      exception, invalid, L"Shapes.AddTextbox : Object does not exist.");
                target->textboxes.push_back(box);
                // The new Shape points at the textbox by its index in the slide's list.
                returnObject(
                  result, Kind::Shape, m_slideId, static_cast<int>(target->textboxes.size()) - 1);
                return S_OK;
            }
            FakePowerPoint::Picture picture{};
            long link = 0;
            long save = 0;
            // For pictures, Width and Height are not read, and LinkToFile and SaveWithDocument are
            // only checked to be numbers.
            if (!toText(arguments[0], picture.fileName) || !toLong(arguments[1], link) ||
                !toLong(arguments[2], save) || !toFloat(arguments[3], picture.left) ||
                !toFloat(arguments[4], picture.top))
                return serverException(
                  exception,
                  invalid,
                  L"Shapes.AddPicture : Invalid request.  A required argument is missing.");
            // The file's existence is checked, by its attributes, only when the state asks for it.
            if (m_state.checkFiles &&
                GetFileAttributesW(picture.fileName.c_str()) == INVALID_FILE_ATTRIBUTES)
                return serverException(
                  exception,
                  invalid,
                  L"Shapes.AddPicture : Invalid request.  The specified file wasn't found.");
            if (!target)
                return serverException(
                  exception, invalid, L"Shapes.AddPicture : Object does not exist.");
            target->pictures.push_back(picture);
            // Picture shapes carry -1 as textbox index, along with their index among the slide's
            // pictures.
            returnObject(
              result, Kind::Shape, m_slideId, -1, static_cast<int>(target->pictures.size()) - 1);
            return S_OK;
        }
        case Kind::Shape:
            // Select ignores Replace and selects the shape's slide.
            if (member == L"Select") {
                m_state.selectedSlide = m_slideId;
                return S_OK;
            }
            if (member == L"AlternativeText") {
                // Only pictures carry it here.
                if (!picture())
                    return serverException(
                      exception, invalid, L"Shape.AlternativeText : Object does not exist.");
                return textProperty(arguments.back(), result, picture()->alternativeText);
            }
            // Every remaining Shape member needs a textbox, so a picture shape fails here.
            if (!textbox())
                return serverException(
                  exception, invalid, L"Shape." + member + L" : This shape has no text.");
            if (member == L"Height")
                return property(arguments.back(), result, textbox()->height);
            // What is left is TextFrame or TextFrame2, and both are bound to the same textbox.
            returnObject(result,
                         member == L"TextFrame" ? Kind::TextFrame : Kind::TextFrame2,
                         m_slideId,
                         m_textbox);
            return S_OK;
        case Kind::TextFrame:
            // TextRange, TextFrame's only member, is bound to the same textbox.
            returnObject(result, Kind::TextRange, m_slideId, m_textbox);
            return S_OK;
        case Kind::TextFrame2:
            // AutoSize is the only member of TextFrame2.
            return textbox() ? property(arguments.back(), result, textbox()->autoSize)
                             : serverException(exception, invalid, L"Object does not exist.");
        case Kind::TextRange:
            if (member == L"Text") {
                if (!textbox())
                    return serverException(exception, invalid, L"Object does not exist.");
                return textProperty(arguments.back(), result, textbox()->text);
            }
            // Font and ParagraphFormat carry the textbox index on and check it only when one of
            // their properties is used.
            returnObject(
              result, member == L"Font" ? Kind::Font : Kind::ParagraphFormat, m_slideId, m_textbox);
            return S_OK;
        case Kind::Font:
            if (member == L"Color") {
                returnObject(result, Kind::ColorFormat, m_slideId, m_textbox);
                return S_OK;
            }
            // Size is the other Font member, read from or written to the textbox.
            return textbox() ? property(arguments.back(), result, textbox()->fontSize)
                             : serverException(exception, invalid, L"Object does not exist.");
        case Kind::ParagraphFormat:
            // Alignment of the textbox is the only ParagraphFormat member.
            return textbox() ? property(arguments.back(), result, textbox()->alignment)
                             : serverException(exception, invalid, L"Object does not exist.");
    }
    // Reached only for a kind outside the switch.
    return S_OK;
}
