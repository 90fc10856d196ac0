#pragma once

#include <memory>

class FolderMembershipRepository;

// Registered beside the other folder use cases but called by nothing and
// handed to no holder: a folder's members reach the chat list through
// GetAllFoldersItemsUseCase, in one request for all folders. It stays as the
// named place for a one-folder member read, which the folder-items endpoint
// offers; it gets its operation when a caller needs that.
class GetMembersForFolderUseCase {
public:
    explicit GetMembersForFolderUseCase(std::shared_ptr<FolderMembershipRepository> repository) : m_repository(std::move(repository)) {}

private:
    std::shared_ptr<FolderMembershipRepository> m_repository;
};
