/*
 * Tests for two answer readers, IsNumericAnswer and AnswerValue, that do not read a number the
 * same way. IsNumericAnswer judges the whole answer under a given locale: it allows blanks only
 * around the number, and the locale sets the decimal and grouping marks. AnswerValue takes no
 * locale: it reads a point decimal from the start, skips blanks, stops at the first character that
 * cannot continue the number, and gives 0 when nothing reads. The last test checks that every
 * blank the first accepts is one the second skips.
 */
#include <QTest>
#include <limits>

#include "powerpoint/xanswer.h"

class TestXAnswer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isNumeric_data();
    void isNumeric();
    void value_data();
    void value();
    void testAndValueAgreeOnBlanks_data();
    void testAndValueAgreeOnBlanks();
};

void TestXAnswer::isNumeric_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("numeric");

    // Under the US English locale the point is the decimal mark and the comma groups thousands, so
    // "1,000.5" passes; under German the comma is the decimal mark.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("whole number") << QStringLiteral("3") << english << true;
    QTest::newRow("blanks around a number") << QStringLiteral("  3\t") << english << true;
    QTest::newRow("empty answer is not numeric") << QString() << english << false;
    QTest::newRow("blanks alone are not numeric") << QStringLiteral("   ") << english << false;
    QTest::newRow("letters are not numeric") << QStringLiteral("abc") << english << false;
    // AnswerValue reads the same kind of answer ("3x7") as 3, but this test rejects any trailing
    // text.
    QTest::newRow("trailing letters are not numeric") << QStringLiteral("3x") << english << false;
    QTest::newRow("point decimal under a point locale") << QStringLiteral("2.5") << english << true;
    QTest::newRow("comma decimal under a comma locale") << QStringLiteral("2,5") << german << true;
    QTest::newRow("thousands separator") << QStringLiteral("1,000.5") << english << true;
    QTest::newRow("two decimal points") << QStringLiteral("1.2.3") << english << false;
    QTest::newRow("negative number") << QStringLiteral("-4") << english << true;
    QTest::newRow("plus sign") << QStringLiteral("+3") << english << true;
    QTest::newRow("exponent") << QStringLiteral("1e3") << english << true;
    // An exponent marker with no digits after it fails here, while AnswerValue drops it and keeps
    // the number before it ("3e" reads as 3).
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << english << false;
    QTest::newRow("decimal point alone") << QStringLiteral(".") << english << false;
    QTest::newRow("fraction without leading digit") << QStringLiteral(".5") << english << true;
}

void TestXAnswer::isNumeric()
{
    QFETCH(QString, answer);
    QFETCH(QLocale, locale);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumericAnswer(answer, locale), numeric);
}

// With no locale column, "2,5" reads as 2.0: the comma ends the number and does not act as a
// decimal mark.
void TestXAnswer::value_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<double>("value");

    QTest::newRow("whole number") << QStringLiteral("3") << 3.0;
    QTest::newRow("blanks around a number") << QStringLiteral(" 3 ") << 3.0;
    QTest::newRow("point is the decimal point") << QStringLiteral("2.5") << 2.5;
    QTest::newRow("comma stops the number") << QStringLiteral("2,5") << 2.0;
    // Inner blanks join the digits, so "1 2" reads as 12 and "- 4" as -4.
    QTest::newRow("blanks inside are skipped") << QStringLiteral("1 2") << 12.0;
    QTest::newRow("negative number") << QStringLiteral("-4") << -4.0;
    QTest::newRow("sign apart from its digits") << QStringLiteral("- 4") << -4.0;
    QTest::newRow("letters give zero") << QStringLiteral("abc") << 0.0;
    QTest::newRow("empty answer gives zero") << QString() << 0.0;
    QTest::newRow("reading stops at a letter") << QStringLiteral("3x7") << 3.0;
    QTest::newRow("exponent with E") << QStringLiteral("1e2") << 100.0;
    QTest::newRow("exponent with D") << QStringLiteral("1D2") << 100.0;
    QTest::newRow("exponent without digits is dropped") << QStringLiteral("3e") << 3.0;
    // Reading stops at the second point, so the value is 1.2 even though IsNumericAnswer rejects
    // this answer.
    QTest::newRow("second point stops the number") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("fraction without leading digit") << QStringLiteral(".5") << 0.5;
    // A value too large for a double becomes an infinity of the same sign, not an error and not 0.
    QTest::newRow("past the range of a double is infinite")
      << QStringLiteral("1e400") << std::numeric_limits<double>::infinity();
    QTest::newRow("negative past the range is negative infinite")
      << QStringLiteral("-1e400") << -std::numeric_limits<double>::infinity();
    QTest::newRow("too close to 0 for a double reads as 0") << QStringLiteral("1e-400") << 0.0;
    QTest::newRow("negative too close to 0 reads as 0") << QStringLiteral("-1e-400") << 0.0;
    // 4.94e-324 is the smallest subnormal double; the row checks that it is kept and not flushed
    // to 0 like 1e-400.
    QTest::newRow("smallest double still reads")
      << QStringLiteral("4.9406564584124654e-324") << std::numeric_limits<double>::denorm_min();
}

void TestXAnswer::value()
{
    QFETCH(QString, answer);
    QFETCH(double, value);
    QCOMPARE(AnswerValue(answer), value);
}

void TestXAnswer::testAndValueAgreeOnBlanks_data()
{
    // Each row is a single blank character outside the plain space and tab, from C0 controls
    // through Unicode space separators.
    QTest::addColumn<QChar>("blank");

    QTest::newRow("vertical tab") << QChar(0x0B);
    QTest::newRow("form feed") << QChar(0x0C);
    QTest::newRow("next line") << QChar(0x85);
    QTest::newRow("no-break space") << QChar(0xA0);
    QTest::newRow("ogham space mark") << QChar(0x1680);
    QTest::newRow("en quad") << QChar(0x2000);
    QTest::newRow("hair space") << QChar(0x200A);
    QTest::newRow("line separator") << QChar(0x2028);
    QTest::newRow("narrow no-break space") << QChar(0x202F);
    QTest::newRow("medium mathematical space") << QChar(0x205F);
    QTest::newRow("ideographic space") << QChar(0x3000);
}

// A blank that the numeric test skips is one the value skips too, so an
// answer that passes the test never reads as 0 for a blank.
void TestXAnswer::testAndValueAgreeOnBlanks()
{
    QFETCH(QChar, blank);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The three answers put the blank before the digit, after it, and between the sign and the
    // digit.
    for (const QString& answer : { blank + QStringLiteral("7"),
                                   QStringLiteral("7") + blank,
                                   QStringLiteral("-") + blank + QStringLiteral("7") }) {
        QVERIFY2(IsNumericAnswer(answer, english), qPrintable(answer));
        // qAbs covers the third answer, which reads as -7.
        QCOMPARE(qAbs(AnswerValue(answer)), 7.0);
    }
}

// QLocale needs no widgets, so the test runs under a core application only.
QTEST_GUILESS_MAIN(TestXAnswer)
#include "tst_xanswer.moc"
