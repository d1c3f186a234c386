#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

// Picture fixtures for the insertion tests, and the size a picture has on a
// slide: its pixels at the file's own resolution, or at 96 dpi when the file
// states none.

inline constexpr double HmmPerInch = 2540.0; // 1/100 mm
inline constexpr double PointsPerInch = 72.0;

inline double PointsToHmm(double points)
{
    return points * HmmPerInch / PointsPerInch;
}

inline double HmmToPoints(double hmm)
{
    return hmm * PointsPerInch / HmmPerInch;
}

// The picture's own size in 1/100 mm, or no value (with the reader's reason)
// when the file cannot be read as a picture.
std::optional<QSizeF> NaturalSizeHmm(const QString& path, QString* why = nullptr);

// Writes a PNG of the given pixel size, filled with one colour. dotsPerMeter 0
// writes no resolution at all.
void WritePicture(const QString& path, QSize pixels, int dotsPerMeter);

// A JPEG of the picture (quality 100, 96 dpi) whose camera Orientation tag
// says `orientation` (1 to 8).
QByteArray TaggedJpeg(const QImage& stored, int orientation);

// Where a stored pixel shows once viewers apply the Orientation tag; `stored`
// is the stored picture's size.
QPoint ShownPosition(int orientation, QPoint pixel, QSize stored);

// Writes a PNG whose header states the given size and format (bit depth and
// colour type as PNG numbers them) but which holds no pixels: what a size
// check reads, without the gigabytes the pixels would take.
void WritePngHeader(const QString& path, QSize pixels, int bitDepth = 8, int colourType = 2);

// A TGA as most tools write it: the 18-byte header (uncompressed true colour,
// 24 bits, or run-length when runLength), then `dataBytes` bytes of pixels and
// no version 2 footer. The header alone states the size, so a TGA claiming
// any size takes a few bytes.
QByteArray TgaFile(QSize pixels, qsizetype dataBytes, bool runLength = false);

// The PNG with a pHYs chunk stating x by y dots per metre after its header.
QByteArray WithPngResolution(const QByteArray& png, quint32 x, quint32 y);

// Writes bytes to a file.
void WriteBytes(const QString& path, const QByteArray& bytes);

// Writes a file that claims to be a PNG but holds no picture.
void WriteBrokenPicture(const QString& path);
