#pragma once

#include "core/state/cubit.h"
#include "features/chat/conversation_core.h"
#include "features/chat/chat_partner_value.h"
#include "features/chat/chat_state.h"
#include "domain/messages/entities/message_narrow_entity.h"

#include <QCoro/QCoroTask>
#include <memory>

class GetUserByIdUseCase;
class GetUserPresenceUseCase;

// What ChatCubit works with, in its constructor's order.
struct ChatCubitDependencies {
    std::shared_ptr<MultiPollingService> polling;
    std::shared_ptr<GetMessagesUseCase> getMessages;
    std::shared_ptr<SendMessageUseCase> sendMessage;
    std::shared_ptr<UpdateMessagesFlagsUseCase> updateMessagesFlags;
    std::shared_ptr<GetUserByIdUseCase> getUserById;
    std::shared_ptr<GetUserPresenceUseCase> getUserPresence;
    std::shared_ptr<UploadFileUseCase> uploadFile;
    std::shared_ptr<UpdateMessageUseCase> updateMessage;
    std::shared_ptr<GetUsersUseCase> getUsers;
    // Per-organization writers; without them, writes go to the current organization.
    ConversationWritersFor writersFor;
};

// The holder of the open direct or group conversation; one instance serves
// every such conversation in turn. What every conversation does alike its
// core does; this holder opens the conversation (its users, then its first
// page) and follows who is typing. Replies of a conversation apply only
// while it is the open one (the generation, bumped on opening and on an
// organization switch); events apply only from the selected organization.
class ChatCubit : public Cubit<ChatState> {
    Q_OBJECT
    // What the message list and the composer work with.
    Q_PROPERTY(ConversationCore* source READ source CONSTANT)
    Q_PROPERTY(bool isMessagePending READ isMessagePending NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool isAllMessagesLoaded READ isAllMessagesLoaded NOTIFY stateChanged)
    // -1 while nobody is typing.
    Q_PROPERTY(qint64 typingId READ typingIdOrNone NOTIFY stateChanged)
    Q_PROPERTY(QString uploadFileError READ uploadFileError NOTIFY stateChanged)
    Q_PROPERTY(QString uploadFileErrorName READ uploadFileErrorName NOTIFY stateChanged)
    Q_PROPERTY(bool isEdited READ isEdited NOTIFY stateChanged)
    Q_PROPERTY(bool showMentionPopup READ showMentionPopup NOTIFY stateChanged)
    // The header: the partner or the own user, else the group; neither while the users load.
    Q_PROPERTY(ChatPartnerValue userEntity READ userEntity NOTIFY stateChanged)
    Q_PROPERTY(bool isUsersLoaded READ isUsersLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY stateChanged)
    Q_PROPERTY(QString groupNames READ groupNames NOTIFY stateChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY stateChanged)

public:
    explicit ChatCubit(ChatCubitDependencies dependencies, ConversationTimings timings = {},
                       QObject* parent = nullptr);
    ~ChatCubit() override;

    // Opens a conversation: its members at once, then its users, then the
    // first page. Fails when either load failed (after both ran), so the
    // screen says so rather than showing an empty conversation.
    QCoro::Task<void> getInitialData(qint64 myUserId, std::optional<qint64> unreadCount, QList<qint64> userIds);
    // The first page again; fails as getInitialData does.
    QCoro::Task<void> getMessages(qint64 myUserId, std::optional<qint64> unreadCount);
    // Fails with the HTTP error of a refused send.
    QCoro::Task<void> sendMessage(QString text);
    static OrderedIdSet getChannelMembers(const ChatState& state);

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
    bool isLoadingMore() const { return state().isLoadingMore; }
    bool isAllMessagesLoaded() const { return state().isAllMessagesLoaded; }
    qint64 typingIdOrNone() const { return state().typingId.value_or(-1); }
    QString uploadFileError() const { return state().uploadFileError.value_or(QString()); }
    QString uploadFileErrorName() const { return state().uploadFileErrorName.value_or(QString()); }
    bool isEdited() const { return state().isEdited; }
    bool showMentionPopup() const { return state().showMentionPopup; }
    ChatPartnerValue userEntity() const { return ChatPartnerValue::from(state()); }
    bool isUsersLoaded() const { return state().userEntity || state().groupUsers; }
    bool isGroup() const { return !state().userEntity && state().groupUsers; }
    // The members' full names joined with ", ".
    QString groupNames() const;
    int groupCount() const { return state().groupUsers ? int(state().groupUsers->size()) : 0; }
    // The header's second line for that partner, or a group of
    // `groupCount` (negative: none), in that language ("en", "ru") at
    // `nowMs` (milliseconds since the epoch).
    Q_INVOKABLE QString statusLine(const ChatPartnerValue& partner, int groupCount, const QString& languageCode,
                                   double nowMs) const;

protected:
    void onClose() override;

private:
    // What sets a direct conversation apart, for the core.
    ConversationKind kind();
    ConversationStateAccess stateAccess();
    bool belongsHere(const MessageEntity& message) const;
    bool showsSend(const SendMessageRequestEntity& request) const;
    QCoro::Task<void> loadUsers(quint64 generation, qint64 myUserId, QList<qint64> userIds);
    QCoro::Task<void> loadFirstPage(quint64 generation, qint64 myUserId, std::optional<qint64> unreadCount);
    QList<MessageNarrowEntity> narrow() const;
    void onTypingEvents(const TypingEventPtr& event);
    void onOrganizationChanged();

    ChatCubitDependencies m_deps;
    ConversationCore m_core;
};
