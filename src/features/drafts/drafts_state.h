#pragma once

#include "domain/drafts/entities/draft_entity.h"

#include <QList>
#include <optional>

// The current organization's drafts, in the server's order, and the draft
// being edited or deleted at the moment (its card shows as busy).
struct DraftsState {
    QList<DraftEntity> drafts;
    std::optional<qint64> pendingDraftId;

    bool operator==(const DraftsState&) const = default;
};
