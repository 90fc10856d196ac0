#pragma once

#include <QColor>
#include <optional>

// A colour group every theme carries; views read it from the current theme.
struct MessageColors {
    QRgb incomingBubble = 0;
    QRgb outgoingBubble = 0;
    QRgb timestamp = 0;
    QRgb senderName = 0;
    QRgb callBubble = 0;
    QRgb selectionHighlight = 0;

    // Channel-by-channel interpolation towards `other`; without one, this group.
    MessageColors lerp(const std::optional<MessageColors>& other, double t) const;

    bool operator==(const MessageColors&) const = default;
};
