#pragma once

#include "domain/chats/entities/chat_entity.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

class MessengerCubit;
class MuteCubit;

// What a chat or topic row menu does, for QML: a snapshot of the chat taken
// when the menu opens (the menu shows the state it was opened on; muting
// shows in the rows only when the server's event arrives), and its actions,
// each run once at a time. A failed mute ends in `failed` with the server's
// "msg" or the shared error text; every action ends in `finished`.
class RowMenuActions : public QObject {
    Q_OBJECT
    Q_PROPERTY(MessengerCubit* messenger READ messenger WRITE setMessenger NOTIFY chatChanged)
    Q_PROPERTY(MuteCubit* mute READ mute WRITE setMute NOTIFY chatChanged)
    Q_PROPERTY(double chatId READ chatId NOTIFY chatChanged)
    // Empty for a chat menu.
    Q_PROPERTY(QString topicName READ topicName NOTIFY chatChanged)
    Q_PROPERTY(bool hasChat READ hasChat NOTIFY chatChanged)
    // The chat's title, which the menu names.
    Q_PROPERTY(QString chatTitle READ chatTitle NOTIFY chatChanged)
    Q_PROPERTY(bool isChannel READ isChannel NOTIFY chatChanged)
    Q_PROPERTY(bool isPinned READ isPinned NOTIFY chatChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY chatChanged)
    Q_PROPERTY(bool topicMuted READ topicMuted NOTIFY chatChanged)
    Q_PROPERTY(double channelId READ channelId NOTIFY chatChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit RowMenuActions(QObject* parent = nullptr);
    ~RowMenuActions() override;

    MessengerCubit* messenger() const { return m_messenger; }
    void setMessenger(MessengerCubit* messenger);
    MuteCubit* mute() const { return m_mute; }
    void setMute(MuteCubit* mute);
    double chatId() const { return double(m_chatId); }
    QString topicName() const { return m_topicName; }
    // Takes the chat's row as the list holds it now (a menu opens on it).
    Q_INVOKABLE void load(double chatId, const QString& topicName = QString());

    bool hasChat() const { return m_chat.has_value(); }
    QString chatTitle() const { return m_chat ? m_chat->displayTitle : QString(); }
    bool isChannel() const { return m_chat && m_chat->type == ChatType::channel && m_chat->channelId; }
    bool isPinned() const { return m_chat && m_chat->isPinned; }
    bool isMuted() const { return m_chat && m_chat->isMuted; }
    bool topicMuted() const;
    double channelId() const { return m_chat && m_chat->channelId ? double(*m_chat->channelId) : -1; }
    bool busy() const { return m_busy; }

    // Mutes a channel that is not muted, else unmutes it.
    Q_INVOKABLE void toggleChannelMute();
    // The same for the menu's topic.
    Q_INVOKABLE void toggleTopicMute();
    // The whole chat, or the menu's topic.
    Q_INVOKABLE void readAll();

    // The text a failed request shows: the server's "msg" when its reply has
    // one, else the shared error text; nothing for a failure that is no
    // request's (it goes to the debug hook).
    static std::optional<QString> failureText(const std::exception_ptr& error);

Q_SIGNALS:
    void chatChanged();
    void busyChanged();
    void finished();
    void failed(const QString& message);

private:
    void takeSnapshot();
    // Runs one action unless one runs; `finished` (and `failed`) after it.
    void run(QCoro::Task<void> task, const QString& where);
    void setBusy(bool busy);

    QPointer<MessengerCubit> m_messenger;
    QPointer<MuteCubit> m_mute;
    qint64 m_chatId = 0;
    QString m_topicName;
    std::optional<ChatEntity> m_chat;
    bool m_busy = false;
};
