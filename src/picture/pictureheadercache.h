#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>

#include "pictureheader.h"

// Picture headers, each file's read once: one run's engine, the threads that
// make copies for it and the office backend ask here instead of reading the
// file again. Safe from any thread. It lives as long as the run, whose files
// are taken as they were when first asked about.
class PictureHeaderCache
{
public:
    // ReadPictureHeader(path), read on the first ask.
    std::optional<PictureHeader> header(const QString& path);

private:
    QMutex m_mutex; // guards the headers
    QHash<QString, std::optional<PictureHeader>> m_headers;
};
