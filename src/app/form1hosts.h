#pragma once

#include "folderimport/addfoldercommand.h"
#include "powerpoint/insertionhost.h"

class DeckOptionsStore;
class Form1;
class ProgressBar;
class QCheckBox;
class QRadioButton;

// The commands' views of the main window. Each is handed the widgets it
// reads and writes; the window pointer is the window's own.

// The insertion engine's: the option buttons, the option check boxes, the
// progress bar, the event pump, the Picture list and the dialogs.
class Form1InsertionHost : public InsertionHost
{
public:
    struct Controls
    {
        // Option1 to Option3.
        const QRadioButton* options[3];
        // "Fit large pictures to the slide", "Reduce photos to 220 ppi",
        // "Caption pictures with their file names".
        const QCheckBox* fitCheck;
        const QCheckBox* reduceCheck;
        const QCheckBox* captionCheck;
        ProgressBar* progressBar;
    };

    Form1InsertionHost(Form1& window,
                       Controls controls,
                       const DeckOptionsStore& deckOptions,
                       PictureList& list,
                       Dialogs& dialogs)
      : m_window(window), m_controls(controls), m_deckOptions(deckOptions), m_list(list),
        m_dialogs(dialogs)
    {
    }

    PlacementMode placement() const override;
    bool fitToSlide() const override;
    bool reducePhotos() const override;
    bool captionPictures() const override;
    DeckOptions deckOptions() const override;
    int pointer() const override;
    void setPointer(int value) override;
    void setProgressValue(int value) override;
    void setProgressText(const QString& text) override;
    void setProgressDetail(const QString& detail) override;
    void setProgressBusy(bool busy) override;
    void pumpEvents() override;
    PictureList& pictureList() override { return m_list; }
    Dialogs& dialogs() override { return m_dialogs; }

private:
    Form1& m_window;
    Controls m_controls;
    const DeckOptionsStore& m_deckOptions;
    PictureList& m_list;
    Dialogs& m_dialogs;
};

// The add-folder command's: the window pointer, busy during the walk, and
// the end of the Picture list.
class Form1FolderImportHost : public AddFolderCommand::Host
{
public:
    Form1FolderImportHost(Form1& window, PictureList& list) : m_window(window), m_list(list) {}

    int pointer() const override;
    void setPointer(int value) override;
    void appendPaths(const QStringList& paths) override;

private:
    Form1& m_window;
    PictureList& m_list;
};
