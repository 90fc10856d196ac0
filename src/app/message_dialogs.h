#pragma once

#include <QObject>
#include <memory>

class DependencyContainer;
class MessageReadersModel;
class QQuickItem;
class UserCardCache;

// What the message views open over a message: the readers dialog's list
// (a new holder per dialog, closed with it), the user cards' cache, and
// outside links (through the safe launcher, asking over `host`'s window).
class MessageDialogs : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/messages/message_readers_model.h")
    Q_MOC_INCLUDE("features/messages/user_card_cache.h")
    Q_PROPERTY(UserCardCache* userCards READ userCards CONSTANT)
public:
    explicit MessageDialogs(DependencyContainer& container, QObject* parent = nullptr);
    ~MessageDialogs() override;

    // Null while the container has none.
    UserCardCache* userCards();
    // A readers list owned by `owner` (the dialog); null without a holder.
    Q_INVOKABLE MessageReadersModel* readers(QObject* owner);
    // Opens a link of a message in the system's browser: allowed schemes
    // only; a link leaving the organization, a mail or phone link, and one
    // whose text named another address (`askFirst`) only after the user's
    // yes; nothing once `host` is gone.
    Q_INVOKABLE void openExternalLink(const QString& link, QQuickItem* host, bool askFirst = false);

private:
    DependencyContainer& m_container;
    std::shared_ptr<UserCardCache> m_userCards;
};
