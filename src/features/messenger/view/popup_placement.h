#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>

// Where a popup opened at the pointer sits in the window: its left edge, and
// either its top edge at the pointer (opening downward) or its bottom edge
// at the pointer, `bottomDistance` above the window's bottom.
struct PopupPlacement {
    Q_GADGET
    Q_PROPERTY(qreal left MEMBER left)
    Q_PROPERTY(qreal top MEMBER top)
    Q_PROPERTY(qreal bottomDistance MEMBER bottomDistance)
    Q_PROPERTY(bool opensDown MEMBER opensDown)
public:
    static constexpr qreal margin = 8;
    static constexpr qreal createChatMenuWidth = 260;
    static constexpr qreal createChatMenuHeight = 160;
    static constexpr qreal chatMenuWidth = 270;

    qreal left = margin;
    qreal top = 0;
    qreal bottomDistance = 0;
    bool opensDown = true;

    // Down when the room under the pointer, less the margin, exceeds the
    // height; the left edge is held between the margins, and at the left
    // margin when the window is too narrow for both.
    static PopupPlacement at(QPointF pointer, QSizeF window, qreal width, qreal height);

    static PopupPlacement createChatMenu(QPointF pointer, QSizeF window);
    // A channel's menu has five entries, a direct or group chat's three.
    static PopupPlacement chatMenu(QPointF pointer, QSizeF window, bool isChannel);
    static PopupPlacement topicMenu(QPointF pointer, QSizeF window, qreal menuWidth);

    // The estimated height of a row menu of `entries` entries.
    static qreal rowMenuHeight(int entries);
    // The topic menu's width from the laid-out width of its longest label.
    static qreal topicMenuWidth(qreal labelWidth, qreal windowWidth);

    bool operator==(const PopupPlacement&) const = default;
};
