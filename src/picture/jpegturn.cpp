/*
 * Turns a JPEG upright losslessly through TurboJPEG, loaded at run time. The EXIF tag picks the
 * transform, which runs on the whole file. The result is copied out of TurboJPEG's buffer, and its
 * Orientation tag is then set to upright so viewers do not turn it again. Any failure gives an
 * empty array.
 */
#include "jpegturn.h"

#include <QBuffer>

#include <memory>

#include "exifreader.h"
#include "jpegsegments.h"
#include "turbojpeglibrary.h"

namespace {

struct HandleDeleter
{
    void operator()(void* handle) const { TurboJpegLibrary::get()->destroy(handle); }
};

// The operation that shows stored pixels upright, for each tag.
int operationFor(Orientation orientation)
{
    switch (orientation.tag()) {
        case 2:
            return TJXOP_HFLIP;
        case 3:
            return TJXOP_ROT180;
        case 4:
            return TJXOP_VFLIP;
        case 5:
            return TJXOP_TRANSPOSE;
        case 6:
            return TJXOP_ROT90;
        case 7:
            return TJXOP_TRANSVERSE;
        case 8:
            return TJXOP_ROT270;
        default:
            return TJXOP_NONE;
    }
}

// The turned file still carries the camera's tag, which would turn it again.
void markUpright(QByteArray& jpeg)
{
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    JpegSegments segments(buffer);
    while (segments.next()) {
        if (segments.marker() != JpegSegments::App1 ||
            segments.payload(6) != QByteArrayLiteral("Exif\0\0"))
            continue;
        // After payload(6) the buffer stands just past "Exif\0\0", where the TIFF structure
        // begins; the marked copy is written back at that offset.
        const qint64 at = buffer.pos();
        QByteArray tiff = segments.payload();
        // The buffer reads from jpeg, which replace() is about to change, so it is closed first.
        buffer.close();
        if (MarkExifUpright(tiff))
            jpeg.replace(at, tiff.size(), tiff);
        // Only the first EXIF APP1 segment is marked.
        return;
    }
}

} // namespace

bool CanTurnJpegLosslessly()
{
    return TurboJpegLibrary::get() != nullptr;
}

QByteArray LosslessUprightJpeg(const QByteArray& jpeg, Orientation orientation)
{
    if (orientation.isUpright() || !JpegSegments::isJpeg(jpeg))
        return QByteArray();
    const TurboJpegLibrary* const turbo = TurboJpegLibrary::get();
    if (!turbo)
        return QByteArray();
    const std::unique_ptr<void, HandleDeleter> handle(turbo->initTransform());
    if (!handle)
        return QByteArray();
    tjtransform transform = {};
    transform.op = operationFor(orientation);
    // TJXOPT_PERFECT makes the transform fail rather than move a partial edge block, so such a
    // picture gets an empty result and is decoded instead.
    transform.options = TJXOPT_PERFECT;
    unsigned char* turned = nullptr;
    unsigned long turnedSize = 0;
    if (turbo->transform(handle.get(),
                         reinterpret_cast<const unsigned char*>(jpeg.constData()),
                         static_cast<unsigned long>(jpeg.size()),
                         1,
                         &turned,
                         &turnedSize,
                         &transform,
                         0) != 0) {
        turbo->free(turned);
        return QByteArray();
    }
    QByteArray result(reinterpret_cast<const char*>(turned), qsizetype(turnedSize));
    turbo->free(turned);
    markUpright(result);
    return result;
}
