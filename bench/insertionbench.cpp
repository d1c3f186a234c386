// Times picture insertion into a headless LibreOffice Impress through the
// Impress backend, against a python3-uno script that makes the same UNO calls
// for the same pictures, and prints milliseconds per picture and the ratio.
// It starts its own office with a private profile and ends it by its process id.
// It also prints what the header check before each picture costs, and a run
// with one 30000 x 30000 PNG among the pictures, which the check refuses.
//
// With "album" it compares instead, one per slide with large pictures fitted
// to the slide, with the office's own photo album in a visible office on a
// private Xvfb display (see photoalbum_uno.py).
//
// With "reduce" it runs the insertion engine itself on 40 camera photos, one
// per slide with the fit on, without and with "Reduce photos to 220 ppi", in
// turn for three rounds in one headless office: the time per picture, the
// office's growth and the size of the presentation the office saves.
//
//   insertionbench [long | album | reduce]   ("long": only the 1000-picture run)

#include "officecleanup.h"
#include "platform/filesystem.h"
#include "powerpoint/insertionengine.h"
#include "recordinghost.h"
#if VARNELLO_BENCH_PROBE
#include "impressprobe.h"
#endif
#include "powerpoint/impress/impressserver.h"
#include "powerpoint/impress/officeprocess.h"
#include "powerpoint/pictureheader.h"
#include "powerpoint/slidefit.h"
#include "xvfbdisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <zlib.h>

namespace {

struct Scenario
{
    const char* name;
    int group; // pictures per slide; 0: all on one slide
    int count;
};

QStringList writePictures(const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const QString path =
          QStringLiteral("%1/picture%2.png").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0'));
        image.save(path);
        paths.append(path);
    }
    return paths;
}

// A valid 8-bit grey PNG of the given side, all black: 0.9 MB on disk for
// 30000 x 30000, 900 MB once decoded.
bool writeHugePng(const QString& path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto chunk = [&file](const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        const quint32 length = quint32(data.size());
        const char size[4] = {
            char(length >> 24), char(length >> 16), char(length >> 8), char(length)
        };
        const quint32 crc =
          quint32(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        const char sum[4] = { char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc) };
        file.write(size, 4);
        file.write(body);
        file.write(sum, 4);
    };
    QByteArray header(13, '\0');
    for (int i = 0; i < 2; ++i) {
        header[i * 4 + 0] = char(side >> 24);
        header[i * 4 + 1] = char(side >> 16);
        header[i * 4 + 2] = char(side >> 8);
        header[i * 4 + 3] = char(side);
    }
    header[8] = 8; // bit depth; colour type 0: grey
    file.write("\x89PNG\r\n\x1a\n", 8);
    chunk("IHDR", header);

    z_stream stream = {};
    deflateInit(&stream, 9);
    QByteArray row(side + 1, '\0'); // filter byte 0, then the pixels
    QByteArray out(1 << 20, Qt::Uninitialized);
    for (int y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const qsizetype produced = out.size() - qsizetype(stream.avail_out);
            if (produced > 0)
                chunk("IDAT", out.left(produced));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk("IEND", QByteArray());
    return true;
}

// The office a benchmark starts through its server, held while it measures
// and ended by its process ids when this goes.
class BenchOffice
{
public:
    explicit BenchOffice(ImpressServer& server)
    {
        try {
            m_keeper = server.Create();
        } catch (const Automation::Error& e) {
            std::fprintf(stderr, "The office did not start: %s\n", qPrintable(e.description()));
        }
        const OfficeCleanup::Started started =
          OfficeCleanup::startedWith(server.options().profileUrl);
        m_launcher = started.launcher;
        m_office = started.office;
        m_sockets = OfficeCleanup::listeningSockets(m_office);
    }
    ~BenchOffice()
    {
        m_keeper.reset();
        OfficeCleanup::killOffice(m_launcher, m_office, m_sockets);
    }
    BenchOffice(const BenchOffice&) = delete;
    BenchOffice& operator=(const BenchOffice&) = delete;

    bool running() const { return m_keeper != nullptr; }
    qint64 pid() const { return m_office; }

private:
    std::unique_ptr<Automation::Application> m_keeper;
    qint64 m_launcher = 0;
    qint64 m_office = 0;
    QStringList m_sockets;
};

// The office's peak memory since the last reset, in MB; resetting starts a
// new peak at its present size.
double officePeakMb(qint64 office, bool reset)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(office));
    double peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    if (reset) {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(office));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    return peak;
}

