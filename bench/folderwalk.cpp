// Times the add-folder gathering of one extension over a generated tree of
// 100 000 files in 10 000 folders against find(1) over the same tree, and
// checks that both find exactly the same files.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settingsstore.h"
#include "folderimport/addfoldercommand.h"
#include "platform/dialogs.h"
#include "platform/filenamerules.h"
#include "platform/posixfilesystem.h"

namespace {

// Ten files a folder; three of the ten extensions match "jpg" in some case.
const char* const Extensions[] = { ".jpg",  ".JPG", ".png", ".txt", ".gif",
                                   ".jpeg", "",     ".bmp", ".Jpg", ".doc" };
constexpr int FilesPerFolder = 10;

struct Tree
{
    QByteArray root;
    int folders = 0;
    int files = 0;
};

bool makeFolderWithFiles(Tree& tree, const QByteArray& folder)
{
    if (::mkdir(folder.constData(), 0755) != 0)
        return false;
    ++tree.folders;
    for (int i = 0; i < FilesPerFolder; ++i) {
        const QByteArray file = folder + "/img" + QByteArray::number(tree.files) + Extensions[i];
        const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ++tree.files;
    }
    return true;
}

// 10 folders, 10 in each, 10 in each of those, then 9 or 8 in each of the
// 1000 third-level folders: 10 000 folders four levels deep.
bool makeTree(Tree& tree)
{
    for (int a = 0; a < 10; ++a) {
        const QByteArray levelA = tree.root + "/a" + QByteArray::number(a);
        if (!makeFolderWithFiles(tree, levelA))
            return false;
        for (int b = 0; b < 10; ++b) {
            const QByteArray levelB = levelA + "/b" + QByteArray::number(b);
            if (!makeFolderWithFiles(tree, levelB))
                return false;
            for (int c = 0; c < 10; ++c) {
                const QByteArray levelC = levelB + "/c" + QByteArray::number(c);
                if (!makeFolderWithFiles(tree, levelC))
                    return false;
                const int third = a * 100 + b * 10 + c;
                const int children = third < 890 ? 9 : 8;
                for (int d = 0; d < children; ++d) {
                    if (!makeFolderWithFiles(tree, levelC + "/d" + QByteArray::number(d)))
                        return false;
                }
            }
        }
    }
    return true;
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

// The user answers "jpg" and the tree's root, as the command asks; any other
// box is printed, not shown.
class PrintingDialogs : public Dialogs
{
public:
    explicit PrintingDialogs(const QString& root) : m_root(root) {}
    Answer message(const QString& text, const QString&, Buttons, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override
    {
        return QStringLiteral("jpg");
    }
    bool lastInputCancelled() const override { return false; }
    QStringList openFiles(const OpenFilesRequest&) override { return {}; }
    QString pickFolder(const QString&, const QString&) override { return m_root; }
    bool exec(QDialog&) override { return false; }
    void openFolder(const QString&) override {}
    void setApplicationTitle(const QString&) override {}
    QString applicationTitle() const override { return {}; }

private:
    QString m_root;
};

class CollectingHost : public AddFolderCommand::Host
{
public:
    int pointer() const override { return DefaultPointer; }
    void setPointer(int) override {}
    void appendPaths(const QStringList& paths) override { gathered.append(paths); }
    QStringList gathered;
};

QStringList runFind(const QString& root, qint64& nanoseconds)
{
    QElapsedTimer timer;
    timer.start();
    QProcess find;
    find.start(QStringLiteral("find"),
               { root,
                 QStringLiteral("-type"),
                 QStringLiteral("f"),
                 QStringLiteral("-iname"),
                 QStringLiteral("*.jpg") });
    find.waitForFinished(-1);
    const QByteArray output = find.readAllStandardOutput();
    nanoseconds = timer.nsecsElapsed();
    QStringList paths;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.isEmpty())
            paths.append(DecodeFileName(line));
    }
    return paths;
}

QStringList runGather(const QString& root, qint64& nanoseconds)
{
    PrintingDialogs dialogs(root);
    SettingsStore settings(QDir::temp().filePath(QStringLiteral("varnello-bench-unused.ini")));
    PosixFileSystem fileSystem;
    CollectingHost host;
    AddFolderCommand command(host, dialogs, settings, fileSystem);
    QElapsedTimer timer;
    timer.start();
    command.PushButton4_Click();
    nanoseconds = timer.nsecsElapsed();
    return host.gathered;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    Tree tree;
    QByteArray pattern = EncodeFileName(QDir::tempPath()) + "/varnello-folderwalk-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    tree.root = pattern;
    const QString root = DecodeFileName(tree.root);

    QElapsedTimer timer;
    timer.start();
    const bool made = makeTree(tree);
    out << "tree: " << tree.folders << " folders, " << tree.files << " files in " << root
        << " (made in " << timer.elapsed() << " ms)\n";

    int status = made ? 0 : 2;
    if (made) {
        constexpr int Rounds = 5;
        qint64 bestFind = std::numeric_limits<qint64>::max();
        qint64 bestGather = std::numeric_limits<qint64>::max();
        QStringList found;
        QStringList gathered;
        for (int round = 0; round < Rounds; ++round) {
            qint64 ns = 0;
            found = runFind(root, ns);
            bestFind = std::min(bestFind, ns);
            gathered = runGather(root, ns);
            bestGather = std::min(bestGather, ns);
        }
        const int gatheredCount = int(gathered.size());
        std::sort(found.begin(), found.end());
        std::sort(gathered.begin(), gathered.end());
        const bool same = found == gathered;
        out << "find -type f -iname '*.jpg': " << found.size() << " files, best of " << Rounds
            << ": " << bestFind / 1000000.0 << " ms\n";
        out << "add-folder gathering (jpg):  " << gatheredCount << " files, best of " << Rounds
            << ": " << bestGather / 1000000.0 << " ms\n";
        out << "ratio gathering / find: " << double(bestGather) / double(bestFind)
            << " (target <= 1.5)\n";
        out << "same files as find: " << (same ? "yes" : "NO") << "\n";
        if (!same)
            status = 1;
    }
    out.flush();
    ::nftw(tree.root.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    QFile::remove(QDir::temp().filePath(QStringLiteral("varnello-bench-unused.ini")));
    return status;
}
