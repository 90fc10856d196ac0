#pragma once

#include <memory>

class FolderMembershipRepository;

// Handed to the chat list; has no operation.
class RemoveAllMembershipsForFolderUseCase {
public:
    explicit RemoveAllMembershipsForFolderUseCase(std::shared_ptr<FolderMembershipRepository> repository) : m_repository(std::move(repository)) {}

private:
    std::shared_ptr<FolderMembershipRepository> m_repository;
};
