/*
 * Adapts the COM core to the program's Automation interfaces: each method runs its ComApplication,
 * ComSlide or ComShape work inside callPowerPoint, so a ComError leaves as Automation::Error or
 * LostError. Slides and shapes that a call returns are wrapped in PowerPointSlide and
 * PowerPointShape, which own their DispatchObject and outlive the call that made them. QString
 * arguments become std::wstring before the call, and a string result becomes a QString after it.
 */
#include "powerpointapplication.h"

#include "powerpointcall.h"

#include <utility>

namespace {

class PowerPointSlide : public Automation::Slide
{
public:
    explicit PowerPointSlide(ComSlide slide) : m_slide(std::move(slide)) {}
    void Select() override
    {
        // The lambda runs before callPowerPoint returns, so capturing this is enough.
        callPowerPoint([this] { m_slide.select(); });
    }
    void SetAdvanceOnTime(float seconds) override
    {
        callPowerPoint([this, seconds] { m_slide.setAdvanceOnTime(seconds); });
    }
    void SetBackgroundFill(int rgb) override
    {
        callPowerPoint([this, rgb] { m_slide.setBackgroundFill(rgb); });
    }

private:
    ComSlide m_slide;
};

class PowerPointShape : public Automation::Shape
{
public:
    explicit PowerPointShape(ComShape shape) : m_shape(std::move(shape)) {}
    void Select(int replace) override
    {
        callPowerPoint([this, replace] { m_shape.select(replace); });
    }
    void SetAlternativeText(const QString& text) override
    {
        // Converted before the call so the lambda can capture it by reference; it lives until
        // callPowerPoint returns.
        const std::wstring content = text.toStdWString();
        callPowerPoint([this, &content] { m_shape.setAlternativeText(content); });
    }
    void SetTextColor(int rgb) override
    {
        callPowerPoint([this, rgb] { m_shape.setTextColor(rgb); });
    }

private:
    ComShape m_shape;
};

} // namespace

PowerPointApplication::PowerPointApplication(ComApplication application)
  : m_application(std::move(application))
{
}

QString PowerPointApplication::Name()
{
    // The conversion runs after callPowerPoint, so any ComError has already been mapped.
    return QString::fromStdWString(callPowerPoint([this] { return m_application.name(); }));
}

void PowerPointApplication::PresentationsAdd()
{
    callPowerPoint([this] { m_application.presentationsAdd(); });
}

void PowerPointApplication::SetVisible(int value)
{
    callPowerPoint([this, value] { m_application.setVisible(value); });
}

std::unique_ptr<Automation::Slide> PowerPointApplication::SlidesAdd(int index, int layout)
{
    // The ComSlide that slidesAdd returns moves into the new wrapper; when the call throws, no
    // wrapper is made.
    return std::make_unique<PowerPointSlide>(
      callPowerPoint([this, index, layout] { return m_application.slidesAdd(index, layout); }));
}

float PowerPointApplication::SlideWidth()
{
    return callPowerPoint([this] { return m_application.slideWidth(); });
}

float PowerPointApplication::SlideHeight()
{
    return callPowerPoint([this] { return m_application.slideHeight(); });
}

void PowerPointApplication::SetSlideSize(float width, float height)
{
    callPowerPoint([this, width, height] { m_application.setSlideSize(width, height); });
}

void PowerPointApplication::SetLoopUntilStopped(int value)
{
    callPowerPoint([this, value] { m_application.setLoopUntilStopped(value); });
}

int PowerPointApplication::SlidesCount()
{
    return callPowerPoint([this] { return m_application.slidesCount(); });
}

std::unique_ptr<Automation::Shape> PowerPointApplication::AddPicture(const QString& fileName,
                                                                     int linkToFile,
                                                                     int saveWithDocument,
                                                                     float left,
                                                                     float top,
                                                                     float width,
                                                                     float height)
{
    const std::wstring file = fileName.toStdWString();
    // Captures file and the numeric arguments by reference; each lives on this frame until
    // callPowerPoint returns.
    return std::make_unique<PowerPointShape>(callPowerPoint([&] {
        return m_application.addPicture(
          file, linkToFile, saveWithDocument, left, top, width, height);
    }));
}

std::unique_ptr<Automation::Shape> PowerPointApplication::AddTextbox(const QString& text,
                                                                     float left,
                                                                     float top,
                                                                     float width,
                                                                     float height,
                                                                     float fontSize)
{
    const std::wstring content = text.toStdWString();
    // Same pattern as AddPicture: content is converted first and captured by reference for the
    // synchronous call.
    return std::make_unique<PowerPointShape>(callPowerPoint(
      [&] { return m_application.addTextbox(content, left, top, width, height, fontSize); }));
}
