// Times picture insertion into a headless LibreOffice Impress through the
// Impress backend, against a python3-uno script that makes the same UNO calls
// for the same pictures, and prints milliseconds per picture and the ratio.
// It starts its own office with a private profile and ends it by its process id.
// It also prints what the header check before each picture costs, and a run
// with one 30000 x 30000 PNG among the pictures, which the check refuses, and
// what the start-up check costs with a warm profile.
//
//   insertionbench [long]   ("long": only the 1000-picture run, three times)

#include "backendrun.h"
#include "benchoffice.h"
#include "benchpictures.h"
#include "benchstatistics.h"
#include "officecleanup.h"
#include "picture/pictureheader.h"
#include "powerpoint/impress/impressserver.h"
#include "powerpoint/impress/officeprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <optional>
#include <zlib.h>

namespace {

// One row of the result table: name is printed as the placement, group is passed unchanged to both
// RunBackend and the script, and count picks that many pictures from the front of the shared list.
struct Scenario
{
    const char* name;
    int group; // pictures per slide; 0: all on one slide
    // A count of 1000 marks the run kept for the first-versus-last comparison, and it is the only
    // scenario run with "long".
    int count;
};

// A valid 8-bit grey PNG of the given side, all black: 0.9 MB on disk for
// 30000 x 30000, 900 MB once decoded.
bool writeHugePng(const QString& path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Writes one PNG chunk: the data's length as four big-endian bytes, then type and data, then a
    // big-endian CRC32 over type and data only. IEND, with empty data, becomes 00 00 00 00,
    // "IEND", then the CRC of those four type bytes.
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
    // The 13 IHDR bytes are width, height, bit depth, colour type, compression, filter and
    // interlace; every byte not set stays zero, which means grey, deflate, filter method 0 and no
    // interlace.
    QByteArray header(13, '\0');
    // Writes side twice, as width at offset 0 and height at offset 4; 30000 is 0x7530, so each
    // becomes 00 00 75 30.
    for (int i = 0; i < 2; ++i) {
        header[i * 4 + 0] = char(side >> 24);
        header[i * 4 + 1] = char(side >> 16);
        header[i * 4 + 2] = char(side >> 8);
        header[i * 4 + 3] = char(side);
    }
    header[8] = 8; // bit depth; colour type 0: grey
    file.write("\x89PNG\r\n\x1a\n", 8);
    chunk("IHDR", header);

    // Zero-initialising leaves zalloc, zfree and opaque null, so zlib uses its own allocators.
    z_stream stream = {};
    deflateInit(&stream, 9);
    // The one zeroed row is fed again for every scanline, so 30000 rows of 30001 bytes compress to
    // very little.
    QByteArray row(side + 1, '\0'); // filter byte 0, then the pixels
    // Each time this 1 MiB buffer fills, its contents become an IDAT chunk of their own.
    QByteArray out(1 << 20, Qt::Uninitialized);
    // The loop runs side + 1 times: the extra pass gives no input and Z_FINISH, so deflate emits
    // whatever it still holds and ends the stream.
    for (int y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        // A completely full output buffer means deflate may have more to give, so the loop calls
        // it again until some space is left over.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const qsizetype produced = out.size() - qsizetype(stream.avail_out);
            // Skipping zero output avoids empty IDAT chunks, since with Z_NO_FLUSH deflate often
            // keeps a whole row back.
            if (produced > 0)
                chunk("IDAT", out.left(produced));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk("IEND", QByteArray());
    // The function returns false only when the file cannot be opened.
    return true;
}

// Writes the paths to list.txt, overwriting it on each call, then runs the python3-uno script with
// the pipe name, the group and that file, and reads the per-picture times from the JSON on its
// stdout. It returns an empty list if the file cannot be opened, the script exits non-zero, or it
// runs past the timeout.
QList<double> runScript(const QString& pipeName,
                        const QString& folder,
                        const QStringList& paths,
                        int group)
{
    const QString listFile = folder + QStringLiteral("/list.txt");
    QFile list(listFile);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // Writes one path per line, with no trailing newline.
    list.write(paths.join(QLatin1Char('\n')).toUtf8());
    list.close();

    QProcess script;
    script.start(
      QStringLiteral(VARNELLO_PYTHON3),
      { QStringLiteral(VARNELLO_BENCH_SCRIPT), pipeName, QString::number(group), listFile });
    // The timeout is 30 min, i.e. 1 800 000 ms.
    if (!script.waitForFinished(30 * 60 * 1000) || script.exitCode() != 0) {
        std::fprintf(
          stderr, "python3-uno script failed: %s\n", script.readAllStandardError().constData());
        return {};
    }
    QList<double> times;
    // If stdout is not a JSON object or lacks per_picture_ms, the array is empty and so is the
    // result.
    const QJsonArray values = QJsonDocument::fromJson(script.readAllStandardOutput())
                                .object()
                                .value(QLatin1String("per_picture_ms"))
                                .toArray();
    for (const QJsonValue& value : values)
        times.append(value.toDouble());
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The temporary folder holds the pictures, the private profile, list.txt, the photo and the
    // huge PNG, and is removed when main returns.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString pictureFolder = folder.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictureFolder);
    // The 1000 pictures are written once; each run takes a prefix of them with mid().
    const QStringList pictures = BenchPictures::writeSmall(pictureFolder, 1000);

    // Putting the process id in the pipe name keeps two benchmarks running at once from sharing a
    // pipe.
    const ImpressOptions options = BenchOffice::privateOptions(
      folder.path(),
      QStringLiteral("varnello_bench_%1").arg(QCoreApplication::applicationPid()),
      true);
    ImpressServer server(options);
    // Wrapping the office in optional lets reset() end it before the start-up check while the
    // server object stays alive.
    std::optional<BenchOffice> started(std::in_place, server);
    if (!started->running())
        return 1;

    // Warm up both sides (filters, fonts, caches) before measuring.
    RunBackend(server, pictures.mid(0, 10), 1);
    // The warm-up results are discarded.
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
        // A backend error stops the scenario loop and sets status 1, which skips the header-check
        // and start-up sections. The 1000-picture report below still runs if that scenario had
        // already finished.
        try {
            backend = RunBackend(server, paths, scenario.group);
        } catch (const Automation::Error& e) {
            std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
            status = 1;
            break;
        }
        const QList<double> script =
          runScript(options.pipeName, folder.path(), paths, scenario.group);
        // The ratio is backend over script, so a value below 1 means the backend was faster. It is
        // printed as 0 when the script's mean is not positive, for example when the script failed
        // and returned nothing.
        const double ours = BenchStatistics::mean(backend, 0, backend.size());
        const double theirs = BenchStatistics::mean(script, 0, script.size());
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
    // This requires that the 1000-picture scenario ran and returned a time for every picture.
    if (longRun.size() == 1000) {
        // The machine's own noise moves a single run's ends by a third:
        // "long" runs it twice more in the same office.
        QList<QList<double>> runs{ longRun };
        // Without "long" the loop body never runs, so runs holds the single scenario run and the
        // median is taken over one value.
        for (int round = 2; longOnly && round <= 3; ++round) {
            try {
                runs.append(RunBackend(server, pictures.mid(0, 1000), 1));
            } catch (const Automation::Error& e) {
                std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
                status = 1;
                break;
            }
        }
        QList<double> ratios;
        for (const QList<double>& run : std::as_const(runs)) {
            // Compares the medians of pictures 1-20 and 981-1000, indexes 0-19 and 980-999. For
            // example, 2.0 ms and 2.3 ms give 1.15, inside the 1.2 target; the ratio is 0 when the
            // first median is not positive.
            const double first = BenchStatistics::median(run.mid(0, 20));
            const double last = BenchStatistics::median(run.mid(980, 20));
            ratios.append(first > 0 ? last / first : 0.0);
            std::printf("one per slide, 1000 pictures: pictures 1-20 %.2f ms each, pictures "
                        "981-1000 %.2f ms each (median): 1000th / 1st %.2f\n",
                        first,
                        last,
                        ratios.last());
        }
        std::printf("1000th / 1st, median of %lld runs: %.2f (target <= 1.2)\n",
                    static_cast<long long>(ratios.size()),
                    BenchStatistics::median(ratios));
    }

    // The header check: its own cost per picture, and a run of 200 with and
    // without it; then the same run with a 30000 x 30000 PNG in the middle.
    if (status == 0) {
        const QStringList two = pictures.mid(0, 200);
        QElapsedTimer timer;
        timer.start();
        // Each header result is discarded; checkMs is the elapsed nanoseconds / 1e6 / 200, an
        // average per picture.
        for (const QString& path : two)
            (void)ReadPictureHeader(path);
        const double checkMs = double(timer.nsecsElapsed()) / 1e6 / double(two.size());
        const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
        // One 4000 x 3000 JPEG at quality 90 is written and then read 200 times.
        QImage(4000, 3000, QImage::Format_RGB32).save(photo, "JPEG", 90);
        timer.restart();
        for (int i = 0; i < 200; ++i)
            (void)ReadPictureHeader(photo);
        const double photoMs = double(timer.nsecsElapsed()) / 1e6 / 200.0;
        const QString bomb = folder.filePath(QStringLiteral("bomb.png"));
        timer.restart();
        // Whether the huge PNG was written decides whether the run that includes it happens.
        const bool written = writeHugePng(bomb, 30000);
        std::printf("header check alone: %.3f ms per small PNG, %.3f ms per 4000x3000 JPEG\n",
                    checkMs,
                    photoMs);
        std::printf("%-44s %14s %16s\n", "run of one per slide", "ms/pic", "office peak MB");
        try {
            // This first value is not printed; each printed peak comes from a call made after its
            // own run.
            started->peakMb(true);
            // The mean over indexes 0-200 expects RunBackend to return one time per picture.
            const double without =
              BenchStatistics::mean(RunBackend(server, two, 1, Check::None), 0, 200);
            std::printf(
              "%-44s %14.2f %16.0f\n", "200 pictures, no check", without, started->peakMb(true));
            const double with =
              BenchStatistics::mean(RunBackend(server, two, 1, Check::Header), 0, 200);
            std::printf(
              "%-44s %14.2f %16.0f\n", "200 pictures, checked", with, started->peakMb(true));
            // Alt text on every picture, against the same run without, in
            // turn for three rounds.
            QList<double> plain;
            QList<double> described;
            QList<double> calls;
            // The with- and without-alt-text runs alternate across three rounds so that drift in
            // the office touches both, and medians are compared.
            for (int round = 0; round < 3; ++round) {
                plain.append(
                  BenchStatistics::mean(RunBackend(server, two, 1, Check::Header), 0, 200));
                double altTextMs = 0;
                described.append(BenchStatistics::mean(
                  RunBackend(server, two, 1, Check::HeaderAndAltText, nullptr, nullptr, &altTextMs),
                  0,
                  200));
                calls.append(altTextMs / 200.0);
            }
            // This difference can be negative when noise outweighs the added call.
            const double altText =
              BenchStatistics::median(described) - BenchStatistics::median(plain);
            std::printf("%-44s %14.2f %16.0f\n",
                        "200 pictures, checked, with alt text",
                        BenchStatistics::median(described),
                        started->peakMb(true));
            std::printf("alt text: the call itself %.3f ms per picture (median of 3 runs; "
                        "target <= 0.2); the runs with and without it differ by %.3f ms\n",
                        BenchStatistics::median(calls),
                        altText);
            if (written) {
                QStringList withBomb = two;
                // The huge PNG goes in at index 100, so the list has 201 paths, and the mean is
                // taken over however many times come back.
                withBomb.insert(100, bomb);
                const QList<double> times = RunBackend(server, withBomb, 1, Check::Header);
                std::printf("%-44s %14.2f %16.0f\n",
                            "200 + one 30000x30000 PNG (0.9 MB), checked",
                            BenchStatistics::mean(times, 0, times.size()),
                            started->peakMb(true));
            }
        } catch (const Automation::Error& e) {
            std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
            status = 1;
        }
    }

    // Ends the benchmark's office so that the start-up check below starts one of its own.
    started.reset();

    // The start-up check with a warm profile: create an instance and release
    // it unused, which ends the office it started.
    if (status == 0) {
        // The same options mean the same profile, which the runs above have already warmed.
        ImpressServer check(options);
        QElapsedTimer timer;
        timer.start();
        OfficeCleanup::Started checkOffice;
        QStringList checkSockets;
        try {
            const std::unique_ptr<Automation::Application> instance = check.Create();
            // Finds the office started with this profile and records its listening sockets, which
            // killOffice is given below.
            checkOffice = OfficeCleanup::startedWith(options.profileUrl);
            checkSockets = OfficeCleanup::listeningSockets(checkOffice.office);
            std::printf("start-up check, warm profile: Create %lld ms", timer.elapsed());
        } catch (const Automation::Error& e) {
            // After a failure checkOffice stays default-constructed, and the timings below are
            // still printed.
            std::printf("start-up check failed: %s", qPrintable(e.description()));
        }
        // The instance left the try block's scope, so this time includes releasing it.
        std::printf(", with release %lld ms", timer.elapsed());
        // Polls every 10 ms, giving up after 20 s.
        const QDeadlineTimer deadline(20000);
        while (OfficeProcess::isAlive(checkOffice.office) && !deadline.hasExpired())
            QThread::msleep(10);
        std::printf(", office gone after %lld ms\n", timer.elapsed());
        // Called whether or not the office has already exited within the deadline.
        OfficeCleanup::killOffice(checkOffice.launcher, checkOffice.office, checkSockets);
    }
    // Only backend errors set status 1; a failed start-up check does not change it.
    return status;
}
