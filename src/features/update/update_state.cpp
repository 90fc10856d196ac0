/*
 * Derives each new updater state from the old one by copying it whole and overwriting just the
 * fields that the change sets.
 */
#include "features/update/update_state.h"

namespace {

// For a nullable field T is itself an optional, so a set change that holds an empty value passes
// the test and clears the field.
template <typename T>
void apply(T& field, const std::optional<T>& change)
{
    if (change)
        field = *change;
}

} // namespace

// A field added to the state needs its own line here, or changes to it are silently ignored.
UpdateState UpdateState::copyWith(const UpdateStateChange& change) const
{
    UpdateState next = *this;
    apply(next.status, change.status);
    apply(next.isUpdateRequired, change.isUpdateRequired);
    apply(next.isNewUpdateAvailable, change.isNewUpdateAvailable);
    apply(next.currentVersion, change.currentVersion);
    apply(next.actualVersion, change.actualVersion);
    apply(next.errorMessage, change.errorMessage);
    apply(next.versionConfigEntity, change.versionConfigEntity);
    apply(next.operationStatus, change.operationStatus);
    apply(next.downloadedBytes, change.downloadedBytes);
    apply(next.totalBytes, change.totalBytes);
    apply(next.selectedVersion, change.selectedVersion);
    apply(next.updateError, change.updateError);
    apply(next.isUpdateSecured, change.isUpdateSecured);
    return next;
}
