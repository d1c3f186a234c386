/*
 * Checks how pictures are placed on a 720 × 405 point slide: scaled to fit the slide or the room
 * left in a cascade, laid out in a grid of equal cells with even gaps, fitted with a caption under
 * them, and paired two portraits to a slide. Each data function holds inputs with rectangles
 * worked out by hand, and each test calls the function under test once per row and compares the
 * result.
 */
#include <QTest>
#include <cmath>

#include "powerpoint/slidefit.h"

// Lets PlacementMode be a QTest column read back with QFETCH.
Q_DECLARE_METATYPE(PlacementMode)

// The scaling rule of "Fit large pictures to the slide", on a 720 x 405 point
// slide (16:9, 25.4 x 14.29 cm).
class TestSlideFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data();
    void fit();
    void grid_data();
    void grid();
    void fitIntoCell_data();
    void fitIntoCell();
    void fitAboveCaption_data();
    void fitAboveCaption();
    void captionUnder_data();
    void captionUnder();
    void pairPortraits_data();
    void pairPortraits();
    void pairRooms();
};

namespace {

bool nearly(const QRectF& got, const QRectF& expected)
{
    return std::abs(got.left() - expected.left()) < 1e-3 &&
           std::abs(got.top() - expected.top()) < 1e-3 &&
           std::abs(got.width() - expected.width()) < 1e-3 &&
           std::abs(got.height() - expected.height()) < 1e-3;
}

QString text(const QRectF& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
      .arg(rect.left())
      .arg(rect.top())
      .arg(rect.width())
      .arg(rect.height());
}

} // namespace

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

    // A small picture keeps its size, centred at ((720 − 200) / 2, (405 − 100) / 2); a large one
    // scales by the smaller ratio, for 2880 × 2160 min(0.25, 0.1875), giving 540 × 405 at left 90.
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
    // A cascade fits into the room from the place to the slide's right and bottom: from (40, 20)
    // that is 680 × 385, which 1360 × 770 halved fills exactly.
    QTest::newRow("cascade scales a large picture to the room right and below")
      << all << QSizeF(1360, 770) << QPointF(40, 20) << QRectF(40, 20, 680, 385) << false;
    // The room must be at least half the slide each way: 360 × 205 at (360, 200) goes on, while
    // 340 across at (380, 190) or 195 down at (200, 210) restarts at (0, 0).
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

// Several pictures on the 720 x 405 slide: the gap is 405 / 50 = 8.1 points.
void TestSlideFit::grid_data()
{
    QTest::addColumn<QList<QSizeF>>("pictures");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QRectF>("expected");

    // Cells share the 8.1 gap: two across are (720 − 3 × 8.1) / 2 = 347.85 wide, the second at 8.1
    // + 347.85 + 8.1 = 364.05; three portraits get (720 − 4 × 8.1) / 3 = 229.2 each.
    const QSizeF photo(400, 300);
    const QSizeF portrait(300, 400);
    QTest::newRow("one picture: the slide inside the gap")
      << QList<QSizeF>{ photo } << 1 << 1 << 0 << QRectF(8.1, 8.1, 703.8, 388.8);
    QTest::newRow("two photos side by side")
      << QList<QSizeF>{ photo, photo } << 2 << 1 << 1 << QRectF(364.05, 8.1, 347.85, 388.8);
    QTest::newRow("four photos in two rows of two, the last bottom right")
      << QList<QSizeF>(4, photo) << 2 << 2 << 3 << QRectF(364.05, 206.55, 347.85, 190.35);
    QTest::newRow("three portraits in one row")
      << QList<QSizeF>(3, portrait) << 3 << 1 << 2 << QRectF(482.7, 8.1, 229.2, 388.8);
    // Twelve make 4 × 3 cells of 169.875 × 124.2, filled by rows, so cell 5 is row 1, column 1, at
    // 8.1 + 169.875 + 8.1 across and 8.1 + 124.2 + 8.1 down.
    QTest::newRow("twelve photos: a contact sheet of four columns, list order by rows")
      << QList<QSizeF>(12, photo) << 4 << 3 << 5 << QRectF(186.075, 140.4, 169.875, 124.2);
    // An empty and a negative size both lay out like two photos.
    QTest::newRow("pictures of unknown size count as photos")
      << QList<QSizeF>{ QSizeF(), QSizeF(-1, -1) } << 2 << 1 << 0
      << QRectF(8.1, 8.1, 347.85, 388.8);
}

