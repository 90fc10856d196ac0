#include "support/quick_items.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <algorithm>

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

namespace {

QRectF sceneRect(const QQuickItem& item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

// Asks for a frame and waits until its animations have been advanced and
// its items polished.
bool nextFrame(QQuickWindow* window, const QDeadlineTimer& deadline)
{
    QSignalSpy animated(window, &QQuickWindow::afterAnimating);
    window->update();
    return animated.wait(int(qMax<qint64>(1, deadline.remainingTime())));
}

// Waits until `places` (the scene rectangles of some items) reads the same
// after two frames in a row.
template<typename Places>
bool waitUntilSame(QQuickItem* item, const Places& places, int timeoutMs)
{
    const QPointer<QQuickItem> guard(item);
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // Animations advance between two frames, so the place after one frame
    // against the place after the next tells a moving item from a still one.
    if (!nextFrame(window, deadline) || !guard)
        return false;
    auto last = places();
    while (nextFrame(window, deadline) && guard) {
        auto now = places();
        if (now == last)
            return true;
        last = std::move(now);
    }
    return false;
}

} // namespace

bool waitUntilStill(QQuickItem* item, int timeoutMs)
{
    return waitUntilSame(item, [item] { return sceneRect(*item); }, timeoutMs);
}

bool waitUntilRowsStill(QQuickItem* row, int timeoutMs)
{
    const QPointer<QQuickItem> guard(row);
    return waitUntilSame(row, [guard] {
        QList<QRectF> places;
        if (guard && guard->parentItem()) {
            for (const QQuickItem* sibling : guard->parentItem()->childItems())
                places.append(sibling->isVisible() ? sceneRect(*sibling) : QRectF());
        }
        return places;
    }, timeoutMs);
}

void clickAfterHover(QQuickWindow* window, Qt::MouseButton button, QPoint scenePoint)
{
    QTest::mouseMove(window, scenePoint);
    nextFrame(window, QDeadlineTimer(1000));
    nextFrame(window, QDeadlineTimer(1000));
    QTest::mouseClick(window, button, {}, scenePoint);
}

namespace {

// Children in the order they are drawn, the last on top.
QList<QQuickItem*> paintOrder(QQuickItem* item)
{
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    return children;
}

// An item and, when it has no name, the named items it lies in.
QString describe(const QQuickItem* item)
{
    QString text = QStringLiteral("%1 '%2'").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
    for (const QQuickItem* up = item->parentItem(); up && item->objectName().isEmpty(); up = up->parentItem()) {
        if (!up->objectName().isEmpty())
            return text + QStringLiteral(" in '%1'").arg(up->objectName());
    }
    return text;
}

__attribute__((no_sanitize("vptr"))) void collectAt(QQuickItem* item, QPointF scenePoint, QStringList& found)
{
    if (!item || !item->isVisible())
        return;
    const QList<QQuickItem*> children = paintOrder(item);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        collectAt(*it, scenePoint, found);
    if (item->contains(item->mapFromScene(scenePoint)) && item->acceptedMouseButtons() != Qt::NoButton)
        found.append(describe(item));
}

} // namespace

QString describeItemsAt(QQuickWindow* window, QPoint scenePoint)
{
    QStringList found;
    collectAt(window->contentItem(), scenePoint, found);
    return found.join(QStringLiteral(" < "));
}

} // namespace QuickItems
