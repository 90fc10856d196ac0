/*
 * Computes 32-bit ARGB colours for opacities and blends.
 */
#include "core/config/theme/color_math.h"

#include <algorithm>
#include <cmath>

QRgb withOpacity(QRgb color, double opacity)
{
    // For 0.45: 114.75 + 0.5 = 115.25, floored to 115 (0x73).
    const int alpha = int(std::floor(std::clamp(opacity, 0.0, 1.0) * 255.0 + 0.5));
    return (QRgb(alpha) << 24) | (color & 0x00FFFFFFu);
}

namespace {

int lerpChannel(int a, int b, double t)
{
    // An overshooting t extrapolates: 200 towards 250 at 1.5 gives 275, cut to 255.
    return int(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

} // namespace

QRgb lerpColor(QRgb a, QRgb b, double t)
{
    return qRgba(lerpChannel(qRed(a), qRed(b), t), lerpChannel(qGreen(a), qGreen(b), t),
                 lerpChannel(qBlue(a), qBlue(b), t), lerpChannel(qAlpha(a), qAlpha(b), t));
}
