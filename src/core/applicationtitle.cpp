/*
 * Derives a box title from a product name: "Big Sample Program" loses its last word, giving "Big
 * Sample".
 */
#include "applicationtitle.h"

QString ApplicationTitleFor(const QString& productName)
{
    QString title = productName;
    if (!title.contains(QLatin1Char(' ')))
        return title;
    do {
        title.truncate(title.lastIndexOf(QLatin1Char(' ')));
    } while (title.size() > 40 && title.contains(QLatin1Char(' ')));
    return title;
}
