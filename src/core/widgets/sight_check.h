#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// Whether the user can see an item now: the item is shown (a page pushed
// over it, or another branch in front, hides it and its ancestors), its
// window is active, and no modal popup (a dialog, the drawer) is open over
// the window. `seen` follows each of these as it changes.
class SightCheck : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool seen READ seen NOTIFY seenChanged)
public:
    explicit SightCheck(QObject* parent = nullptr);
    ~SightCheck() override;

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    bool seen() const { return m_seen; }

    // A modal popup of the window is open (or still closing).
    static bool modalPopupOpen(const QQuickWindow* window);

Q_SIGNALS:
    void itemChanged();
    void seenChanged();

private:
    // Follows the item, its window and the window's popup layer anew.
    void rewire();
    void followPopups();
    void update();
    void dropLinks(QList<QMetaObject::Connection>& links);

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_links;
    QList<QMetaObject::Connection> m_popupLinks;
    bool m_seen = false;
};
