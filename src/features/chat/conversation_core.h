#pragma once

#include "core/config/organization_ref.h"
#include "core/utils/ordered_id_set.h"
#include "domain/messages/entities/messages_request_entity.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/chat/connection_outage_watch.h"
#include "features/chat/conversation_kind.h"
#include "features/chat/conversation_outbox.h"
#include "features/chat/conversation_source.h"
#include "features/chat/conversation_timings.h"
#include "features/chat/conversation_uploads.h"
#include "features/chat/conversation_writers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <exception>
#include <map>
#include <memory>

class CubitBase;
class GetMessagesUseCase;
class GetUsersUseCase;
class MultiPollingService;
class QTimer;
class SendMessageUseCase;
class UpdateMessageUseCase;
class UpdateMessagesFlagsUseCase;
class UploadFileUseCase;
struct CommonChanges;
struct MessagesResponseEntity;

// What the conversation core works with.
struct ConversationCoreDependencies {
    std::shared_ptr<MultiPollingService> polling;
    std::shared_ptr<GetMessagesUseCase> getMessages;
    std::shared_ptr<SendMessageUseCase> sendMessage;
    std::shared_ptr<UpdateMessageUseCase> updateMessage;
    std::shared_ptr<UpdateMessagesFlagsUseCase> updateMessagesFlags;
    std::shared_ptr<UploadFileUseCase> uploadFile;
    std::shared_ptr<GetUsersUseCase> getUsers;
    // The writers of a given organization; without it, the ones above
    // (which talk to the current organization).
    ConversationWritersFor writersFor;
};

// What every open conversation does alike, direct or channel: its pages
// (older ones, the unread catch-up, the newest again after an outage), its
// sends and their echoes, composer uploads, the attachments of a message
// under edit, the text that is sent or saved, batched read marks, mention
// suggestions and the message events. Its holder owns it, hands it the
// kind's pieces and a way to its state, and keeps the rest of its state.
// Everything runs on the UI thread; each coroutine checks after every await
// that the holder still exists and the conversation is still the open one.
class ConversationCore final : public ConversationSource {
    Q_OBJECT
public:
    ConversationCore(ConversationCoreDependencies dependencies, ConversationKind kind, ConversationStateAccess state,
                     CubitBase* holder, ConversationTimings timings);
    ~ConversationCore() override;

    // What the message list reads.
    QList<MessageEntity> messages() const override;
    bool isLoadingMore() const override { return common().isLoadingMore; }
    QString organizationBaseUrl() const override { return m_openedIn.baseUrl; }
    QCoro::Task<void> loadMore() override { return loadMoreMessages(); }
    void markRead(qint64 messageId) override { scheduleMarkAsReadCommon(messageId); }
    // A message the server is known not to have, sent once more as it was
    // (the composer's uploads stay where they are).
    void sendAgain(const QString& localId) override;

    // The shared fields as they are now.
    const ChatCommonState& common() const { return m_state.read(); }

    // Subscribes to the events every conversation answers alike; the holder
    // keeps the connections so that closing it ends them.
    QList<QMetaObject::Connection> followEvents();

    // ---- opening ----
    // A conversation opens: it belongs to the current organization.
    void openInCurrentOrganization();
    // The organization the open conversation belongs to, taken when it
    // opened: everything it writes goes there.
    const OrganizationRef& conversationOrganization() const { return m_openedIn; }
    // Whether an opening's reply still applies.
    bool isCurrent(quint64 generation) const;
    // Inside a catch of an opening's load: the debug hook hears of it, and
    // the opening fails when it is still the current one.
    void noteOpenFailure(quint64 generation);
    // Rethrows what noteOpenFailure kept for this opening.
    void throwOpenFailure(quint64 generation);
    void forgetOpenFailure() { m_openFailure = nullptr; }
    // Pages run back from the anchor only: newer messages arrive as events.
    static MessagesRequestEntity pageRequest(MessageAnchor anchor, QList<MessageNarrowEntity> narrow,
                                             qint64 numBefore, bool includeAnchor);
    // The first page of a conversation over its state.
    static void applyFirstPage(ChatCommonState& state, const MessagesResponseEntity& reply);

    // ---- pages ----
    QCoro::Task<void> loadMoreMessages();
    // Catches up after a dropped connection; nothing while it is live.
    QCoro::Task<void> getUnreadMessages();
    // After the connection came back from an outage: the newest page again,
    // laid over the loaded messages (events of the outage may be lost).
    QCoro::Task<void> catchUpAfterOutage();

    // ---- uploads ----
    QCoro::Task<void> uploadImagesCommon(std::optional<QList<ImageFileReference>> droppedImages = std::nullopt,
                                         std::optional<QList<PickedFile>> droppedPlatformImages = std::nullopt);
    QCoro::Task<void> uploadFilesCommon(std::optional<QList<PickedFile>> droppedFiles = std::nullopt);
    void cancelUploadCommon(const QString& localId) { m_uploads.cancel(localId); }
    void removeUploadedFileCommon(const QString& localId) { m_uploads.remove(localId); }
    void setFilePicker(std::shared_ptr<FilePicker> picker) { m_uploads.setFilePicker(std::move(picker)); }
    void clearUploadFileError();

