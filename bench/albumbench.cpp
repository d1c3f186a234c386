// Our insertion, one per slide with large pictures fitted to the slide,
// against the office's own photo album (see photoalbum_uno.py), in turn in
// one visible office with a private profile on a private Xvfb display: 100
// PNGs and 60 camera-sized JPEGs, three rounds; the time per picture, its
// ratio, the office's growth during each, and our show at the end on its own
// against its target. It ends the office by its process id.
//
//   albumbench

#include "backendrun.h"
#include "benchoffice.h"
#include "benchpictures.h"
#include "benchstatistics.h"
#include "powerpoint/impress/impressserver.h"
#include "xvfbdisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

// The show at the end of a run, from the last picture's step to the window
// in front, drawn, on the last slide with its picture selected.
constexpr double ShowTargetMs = 500;

QString joined(const QList<double>& values)
{
    QStringList texts;
    for (double value : values)
        texts.append(QString::number(value, 'f', 0));
    return texts.join(QStringLiteral(", "));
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
        QList<double> show;      // ours: the show at the end, ms
    };
    Set sets[] = {
        { "100 PNG 640x480", folder + QStringLiteral("/png"), {}, {}, {}, {}, {}, {}, {} },
        { "60 JPEG 4000x3000", folder + QStringLiteral("/jpeg"), {}, {}, {}, {}, {}, {}, {} },
    };
    sets[0].paths = BenchPictures::writeSet(sets[0].folder, QSize(640, 480), "PNG", 100);
    sets[1].paths = BenchPictures::writeSet(sets[1].folder, QSize(4000, 3000), "JPG", 60);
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

    const ImpressOptions options = BenchOffice::privateOptions(
      folder, QStringLiteral("varnello_album_%1").arg(QCoreApplication::applicationPid()), false);
    ImpressServer server(options);
    std::optional<BenchOffice> started(std::in_place, server);
    int status = started->running() ? 0 : 1;

    // Ours: the time per picture with the release at the end shared out, and
    // the last ten pictures' time against the first ten's.
    struct Ours
    {
        double perPicture = 0;
        double growth = 0;
        double release = 0; // ms, for the whole run
        double show = 0;    // ms, the show alone
    };
    auto ours = [&server](const QStringList& paths) {
        double release = 0;
        double show = 0;
        const QList<double> times =
          RunBackend(server, paths, 1, Check::HeaderAndFit, &release, &show);
        const double count = double(times.size());
        return Ours{ (BenchStatistics::mean(times, 0, times.size()) * count + release) / count,
                     BenchStatistics::mean(times, times.size() - 10, 10) /
                       BenchStatistics::mean(times, 0, 10),
                     release,
                     show };
    };
    constexpr int Rounds = 3;
    try {
        if (status == 0) {
            ours(warm);
            if (runAlbum(options.pipeName, warmFolder, int(warm.size())) <= 0)
                status = 1;
        }
        std::printf("one per slide, fit to the slide on, visible office, ms per picture\n");
        std::printf("the show: from the last picture's step to the window in front, drawn, "
                    "on the last slide with its picture selected (target <= %.0f ms)\n",
                    ShowTargetMs);
        std::printf("%-20s %6s %10s %10s %8s %18s %10s %14s %14s %14s\n",
                    "pictures",
                    "round",
                    "ours",
                    "album",
                    "ratio",
                    "ours last/first 10",
                    "show ms",
                    "show+release",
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
                    started->peakMb(true);
                    const double before = started->peakMb(false);
                    album = runAlbum(options.pipeName, set.folder, int(set.paths.size()));
                    albumPeak = started->peakMb(false) - before;
                };
                if (round % 2 == 0)
                    runTheAlbum();
                started->peakMb(true);
                const double before = started->peakMb(false);
                const Ours mine = ours(set.paths);
                const double oursPeak = started->peakMb(false) - before;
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
                set.show.append(mine.show);
                std::printf("%-20s %6d %10.2f %10.2f %8.2f %18.2f %10.0f %14.0f %14.0f %14.0f\n",
                            set.name,
                            round,
                            mine.perPicture,
                            album,
                            mine.perPicture / album,
                            mine.growth,
                            mine.show,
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
            const double mine = BenchStatistics::median(set.ours);
            const double album = BenchStatistics::median(set.album);
            std::printf("%s, median of %d: ours %.2f ms, photo album %.2f ms per picture "
                        "(the show at the end shared out): ratio %.2f; ours last/first 10 %.2f; "
                        "office growth ours %.0f MB, album %.0f MB\n",
                        set.name,
                        Rounds,
                        mine,
                        album,
                        mine / album,
                        BenchStatistics::median(set.growth),
                        BenchStatistics::median(set.oursPeak),
                        BenchStatistics::median(set.albumPeak));
            std::printf("%s, the show at the end, median of %d: %.0f ms (rounds %s ms); "
                        "target <= %.0f ms\n",
                        set.name,
                        Rounds,
                        BenchStatistics::median(set.show),
                        qPrintable(joined(set.show)),
                        ShowTargetMs);
        }
    }
    started.reset();
    xvfb.kill();
    xvfb.waitForFinished();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    return compareWithAlbum(folder.path());
}
