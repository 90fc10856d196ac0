#pragma once

#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/conversation_screen.h"


// The channel and topic screen's controller over ChannelChatCubit. A topic
// or channel switch in the same pane keeps this object: the old text is
// saved as a draft of the old conversation and the new one's is restored.
class ChannelChatScreen : public ConversationScreen {
    Q_OBJECT
    Q_PROPERTY(ChannelChatCubit* cubit READ cubit WRITE setCubit NOTIFY cubitChanged)
    Q_PROPERTY(double chatId READ chatIdValue WRITE setChatIdValue NOTIFY inputsChanged)
    Q_PROPERTY(double channelId READ channelIdValue WRITE setChannelIdValue NOTIFY inputsChanged)
    // "" for the whole channel.
    Q_PROPERTY(QString topicName READ topicNameValue WRITE setTopicNameValue NOTIFY inputsChanged)
    Q_PROPERTY(int unreadMessagesCount MEMBER m_unreadCount NOTIFY inputsChanged)
public:
    explicit ChannelChatScreen(QObject* parent = nullptr);

    ChannelChatCubit* cubit() const { return m_cubit; }
    void setCubit(ChannelChatCubit* cubit);
    double chatIdValue() const { return double(m_chatId); }
    void setChatIdValue(double id);
    double channelIdValue() const { return double(m_channelId); }
    void setChannelIdValue(double id);
    QString topicNameValue() const { return m_topicName.value_or(QString()); }
    void setTopicNameValue(const QString& topic);

    // New inputs once the screen runs: another topic or another channel.
    Q_INVOKABLE void switchTo(double channelId, const QString& topicName, int unreadMessagesCount);

Q_SIGNALS:
    void cubitChanged();
    void inputsChanged();

protected:
    ConversationCore* conversation() const override;
    QCoro::Task<void> firstLoad() override;
    bool canSendNow() const override;
    bool hasComposer() const override { return m_topicName.has_value(); }
    QCoro::Task<void> sendContent(QString content) override;
    QCoro::Task<void> sendLink(QString link) override;
    std::optional<DraftEntity> lookupDraft() const override;
    DraftEntity draftOf(const QString& text) const override;
    void readAll() override;
    std::optional<qint64> listedChatId() const override
    {
        return m_chatId >= 0 ? std::optional<qint64>(m_chatId) : std::nullopt;
    }
    std::optional<QString> listedTopic() const override { return m_topicName; }

private:
    QCoro::Task<void> reloadTopic(std::optional<qint64> unread);
    static std::optional<QString> topicOf(const QString& text);
    // The channel's name as the chat list shows it, when it is the chat
    // being opened.
    std::optional<QString> knownChannelName() const;

    QPointer<ChannelChatCubit> m_cubit;
    qint64 m_chatId = -1;
    qint64 m_channelId = -1;
    std::optional<QString> m_topicName;
    int m_unreadCount = 0;
    bool m_switching = false;
};
