/*
 * Declares the Windows implementation of Automation::Application over one ComApplication, where
 * each override runs one core call through callPowerPoint. Slide and shape results come back as
 * unique_ptr to wrapper objects, so the caller owns them apart from this object and its lifetime.
 */
#pragma once

#include "comapplication.h"
#include "powerpoint/automation.h"

// One PowerPoint Application reference as the automation interface. Ending
// it releases the reference; PowerPoint stays open with its presentations.
class PowerPointApplication : public Automation::Application
{
public:
    explicit PowerPointApplication(ComApplication application);

    QString Name() override;
    void PresentationsAdd() override;
    void SetVisible(int value) override;
    // The returned slide owns its own reference; index and layout go to the core unchanged.
    std::unique_ptr<Automation::Slide> SlidesAdd(int index, int layout) override;
    float SlideWidth() override;
    float SlideHeight() override;
    void SetSlideSize(float width, float height) override;
    void SetLoopUntilStopped(int value) override;
    int SlidesCount() override;
    // The file name is turned into a wide string first; the position and size go to the core as
    // given.
    std::unique_ptr<Automation::Shape> AddPicture(const QString& fileName,
                                                  int linkToFile,
                                                  int saveWithDocument,
                                                  float left,
                                                  float top,
                                                  float width,
                                                  float height) override;
    std::unique_ptr<Automation::Shape> AddTextbox(const QString& text,
                                                  float left,
                                                  float top,
                                                  float width,
                                                  float height,
                                                  float fontSize) override;

private:
    // The object's only state, moved in at construction.
    ComApplication m_application;
};
