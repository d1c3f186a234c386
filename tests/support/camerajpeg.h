#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// What a camera writes into a JPEG's EXIF block; each field left unset is
// left out of the block.
struct CameraFields
{
    int orientation = 0;           // 0: no Orientation tag
    QByteArray dateTimeOriginal;   // "YYYY:MM:DD HH:MM:SS"
    QByteArray subSecTimeOriginal; // digits
    QImage thumbnail;              // embedded as a JPEG of its own
    bool bigEndian = false;        // "MM" byte order rather than "II"
};

// The EXIF block's TIFF structure for the fields.
QByteArray ExifTiff(const CameraFields& fields);
// jpeg with an EXIF APP1 segment holding the fields put right after its start.
QByteArray WithExif(const QByteArray& jpeg, const CameraFields& fields);
// The picture as a JPEG of the given quality, with the fields' EXIF block.
QByteArray CameraJpeg(const QImage& picture, const CameraFields& fields, int quality = 90);
// A picture of one colour, w x h pixels.
QImage Filled(int width, int height, const QColor& color);
// Writes bytes to path; false when it cannot.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
