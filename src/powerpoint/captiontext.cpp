/*
 * Builds a picture's caption and alternative text from its file name and header words. CaptionText
 * chooses by source, AltText prefers the cleaned description, and both fall back to the file name.
 */
#include "captiontext.h"

#include <QDateTime>

QString CaptionText(CaptionSource source,
                    const QString& fileName,
                    const PictureWords& words,
                    const QLocale& locale)
{
    switch (source) {
        case CaptionSource::FileName:
            break;
        case CaptionSource::DateTaken:
            // Both the date and the time must be valid; a picture with only a date gets its file
            // name.
            if (words.dateTaken.isValid() && words.timeTaken.isValid())
                return locale.toString(QDateTime(words.dateTaken, words.timeTaken),
                                       QLocale::ShortFormat);
            break;
        case CaptionSource::Description:
            return AltText(fileName, words);
    }
    return fileName;
}

QString AltText(const QString& fileName, const PictureWords& words)
{
    const QString description = WithoutControlCharacters(words.description);
    return description.isEmpty() ? fileName : description;
}

QString WithoutControlCharacters(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Line breaks and tabs become spaces so the words stay apart; other control characters are
        // dropped.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            clean.append(QLatin1Char(' '));
        else if (c.category() != QChar::Other_Control)
            clean.append(c);
    }
    return clean.trimmed();
}
