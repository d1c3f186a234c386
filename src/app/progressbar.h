#pragma once

#include <QProgressBar>
#include <QRegion>
#include <QTimer>

// A progress bar that shows a text of its own in place of the percentage,
// and gives the same text as its accessible name; a detail, when set, shows
// after the text and is its accessible description.
class ProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    QString text() const override { return m_text; }
    void setText(const QString& text);
    void setDetail(const QString& detail);
    // Moves without a value (a busy bar) while something of unknown length
    // goes on.
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One step of the busy bar, as its timer takes it: the part of the bar
    // that changes, which alone is drawn again.
    QRegion advanceSweep();

    QString m_text;
    QString m_detail;
    // Sweeps the bar while busy, drawn only: the style's own busy bar, and
    // changing the value, each stalled the event loop for a quarter of a
    // second as they began.
    QTimer m_sweep;
    int m_sweepValue = 0;
    int m_sweepStep = 3;
};
