#include "app/progressbar.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <utility>

namespace {

// The parts the bar is asked to draw again while on screen, besides the
// test's own grabs.
class PaintRecorder : public QObject
{
public:
    bool grabbing = false;
    QRegion asked;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !grabbing)
            asked += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

class TestProgressBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sweepRedrawsOnlyWhatChanges_data();
    void sweepRedrawsOnlyWhatChanges();
};

void TestProgressBar::sweepRedrawsOnlyWhatChanges_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("text");

    QTest::newRow("the program's bar") << 376 << Qt::LeftToRight << u"Starting…"_qs;
    QTest::newRow("a narrow bar") << 120 << Qt::LeftToRight << QString();
    QTest::newRow("a wide bar") << 900 << Qt::LeftToRight << u"Starting LibreOffice Impress…"_qs;
    QTest::newRow("right to left") << 376 << Qt::RightToLeft << u"Starting…"_qs;
}

// Each step of the busy bar redraws a strip only; everything the bar looks
// different in after the step lies inside it, growing and shrinking, so the
// bar on the screen is the bar as it is drawn whole.
void TestProgressBar::sweepRedrawsOnlyWhatChanges()
{
    QFETCH(int, width);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, text);

    // The style the program draws with on Linux, whatever the platform's:
    // Windows' own style animates its bars, all of them, by itself.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    ProgressBar bar;
    bar.setStyle(fusion.get());
    bar.setLayoutDirection(direction);
    bar.resize(width, 24);
    bar.setText(text);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    PaintRecorder recorder;
    QCoreApplication::processEvents();
    bar.installEventFilter(&recorder);
    // Some platforms paint a window whole, whatever part was asked for (the
    // Windows one under Wine does): the strips cannot be seen there.
    bar.update(QRect(0, 0, 2, 2));
    QTRY_VERIFY(!recorder.asked.isEmpty());
    if (std::exchange(recorder.asked, QRegion()).boundingRect().width() > 2)
        QSKIP("This platform paints the whole bar for any part asked for.");
    bar.removeEventFilter(&recorder);
    bar.setBusy(true);
    const auto grab = [&] {
        recorder.grabbing = true;
        const QImage image = bar.grab().toImage();
        recorder.grabbing = false;
        return image;
    };
    QCoreApplication::processEvents();
    bar.installEventFilter(&recorder);
    QImage before = grab();
    int changedSteps = 0;
    // Up to the end, back to the start and on: both turns. The timer's
    // steps are drawn as they come; steps the loop ran late for are drawn
    // together, their strips joined.
    for (int step = 0; step < 80; ++step) {
        QTRY_VERIFY(!recorder.asked.isEmpty());
        const QRegion strip = std::exchange(recorder.asked, QRegion());
        for (const QRect& part : strip)
            QVERIFY(part.width() < width / 2);
        const QImage after = grab();
        bool changed = false;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                changed = true;
                QVERIFY2(strip.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("step %1: (%2, %3) changed outside the strip")
                                      .arg(step)
                                      .arg(x)
                                      .arg(y)));
            }
        }
        changedSteps += changed;
        before = after;
    }
    // The bar does move.
    QVERIFY(changedSteps > 60);
}

QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
