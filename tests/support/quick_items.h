#pragma once

#include <QPoint>
#include <QString>

class QQuickItem;
class QQuickWindow;

// Finding items of a running QML scene by objectName. Walks the visual tree,
// since items made by a Repeater or a Loader are not QObject children.
namespace QuickItems {

// The first item of that name at or below `root`, or nullptr.
QQuickItem* find(QQuickItem* root, const QString& name);
// The same, among items that are visible along the whole way down (pages
// left behind on a stack stay in the tree, hidden).
QQuickItem* findVisible(QQuickItem* root, const QString& name);

// Waits until `item` keeps its place in the scene over two frames, at most
// `timeoutMs`: a click aimed at an item still sliding (a Behavior, a list's
// displacement, a layout not yet polished) lands on whatever is under the
// spot it was at. False when it never came to rest (or went away).
bool waitUntilStill(QQuickItem* item, int timeoutMs = 10000);
// The same for a list's row together with the other rows beside it: a row
// displaced by a move slides over a still one and takes the press aimed at it.
bool waitUntilRowsStill(QQuickItem* row, int timeoutMs = 10000);

// Clicks at `scenePoint` the way a person does: the pointer arrives first
// and a frame passes, so hover has reached the items beneath it. A press
// with no hover before it lands on an item holding a hover handler (a
// message's text) as a press that item takes, and never reaches the row.
void clickAfterHover(QQuickWindow* window, Qt::MouseButton button, QPoint scenePoint);

// The items under `scenePoint`, topmost first, each as its class and
// objectName: what a press there could have landed on.
QString describeItemsAt(QQuickWindow* window, QPoint scenePoint);

} // namespace QuickItems
