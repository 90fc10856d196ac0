#include "core/shortcuts/back_dispatcher.h"

#include "core/shortcuts/back_layer.h"
#include "core/shortcuts/single_key_binding.h"

#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace {

// Whether a popup closes on Escape, read through its own enum: the flag's
// value belongs to QtQuick.Templates, not to us.
bool closesOnEscape(const QObject& popup)
{
    const QMetaObject* meta = popup.metaObject();
    const int index = meta->indexOfEnumerator("ClosePolicyFlag");
    if (index < 0)
        return false;
    const int flag = meta->enumerator(index).keyToValue("CloseOnEscape");
    return flag > 0 && (popup.property("closePolicy").toInt() & flag) != 0;
}

// The window's popup layer: each open popup shows through an item of its
// own there, whose object parent is the popup.
QQuickItem* popupLayer(const QQuickWindow& window)
{
    for (QQuickItem* item : window.contentItem()->childItems()) {
        if (item->inherits("QQuickOverlay"))
            return item;
    }
    return nullptr;
}

// A page below the top of its navigator (one being covered, or one
// leaving) keeps its layers to itself: its navigator's pages say so
// through `topOfStack`.
bool coveredPage(const QQuickItem& item)
{
    const QVariant onTop = item.property("topOfStack");
    return onTop.isValid() && !onTop.toBool();
}

void collectLayers(QQuickItem* item, QList<BackLayer*>& found)
{
    if (!item->isVisible() || coveredPage(*item))
        return;
    if (auto* layer = qobject_cast<BackLayer*>(item); layer && layer->isActive())
        found << layer;
    for (QQuickItem* child : item->childItems())
        collectLayers(child, found);
}

} // namespace

BackDispatcher::BackDispatcher(QQuickWindow* window, std::function<bool()> popPage, QObject* parent)
    : QObject(parent), m_window(window), m_popPage(std::move(popPage))
{
    if (window)
        window->installEventFilter(this);
}

BackDispatcher::~BackDispatcher()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool BackDispatcher::isBackKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Escape:
        return SingleKeyBinding::hasNoModifiers(modifiers);
    case Qt::Key_Left:
        return modifiers == Qt::AltModifier;
    case Qt::Key_Back:
        return true;
    default:
        return false;
    }
}

bool BackDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!isBackKey(*static_cast<QKeyEvent*>(event)))
            return false;
        back();
        return true;
    case QEvent::KeyRelease:
        return isBackKey(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::BackButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            back();
        return true;
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::BackButton;
    default:
        return false;
    }
}

BackDispatcher::PopupOutcome BackDispatcher::closeTopPopup() const
{
    QQuickItem* layer = m_window ? popupLayer(*m_window) : nullptr;
    if (!layer)
        return PopupOutcome::none;
    // Painted last is on top: by z, then by order among equals.
    QList<QQuickItem*> shown = layer->childItems();
    std::stable_sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        QObject* popup = (*it)->parent();
        // Tool tips come and go with the pointer. A popup still fading in is
        // the one on top already (a press then must not reach the page
        // beneath); one fading out takes the press too, closing it again
        // does nothing.
        if (!(*it)->isVisible() || !popup || popup->inherits("QQuickToolTip") || !popup->property("visible").toBool())
            continue;
        if (closesOnEscape(*popup)) {
            QMetaObject::invokeMethod(popup, "close");
            return PopupOutcome::closed;
        }
        if (popup->property("modal").toBool())
            return PopupOutcome::blocked;
    }
    return PopupOutcome::none;
}

BackLayer* BackDispatcher::topLayer() const
{
    if (!m_window)
        return nullptr;
    QList<BackLayer*> found;
    collectLayers(m_window->contentItem(), found);
    const auto top = std::min_element(found.cbegin(), found.cend(), [](const BackLayer* a, const BackLayer* b) {
        if (a->rank() != b->rank())
            return a->rank() < b->rank();
        return a->activation() > b->activation();
    });
    return top == found.cend() ? nullptr : *top;
}

bool BackDispatcher::back()
{
    if (closeTopPopup() != PopupOutcome::none)
        return true;
    if (BackLayer* layer = topLayer()) {
        layer->goBack();
        return true;
    }
    return m_popPage && m_popPage();
}
