#include "progressbar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    m_sweep.setInterval(40);
    connect(&m_sweep, &QTimer::timeout, this, [this] { update(advanceSweep()); });
}

QRegion ProgressBar::advanceSweep()
{
    // The fill grows and shrinks again, so that each step draws only the
    // strip its edge crossed: a display server kept busy by another program
    // (a starting office) reads little from us for a quarter of a second at a
    // time, and whole bars drawn again and again fill the connection until
    // painting waits for it.
    const int before = m_sweepValue;
    if (m_sweepValue + m_sweepStep < 0 || m_sweepValue + m_sweepStep > 100)
        m_sweepStep = -m_sweepStep;
    m_sweepValue += m_sweepStep;
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    const auto edge = [&](int value) { return contents.left() + contents.width() * value / 100; };
    const int left = edge(qMin(before, m_sweepValue));
    const int right = edge(qMax(before, m_sweepValue));
    // Styles draw the edge with lines of light and shade a few pixels either
    // side of it; right to left, the fill grows from the right, but the text
    // changes colour where the fill would end left to right.
    constexpr int shade = 6;
    const QRect strip(left - shade, 0, right - left + 2 * shade, height());
    QRegion changed(QStyle::visualRect(layoutDirection(), rect(), strip));
    if (layoutDirection() == Qt::RightToLeft)
        changed += strip;
    return changed;
}

void ProgressBar::setText(const QString& text)
{
    m_text = text;
    // Assistive tools read the bar by its name; the percentage alone would
    // not say which picture goes in.
    setAccessibleName(text);
    update();
}

void ProgressBar::setDetail(const QString& detail)
{
    m_detail = detail;
    setAccessibleDescription(detail);
    update();
}

void ProgressBar::setBusy(bool busy)
{
    if (busy == m_sweep.isActive())
        return;
    m_sweepValue = 0;
    m_sweepStep = 3;
    if (busy)
        m_sweep.start();
    else
        m_sweep.stop();
    update();
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    if (m_sweep.isActive())
        option.progress = m_sweepValue;
    if (!m_detail.isEmpty())
        option.text = m_text + QStringLiteral("  \u00b7  ") + m_detail;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}
