#include "progressbar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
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
    setRange(0, busy ? 0 : 100);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    if (!m_detail.isEmpty())
        option.text = m_text + QStringLiteral("  \u00b7  ") + m_detail;
    // A busy bar draws no text of its own.
    option.textVisible = true;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}