// What the engine does besides the backend's calls.
enum class Check
{
    None,
    Header,       // each picture's header is read, a picture too large is skipped
    HeaderAndFit, // as Header, and large pictures are fitted to the slide
};

// The engine's calls for one placement, timed per picture. The end of the run
// (the presentation shown, its views unlocked, the anchor slide removed, the
// application let go of) is timed on its own into `releaseMs` when given.
QList<double> runBackend(ImpressServer& server,
                         const QStringList& paths,
                         int group,
                         Check check = Check::None,
                         double* releaseMs = nullptr)
{
    std::unique_ptr<Automation::Application> application = server.Create();
    application->PresentationsAdd();
    application->SetVisible(Automation::msoTrue);
    QList<double> times;
    float left = 0;
    float top = 0;
    int onSlide = 0;
    std::optional<QSizeF> slide;
    if (group == 0)
        application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
    for (const QString& path : paths) {
        QElapsedTimer timer;
        timer.start();
        if (group > 0 && onSlide % group == 0) {
            application->SlidesAdd(1, Automation::ppLayoutBlank)->Select();
            left = 0;
            top = 0;
        }
        const std::optional<PictureHeader> header =
          check != Check::None ? ReadPictureHeader(path) : std::nullopt;
        QRectF place(left, top, -1, -1);
        if (header && check == Check::HeaderAndFit) {
            if (!slide)
                slide = QSizeF(application->SlideWidth(), application->SlideHeight());
            const PicturePlace fitted =
              FitToSlide(group == 1 ? PlacementMode::OnePerSlide : PlacementMode::XPerSlide,
                         header->naturalSizePoints(),
                         *slide,
                         place.topLeft());
            place = QRectF(fitted.topLeft, fitted.size);
        }
        if (!header || !IsTooLargeToInsert(*header))
            application
              ->AddPicture(path,
                           Automation::msoFalse,
                           Automation::msoTrue,
                           float(place.left()),
                           float(place.top()),
                           float(place.width()),
                           float(place.height()))
              ->Select(Automation::msoTrue);
        ++onSlide;
        left += 20;
        top += 10;
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    QElapsedTimer release;
    release.start();
    // As the program ends a run: the result shown, then let go of.
    application->ShowResult();
    application.reset();
    if (releaseMs)
        *releaseMs = double(release.nsecsElapsed()) / 1e6;
    return times;
}

QList<double> runScript(const QString& pipeName,
                        const QString& folder,
                        const QStringList& paths,
                        int group)
{
    const QString listFile = folder + QStringLiteral("/list.txt");
    QFile list(listFile);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    list.write(paths.join(QLatin1Char('\n')).toUtf8());
    list.close();

    QProcess script;
    script.start(
      QStringLiteral(VARNELLO_PYTHON3),
      { QStringLiteral(VARNELLO_BENCH_SCRIPT), pipeName, QString::number(group), listFile });
    if (!script.waitForFinished(30 * 60 * 1000) || script.exitCode() != 0) {
        std::fprintf(
          stderr, "python3-uno script failed: %s\n", script.readAllStandardError().constData());
        return {};
    }
    QList<double> times;
    const QJsonArray values = QJsonDocument::fromJson(script.readAllStandardOutput())
                                .object()
                                .value(QLatin1String("per_picture_ms"))
                                .toArray();
    for (const QJsonValue& value : values)
        times.append(value.toDouble());
    return times;
}

double mean(const QList<double>& values, qsizetype from, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count && i < values.size(); ++i)
        sum += values.at(i);
    return count > 0 ? sum / double(std::min(count, values.size() - from)) : 0;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A set of pictures with grain, so that decoding costs what it costs for a
// photo: `count` files of one size and format, named in list order, alone in
// their folder.
QStringList writePictureSet(const QString& folder, QSize size, const char* format, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = int(noise >> 26); // 0 to 63
                line[x] = qRgb((x * 200 / size.width() + i * 7 + grain) & 255,
                               (y * 200 / size.height() + grain) & 255,
                               (i * 37 + grain) & 255);
            }
        }
        const QString path = QStringLiteral("%1/picture%2.%3")
                               .arg(folder)
                               .arg(i + 1, 3, 10, QLatin1Char('0'))
                               .arg(QString::fromLatin1(format).toLower());
        if (!image.save(path, format, 90))
            return {};
        paths.append(path);
    }
    return paths;
}

