// The picture list's figures, offscreen:
//  - 10 000 camera-like JPEGs (4000 x 3000 pixels, an EXIF block with the date
//    taken and a 160 x 120 thumbnail) in the list view at the window's first
//    size, thumbnails on: scrolled from top to bottom a page at a time, a page
//    every 10 ms, the longest gap between two turns of the event loop; at
//    eleven stops on the way, the time from the last step until every row in
//    view shows its thumbnail, and the same after ten jumps of the scroll bar;
//    the process's peak memory after it.
//  - 1 000 such JPEGs without the embedded thumbnail: the jumps, the
//    thumbnails made by scaled decoding.
//  - Sorting by date taken 10 000 and 100 000 entries of those files, and by
//    name 100 000: the time until the new order is in place and the longest
//    gap of the event loop meanwhile.
//  - 100 000 and then 1 000 000 paths appended in batches and shown, with
//    thumbnails on (the files do not exist: the rows in view get
//    placeholders): the time until the view has caught up, and the peak memory.
// The JPEGs are written into a temporary folder by a process of its own, so
// that making them does not count towards the peak memory, and removed at the end.
//
//   picturelistbench [photos | list]     both parts (each in a process of its
//                                        own), or the one named
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "app/listmenu.h"
#include "app/picturelistview.h"
#include "picture/thumbnailmaker.h"
#include "picture/thumbnailsource.h"
#include "picturelist/listsort.h"
#include "picturelist/picturelist.h"
#include "testpictures.h"
#include "turnprobe.h"

namespace {

constexpr int BatchSize = 1000;
constexpr int PhotoCount = 10000;
constexpr int PlainPhotoCount = 1000;
constexpr int StepIntervalMs = 10;
constexpr int Stops = 10;
const QSize PhotoSize(4000, 3000);
const QSize CameraThumbnailSize(160, 120);
// The list's size in the window as it opens.
const QSize ListSize(456, 169);

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // Linux reports kilobytes
}

// Paths shaped like a photo library: /home/user/Pictures/<year>/<event>/IMG_nnnnnn.jpg
QString pathFor(int i)
{
    return QStringLiteral("/home/user/Pictures/%1/Event %2/IMG_%3.jpg")
      .arg(2000 + i % 27)
      .arg(i / 500 % 100, 3, 10, QLatin1Char('0'))
      .arg(i, 6, 10, QLatin1Char('0'));
}

QString photoName(int i)
{
    return QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
}

