#pragma once

#include <QColor>

// A colour given as another colour at an opacity: the alpha is the opacity as
// 8 bits, rounded half up (0.3 -> 0x4D).
QRgb withOpacity(QRgb color, double opacity);
// Each of alpha, red, green and blue interpolated as a + (b - a) * t, rounded
// and clamped to 0..255.
QRgb lerpColor(QRgb a, QRgb b, double t);
