#pragma once

#include "core/utils/file_picking.h"
#include "core/utils/ordered_id_set.h"
#include "domain/messages/entities/upload_file_type.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/chat/common_changes.h"
#include "features/chat/conversation_outbox.h"
#include "features/chat/conversation_timings.h"
#include "features/chat/conversation_writers.h"
#include "features/chat/image_file_reference.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>
#include <memory>

class CubitBase;
class GetMessagesUseCase;
class GetUsersUseCase;
class HttpCancelToken;
class QTimer;
class SendMessageUseCase;
class UpdateMessageUseCase;
class UpdateMessagesFlagsUseCase;
class UploadFileUseCase;
struct SendMessageRequestEntity;

// The collaborators of the shared conversation operations.
struct ChatMixinDependencies {
    std::shared_ptr<UploadFileUseCase> uploadFile;
    std::shared_ptr<UpdateMessageUseCase> updateMessage;
    std::shared_ptr<UpdateMessagesFlagsUseCase> updateMessagesFlags;
    std::shared_ptr<GetUsersUseCase> getUsers;
    std::shared_ptr<SendMessageUseCase> sendMessage;
    // The writers of a given organization; without it, the ones above
    // (which talk to the current organization).
    ConversationWritersFor writersFor;
    // Reads the conversation after an unanswered send (the current
    // organization's, like the writers above).
    std::shared_ptr<GetMessagesUseCase> getMessages;
};

// The operations the direct and the channel conversation holders share:
// composer uploads, the attachments of a message under edit, the text that
// is sent or saved, saving an edit, batched read marks, mention
// suggestions and the edit, deletion, reaction and flag events.
//
// A holder derives from its Cubit and from this class, hands over its
// QObject side once (attachHolder) and supplies its common fields, its
// emit and its member ranking. Everything runs on the UI thread; each
// coroutine checks after every await that the holder still exists.
class ChatCubitMixin {
public:
    virtual ~ChatCubitMixin();

    // Images: the pasted or dropped records when there are any, else the
    // given references, else the image picker's choice. Failures reach the
    // debug hook only.
    QCoro::Task<void> uploadImagesCommon(std::optional<QList<ImageFileReference>> droppedImages = std::nullopt,
                                         std::optional<QList<PickedFile>> droppedPlatformImages = std::nullopt);
    // Other files: the given records, else the file picker's choice; images
    // among them are skipped. The first HTTP failure other than a cancel is
    // passed on once every upload has ended.
    QCoro::Task<void> uploadFilesCommon(std::optional<QList<PickedFile>> droppedFiles = std::nullopt);
    void cancelUploadCommon(const QString& localId);
    void removeUploadedFileCommon(const QString& localId);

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

    void scheduleMarkAsReadCommon(qint64 messageId);
    // The ids waiting for the next read mark of the open conversation's organization.
    QList<qint64> pendingReadMessageIds() const;

    void setIsMessagePending(bool pending);
    // A message the server is known not to have, sent once more as it was
    // (the composer's uploads stay where they are).
    void sendAgain(const QString& localId);
    void clearUploadFileError();
    // The organization the open conversation belongs to, taken when it
    // opened: everything it writes goes there.
    const OrganizationRef& conversationOrganization() const { return m_openedIn; }

    QCoro::Task<void> getMentionSuggestions(QString query);
    void setShowMentionPopup(bool show);

    void onUpdateMessageEvents(const UpdateMessageEventPtr& event);
    void onDeleteMessageEvents(const DeleteMessageEventPtr& event);
    void onReactionEvents(const ReactionEventPtr& event);
    void onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event);

    // Emits the changes over the holder's current state.
    virtual void copyWithCommon(const CommonChanges& changes) = 0;

    // The pickers' dialog; without one, asking to pick does nothing.
    void setFilePicker(std::shared_ptr<FilePicker> picker) { m_filePicker = std::move(picker); }

    // The shared fields as they are now (views read them through adapters).
    const ChatCommonState& common() const { return commonState(); }

    // Members first in this order, then everyone else: among those, a name
    // that starts with the query, then one with a word that does, then the rest.
    static QList<UserEntity> rankMentions(QList<UserEntity> users, const QList<qint64>& members,
                                          const QString& query = {});

