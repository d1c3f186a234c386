// Photos that need our work against plain ones: the insertion engine itself,
// one per slide with the fit on, in one headless office with a private
// profile, on
// - 40 camera JPEGs of 4000 x 3000 tagged "rotate 90" against the same 40
//   untagged,
// - the same with 4032 x 3024 phone JPEGs,
// - 20 phone HEICs of 4032 x 3024 against libheif's decode time alone.
// Each pair in turn for three rounds; medians. It ends the office by its
// process id. "jpeg" leaves out the HEICs, whose encoding takes minutes.
//
//   turnbench [jpeg]

#include "benchoffice.h"
#include "benchpictures.h"
#include "benchstatistics.h"
#include "enginerun.h"
#include "picture/heifpicture.h"
#include "platform/filesystem.h"
#include "platform/readablefile.h"
#include "powerpoint/impress/impressserver.h"
#include "testpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Rounds = 3;
// The engine prepares this many photos ahead of the office on threads of
// their own.
constexpr int Workers = 2;

// Copies of the photos with the camera's "rotate 90" tag.
QStringList tagged(const QStringList& photos, const QString& folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    CameraFields fields;
    fields.orientation = 6;
    fields.dateTimeOriginal = "2024:06:01 12:00:00";
    for (const QString& photo : photos) {
        QFile file(photo);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString path = folder + QLatin1Char('/') + QFileInfo(photo).fileName();
        if (!WriteFileBytes(path, WithExif(file.readAll(), fields)))
            return {};
        paths.append(path);
    }
    return paths;
}

QStringList heics(const QStringList& photos, const QString& folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (const QString& photo : photos) {
        const QString path =
          folder + QLatin1Char('/') + QFileInfo(photo).baseName() + QStringLiteral(".heic");
        if (!WriteFileBytes(path, HeicFile(QImage(photo), 6)))
            return {};
        paths.append(path);
    }
    return paths;
}

// Each of two sets in turn, `Rounds` times: the medians.
std::pair<double, double> inTurn(ImpressServer& server,
                                 FileSystem& fileSystem,
                                 const char* name,
                                 const QStringList& plain,
                                 const QStringList& worked)
{
    QList<double> times[2];
    for (int round = 1; round <= Rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            const int which = (i + round) % 2;
            times[which].append(RunEngineOnePerSlide(server, fileSystem, which ? worked : plain));
            std::printf("%-34s %6d %-10s %10.1f\n",
                        name,
                        round,
                        which ? "worked" : "plain",
                        times[which].last());
            std::fflush(stdout);
        }
    }
    return { BenchStatistics::median(times[0]), BenchStatistics::median(times[1]) };
}

// libheif's decode of each file, one after the other: ms per picture.
double decodeTime(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : files) {
        const std::unique_ptr<QIODevice> file = OpenForReading(path);
        if (!file || DecodeHeif(*file).isNull())
            return 0;
    }
    return double(timer.nsecsElapsed()) / 1e6 / double(files.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString root = folder.path();
    const QStringList camera =
      BenchPictures::writeSet(root + QStringLiteral("/camera"), QSize(4000, 3000), "JPG", 40);
    const QStringList phone =
      BenchPictures::writeSet(root + QStringLiteral("/phone"), QSize(4032, 3024), "JPG", 40);
    const QStringList cameraTagged = tagged(camera, root + QStringLiteral("/camera-tagged"));
    const QStringList phoneTagged = tagged(phone, root + QStringLiteral("/phone-tagged"));
    const bool withHeic = !(argc > 1 && qstrcmp(argv[1], "jpeg") == 0);
    const QStringList phoneHeic =
      withHeic ? heics(phone.mid(0, 20), root + QStringLiteral("/heic")) : QStringList();
    if (camera.size() != 40 || phone.size() != 40 || cameraTagged.size() != 40 ||
        phoneTagged.size() != 40 || (withHeic && phoneHeic.size() != 20)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }

    ImpressOptions options = BenchOffice::privateOptions(
      root, QStringLiteral("varnello_turn_%1").arg(QCoreApplication::applicationPid()), true);
    options.releaseTimeoutMs = 60000;
    ImpressServer server(options);
    const BenchOffice started(server);
    if (!started.running())
        return 1;
    const std::unique_ptr<FileSystem> fileSystem = makeNativeFileSystem();

    std::printf("one per slide, fit on, headless office; ms per picture, whole run\n");
    std::printf("%-34s %6s %-10s %10s\n", "set", "round", "photos", "ms/picture");
    int status = 0;
    try {
        RunEngineOnePerSlide(server, *fileSystem, camera.mid(0, 5)); // warm up: filters, caches
        const auto [cameraPlain, cameraWorked] =
          inTurn(server, *fileSystem, "40 camera JPEGs 4000 x 3000", camera, cameraTagged);
        const auto [phonePlain, phoneWorked] =
          inTurn(server, *fileSystem, "40 phone JPEGs 4032 x 3024", phone, phoneTagged);
        std::printf("medians:\n");
        std::printf("  camera JPEGs tagged rotate 90: %.1f ms against %.1f untagged: "
                    "x%.2f (target <= 1.5)\n",
                    cameraWorked,
                    cameraPlain,
                    cameraWorked / cameraPlain);
        std::printf("  phone JPEGs tagged rotate 90: %.1f ms against %.1f untagged: "
                    "x%.2f (target <= 1.5)\n",
                    phoneWorked,
                    phonePlain,
                    phoneWorked / phonePlain);
        if (!withHeic)
            return status;
        const auto [heicPlain, heicWorked] =
          inTurn(server, *fileSystem, "20 phone HEICs 4032 x 3024", phone.mid(0, 20), phoneHeic);
        const double decode = decodeTime(phoneHeic);
        std::printf("  phone HEICs: %.1f ms (the same as JPEGs %.1f); libheif's decode alone "
                    "%.1f ms, / %d workers + 10%%: %.1f ms: x%.2f (target <= 1.0)\n",
                    heicWorked,
                    heicPlain,
                    decode,
                    Workers,
                    decode / Workers * 1.1,
                    heicWorked / (decode / Workers * 1.1));
    } catch (const Automation::Error& e) {
        std::fprintf(stderr, "backend failed: %s\n", qPrintable(e.description()));
        status = 1;
    }
    return status;
}
