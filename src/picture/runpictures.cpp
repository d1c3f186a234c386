/*
 * Carries out one run's picture copies: `prepare` reads a picture's header through the shared
 * cache and, when the picture needs a copy, starts `copy` on its own thread with std::async, keyed
 * by list position in `m_pending`. `take` starts the copy if it is not under way yet and then
 * blocks on it. `copy` picks reduction, HEIF conversion or turning, and writes the result under
 * the run's temporary folder, falling back to the original path on any failure.
 */
#include "runpictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "core/pathhelpers.h"
#include "jpegturn.h"
#include "photoreducer.h"
#include "platform/filenamerules.h"
#include "platform/readablefile.h"

RunPictures::~RunPictures()
{
    // Each worker reads the header cache and writes into m_folder, so all must finish before those
    // members are destroyed.
    for (auto& [key, pending] : m_pending)
        pending.wait();
}

QList<QSizeF> RunPictures::naturalSizes(const QStringList& paths)
{
    QList<QSizeF> sizes;
    sizes.reserve(paths.size());
    for (const QString& path : paths) {
        const std::optional<PictureHeader> read = header(path);
        sizes.append(read ? read->naturalSizePoints() : QSizeF());
    }
    return sizes;
}

void RunPictures::prepare(int key, const QString& path, QSizeF placed)
{
    // A key already pending keeps its first copy. Without a usable temporary folder no copy could
    // be written, so the picture goes as it is.
    if (m_pending.count(key) != 0 || !m_folder.isValid())
        return;
    const std::optional<PictureHeader> read = header(path);
    if (!read || !needsCopy(*read))
        return;
    m_pending.emplace(key, std::async(std::launch::async, [this, key, path, placed] {
                          return copy(key, path, placed);
                      }));
}

QString RunPictures::take(int key, const QString& path, QSizeF placed)
{
    prepare(key, path, placed);
    const auto pending = m_pending.find(key);
    // No entry means the picture needs no copy, cannot be read, or the folder is unusable.
    if (pending == m_pending.end())
        return path;
    // get() blocks until the worker returns. Erasing the entry lets a later take of the same key
    // start a fresh copy.
    const QString file = pending->second.get();
    m_pending.erase(pending);
    return file;
}

QByteArray RunPictures::uprightFile(const QString& path, Orientation orientation, bool* isPng)
{
    const std::unique_ptr<QIODevice> file = OpenForReading(path);
    if (!file)
        return QByteArray();
    // The engine refuses what is too large to insert before it asks for a
    // copy; what reaches here fits in memory.
    const QByteArray bytes = file->readAll();
    // A lossless JPEG turn is tried first. When it yields nothing, the same bytes are decoded from
    // a buffer, so the file is read only once.
    QByteArray upright = LosslessUprightJpeg(bytes, orientation);
    if (upright.isEmpty()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        upright = UprightPictureFile(buffer, path, orientation);
    }
    *isPng = upright.startsWith("\x89PNG");
    return upright;
}

QString RunPictures::copy(int key, const QString& path, QSizeF placed)
{
    const std::optional<PictureHeader> read = header(path);
    if (!read)
        return path;
    // An empty placed size never reduces; reduction also needs the picture to exceed the pixels
    // its place calls for.
    const bool reduce = m_reduce && !placed.isEmpty() && ExceedsPixelsFor(*read, placed);
    const bool turn = needsTurning(read->orientation);
    if (!reduce && !read->heif && !turn)
        return path;
    bool png = false;
    const QByteArray reduced =
      reduce || read->heif
        ? ReducedPictureFile(
            path, reduce ? PixelsAt220Ppi(placed) : read->orientedPixels(), read->orientation, &png)
        : uprightFile(path, read->orientation, &png);
    // A picture that cannot be decoded here goes to the office as the original file.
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
    // For example, "photo.heic" becomes "photo.heic.jpg", while "shot.JPEG" stays as it is because
    // .jpeg counts as a JPEG suffix.
    if (!name.endsWith(suffix, Qt::CaseInsensitive) &&
        !(suffix == QLatin1String(".jpg") &&
          name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)))
        name += suffix;
    QFile file(folder + QLatin1Char('/') + name);
    // A failure to make the folder, to open the file or to write all the bytes falls back to the
    // original path.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(reduced) != reduced.size())
        return path;
    return QDir::toNativeSeparators(file.fileName());
}
