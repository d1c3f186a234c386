/*
 * Turns a slide-size choice into a size in points. The office default gives no size, and wide and
 * standard give fixed sizes. For "as the photos", pictures of known size are grouped by
 * width/height ratio and the largest group wins. Its ratio then stretches the long side out from
 * the 540-point short side.
 */
#include "slidesizechoice.h"

#include <algorithm>
#include <cmath>

namespace {

// The offices take slides from 1 to 56 inches a side.
constexpr double ShortSide = 540.0;
constexpr double LongestSide = 4032.0;

struct Aspect
{
    double ratio = 1.0; // width / height, of the first picture met
    int count = 0;
};

} // namespace

std::optional<QSizeF> ChosenSlideSize(SlideSizeChoice choice, const QList<QSizeF>& pictures)
{
    switch (choice) {
        case SlideSizeChoice::OfficeDefault:
            return std::nullopt;
        case SlideSizeChoice::Wide:
            return WideSlideSize;
        case SlideSizeChoice::Standard:
            return StandardSlideSize;
        case SlideSizeChoice::AsPhotos:
            break;
    }
    QList<Aspect> aspects;
    for (const QSizeF& picture : pictures) {
        if (!(picture.width() > 0 && picture.height() > 0))
            continue;
        const double ratio = picture.width() / picture.height();
        auto same = std::find_if(aspects.begin(), aspects.end(), [&](const Aspect& aspect) {
            // A ratio within 2 % of a group's first ratio joins that group: 1.52 against 1.5 gives
            // 1.52 / 1.5 − 1 ≈ 0.013, so it counts there.
            return std::abs(ratio / aspect.ratio - 1.0) <= 0.02;
        });
        if (same == aspects.end())
            aspects.append({ ratio, 1 });
        else
            ++same->count;
    }
    if (aspects.isEmpty())
        return std::nullopt;
    // max_element keeps the first of equal counts.
    const double ratio =
      std::max_element(aspects.begin(), aspects.end(), [](const Aspect& a, const Aspect& b) {
          return a.count < b.count;
      })->ratio;
    const double maxRatio = LongestSide / ShortSide;
    if (ratio >= 1.0)
        return QSizeF(std::round(ShortSide * std::min(ratio, maxRatio)), ShortSide);
    // A portrait ratio of 0.75 gives 540 × round(540 × 1.333) = 540 × 720, and a 10:1 panorama is
    // capped at 4032 × 540.
    return QSizeF(ShortSide, std::round(ShortSide * std::min(1.0 / ratio, maxRatio)));
}
