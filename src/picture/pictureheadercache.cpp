#include "pictureheadercache.h"

#include <QMutexLocker>

std::optional<PictureHeader> PictureHeaderCache::header(const QString& path)
{
    {
        const QMutexLocker lock(&m_mutex);
        const auto known = m_headers.constFind(path);
        if (known != m_headers.constEnd())
            return *known;
    }
    // Read unlocked: another thread may read the same file meanwhile, which
    // gives the same header.
    const std::optional<PictureHeader> read = ReadPictureHeader(path);
    const QMutexLocker lock(&m_mutex);
    m_headers.insert(path, read);
    return read;
}
