#pragma once

#include "devserver/dev_chat_store.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace devserver {

struct User {
    qint64 id = 0;
    QString email;
    QString fullName;
    QString password;
    QString apiKey;
    int role = 400;  // owner 100, admin 200, moderator 300, member 400, guest 600
    bool isActive = true;
};

struct Session {
    QString sessionId;
    QString csrfToken;
    qint64 userId = 0;
};

// The in-memory organization the server serves. Later endpoints keep their
// data (messages, channels, queues, ...) beside the users here.
class Organization {
public:
    QString realmName = QStringLiteral("Halvory Demo");
    QString realmDescription = QStringLiteral("A demo organization of the Halvory development server.");
    QString realmIcon = QStringLiteral("/static/images/logo/icon.png");

    User& addUser(const QString& email, const QString& fullName, const QString& password, int role = 400);
    User* userById(qint64 id);
    User* userByEmail(const QString& email);
    const QList<User>& users() const { return m_users; }

    Session createSession(qint64 userId);
    const Session* session(const QString& sessionId) const;
    void endSession(const QString& sessionId);

    static QString randomToken(int length);

    // Channels, messages, reactions and presence of the chat endpoints.
    ChatStore chat;

private:
    QList<User> m_users;
    QHash<qint64, qsizetype> m_userIndex;  // id -> position in m_users
    QHash<QString, Session> m_sessions;
    qint64 m_nextUserId = 8;
};

} // namespace devserver
