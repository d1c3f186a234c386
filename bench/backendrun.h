#pragma once

#include "powerpoint/automation.h"

#include <QList>
#include <QString>
#include <QStringList>

class ImpressServer;

// What the engine does besides the backend's calls.
enum class Check
{
    None,
    Header,           // each picture's header is read, a picture too large is skipped
    HeaderAndFit,     // as Header, and large pictures are fitted to the slide
    HeaderAndAltText, // as Header, and each picture gets its file name as alt text
};

// The engine's calls for one placement, timed per picture (`group` pictures
// per slide; 0: all on one slide). The end of the run (the presentation
// shown, its views unlocked, the anchor slide removed, the application let
// go of) is timed on its own into `releaseMs` when given, and the show
// alone (from the last picture's step to the window in front, drawn, on the
// last slide with its picture selected) into `showMs`.
QList<double> RunBackend(ImpressServer& server,
                         const QStringList& paths,
                         int group,
                         Check check = Check::None,
                         double* releaseMs = nullptr,
                         double* showMs = nullptr,
                         double* altTextMs = nullptr);
