#pragma once

#include <QByteArray>
#include <QDate>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTime>
#include <optional>

#include "orientation.h"

class QIODevice;

// What a picture file's header says, read without decoding the picture.
struct PictureHeader
{
    QSize pixels;          // as stored in the file
    int bitsPerPixel = 32; // of the decoded picture
    // How the stored pixels are turned to show upright (the camera's
    // Orientation tag, as ReadExif reads it); upright for files without it.
    Orientation orientation;
    // The resolution the file states (PNG and JPEG), 0 x 0 when none.
    QSize dotsPerMeter{ 0, 0 };
    // A HEIF picture, which the office cannot read: its pixels are as
    // viewers show it, and it goes to the office as JPEG.
    bool heif = false;
    // From the EXIF block (and a JPEG's IPTC caption), as ReadExif reads
    // them: the camera's clock when the photo was taken (invalid when
    // unknown) and the photo's own title or description (empty when none).
    QDate dateTaken;
    QTime timeTaken;
    QString description;

    // Turns a quarter: the picture shows with its sides swapped.
    bool swapsSides() const { return orientation.swapsSides(); }
    // The pixel size as viewers show the picture.
    QSize orientedPixels() const { return orientation.shown(pixels); }
    // Memory the decoded picture takes.
    qint64 decodedBytes() const;
    // The picture's own size as viewers show it, in points: its pixels at the
    // stated resolution, at 96 dots per inch when it states none.
    QSizeF naturalSizePoints() const;
};

// The header of the file at `path` (a POSIX name need not be valid UTF-8), or
// no value when it cannot be read as a picture or is no regular file. The
// reader is the one the file's signature names; a file without one is read
// as its name's extension says (Qt's probe lets icon readers claim any file
// that starts with a few zero bytes, as TGAs do), and only a name that says
// nothing leaves the choice to the bytes. No value when that reader cannot
// size the file: the application then reads it as it can.
std::optional<PictureHeader> ReadPictureHeader(const QString& path);
// The same for a file's bytes; fileName gives only the extension.
std::optional<PictureHeader> ReadPictureHeader(QIODevice& device, const QString& fileName);

// Pictures past these limits would drive the application to gigabytes of
// memory and minutes of work, and a run past its call time limit.
inline constexpr qint64 MaxInsertPixels = 200'000'000;
inline constexpr qint64 MaxInsertDecodedBytes = qint64(1) << 30;
bool IsTooLargeToInsert(const PictureHeader& header);
// "<name> is too large to insert (W × H pixels)."
QString TooLargeText(const QString& fileName, const PictureHeader& header);

// The picture turned as its header's orientation says, as a file of its own:
// JPEG (quality 95) for a JPEG, PNG for any other format. Empty when the file
// cannot be decoded or is no regular file. The reader is chosen as for the
// header.
QByteArray UprightPictureFile(const QString& path, Orientation orientation);
QByteArray UprightPictureFile(QIODevice& device, const QString& fileName, Orientation orientation);
