#include "app/registrations/organization_writers.h"

#include "core/http_adapters/http_client.h"
#include "core/http_adapters/organization_pin.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "domain/messages/usecases/upload_file_use_case.h"

ConversationWritersFor conversationWritersFor(std::shared_ptr<HttpClient> shared)
{
    auto clients = std::make_shared<PinnedHttpClients>(std::move(shared));
    return [clients](const OrganizationRef& organization) {
        const std::shared_ptr<HttpClient> client = clients->clientFor(organization.baseUrl);
        auto messages = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(client),
                                                                 std::make_shared<UsersRemoteDataSourceImpl>(client));
        return ConversationWriters{std::make_shared<SendMessageUseCase>(messages),
                                   std::make_shared<UpdateMessageUseCase>(messages),
                                   std::make_shared<UpdateMessagesFlagsUseCase>(messages),
                                   std::make_shared<UploadFileUseCase>(messages)};
    };
}

DraftWritersFor draftWritersFor(std::shared_ptr<HttpClient> shared)
{
    auto clients = std::make_shared<PinnedHttpClients>(std::move(shared));
    return [clients](const OrganizationRef& organization) {
        const std::shared_ptr<HttpClient> client = clients->clientFor(organization.baseUrl);
        auto drafts = std::make_shared<DraftsRepositoryImpl>(std::make_shared<DraftsRemoteDataSourceImpl>(client));
        return DraftWriters{std::make_shared<CreateDraftsUseCase>(drafts), std::make_shared<GetDraftsUseCase>(drafts),
                            std::make_shared<DeleteDraftUseCase>(drafts), std::make_shared<EditDraftUseCase>(drafts)};
    };
}
