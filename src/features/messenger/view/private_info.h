#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

class ChatCubit;

// What the private chat information shows of the open direct conversation:
// the other person (or the own user in the chat with oneself). A group
// conversation shows no person.
class PrivateInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(ChatCubit* conversation READ conversation WRITE setConversation NOTIFY conversationChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(QString fullName READ fullName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    // In the current language.
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY changed)
    // The header's presence line for the same user: "Online", "was online
    // just now", "was online <age> ago", or "" while no presence is known.
    Q_PROPERTY(QString lastSeen READ lastSeen NOTIFY changed)
public:
    explicit PrivateInfo(QObject* parent = nullptr);
    ~PrivateInfo() override;

    ChatCubit* conversation() const { return m_conversation; }
    void setConversation(ChatCubit* conversation);
    void setClock(std::function<QDateTime()> clock);

    bool hasUser() const;
    QString fullName() const;
    QString avatarUrl() const;
    QString roleLabel() const;
    QString lastSeen() const;

Q_SIGNALS:
    void conversationChanged();
    void changed();

private:
    bool isGroup() const;

    QPointer<ChatCubit> m_conversation;
    QMetaObject::Connection m_link;
    std::function<QDateTime()> m_clock;
};
