#pragma once

#include "domain/common/entities/response_entity.h"
#include "domain/drafts/entities/draft_entity.h"

#include <QList>

// The request and reply records of the drafts endpoints.

struct CreateDraftsRequestEntity {
    QList<DraftEntity> drafts;
};

// The new drafts' ids are not kept: they are known after the next load.
struct CreateDraftsResponseEntity : ResponseEntity {};

struct EditDraftRequestEntity {
    qint64 id = 0;
    DraftEntity draft;
};

struct GetDraftsResponseEntity : ResponseEntity {
    QList<DraftEntity> drafts;  // server order
};
