#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include "deckoptions.h"

// What a picture says of itself, from its header: its camera's clock (both
// invalid when unknown, unreadable or garbage) and its own title or
// description (empty when none).
struct PictureWords
{
    QDate dateTaken;
    QTime timeTaken;
    QString description;
};

// A picture's caption: its file name; the time it was taken, in the
// locale's short date and time format; or its description, without control
// characters (line breaks and tabs become spaces). A picture that does not
// say what the source asks for gets its file name. A long text stays whole:
// the caption box shrinks it to fit as it does a long file name.
QString CaptionText(CaptionSource source,
                    const QString& fileName,
                    const PictureWords& words,
                    const QLocale& locale);

// A picture's alternative text: its description as the caption has it, else
// its file name.
QString AltText(const QString& fileName, const PictureWords& words);

// The text without control characters; line breaks and tabs become spaces,
// and the blanks at either end go.
QString WithoutControlCharacters(const QString& text);
