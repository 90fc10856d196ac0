#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>

class MessengerCubit;

// What the messenger's wide conversation pane shows, read from the
// messenger holder: the selected direct or group chat (keyed by its id), a
// conversation opened by its users (keyed by the user set), or the selected
// channel chat (keyed by its id, so a topic change reaches the same page).
class ConversationPane : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/messenger/messenger_cubit.h")
    Q_PROPERTY(MessengerCubit* holder READ holder WRITE setHolder NOTIFY holderChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    // Changes exactly when the pane needs another page.
    Q_PROPERTY(QString key READ key NOTIFY changed)
    Q_PROPERTY(double chatId READ chatId NOTIFY changed)
    Q_PROPERTY(QVariantList userIds READ userIds NOTIFY changed)
    Q_PROPERTY(double channelId READ channelId NOTIFY changed)
    Q_PROPERTY(QString topicName READ topicName NOTIFY changed)
    // The selected channel's name as the chat list shows it.
    Q_PROPERTY(QString channelName READ channelName NOTIFY changed)
    Q_PROPERTY(int unreadMessagesCount READ unreadMessagesCount NOTIFY changed)
public:
    enum class Kind { none, direct, channel };
    Q_ENUM(Kind)

    explicit ConversationPane(QObject* parent = nullptr);

    MessengerCubit* holder() const { return m_holder; }
    void setHolder(MessengerCubit* holder);

    Kind kind() const;
    QString key() const;
    double chatId() const;
    QVariantList userIds() const;
    double channelId() const;
    QString topicName() const;
    QString channelName() const;
    int unreadMessagesCount() const;

Q_SIGNALS:
    void holderChanged();
    void changed();

private:
    // What the properties read, to tell a change of them from the holder's
    // many changes that touch none (most live events).
    struct Shown {
        Kind kind = Kind::none;
        QString key;
        double chatId = -1;
        QVariantList userIds;
        double channelId = -1;
        QString topicName;
        QString channelName;
        int unreadMessagesCount = 0;

        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;
    void follow();

    QPointer<MessengerCubit> m_holder;
    QMetaObject::Connection m_follow;
    Shown m_shown;
};
