/*
 * Data-driven checks of two groups of pure functions. ChosenSlideSize maps a SlideSizeChoice and
 * the pictures' pixel sizes to a slide size in points, or to no value. CaptionText and AltText
 * turn a file name and the photo's PictureWords (date, time, description) into text. Each _data
 * function builds rows and its test compares one call's result with the expected value, so no
 * server, dialogs or files take part.
 */
#include <QTest>

#include "powerpoint/captiontext.h"
#include "powerpoint/slidesizechoice.h"

// Registered so the enums can be data columns.
Q_DECLARE_METATYPE(SlideSizeChoice)
Q_DECLARE_METATYPE(CaptionSource)

// The rules of a deck ready to show that need no office: the slide size a
// run sets, and what a picture's caption and alternative text say.
class TestDeckRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slideSize_data();
    void slideSize();
    void caption_data();
    void caption();
    void altText_data();
    void altText();
};

void TestDeckRules::slideSize_data()
{
    QTest::addColumn<SlideSizeChoice>("choice");
    QTest::addColumn<QList<QSizeF>>("pictures");
    QTest::addColumn<QSizeF>("expected"); // invalid: the presentation's own

    // Pixel sizes; only their aspect matters for the choice.
    const QSizeF camera(4000, 3000); // 4:3, upright
    const QSizeF phone(3024, 4032);  // 3:4, upright
    const QSizeF wide(1920, 1080);
    // Three 16:9 pictures against two 4:3 ones, so the most common aspect is 16:9 and the slide is
    // 960 x 540 points.
    const QList<QSizeF> mixed{ camera, wide, wide, camera, wide };
    QTest::newRow("the office's default keeps the presentation's size")
      << SlideSizeChoice::OfficeDefault << mixed << QSizeF();
    QTest::newRow("16:9 is 13.33 x 7.5 inches")
      << SlideSizeChoice::Wide << mixed << QSizeF(960, 540);
    QTest::newRow("4:3 is 10 x 7.5 inches")
      << SlideSizeChoice::Standard << mixed << QSizeF(720, 540);
    QTest::newRow("as the photos takes the most common aspect")
      << SlideSizeChoice::AsPhotos << mixed << QSizeF(960, 540);
    // 4032 x 3024 is exactly 4:3 and 4000 x 2990 (about 1.338) is close enough to count as 4:3.
    // That gives 4:3 three votes against one for 16:9, so 720 x 540.
    QTest::newRow("as the photos counts nearly equal aspects as one")
      << SlideSizeChoice::AsPhotos
      << QList<QSizeF>{ wide, camera, QSizeF(4032, 3024), QSizeF(4000, 2990) } << QSizeF(720, 540);
    // Two 3:4 photos outvote one 4:3 photo, so the slide is the 4:3 size turned upright: 540 x
    // 720.
    QTest::newRow("as the photos of upright portrait photos gives a portrait slide")
      << SlideSizeChoice::AsPhotos << QList<QSizeF>{ phone, phone, camera } << QSizeF(540, 720);
    // One vote each: the first aspect listed, 4:3, wins.
    QTest::newRow("as the photos gives the first aspect met on a tie")
      << SlideSizeChoice::AsPhotos << QList<QSizeF>{ camera, wide } << QSizeF(720, 540);
    // Invalid sizes cast no vote, so the single wide picture decides.
    QTest::newRow("as the photos skips pictures of unknown size")
      << SlideSizeChoice::AsPhotos << QList<QSizeF>{ QSizeF(), QSizeF(), wide } << QSizeF(960, 540);
    QTest::newRow("as the photos without a known size keeps the presentation's")
      << SlideSizeChoice::AsPhotos << QList<QSizeF>{ QSizeF() } << QSizeF();
    // A 20:1 picture keeps the 540-point height, but its width stops at 4032 points instead of the
    // 10800 its aspect would give.
    QTest::newRow("as the photos keeps a panorama within the offices' limits")
      << SlideSizeChoice::AsPhotos << QList<QSizeF>{ QSizeF(20000, 1000) } << QSizeF(4032, 540);
}

