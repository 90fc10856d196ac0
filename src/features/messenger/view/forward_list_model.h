#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/messages/entities/message_entity.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/view/message_preview.h"

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class ForwardMessageCubit;
class MessagesCubit;
class MessagesSelectCubit;
class MessengerCubit;

// The forward dialog's own flat list: its holder's chats and, under each
// expanded channel, the channel's topics (four placeholders while they are
// absent). The expanded flag is kept per chat id for the dialog's life.
// It follows the messenger (a folder that goes away returns the tab to
// "All") and runs one choice at a time: a tap during a fetch is ignored.
class ForwardListModel : public DiffingListModel<ShownChat, QString> {
    Q_OBJECT
    Q_MOC_INCLUDE("features/messenger/messenger_cubit.h")
    Q_MOC_INCLUDE("features/messenger/forward_message_cubit.h")
    Q_MOC_INCLUDE("features/messages/messages_cubit.h")
    Q_MOC_INCLUDE("features/messages/messages_select_cubit.h")
    Q_PROPERTY(MessengerCubit* messenger READ messenger WRITE setMessenger NOTIFY holdersChanged)
    Q_PROPERTY(ForwardMessageCubit* forward READ forward WRITE setForward NOTIFY holdersChanged)
    Q_PROPERTY(MessagesCubit* messages READ messages WRITE setMessages NOTIFY holdersChanged)
    Q_PROPERTY(MessagesSelectCubit* select READ select WRITE setSelect NOTIFY holdersChanged)
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY mentionColorChanged)
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    // The messages waiting when the dialog opened (the title counts them).
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY holdersChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        ChatIdRole,
        TitleRole,
        TopicNameRole,
        SenderNameRole,
        PreviewRole,
        TimeRole,
        UnreadCountRole,
        AvatarUrlRole,
        ColorRole,
        IsChannelRole,
        IsPinnedRole,
        IsMutedRole,
        IsExpandedRole,
    };
    Q_ENUM(Role)

    static constexpr int placeholderTopics = 4;

    explicit ForwardListModel(QObject* parent = nullptr);
    ~ForwardListModel() override;

    MessengerCubit* messenger() const { return m_messenger; }
    void setMessenger(MessengerCubit* holder);
    ForwardMessageCubit* forward() const { return m_forward; }
    void setForward(ForwardMessageCubit* holder);
    MessagesCubit* messages() const { return m_messages; }
    void setMessages(MessagesCubit* holder) { m_messages = holder; Q_EMIT holdersChanged(); }
    MessagesSelectCubit* select() const { return m_select; }
    void setSelect(MessagesSelectCubit* holder);
    QColor mentionColor() const { return m_mentionColor; }
    void setMentionColor(const QColor& color);
    int tabIndex() const { return m_tabIndex; }
    int selectedCount() const { return int(m_selectedAtOpen.size()); }
    bool busy() const { return m_busy; }

    QHash<int, QByteArray> roleNames() const override;

    // The message whose menu asked; -1 from the selection footer.
    Q_INVOKABLE void setMenuMessage(double messageId);
    Q_INVOKABLE void chooseTab(int index);
    Q_INVOKABLE void search(const QString& text);
    // The arrow of a channel row; an expansion without topics loads them.
    Q_INVOKABLE void toggleExpanded(double chatId);
    // A tapped row: a direct or group chat, or a topic; a channel's body
    // and a placeholder do nothing.
    Q_INVOKABLE void choose(int row);

    // The rows of one chat under its expanded flag.
    static QList<ShownChat> rowsOf(const ChatEntity& chat, bool expanded);

Q_SIGNALS:
    void holdersChanged();
    void mentionColorChanged();
    void tabIndexChanged();
    void busyChanged();
    // The messages wait in the selection holder; the dialog closes and
    // opens the target in place of the current route.
    void chatChosen(double chatId, const QVariantList& userIds);
    void topicChosen(double channelId, const QString& topicName);
    // A request failed: the snack bar's text; a topic's failure closes.
    void failed(const QString& message, bool closes);

protected:
    QString keyOf(const ShownChat& row) const override;
    QVariant roleData(const ShownChat& row, int role) const override;

private:
    void onMessengerChanged();
    void refilter();
    void showRows();
    const ChatEntity* chatById(qint64 chatId) const;
    void chooseChat(const ChatEntity& chat);
    void chooseTopic(const ChatEntity& chat, const QString& topicName);
    // Fetches the messages to forward, then puts them in
    // the waiting list and runs `chosen`; a failure is reported, closing the
    // dialog when `closesOnFailure`.
    void collectThen(QList<MessageEntity> selected, bool closesOnFailure, QString where,
                     std::function<void(ForwardListModel&)> chosen);
    void setBusy(bool busy);
    QList<MessageEntity> waitingMessages() const;

    QPointer<MessengerCubit> m_messenger;
    QPointer<ForwardMessageCubit> m_forward;
    QPointer<MessagesCubit> m_messages;
    QPointer<MessagesSelectCubit> m_select;
    QMetaObject::Connection m_messengerConnection;
    QMetaObject::Connection m_forwardConnection;
    QSet<qint64> m_expanded;
    QList<MessageEntity> m_selectedAtOpen;
    std::optional<qint64> m_menuMessageId;
    QString m_query;
    int m_tabIndex = 0;
    bool m_busy = false;
    QColor m_mentionColor;
    mutable MessagePreview m_previews;
};
