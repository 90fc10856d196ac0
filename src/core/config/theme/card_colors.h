#pragma once

#include <QColor>
#include <optional>

// A colour group every theme carries; views read it from the current theme.
struct CardColors {
    QRgb cardBackground = 0;
    QRgb selectedCardBackground = 0;
    QRgb elevatedCardBackground = 0;

    // Channel-by-channel interpolation towards `other`; without one, this group.
    CardColors lerp(const std::optional<CardColors>& other, double t) const;

    bool operator==(const CardColors&) const = default;
};
