#pragma once

#include "core/config/theme/brightness.h"
#include "core/config/theme/color_scheme.h"
#include "core/config/theme/theme_extensions.h"

#include <QString>

// The complete theme of one palette and brightness: the scheme, the component
// rules our style components apply (Qt Quick Material 6.4 has no such roles)
// and the four colour groups.
struct AppTheme {
    Brightness brightness = Brightness::dark;
    ColorScheme scheme;
    QString fontFamily;
    qreal letterSpacing = 0;
    QRgb scaffoldBackground = 0;

    struct Input {
        QRgb fill = 0;
        qreal horizontalPadding = 16;
        qreal verticalPadding = 12;
        qreal radius = 8;
        QRgb focusedBorder = 0;
        qreal focusedBorderWidth = 1.2;
        QRgb hint = 0;
        QRgb label = 0;
        bool operator==(const Input&) const = default;
    } input;

    struct ElevatedButton {
        QRgb background = 0;
        QRgb foreground = 0;
        qreal radius = 8;
        bool operator==(const ElevatedButton&) const = default;
    } elevatedButton;

    struct OutlinedButton {
        QRgb foreground = 0;
        QRgb background = 0;
        QRgb outline = 0;
        qreal radius = 8;
        qreal horizontalPadding = 8;
        qreal verticalPadding = 4;
        bool operator==(const OutlinedButton&) const = default;
    } outlinedButton;

    QRgb progressTrack = 0;
    qreal progressStopIndicatorRadius = 12;
    QRgb divider = 0;
    QRgb appBarSurfaceTint = 0; // transparent: app bars take no tint
    qreal appBarRadius = 12;
    qreal dialogRadius = 12;
    // Behind a modal dialog, in both brightnesses: black at 54 %.
    QRgb modalDim = 0x8A000000;

    struct Badge {
        QRgb background = 0xFFFF0000;
        QRgb text = 0xFFFFFFFF;
        qreal textSize = 12;
        bool operator==(const Badge&) const = default;
    } badge;

    ThemeExtensions extensions;

    bool operator==(const AppTheme&) const = default;
};
