#pragma once

#include "comshape.h"
#include "comslide.h"
#include "dispatchobject.h"

#include <string>

// One reference to a running PowerPoint.Application, driven late-bound with
// exactly the calls the program needs. Ending it releases the reference; it
// never saves, closes or quits anything.
class ComApplication
{
public:
    explicit ComApplication(DispatchObject application);

    // Application.Name, read as the default property.
    std::wstring name() const;
    // Application.Presentations.add with all defaults; the new presentation
    // is released at once and stays open as the active one.
    void presentationsAdd() const;
    // Application.Visible = value.
    void setVisible(int value) const;
    // Application.ActivePresentation.Slides.Add Index:=index, Layout:=layout.
    ComSlide slidesAdd(int index, int layout) const;
    // Application.ActivePresentation.PageSetup.SlideWidth / SlideHeight, in
    // points.
    float slideWidth() const;
    float slideHeight() const;
    // Application.ActivePresentation.PageSetup.SlideWidth = width, then
    // .SlideHeight = height, in points.
    void setSlideSize(float width, float height) const;
    // Application.ActivePresentation.SlideShowSettings.LoopUntilStopped =
    // value.
    void setLoopUntilStopped(int value) const;
    // Application.ActivePresentation.Slides.Count.
    int slidesCount() const;
    // Application.ActiveWindow.Selection.SlideRange.Shapes.AddPicture with
    // every argument named; positions and sizes in points, single precision.
    ComShape addPicture(const std::wstring& fileName,
                        int linkToFile,
                        int saveWithDocument,
                        float left,
                        float top,
                        float width,
                        float height) const;
    // The same Shapes.AddTextbox with Orientation:=msoTextOrientationHorizontal,
    // Left, Top, Width, Height; then TextFrame2.AutoSize =
    // msoAutoSizeTextToFitShape and the Height again (a new text box grows to
    // its text until then), TextFrame.TextRange.Text = text, its Font.Size =
    // fontSize and ParagraphFormat.Alignment = ppAlignCenter.
    ComShape addTextbox(const std::wstring& text,
                        float left,
                        float top,
                        float width,
                        float height,
                        float fontSize) const;

private:
    // Application.ActiveWindow.Selection.SlideRange.Shapes.
    DispatchObject selectedShapes() const;

    DispatchObject m_application;
};
