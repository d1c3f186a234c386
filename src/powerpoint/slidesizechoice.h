#pragma once

#include <QList>
#include <QSizeF>
#include <optional>

#include "deckoptions.h"

// The slide sizes the choices stand for, in points, as both offices name
// them: 16:9 is 13.33 × 7.5 inches, 4:3 is 10 × 7.5 inches.
inline constexpr QSizeF WideSlideSize(960.0, 540.0);
inline constexpr QSizeF StandardSlideSize(720.0, 540.0);

// The slide size a run sets for `choice`, given its pictures' own sizes as
// viewers show them (upright; empty for unknown). "As the photos": the
// aspect most of them share (within 2 %; the first met wins a tie), its
// shorter side 7.5 inches, its longer one within the offices' limits. No
// value keeps the presentation's own size: the office's default, or "as the
// photos" when no picture's size is known.
std::optional<QSizeF> ChosenSlideSize(SlideSizeChoice choice, const QList<QSizeF>& pictures);
