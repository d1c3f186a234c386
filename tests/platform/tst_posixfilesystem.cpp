/*
 * Exercises the POSIX file system against real trees built fresh for each test by init():
 * attribute values, which paths open as existing files, sorted file searches and subfolder lists,
 * failure codes, read permission, folder identity, raw-byte names and length limits. The file
 * system takes its idea of now from m_now, so a test sets that clock relative to a folder's own
 * change time to decide whether a listing made during a walk may stand in for the next search. A
 * link named probe.lnk, retargeted from a file to a folder without touching the searched folder's
 * times, reveals whether a search used a kept listing. Permission tests close a folder, make the
 * calls inside an Unprivileged scope, and reopen the folder before comparing.
 */
#include <QDeadlineTimer>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/filenamerules.h"
#include "platform/posixfilesystem.h"
#include "rawtree.h"
#include "unprivileged.h"

namespace {

// Runs the call and returns the code of the Failure it throws, or -1 if it returns normally; any
// other exception passes through.
int failureCodeOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Failure& failure) {
        return failure.code();
    }
    return -1;
}

// The change searchAfterListingSeesChanges makes to the folder after the walk's listing and before
// its search.
enum class Change
{
    None,
    FileAdded,
    FileRemoved,
    FileRenamed,
    FileBecameFolder
};

