#pragma once

#include "powerpoint/insertionhost.h"

class Form1;

// The insertion engine's view of the main window: its option buttons,
// pointer, progress bar, Picture list and dialogs.
class Form1InsertionHost : public InsertionHost
{
public:
    explicit Form1InsertionHost(Form1& form) : m_form(form) {}

    PlacementMode placement() const override;
    bool fitToSlide() const override;
    int pointer() const override;
    void setPointer(int value) override;
    void setProgressValue(int value) override;
    void setProgressText(const QString& text) override;
    void pumpEvents() override;
    PictureList& pictureList() override;
    Dialogs& dialogs() override;

private:
    Form1& m_form;
};