void TestSlideFit::grid()
{
    QFETCH(QList<QSizeF>, pictures);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, cell);
    QFETCH(QRectF, expected);

    const SlideGrid grid = GridForGroup(pictures, QSizeF(720, 405));
    QCOMPARE(grid.columns, columns);
    QCOMPARE(grid.rows, rows);
    QCOMPARE(grid.cells.size(), pictures.size());
    QCOMPARE(grid.cells[cell], expected);
    // Every cell lies on the slide, none overlaps the next.
    for (qsizetype i = 0; i < grid.cells.size(); ++i) {
        QVERIFY(QRectF(0, 0, 720, 405).contains(grid.cells[i]));
        if (i + 1 < grid.cells.size())
            QVERIFY(!grid.cells[i].intersects(grid.cells[i + 1]));
    }
}

void TestSlideFit::fitIntoCell_data()
{
    QTest::addColumn<QSizeF>("natural");
    QTest::addColumn<QRectF>("expected");

    // The cell: 300 x 200 at 100, 50.
    QTest::newRow("a large photo takes the cell's height, centred across")
      << QSizeF(4000, 3000) << QRectF(116.6667, 50, 266.6667, 200);
    // In the 300 × 200 cell, 4000 × 3000 scales by 200 / 3000 to 266.667 wide, left 100 + 33.333 /
    // 2; 3000 × 1000 scales by 0.1, top 50 + 50; 60 × 40 stays as it is and sits at (220, 130).
    QTest::newRow("a large panorama takes the cell's width, centred down")
      << QSizeF(3000, 1000) << QRectF(100, 100, 300, 100);
    QTest::newRow("a small picture keeps its size, centred")
      << QSizeF(60, 40) << QRectF(220, 130, 60, 40);
}

void TestSlideFit::fitIntoCell()
{
    QFETCH(QSizeF, natural);
    QFETCH(QRectF, expected);
    const QRectF got = FitIntoCell(natural, QRectF(100, 50, 300, 200));
    QVERIFY2(nearly(got, expected), qPrintable(text(got)));
}

// Captions are 24 points high.
void TestSlideFit::fitAboveCaption_data()
{
    QTest::addColumn<QSizeF>("natural");
    QTest::addColumn<QRectF>("room");
    QTest::addColumn<QRectF>("picture");
    QTest::addColumn<QRectF>("caption");

    const QRectF slide(0, 0, 720, 405);
    const QRectF cell(100, 50, 300, 200);
    // Picture and caption are fitted as one block: on the slide the picture may be 381 high, so
    // 2880 × 2160 becomes 508 × 381; the 200 × 100 picture's 124 point block is centred at (405 −
    // 124) / 2 = 140.5.
    QTest::newRow("one per slide: a large photo leaves the caption's height below it")
      << QSizeF(2880, 2160) << slide << QRectF(106, 0, 508, 381) << QRectF(0, 381, 720, 24);
    QTest::newRow("one per slide: a small picture keeps its size, the pair centred")
      << QSizeF(200, 100) << slide << QRectF(260, 140.5, 200, 100) << QRectF(0, 240.5, 720, 24);
    // In the cell the picture gets 200 − 24 = 176, so 4000 × 3000 becomes 234.667 × 176; the
    // panorama's 124 point block starts at 50 + 76 / 2 = 88.
    QTest::newRow("a cell: a large photo takes its height less the caption's")
      << QSizeF(4000, 3000) << cell << QRectF(132.6667, 50, 234.6667, 176)
      << QRectF(100, 226, 300, 24);
    QTest::newRow("a cell: a panorama takes its width, the pair centred down")
      << QSizeF(3000, 1000) << cell << QRectF(100, 88, 300, 100) << QRectF(100, 188, 300, 24);
    // A quarter of 60 is 15, less than 24, leaving 45 points, so 400 × 300 becomes 60 × 45.
    QTest::newRow("a low cell gives the caption a quarter of its height")
      << QSizeF(400, 300) << QRectF(0, 0, 200, 60) << QRectF(70, 0, 60, 45)
      << QRectF(0, 45, 200, 15);
}

void TestSlideFit::fitAboveCaption()
{
    QFETCH(QSizeF, natural);
    QFETCH(QRectF, room);
    QFETCH(QRectF, picture);
    QFETCH(QRectF, caption);

    const CaptionedPlace got = FitAboveCaption(natural, room);
    QVERIFY2(nearly(got.picture, picture), qPrintable(text(got.picture)));
    QVERIFY2(nearly(got.caption, caption), qPrintable(text(got.caption)));
    // Both lie in the room, the caption right under the picture.
    QVERIFY(room.contains(got.picture) && room.contains(got.caption));
    QCOMPARE(got.caption.top(), got.picture.bottom());
}

