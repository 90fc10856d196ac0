/*
 * Hands out one card per organization and user at once and fills it in later from a coroutine.
 */
#include "features/messages/user_card_cache.h"

#include "core/utils/spawn_guarded.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"

#include <QJSEngine>
#include <QPointer>

namespace {

// The arguments are taken by value, since the coroutine needs them after open() has returned. The
// QPointer turns null if the card dies during the wait.
QCoro::Task<void> fetch(std::shared_ptr<GetUserByIdUseCase> getUserById, QPointer<UserCard> card, qint64 userId)
{
    try {
        const UserEntity user = co_await getUserById->call(userId);
        if (card)
            card->setUser(user);
    } catch (...) {
        if (card)
            card->setFailed();
        throw;
    }
}

} // namespace

UserCardCache::UserCardCache(std::shared_ptr<GetUserByIdUseCase> getUserById, OrganizationId organizationId,
                             QObject* parent)
    : QObject(parent), m_getUserById(std::move(getUserById)), m_organizationId(std::move(organizationId))
{
}

UserCardCache::~UserCardCache() = default;

UserCard* UserCardCache::open(double userId)
{
    const Key key{m_organizationId ? m_organizationId() : -1, qint64(userId)};
    UserCard*& card = m_cards[key];
    if (!card) {
        card = new UserCard(key.second, this);
        // Keeps the QML engine from collecting a card that m_cards still points to.
        QJSEngine::setObjectOwnership(card, QJSEngine::CppOwnership);
    } else if (card->kind() != UserCard::Failed) {
        return card;
    }
    // Set before the fetch starts, so that a result that comes at once is not overwritten by
    // Loading.
    card->setLoading();
    spawnGuarded(fetch(m_getUserById, card, key.second), QStringLiteral("UserCardCache.open"));
    return card;
}
