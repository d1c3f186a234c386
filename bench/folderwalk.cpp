// Times the add-folder gathering of one extension over a generated tree of
// 100 000 files in 10 000 folders against find(1) over the same tree, taken
// in turn, and checks that both find exactly the same files. A bare
// getdents64 walk over the same tree shows what reading the folders costs at
// the least.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "benchstatistics.h"

#include "core/settingsstore.h"
#include "folderimport/addfoldercommand.h"
#include "platform/dialogs.h"
#include "platform/filenamerules.h"
#include "platform/posixfilesystem.h"

namespace {

// Ten files a folder; three of the ten extensions match "jpg" in some case.
const char* const Extensions[] = { ".jpg",  ".JPG", ".png", ".txt", ".gif",
                                   ".jpeg", "",     ".bmp", ".Jpg", ".doc" };
// Each folder's files take the extensions in order, so this may not exceed the ten of Extensions.
constexpr int FilesPerFolder = 10;

// The counts run over the whole tree; `files` also numbers the file names, so every name is
// unique.
struct Tree
{
    QByteArray root;
    int folders = 0;
    int files = 0;
};

// mkdir fails on a folder that exists, so a tree is made only once under a new root. The files
// come out as img0.jpg, img1.JPG, and so on, with img6 having no extension.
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
    // 10 + 100 + 1000 folders, then 890 third-level folders with 9 and 110 with 8, that is 8010 +
    // 880 = 8890, giving 10 000 folders and 100 000 files.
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
                // `third` numbers the third-level folders 0 to 999 in creation order.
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

// With FTW_DEPTH a folder comes as FTW_DP after its contents, so rmdir finds it empty. A nonzero
// return stops nftw.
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
        // Any box, an error among them, is answered Ok, so the run goes on and the text shows on
        // stderr.
        return Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override
    {
        // The extension answer is given without its dot.
        return QStringLiteral("jpg");
    }
    bool lastInputCancelled() const override { return false; }
    OpenFilesAnswer openFiles(const OpenFilesRequest&) override { return {}; }
    // The folder picker always returns the tree's root.
    QString pickFolder(const QString&, const QString&) override { return m_root; }
    bool exec(QDialog&) override { return false; }
    void openFolder(const QString&) override {}
    void setApplicationTitle(const QString&) override {}
    QString applicationTitle() const override { return {}; }

private:
    QString m_root;
};

// The paths are appended, not replaced, so a fresh host is made for each gathering.
class CollectingHost : public AddFolderCommand::Host
{
public:
    int pointer() const override { return DefaultPointer; }
    void setPointer(int) override {}
    void appendPaths(const QStringList& paths) override { gathered.append(paths); }
    QStringList gathered;
};

// The time includes starting find and reading all its output, but not decoding the names
// afterwards. -iname matches .jpg, .JPG and .Jpg and not .jpeg, which gives 3 files a folder, 30
// 000 in all.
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
    // -1 waits with no time limit.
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

// The dialogs, settings and file system are made before the clock starts, so only the click is
// timed. The unused settings file is removed at the end of main.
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

