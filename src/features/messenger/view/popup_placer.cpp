/*
 * Hands each call on to the static function of the same name in PopupPlacement, packing the loose
 * numbers into a point and a size. It keeps no state, so results depend on the arguments alone.
 */
#include "features/messenger/view/popup_placer.h"

PopupPlacer::PopupPlacer(QObject* parent) : QObject(parent) {}

PopupPlacement PopupPlacer::createChatMenu(qreal x, qreal y, qreal width, qreal height) const
{
    return PopupPlacement::createChatMenu({x, y}, {width, height});
}

PopupPlacement PopupPlacer::chatMenu(qreal x, qreal y, qreal width, qreal height, bool isChannel) const
{
    return PopupPlacement::chatMenu({x, y}, {width, height}, isChannel);
}

PopupPlacement PopupPlacer::topicMenu(qreal x, qreal y, qreal width, qreal height, qreal menuWidth) const
{
    return PopupPlacement::topicMenu({x, y}, {width, height}, menuWidth);
}

qreal PopupPlacer::topicMenuWidth(qreal labelWidth, qreal windowWidth) const
{
    return PopupPlacement::topicMenuWidth(labelWidth, windowWidth);
}
