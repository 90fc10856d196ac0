#pragma once

#include "core/config/organization_ref.h"

#include <functional>
#include <memory>

class CreateDraftsUseCase;
class DeleteDraftUseCase;
class EditDraftUseCase;
class GetDraftsUseCase;

// The drafts endpoints of one organization.
struct DraftWriters {
    std::shared_ptr<CreateDraftsUseCase> create;
    std::shared_ptr<GetDraftsUseCase> get;
    std::shared_ptr<DeleteDraftUseCase> remove;
    std::shared_ptr<EditDraftUseCase> edit;
};

// The drafts endpoints whose requests go to that organization, whichever is current.
using DraftWritersFor = std::function<DraftWriters(const OrganizationRef&)>;
