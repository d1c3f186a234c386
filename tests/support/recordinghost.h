#pragma once

#include <QList>
#include <functional>

#include "folderimport/addfoldercommand.h"
#include "picturelist/picturelist.h"
#include "platform/failure.h"
#include "powerpoint/insertionhost.h"
#include "scripteddialogs.h"

// The main window as the commands see it, without a window: it owns a Picture
// list and scripted dialogs, keeps the pointer and the progress bar as plain
// values and records every change to them.
class RecordingHost
  : public InsertionHost
  , public AddFolderCommand::Host
{
public:
    PlacementMode placement() const override { return mode; }
    bool fitToSlide() const override
    {
        if (fitFails)
            throw Failure(QStringLiteral("The option cannot be read"));
        return fit;
    }
    int pointer() const override { return pointerValue; }
    void setPointer(int value) override
    {
        if (value == failingPointer)
            throw Failure(QStringLiteral("The pointer cannot be set"));
        pointerValue = value;
        pointerHistory.append(value);
    }
    void setProgressValue(int value) override
    {
        progressValue = value;
        progressValues.append(value);
    }
    void setProgressText(const QString& text) override
    {
        progressText = text;
        progressTexts.append(text);
    }
    void setProgressDetail(const QString& detail) override
    {
        progressDetail = detail;
        progressDetails.append(detail);
    }
    void setProgressBusy(bool busy) override { progressBusy.append(busy); }
    void pumpEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    void appendPaths(const QStringList& paths) override
    {
        if (appendFails)
            throw Failure(QStringLiteral("The list is full"));
        list.AppendPaths(paths);
    }
    bool reducePhotos() const override { return reduce; }
    bool captionPictures() const override { return caption; }
    DeckOptions deckOptions() const override { return deck; }
    PictureList& pictureList() override { return list; }
    Dialogs& dialogs() override { return scripted; }

    PlacementMode mode = PlacementMode::AllInFirstSlide;
    bool fit = false;
    bool reduce = false;
    bool caption = false;
    DeckOptions deck;
    int pointerValue = DefaultPointer;
    int progressValue = 0;
    QString progressText = progressIdleText();
    QList<int> pointerHistory;
    QList<int> progressValues;
    QStringList progressTexts;
    QString progressDetail;
    QStringList progressDetails;
    QList<bool> progressBusy;
    int pumps = 0;
    // Runs inside the event pump, as window events would.
    std::function<void()> onPump;
    // Planted faults: setting this pointer value fails, appending fails,
    // reading the fit option fails (outside any step of a run).
    int failingPointer = -1;
    bool appendFails = false;
    bool fitFails = false;

    PictureList list;
    ScriptedDialogs scripted;
};
