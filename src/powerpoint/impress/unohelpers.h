#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <rtl/ustring.hxx>

#include <QRandomGenerator>
#include <QString>

#include <cmath>

// Texts, units and names as the backend hands them to the office and takes
// them back.

inline rtl::OUString ascii(const char* text)
{
    return rtl::OUString::createFromAscii(text);
}

// One named value of the many the office's calls take in lists.
inline css::beans::PropertyValue propertyValue(const char* name, const css::uno::Any& value)
{
    css::beans::PropertyValue property;
    property.Name = ascii(name);
    property.Value = value;
    return property;
}

inline QString toQString(const rtl::OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

inline rtl::OUString toOUString(const QString& text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), text.size());
}

// The office measures in 1/100 mm, the automation interface in points.
inline constexpr double hundredthMmPerInch = 2540.0;
inline constexpr double pointsPerInch = 72.0;

// PowerPoint's RGB value is 0x00BBGGRR, the office's colours are 0x00RRGGBB.
inline sal_Int32 toUnoColor(int rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Points to 1/100 mm; negative stays "own size".
inline int toHundredthMm(float points)
{
    return points < 0 ? -1
                      : static_cast<int>(std::lround(points * hundredthMmPerInch / pointsPerInch));
}

inline float toPoints(int hundredthMm)
{
    return float(hundredthMm * pointsPerInch / hundredthMmPerInch);
}

// A name nobody can guess or take first: `prefix` and 64 random bits from
// the system's source.
inline QString unguessableName(const QString& prefix)
{
    return prefix +
           QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
}

// The service of a picture on a page.
inline constexpr char graphicObjectShape[] = "com.sun.star.drawing.GraphicObjectShape";
