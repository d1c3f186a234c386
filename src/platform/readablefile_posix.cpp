#include "readablefile.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "filenamerules.h"

std::unique_ptr<QIODevice> OpenForReading(const QString& path)
{
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}
