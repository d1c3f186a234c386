// Appends 100 000 and then 1 000 000 picture paths to the picture list in
// batches, shown in the window's list view, and prints the time until the
// view has caught up and the process's peak memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <cstdio>
#include <sys/resource.h>

#include "app/picturelistview.h"
#include "picturelist/picturelist.h"

namespace {

constexpr int BatchSize = 1000;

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
    QApplication application(argc, argv);

    for (const int count : { 100000, 1000000 }) {
        PictureList list;
        PictureListView view;
        view.setPictureList(&list);
        view.resize(456, 169);
        view.show();
        QApplication::processEvents();
        const double ms = appendAndShow(list, view, count);
        std::printf(
          "%8d entries appended and shown: %8.1f ms (%.3f us per entry), peak memory %ld MB\n",
          list.Count(),
          ms,
          ms * 1000.0 / count,
          peakMegabytes());
    }
    std::printf("targets: 100000 entries under 200 ms; 1000000 entries under 250 MB peak\n");
    return 0;
}
