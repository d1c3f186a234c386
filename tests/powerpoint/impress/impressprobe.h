#pragma once

#include "presentationprobe.h"

class ImpressServer;

// Reads back, through the office, the presentation the server's last run made.
class ImpressProbe : public PresentationProbe
{
public:
    explicit ImpressProbe(ImpressServer& server) : m_server(server) {}
    QList<SlideRecord> slides() override;
    QSize slideSize() override;

private:
    ImpressServer& m_server;
};