bool later(const timespec& a, const timespec& b)
{
    // Strictly later: equal times give false, so a clock that only reaches a stamp does not count
    // as past it.
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The later of a folder's two change times, which both decide whether its
// listing is kept.
timespec changeTime(const QByteArray& folder)
{
    struct stat st
    {};
    // A folder that cannot be stat'ed gives the zero time.
    if (::stat(folder.constData(), &st) != 0)
        return {};
    return later(st.st_ctim, st.st_mtim) ? st.st_ctim : st.st_mtim;
}

timespec plusMs(timespec time, qint64 ms)
{
    // Adds in nanoseconds and carries whole seconds: 900 000 000 ns plus 200 ms is 1 100 000 000
    // ns, so one second is carried and 100 000 000 ns remain.
    const qint64 ns = qint64(time.tv_nsec) + ms * 1'000'000;
    time.tv_sec += ns / 1'000'000'000;
    time.tv_nsec = ns % 1'000'000'000;
    return time;
}

// Waits until a change made to the folder now would give it new times: the
// kernel stamps a change with its coarse wall clock, so once that clock has
// passed the folder's times, every change shows. Takes one tick at most.
bool waitUntilChangesShow(const QByteArray& folder)
{
    const timespec stamp = changeTime(folder);
    // Gives up after five seconds, so a clock that never passes the stamp fails the test instead
    // of hanging it.
    const QDeadlineTimer deadline(5000);
    timespec now{};
    do {
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (later(now, stamp))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

// A walk looks a folder up and lists it; its search comes later.
void listLikeAWalk(FileSystem::Walk& walk, const QString& folder)
{
    // The lookup comes first because keptListings shows a listing is kept only when it follows a
    // lookup of the same folder.
    walk.lookupFolder(folder);
    walk.forEachSubFolder(folder, [](const QString&) {});
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestPosixFileSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void attributes_data();
    void attributes();
    void openExisting_data();
    void openExisting();
    void existingFileAttributes_data();
    void existingFileAttributes();
    void findFiles_data();
    void findFiles();
    void subFolders();
    void walkSearchesExistingFiles_data();
    void walkSearchesExistingFiles();
    void searchAfterListingSeesChanges_data();
    void searchAfterListingSeesChanges();
    void searchAfterListingSeesNewPermissions();
    void keptListings_data();
    void keptListings();
    void failures_data();
    void failures();
    void permissionDenied();
    void readPermission_data();
    void readPermission();
    void folderIdentity();
    void hostileNamesRoundTrip();
    void limits();

private:
    // A link in the folder that leads on through a link elsewhere, to a file
    // until retargetProbe() makes it lead to a folder. The folder's own times
    // stay as they were, so a search that still lists the link as a file
    // took a listing kept from before.
    void makeProbe(const QByteArray& folder)
    {
        makeFolder("elsewhere");
        makeFolder("elsewhere/folder");
        makeFile("elsewhere/file");
        // The relay's target is relative to its own folder, so it leads to elsewhere/file;
        // probe.lnk climbs out through ../ to reach the relay.
        QVERIFY(m_tree->link("file", "elsewhere/relay"));
        QVERIFY(m_tree->link("../elsewhere/relay", folder + "/probe.lnk"));
    }
    void retargetProbe()
    {
        // Replacing the relay changes only the times of elsewhere, not those of the probed folder.
        QCOMPARE(::unlink(at("elsewhere/relay").constData()), 0);
        QVERIFY(m_tree->link("folder", "elsewhere/relay"));
    }
    QByteArray at(const QByteArray& relative) const { return m_tree->at(relative); }
    QString path(const QByteArray& relative) const { return DecodeFileName(at(relative)); }
    void makeFolder(const QByteArray& relative) { QVERIFY(m_tree->folder(relative)); }
    void makeFile(const QByteArray& relative) { QVERIFY(m_tree->file(relative)); }

    // The folder is left alone long enough, by the file system's clock, that
    // its listing is kept, and by the test's own, that a change shows.
    void settle(const QByteArray& relative)
    {
        // One second past the change is well beyond the 100 ms within which keptListings shows a
        // folder's listing is read again.
        m_now = plusMs(changeTime(at(relative)), 1000);
        // Fails the test if the real coarse clock does not pass the folder's stamp in time, since
        // later changes might then leave the folder's times unchanged.
        QVERIFY(waitUntilChangesShow(at(relative)));
    }

    std::unique_ptr<RawTree> m_tree;
    // What the file system takes for the wall clock's time.
    timespec m_now{};
    // Declared after m_now; the lambda reads m_now on each call, so a test may move the clock
    // whenever it likes.
    PosixFileSystem m_fs{ [this] { return m_now; } };
};

void TestPosixFileSystem::init()
{
    // QTest runs init before each test function, so every test starts from a new tree holding
    // these nine entries.
    m_tree = std::make_unique<RawTree>();
    QVERIFY(m_tree->isValid());
    makeFolder("folder");
    makeFolder(".dotfolder");
    makeFile("file.jpg");
    makeFile(".dotfile");
    QVERIFY(m_tree->file("readonly.jpg", 0444));
    QVERIFY(m_tree->link("folder", "folderlink"));
    QVERIFY(m_tree->link("file.jpg", "filelink.jpg"));
    QVERIFY(m_tree->link("nowhere", "dangling.jpg"));
    // A FIFO named like a picture, so matching the pattern alone does not exclude it.
    QVERIFY(::mkfifo(at("pipe.jpg").constData(), 0644) == 0);
}

void TestPosixFileSystem::attributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");

    // Values add up as the row names tell: 32 archive, plus 1 read-only, plus 2 hidden for a
    // leading dot; 16 for a folder, and 1024 added for a link, giving 1040 for a link to a folder
    // and 1056 for a link to a file.
    QTest::newRow("plain file is archive") << u"file.jpg"_qs << 32;
    QTest::newRow("read-only file") << u"readonly.jpg"_qs << 33;
    QTest::newRow("writable dot-file is hidden archive") << u".dotfile"_qs << 34;
    QTest::newRow("folder") << u"folder"_qs << 16;
    QTest::newRow("dot-folder is hidden") << u".dotfolder"_qs << 18;
    QTest::newRow("link to a folder is a reparse point") << u"folderlink"_qs << 1040;
    QTest::newRow("link to a file") << u"filelink.jpg"_qs << 1056;
    QTest::newRow("trailing separator still names the folder") << u".dotfolder/"_qs << 18;
    // An absent entry gives no value, shown as -1 through value_or.
    QTest::newRow("missing entry has no value") << u"missing"_qs << -1;
}

void TestPosixFileSystem::attributes()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    QCOMPARE(m_fs.attributes(path("") + name).value_or(-1), value);
}

void TestPosixFileSystem::openExisting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");

    QTest::newRow("regular file") << u"file.jpg"_qs << true;
    QTest::newRow("read-only file") << u"readonly.jpg"_qs << true;
    QTest::newRow("link to a file") << u"filelink.jpg"_qs << true;
    QTest::newRow("folder") << u"folder"_qs << false;
    QTest::newRow("dangling link") << u"dangling.jpg"_qs << false;
    QTest::newRow("pipe") << u"pipe.jpg"_qs << false;
    QTest::newRow("missing") << u"missing.jpg"_qs << false;
    // An empty QString is passed as is rather than joined to the tree's path, which would name the
    // tree's own folder.
    QTest::newRow("empty path") << QString() << false;
}

