#include "testpictures.h"

// Without libheif the build neither reads nor writes HEIC.

bool CanWriteHeic()
{
    return false;
}

QByteArray HeicFile(const QImage&, int, const QByteArray&)
{
    return QByteArray();
}
