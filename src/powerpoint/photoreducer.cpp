#include "photoreducer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <memory>

#include "core/pathhelpers.h"
#include "heifpicture.h"
#include "pictureheader.h"
#include "platform/filenamerules.h"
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

// The picture as viewers show it (turned as its Orientation tag says). A
// JPEG decodes straight to an eighth, a quarter or a half of its size when
// `target` needs no more, which saves most of the decoding; the rest is
// filtered smoothly by the caller.
QImage decodeShown(QIODevice& file, QSize target)
{
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && reader.format() == "jpeg") {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize wanted = turned ? target.transposed() : target;
        int scale = 1;
        while (scale < 8 && stored.width() / (scale * 2) >= wanted.width() &&
               stored.height() / (scale * 2) >= wanted.height())
            scale *= 2;
        if (scale > 1)
            reader.setScaledSize(
              QSize((stored.width() + scale - 1) / scale, (stored.height() + scale - 1) / scale));
    }
    return reader.read();
}

} // namespace

QByteArray ReducedPictureFile(const QString& path, QSize target, bool* isPng)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QByteArray();
    QImage image;
    if (IsHeifPicture(file->peek(64)))
        image = DecodeHeif(file->readAll());
    else
        image = decodeShown(*file, target);
    if (image.isNull())
        return QByteArray();
    if (image.width() > target.width() || image.height() > target.height())
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool png = image.hasAlphaChannel();
    if (isPng)
        *isPng = png;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, png ? "PNG" : "JPEG", png ? -1 : 90))
        return QByteArray();
    return encoded;
}

PhotoReducer::~PhotoReducer()
{
    for (auto& [key, pending] : m_pending)
        pending.wait();
}

void PhotoReducer::prepare(int key, const QString& path, QSizeF placed)
{
    if (m_pending.count(key) != 0 || !m_folder.isValid())
        return;
    m_pending.emplace(key, std::async(std::launch::async, [this, key, path, placed] {
                          return reduce(key, path, placed);
                      }));
}

QString PhotoReducer::take(int key, const QString& path, QSizeF placed)
{
    prepare(key, path, placed);
    const auto pending = m_pending.find(key);
    if (pending == m_pending.end())
        return path;
    const QString file = pending->second.get();
    m_pending.erase(pending);
    return file;
}

QString PhotoReducer::reduce(int key, const QString& path, QSizeF placed) const
{
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    if (!header)
        return path;
    const bool reduce = m_reduce && !placed.isEmpty() && ExceedsPixelsFor(*header, placed);
    if (!reduce && !header->heif)
        return path;
    bool png = false;
    const QByteArray reduced =
      ReducedPictureFile(path, reduce ? PixelsAt220Ppi(placed) : header->orientedPixels(), &png);
    if (reduced.isEmpty())
        return path;
    // The copy keeps the picture's file name, which the office shows as the
    // picture's name; one folder per picture keeps equal names apart.
    const QString folder = m_folder.filePath(QString::number(key));
    // Windows takes / as well as \ between folders.
    QString name = FileNameOf(QDir::toNativeSeparators(path));
    // A POSIX name that is no valid UTF-8 would not come back the same.
    if (QFile::encodeName(name) != EncodeFileName(name))
        name = QStringLiteral("picture");
    const QString suffix = png ? QStringLiteral(".png") : QStringLiteral(".jpg");
    if (!name.endsWith(suffix, Qt::CaseInsensitive) &&
        !(suffix == QLatin1String(".jpg") &&
          name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)))
        name += suffix;
    QFile file(folder + QLatin1Char('/') + name);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(reduced) != reduced.size())
        return path;
    return QDir::toNativeSeparators(file.fileName());
}
