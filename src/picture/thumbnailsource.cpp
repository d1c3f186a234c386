#include "thumbnailsource.h"

#include <QMutexLocker>
#include <algorithm>

namespace {

// What a cache entry costs beyond its pixels, so that placeholders count too.
constexpr qint64 EntryOverheadBytes = 256;

// Decoding is mostly waiting on the disk and the decoder; two threads keep a
// page of rows coming without taking every core of a small machine.
constexpr int MaxWorkers = 2;

} // namespace

ThumbnailSource::ThumbnailSource(const QSize& box, qint64 cacheBytes, Maker maker, QObject* parent)
  : QObject(parent), m_box(box), m_maker(std::move(maker))
{
    Q_ASSERT(m_maker);
    m_cache.setMaxCost(qsizetype(std::max<qint64>(cacheBytes, 1)));
    m_pool.setMaxThreadCount(MaxWorkers);
}

ThumbnailSource::~ThumbnailSource()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_pending.clear();
    }
    m_pool.waitForDone();
}

const ThumbnailSource::Thumbnail* ThumbnailSource::find(const QString& path)
{
    return m_cache.object(path);
}

void ThumbnailSource::request(const QStringList& paths)
{
    QStringList wanted;
    wanted.reserve(paths.size());
    for (const QString& path : paths) {
        if (!m_cache.contains(path))
            wanted.append(path);
    }
    const QMutexLocker lock(&m_mutex);
    wanted.removeIf([this](const QString& path) { return m_making.contains(path); });
    m_pending = std::move(wanted);
    while (m_workers < MaxWorkers && m_workers < m_pending.size()) {
        ++m_workers;
        m_pool.start([this] { work(); });
    }
}

void ThumbnailSource::work()
{
    for (;;) {
        QString path;
        {
            const QMutexLocker lock(&m_mutex);
            if (m_stopping || m_pending.isEmpty()) {
                --m_workers;
                return;
            }
            path = m_pending.takeFirst();
            m_making.insert(path);
        }
        const QImage image = m_maker(path, m_box);
        // Delivered on the window's thread; dropped if this object is gone by
        // then, which the destructor's wait allows only after the posting.
        QMetaObject::invokeMethod(
          this, [this, path, image] { deliver(path, image); }, Qt::QueuedConnection);
    }
}

void ThumbnailSource::deliver(const QString& path, const QImage& image)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_making.remove(path);
    }
    m_cache.insert(
      path, new Thumbnail{ image }, qsizetype(image.sizeInBytes() + EntryOverheadBytes));
    Q_EMIT thumbnailReady(path);
}
