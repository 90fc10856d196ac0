#pragma once

// Popups (dialogs, menus) are not items of the scene: each shows through
// its own item on the window's overlay, whose object parent is the popup.

#include <QQuickItem>
#include <QQuickWindow>

namespace e2e {

// The shown popup of that name (from its opening to the end of its closing),
// or nullptr.
inline QObject* openPopup(QQuickWindow* window, const QString& name)
{
    for (QQuickItem* layer : window->contentItem()->childItems()) {
        for (QQuickItem* shown : layer->childItems()) {
            QObject* popup = shown->parent();
            if (popup && popup->objectName() == name && popup->property("visible").toBool())
                return popup;
        }
    }
    return nullptr;
}

} // namespace e2e
