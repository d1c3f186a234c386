/*
 * Sets up a recording host for one picture per slide with the fit on, and answers the office
 * warning with Yes ahead of time. It builds the engine, runs the caller's hook, and then times
 * only the button's whole run. The run's second message is expected to be "Done.".
 */
#include "enginerun.h"

#include "powerpoint/insertionengine.h"
#include "recordinghost.h"

#include <QElapsedTimer>

#include <cstdio>

double RunEngineOnePerSlide(Automation::Server& server,
                            FileSystem& fileSystem,
                            const QStringList& photos,
                            bool reduce,
                            const std::function<void()>& justBefore)
{
    RecordingHost host;
    host.mode = PlacementMode::OnePerSlide;
    host.fit = true;
    host.reduce = reduce;
    host.list.AppendPaths(photos);
    // The office runs already: go on after the warning, then "Done.".
    host.scripted.messageAnswers.enqueue(Dialogs::Answer::Yes);
    InsertionEngine engine(server, host, fileSystem);
    if (justBefore)
        justBefore();
    QElapsedTimer timer;
    timer.start();
    engine.PushButton2_Click();
    // The whole run's time is shared out, so 1200 ms for 60 photos gives 20 ms.
    const double perPicture = double(timer.nsecsElapsed()) / 1e6 / double(photos.size());
    // Message 1 is the one after the running-office warning; when it is missing, value() gives an
    // empty text, and the messages are printed.
    if (host.scripted.messageTexts().value(1) != QStringLiteral("Done."))
        std::fprintf(stderr,
                     "the run reported: %s\n",
                     qPrintable(host.scripted.messageTexts().join(QLatin1Char('|'))));
    return perPicture;
}
