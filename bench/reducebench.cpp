// "Reduce photos to 220 ppi" against the photos as they are: the insertion
// engine itself on 40 camera photos, one per slide with the fit on, in turn
// for three rounds in one headless office with a private profile: the time
// per picture, the office's growth and the size of the presentation the
// office saves. It ends the office by its process id.
//
//   reducebench

#include "benchoffice.h"
#include "benchpictures.h"
#include "benchstatistics.h"
#include "enginerun.h"
#include "platform/filesystem.h"
#include "powerpoint/impress/impressserver.h"
#if VARNELLO_BENCH_PROBE
#include "impressprobe.h"
#endif

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// "Reduce photos to 220 ppi" against the photos as they are: the engine's
// whole run, one per slide with the fit on, in one headless office.
int compareReduction(const QString& folder)
{
    const QStringList photos =
      BenchPictures::writeSet(folder + QStringLiteral("/photos"), QSize(4000, 3000), "JPG", 40);
    if (photos.size() != 40) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    qint64 bytes = 0;
    for (const QString& photo : photos)
        bytes += QFileInfo(photo).size();

    ImpressOptions options = BenchOffice::privateOptions(
      folder, QStringLiteral("varnello_reduce_%1").arg(QCoreApplication::applicationPid()), true);
    // A headless office takes seconds to show 40 photos' presentation; one
    // on a display takes moments.
    options.releaseTimeoutMs = 60000;
    ImpressServer server(options);
    const BenchOffice started(server);
    if (!started.running())
        return 1;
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
        double before = 0;
        Result result;
        result.perPicture = RunEngineOnePerSlide(server, *fileSystem, photos, reduce, [&] {
            started.peakMb(true);
            before = started.peakMb(false);
        });
        result.growth = started.peakMb(false) - before;
#if VARNELLO_BENCH_PROBE
        probe.findAgain();
        result.saved = double(probe.stored().size()) / 1e6;
        // Closed, so that the next run's growth is its own.
        probe.close();
#endif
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
                    BenchStatistics::median(times[0]),
                    BenchStatistics::median(growths[0]),
                    BenchStatistics::median(sizes[0]),
                    BenchStatistics::median(times[1]),
                    BenchStatistics::median(growths[1]),
                    BenchStatistics::median(sizes[1]),
                    BenchStatistics::median(times[1]) / BenchStatistics::median(times[0]),
                    BenchStatistics::median(growths[1]) / BenchStatistics::median(growths[0]),
                    BenchStatistics::median(sizes[0]) > 0
                      ? BenchStatistics::median(sizes[1]) / BenchStatistics::median(sizes[0])
                      : 0.0);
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
    return compareReduction(folder.path());
}
