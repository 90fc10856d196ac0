#pragma once

#include <QQuickItem>

// Something on screen that the back keys (Escape, Alt+Left, the mouse's
// back button) close: a menu, a selection, an edit, a panel, a pane, a
// search. It draws nothing; the window's BackDispatcher picks the topmost
// active one that is shown and asks it to go back.
class BackLayer : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(Rank rank READ rank WRITE setRank NOTIFY rankChanged)
public:
    // What closes first: a lower rank before a higher one.
    enum class Rank { popup, selection, editing, panel, topics, emoji, search, conversation };
    Q_ENUM(Rank)

    explicit BackLayer(QQuickItem* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    Rank rank() const { return m_rank; }
    void setRank(Rank rank);
    // Later activations close before earlier ones of the same rank.
    quint64 activation() const { return m_activation; }

    // Asks the owner to close what this layer stands for.
    void goBack() { Q_EMIT back(); }

Q_SIGNALS:
    void activeChanged();
    void rankChanged();
    void back();

private:
    bool m_active = false;
    Rank m_rank = Rank::popup;
    quint64 m_activation = 0;
};
