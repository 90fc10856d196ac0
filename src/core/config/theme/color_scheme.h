#pragma once

#include <QColor>

// The colour roles a palette sets per brightness (32-bit ARGB).
struct ColorScheme {
    QRgb primary = 0;
    QRgb onPrimary = 0;
    QRgb primaryContainer = 0;
    QRgb onPrimaryContainer = 0;
    QRgb secondary = 0;
    QRgb onSecondary = 0;
    QRgb error = 0;
    QRgb onError = 0;
    QRgb surface = 0;
    QRgb onSurface = 0;
    QRgb surfaceContainer = 0;
    QRgb surfaceContainerHighest = 0;
    QRgb background = 0;
    QRgb onBackground = 0;

    bool operator==(const ColorScheme&) const = default;
};
