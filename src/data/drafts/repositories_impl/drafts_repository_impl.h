/*
 * Declares the drafts repository that works on top of a remote data source and exposes domain
 * entities only.
 */
#pragma once

#include "domain/drafts/repositories/drafts_repository.h"

#include <memory>

/* A forward declaration is enough for the shared pointer and keeps the DTO headers out of this
   one. */
class DraftsRemoteDataSource;

class DraftsRepositoryImpl : public DraftsRepository {
public:
    explicit DraftsRepositoryImpl(std::shared_ptr<DraftsRemoteDataSource> dataSource);

    QCoro::Task<GetDraftsResponseEntity> getDrafts() override;
    QCoro::Task<CreateDraftsResponseEntity> createDrafts(CreateDraftsRequestEntity request) override;
    QCoro::Task<void> editDraft(EditDraftRequestEntity request) override;
    QCoro::Task<void> deleteDraft(qint64 id) override;

private:
    /* Shared ownership keeps the source alive as long as this repository. */
    std::shared_ptr<DraftsRemoteDataSource> m_dataSource;
};
