#include "xanswer.h"

#include <limits>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0xA0) ||
           c == QChar(0x202F);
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
    const QString text = answer.trimmed();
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
    if (ok)
        return value;
    // Beyond the range of a double: keep the sign, lose the size.
    return number.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
}
