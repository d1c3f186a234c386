#include "heifpicture.h"

// Built without libheif: no file is a HEIF picture, and the office reports
// what it makes of one.

bool IsHeifPicture(const QByteArray&)
{
    return false;
}

std::optional<QSize> HeifShownSize(QIODevice&)
{
    return std::nullopt;
}

QImage DecodeHeif(QIODevice&, const QSize&)
{
    return QImage();
}

QByteArray HeifExif(QIODevice&)
{
    return QByteArray();
}
