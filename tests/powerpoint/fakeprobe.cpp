/*
 * Builds slide records from the state a FakeServer holds for its active presentation, giving the
 * same shape of data a probe of a real presentation would. Each slide becomes a record carrying
 * the presentation's size, its timing and background, and lists of text and picture records. Point
 * measures are converted with PointsToHmm and rounded to whole numbers. slideSize() and
 * loopsUntilStopped() read the active presentation through QList::value.
 */
#include "fakeprobe.h"

#include <cmath>

#include "core/pathhelpers.h"
#include "fakeserver.h"
#include "powerpoint/automation.h"
#include "slidesize.h"

namespace {

// PowerPoint's RGB value is 0x00BBGGRR.
QColor colorOf(const std::optional<int>& rgb)
{
    if (!rgb)
        return QColor();
    // Example: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    return QColor(*rgb & 0xFF, (*rgb >> 8) & 0xFF, (*rgb >> 16) & 0xFF);
}

} // namespace

QList<SlideRecord> FakeProbe::slides()
{
    QList<SlideRecord> records;
    // A negative index means no active presentation, which gives an empty list.
    if (m_server.activePresentation < 0)
        return records;
    auto hmm = [](float points) { return int(std::lround(PointsToHmm(double(points)))); };
    for (const FakeServer::Slide& slide :
         m_server.presentations[m_server.activePresentation].slides) {
        SlideRecord record;
        record.size = slideSize();
        // A slide that does not advance on time reports -1.
        record.advanceTime = slide.advanceOnTime ? double(slide.advanceTime) : -1;
        record.background = colorOf(slide.backgroundFill);
        for (const FakeServer::Shape& shape : slide.shapes) {
            // A shape without a file name is taken as a text box. Any other shape is a picture.
            if (shape.fileName.isEmpty()) {
                TextRecord text;
                text.text = shape.text;
                text.left = hmm(shape.left);
                text.top = hmm(shape.top);
                text.width = hmm(shape.width);
                text.height = hmm(shape.height);
                text.fontSize = double(shape.fontSize);
                text.centred = true; // as AddTextbox promises
                text.color = colorOf(shape.textColor);
                record.texts.append(text);
                continue;
            }
            PictureRecord picture;
            picture.fileName = FileNameOf(shape.fileName);
            picture.left = hmm(shape.left);
            picture.top = hmm(shape.top);
            picture.width = hmm(shape.width);
            picture.height = hmm(shape.height);
            // A picture counts as embedded only when it is not linked and is saved with the
            // document.
            picture.embedded = shape.linkToFile == Automation::msoFalse &&
                               shape.saveWithDocument == Automation::msoTrue;
            picture.alternativeText = shape.alternativeText;
            record.pictures.append(picture);
        }
        records.append(record);
    }
    return records;
}

QSize FakeProbe::slideSize()
{
    // For an index out of range, such as -1, value() returns a default Presentation rather than
    // failing.
    const FakeServer::Presentation& presentation =
      m_server.presentations.value(m_server.activePresentation);
    return QSize(int(std::lround(PointsToHmm(presentation.slideWidth))),
                 int(std::lround(PointsToHmm(presentation.slideHeight))));
}

bool FakeProbe::loopsUntilStopped()
{
    // Any value other than msoFalse counts as looping.
    return m_server.presentations.value(m_server.activePresentation).loopUntilStopped !=
           Automation::msoFalse;
}
