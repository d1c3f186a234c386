#pragma once

#include <QLocale>
#include <QString>

// The rules for the answer to the "Enter X: " prompt of the x-per-slide
// placement. The numeric test and the value follow different rules on
// purpose: the test honours the user's number format, the value always reads
// "." as the decimal point, so "2,5" passes under a comma locale and counts 2.
// Both take the same characters for blanks: every Unicode space.

// True when the answer reads as a number under the locale's format: blanks
// around it, a leading sign, the locale's group and decimal separators and an
// exponent are allowed. "" and blanks alone are not numeric.
bool IsNumericAnswer(const QString& answer, const QLocale& locale = QLocale());

// The number at the start of the answer: blanks anywhere are skipped, "." is
// the only decimal point, an exponent (E or D) may follow, and reading stops
// at the first character that cannot continue the number. No number gives 0;
// a number past the range of a double gives an infinity of its sign, one too
// close to 0 for a double gives 0.
double AnswerValue(const QString& answer);