// A few pictures with large smooth areas, as photos of sky and walls have.
QImage basePicture(int number)
{
    QImage image(PhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, PhotoSize.height());
    sky.setColorAt(0, QColor::fromHsv(number * 57 % 360, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((number * 57 + 90) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < 6; ++k) {
        painter.setBrush(QColor::fromHsv((number * 31 + k * 50) % 360, 180, 200));
        painter.drawEllipse(QPoint(500 + k * 600, 1500 + (k % 3) * 400), 300 + k * 40, 260);
    }
    return image;
}

// Writes the photos, with dates taken in another order than their names.
int makePhotos(const QString& folder, int count, bool withThumbnails)
{
    constexpr int Bases = 6;
    QList<QByteArray> bodies;
    QList<QImage> thumbnails;
    for (int b = 0; b < Bases; ++b) {
        const QImage picture = basePicture(b);
        bodies.append(CameraJpeg(picture, {}, 85));
        thumbnails.append(
          picture.scaled(CameraThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    const QDateTime start(QDate(2023, 6, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        CameraFields fields;
        fields.dateTimeOriginal = start.addSecs(qint64(i) * 7919 % count * 13)
                                    .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                                    .toLatin1();
        fields.orientation = i % 10 == 3 ? 6 : 1;
        if (withThumbnails)
            fields.thumbnail = thumbnails[i % Bases];
        // The body's own EXIF block is empty; the new one goes before it.
        if (!WriteFileBytes(QDir(folder).filePath(photoName(i)),
                            WithExif(bodies[i % Bases], fields)))
            return 1;
    }
    return 0;
}

bool makePhotosApart(const QString& folder, int count, bool withThumbnails)
{
    return QProcess::execute(QCoreApplication::applicationFilePath(),
                             { QStringLiteral("make"),
                               folder,
                               QString::number(count),
                               withThumbnails ? QStringLiteral("1") : QStringLiteral("0") }) == 0;
}

QStringList photoPaths(const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QDir(folder).filePath(photoName(i)));
    return paths;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The list view as the window shows it, thumbnails on.
struct ListWindow
{
    ListWindow() : source(ListMenu::ThumbnailBox, ListMenu::ThumbnailCacheBytes, MakeThumbnail)
    {
        view.setPictureList(&list);
        view.setThumbnailSource(&source);
        view.resize(ListSize);
        list.setHeaderText(QStringLiteral("Images"));
        view.header()->resizeSection(0, 433);
        view.show();
        QApplication::processEvents();
    }

    bool everyVisibleRowHasItsThumbnail()
    {
        const int first = view.HitTest(QPoint(5, 1));
        int last = view.HitTest(QPoint(5, view.viewport()->height() - 1));
        if (last == 0)
            last = list.Count();
        for (int position = first; position >= 1 && position <= last; ++position) {
            if (!source.find(list.TextAt(position)))
                return false;
        }
        return first >= 1;
    }

    // Milliseconds until every row in view has its thumbnail and is painted.
    double settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (!everyVisibleRowHasItsThumbnail())
            runEventsFor(1);
        QApplication::processEvents(); // the paint the last thumbnail asked for
        return double(clock.nsecsElapsed()) / 1e6;
    }

    PictureList list;
    ThumbnailSource source;
    PictureListView view;
};

struct Spread
{
    double median;
    double longest;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values[values.size() / 2], values.back() };
}

void scrollPhotos(const QStringList& paths)
{
    ListWindow window;
    window.list.AppendPaths(paths);
    const double first = window.settle();
    QScrollBar* bar = window.view.verticalScrollBar();
    const int pages = bar->maximum() / std::max(1, bar->pageStep()) + 1;
    const int stopEvery = std::max(1, pages / Stops);

    std::vector<double> settles{ first };
    qint64 longestGap = 0;
    TurnProbe probe(1);
    int steps = 0;
    while (bar->value() < bar->maximum()) {
        probe.begin();
        for (int k = 0; k < stopEvery && bar->value() < bar->maximum(); ++k, ++steps) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            runEventsFor(StepIntervalMs);
        }
        longestGap = std::max(longestGap, probe.end());
        settles.push_back(window.settle());
    }
    const Spread settled = spreadOf(settles);
    // Dragging the scroll bar's thumb far away: nothing there is made yet.
    std::vector<double> jumps;
    for (int stop = 0; stop < Stops; ++stop) {
        bar->setValue(bar->maximum() * (2 * stop + 1) / (2 * Stops));
        jumps.push_back(window.settle());
    }
    const Spread jumped = spreadOf(jumps);
    std::printf("%6d camera JPEGs with EXIF thumbnails, %d rows a page, scrolled in %d page "
                "steps of %d ms:\n"
                "        longest gap between event-loop turns %lld ms\n"
                "        every row in view shows its thumbnail %.1f ms after a stop "
                "(median of %zu stops), %.1f ms at most\n"
                "        after a jump of the scroll bar: %.1f ms (median of %zu jumps), "
                "%.1f ms at most\n"
                "        peak memory %ld MB\n",
                int(paths.size()),
                bar->pageStep(),
                steps,
                StepIntervalMs,
                longestGap,
                settled.median,
                settles.size(),
                settled.longest,
                jumped.median,
                jumps.size(),
                jumped.longest,
                peakMegabytes());
}

void decodeScaled(const QStringList& paths)
{
    ListWindow window;
    window.list.AppendPaths(paths);
    std::vector<double> settles{ window.settle() };
    QScrollBar* bar = window.view.verticalScrollBar();
    for (int stop = 1; stop <= Stops; ++stop) {
        bar->setValue(bar->maximum() * stop / Stops);
        settles.push_back(window.settle());
    }
    const Spread settled = spreadOf(settles);
    std::printf("%6d camera JPEGs without EXIF thumbnails (scaled decoding): every row in view "
                "shows its thumbnail %.1f ms after a jump (median of %zu), %.1f ms at most\n",
                int(paths.size()),
                settled.median,
                settles.size(),
                settled.longest);
}

// The window as the sorting commands see it, busy flag and all.
class BenchHost : public ListSort::Host
{
public:
    int pointer() const override { return m_pointer; }
    void setPointer(int value) override { m_pointer = value; }
    void showProgress(int, const QString&) override {}
    void endProgress() override {}
    void EnsureVisible(int) override {}

private:
    int m_pointer = DefaultPointer;
};

void sortList(const QStringList& paths, bool byDate)
{
    PictureList list;
    list.AppendPaths(paths);
    BenchHost host;
    ListSort sort(list, host);
    QEventLoop loop;
    QObject::connect(&sort, &ListSort::sorted, &loop, &QEventLoop::quit);
    TurnProbe probe(1);
    QElapsedTimer clock;
    probe.begin();
    clock.start();
    if (byDate)
        sort.SortByDateTaken();
    else
        sort.SortByName();
    loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const qint64 gap = probe.end();
    std::printf(
      "%8d entries sorted by %-10s %8.1f ms, longest gap between event-loop turns %lld ms\n",
      int(paths.size()),
      byDate ? "date taken" : "name",
      ms,
      gap);
}

// Times only the appending and the view catching up; making the paths is not
// the list's work.
double appendAndShow(PictureList& list, PictureListView& view, int count)
{
    qint64 nanoseconds = 0;
    QElapsedTimer timer;
    for (int first = 0; first < count; first += BatchSize) {
        QStringList batch;
        batch.reserve(BatchSize);
        for (int i = first; i < std::min(count, first + BatchSize); ++i)
            batch.append(pathFor(i));
        timer.start();
        list.AppendPaths(batch);
        nanoseconds += timer.nsecsElapsed();
    }
    timer.start();
    view.scrollToBottom();
    QApplication::processEvents();
    view.viewport()->repaint();
    nanoseconds += timer.nsecsElapsed();
    return double(nanoseconds) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && qstrcmp(argv[1], "make") == 0) {
        QGuiApplication application(argc, argv);
        return makePhotos(
          QString::fromLocal8Bit(argv[2]), atoi(argv[3]), qstrcmp(argv[4], "1") == 0);
    }
    QApplication application(argc, argv);
    const QString part = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (part.isEmpty()) {
        // Each part in a fresh process, so neither sees the other's memory.
        for (const QString& each : { QStringLiteral("photos"), QStringLiteral("list") }) {
            if (QProcess::execute(QCoreApplication::applicationFilePath(), { each }) != 0)
                return 1;
        }
        return 0;
    }

    if (part == u"photos") {
        QTemporaryDir photos;
        QTemporaryDir plain;
        std::printf("writing %d camera JPEGs of %d x %d pixels...\n",
                    PhotoCount + PlainPhotoCount,
                    PhotoSize.width(),
                    PhotoSize.height());
        std::fflush(stdout);
        if (!photos.isValid() || !plain.isValid() ||
            !makePhotosApart(photos.path(), PhotoCount, true) ||
            !makePhotosApart(plain.path(), PlainPhotoCount, false)) {
            std::fprintf(stderr, "cannot write the photos\n");
            return 1;
        }
        const QStringList paths = photoPaths(photos.path(), PhotoCount);
        scrollPhotos(paths);
        decodeScaled(photoPaths(plain.path(), PlainPhotoCount));

        sortList(paths, true);
        QStringList many;
        for (int copy = 0; copy < 10; ++copy)
            many += paths;
        sortList(many, true);
        sortList(many, false);
    }

    for (const int count : { 100000, 1000000 }) {
        if (part != u"list")
            break;
        ListWindow window;
        const double ms = appendAndShow(window.list, window.view, count);
        std::printf(
          "%8d entries appended and shown: %8.1f ms (%.3f us per entry), peak memory %ld MB\n",
          window.list.Count(),
          ms,
          ms * 1000.0 / count,
          peakMegabytes());
    }
    if (part == u"list")
        std::printf("targets: 100000 entries under 200 ms; 1000000 entries under 250 MB peak\n");
    else
        std::printf("targets: event-loop gap at most 50 ms, thumbnails in view within 150 ms, "
                    "peak at most 150 MB\n");
    return 0;
}
