#pragma once

#include <QColor>
#include <optional>

// A colour group every theme carries; views read it from the current theme.
struct TextColors {
    QRgb primaryText = 0;
    QRgb secondaryText = 0;
    QRgb tertiaryText = 0;

    // Channel-by-channel interpolation towards `other`; without one, this group.
    TextColors lerp(const std::optional<TextColors>& other, double t) const;

    bool operator==(const TextColors&) const = default;
};
