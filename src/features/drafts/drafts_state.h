#pragma once

#include "domain/drafts/entities/draft_entity.h"

#include <QList>
#include <optional>

// The current organization's drafts, in the server's order, and the draft
// being edited or deleted at the moment (its card shows as busy).
struct DraftsState {
    QList<DraftEntity> drafts;
    std::optional<qint64> pendingDraftId;
    // Texts the server has not taken yet (a save or edit that met an outage),
    // newest per conversation; sent again until it does. An entry with an id
    // edits that draft, one without creates it.
    QList<DraftEntity> unsaved;
    // The last load of the list failed; the last good list stays beside it.
    bool loadFailed = false;

    bool operator==(const DraftsState&) const = default;
};