void TestPosixFileSystem::openExisting()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QCOMPARE(m_fs.openExisting(name.isEmpty() ? QString() : path("") + name), opens);
}

void TestPosixFileSystem::existingFileAttributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");

    // The attribute value where the open test succeeds, no value where it fails.
    QTest::newRow("regular file") << u"file.jpg"_qs << 32;
    QTest::newRow("read-only file") << u"readonly.jpg"_qs << 33;
    QTest::newRow("writable dot-file") << u".dotfile"_qs << 34;
    // The link's own reparse point stays in the value even though the check follows it to the
    // file.
    QTest::newRow("link to a file keeps its reparse point") << u"filelink.jpg"_qs << 1056;
    QTest::newRow("folder") << u"folder"_qs << -1;
    QTest::newRow("dangling link") << u"dangling.jpg"_qs << -1;
    QTest::newRow("pipe") << u"pipe.jpg"_qs << -1;
    QTest::newRow("missing") << u"missing.jpg"_qs << -1;
    QTest::newRow("empty path") << QString() << -1;
}

void TestPosixFileSystem::existingFileAttributes()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    const QString target = name.isEmpty() ? QString() : path("") + name;
    QCOMPARE(m_fs.existingFileAttributes(target).value_or(-1), value);
    // Ties the two calls together: a value exists exactly when the path opens.
    QCOMPARE(m_fs.openExisting(target), value != -1);
}

void TestPosixFileSystem::findFiles_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");

    // Folders and links to folders are never listed; everything else is,
    // dot-files, dangling links and pipes included.
    QTest::newRow("every non-folder for star-dot-star")
      << u"*.*"_qs << QStringList{ u".dotfile"_qs,     u"dangling.jpg"_qs, u"file.jpg"_qs,
                                   u"filelink.jpg"_qs, u"pipe.jpg"_qs,     u"readonly.jpg"_qs };
    // '*.JPG' leaves .dotfile out only for its extension; under '*.*' the dot-file is listed like
    // any other file.
    QTest::newRow("pattern without regard to case") << u"*.JPG"_qs
                                                    << QStringList{ u"dangling.jpg"_qs,
                                                                    u"file.jpg"_qs,
                                                                    u"filelink.jpg"_qs,
                                                                    u"pipe.jpg"_qs,
                                                                    u"readonly.jpg"_qs };
    QTest::newRow("nothing matches") << u"*.gif"_qs << QStringList{};
}

void TestPosixFileSystem::findFiles()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    QCOMPARE(m_fs.findFiles(path(""), pattern), names);
}

void TestPosixFileSystem::subFolders()
{
    makeFolder("folder/img10");
    makeFolder("folder/IMG2");
    makeFolder("folder/img1");
    // A file with a numeric name, which the subfolder list must leave out.
    makeFile("folder/img3");
    QStringList names;
    m_fs.forEachSubFolder(path("folder"), [&](const QString& name) { names.append(name); });
    // Natural and case-blind: 2 comes before 10, and IMG2 sits between img1 and img10.
    QCOMPARE(names, (QStringList{ u"img1"_qs, u"IMG2"_qs, u"img10"_qs }));

    names.clear();
    m_fs.forEachSubFolder(path(""), [&](const QString& name) { names.append(name); });
    // A link to a folder counts as a subfolder here, though findFiles never lists it.
    QCOMPARE(names, (QStringList{ u".dotfolder"_qs, u"folder"_qs, u"folderlink"_qs }));
}

