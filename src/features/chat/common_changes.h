#pragma once

#include "features/chat/chat_common_state.h"

// The changes one shared operation emits. A field left absent keeps its
// value, except the upload error and its file name: every state emitted
// through these changes clears a pending upload error unless it sets one.
struct CommonChanges {
    std::optional<QList<MessageEntity>> messages;
    std::optional<QList<ComposerUpload>> uploadedFiles;
    std::optional<QString> uploadFileError;
    std::optional<QString> uploadFileErrorName;
    std::optional<QList<EditingAttachment>> editingAttachments;
    std::optional<bool> isEdited;
    std::optional<bool> showMentionPopup;
    std::optional<QList<UserEntity>> suggestedMentions;
    std::optional<QList<UserEntity>> filteredSuggestedMentions;
    std::optional<bool> isSuggestionsPending;

    void applyTo(ChatCommonState& state) const;
};
