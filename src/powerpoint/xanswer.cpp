#include "xanswer.h"

#include <cmath>

namespace {

// One rule for both readings, the one trimmed() follows: every Unicode blank
// (vertical tab, form feed, the ideographic space and the other spaces of
// other scripts included). A character that the test took for a blank and the
// value did not would pass the test and read as 0.
bool isBlank(QChar c)
{
    return c.isSpace();
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool IsNumericAnswer(const QString& answer, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString text = answer.trimmed(); // trims what isBlank() calls blank
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto startsAt = [&](const QString& token) {
        return !token.isEmpty() && QStringView(text).mid(i).startsWith(token);
    };

    const QString signs[] = {
        QStringLiteral("+"), QStringLiteral("-"), locale.positiveSign(), locale.negativeSign()
    };
    for (const QString& sign : signs) {
        if (startsAt(sign)) {
            i += sign.size();
            while (i < n && isBlank(text[i]))
                ++i;
            break;
        }
    }

    int mantissaDigits = 0;
    bool seenDecimal = false;
    while (i < n) {
        if (isDigit(text[i])) {
            ++mantissaDigits;
            ++i;
        } else if (!seenDecimal && startsAt(decimal)) {
            seenDecimal = true;
            i += decimal.size();
        } else if (!seenDecimal && mantissaDigits > 0 && startsAt(group)) {
            i += group.size();
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;

    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        int exponentDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

double AnswerValue(const QString& answer)
{
    QString number;
    bool signAllowed = true;
    bool seenDigit = false;
    bool seenPoint = false;
    bool inExponent = false;
    bool exponentSignAllowed = false;
    bool seenExponentDigit = false;

    for (const QChar c : answer) {
        if (isBlank(c))
            continue;
        if (inExponent) {
            if (exponentSignAllowed && (c == u'+' || c == u'-')) {
                exponentSignAllowed = false;
                number.append(c);
            } else if (isDigit(c)) {
                exponentSignAllowed = false;
                seenExponentDigit = true;
                number.append(c);
            } else {
                break;
            }
            continue;
        }
        if (signAllowed && (c == u'+' || c == u'-')) {
            signAllowed = false;
            number.append(c);
        } else if (isDigit(c)) {
            signAllowed = false;
            seenDigit = true;
            number.append(c);
        } else if (c == u'.' && !seenPoint) {
            signAllowed = false;
            seenPoint = true;
            number.append(c);
        } else if (seenDigit && (c == u'e' || c == u'E' || c == u'd' || c == u'D')) {
            inExponent = true;
            exponentSignAllowed = true;
            number.append(u'e');
        } else {
            break;
        }
    }

    if (inExponent && !seenExponentDigit) {
        // "3e" or "3e-": the exponent never started.
        while (!number.isEmpty() && !isDigit(number.back()) && number.back() != u'.')
            number.chop(1);
    }
    if (!seenDigit)
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok); // QString::toDouble reads "." only
    if (ok || std::isinf(value))
        return value; // beyond the range of a double: the sign kept, the size lost
    // Too close to 0 for a double ("1e-400"): it reads as 0, not as beyond the
    // range, which would put every picture on one slide.
    return 0.0;
}
