/*
 * Checks the file-name rules on their own: wildcard matching on decoded names and on raw name
 * bytes, natural ordering both as an in-place sort and as a list of positions, and the decoding of
 * raw name bytes to strings and back. Each test slot reads rows from its _data twin, and
 * naturalOrderPositions_data reuses every naturalOrder row before adding its own. Bytes that are
 * not valid UTF-8 are expected to decode to one escape unit each, 0xDC00 plus the byte, so
 * encoding them gives the same bytes back.
 */
#include <QTest>

#include "platform/filenamerules.h"

namespace {

QString units(std::initializer_list<char16_t> codes)
{
    return QString::fromUtf16(codes.begin(), qsizetype(codes.size()));
}

} // namespace

class TestFileNameRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wildcard_data();
    void wildcard();
    void naturalOrder_data();
    void naturalOrder();
    void naturalOrderPositions_data();
    void naturalOrderPositions();
    void nameBytesRoundTrip_data();
    void nameBytesRoundTrip();
};

void TestFileNameRules::wildcard_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension matches") << u"*.jpg"_qs << u"a.jpg"_qs << true;
    QTest::newRow("case is ignored") << u"*.jpg"_qs << u"HOLIDAY.JPG"_qs << true;
    QTest::newRow("case is ignored beyond ASCII") << u"*.ÄÖ"_qs << u"x.äö"_qs << true;
    // '[' and '{' differ by the same 0x20 bit as upper and lower case ASCII letters, so folding
    // case by flipping that bit alone would wrongly match them.
    QTest::newRow("only letters have a case") << u"a[.jpg"_qs << u"a{.jpg"_qs << false;
    QTest::newRow("other extension does not match") << u"*.jpg"_qs << u"a.jpeg"_qs << false;
    QTest::newRow("extension must end the name") << u"*.jpg"_qs << u"a.jpg.txt"_qs << false;
    // As the rows below show, '*.*' matches any name, even one with no dot or only a leading one,
    // while '*.txt' still needs its literal dot.
    QTest::newRow("star-dot-star matches a name without dot") << u"*.*"_qs << u"README"_qs << true;
    QTest::newRow("star-dot-star matches a dot-file") << u"*.*"_qs << u".hidden"_qs << true;
    QTest::newRow("star-dot-txt does not match a bare name") << u"*.txt"_qs << u"txt"_qs << false;
    QTest::newRow("question mark takes one character") << u"?.jpg"_qs << u"a.jpg"_qs << true;
    QTest::newRow("question mark takes exactly one") << u"?.jpg"_qs << u"ab.jpg"_qs << false;
    QTest::newRow("star takes an empty run") << u"*.jpg"_qs << u".jpg"_qs << true;
    // The star cannot stop at 'a', since '.tar.gz' would then meet '.tar.tar.gz'; it has to grow
    // to 'a.tar' before the rest lines up.
    QTest::newRow("star backtracks over dots") << u"*.tar.gz"_qs << u"a.tar.tar.gz"_qs << true;
    QTest::newRow("emoji name") << u"*.png"_qs << u"🙂 smile.png"_qs << true;
    // é is one character but two bytes of UTF-8, so the byte-level matcher must step '?' over the
    // whole character, not one byte.
    QTest::newRow("question mark takes one character of several bytes")
      << u"?.jpg"_qs << u"é.jpg"_qs << true;
    // U+212A, the Kelvin sign, case-folds to ASCII k, so the fold is applied to the name as well,
    // not only to the pattern.
    QTest::newRow("ASCII pattern folds a name beyond ASCII") << u"*.k"_qs << u"x.\u212A"_qs << true;
    // The 0xFF byte decodes to the escape 0xDCFF, which '?' takes as one character; the byte-level
    // check, fed the re-encoded bytes, takes the lone byte the same way.
    QTest::newRow("raw byte name matches by its other characters")
      << u"?.JPG"_qs << DecodeFileName(QByteArray("\xff.jpg")) << true;
}

void TestFileNameRules::wildcard()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(WildcardMatch(pattern, name), matches);
    // The same answer for the name as the file system gives it.
    const QByteArray bytes = EncodeFileName(name);
    // EncodeFileName turns each escape back into its single byte, so this call sees the raw bytes
    // of the name.
    QCOMPARE(WildcardMatchFileName(pattern, bytes.constData(), bytes.size()), matches);
}