void TestPosixFileSystem::walkSearchesExistingFiles_data()
{
    QTest::addColumn<bool>("listedFirst");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("found");

    // Each name that opens as a file, "!" after those whose attribute value
    // is exactly hidden archive: a read-only dot-file is not.
    const QStringList every{ u".hidden.jpg!"_qs, u".locked.jpg"_qs, u"a.jpg"_qs, u"link.jpg"_qs };
    QTest::newRow("search after the walk's listing tests what the listing cannot tell")
      << true << u"*.*"_qs << every;
    QTest::newRow("search without a listing gives the same") << false << u"*.*"_qs << every;
    QTest::newRow("pattern without regard to case, after a listing")
      << true << u"*.JPG"_qs << every;
    QTest::newRow("pattern that only some names match")
      << true << u"?.jpg"_qs << QStringList{ u"a.jpg"_qs };
}

void TestPosixFileSystem::walkSearchesExistingFiles()
{
    QFETCH(bool, listedFirst);
    QFETCH(QString, pattern);
    QFETCH(QStringList, found);
    makeFolder("walked");
    // A folder named like a picture, and below a dangling link and a pipe, all match the patterns
    // but do not open, so none is found.
    makeFolder("walked/sub.jpg");
    makeFile("walked/a.jpg");
    makeFile("walked/.hidden.jpg");
    QVERIFY(m_tree->file("walked/.locked.jpg", 0444));
    QVERIFY(m_tree->link("a.jpg", "walked/link.jpg"));
    QVERIFY(m_tree->link("nowhere", "walked/dangling.jpg"));
    QVERIFY(::mkfifo(at("walked/pipe.jpg").constData(), 0644) == 0);
    // Moves m_now a second past the folder's change, so the listing made below may be kept for the
    // search.
    settle("walked");
    const auto names = [](const QList<FileSystem::Walk::ExistingFile>& files) {
        QStringList shown;
        for (const FileSystem::Walk::ExistingFile& file : files)
            shown.append(file.name + (file.hiddenArchive ? u"!"_qs : QString()));
        return shown;
    };

    // ListingWalk may answer from its listing; the plain Walk below checks each name itself, and
    // both must give the same list.
    PosixFileSystem::ListingWalk walk(m_fs);
    if (listedFirst)
        listLikeAWalk(walk, path("walked/"));
    QCOMPARE(names(walk.findExistingFiles(path("walked/"), pattern)), found);
    // The plain walk tests every name on its own.
    FileSystem::Walk plain(m_fs);
    QCOMPARE(names(plain.findExistingFiles(path("walked/"), pattern)), found);
}

void TestPosixFileSystem::searchAfterListingSeesChanges_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("fromListing");

    // Only an unchanged folder keeps the listing, which still shows probe.lnk as a file; every
    // real change moves the folder's times and forces a fresh read.
    QTest::newRow("unchanged folder gives its files from the listing")
      << Change::None << QStringList{ u"a.jpg"_qs, u"b.jpg"_qs } << true;
    QTest::newRow("file added since the listing is found")
      << Change::FileAdded << QStringList{ u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs } << false;
    QTest::newRow("file removed since the listing is gone")
      << Change::FileRemoved << QStringList{ u"a.jpg"_qs } << false;
    QTest::newRow("file renamed since the listing has its new name")
      << Change::FileRenamed << QStringList{ u"a.jpg"_qs, u"d.jpg"_qs } << false;
    QTest::newRow("file replaced by a folder is no file")
      << Change::FileBecameFolder << QStringList{ u"a.jpg"_qs } << false;
}

