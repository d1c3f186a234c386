/*
 * Writes the benchmarks' pictures. The small set is solid colours. The large set reuses one image
 * buffer, filled each time with a gradient that shifts per picture plus noise from a linear
 * congruential generator. The generator's state runs on from one picture to the next, so no two
 * files are alike and the coder meets grain as in a photo.
 */
#include "benchpictures.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace BenchPictures {

QStringList writeSmall(const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(48, 32, QImage::Format_RGB32);
        // The hue steps 37 degrees a picture, modulo 360: picture 10 gets 370, that is 10.
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        // 3780 dots per metre times 0.0254 m per inch is about 96 dpi.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        // Names run picture0001.png and on. This writer neither makes the folder nor looks at the
        // save's result.
        const QString path =
          QStringLiteral("%1/picture%2.png").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0'));
        image.save(path);
        paths.append(path);
    }
    return paths;
}

QStringList writeSet(const QString& folder, QSize size, const char* format, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // The top six bits of the state give the grain, 0 to 63, added to every channel.
                noise = noise * 1664525u + 1013904223u;
                const int grain = int(noise >> 26); // 0 to 63
                line[x] = qRgb((x * 200 / size.width() + i * 7 + grain) & 255,
                               (y * 200 / size.height() + grain) & 255,
                               (i * 37 + grain) & 255);
            }
        }
        const QString path = QStringLiteral("%1/picture%2.%3")
                               .arg(folder)
                               .arg(i + 1, 3, 10, QLatin1Char('0'))
                               .arg(QString::fromLatin1(format).toLower());
        // The first failure returns an empty list, though the files written before it stay on
        // disk.
        if (!image.save(path, format, 90))
            return {};
        paths.append(path);
    }
    return paths;
}

} // namespace BenchPictures
