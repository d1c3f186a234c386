#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <future>
#include <map>

struct PictureHeader;

// "Reduce photos to 220 ppi": a projector shows no more, and the office
// keeps and saves every pixel it is handed.
inline constexpr double ReducedPixelsPerInch = 220.0;

// The pixels a picture placed at `placed` (points) needs at 220 per inch,
// its aspect ratio as placed.
QSize PixelsAt220Ppi(QSizeF placed);

// Whether the picture, as viewers show it, holds more pixels than that.
bool ExceedsPixelsFor(const PictureHeader& header, QSizeF placed);

// The picture scaled down to `target` pixels (no larger than it is) as
// viewers show it (turned as its Orientation tag says), decoded at a reduced
// scale where the format allows and filtered smoothly: a JPEG (quality 90),
// or a PNG when it has transparency. Empty when it cannot be decoded.
QByteArray ReducedPictureFile(const QString& path, QSize target, bool* isPng = nullptr);

// Copies of the run's pictures that the office should not take as they are,
// made on worker threads ahead of the office and kept in a private temporary
// folder until the run ends: HEIF pictures as JPEG, and with `reduce` photos
// reduced to 220 ppi. A picture that needs neither, or cannot be decoded
// here, goes to the office as it is, which then reports what it finds.
class PhotoReducer
{
public:
    explicit PhotoReducer(bool reduce) : m_reduce(reduce) {}
    ~PhotoReducer();

    PhotoReducer(const PhotoReducer&) = delete;
    PhotoReducer& operator=(const PhotoReducer&) = delete;

    // Starts making the copy of picture `key` (the list position) for its
    // place (empty: its own size), unless that is under way already.
    void prepare(int key, const QString& path, QSizeF placed);
    // Whether picture `key`'s copy is under way already.
    bool preparing(int key) const { return m_pending.count(key) != 0; }
    // The file to insert for picture `key`: its reduced copy, or `path`.
    QString take(int key, const QString& path, QSizeF placed);

private:
    QString reduce(int key, const QString& path, QSizeF placed) const;

    bool m_reduce;
    QTemporaryDir m_folder;
    // Declared after the folder: the workers end before it goes.
    std::map<int, std::future<QString>> m_pending;
};
