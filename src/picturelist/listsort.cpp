#include "listsort.h"

#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <climits>
#include <numeric>
#include <optional>
#include <vector>

#include "picturelist/datetaken.h"
#include "picturelist/picturelist.h"
#include "platform/filenamerules.h"

namespace {

constexpr int ProgressIntervalMs = 100;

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
    std::atomic<int> read{ 0 };
    std::atomic<bool> cancelled{ false };
    // Each text's place in the new order. Equal texts share the place of the
    // first, so duplicates keep their order among themselves.
    QHash<QString, int> rank;

    // Runs on the reading thread.
    void run()
    {
        const QList<qsizetype> byName = NaturalOrder(texts);
        std::vector<qsizetype> order(byName.begin(), byName.end());
        if (byDate) {
            std::vector<int> nameRank(size_t(texts.size()));
            for (size_t i = 0; i < order.size(); ++i)
                nameRank[size_t(order[i])] = int(i);
            std::vector<std::optional<qint64>> taken(size_t(texts.size()));
            for (qsizetype i = 0; i < texts.size(); ++i) {
                if (cancelled.load(std::memory_order_relaxed))
                    return;
                const QDateTime date = ReadDateTaken(texts[i]);
                if (date.isValid())
                    taken[size_t(i)] = date.toMSecsSinceEpoch();
                read.store(int(i) + 1, std::memory_order_relaxed);
            }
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
        rank.reserve(texts.size());
        // Backwards, so that the first of equal texts has the last word.
        for (size_t i = order.size(); i-- > 0;)
            rank[texts[order[i]]] = int(i);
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

    // The list may have changed while the sort read: entries dragged to other
    // texts take the place of their new text, and entries added meanwhile go
    // last, in the order they have.
    const QStringList texts = m_list.texts();
    std::vector<int> place(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        place[size_t(i)] = job->rank.value(texts[i], INT_MAX);
    QList<int> positions(texts.size());
    std::iota(positions.begin(), positions.end(), 1);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return place[size_t(a - 1)] < place[size_t(b - 1)];
    });
    m_list.Arrange(positions);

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
