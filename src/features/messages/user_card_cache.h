#pragma once

#include "features/messages/user_card.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

class GetUserByIdUseCase;

// The users of the user cards, per organization. A card's user is fetched
// when the card opens, not when a mention is drawn, and kept for the next
// opening; a failed fetch is tried again at the next opening.
class UserCardCache : public QObject {
    Q_OBJECT
public:
    using OrganizationId = std::function<qint64()>;

    UserCardCache(std::shared_ptr<GetUserByIdUseCase> getUserById, OrganizationId organizationId,
                  QObject* parent = nullptr);
    ~UserCardCache() override;

    // The card of a user of the current organization, fetching its user
    // unless it is loaded or loading.
    Q_INVOKABLE UserCard* open(double userId);

private:
    using Key = std::pair<qint64, qint64>;  // organization, user

    std::shared_ptr<GetUserByIdUseCase> m_getUserById;
    OrganizationId m_organizationId;
    QHash<Key, UserCard*> m_cards;
};
