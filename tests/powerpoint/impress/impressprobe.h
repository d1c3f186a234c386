#pragma once

#include "presentationprobe.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class ImpressServer;

// What the view of a presentation shows.
struct ViewRecord
{
    int currentPage = -1;      // index, as slides() lists the pages
    QStringList selected;      // the names of the selected shapes
    QList<int> selectedSlides; // indexes of the pages selected in the slide pane
};

// Reads back, through the office, the presentation the server's last run
// made: the newest presentation of the office on the server's pipe. It asks
// the office itself, from outside the backend, over the process's one
// connection to that office (the backend's, while a run holds it). Office
// failures throw Automation::Error.
class ImpressProbe : public PresentationProbe
{
public:
    explicit ImpressProbe(const ImpressServer& server) : m_server(server) {}

    // The pages in presentation order, with their pictures in z order.
    QList<SlideRecord> slides() override;
    QSize slideSize() override;
    // The page the presentation's view shows, and its selection.
    ViewRecord view();
    // Whether the office holds the presentation's views locked.
    bool viewsLocked();
    // Writes the graphic of a picture (page and picture by index, as slides()
    // lists them) to a PNG file, as the office holds it.
    void savePicture(int page, int picture, const QString& pngPath);

private:
    const ImpressServer& m_server;
};