void TestPosixFileSystem::searchAfterListingSeesChanges()
{
    QFETCH(Change, change);
    QFETCH(QStringList, names);
    QFETCH(bool, fromListing);
    makeFolder("walked");
    makeFolder("walked/sub");
    makeFile("walked/a.jpg");
    makeFile("walked/b.jpg");
    makeProbe("walked");
    settle("walked");
    PosixFileSystem::ListingWalk walk(m_fs);
    listLikeAWalk(walk, path("walked/"));
    // Retargeted after the listing, so only a kept listing still shows probe.lnk among the files.
    retargetProbe();

    switch (change) {
        case Change::None:
            break;
        case Change::FileAdded:
            makeFile("walked/c.jpg");
            break;
        case Change::FileRemoved:
            QCOMPARE(::unlink(at("walked/b.jpg").constData()), 0);
            break;
        case Change::FileRenamed:
            QCOMPARE(std::rename(at("walked/b.jpg").constData(), at("walked/d.jpg").constData()),
                     0);
            break;
        case Change::FileBecameFolder:
            QCOMPARE(::unlink(at("walked/b.jpg").constData()), 0);
            // The name b.jpg comes back as a folder, so it exists but is no file.
            makeFolder("walked/b.jpg");
            break;
    }
    QStringList searched = names;
    if (fromListing)
        searched.append(u"probe.lnk"_qs);
    QCOMPARE(walk.findFiles(path("walked/"), u"*"_qs), searched);
    // A listing stands in for one search only; the next one reads the folder.
    QCOMPARE(walk.findFiles(path("walked/"), u"*"_qs), names);
}

void TestPosixFileSystem::searchAfterListingSeesNewPermissions()
{
    makeFolder("walked");
    makeFile("walked/a.jpg");
    makeProbe("walked");
    settle("walked");
    PosixFileSystem::ListingWalk walk(m_fs);
    listLikeAWalk(walk, path("walked/"));
    // Another walk's same listing stands in for its search while the
    // folder's permissions stay.
    PosixFileSystem::ListingWalk unchanged(m_fs);
    listLikeAWalk(unchanged, path("walked/"));
    retargetProbe();
    // The unchanged walk still answers from its listing, probe.lnk included, before any permission
    // changes.
    QCOMPARE(unchanged.findFiles(path("walked/"), u"*"_qs),
             (QStringList{ u"a.jpg"_qs, u"probe.lnk"_qs }));
    ::chmod(at("walked").constData(), 0);
    int search = -1;
    {
        Unprivileged user;
        // Only the code is stored inside the scope; it is compared after the folder is reopened,
        // since a failing QCOMPARE returns from the function and would leave the folder closed.
        search = failureCodeOf([&] { walk.findFiles(path("walked/"), u"*.*"_qs); });
    }
    ::chmod(at("walked").constData(), 0755);
    // 70 is the code the permission rows give for permission denied.
    QCOMPARE(search, 70);
}

void TestPosixFileSystem::keptListings_data()
{
    QTest::addColumn<QByteArray>("lookedUp");
    QTest::addColumn<qint64>("clockMs");
    QTest::addColumn<bool>("kept");

    // The milliseconds are the distance from the folder's change time to m_now: 100 ms still
    // counts as changed within a tick, 101 ms is past it.
    QTest::newRow("listing after its lookup, folder settled: kept for the search")
      << QByteArray("walked") << qint64(1000) << true;
    QTest::newRow("folder changed just now: read again")
      << QByteArray("walked") << qint64(0) << false;
    QTest::newRow("folder changed within a tick of the file system's clock: read again")
      << QByteArray("walked") << qint64(100) << false;
    QTest::newRow("folder changed just over a tick ago: kept")
      << QByteArray("walked") << qint64(101) << true;
    // A listing is kept only after a lookup of that same folder; none, or a lookup of another
    // folder, means a fresh read.
    QTest::newRow("listing without a lookup: read again") << QByteArray() << qint64(1000) << false;
    QTest::newRow("another folder looked up last: read again")
      << QByteArray("other") << qint64(1000) << false;
}

