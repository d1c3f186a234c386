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
    connect(&m_sweep, &QTimer::timeout, this, [this] {
        m_sweepValue = (m_sweepValue + 3) % 101;
        update();
    });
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
