#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <functional>

// Thumbnails of picture files for the list's rows, made off the window's
// thread and kept in a cache of bounded size. The view asks for the rows it
// shows and is about to show; each new request replaces the ones not yet
// started, so scrolling past rows never makes their thumbnails.
class ThumbnailSource : public QObject
{
    Q_OBJECT

public:
    // Makes the thumbnail of one file within a box, on a worker thread; a null
    // image for a file that cannot be read. The program passes MakeThumbnail.
    using Maker = std::function<QImage(const QString& path, const QSize& box)>;

    // One file's thumbnail; a null image says that the file cannot be read.
    struct Thumbnail
    {
        QImage image;
    };

    // box: the size a thumbnail fits into, in pixels. cacheBytes: how much the
    // cached thumbnails may take together; the ones used longest ago go first.
    ThumbnailSource(const QSize& box, qint64 cacheBytes, Maker maker, QObject* parent = nullptr);
    // Waits for the thumbnails being made (each takes milliseconds) and drops
    // the rest.
    ~ThumbnailSource() override;

    QSize box() const { return m_box; }

    // The thumbnail of path when it is made, else null.
    const Thumbnail* find(const QString& path);
    // Makes the thumbnails of paths that are neither cached nor being made,
    // in this order, and forgets earlier requests not yet started.
    void request(const QStringList& paths);

Q_SIGNALS:
    // The thumbnail of path is in the cache now.
    void thumbnailReady(const QString& path);

private:
    void work();
    void deliver(const QString& path, const QImage& image);

    const QSize m_box;
    const Maker m_maker;
    // Only the window's thread touches the cache.
    QCache<QString, Thumbnail> m_cache;

    QMutex m_mutex; // guards what follows
    QStringList m_pending;
    QSet<QString> m_making;
    int m_workers = 0;
    bool m_stopping = false;

    QThreadPool m_pool;
};
