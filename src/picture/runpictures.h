#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <map>
#include <optional>

#include "pictureheadercache.h"

// What one insertion run knows about its pictures and makes of them: each
// picture's header, read once for the whole run, and the copies the office
// takes instead of a file it should not take as it is, made on worker
// threads ahead of the office and kept in a private temporary folder until
// the run ends: HEIF pictures as JPEG; with `reduce` photos reduced to 220
// ppi; and the tagged pictures that the office would not show upright
// (`officeTurns` says which it does) turned upright, a JPEG without decoding
// it where its size allows. A picture that needs none of these, or cannot be
// decoded here, goes to the office as it is, which then reports what it
// finds.
class RunPictures
{
public:
    // Which tagged pictures the office shows upright by itself; empty: all.
    using OfficeTurns = std::function<bool(Orientation)>;

    explicit RunPictures(bool reduce, OfficeTurns officeTurns = {})
      : m_reduce(reduce), m_officeTurns(std::move(officeTurns))
    {
    }
    ~RunPictures();

    RunPictures(const RunPictures&) = delete;
    RunPictures& operator=(const RunPictures&) = delete;

    // The header of the picture at path; no value when it cannot be read.
    std::optional<PictureHeader> header(const QString& path) { return m_headers.header(path); }
    // The headers, for the office backend to share.
    PictureHeaderCache& headers() { return m_headers; }
    // The own sizes of the pictures at paths, in points; empty for a
    // picture of unknown size.
    QList<QSizeF> naturalSizes(const QStringList& paths);

    // Whether picture `header` goes to the office as a copy.
    bool needsCopy(const PictureHeader& header) const
    {
        return header.heif || m_reduce || needsTurning(header.orientation);
    }
    // Starts making the copy of picture `key` (the list position) for its
    // place (empty: its own size) on a worker thread, unless it needs none
    // or it is under way already.
    void prepare(int key, const QString& path, QSizeF placed);
    // Whether picture `key`'s copy is under way already.
    bool preparing(int key) const { return m_pending.count(key) != 0; }
    // The file to insert for picture `key`: its copy, or `path`.
    QString take(int key, const QString& path, QSizeF placed);

private:
    bool needsTurning(Orientation orientation) const
    {
        return !orientation.isUpright() && m_officeTurns && !m_officeTurns(orientation);
    }
    QString copy(int key, const QString& path, QSizeF placed);
    // The picture turned upright as a file; empty when it cannot be decoded.
    static QByteArray uprightFile(const QString& path, Orientation orientation, bool* isPng);

    const bool m_reduce;
    const OfficeTurns m_officeTurns;
    PictureHeaderCache m_headers;
    QTemporaryDir m_folder;
    // Declared last: the workers end before the folder and the headers go.
    std::map<int, std::future<QString>> m_pending;
};
