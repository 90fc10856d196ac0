/*
 * Keeps the users and login sessions in memory and hands out their ids and random tokens. Users
 * are found by id through an index of list positions and by email through a scan, while sessions
 * are looked up by their own id. Lookups return null for an unknown key.
 */
#include "devserver/dev_organization.h"

#include <QRandomGenerator>

namespace devserver {

QString Organization::randomToken(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    token.reserve(length);
    // Taking 1 off the array size leaves out the terminating zero, so the 62 letters and digits
    // are equally likely.
    for (int i = 0; i < length; ++i)
        token += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return token;
}

User& Organization::addUser(const QString& email, const QString& fullName, const QString& password, int role)
{
    User user;
    user.id = m_nextUserId++;
    user.email = email;
    user.fullName = fullName;
    user.password = password;
    user.apiKey = randomToken(32);
    user.role = role;
    // The size before the append is the new user's position. The index stays right only as long as
    // users are neither removed nor reordered.
    m_userIndex.insert(user.id, m_users.size());
    m_users.append(user);
    return m_users.last();
}

User* Organization::userById(qint64 id)
{
    const auto found = m_userIndex.constFind(id);
    return found == m_userIndex.constEnd() ? nullptr : &m_users[*found];
}

User* Organization::userByEmail(const QString& email)
{
    for (User& user : m_users) {
        if (user.email.compare(email, Qt::CaseInsensitive) == 0)
            return &user;
    }
    return nullptr;
}

Session Organization::createSession(qint64 userId)
{
    Session session{randomToken(32), randomToken(32), userId};
    m_sessions.insert(session.sessionId, session);
    return session;
}

const Session* Organization::session(const QString& sessionId) const
{
    auto it = m_sessions.constFind(sessionId);
    // The pointer leads into the stored table, so it must not be used after endSession for the
    // same id.
    return it == m_sessions.constEnd() ? nullptr : &it.value();
}

void Organization::endSession(const QString& sessionId)
{
    m_sessions.remove(sessionId);
}

} // namespace devserver
