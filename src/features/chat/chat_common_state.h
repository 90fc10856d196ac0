#pragma once

#include "domain/messages/entities/editing_attachment.h"
#include "domain/messages/entities/message_entity.h"
#include "domain/users/entities/user_entity.h"
#include "features/chat/composer_upload.h"

#include <QList>
#include <QString>
#include <optional>

// The fields both conversation states share and the conversation core
// reads and writes: the loaded messages and their paging, the composer's
// attachments, the attachments of a message under edit and the mention
// suggestions.
struct ChatCommonState {
    QList<MessageEntity> messages;
    // The oldest loaded message: the anchor of the next older page.
    std::optional<qint64> lastMessageId;
    bool isLoadingMore = false;
    bool isAllMessagesLoaded = false;
    std::optional<qint64> myUserId;
    QList<ComposerUpload> uploadedFiles;
    std::optional<QString> uploadFileError;
    std::optional<QString> uploadFileErrorName;
    QList<EditingAttachment> editingAttachments;
    bool isEdited = false;
    bool showMentionPopup = false;
    QList<UserEntity> suggestedMentions;
    QList<UserEntity> filteredSuggestedMentions;
    bool isSuggestionsPending = false;
    // A send, edit or quote is in progress.
    bool isMessagePending = false;
    // The open conversation's own messages on their way or known lost,
    // shown after the loaded ones (see ConversationOutbox).
    QList<MessageEntity> outbox;

    friend bool operator==(const ChatCommonState& a, const ChatCommonState& b)
    {
        return a.messages == b.messages && a.lastMessageId == b.lastMessageId && a.isLoadingMore == b.isLoadingMore
            && a.isAllMessagesLoaded == b.isAllMessagesLoaded && a.myUserId == b.myUserId
            && sameUploads(a.uploadedFiles, b.uploadedFiles)
            && a.uploadFileError == b.uploadFileError && a.uploadFileErrorName == b.uploadFileErrorName
            && a.editingAttachments == b.editingAttachments && a.isEdited == b.isEdited
            && a.showMentionPopup == b.showMentionPopup && a.suggestedMentions == b.suggestedMentions
            && a.filteredSuggestedMentions == b.filteredSuggestedMentions
            && a.isSuggestionsPending == b.isSuggestionsPending && a.isMessagePending == b.isMessagePending
            && a.outbox == b.outbox;
    }
};
