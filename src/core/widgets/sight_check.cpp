#include "core/widgets/sight_check.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The window's popup layer: each open popup shows through an item of its
// own there, whose object parent is the popup.
bool isPopupLayer(const QQuickItem* item)
{
    return item->inherits("QQuickOverlay");
}

bool isModalPopup(const QQuickItem* shown)
{
    const QObject* popup = shown->parent();
    return shown->isVisible() && popup && popup->property("modal").toBool();
}

} // namespace

SightCheck::SightCheck(QObject* parent) : QObject(parent) {}

SightCheck::~SightCheck()
{
    dropLinks(m_links);
    dropLinks(m_popupLinks);
}

void SightCheck::setItem(QQuickItem* item)
{
    if (item == m_item)
        return;
    m_item = item;
    rewire();
    Q_EMIT itemChanged();
}

bool SightCheck::modalPopupOpen(const QQuickWindow* window)
{
    if (!window)
        return false;
    for (const QQuickItem* layer : window->contentItem()->childItems()) {
        if (!isPopupLayer(layer))
            continue;
        for (const QQuickItem* shown : layer->childItems()) {
            if (isModalPopup(shown))
                return true;
        }
    }
    return false;
}

void SightCheck::dropLinks(QList<QMetaObject::Connection>& links)
{
    for (const QMetaObject::Connection& link : std::as_const(links))
        disconnect(link);
    links.clear();
}

void SightCheck::rewire()
{
    dropLinks(m_links);
    m_window = m_item ? m_item->window() : nullptr;
    if (m_item) {
        // Effective visibility: a hidden ancestor changes it too.
        m_links << connect(m_item, &QQuickItem::visibleChanged, this, &SightCheck::update);
        m_links << connect(m_item, &QQuickItem::windowChanged, this, &SightCheck::rewire);
    }
    if (m_window) {
        m_links << connect(m_window, &QWindow::activeChanged, this, &SightCheck::update);
        // Queued: the popup layer announces itself from its constructor,
        // before it can be told from any other item.
        m_links << connect(m_window->contentItem(), &QQuickItem::childrenChanged, this, &SightCheck::followPopups,
                           Qt::QueuedConnection);
    }
    followPopups();
}

// Popups come and go as items of the layer; each one's own visibility
// spans its opening and closing.
void SightCheck::followPopups()
{
    dropLinks(m_popupLinks);
    if (m_window) {
        for (QQuickItem* layer : m_window->contentItem()->childItems()) {
            if (!isPopupLayer(layer))
                continue;
            m_popupLinks << connect(layer, &QQuickItem::childrenChanged, this, &SightCheck::followPopups);
            for (QQuickItem* shown : layer->childItems())
                m_popupLinks << connect(shown, &QQuickItem::visibleChanged, this, &SightCheck::update);
        }
    }
    update();
}

void SightCheck::update()
{
    const bool seen = m_item && m_window && m_item->isVisible() && m_window->isActive() && !modalPopupOpen(m_window);
    if (seen == m_seen)
        return;
    m_seen = seen;
    Q_EMIT seenChanged();
}
