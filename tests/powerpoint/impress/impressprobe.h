#pragma once

#include "presentationprobe.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class ImpressServer;
struct ImpressOptions;

// The pipe a server of these options reaches its office on, found as the
// server finds it: the fresh name it remembered for an office it started,
// while one listens there; else the usual name.
QString OfficePipe(const ImpressOptions& options);

// What the view of a presentation shows.
struct ViewRecord
{
    int currentPage = -1;      // index, as slides() lists the pages
    QStringList selected;      // the names of the selected shapes
    QList<int> selectedSlides; // indexes of the pages selected in the slide pane
    bool hasWindow = false;    // the presentation has a window, shown or hidden
    bool windowShown = false;  // the presentation's window is visible
    QString frameName;         // the name its window goes by
};

// Reads back, through the office, the presentation the server's last run
// made: the newest presentation of the office on the server's pipe when the
// probe first reads, which every later read of the probe reads again. It asks
// the office itself, from outside the backend, over the process's one
// connection to that office (the backend's, while a run holds it). Office
// failures throw Automation::Error.
class ImpressProbe : public PresentationProbe
{
public:
    explicit ImpressProbe(const ImpressServer& server);
    ~ImpressProbe() override;

    // The pages in presentation order, with their pictures and text boxes in
    // z order.
    QList<SlideRecord> slides() override;
    QSize slideSize() override;
    bool loopsUntilStopped() override;
    // The page the presentation's view shows, and its selection.
    ViewRecord view();
    // Returns once the office has done all it set going, its window's
    // drawing included.
    void waitUntilIdle();
    // Whether the office holds the presentation's views locked.
    bool viewsLocked();
    // The presentation as the office saves it (OpenDocument), through a
    // temporary file that is gone again.
    QByteArray stored();
    // The next read finds the newest presentation again, over the same
    // connection.
    void findAgain();
    // Closes the presentation without saving it.
    void close();
    // Writes the graphic of a picture (page and picture by index, as slides()
    // lists them) to a PNG file, as the office holds it, turned as its shape
    // shows it.
    void savePicture(int page, int picture, const QString& pngPath);

private:
    // The connection and the presentation found by the first read.
    struct Presentation;

    // Runs `reads` on the presentation within the server's call limit.
    template<typename F>
    auto inspect(F&& reads);

    const ImpressServer& m_server;
    std::unique_ptr<Presentation> m_presentation;
};

// Makes a template of `slides` empty pages of `slideSize` (1/100 mm) at
// `path` the default template of new presentations in the office on the
// server's pipe, as a user's choice in the office would; an empty path sets
// none again.
void SetDefaultPresentationTemplate(const ImpressServer& server,
                                    const QString& path,
                                    QSize slideSize = QSize(),
                                    int slides = 1);