void TestFileNameRules::naturalOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ordered");

    QTest::newRow("numbers by value")
      << QStringList{ u"img10.jpg"_qs, u"img2.jpg"_qs, u"img1.jpg"_qs }
      << QStringList{ u"img1.jpg"_qs, u"img2.jpg"_qs, u"img10.jpg"_qs };
    QTest::newRow("letters without regard to case")
      << QStringList{ u"b"_qs, u"C"_qs, u"a"_qs } << QStringList{ u"a"_qs, u"b"_qs, u"C"_qs };
    // The input puts a.jpg first, yet A.jpg is expected first, so names equal but for case are not
    // left in input order.
    QTest::newRow("names equal but for case keep a fixed order")
      << QStringList{ u"a.jpg"_qs, u"A.jpg"_qs } << QStringList{ u"A.jpg"_qs, u"a.jpg"_qs };
    QStringList many;
    QStringList manyOrdered;
    // Fed in descending order, so every number of one, two and three digits has to move.
    for (int i = 100; i >= 1; --i)
        many.append(u"p"_qs + QString::number(i));
    for (int i = 1; i <= 100; ++i)
        manyOrdered.append(u"p"_qs + QString::number(i));
    QTest::newRow("a long list sorts the same way") << many << manyOrdered;
}

void TestFileNameRules::naturalOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    SortNaturally(names);
    QCOMPARE(names, ordered);
}

void TestFileNameRules::naturalOrderPositions_data()
{
    naturalOrder_data();
    QStringList withTwins;
    // i % 40 makes each of p0 to p39 appear twice, the second copy 40 positions after the first.
    for (int i = 0; i < 80; ++i)
        withTwins.append(u"p"_qs + QString::number(i % 40));
    QStringList twinsOrdered;
    for (int i = 0; i < 40; ++i)
        twinsOrdered << u"p"_qs + QString::number(i) << u"p"_qs + QString::number(i);
    QTest::newRow("equal names side by side") << withTwins << twinsOrdered;
}

// The positions give the same order as sorting; equal names keep their order.
void TestFileNameRules::naturalOrderPositions()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, ordered);
    const QList<qsizetype> order = NaturalOrder(names);
    QStringList result;
    for (qsizetype i = 0; i < order.size(); ++i) {
        result.append(names[order[i]]);
        // Only names equal in full are checked: their positions must rise, so equal names keep
        // their input order.
        if (i > 0 && names[order[i]] == names[order[i - 1]])
            QVERIFY(order[i] > order[i - 1]);
    }
    QCOMPARE(result, ordered);
}

void TestFileNameRules::nameBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("plain ASCII") << QByteArray("a b.jpg") << u"a b.jpg"_qs;
    QTest::newRow("UTF-8 letters") << QByteArray("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe") << u"Фото"_qs;
    QTest::newRow("emoji") << QByteArray("\xf0\x9f\x99\x82") << u"🙂"_qs;
    QTest::newRow("quotes and a newline") << QByteArray("\"it's\"\n.jpg") << u"\"it's\"\n.jpg"_qs;
    // 0xE9 alone is no valid UTF-8, so it becomes the escape 0xDC00 + 0xE9 = 0xDCE9, and encoding
    // turns that back into the one byte.
    QTest::newRow("a Latin-1 byte is kept as an escape")
      << QByteArray("caf\xe9.jpg") << (u"caf"_qs + QChar(0xDCE9) + u".jpg"_qs);
    QTest::newRow("an encoded surrogate is not a character")
      << QByteArray("\xed\xb2\x80") << units({ 0xDCED, 0xDCB2, 0xDC80 });
    QTest::newRow("a cut-off sequence at the end")
      << QByteArray("a\xe2\x82") << units({ u'a', 0xDCE2, 0xDC82 });
    // F0 90 82 80 encodes U+10080, whose UTF-16 pair is D800 DC80; the low half belongs to the
    // pair and must not be encoded as an escaped 0x80 byte.
    QTest::newRow("a character whose low half looks like an escape")
      << QByteArray("\xf0\x90\x82\x80") << units({ 0xD800, 0xDC80 });
    // 0x91 escapes to 0xDC91; the EF BB BF after it decodes to U+FEFF and is kept both ways, and
    // the next row keeps it at the very start of a name too.
    QTest::newRow("a zero-width no-break space after an escape is kept, not taken for a BOM")
      << QByteArray("\x91\xef\xbb\xbf.jpg")
      << (QString(QChar(0xDC91)) + QChar(0xFEFF) + u".jpg"_qs);
    QTest::newRow("a name that begins with a zero-width no-break space keeps it")
      << QByteArray("\xef\xbb\xbf\xff") << (QString(QChar(0xFEFF)) + QChar(0xDCFF));
    // C0 AF is a non-shortest form of '/', not valid UTF-8, so both bytes are escaped instead of
    // yielding a separator.
    QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << units({ 0xDCC0, 0xDCAF });
}

void TestFileNameRules::nameBytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeFileName(bytes), decoded);
    // Both directions run on every row, so each escape must encode back to exactly the byte it
    // came from.
    QCOMPARE(EncodeFileName(decoded), bytes);
}

QTEST_GUILESS_MAIN(TestFileNameRules)
#include "tst_filenamerules.moc"
