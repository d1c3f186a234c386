#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "orientation.h"

class QIODevice;

// What a camera wrote into a picture's EXIF block.
struct ExifData
{
    // How the stored pixels are turned to show upright: the Orientation tag
    // of the picture's own directory; upright when it is missing or out of
    // range, and for HEIF, whose decoder turns the pixels itself.
    Orientation orientation;
    // DateTimeOriginal (with SubSecTimeOriginal): the camera's clock, a local
    // time without a zone; both invalid when missing or blank.
    QDate dateTaken;
    QTime timeTaken;
    // The embedded thumbnail, a JPEG file of its own; empty when there is none.
    QByteArray thumbnail;
    // The photo's own title or description, as the camera, a phone or an
    // editor wrote it: ImageDescription, else XPTitle, else (JPEG) the IPTC
    // caption; empty when none says more than blanks. Control characters are
    // kept: what shows it decides.
    QString description;
};

// Reads the EXIF block of a JPEG (its APP1 segment, wherever it stands among
// the header segments), a TIFF or a HEIF file from the device's current
// position, without decoding the picture: only the header is read. A JPEG's
// IPTC caption (APP13) counts as its description when EXIF gives none. No
// value when the file has neither a readable EXIF block nor an IPTC caption.
std::optional<ExifData> ReadExif(QIODevice& device);

// The EXIF block's TIFF structure alone (what follows "Exif\0\0" in APP1).
std::optional<ExifData> ParseExifTiff(const QByteArray& tiff);

// Sets the picture's Orientation tag in an EXIF TIFF structure to upright,
// every copy of it in the picture's own directory; false when there is none.
bool MarkExifUpright(QByteArray& tiff);

// The caption (dataset 2:120) of a JPEG's APP13 payload ("Photoshop 3.0"
// image resources holding an IPTC-NAA record); empty when it has none.
QString IptcCaption(const QByteArray& app13);