void TestPosixFileSystem::keptListings()
{
    QFETCH(QByteArray, lookedUp);
    QFETCH(qint64, clockMs);
    QFETCH(bool, kept);
    makeFolder("walked");
    makeFolder("walked/sub");
    makeFile("walked/b.jpg");
    makeFile("walked/a.jpg");
    makeFolder("other");
    makeProbe("walked");
    // No settle here: the clock is set directly, and nothing in walked changes afterwards, since
    // retargetProbe touches only elsewhere.
    m_now = plusMs(changeTime(at("walked")), clockMs);
    const std::unique_ptr<FileSystem::Walk> started = m_fs.startWalk();
    auto* walk = dynamic_cast<PosixFileSystem::ListingWalk*>(started.get());
    // startWalk must hand out a ListingWalk, or the kept-listing path would not be tested at all.
    QVERIFY(walk);
    if (!lookedUp.isEmpty())
        walk->lookupFolder(path(lookedUp));
    QStringList subFolders;
    walk->forEachSubFolder(path("walked"), [&](const QString& name) { subFolders.append(name); });
    // probe.lnk still leads to a file here, so sub is the only subfolder.
    QCOMPARE(subFolders, QStringList{ u"sub"_qs });
    retargetProbe();
    const QStringList files{ u"a.jpg"_qs, u"b.jpg"_qs };
    // With the listing kept, probe.lnk appears though it now leads to a folder; otherwise the
    // folder is read and the link left out.
    QCOMPARE(walk->findFiles(path("walked/"), u"*"_qs),
             kept ? files + QStringList{ u"probe.lnk"_qs } : files);
    // Taken by the search: the next one reads the folder.
    QCOMPARE(walk->findFiles(path("walked/"), u"*"_qs), files);
}

void TestPosixFileSystem::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");

    // A file or a dangling link where a folder is expected gives the same code as a missing path.
    QTest::newRow("missing folder is path not found") << u"missing"_qs << 76;
    QTest::newRow("a file is no folder") << u"file.jpg"_qs << 76;
    QTest::newRow("a dangling link is no folder") << u"dangling.jpg"_qs << 76;
}

void TestPosixFileSystem::failures()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    const QString target = path("") + name;
    // Lookup, search and subfolder listing must each fail with the same code for the same path.
    QCOMPARE(failureCodeOf([&] { m_fs.lookupFolder(target); }), code);
    QCOMPARE(failureCodeOf([&] { m_fs.findFiles(target, u"*.*"_qs); }), code);
    QCOMPARE(failureCodeOf([&] { m_fs.forEachSubFolder(target, [](const QString&) {}); }), code);
}

void TestPosixFileSystem::permissionDenied()
{
    makeFolder("closed");
    makeFolder("closed/inner");
    ::chmod(at("closed").constData(), 0);
    QString description;
    int listing = -1;
    int search = -1;
    {
        Unprivileged user;
        listing =
          failureCodeOf([&] { m_fs.forEachSubFolder(path("closed"), [](const QString&) {}); });
        search = failureCodeOf([&] { m_fs.findFiles(path("closed"), u"*.*"_qs); });
        // The search runs a second time only to read the Failure's text, which must not be empty.
        try {
            m_fs.findFiles(path("closed"), u"*.*"_qs);
        } catch (const Failure& failure) {
            description = failure.description();
        }
    }
    ::chmod(at("closed").constData(), 0755);
    QCOMPARE(listing, 70);
    QCOMPARE(search, 70);
    QVERIFY(!description.isEmpty());
}

void TestPosixFileSystem::readPermission_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code"); // -1: no failure

    QTest::newRow("a readable file passes") << QByteArray("open/readable.jpg") << -1;
    QTest::newRow("a file the user may not read is permission denied")
      << QByteArray("open/locked.jpg") << 70;
    QTest::newRow("a file in a folder the user may not enter is permission denied")
      << QByteArray("shut/inside.jpg") << 70;
    // A missing file raises nothing here; the row leaves it to whatever reads the file later.
    QTest::newRow("a missing file is left to the reader") << QByteArray("open/missing.jpg") << -1;
}

