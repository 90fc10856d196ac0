#pragma once

#include <QString>

class QQuickItem;

// Finding items of a running QML scene by objectName. Walks the visual tree,
// since items made by a Repeater or a Loader are not QObject children.
namespace QuickItems {

// The first item of that name at or below `root`, or nullptr.
QQuickItem* find(QQuickItem* root, const QString& name);
// The same, among items that are visible along the whole way down (pages
// left behind on a stack stay in the tree, hidden).
QQuickItem* findVisible(QQuickItem* root, const QString& name);

} // namespace QuickItems
