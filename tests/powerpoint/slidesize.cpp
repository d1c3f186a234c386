#include "slidesize.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// Qt gives a picture without a stated resolution the default of a new image.
int defaultDotsPerMeter()
{
    return QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
}

} // namespace

std::optional<QSizeF> NaturalSizeHmm(const QString& path, QString* why)
{
    // Reading a named pipe would wait for a writer: only files are pictures.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (why)
            *why = QStringLiteral("\"%1\" is not a picture file.").arg(path);
        return std::nullopt;
    }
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
