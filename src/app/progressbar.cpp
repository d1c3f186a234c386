#include "progressbar.h"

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
