/*
 * Times event-loop stalls: begin() restarts the clock and timer, each tick keeps the longest gap
 * since the previous tick and asks `where` what ended it, and end() stops the timer.
 */
#include "turnprobe.h"

#include <algorithm>

TurnProbe::TurnProbe(int intervalMs, std::function<QString()> where) : m_where(std::move(where))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 now = m_clock.elapsed();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            if (m_where)
                m_longestAt = QStringLiteral("%1 ms in, %2").arg(now).arg(m_where());
        }
        m_last = now;
    });
}

void TurnProbe::begin()
{
    m_clock.start();
    m_last = 0;
    m_longest = 0;
    m_timer.start();
}

qint64 TurnProbe::end()
{
    m_timer.stop();
    // Also counts the gap still open since the last tick, so a stall that lasts until end() is not
    // lost.
    return std::max(m_longest, m_clock.elapsed() - m_last);
}
