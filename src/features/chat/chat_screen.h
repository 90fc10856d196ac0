/*
 * Holds the inputs of a direct or group conversation screen and overrides the hooks through which
 * its base loads, sends, drafts and marks as read. A conversation is named by a chat id, by its
 * user ids, or both. The inputs have to be in place before firstLoad() runs, since it reads the
 * users and the unread count at that moment.
 */
#pragma once

#include "features/chat/chat_cubit.h"
#include "features/chat/conversation_screen.h"

#include <QVariantList>


// The direct and group conversation screen's controller over ChatCubit.
class ChatScreen : public ConversationScreen {
    Q_OBJECT
    Q_PROPERTY(ChatCubit* cubit READ cubit WRITE setCubit NOTIFY cubitChanged)
    // -1 for a conversation opened by its users.
    Q_PROPERTY(double chatId READ chatIdValue WRITE setChatIdValue NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList userIds READ userIdsValue WRITE setUserIdsValue NOTIFY inputsChanged)
    Q_PROPERTY(int unreadMessagesCount MEMBER m_unreadCount NOTIFY inputsChanged)
public:
    explicit ChatScreen(QObject* parent = nullptr);

    ChatCubit* cubit() const { return m_cubit; }
    void setCubit(ChatCubit* cubit);
    double chatIdValue() const { return double(m_chatId.value_or(-1)); }
    void setChatIdValue(double id);
    QVariantList userIdsValue() const;
    void setUserIdsValue(const QVariantList& ids);
    // Emits no inputsChanged, unlike setUserIdsValue(), so bindings to userIds are not told.
    void setUserIds(const QList<qint64>& ids) { m_userIds = ids; }

Q_SIGNALS:
    void cubitChanged();
    void inputsChanged();

protected:
    ConversationCore* conversation() const override;
    QCoro::Task<void> firstLoad() override;
    QCoro::Task<void> sendContent(QString content) override;
    QCoro::Task<void> sendLink(QString link) override;
    std::optional<DraftEntity> lookupDraft() const override;
    DraftEntity draftOf(const QString& text) const override;
    void readAll() override;
    std::optional<qint64> listedChatId() const override { return m_chatId; }

private:
    // Not owned; it turns null when the cubit is destroyed, hence the null checks before use.
    QPointer<ChatCubit> m_cubit;
    std::optional<qint64> m_chatId;
    QList<qint64> m_userIds;
    int m_unreadCount = 0;
};
