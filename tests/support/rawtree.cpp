/*
 * Manages a temporary folder whose entries are made with raw byte paths through POSIX calls. The
 * constructor makes a unique folder under the temporary path, and the entry methods create entries
 * under it through at(). The destructor first opens up every folder, then deletes the tree depth
 * first without following links.
 */
#include "rawtree.h"

#include <QDir>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/filenamerules.h"

namespace {

int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    // With FTW_DEPTH a folder is reported as FTW_DP after its contents, so it is empty when
    // removed; everything else, links included, is unlinked.
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

int openUp(const char* path, const struct stat*, int type, struct FTW*)
{
    // Folders made without read or write permission get 0755, so the removal pass can list and
    // empty them.
    if (type == FTW_D || type == FTW_DNR)
        ::chmod(path, 0755);
    return 0;
}

} // namespace

RawTree::RawTree()
{
    QByteArray pattern = EncodeFileName(QDir::tempPath()) + "/varnello-XXXXXX";
    // mkdtemp replaces the Xs in place; on failure m_base stays empty, isValid is false and the
    // destructor does nothing.
    if (::mkdtemp(pattern.data())) {
        m_base = pattern;
        // Readable by others, so tests can look at it as an ordinary user.
        ::chmod(m_base.constData(), 0755);
    }
}

RawTree::~RawTree()
{
    if (m_base.isEmpty())
        return;
    ::nftw(m_base.constData(), openUp, 16, FTW_PHYS);
    ::nftw(m_base.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

QString RawTree::path() const
{
    return DecodeFileName(m_base);
}

bool RawTree::folder(const QByteArray& relative, unsigned mode) const
{
    return ::mkdir(at(relative).constData(), mode_t(mode)) == 0;
}

bool RawTree::file(const QByteArray& relative, unsigned mode) const
{
    // Without O_EXCL an existing file is simply opened and counts as success; mode applies only on
    // creation, masked by the umask.
    const int fd = ::open(at(relative).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool RawTree::link(const QByteArray& target, const QByteArray& relative) const
{
    return ::symlink(target.constData(), at(relative).constData()) == 0;
}
