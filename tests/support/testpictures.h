#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

// Picture files as cameras, phones and editors write them, made by the
// tests: JPEGs with an EXIF block laid out as the case needs, HEIC, PNG and
// TGA, and files that only look like pictures.

// What a camera writes into a picture's EXIF block; each field left unset is
// left out of the block.
struct CameraFields
{
    int orientation = 0; // the picture's own (IFD0) Orientation tag; 0: none
    // How that entry is stored: writers use SHORT (3) or LONG (4), some with
    // a count above 1, whose values after the first are 1 (upright).
    quint16 orientationType = 3;
    quint32 orientationCount = 1;
    // A second IFD0 Orientation entry right after the first; 0: none.
    int repeatedOrientation = 0;
    // An Orientation tag in IFD1, the thumbnail's directory, which does not
    // apply to the picture; 0: none (and no IFD1 unless there is a thumbnail).
    int thumbnailOrientation = 0;
    QByteArray dateTimeOriginal;   // "YYYY:MM:DD HH:MM:SS"
    QByteArray subSecTimeOriginal; // digits
    QImage thumbnail;              // embedded as a JPEG of its own
    bool bigEndian = false;        // "MM" byte order rather than "II"
    // The photo's own words; null: the field is left out. ImageDescription
    // is written as it is (editors put UTF-8 there), XPTitle as UTF-16LE
    // bytes, and the IPTC caption (dataset 2:120, UTF-8) in an APP13
    // segment right after the EXIF one in a JPEG.
    QByteArray imageDescription;
    QString xpTitle;
    QByteArray iptcCaption;
};

// Segments editors leave before the EXIF block of a JPEG.
struct SegmentsBefore
{
    bool xmp = false; // an XMP APP1 segment (stating Orientation 1)
    int padding = 0;  // this many small APP3 to APP15 segments
    // An ICC profile of this many bytes in APP2 "ICC_PROFILE" segments, each
    // holding at most iccChunk bytes of it.
    qsizetype iccProfile = 0;
    qsizetype iccChunk = 65519;
};

// The EXIF block's TIFF structure for the fields: also a TIFF file of its own.
QByteArray ExifTiff(const CameraFields& fields);
// jpeg with the segments `before` and then an EXIF APP1 segment holding the
// fields put right after its start.
QByteArray WithExif(const QByteArray& jpeg,
                    const CameraFields& fields,
                    const SegmentsBefore& before = {});
// The picture as a JPEG of the given quality, with the fields' EXIF block.
QByteArray CameraJpeg(const QImage& picture,
                      const CameraFields& fields,
                      int quality = 90,
                      const SegmentsBefore& before = {});
// A JPEG of the picture (quality 100, 96 dpi) whose camera Orientation tag
// says `orientation` (1 to 8), in big-endian order.
QByteArray TaggedJpeg(const QImage& stored, int orientation);

// Whether this build writes HEIC files (it does with libheif).
bool CanWriteHeic();
// The picture as a HEIC whose transform boxes say how to show it
// (`orientation` numbered as the EXIF tag), with exifTiff (from ExifTiff) as
// its EXIF block when given. Empty when the build cannot write HEIC.
QByteArray HeicFile(const QImage& stored, int orientation = 1, const QByteArray& exifTiff = {});

// The picture encoded in `format` ("PNG", "JPEG", ...), quality -1 the
// writer's default; a PNG keeps 16 bits a channel for a 64-bit format.
QByteArray Encoded(const QImage& picture, const char* format, int quality = -1);
// A picture of one colour, w x h pixels.
QImage Filled(int width, int height, const QColor& color);

// Where a stored pixel shows once viewers apply the Orientation tag; `stored`
// is the stored picture's size.
QPoint ShownPosition(int orientation, QPoint pixel, QSize stored);

// Writes a PNG of the given pixel size, filled with one colour. dotsPerMeter 0
// writes no resolution at all.
void WritePicture(const QString& path, QSize pixels, int dotsPerMeter);

// Writes a PNG whose header states the given size and format (bit depth and
// colour type as PNG numbers them) but which holds no pixels: what a size
// check reads, without the gigabytes the pixels would take.
void WritePngHeader(const QString& path, QSize pixels, int bitDepth = 8, int colourType = 2);

// The PNG with a pHYs chunk stating x by y dots per metre after its header.
QByteArray WithPngResolution(const QByteArray& png, quint32 x, quint32 y);

// A TGA as most tools write it: the 18-byte header (uncompressed true colour,
// 24 bits, or run-length when runLength), then `dataBytes` bytes of pixels and
// no version 2 footer. The header alone states the size, so a TGA claiming
// any size takes a few bytes.
QByteArray TgaFile(QSize pixels, qsizetype dataBytes, bool runLength = false);

// Writes a file that claims to be a PNG but holds no picture.
void WriteBrokenPicture(const QString& path);

// Writes bytes to path; false when it cannot.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
