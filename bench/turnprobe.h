#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>

// Times the turns of the event loop with a short timer: the longest time
// between two of its ticks is the longest the loop could not turn.
class TurnProbe
{
public:
    // intervalMs: the timer's interval, the finest gap it can tell. `where`
    // tells what the window shows, for the longest gap's end.
    explicit TurnProbe(int intervalMs, std::function<QString()> where = {});

    void begin();
    // The longest gap since begin(), in milliseconds.
    qint64 end();
    // Where the longest gap ended.
    QString longestAt() const { return m_longestAt; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    std::function<QString()> m_where;
    QString m_longestAt;
};
