#pragma once

#include <QString>

#include "core/windowpointer.h"
#include "deckoptions.h"

class Dialogs;
class PictureList;

// The placement chosen with the main window's option buttons.
enum class PlacementMode
{
    AllInFirstSlide, // Option1
    OnePerSlide,     // Option2
    XPerSlide,       // Option3
};

// The progress bar's text while no run goes on: the window starts with it and
// each run ends with it.
inline QString progressIdleText()
{
    return QStringLiteral("Progress Bar");
}

// What the insertion engine needs of the main window, so the engine runs
// without widgets: the window pointer, the placement options, the progress
// bar, the event pump, the Picture list and the dialogs.
class InsertionHost : public WindowPointer
{
public:
    // The option button selected now.
    virtual PlacementMode placement() const = 0;
    // "Fit large pictures to the slide" is checked.
    virtual bool fitToSlide() const = 0;
    // "Reduce photos to 220 ppi" is checked (it counts only with the fit).
    virtual bool reducePhotos() const = 0;
    // "Caption pictures with their file names" is checked.
    virtual bool captionPictures() const = 0;
    // The "Slide show and captions" options; each off unless the host has
    // them.
    virtual DeckOptions deckOptions() const { return {}; }
    // The progress bar's value (0 to 100) and its text.
    virtual void setProgressValue(int value) = 0;
    virtual void setProgressText(const QString& text) = 0;
    // Beside the text: how far the run is and the time it may still take.
    virtual void setProgressDetail(const QString& detail) = 0;
    // The bar moves without a value while the application starts.
    virtual void setProgressBusy(bool busy) = 0;
    // Lets waiting window events run; handlers may run inside.
    virtual void pumpEvents() = 0;
    virtual PictureList& pictureList() = 0;
    virtual Dialogs& dialogs() = 0;
};
