#include "testpictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

// Qt gives a picture without a stated resolution the default of a new image.
int defaultDotsPerMeter()
{
    return QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
}

// Drops the pHYs chunk of a PNG, so the file states no resolution.
QByteArray withoutResolution(const QByteArray& png)
{
    QByteArray out = png.left(8); // signature
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const qsizetype chunkSize = 12 + qsizetype(length);
        if (png.mid(at + 4, 4) != "pHYs")
            out.append(png.mid(at, chunkSize));
        at += chunkSize;
    }
    return out;
}

} // namespace

std::optional<QSizeF> NaturalSizeHmm(const QString& path, QString* why)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return std::nullopt;
    }
    auto extent = [](int pixels, int dotsPerMeter) {
        if (dotsPerMeter <= 0 || dotsPerMeter == defaultDotsPerMeter())
            return pixels * HmmPerInch / 96.0;
        return pixels * 100000.0 / dotsPerMeter;
    };
    return QSizeF(extent(image.width(), image.dotsPerMeterX()),
                  extent(image.height(), image.dotsPerMeterY()));
}

void WritePicture(const QString& path, QSize pixels, int dotsPerMeter)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((pixels.width() * 7) % 360, 160, 220));
    if (dotsPerMeter > 0) {
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(dotsPerMeter > 0 ? png : withoutResolution(png));
}

void WriteBrokenPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("\x89PNG\r\n\x1a\n this is no picture");
}
