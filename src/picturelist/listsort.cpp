#include "listsort.h"

#include <QHash>
#include <QThread>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "picture/datetaken.h"
#include "picturelist/picturelist.h"
#include "platform/filenamerules.h"

namespace {

constexpr int ProgressIntervalMs = 100;
// Reading dates is mostly waiting for the file system; a few threads at once
// keep it busy.
constexpr int MaxReadingThreads = 4;

QString nameProgressText()
{
    return QStringLiteral("Sorting by name");
}

QString dateProgressText(int read, int count)
{
    return QStringLiteral("Sorting by date taken: %1 of %2").arg(read).arg(count);
}

} // namespace

// One sort's work, shared by the window's thread and the reading thread. The
// window's thread reads `read` while the sort runs, and the rest only after
// the reading thread has ended.
struct ListSort::Job
{
    bool byDate = false;
    QStringList texts;
    quint64 changeCount = 0; // the list's when the texts were taken
    std::atomic<int> read{ 0 };
    std::atomic<bool> cancelled{ false };
    // The new order of the texts as Arrange takes it: 1-based positions.
    QList<int> positions;

    // Reads every file's date on a few threads at once: most of the time
    // goes into opening files, which a single thread does one at a time.
    std::vector<std::optional<qint64>> readDates()
    {
        const int count = int(texts.size());
        std::vector<std::optional<qint64>> taken(static_cast<size_t>(count));
        const int threads = std::clamp(QThread::idealThreadCount(), 1, MaxReadingThreads);
        auto readEvery = [&](int first) {
            // A zone of its own on each thread: its conversions cache.
            const QTimeZone zone = QTimeZone::systemTimeZone();
            for (int i = first; i < count; i += threads) {
                if (cancelled.load(std::memory_order_relaxed))
                    return;
                taken[size_t(i)] = ReadDateTaken(texts.at(i), zone);
                read.fetch_add(1, std::memory_order_relaxed);
            }
        };
        std::vector<std::unique_ptr<QThread>> helpers;
        for (int first = 1; first < threads; ++first) {
            helpers.emplace_back(QThread::create(readEvery, first));
            helpers.back()->start();
        }
        readEvery(0);
        for (const std::unique_ptr<QThread>& helper : helpers)
            helper->wait();
        return taken;
    }

    // Runs on the reading thread.
    void run()
    {
        const QList<qsizetype> byName = NaturalOrder(texts);
        std::vector<qsizetype> order(byName.begin(), byName.end());
        if (byDate) {
            std::vector<int> nameRank(size_t(texts.size()));
            for (size_t i = 0; i < order.size(); ++i)
                nameRank[size_t(order[i])] = int(i);
            const std::vector<std::optional<qint64>> taken = readDates();
            if (cancelled.load(std::memory_order_relaxed))
                return;
            // A missing date sorts after every date.
            std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                const std::optional<qint64>& x = taken[size_t(a)];
                const std::optional<qint64>& y = taken[size_t(b)];
                if (x.has_value() != y.has_value())
                    return x.has_value();
                if (x && *x != *y)
                    return *x < *y;
                return nameRank[size_t(a)] < nameRank[size_t(b)];
            });
        }
        positions.reserve(qsizetype(order.size()));
        for (const qsizetype index : order)
            positions.append(int(index) + 1);
    }

    // The new order for the list as it is now, changed since the texts were
    // taken: an entry takes the place of its text (an entry dragged to
    // another text goes where that text belongs) and entries added meanwhile
    // go last, in the order they have. Equal texts share the place of the
    // first, so duplicates keep their order among themselves.
    QList<int> positionsFor(const QStringList& now) const
    {
        QHash<QString, int> place;
        place.reserve(texts.size());
        for (qsizetype k = positions.size(); k-- > 0;)
            place.insert(texts[positions[k] - 1], int(k));
        std::vector<int> placeOf(size_t(now.size()));
        for (qsizetype i = 0; i < now.size(); ++i)
            placeOf[size_t(i)] = place.value(now[i], INT_MAX);
        QList<int> result(now.size());
        std::iota(result.begin(), result.end(), 1);
        std::stable_sort(result.begin(), result.end(), [&](int a, int b) {
            return placeOf[size_t(a - 1)] < placeOf[size_t(b - 1)];
        });
        return result;
    }
};

ListSort::ListSort(PictureList& list, Host& host, QObject* parent)
  : QObject(parent), m_list(list), m_host(host)
{
    m_progressTimer.setInterval(ProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &ListSort::showProgress);
}

ListSort::~ListSort()
{
    if (m_job)
        m_job->cancelled = true;
    if (m_thread)
        m_thread->wait();
}

bool ListSort::keptOut() const
{
    return m_host.pointer() == BusyPointer || m_list.Count() < 2;
}

void ListSort::SortByName()
{
    start(false);
}

void ListSort::SortByDateTaken()
{
    start(true);
}

void ListSort::ReverseOrder()
{
    if (keptOut())
        return;
    QList<int> positions(m_list.Count());
    std::iota(positions.rbegin(), positions.rend(), 1);
    m_list.Arrange(positions);
    showSelected();
}

void ListSort::start(bool byDate)
{
    if (keptOut() || m_job)
        return;
    m_job = std::make_shared<Job>();
    m_job->byDate = byDate;
    m_job->texts = m_list.texts();
    m_job->changeCount = m_list.ChangeCount();
    m_host.setPointer(BusyPointer);
    showProgress();
    m_progressTimer.start();
    // The thread ends before the job is read or this object goes.
    m_thread.reset(QThread::create([this, job = m_job] {
        job->run();
        QMetaObject::invokeMethod(this, &ListSort::finish, Qt::QueuedConnection);
    }));
    m_thread->start();
}

void ListSort::showProgress()
{
    if (!m_job)
        return;
    const int count = int(m_job->texts.size());
    if (!m_job->byDate) {
        m_host.showProgress(0, nameProgressText());
        return;
    }
    const int read = m_job->read.load(std::memory_order_relaxed);
    m_host.showProgress(count > 0 ? int(qint64(read) * 100 / count) : 100,
                        dateProgressText(read, count));
}

void ListSort::finish()
{
    m_thread->wait();
    m_thread.reset();
    m_progressTimer.stop();
    const std::shared_ptr<Job> job = std::move(m_job);

    if (m_list.ChangeCount() == job->changeCount)
        m_list.Arrange(job->positions);
    else
        m_list.Arrange(job->positionsFor(m_list.texts()));

    m_host.setPointer(DefaultPointer);
    m_host.endProgress();
    showSelected();
    Q_EMIT sorted();
}

void ListSort::showSelected()
{
    if (const int selected = m_list.SelectedIndex(); selected > 0)
        m_host.EnsureVisible(selected);
}
