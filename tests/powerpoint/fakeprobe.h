#pragma once

#include "presentationprobe.h"

class FakeServer;

// Reads the fake's active presentation back in 1/100 mm, as a probe of the
// real office reads its document.
class FakeProbe : public PresentationProbe
{
public:
    explicit FakeProbe(FakeServer& server) : m_server(server) {}
    QList<SlideRecord> slides() override;
    QSize slideSize() override;
    bool loopsUntilStopped() override;

private:
    FakeServer& m_server;
};
