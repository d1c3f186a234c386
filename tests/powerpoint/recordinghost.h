#pragma once

#include <QList>
#include <functional>

#include "picturelist/picturelist.h"
#include "powerpoint/insertionhost.h"
#include "scripteddialogs.h"

// An InsertionHost without a window: it owns a Picture list and scripted
// dialogs, keeps the pointer and the progress bar as plain values and records
// every change to them.
class RecordingHost : public InsertionHost
{
public:
    PlacementMode placement() const override { return mode; }
    bool fitToSlide() const override { return fit; }
    int pointer() const override { return pointerValue; }
    void setPointer(int value) override
    {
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
    void pumpEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    PictureList& pictureList() override { return list; }
    Dialogs& dialogs() override { return scripted; }

    PlacementMode mode = PlacementMode::AllInFirstSlide;
    bool fit = false;
    int pointerValue = DefaultPointer;
    int progressValue = 0;
    QString progressText = QStringLiteral("Progress Bar");
    QList<int> pointerHistory;
    QList<int> progressValues;
    QStringList progressTexts;
    int pumps = 0;
    // Runs inside the event pump, as window events would.
    std::function<void()> onPump;

    PictureList list;
    ScriptedDialogs scripted;
};
