#include "features/messenger/view/popup_placement.h"

#include <algorithm>

PopupPlacement PopupPlacement::at(QPointF pointer, QSizeF window, qreal width, qreal height)
{
    PopupPlacement placement;
    // std::clamp needs a non-empty range: a narrow window keeps the margin.
    placement.left = std::max(margin, std::min(pointer.x(), window.width() - width - margin));
    placement.opensDown = window.height() - pointer.y() - margin > height;
    if (placement.opensDown)
        placement.top = pointer.y();
    else
        placement.bottomDistance = window.height() - pointer.y();
    return placement;
}

PopupPlacement PopupPlacement::createChatMenu(QPointF pointer, QSizeF window)
{
    return at(pointer, window, createChatMenuWidth, createChatMenuHeight);
}

// The menus' first line names the chat (or topic) they act on: it takes
// an entry's place.
PopupPlacement PopupPlacement::chatMenu(QPointF pointer, QSizeF window, bool isChannel)
{
    return at(pointer, window, chatMenuWidth, rowMenuHeight(isChannel ? 6 : 4));
}

PopupPlacement PopupPlacement::topicMenu(QPointF pointer, QSizeF window, qreal menuWidth)
{
    return at(pointer, window, menuWidth, rowMenuHeight(3));
}

qreal PopupPlacement::rowMenuHeight(int entries)
{
    return entries * 36 + (entries - 1) * 4 + 16;
}

qreal PopupPlacement::topicMenuWidth(qreal labelWidth, qreal windowWidth)
{
    return std::max<qreal>(44, std::min(labelWidth + 56, windowWidth - 16));
}