void TestPosixFileSystem::readPermission()
{
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    makeFolder("open");
    makeFolder("shut");
    makeFile("open/readable.jpg");
    makeFile("open/locked.jpg");
    makeFile("shut/inside.jpg");
    ::chmod(at("open/locked.jpg").constData(), 0);
    ::chmod(at("shut").constData(), 0600);
    QString description;
    int failure = -1;
    {
        Unprivileged user;
        // Called twice: once for the code, once for the description.
        failure = failureCodeOf([&] { m_fs.checkReadPermission(path(file)); });
        try {
            m_fs.checkReadPermission(path(file));
        } catch (const Failure& thrown) {
            description = thrown.description();
        }
    }
    ::chmod(at("shut").constData(), 0755);
    QCOMPARE(failure, code);
    // description stays an empty QString unless a Failure is thrown, so rows without a failure
    // expect empty text.
    QCOMPARE(description, code == 70 ? u"Permission denied"_qs : QString());
}

void TestPosixFileSystem::folderIdentity()
{
    const FileSystem::FolderInfo folder = m_fs.lookupFolder(path("folder"));
    const FileSystem::FolderInfo viaLink = m_fs.lookupFolder(path("folderlink"));
    const FileSystem::FolderInfo other = m_fs.lookupFolder(path(".dotfolder"));
    // The link and its target share one id, while a different folder gets another.
    QVERIFY(folder.id == viaLink.id);
    QVERIFY(!(folder.id == other.id));
    // Looked up through the link, the value keeps the reparse point: 16 for the folder plus 1024.
    QCOMPARE(viaLink.attributes, 1040);
    QVERIFY(!folder.isRoot);
    QVERIFY(m_fs.lookupFolder(u"/"_qs).isRoot);
    // A doubled separator still names the root.
    QVERIFY(m_fs.lookupFolder(u"//"_qs).isRoot);
}

void TestPosixFileSystem::hostileNamesRoundTrip()
{
    // The literal is split after \xfe so that the b of bytes is not read as one more hex digit of
    // that escape.
    const QList<QByteArray> names{ "with space.jpg",
                                   "\"quoted\" 'name'.jpg",
                                   "new\nline.jpg",
                                   "\xf0\x9f\x93\xb7 camera.jpg",
                                   "bad\xff\xfe"
                                   "bytes.jpg",
                                   "\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe.jpg" };
    makeFolder("hostile");
    for (const QByteArray& name : names)
        makeFile("hostile/" + name);
    // A folder whose name holds an invalid byte, so the subfolder list decodes names the same way.
    makeFolder("hostile/\xff folder");

    const QStringList found = m_fs.findFiles(path("hostile"), u"*.jpg"_qs);
    QCOMPARE(found.size(), names.size());
    // Order is not checked; each found name must encode back to one of the original byte strings
    // and open by its decoded path.
    for (const QString& name : found) {
        QVERIFY2(names.contains(EncodeFileName(name)), qPrintable(name));
        QVERIFY(m_fs.openExisting(path("hostile/") + name));
    }
    QStringList folders;
    m_fs.forEachSubFolder(path("hostile"), [&](const QString& name) { folders.append(name); });
    QCOMPARE(folders.size(), 1);
    // The decoded folder name must lead back to the folder, a plain one with value 16.
    QVERIFY(m_fs.lookupFolder(path("hostile/") + folders.first()).attributes == 16);
}

void TestPosixFileSystem::limits()
{
    QCOMPARE(m_fs.maxPathLength(), 4095);
    QCOMPARE(m_fs.maxNameLength(), 255);
    // Counts the bytes the file system stores: each of the four Cyrillic letters takes two bytes
    // of UTF-8, giving 8, and the escape below stands for its one raw byte.
    QCOMPARE(m_fs.nativeLength(u"Фото"_qs), 8);
    QCOMPARE(m_fs.nativeLength(QString(QChar(0xDCFF))), 1);
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPosixFileSystem)
#include "tst_posixfilesystem.moc"
