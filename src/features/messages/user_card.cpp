/*
 * Moves a card between its three states; each setter emits changed(), so that bound properties are
 * read again.
 */
#include "features/messages/user_card.h"

UserCard::UserCard(qint64 userId, QObject* parent) : QObject(parent), m_userId(userId) {}

void UserCard::setLoading()
{
    m_kind = Loading;
    Q_EMIT changed();
}

void UserCard::setUser(const UserEntity& user)
{
    m_user = user;
    m_kind = Loaded;
    Q_EMIT changed();
}

void UserCard::setFailed()
{
    m_kind = Failed;
    Q_EMIT changed();
}