// The least a walk must do: one openat() and getdents64() reads per folder,
// the names compared as bytes, folders told by d_type, breadth first. No
// order, no checks, no text conversion.
QByteArrayList runBareWalk(const QByteArray& root, qint64& nanoseconds)
{
    QElapsedTimer timer;
    timer.start();
    QByteArrayList found;
    QByteArrayList level{ root };
    // The kernel packs variable-length dirent64 records into this buffer; 8-byte alignment lets
    // them be read in place.
    alignas(8) char buffer[32768];
    while (!level.isEmpty()) {
        QByteArrayList next;
        for (const QByteArray& folder : std::as_const(level)) {
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            for (;;) {
                // getdents64 returns the bytes filled, 0 at the folder's end or -1 on error;
                // either of the last two ends this folder.
                const long read = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
                if (read <= 0)
                    break;
                for (long at = 0; at < read;) {
                    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                    // The offset moves on before any skip, so skipping "." and ".." cannot loop.
                    at += entry->d_reclen;
                    const char* name = entry->d_name;
                    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                        continue;
                    const size_t size = std::strlen(name);
                    // An entry whose type the file system reports as DT_UNKNOWN is neither
                    // followed nor counted. The count is then checked against find's below.
                    if (entry->d_type == DT_DIR)
                        next.append(folder + '/' + QByteArray(name, qsizetype(size)));
                    else if (entry->d_type == DT_REG && size >= 4 &&
                             ::strcasecmp(name + size - 4, ".jpg") == 0)
                        found.append(folder + '/' + QByteArray(name, qsizetype(size)));
                }
            }
            ::close(fd);
        }
        // Breadth first: the folders found at this level become the next level.
        level = std::move(next);
    }
    nanoseconds = timer.nsecsElapsed();
    return found;
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// The processor time, user and system, of this process and of its children
// that were waited for, in milliseconds. The machine may be shared: time a
// run spends waiting for a core counts in its wall time only.
double cpuMs()
{
    // 2 s and 500 000 µs give 2000 + 500 = 2500 ms.
    const auto ms = [](const timeval& time) {
        return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
    };
    double total = 0;
    // Children count only once reaped, which waitForFinished does for find, so find's processor
    // time shows up here.
    for (const int who : { RUSAGE_SELF, RUSAGE_CHILDREN }) {
        struct rusage usage
        {};
        ::getrusage(who, &usage);
        total += ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    return total;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    Tree tree;
    // mkdtemp replaces the XXXXXX in place, so it needs the writable bytes of the pattern.
    QByteArray pattern = EncodeFileName(QDir::tempPath()) + "/varnello-folderwalk-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    tree.root = pattern;
    // find and the gathering take the root as text; the bare walk takes the raw bytes.
    const QString root = DecodeFileName(tree.root);

    QElapsedTimer timer;
    timer.start();
    // A tree that fails part way is not measured, but what was made is still removed at the end.
    const bool made = makeTree(tree);
    out << "tree: " << tree.folders << " folders, " << tree.files << " files in " << root
        << " (made in " << timer.elapsed() << " ms)\n";

    // 2 marks a tree that could not be made; 1 marks a mismatch in the files found.
    int status = made ? 0 : 2;
    if (made) {
        constexpr int Rounds = 5;
        constexpr double Target = 1.0;
        QList<double> findMs;
        QList<double> gatherMs;
        QList<double> bareMs;
        QList<double> findCpuMs;
        QList<double> gatherCpuMs;
        QList<double> bareCpuMs;
        QStringList found;
        QStringList gathered;
        qsizetype bareCount = 0;
        // Each round runs find, then the gathering, then the bare walk, so all three meet a cache
        // in a like state.
        for (int round = 0; round < Rounds; ++round) {
            qint64 ns = 0;
            // Each run's processor time is the difference in this process's and its reaped
            // children's total.
            double cpu = cpuMs();
            // The lists are overwritten every round; only the last round's lists are compared.
            found = runFind(root, ns);
            findMs.append(milliseconds(ns));
            findCpuMs.append(cpuMs() - cpu);
            cpu = cpuMs();
            gathered = runGather(root, ns);
            gatherMs.append(milliseconds(ns));
            gatherCpuMs.append(cpuMs() - cpu);
            cpu = cpuMs();
            bareCount = runBareWalk(tree.root, ns).size();
            bareMs.append(milliseconds(ns));
            bareCpuMs.append(cpuMs() - cpu);
        }
        const int gatheredCount = int(gathered.size());
        // find's output order and the gathering's order differ, so both are sorted before being
        // compared.
        std::sort(found.begin(), found.end());
        std::sort(gathered.begin(), gathered.end());
        // The bare walk's names are not checked, only their count.
        const bool same = found == gathered && bareCount == found.size();
        // With 5 rounds the median is the third value after sorting, a true middle.
        const double find = BenchStatistics::median(findMs);
        const double gather = BenchStatistics::median(gatherMs);
        const double bare = BenchStatistics::median(bareMs);
        const double findCpu = BenchStatistics::median(findCpuMs);
        const double gatherCpu = BenchStatistics::median(gatherCpuMs);
        const double bareCpu = BenchStatistics::median(bareCpuMs);
        out << "medians of " << Rounds << " rounds taken in turn, wall (processor):\n";
        out << "find -type f -iname '*.jpg': " << found.size() << " files, " << find << " ms ("
            << findCpu << " ms)\n";
        out << "add-folder gathering (jpg):  " << gatheredCount << " files, " << gather << " ms ("
            << gatherCpu << " ms)\n";
        out << "bare getdents64 walk:        " << bareCount << " files, " << bare << " ms ("
            << bareCpu << " ms)\n";
        // The target is only printed; missing it does not change the status.
        out << "ratio gathering / find: " << gather / find << " (target <= " << Target << ")\n";
        out << "processor time ratio gathering / find: " << gatherCpu / findCpu << "\n";
        out << "ratio find / bare walk: " << find / bare
            << ", gathering / bare walk: " << gather / bare << "\n";
        out << "same files as find: " << (same ? "yes" : "NO") << "\n";
        // Only a mismatch in the files found makes the run fail.
        if (!same)
            status = 1;
    }
    out.flush();
    ::nftw(tree.root.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    // The settings file that runGather wrote to is removed with the tree.
    QFile::remove(QDir::temp().filePath(QStringLiteral("varnello-bench-unused.ini")));
    return status;
}
