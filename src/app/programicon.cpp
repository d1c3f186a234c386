/*
 * Builds the window icon from raw RGBA pixels in a resource. A missing file, or data that is not
 * exactly 64 x 64 x 4 = 16384 bytes, gives an empty icon.
 */
#include "programicon.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace {

constexpr int IconSide = 64;

} // namespace

QIcon ProgramIcon()
{
    QFile file(QStringLiteral(":/varnello/icon-64.rgba"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pixels = file.readAll();
    if (pixels.size() != IconSide * IconSide * 4)
        return {};
    // The image only borrows the bytes; the pixmap takes a copy.
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()),
                       IconSide,
                       IconSide,
                       IconSide * 4,
                       QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image));
}
