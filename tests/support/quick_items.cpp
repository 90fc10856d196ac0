#include "support/quick_items.h"

#include <QQuickItem>

namespace QuickItems {

// The web engine's own items sit in the tree; its library carries no type
// information the vptr check can read, so the walk skips that check.
__attribute__((no_sanitize("vptr"))) QQuickItem* find(QQuickItem* root, const QString& name)
{
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = find(child, name))
            return found;
    }
    return nullptr;
}

__attribute__((no_sanitize("vptr"))) QQuickItem* findVisible(QQuickItem* root, const QString& name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

} // namespace QuickItems
