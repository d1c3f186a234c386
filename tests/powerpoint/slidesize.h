#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

// The size a picture has on a slide, as the fake application sizes it: its
// pixels at the file's own resolution, or at 96 dpi when the file states
// none.

inline constexpr double HmmPerInch = 2540.0; // 1/100 mm
inline constexpr double PointsPerInch = 72.0;

inline double PointsToHmm(double points)
{
    return points * HmmPerInch / PointsPerInch;
}

inline double HmmToPoints(double hmm)
{
    return hmm * PointsPerInch / HmmPerInch;
}

// The picture's own size in 1/100 mm, or no value (with the reader's reason)
// when the file cannot be read as a picture.
std::optional<QSizeF> NaturalSizeHmm(const QString& path, QString* why = nullptr);
