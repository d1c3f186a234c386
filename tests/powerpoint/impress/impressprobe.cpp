#include "impressprobe.h"

#include "powerpoint/impress/impressserver.h"

QList<SlideRecord> ImpressProbe::slides()
{
    QList<SlideRecord> slides;
    const QList<ImpressServer::SlideContents> pages = m_server.lastPresentationContents();
    for (const ImpressServer::SlideContents& page : pages) {
        SlideRecord slide;
        for (const ImpressServer::PictureContents& shape : page)
            slide.pictures.append(
              { shape.name, shape.left, shape.top, shape.width, shape.height, shape.embedded });
        slides.append(slide);
    }
    return slides;
}

QSize ImpressProbe::slideSize()
{
    return m_server.lastPresentationSlideSize();
}