    // ---- editing and content ----
    void setUploadedFiles(const QString& rawContent);
    // The links of a message's text that point at its uploads.
    static QList<EditingAttachment> parseAttachments(const QString& text);
    // The text the composer edits: the raw content without its upload
    // links (they come back as attachment lines when it is saved).
    static QString editableText(const QString& rawContent);
    void removeEditingAttachment(const EditingAttachment& attachment);
    void cancelEdit();
    QCoro::Task<void> updateMessage(QString text, qint64 messageId);
    // The attachment lines, each once, then the text as written (trimmed).
    // With the flag, lines of the text equal to an attachment line are left
    // out, so an edit never repeats an attachment.
    QString buildMessageContent(const QString& text, bool stripExistingAttachmentsFromContent = true) const;

    // ---- sends ----
    void setIsMessagePending(bool pending);
    // Sends the composer's text to that place with the conversation's
    // organization's writer; the finished uploads go with it. It shows as
    // "sending" in the list until the server's copy arrives. Fails with the
    // HTTP error of a refusal; a send left unanswered (time-out, cut
    // connection, a gateway's 5xx) is not a refusal: the conversation is
    // looked at once the server answers again, and only a message found
    // missing shows as failed.
    QCoro::Task<void> sendText(SendMessageRequestEntity place, QString text);
    // The open conversation's echoes again (it opened, or its place changed).
    void refreshOutbox();

    // ---- read marks ----
    void scheduleMarkAsReadCommon(qint64 messageId);
    // The ids waiting for the next read mark of the open conversation's organization.
    QList<qint64> pendingReadMessageIds() const;
    // The holder closes: the pending batch of the selected organization goes at once.
    void flushReadMarks();

    // ---- mentions ----
    QCoro::Task<void> getMentionSuggestions(QString query);
    void setShowMentionPopup(bool show);
    // Members first in this order, then everyone else: among those, a name
    // that starts with the query, then one with a word that does, then the rest.
    static QList<UserEntity> rankMentions(QList<UserEntity> users, const QList<qint64>& members,
                                          const QString& query = {});

    // ---- events ----
    void onMessageEvents(const MessageEventPtr& event);
    void onUpdateMessageEvents(const UpdateMessageEventPtr& event);
    void onDeleteMessageEvents(const DeleteMessageEventPtr& event);
    void onReactionEvents(const ReactionEventPtr& event);
    void onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event);
    // Another organization became current: nothing of the composer or the
    // mention list may cross over, and a read batch kept for the new one
    // goes out.
    void onOrganizationChanged();
    // An event of this organization may touch the open conversation.
    static bool isSelectedOrganization(qint64 organizationId);

private:
    struct ReadBatch {
        OrganizationRef organization;
        OrderedIdSet ids;
    };

    void apply(const CommonChanges& changes);
    bool isLoaded(qint64 messageId) const;
    // The organization's event queue while its connection is live.
    std::optional<QString> queueIdOf(const OrganizationRef& organization) const;
    template <typename Apply>
    QCoro::Task<void> applyNewest(QList<MessageNarrowEntity> terms, qint64 size, Apply apply);
    // Messages moved to another topic or channel (the loaded ones already
    // carry their new place): those that left go, and the newest page is
    // read again when some came that are not loaded.
    void followMove(const UpdateMessageEventEntity& move);
    QCoro::Task<void> send(SendMessageRequestEntity request, bool fromComposer);
    // The own message event of a send of this program: its echo goes.
    void takeOwnEcho(const MessageEventEntity& event);
    // A send whose reply never came: the conversation is read again (with
    // growing pauses while the server stays out of reach) for the server's copy.
    QCoro::Task<void> confirmSend(QString localId);
    // The server has the message under `id`: the echo becomes a message of
    // the list (its rendering local until the server's copy replaces it).
    void delivered(const QString& localId, qint64 id);
    void failedToArrive(const QString& localId);
    // A refused send leaves no echo.
    void dropEcho(const QString& localId);
    void sendMarkAsReadCommon();
    void restartReadTimer();
    ConversationWriters writers() const { return writersOf(m_openedIn); }
    ConversationWriters writersOf(const OrganizationRef& organization) const;
    // Whether a batch can go now: to its own organization, or, without
    // per-organization writers, only while it is the current one.
    bool canSend(const OrganizationRef& organization) const;

    ConversationCoreDependencies m_deps;
    ConversationKind m_kind;
    ConversationStateAccess m_state;
    QPointer<CubitBase> m_holder;
    ConversationTimings m_timings;
    ConversationUploads m_uploads;
    ConnectionOutageWatch m_outage;
    QTimer* m_readTimer;
    // Read marks wait per organization (by base URL): a batch goes only
    // where it was collected.
    std::map<QString, ReadBatch> m_pendingReads;
    OrganizationRef m_openedIn;
    std::optional<qint64> m_mentionsOrganization;
    ConversationOutbox m_outbox;
    std::exception_ptr m_openFailure;
};
