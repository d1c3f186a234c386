#pragma once

#include <QList>
#include <QSize>
#include <QString>

// Reads back the presentation an insertion run made, so one contract test body
// can check the fake and the real office alike. Positions and sizes in 1/100 mm.
struct PictureRecord
{
    QString fileName; // the picture's file name, without folder, when known
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool embedded = false; // stored in the presentation, not linked
};

// A text box on a slide.
struct TextRecord
{
    QString text;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    double fontSize = 0; // points
    bool centred = false;
};

struct SlideRecord
{
    QList<PictureRecord> pictures; // in insertion (z) order
    QList<TextRecord> texts;       // in insertion (z) order
};

class PresentationProbe
{
public:
    virtual ~PresentationProbe() = default;
    // The slides of the presentation the last run made, in presentation order.
    virtual QList<SlideRecord> slides() = 0;
    // The size of that presentation's slides, 1/100 mm.
    virtual QSize slideSize() = 0;
};
