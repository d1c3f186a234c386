#include "heifpicture.h"

// Built without libheif: no file is a HEIF picture, and the office reports
// what it makes of one.

bool IsHeifPicture(const QByteArray&)
{
    return false;
}

std::optional<QSize> HeifShownSize(const QByteArray&)
{
    return std::nullopt;
}

QImage DecodeHeif(const QByteArray&)
{
    return QImage();
}
