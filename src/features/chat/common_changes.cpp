/*
 * Copies the fields that are set onto the state and leaves the others, so a list is emptied by
 * passing an empty list, not an absent one.
 */
#include "features/chat/common_changes.h"

void CommonChanges::applyTo(ChatCommonState& state) const
{
    if (messages)
        state.messages = *messages;
    if (uploadedFiles)
        state.uploadedFiles = *uploadedFiles;
    // Assigned without a presence check; with one, an old error would stay in the state.
    state.uploadFileError = uploadFileError;
    state.uploadFileErrorName = uploadFileErrorName;
    if (editingAttachments)
        state.editingAttachments = *editingAttachments;
    if (isEdited)
        state.isEdited = *isEdited;
    if (showMentionPopup)
        state.showMentionPopup = *showMentionPopup;
    if (suggestedMentions)
        state.suggestedMentions = *suggestedMentions;
    if (filteredSuggestedMentions)
        state.filteredSuggestedMentions = *filteredSuggestedMentions;
    if (isSuggestionsPending)
        state.isSuggestionsPending = *isSuggestionsPending;
}