// The office's photo album, driven by a script in the same office: the time
// per picture from pressing its insert button to the last slide, or 0.
double runAlbum(const QString& pipeName, const QString& folder, int count)
{
    QProcess script;
    script.start(
      QStringLiteral(VARNELLO_PYTHON3),
      { QStringLiteral(VARNELLO_ALBUM_SCRIPT), pipeName, folder, QString::number(count) });
    if (!script.waitForFinished(30 * 60 * 1000) || script.exitCode() != 0) {
        std::fprintf(
          stderr, "photo album script failed: %s\n", script.readAllStandardError().constData());
        return 0;
    }
    return QJsonDocument::fromJson(script.readAllStandardOutput())
      .object()
      .value(QLatin1String("per_picture_ms"))
      .toDouble();
}

// Our insertion, one per slide with "Fit large pictures to the slide" on,
// against the office's own photo album, in turn in one visible office on a
// private Xvfb display: three rounds, the medians and their ratio.
int compareWithAlbum(const QString& folder)
{
    struct Set
    {
        const char* name;
        QString folder;
        QStringList paths;
        QList<double> ours;
        QList<double> album;
        QList<double> growth;    // ours: last ten pictures against the first ten
        QList<double> oursPeak;  // the office's peak memory during our run, MB
        QList<double> albumPeak; // during the album's
    };
    Set sets[] = {
        { "100 PNG 640x480", folder + QStringLiteral("/png"), {}, {}, {}, {}, {}, {} },
        { "60 JPEG 4000x3000", folder + QStringLiteral("/jpeg"), {}, {}, {}, {}, {}, {} },
    };
    sets[0].paths = writePictureSet(sets[0].folder, QSize(640, 480), "PNG", 100);
    sets[1].paths = writePictureSet(sets[1].folder, QSize(4000, 3000), "JPG", 60);
    // A few of each, to warm up both sides (filters, fonts, caches).
    const QString warmFolder = folder + QStringLiteral("/warm");
    QDir().mkpath(warmFolder);
    QStringList warm;
    for (const Set& set : sets) {
        for (int i = 0; i < 3; ++i) {
            warm.append(warmFolder + QLatin1Char('/') + QFileInfo(set.paths.value(i)).fileName());
            QFile::copy(set.paths.value(i), warm.last());
        }
    }
    if (sets[0].paths.size() != 100 || sets[1].paths.size() != 60 || warm.size() != 6) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }

    QProcess xvfb;
    const QByteArray display = StartXvfb(xvfb, QSize(1600, 1000));
    if (display.isEmpty())
        return 1;
    qputenv("DISPLAY", display);
    // The album's file dialog must be the office's own, which the script can
    // drive: the plain X11 front end has no other.
    qputenv("SAL_USE_VCLPLUGIN", "gen");

    ImpressOptions options;
    options.pipeName = QStringLiteral("varnello_album_%1").arg(QCoreApplication::applicationPid());
    options.profileUrl = QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString();
    options.tempFolder = folder + QStringLiteral("/tmp");
    options.revealProgram = QStringLiteral(VARNELLO_REVEAL_PROGRAM);
    QDir().mkpath(options.tempFolder);
    ImpressServer server(options);
    std::optional<BenchOffice> started(std::in_place, server);
    int status = started->running() ? 0 : 1;
    const qint64 office = started->pid();

    // Ours: the time per picture with the release at the end shared out, and
    // the last ten pictures' time against the first ten's.
    struct Ours
    {
        double perPicture = 0;
        double growth = 0;
        double release = 0; // ms, for the whole run
    };
    auto ours = [&server](const QStringList& paths) {
        double release = 0;
        const QList<double> times = runBackend(server, paths, 1, Check::HeaderAndFit, &release);
        const double count = double(times.size());
        return Ours{ (mean(times, 0, times.size()) * count + release) / count,
                     mean(times, times.size() - 10, 10) / mean(times, 0, 10),
                     release };
    };
    constexpr int Rounds = 3;
    try {
        if (status == 0) {
            ours(warm);
            if (runAlbum(options.pipeName, warmFolder, int(warm.size())) <= 0)
                status = 1;
        }
        std::printf("one per slide, fit to the slide on, visible office, ms per picture\n");
        std::printf("%-20s %6s %10s %10s %8s %18s %12s %14s %14s\n",
                    "pictures",
                    "round",
                    "ours",
                    "album",
                    "ratio",
                    "ours last/first 10",
                    "show+release ms",
                    "ours peak MB",
                    "album peak MB");
        // In turn, which goes first changing every round.
        for (int round = 1; status == 0 && round <= Rounds; ++round) {
            for (Set& set : sets) {
                // Each run's presentation stays open; the peak is the
                // office's growth over its size before the run.
                double album = 0;
                double albumPeak = 0;
                const auto runTheAlbum = [&] {
                    officePeakMb(office, true);
                    const double before = officePeakMb(office, false);
                    album = runAlbum(options.pipeName, set.folder, int(set.paths.size()));
                    albumPeak = officePeakMb(office, false) - before;
                };
                if (round % 2 == 0)
                    runTheAlbum();
                officePeakMb(office, true);
                const double before = officePeakMb(office, false);
                const Ours mine = ours(set.paths);
                const double oursPeak = officePeakMb(office, false) - before;
                if (round % 2 != 0)
                    runTheAlbum();
                if (album <= 0) {
                    status = 1;
                    break;
                }
                set.ours.append(mine.perPicture);
                set.album.append(album);
                set.growth.append(mine.growth);
                set.oursPeak.append(oursPeak);
                set.albumPeak.append(albumPeak);
                std::printf("%-20s %6d %10.2f %10.2f %8.2f %18.2f %12.0f %14.0f %14.0f\n",
                            set.name,
                            round,
                            mine.perPicture,
                            album,
                            mine.perPicture / album,
                            mine.growth,
                            mine.release,
                            oursPeak,
                            albumPeak);
                std::fflush(stdout);
            }
        }
    } catch (const Automation::Error& e) {
        std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
        status = 1;
    }
    if (status == 0) {
        for (const Set& set : sets) {
            const double mine = median(set.ours);
            const double album = median(set.album);
            std::printf("%s, median of %d: ours %.2f ms, photo album %.2f ms per picture "
                        "(the show at the end shared out): ratio %.2f; ours last/first 10 %.2f; "
                        "office growth ours %.0f MB, album %.0f MB\n",
                        set.name,
                        Rounds,
                        mine,
                        album,
                        mine / album,
                        median(set.growth),
                        median(set.oursPeak),
                        median(set.albumPeak));
        }
    }
    started.reset();
    xvfb.kill();
    xvfb.waitForFinished();
    return status;
}

