#pragma once

#include <QColor>
#include <optional>

// A colour group every theme carries; views read it from the current theme.
struct IconColors {
    QRgb inactiveIcon = 0;

    // Channel-by-channel interpolation towards `other`; without one, this group.
    IconColors lerp(const std::optional<IconColors>& other, double t) const;

    bool operator==(const IconColors&) const = default;
};
