#include <QTest>

#include "powerpoint/slidefit.h"

Q_DECLARE_METATYPE(PlacementMode)

// The scaling rule of "Fit large pictures to the slide", on a 720 x 405 point
// slide (16:9, 25.4 x 14.29 cm).
class TestSlideFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data();
    void fit();
};

void TestSlideFit::fit_data()
{
    QTest::addColumn<PlacementMode>("mode");
    QTest::addColumn<QSizeF>("natural");
    QTest::addColumn<QPointF>("place");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<bool>("restarted");

    const auto one = PlacementMode::OnePerSlide;
    const auto all = PlacementMode::AllInFirstSlide;
    const auto x = PlacementMode::XPerSlide;

    QTest::newRow("one per slide centres a small picture at its own size")
      << one << QSizeF(200, 100) << QPointF(0, 0) << QRectF(260, 152.5, 200, 100) << false;
    QTest::newRow("one per slide scales a 4:3 picture to the slide's height")
      << one << QSizeF(2880, 2160) << QPointF(0, 0) << QRectF(90, 0, 540, 405) << false;
    QTest::newRow("one per slide scales a 2:1 picture to the slide's width")
      << one << QSizeF(1440, 720) << QPointF(0, 0) << QRectF(0, 22.5, 720, 360) << false;
    QTest::newRow("one per slide keeps a picture exactly the slide's size")
      << one << QSizeF(720, 405) << QPointF(0, 0) << QRectF(0, 0, 720, 405) << false;
    QTest::newRow("cascade keeps a small picture at its place and size")
      << all << QSizeF(100, 50) << QPointF(40, 20) << QRectF(40, 20, 100, 50) << false;
    QTest::newRow("cascade scales a large picture to the room right and below")
      << all << QSizeF(1360, 770) << QPointF(40, 20) << QRectF(40, 20, 680, 385) << false;
    QTest::newRow("cascade with room of exactly half the slide goes on")
      << x << QSizeF(720, 405) << QPointF(360, 200) << QRectF(360, 200, 360, 202.5) << false;
    QTest::newRow("cascade with less than half the width left starts again")
      << all << QSizeF(1440, 810) << QPointF(380, 190) << QRectF(0, 0, 720, 405) << true;
    QTest::newRow("cascade with less than half the height left starts again")
      << x << QSizeF(100, 50) << QPointF(200, 210) << QRectF(0, 0, 100, 50) << true;
}

void TestSlideFit::fit()
{
    QFETCH(PlacementMode, mode);
    QFETCH(QSizeF, natural);
    QFETCH(QPointF, place);
    QFETCH(QRectF, expected);
    QFETCH(bool, restarted);

    const PicturePlace result = FitToSlide(mode, natural, QSizeF(720, 405), place);
    QCOMPARE(QRectF(result.topLeft, result.size), expected);
    QCOMPARE(result.restarted, restarted);
}

QTEST_APPLESS_MAIN(TestSlideFit)

#include "tst_slidefit.moc"
