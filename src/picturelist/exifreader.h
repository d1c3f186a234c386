#pragma once

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <optional>

class QIODevice;

// What a camera wrote into a picture's EXIF block.
struct ExifData
{
    // The Orientation tag: 1 upright, 2 to 8 how viewers turn and mirror the
    // stored pixels; 1 when the tag is missing or out of range.
    int orientation = 1;
    // DateTimeOriginal (with SubSecTimeOriginal): the camera's clock, a local
    // time without a zone; both invalid when missing or blank.
    QDate dateTaken;
    QTime timeTaken;
    // The embedded thumbnail, a JPEG file of its own; empty when there is none.
    QByteArray thumbnail;
};

// Reads the EXIF block of a JPEG (its APP1 segment) or a TIFF file from the
// device's current position, without decoding the picture: only the header
// segments are read, at most a few hundred kilobytes. No value when the file
// has no readable EXIF block.
std::optional<ExifData> ReadExif(QIODevice& device);

// The EXIF block's TIFF structure alone (what follows "Exif\0\0" in APP1).
std::optional<ExifData> ParseExifTiff(const QByteArray& tiff);
