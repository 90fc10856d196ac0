/*
 * Blends the message colour group towards another one, each field on its own through lerpColor. A
 * field added to the struct needs a line here, or it stays 0, fully transparent, in the blended
 * group.
 */
#include "core/config/theme/message_colors.h"

#include "core/config/theme/color_math.h"

MessageColors MessageColors::lerp(const std::optional<MessageColors>& other, double t) const
{
    if (!other)
        return *this;
    MessageColors result;
    result.incomingBubble = lerpColor(incomingBubble, other->incomingBubble, t);
    result.outgoingBubble = lerpColor(outgoingBubble, other->outgoingBubble, t);
    result.timestamp = lerpColor(timestamp, other->timestamp, t);
    result.senderName = lerpColor(senderName, other->senderName, t);
    result.callBubble = lerpColor(callBubble, other->callBubble, t);
    result.selectionHighlight = lerpColor(selectionHighlight, other->selectionHighlight, t);
    return result;
}
