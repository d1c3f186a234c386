#pragma once

#include <QProgressBar>

// A progress bar that shows a text of its own in place of the percentage,
// and gives the same text as its accessible name.
class ProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    QString text() const override { return m_text; }
    void setText(const QString& text);

private:
    QString m_text;
};
