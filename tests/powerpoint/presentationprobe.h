#pragma once

#include <QColor>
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
    bool embedded = false;   // stored in the presentation, not linked
    QString alternativeText; // what a screen reader says for it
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
    QColor color; // of all its text; invalid for the application's automatic colour
};

struct SlideRecord
{
    QList<PictureRecord> pictures; // in insertion (z) order
    QList<TextRecord> texts;       // in insertion (z) order
    QSize size;                    // 1/100 mm
    double advanceTime = -1;       // seconds until it advances by itself; -1 on a click only
    QColor background;             // a solid fill of its own; invalid when it follows its master
};

class PresentationProbe
{
public:
    virtual ~PresentationProbe() = default;
    // The slides of the presentation the last run made, in presentation order.
    virtual QList<SlideRecord> slides() = 0;
    // The size of that presentation's slides, 1/100 mm.
    virtual QSize slideSize() = 0;
    // Whether its slide show starts again after the last slide until stopped.
    virtual bool loopsUntilStopped() = 0;
};
