/*
 * Drives one PowerPoint Application object late-bound. Each method walks a chain of properties
 * from m_application by name, then gets, puts or calls with ComVariant arguments. Calls that
 * return a slide or shape wrap the returned variant as ComSlide or ComShape. Methods reach the
 * active presentation or window at call time, so they act on whatever is active then. The picture
 * and text box calls add to the slide range selected in the active window.
 */
#include "comapplication.h"

#include "comerror.h"

#include <oleauto.h>

#include <utility>

namespace {

// Office and PowerPoint enumeration values, passed as plain integers because late-bound calls take
// them that way.
constexpr int msoTextOrientationHorizontal = 1;
constexpr int msoAutoSizeTextToFitShape = 2;
constexpr int ppAlignCenter = 2;

} // namespace

ComApplication::ComApplication(DispatchObject application) : m_application(std::move(application))
{
}

std::wstring ComApplication::name() const
{
    ComVariant value = m_application.getDefault();
    // The default property may come back as another type; VariantChangeType converts it in place
    // to a BSTR, and a failed conversion throws.
    if (value.get().vt != VT_BSTR) {
        const HRESULT result = VariantChangeType(value.data(), value.data(), 0, VT_BSTR);
        if (FAILED(result))
            throw ComError::fromResult(result);
    }
    const BSTR text = value.get().bstrVal;
    // A null BSTR is how COM writes an empty string, so it gives an empty name.
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

void ComApplication::presentationsAdd() const
{
    // Named exactly as the program has always asked for them.
    m_application.getObject(L"Presentations").call(L"add");
}

void ComApplication::setVisible(int value) const
{
    m_application.put(L"Visible", ComVariant::fromInt(value));
}

ComSlide ComApplication::slidesAdd(int index, int layout) const
{
    const ComVariant slide = m_application.getObject(L"ActivePresentation")
                               .getObject(L"Slides")
                               .call(L"Add",
                                     { { L"Index", ComVariant::fromInt(index) },
                                       { L"Layout", ComVariant::fromInt(layout) } });
    return ComSlide(DispatchObject::fromVariant(slide, L"Slides.Add"));
}

float ComApplication::slideWidth() const
{
    return m_application.getObject(L"ActivePresentation")
      .getObject(L"PageSetup")
      .get(L"SlideWidth")
      .toFloat(L"PageSetup.SlideWidth");
}

float ComApplication::slideHeight() const
{
    return m_application.getObject(L"ActivePresentation")
      .getObject(L"PageSetup")
      .get(L"SlideHeight")
      .toFloat(L"PageSetup.SlideHeight");
}

void ComApplication::setSlideSize(float width, float height) const
{
    const DispatchObject pageSetup =
      m_application.getObject(L"ActivePresentation").getObject(L"PageSetup");
    pageSetup.put(L"SlideWidth", ComVariant::fromFloat(width));
    pageSetup.put(L"SlideHeight", ComVariant::fromFloat(height));
}

void ComApplication::setLoopUntilStopped(int value) const
{
    m_application.getObject(L"ActivePresentation")
      .getObject(L"SlideShowSettings")
      .put(L"LoopUntilStopped", ComVariant::fromInt(value));
}

int ComApplication::slidesCount() const
{
    return int(m_application.getObject(L"ActivePresentation")
                 .getObject(L"Slides")
                 .get(L"Count")
                 .toInt(L"Slides.Count"));
}

ComShape ComApplication::addPicture(const std::wstring& fileName,
                                    int linkToFile,
                                    int saveWithDocument,
                                    float left,
                                    float top,
                                    float width,
                                    float height) const
{
    // Every argument is passed by name, so their order here does not bind the call. A width or
    // height of -1 keeps the picture's own size.
    const ComVariant shape =
      selectedShapes().call(L"AddPicture",
                            { { L"FileName", ComVariant::fromString(fileName) },
                              { L"LinkToFile", ComVariant::fromInt(linkToFile) },
                              { L"SaveWithDocument", ComVariant::fromInt(saveWithDocument) },
                              { L"Left", ComVariant::fromFloat(left) },
                              { L"Top", ComVariant::fromFloat(top) },
                              { L"Width", ComVariant::fromFloat(width) },
                              { L"Height", ComVariant::fromFloat(height) } });
    return ComShape(DispatchObject::fromVariant(shape, L"Shapes.AddPicture"));
}

ComShape ComApplication::addTextbox(const std::wstring& text,
                                    float left,
                                    float top,
                                    float width,
                                    float height,
                                    float fontSize) const
{
    const DispatchObject shape = DispatchObject::fromVariant(
      selectedShapes().call(L"AddTextbox",
                            { { L"Orientation", ComVariant::fromInt(msoTextOrientationHorizontal) },
                              { L"Left", ComVariant::fromFloat(left) },
                              { L"Top", ComVariant::fromFloat(top) },
                              { L"Width", ComVariant::fromFloat(width) },
                              { L"Height", ComVariant::fromFloat(height) } }),
      L"Shapes.AddTextbox");
    // AutoSize is set before the text so that a long caption shrinks to fit. The new box has
    // already sized itself, so Height is put again to restore the height asked for.
    shape.getObject(L"TextFrame2").put(L"AutoSize", ComVariant::fromInt(msoAutoSizeTextToFitShape));
    shape.put(L"Height", ComVariant::fromFloat(height));
    const DispatchObject range = shape.getObject(L"TextFrame").getObject(L"TextRange");
    // The text is set first; then the font size and alignment are applied to the same range, so
    // they cover the whole text.
    range.put(L"Text", ComVariant::fromString(text));
    range.getObject(L"Font").put(L"Size", ComVariant::fromFloat(fontSize));
    range.getObject(L"ParagraphFormat").put(L"Alignment", ComVariant::fromInt(ppAlignCenter));
    return ComShape(shape);
}

DispatchObject ComApplication::selectedShapes() const
{
    // Shapes go onto the slide range selected in the active window, not onto a slide by index, so
    // the target slide must be selected beforehand.
    return m_application.getObject(L"ActiveWindow")
      .getObject(L"Selection")
      .getObject(L"SlideRange")
      .getObject(L"Shapes");
}
