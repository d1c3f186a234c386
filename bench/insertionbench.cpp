// Times picture insertion into a headless LibreOffice Impress through the
// Impress backend, against a python3-uno script that makes the same UNO calls
// for the same pictures, and prints milliseconds per picture and the ratio.
// It starts its own office with a private profile and ends it by its process id.
//
//   insertionbench [long]   ("long": only the 1000-picture run)

#include "officecleanup.h"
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
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// The engine's calls for one placement, timed per picture.
QList<double> runBackend(ImpressServer& server, const QStringList& paths, int group)
{
    const std::unique_ptr<Automation::Application> application = server.Create();
    application->PresentationsAdd();
    application->SetVisible(Automation::msoTrue);
    QList<double> times;
    float left = 0;
    float top = 0;
    int onSlide = 0;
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
        application->AddPicture(path, Automation::msoFalse, Automation::msoTrue, left, top, -1, -1)
          ->Select(Automation::msoTrue);
        ++onSlide;
        left += 20;
        top += 10;
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString pictureFolder = folder.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictureFolder);
    QDir().mkpath(folder.filePath(QStringLiteral("tmp")));
    const QStringList pictures = writePictures(pictureFolder, 1000);

    ImpressOptions options;
    options.pipeName = QStringLiteral("varnello_bench_%1").arg(QCoreApplication::applicationPid());
    options.profileUrl = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
    options.tempFolder = folder.filePath(QStringLiteral("tmp"));
    options.headless = true;
    ImpressServer server(options);
    std::unique_ptr<Automation::Application> keeper;
    try {
        keeper = server.Create();
    } catch (const Automation::Error& e) {
        std::fprintf(stderr, "The office did not start: %s\n", qPrintable(e.description()));
        OfficeCleanup::killOffice(server.startedProcessId(), server.officeProcessId(), {});
        return 1;
    }
    const qint64 launcher = server.startedProcessId();
    const qint64 office = server.officeProcessId();
    const QStringList sockets = OfficeCleanup::listeningSockets(office);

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
        const double first = median(longRun.mid(0, 20));
        const double last = median(longRun.mid(980, 20));
        std::printf("one per slide, 1000 pictures: pictures 1-20 %.2f ms each, pictures 981-1000 "
                    "%.2f ms each (median): 1000th / 1st %.2f (target <= 1.2)\n",
                    first,
                    last,
                    first > 0 ? last / first : 0.0);
    }

    keeper.reset();
    OfficeCleanup::killOffice(launcher, office, sockets);

    // The start-up check with a warm profile: create an instance and release
    // it unused, which ends the office it started.
    if (status == 0) {
        ImpressServer check(options);
        QElapsedTimer timer;
        timer.start();
        qint64 checkOffice = 0;
        QStringList checkSockets;
        try {
            const std::unique_ptr<Automation::Application> instance = check.Create();
            checkOffice = check.officeProcessId();
            checkSockets = OfficeCleanup::listeningSockets(checkOffice);
            std::printf("start-up check, warm profile: Create %lld ms", timer.elapsed());
        } catch (const Automation::Error& e) {
            std::printf("start-up check failed: %s", qPrintable(e.description()));
        }
        std::printf(", with release %lld ms", timer.elapsed());
        const QDeadlineTimer deadline(20000);
        while (OfficeProcess::isAlive(checkOffice) && !deadline.hasExpired())
            QThread::msleep(10);
        std::printf(", office gone after %lld ms\n", timer.elapsed());
        OfficeCleanup::killOffice(check.startedProcessId(), checkOffice, checkSockets);
    }
    return status;
}
