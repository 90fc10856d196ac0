#pragma once

#include "core/state/cubit.h"
#include "domain/messages/entities/message_narrow_entity.h"
#include "features/channel_chat/channel_chat_state.h"
#include "features/channel_chat/first_page_ahead.h"
#include "features/chat/conversation_core.h"

#include <QCoro/QCoroTask>
#include <memory>

class GetChannelByIdUseCase;
class GetChannelMembersUseCase;

// What ChannelChatCubit works with, in its constructor's order.
struct ChannelChatCubitDependencies {
    std::shared_ptr<MultiPollingService> polling;
    std::shared_ptr<GetMessagesUseCase> getMessages;
    std::shared_ptr<UpdateMessagesFlagsUseCase> updateMessagesFlags;
    std::shared_ptr<SendMessageUseCase> sendMessage;
    std::shared_ptr<GetChannelByIdUseCase> getChannelById;
    std::shared_ptr<UploadFileUseCase> uploadFile;
    std::shared_ptr<UpdateMessageUseCase> updateMessage;
    std::shared_ptr<GetUsersUseCase> getUsers;
    std::shared_ptr<GetChannelMembersUseCase> getChannelMembers;
    // Per-organization writers; without them, writes go to the current organization.
    ConversationWritersFor writersFor;
};

// The holder of the open channel or topic; one instance serves every
// channel conversation in turn. What every conversation does alike its core
// does; this holder opens the channel (its topic, the channel, its members
// and the first page, maybe asked ahead). Replies apply only while their
// conversation is open (the generation, bumped on opening, on a topic
// switch and on an organization switch); events only from the selected
// organization.
class ChannelChatCubit : public Cubit<ChannelChatState> {
    Q_OBJECT
    // What the message list and the composer work with.
    Q_PROPERTY(ConversationCore* source READ source CONSTANT)
    Q_PROPERTY(bool isMessagePending READ isMessagePending NOTIFY stateChanged)
    Q_PROPERTY(bool isMessagesPending READ isMessagesPending NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool isAllMessagesLoaded READ isAllMessagesLoaded NOTIFY stateChanged)
    Q_PROPERTY(QString channelName READ channelName NOTIFY stateChanged)
    // "" while the whole channel is shown.
    Q_PROPERTY(QString topicName READ topicName NOTIFY stateChanged)
    Q_PROPERTY(QString uploadFileError READ uploadFileError NOTIFY stateChanged)
    Q_PROPERTY(QString uploadFileErrorName READ uploadFileErrorName NOTIFY stateChanged)
    Q_PROPERTY(bool isEdited READ isEdited NOTIFY stateChanged)
    Q_PROPERTY(bool showMentionPopup READ showMentionPopup NOTIFY stateChanged)
    // The header: the channel once loaded, its subscriber count (0 before).
    Q_PROPERTY(bool isChannelLoaded READ isChannelLoaded NOTIFY stateChanged)
    Q_PROPERTY(int subscriberCount READ subscriberCount NOTIFY stateChanged)

public:
    explicit ChannelChatCubit(ChannelChatCubitDependencies dependencies, ConversationTimings timings = {},
                              QObject* parent = nullptr);
    ~ChannelChatCubit() override;

    // Opens a channel or topic: the topic, the channel, then its members and
    // the first page side by side. With the channel's name known (the chat
    // list has it), the first page is asked beside the channel too. Fails,
    // once every load ended, when the channel or the page could not load.
    QCoro::Task<void> getInitialData(qint64 channelId, std::optional<QString> topicName,
                                     std::optional<qint64> myUserId = std::nullopt,
                                     std::optional<qint64> unreadMessagesCount = std::nullopt,
                                     std::optional<QString> knownChannelName = std::nullopt);
    // Asks the first page of a channel the chat list is about to open while
    // its page is being built (what getInitialData with that name and
    // unread count asks first): the opening takes the reply if it asks the
    // same page in the same organization and nothing came since that the
    // page may lack. topicName "" for the whole channel.
    Q_INVOKABLE void askFirstPageAhead(double channelId, const QString& channelName, const QString& topicName,
                                       int unreadMessagesCount);
    QCoro::Task<void> getChannel(qint64 channelId);
    // Names the open topic without asking the server (a new topic can be
    // opened and written to); starts a new conversation generation.
    void getChannelTopics(qint64 channelId, std::optional<QString> topicName);
    // The first page again; fails when it could not load.
    QCoro::Task<void> getChannelMessages(std::optional<qint64> unreadCount = std::nullopt);
    // Fails with the HTTP error of a refused send.
    QCoro::Task<void> sendMessage(QString text, qint64 channelId, std::optional<QString> topicName);

    // Members who wrote the newest messages first (by their newest one), then the rest in their order.
    static OrderedIdSet sortChannelMembersByRecentMessages(const OrderedIdSet& members,
                                                           const QList<qint64>& sendersNewestFirst);

