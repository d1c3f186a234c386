/*
 * Runs one placement through the office's automation and times each picture's step: one visible
 * presentation is opened, and a blank slide is added before the loop when `group` is 0, or every
 * `group` pictures otherwise. Each step may read the picture's header and fit it to the slide,
 * then inserts it unless the header says it is too large, may set alt text, and selects it. After
 * the loop, one timer measures the show and then the application's release, so `showMs` must be
 * read before the application is reset.
 */
#include "backendrun.h"

#include "picture/pictureheader.h"
#include "powerpoint/impress/impressserver.h"
#include "powerpoint/slidefit.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRectF>

#include <optional>

QList<double> RunBackend(ImpressServer& server,
                         const QStringList& paths,
                         int group,
                         Check check,
                         double* releaseMs,
                         double* showMs,
                         double* altTextMs)
{
    std::unique_ptr<Automation::Application> application = server.Create();
    application->PresentationsAdd();
    application->SetVisible(Automation::msoTrue);
    QList<double> times;
    float left = 0;
    float top = 0;
    int onSlide = 0;
    // The slide size is asked of the office once, at the first fitted picture, and kept for the
    // rest of the run.
    std::optional<QSizeF> slide;
    // With `group` 0 the slide comes first and the loop's `group > 0` test keeps it from ever
    // taking `onSlide % 0`.
    if (group == 0)
        application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
    for (const QString& path : paths) {
        QElapsedTimer timer;
        timer.start();
        // `onSlide` counts every picture of the run, so with `group` 3 pictures 0, 3 and 6 each
        // start a new slide. The slide's adding falls inside that picture's time.
        if (group > 0 && onSlide % group == 0) {
            application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
            left = 0;
            top = 0;
        }
        const std::optional<PictureHeader> header =
          check != Check::None ? ReadPictureHeader(path) : std::nullopt;
        // A width and height of -1 go to the office unless the fit below replaces them.
        QRectF place(left, top, -1, -1);
        if (header && check == Check::HeaderAndFit) {
            if (!slide)
                slide = QSizeF(application->SlideWidth(), application->SlideHeight());
            // Only `group` 1 counts as one per slide; any other group, 0 among them, is placed as
            // several per slide.
            const PicturePlace fitted =
              FitToSlide(group == 1 ? PlacementMode::OnePerSlide : PlacementMode::XPerSlide,
                         header->naturalSizePoints(),
                         *slide,
                         place.topLeft());
            place = QRectF(fitted.topLeft, fitted.size);
        }
        // A picture with no header, with no check or an unreadable one, is inserted anyway. A
        // skipped one is still timed and still moves the next position on.
        if (!header || !IsTooLargeToInsert(*header)) {
            const std::unique_ptr<Automation::Shape> shape =
              application->AddPicture(path,
                                      Automation::msoFalse,
                                      Automation::msoTrue,
                                      float(place.left()),
                                      float(place.top()),
                                      float(place.width()),
                                      float(place.height()));
            if (check == Check::HeaderAndAltText) {
                QElapsedTimer call;
                call.start();
                shape->SetAlternativeText(QFileInfo(path).fileName());
                // The alt-text time is added to, never set, so the caller starts it at 0; it
                // covers the one call alone.
                if (altTextMs)
                    *altTextMs += double(call.nsecsElapsed()) / 1e6;
            }
            shape->Select(Automation::msoTrue);
        }
        ++onSlide;
        // Each picture sits 20 points right of and 10 below the one before, back to 0, 0 on each
        // new slide.
        left += 20;
        top += 10;
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    QElapsedTimer release;
    release.start();
    // As the program ends a run: the result shown, then let go of.
    application->ShowResult();
    if (showMs)
        *showMs = double(release.nsecsElapsed()) / 1e6;
    application.reset();
    // The same timer runs on, so the release includes the show: 300 ms of show and 50 of release
    // give 300 and 350.
    if (releaseMs)
        *releaseMs = double(release.nsecsElapsed()) / 1e6;
    return times;
}
