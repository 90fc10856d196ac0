/*
 * Wraps static placement functions in an object, since QML calls invokable methods on an instance.
 */
#pragma once

#include "features/messenger/view/popup_placement.h"

#include <QObject>

// The popup placements, for QML: the pointer and the window in the root
// overlay's coordinates.
class PopupPlacer : public QObject {
    Q_OBJECT
public:
    explicit PopupPlacer(QObject* parent = nullptr);

    // Width and height are the window's size, not the popup's.
    Q_INVOKABLE PopupPlacement createChatMenu(qreal x, qreal y, qreal width, qreal height) const;
    Q_INVOKABLE PopupPlacement chatMenu(qreal x, qreal y, qreal width, qreal height, bool isChannel) const;
    Q_INVOKABLE PopupPlacement topicMenu(qreal x, qreal y, qreal width, qreal height, qreal menuWidth) const;
    Q_INVOKABLE qreal topicMenuWidth(qreal labelWidth, qreal windowWidth) const;
    // The constant is no property of the gadget, so QML gets it through this call.
    Q_INVOKABLE qreal chatMenuWidth() const { return PopupPlacement::chatMenuWidth; }
    Q_INVOKABLE qreal createChatMenuWidth() const { return PopupPlacement::createChatMenuWidth; }
};