protected:
    ChatCubitMixin(ChatMixinDependencies dependencies, ConversationTimings timings);

    // Called once by the holder's constructor.
    void attachHolder(CubitBase* holder);
    virtual const ChatCommonState& commonState() const = 0;
    // Changes the shared part of the holder's state in place and emits it
    // (an upload error stays unless the change clears it).
    virtual void updateCommon(const std::function<void(ChatCommonState&)>& change) = 0;
    // A conversation opens: it belongs to the current organization.
    void openInCurrentOrganization();
    // Sends a built request with the conversation's organization's writer;
    // the finished uploads go with it. It shows as "sending" in the list
    // until the server's copy arrives. Fails with the HTTP error of a
    // refusal; a send left unanswered (time-out, cut connection, a gateway's
    // 5xx) is not a refusal: the conversation is looked at once the server
    // answers again, and only a message found missing shows as failed.
    QCoro::Task<void> sendCommon(SendMessageRequestEntity request, QString where, bool fromComposer = true);
    // The own message event of a send of this program: its echo goes. An
    // event or page may also bring the server's copy of a message this
    // program already shows from its reply: the holder replaces it.
    void takeOwnEcho(const MessageEventEntity& event);
    // Whether a send to that place belongs to the open conversation.
    virtual bool showsSend(const SendMessageRequestEntity& request) const = 0;
    // The open conversation's narrow (throws when none is open).
    virtual QList<MessageNarrowEntity> sendNarrow() const = 0;
    // The organization's event queue, when its connection has one.
    virtual std::optional<QString> eventQueueOf(const OrganizationRef& organization) const = 0;
    virtual std::optional<qint64> ownUserId() const = 0;
    // The open conversation's echoes again (it opened, or its place changed).
    void refreshOutbox();
    ConversationWriters writers() const;
    // The conversation's member ids, which rank the mention suggestions.
    virtual QList<qint64> mentionMembers() const = 0;

    // Another organization became current: nothing of the composer or the
    // mention list may cross over, and a read batch kept for the new one
    // goes out.
    void onOrganizationChangedCommon();
    // Messages moved to another topic or channel (the loaded ones already
    // carry their new place): the holder drops those that left and fetches
    // those that came.
    virtual void onMessagesMoved(const UpdateMessageEventEntity& move) { Q_UNUSED(move) }
    // The holder closes: the pending batch of the selected organization goes at once.
    void flushReadMarks();
    // An event of this organization may touch the open conversation.
    static bool isSelectedOrganization(qint64 organizationId);
    // Whether a message with this id is loaded.
    bool isLoaded(qint64 messageId) const;

private:
    struct UploadBatch {
        std::exception_ptr firstFailure;
    };

    QCoro::Task<void> uploadImagesAsync(std::optional<QList<ImageFileReference>> droppedImages,
                                        std::optional<QList<PickedFile>> droppedPlatformImages);
    static QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> uploads);
    // Adds the entry, then starts the upload without waiting for it.
    QCoro::Task<void> startUpload(const PickedFile& file, UploadFileType type, std::shared_ptr<UploadBatch> batch);
    QCoro::Task<void> uploadSingleFileCommon(QString localId, PickedFile file, UploadFileType type,
                                             std::shared_ptr<UploadBatch> batch);
    void updateProgress(const QString& localId, qint64 bytesSent, qint64 total);
    void replaceWithUploaded(const QString& localId, const UploadedFileEntity& uploaded);
    void cancelAllUploads();
    void sendMarkAsReadCommon();
    void restartReadTimer();
    // A send whose reply never came: the conversation is read again (with
    // growing pauses while the server stays out of reach) for the server's
    // copy.
    QCoro::Task<void> confirmSend(QString localId, QString where);
    // The server has the message under `id`: the echo becomes a message of
    // the list (its rendering local until the server's copy replaces it).
    void delivered(const QString& localId, qint64 id);
    void failedToArrive(const QString& localId);
    // A refused send leaves no echo.
    void dropEcho(const QString& localId);

    ChatMixinDependencies m_deps;
    ConversationTimings m_timings;
    std::shared_ptr<FilePicker> m_filePicker;
    QPointer<CubitBase> m_holder;
    QTimer* m_readTimer = nullptr;
    std::map<QString, std::shared_ptr<HttpCancelToken>> m_cancelTokens;
    struct ReadBatch {
        OrganizationRef organization;
        OrderedIdSet ids;
    };
    ConversationWriters writersOf(const OrganizationRef& organization) const;
    // Whether a batch can go now: to its own organization, or, without
    // per-organization writers, only while it is the current one.
    bool canSend(const OrganizationRef& organization) const;

    // Read marks wait per organization (by base URL): a batch goes only
    // where it was collected.
    std::map<QString, ReadBatch> m_pendingReads;
    OrganizationRef m_openedIn;
    // The time part of the last upload id given out: every id is new.
    qint64 m_lastUploadMicros = 0;
    std::optional<qint64> m_mentionsOrganization;
    ConversationOutbox m_outbox;
};
