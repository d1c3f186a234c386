#pragma once

#include "fakepowerpoint.h"

#include <oaidl.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// One object of the fake PowerPoint object model, reached only through
// IDispatch as a late-bound client reaches the real one. It resolves names
// case-insensitively, takes arguments by position or by name, records every
// call in its FakePowerPoint and acts on that state.
// COM objects end through Release(), never through delete on an interface,
// so COM's interfaces have no virtual destructor by design.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class FakeObject : public IDispatch
{
public:
    enum class Kind
    {
        Application,
        Presentations,
        Presentation,
        PageSetup,
        SlideShowSettings,
        Slides,
        Slide,
        SlideShowTransition,
        Background,
        FillFormat,
        ColorFormat,
        DocumentWindow,
        Selection,
        SlideRange,
        Shapes,
        Shape,
        TextFrame,
        TextFrame2,
        TextRange,
        Font,
        ParagraphFormat,
    };

    // Starts with one reference, owned by the caller. A shape and the text
    // objects below it name their slide and, for a text box, its index among
    // the slide's text boxes (-1 for a picture); a picture its index among
    // the slide's pictures. A colour names a text box's text, or else its
    // slide's background.
    FakeObject(FakePowerPoint& state,
               Kind kind,
               int slideId = 0,
               int textbox = -1,
               int picture = -1);
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE
    GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member,
                                     REFIID iid,
                                     LCID locale,
                                     WORD flags,
                                     DISPPARAMS* parameters,
                                     VARIANT* result,
                                     EXCEPINFO* exception,
                                     UINT* argumentError) override;

private:
    virtual ~FakeObject();

    // Does what PowerPoint does for the call; arguments in declared order,
    // the value written by a property put last.
    HRESULT act(const std::wstring& member,
                const std::vector<VARIANT*>& arguments,
                VARIANT* result,
                EXCEPINFO* exception);
    void returnObject(VARIANT* result,
                      Kind kind,
                      int slideId = 0,
                      int textbox = -1,
                      int picture = -1);
    // The text box this object belongs to, if it still exists.
    FakePowerPoint::Textbox* textbox();
    // The picture this object is, if it still exists.
    FakePowerPoint::Picture* picture();
    // The slide this object belongs to, if it still exists.
    FakePowerPoint::Slide* ownSlide();

    FakePowerPoint& m_state;
    Kind m_kind;
    int m_slideId;
    int m_textbox;
    int m_picture;
    ULONG m_references = 1;
    // How the caller spelled each member and argument name it asked for.
    std::map<DISPID, std::wstring> m_memberSpelling;
    std::map<std::pair<DISPID, DISPID>, std::wstring> m_argumentSpelling;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