// "Reduce photos to 220 ppi" against the photos as they are: the engine's
// whole run, one per slide with the fit on, in one headless office.
int compareReduction(const QString& folder)
{
    const QStringList photos =
      writePictureSet(folder + QStringLiteral("/photos"), QSize(4000, 3000), "JPG", 40);
    if (photos.size() != 40) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    qint64 bytes = 0;
    for (const QString& photo : photos)
        bytes += QFileInfo(photo).size();

    ImpressOptions options;
    options.pipeName = QStringLiteral("varnello_reduce_%1").arg(QCoreApplication::applicationPid());
    // A headless office takes seconds to show 40 photos' presentation; one
    // on a display takes moments.
    options.releaseTimeoutMs = 60000;
    options.profileUrl = QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString();
    options.tempFolder = folder + QStringLiteral("/tmp");
    options.headless = true;
    options.revealProgram = QStringLiteral(VARNELLO_REVEAL_PROGRAM);
    QDir().mkpath(options.tempFolder);
    ImpressServer server(options);
    const BenchOffice started(server);
    if (!started.running())
        return 1;
    const qint64 office = started.pid();
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();
#if VARNELLO_BENCH_PROBE
    // One connection for every read: the presentation saved, a new one
    // right after it could find the office still busy.
    ImpressProbe probe(server);
#endif

    struct Result
    {
        double perPicture = 0; // ms, the whole run
        double growth = 0;     // MB the office grew by
        double saved = 0;      // MB of the presentation as the office saves it
    };
    const auto run = [&](bool reduce) {
        RecordingHost host;
        host.mode = PlacementMode::OnePerSlide;
        host.fit = true;
        host.reduce = reduce;
        host.list.AppendPaths(photos);
        // The office runs already: go on after the warning, then "Done.".
        host.scripted.messageAnswers.enqueue(Dialogs::Answer::Yes);
        InsertionEngine engine(server, host, *fileSystem);
        officePeakMb(office, true);
        const double before = officePeakMb(office, false);
        QElapsedTimer timer;
        timer.start();
        engine.PushButton2_Click();
        Result result;
        result.perPicture = double(timer.nsecsElapsed()) / 1e6 / double(photos.size());
        result.growth = officePeakMb(office, false) - before;
#if VARNELLO_BENCH_PROBE
        probe.findAgain();
        result.saved = double(probe.stored().size()) / 1e6;
        // Closed, so that the next run's growth is its own.
        probe.close();
#endif
        if (host.scripted.messageTexts().value(1) != QStringLiteral("Done."))
            std::fprintf(stderr,
                         "the run reported: %s\n",
                         qPrintable(host.scripted.messageTexts().join(QLatin1Char('|'))));
        return result;
    };

    constexpr int Rounds = 3;
    QList<double> times[2];
    QList<double> growths[2];
    QList<double> sizes[2];
    std::printf("40 camera JPEGs 4000 x 3000 (%.0f MB), one per slide, fit on, headless office\n",
                double(bytes) / 1e6);
    std::printf(
      "%-10s %6s %12s %16s %14s\n", "photos", "round", "ms/picture", "office grew MB", "saved MB");
    try {
        run(true); // warm up: filters, caches
        for (int round = 1; round <= Rounds; ++round) {
            for (int i = 0; i < 2; ++i) {
                const bool reduce = (i + round) % 2 == 0;
                const Result result = run(reduce);
                times[reduce].append(result.perPicture);
                growths[reduce].append(result.growth);
                sizes[reduce].append(result.saved);
                std::printf("%-10s %6d %12.1f %16.0f %14.1f\n",
                            reduce ? "reduced" : "as they are",
                            round,
                            result.perPicture,
                            result.growth,
                            result.saved);
                std::fflush(stdout);
            }
        }
    } catch (const Automation::Error& e) {
        std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
    }
    if (times[0].size() == Rounds && times[1].size() == Rounds) {
        std::printf("medians: as they are %.1f ms per picture, office grew %.0f MB, saved %.1f MB; "
                    "reduced %.1f ms, %.0f MB, %.1f MB: time x%.2f, growth x%.2f, size x%.2f "
                    "(targets: lower, <= 1/3, <= 1/5)\n",
                    median(times[0]),
                    median(growths[0]),
                    median(sizes[0]),
                    median(times[1]),
                    median(growths[1]),
                    median(sizes[1]),
                    median(times[1]) / median(times[0]),
                    median(growths[1]) / median(growths[0]),
                    median(sizes[0]) > 0 ? median(sizes[1]) / median(sizes[0]) : 0.0);
    }
    return times[0].size() == Rounds && times[1].size() == Rounds ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    if (argc > 1 && qstrcmp(argv[1], "album") == 0)
        return compareWithAlbum(folder.path());
    if (argc > 1 && qstrcmp(argv[1], "reduce") == 0)
        return compareReduction(folder.path());
    const QString pictureFolder = folder.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictureFolder);
    QDir().mkpath(folder.filePath(QStringLiteral("tmp")));
    const QStringList pictures = writePictures(pictureFolder, 1000);

    ImpressOptions options;
    options.pipeName = QStringLiteral("varnello_bench_%1").arg(QCoreApplication::applicationPid());
    options.profileUrl = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
    options.tempFolder = folder.filePath(QStringLiteral("tmp"));
    options.headless = true;
    options.revealProgram = QStringLiteral(VARNELLO_REVEAL_PROGRAM);
    ImpressServer server(options);
    std::optional<BenchOffice> started(std::in_place, server);
    if (!started->running())
        return 1;
    const qint64 office = started->pid();

    // Warm up both sides (filters, fonts, caches) before measuring.
    runBackend(server, pictures.mid(0, 10), 1);
    runScript(options.pipeName, folder.path(), pictures.mid(0, 10), 1);

    const Scenario scenarios[] = {
        { "one per slide", 1, 200 },
        { "one per slide", 1, 1000 },
        { "all in first slide", 0, 200 },
        { "3 per slide", 3, 200 },
    };
    std::printf("%-20s %8s %14s %16s %8s\n",
                "placement",
                "pictures",
                "backend ms/pic",
                "python3-uno ms/pic",
                "ratio");
    int status = 0;
    QList<double> longRun;
    // "long" runs the 1000-picture scenario alone.
    const bool longOnly = argc > 1 && qstrcmp(argv[1], "long") == 0;
    for (const Scenario& scenario : scenarios) {
        if (longOnly && scenario.count != 1000)
            continue;
        const QStringList paths = pictures.mid(0, scenario.count);
        QList<double> backend;
        try {
            backend = runBackend(server, paths, scenario.group);
        } catch (const Automation::Error& e) {
            std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
            status = 1;
            break;
        }
        const QList<double> script =
          runScript(options.pipeName, folder.path(), paths, scenario.group);
        const double ours = mean(backend, 0, backend.size());
        const double theirs = mean(script, 0, script.size());
        std::printf("%-20s %8d %14.2f %18.2f %8.2f\n",
                    scenario.name,
                    scenario.count,
                    ours,
                    theirs,
                    theirs > 0 ? ours / theirs : 0.0);
        std::fflush(stdout);
        if (scenario.count == 1000)
            longRun = backend;
    }
    if (longRun.size() == 1000) {
        // The machine's own noise moves a single run's ends by a third:
        // "long" runs it twice more in the same office.
        QList<QList<double>> runs{ longRun };
        for (int round = 2; longOnly && round <= 3; ++round) {
            try {
                runs.append(runBackend(server, pictures.mid(0, 1000), 1));
            } catch (const Automation::Error& e) {
                std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
                status = 1;
                break;
            }
        }
        QList<double> ratios;
        for (const QList<double>& run : std::as_const(runs)) {
            const double first = median(run.mid(0, 20));
            const double last = median(run.mid(980, 20));
            ratios.append(first > 0 ? last / first : 0.0);
            std::printf("one per slide, 1000 pictures: pictures 1-20 %.2f ms each, pictures "
                        "981-1000 %.2f ms each (median): 1000th / 1st %.2f\n",
                        first,
                        last,
                        ratios.last());
        }
        std::printf("1000th / 1st, median of %lld runs: %.2f (target <= 1.2)\n",
                    static_cast<long long>(ratios.size()),
                    median(ratios));
    }

    // The header check: its own cost per picture, and a run of 200 with and
    // without it; then the same run with a 30000 x 30000 PNG in the middle.
    if (status == 0) {
        const QStringList two = pictures.mid(0, 200);
        QElapsedTimer timer;
        timer.start();
        for (const QString& path : two)
            (void)ReadPictureHeader(path);
        const double checkMs = double(timer.nsecsElapsed()) / 1e6 / double(two.size());
        const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
        QImage(4000, 3000, QImage::Format_RGB32).save(photo, "JPEG", 90);
        timer.restart();
        for (int i = 0; i < 200; ++i)
            (void)ReadPictureHeader(photo);
        const double photoMs = double(timer.nsecsElapsed()) / 1e6 / 200.0;
        const QString bomb = folder.filePath(QStringLiteral("bomb.png"));
        timer.restart();
        const bool written = writeHugePng(bomb, 30000);
        std::printf("header check alone: %.3f ms per small PNG, %.3f ms per 4000x3000 JPEG\n",
                    checkMs,
                    photoMs);
        std::printf("%-44s %14s %16s\n", "run of one per slide", "ms/pic", "office peak MB");
        try {
            officePeakMb(office, true);
            const double without = mean(runBackend(server, two, 1, Check::None), 0, 200);
            std::printf("%-44s %14.2f %16.0f\n",
                        "200 pictures, no check",
                        without,
                        officePeakMb(office, true));
            const double with = mean(runBackend(server, two, 1, Check::Header), 0, 200);
            std::printf(
              "%-44s %14.2f %16.0f\n", "200 pictures, checked", with, officePeakMb(office, true));
            if (written) {
                QStringList withBomb = two;
                withBomb.insert(100, bomb);
                const QList<double> times = runBackend(server, withBomb, 1, Check::Header);
                std::printf("%-44s %14.2f %16.0f\n",
                            "200 + one 30000x30000 PNG (0.9 MB), checked",
                            mean(times, 0, times.size()),
                            officePeakMb(office, true));
            }
        } catch (const Automation::Error& e) {
            std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
            status = 1;
        }
    }

    started.reset();

    // The start-up check with a warm profile: create an instance and release
    // it unused, which ends the office it started.
    if (status == 0) {
        ImpressServer check(options);
        QElapsedTimer timer;
        timer.start();
        OfficeCleanup::Started checkOffice;
        QStringList checkSockets;
        try {
            const std::unique_ptr<Automation::Application> instance = check.Create();
            checkOffice = OfficeCleanup::startedWith(options.profileUrl);
            checkSockets = OfficeCleanup::listeningSockets(checkOffice.office);
            std::printf("start-up check, warm profile: Create %lld ms", timer.elapsed());
        } catch (const Automation::Error& e) {
            std::printf("start-up check failed: %s", qPrintable(e.description()));
        }
        std::printf(", with release %lld ms", timer.elapsed());
        const QDeadlineTimer deadline(20000);
        while (OfficeProcess::isAlive(checkOffice.office) && !deadline.hasExpired())
            QThread::msleep(10);
        std::printf(", office gone after %lld ms\n", timer.elapsed());
        OfficeCleanup::killOffice(checkOffice.launcher, checkOffice.office, checkSockets);
    }
    return status;
}