    // The shared operations, done by the core.
    ConversationCore* source() { return &m_core; }
    QCoro::Task<void> loadMoreMessages() { return m_core.loadMoreMessages(); }
    QCoro::Task<void> getUnreadMessages() { return m_core.getUnreadMessages(); }
    QCoro::Task<void> uploadImagesCommon(std::optional<QList<ImageFileReference>> droppedImages = std::nullopt,
                                         std::optional<QList<PickedFile>> droppedPlatformImages = std::nullopt)
    {
        return m_core.uploadImagesCommon(std::move(droppedImages), std::move(droppedPlatformImages));
    }
    QCoro::Task<void> uploadFilesCommon(std::optional<QList<PickedFile>> droppedFiles = std::nullopt)
    {
        return m_core.uploadFilesCommon(std::move(droppedFiles));
    }
    void cancelUploadCommon(const QString& localId) { m_core.cancelUploadCommon(localId); }
    void setUploadedFiles(const QString& rawContent) { m_core.setUploadedFiles(rawContent); }
    void removeEditingAttachment(const EditingAttachment& attachment) { m_core.removeEditingAttachment(attachment); }
    void cancelEdit() { m_core.cancelEdit(); }
    QCoro::Task<void> updateMessage(QString text, qint64 messageId) { return m_core.updateMessage(text, messageId); }
    QString buildMessageContent(const QString& text, bool stripExistingAttachmentsFromContent = true) const
    {
        return m_core.buildMessageContent(text, stripExistingAttachmentsFromContent);
    }
    void scheduleMarkAsReadCommon(qint64 messageId) { m_core.scheduleMarkAsReadCommon(messageId); }
    QList<qint64> pendingReadMessageIds() const { return m_core.pendingReadMessageIds(); }
    void sendAgain(const QString& localId) { m_core.sendAgain(localId); }
    QCoro::Task<void> getMentionSuggestions(QString query) { return m_core.getMentionSuggestions(query); }
    void setShowMentionPopup(bool show) { m_core.setShowMentionPopup(show); }
    void setFilePicker(std::shared_ptr<FilePicker> picker) { m_core.setFilePicker(std::move(picker)); }

    bool isMessagePending() const { return state().isMessagePending; }
    bool isMessagesPending() const { return state().isMessagesPending; }
    bool isLoadingMore() const { return state().isLoadingMore; }
    bool isAllMessagesLoaded() const { return state().isAllMessagesLoaded; }
    QString channelName() const { return state().channel ? state().channel->name : QString(); }
    QString topicName() const { return state().topic ? state().topic->topicName : QString(); }
    QString uploadFileError() const { return state().uploadFileError.value_or(QString()); }
    QString uploadFileErrorName() const { return state().uploadFileErrorName.value_or(QString()); }
    bool isEdited() const { return state().isEdited; }
    bool showMentionPopup() const { return state().showMentionPopup; }
    bool isChannelLoaded() const { return state().channel.has_value(); }
    int subscriberCount() const { return state().channel ? int(state().channel->subscriberCount) : 0; }

protected:
    void onClose() override;

private:
    // What sets a channel conversation apart, for the core.
    ConversationKind kind();
    ConversationStateAccess stateAccess();
    bool showsSend(const SendMessageRequestEntity& request) const;
    // Whether a message belongs to the open channel or topic.
    bool belongsHere(const MessageEntity& message) const;
    QCoro::Task<void> loadChannel(quint64 generation, qint64 channelId);
    // The open channel's members, ranked by the messages loaded by then.
    QCoro::Task<void> loadMembers(quint64 generation);
    QCoro::Task<void> loadChannelAndMembers(quint64 generation, qint64 channelId);
    // With `ahead`, its reply stands in for asking when it answers the page.
    QCoro::Task<void> loadFirstPage(quint64 generation, std::optional<qint64> unreadCount,
                                    std::shared_ptr<FirstPageAhead> ahead = nullptr);
    static MessagesRequestEntity firstPageRequest(QList<MessageNarrowEntity> narrow, std::optional<qint64> unreadCount);
    static QList<MessageNarrowEntity> narrowOf(const QString& channelName, const std::optional<TopicEntity>& topic);
    // Hands the page asked ahead the events that come before it is taken.
    void followEventsAhead();
    // Applies events kept with a page asked ahead, once it shows.
    void replay(const QList<FirstPageAhead::LaterEvent>& events);
    void applyTopic(const std::optional<QString>& topicName);
    // The channel by name, then the open topic; throws without a channel
    // or a name known for it.
    QList<MessageNarrowEntity> narrow() const;
    void startGeneration();
    void onOrganizationChanged();

    ChannelChatCubitDependencies m_deps;
    ConversationCore m_core;
    // The opening channel's name as the caller knew it, until its own reply.
    std::optional<QString> m_knownChannelName;
    // The channel opened last: sends to it show here as they go.
    std::optional<qint64> m_openChannelId;
    std::shared_ptr<FirstPageAhead> m_firstPageAhead;
};