// On the 720 x 405 point slide.
void TestSlideFit::captionUnder_data()
{
    QTest::addColumn<QRectF>("picture");
    QTest::addColumn<QRectF>("caption");

    QTest::newRow("under a wide picture, as wide as it")
      << QRectF(40, 20, 300, 100) << QRectF(40, 120, 300, 24);
    // A 100 wide picture at 40 gets a 144 wide caption centred on 90, from 90 − 72 = 18.
    QTest::newRow("under a small picture, widened and centred across it")
      << QRectF(40, 20, 100, 50) << QRectF(18, 70, 144, 24);
    // A widened caption is moved back onto the slide: centred on 30 it would start at −42, so it
    // starts at 0; centred on 700 it would end at 772, so it starts at 576.
    QTest::newRow("a widened caption stops at the slide's left edge")
      << QRectF(0, 0, 60, 40) << QRectF(0, 40, 144, 24);
    QTest::newRow("a widened caption stops at the slide's right edge")
      << QRectF(680, 0, 40, 40) << QRectF(576, 40, 144, 24);
    // A picture ending at 450 puts the caption at 405 − 24 = 381; one 1000 wide gets a caption no
    // wider than the slide.
    QTest::newRow("a picture reaching below the slide has its caption at the bottom")
      << QRectF(100, 300, 200, 150) << QRectF(100, 381, 200, 24);
    QTest::newRow("a picture wider than the slide: the caption as wide as the slide")
      << QRectF(0, 0, 1000, 100) << QRectF(0, 100, 720, 24);
}

void TestSlideFit::captionUnder()
{
    QFETCH(QRectF, picture);
    QFETCH(QRectF, caption);
    const QRectF got = CaptionUnder(picture, QSizeF(720, 405));
    QVERIFY2(nearly(got, caption), qPrintable(text(got)));
}

void TestSlideFit::pairPortraits_data()
{
    QTest::addColumn<QList<QSizeF>>("pictures");
    QTest::addColumn<QString>("slides"); // indexes; "|" between slides

    const QSizeF portrait(300, 400);
    const QSizeF landscape(400, 300);
    const QSizeF unknown;
    // Only a picture higher than wide is a portrait; pairs are taken from the start of the list
    // and only between neighbours, so of three portraits the third stays alone.
    QTest::newRow("two portrait photos share one slide in list order")
      << QList<QSizeF>{ portrait, portrait } << QStringLiteral("0 1");
    QTest::newRow("a landscape photo keeps a slide of its own")
      << QList<QSizeF>{ portrait, landscape, portrait } << QStringLiteral("0|1|2");
    QTest::newRow("a portrait photo without a portrait partner stays alone")
      << QList<QSizeF>{ portrait, portrait, portrait } << QStringLiteral("0 1|2");
    QTest::newRow("pairs form only between neighbours")
      << QList<QSizeF>{ landscape, portrait, portrait, landscape, portrait }
      << QStringLiteral("0|1 2|3|4");
    QTest::newRow("a square or unknown picture counts as no portrait")
      << QList<QSizeF>{ QSizeF(300, 300), portrait, unknown, portrait }
      << QStringLiteral("0|1|2|3");
    QTest::newRow("an empty list gives no slides") << QList<QSizeF>{} << QString();
}

void TestSlideFit::pairPortraits()
{
    QFETCH(QList<QSizeF>, pictures);
    QFETCH(QString, slides);
    QStringList got;
    for (const QList<int>& slide : PairPortraits(pictures)) {
        QStringList indexes;
        for (int index : slide)
            indexes.append(QString::number(index));
        // Prints {{0, 1}, {2}} as "0 1|2".
        got.append(indexes.join(QLatin1Char(' ')));
    }
    QCOMPARE(got.join(QLatin1Char('|')), slides);
}

void TestSlideFit::pairRooms()
{
    // Two halves side by side with one even gap, a fiftieth of the height.
    const QList<QRectF> rooms = PairRooms(QSizeF(720, 405));
    QCOMPARE(rooms.size(), 2);
    // The same halves as the two-photo grid: 347.85 wide, the second from 364.05.
    QVERIFY2(nearly(rooms[0], QRectF(8.1, 8.1, 347.85, 388.8)), qPrintable(text(rooms[0])));
    QVERIFY2(nearly(rooms[1], QRectF(364.05, 8.1, 347.85, 388.8)), qPrintable(text(rooms[1])));
    // A portrait photo fitted into its half stays inside it.
    const QRectF fitted = FitIntoCell(QSizeF(3000, 4000), rooms[1]);
    // 3000 × 4000 scales by 388.8 / 4000 to 291.6 wide, left 364.05 + 28.125; the fitted rectangle
    // is shrunk by 1e-6 so edges equal to the room's up to rounding still count as inside.
    QVERIFY(rooms[1].contains(fitted.adjusted(1e-6, 1e-6, -1e-6, -1e-6)));
    QVERIFY(fitted.left() >= 360);
}

// Only geometry is computed, so no application object is needed.
QTEST_APPLESS_MAIN(TestSlideFit)

#include "tst_slidefit.moc"
