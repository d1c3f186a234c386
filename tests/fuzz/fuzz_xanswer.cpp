// The answer to "Enter X: ": any text the user types. The numeric test and
// the value must agree: an answer that passes the test under a locale whose
// decimal point is "." reads as the number it spells, as the C library reads
// it once the blanks are gone.
#include <QLocale>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "fuzzcheck.h"
#include "powerpoint/xanswer.h"

namespace {

// The answer with its blanks removed, as ASCII, or no value when a character
// is left that is not ASCII.
std::optional<QByteArray> withoutBlanks(const QString& answer)
{
    QByteArray ascii;
    for (const QChar c : answer) {
        if (c.isSpace())
            continue;
        if (c.unicode() > 127)
            return std::nullopt;
        ascii.append(char(c.unicode()));
    }
    return ascii;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // strtod reads "." as the decimal point only in the C locale.
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const double value = AnswerValue(answer);
    FUZZ_CHECK(!std::isnan(value), Fuzz::codes(answer));

    // Under these the test and the value read "." alike; other locales only
    // have to survive the test.
    static const QLocale pointLocales[] = { QLocale::c(),
                                            QLocale(QLocale::English, QLocale::UnitedStates) };
    static const QLocale otherLocales[] = { QLocale(QLocale::German, QLocale::Germany),
                                            QLocale(QLocale::French, QLocale::France),
                                            QLocale(QLocale::Arabic, QLocale::Egypt),
                                            QLocale(QLocale::Swedish, QLocale::Sweden) };
    for (const QLocale& locale : otherLocales)
        (void)IsNumericAnswer(answer, locale);

    for (const QLocale& locale : pointLocales) {
        if (!IsNumericAnswer(answer, locale))
            continue;
        // The group separator stops the value ("1,000" reads 1): left out.
        if (answer.contains(locale.groupSeparator()))
            continue;
        const std::optional<QByteArray> plain = withoutBlanks(answer);
        FUZZ_CHECK(plain,
                   QStringLiteral("numeric with letters beyond ASCII: ") + Fuzz::codes(answer));
        char* end = nullptr;
        errno = 0;
        const double expected = std::strtod(plain->constData(), &end);
        FUZZ_CHECK(end == plain->constData() + plain->size(),
                   QStringLiteral("numeric, but strtod stops early: ") + Fuzz::codes(answer));
        FUZZ_CHECK(value == expected,
                   QStringLiteral("%1 reads as %2, strtod as %3")
                     .arg(Fuzz::codes(answer))
                     .arg(value, 0, 'g', 17)
                     .arg(expected, 0, 'g', 17));
    }
    return 0;
}