void TestDeckRules::slideSize()
{
    QFETCH(SlideSizeChoice, choice);
    QFETCH(QList<QSizeF>, pictures);
    QFETCH(QSizeF, expected);
    const std::optional<QSizeF> size = ChosenSlideSize(choice, pictures);
    // An invalid expected size stands for no value at all.
    QCOMPARE(size.has_value(), expected.isValid());
    if (size)
        QCOMPARE(*size, expected);
}

void TestDeckRules::caption_data()
{
    QTest::addColumn<CaptionSource>("source");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");

    // A fixed locale keeps the expected text from depending on the machine running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate date(2023, 7, 14);
    const QTime time(18, 5, 9);
    // The expected text comes from the same QLocale call, so the test fixes the choice of format,
    // not a literal string.
    const QString taken = english.toString(QDateTime(date, time), QLocale::ShortFormat);
    const QString name = QStringLiteral("IMG_0001.JPG");
    const QString said = QStringLiteral("Harbour at dusk");

    QTest::newRow("file name ignores what the photo says")
      << CaptionSource::FileName << date << time << said << name;
    QTest::newRow("date taken in the locale's short date and time format")
      << CaptionSource::DateTaken << date << time << said << taken;
    QTest::newRow("date taken of a photo without a date gives its file name")
      << CaptionSource::DateTaken << QDate() << QTime() << said << name;
    // 30 February makes an invalid QDate, which counts as having no date.
    QTest::newRow("date taken of a garbage date gives its file name")
      << CaptionSource::DateTaken << QDate(2023, 2, 30) << time << said << name;
    QTest::newRow("description gives the photo's own words")
      << CaptionSource::Description << date << time << said << said;
    QTest::newRow("description of a photo without one gives its file name")
      << CaptionSource::Description << date << time << QString() << name;
    QTest::newRow("description drops control characters")
      << CaptionSource::Description << date << time
      << QStringLiteral("\x01Harbour\x7f at\u0085 dusk\x1b") << said;
    // \r\n gives two spaces and the tab one, while the trailing line break leaves no space at the
    // end.
    QTest::newRow("description turns line breaks and tabs into spaces")
      << CaptionSource::Description << date << time << QStringLiteral("Harbour\r\nat\tdusk\n")
      << QStringLiteral("Harbour  at dusk");
    // When nothing but control characters was there, nothing usable remains and the file name is
    // used instead.
    QTest::newRow("description of control characters alone gives the file name")
      << CaptionSource::Description << date << time << QStringLiteral("\x01\x02\n") << name;
    // 5000 characters come back uncut.
    const QString longText = QString(5000, QLatin1Char('w'));
    QTest::newRow("description keeps a very long text whole for the box to shrink")
      << CaptionSource::Description << date << time << longText << longText;
}

void TestDeckRules::caption()
{
    QFETCH(CaptionSource, source);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    // PictureWords is filled in order: date, time, description.
    const PictureWords words{ date, time, description };
    QCOMPARE(CaptionText(source,
                         QStringLiteral("IMG_0001.JPG"),
                         words,
                         QLocale(QLocale::English, QLocale::UnitedStates)),
             expected);
}

void TestDeckRules::altText_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    QTest::newRow("alt text is the photo's description")
      << QStringLiteral("Grandma's 90th") << QStringLiteral("Grandma's 90th");
    QTest::newRow("alt text without a description is the file name")
      << QString() << QStringLiteral("IMG_0001.JPG");
    // Both the bell and the NUL at the end of the literal are dropped.
    QTest::newRow("alt text drops control characters")
      << QStringLiteral("\x07Grandma's 90th\x00") << QStringLiteral("Grandma's 90th");
}

void TestDeckRules::altText()
{
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QCOMPARE(AltText(QStringLiteral("IMG_0001.JPG"), PictureWords{ QDate(), QTime(), description }),
             expected);
}

// No application object is needed for string and size logic.
QTEST_APPLESS_MAIN(TestDeckRules)

#include "tst_deckrules.moc"
