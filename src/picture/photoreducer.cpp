#include "photoreducer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <memory>

#include "heifpicture.h"
#include "pictureheader.h"
#include "platform/readablefile.h"

QSize PixelsAt220Ppi(QSizeF placed)
{
    const auto pixels = [](double points) {
        return std::max(1, int(std::ceil(points / 72.0 * ReducedPixelsPerInch)));
    };
    return { pixels(placed.width()), pixels(placed.height()) };
}

bool ExceedsPixelsFor(const PictureHeader& header, QSizeF placed)
{
    const QSize shown = header.orientedPixels();
    const QSize needed = PixelsAt220Ppi(placed);
    return shown.width() > needed.width() || shown.height() > needed.height();
}

namespace {

// The picture as viewers show it (turned as its orientation says). A JPEG
// decodes straight to an eighth, a quarter or a half of its size when
// `target` needs no more, which saves most of the decoding; the rest is
// filtered smoothly by the caller.
QImage decodeShown(QIODevice& file, QSize target, Orientation orientation)
{
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    if (stored.isValid() && reader.format() == "jpeg") {
        const QSize wanted = orientation.swapsSides() ? target.transposed() : target;
        int scale = 1;
        while (scale < 8 && stored.width() / (scale * 2) >= wanted.width() &&
               stored.height() / (scale * 2) >= wanted.height())
            scale *= 2;
        if (scale > 1)
            reader.setScaledSize(
              QSize((stored.width() + scale - 1) / scale, (stored.height() + scale - 1) / scale));
    }
    return orientation.upright(reader.read());
}

// Whether any pixel lets the background through; an alpha channel alone, as
// 16-bit PNGs carry, says nothing.
bool hasTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* line = alpha.constScanLine(y);
        if (std::any_of(line, line + alpha.width(), [](uchar value) { return value != 0xff; }))
            return true;
    }
    return false;
}

} // namespace

QByteArray ReducedPictureFile(const QString& path,
                              QSize target,
                              Orientation orientation,
                              bool* isPng)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QByteArray();
    QImage image;
    if (IsHeifPicture(file->peek(64)))
        image = DecodeHeif(*file);
    else
        image = decodeShown(*file, target, orientation);
    if (image.isNull())
        return QByteArray();
    if (image.width() > target.width() || image.height() > target.height())
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool png = hasTransparency(image);
    if (isPng)
        *isPng = png;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, png ? "PNG" : "JPEG", png ? -1 : 90))
        return QByteArray();
    return encoded;
}
