/*
 * Wires services, folders, folder items and pinned chats, from remote and local sources through
 * repositories to use cases. Unlike the chat server sources, the remote sources here are tied to
 * an organization: when one is built it takes that organization's client and base URL through
 * selectedContext and keeps them. With organization A selected, a new GetFoldersUseCase gets a
 * source for A; after a switch to B it still speaks to A, and the next one asked for speaks to B.
 * The local sources come from registerLocalStore.
 */
#include "app/registrations/extension_api_registrations.h"

#include "app/registrations/register_use_case.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/organization_contexts.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/folder_local_data_source.h"
#include "data/all_chats/datasources/folder_membership_local_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/datasources/pinned_chats_local_data_source.h"
#include "data/all_chats/repositories_impl/folder_membership_repository_impl.h"
#include "data/all_chats/repositories_impl/folder_repository_impl.h"
#include "data/all_chats/repositories_impl/pinned_chats_repository_impl.h"
#include "data/corvane/datasources/corvane_services_data_source_impl.h"
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"
#include "domain/all_chats/usecases/add_folder_use_case.h"
#include "domain/all_chats/usecases/delete_folder_use_case.h"
#include "domain/all_chats/usecases/get_all_folders_items_use_case.h"
#include "domain/all_chats/usecases/get_folder_ids_for_chat_use_case.h"
#include "domain/all_chats/usecases/get_folders_use_case.h"
#include "domain/all_chats/usecases/get_members_for_folder_use_case.h"
#include "domain/all_chats/usecases/get_pinned_chats_use_case.h"
#include "domain/all_chats/usecases/pin_chat_use_case.h"
#include "domain/all_chats/usecases/remove_all_memberships_for_folder_use_case.h"
#include "domain/all_chats/usecases/set_folders_for_chat_use_case.h"
#include "domain/all_chats/usecases/unpin_chat_use_case.h"
#include "domain/all_chats/usecases/update_folder_use_case.h"
#include "domain/all_chats/usecases/update_pinned_chat_order_use_case.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"
#include "domain/corvane/usecases/get_services_use_case.h"

namespace {

// The context of the organization selected now: what is made from here keeps
// to it through later switches. With none selected, a client whose requests
// name no server and are refused unsent.
OrganizationContext selectedContext(DependencyContainer& c)
{
    // The selection is read at the moment of the call, so the time at which an object is built
    // decides which organization it belongs to.
    OrganizationContext context = c.get<OrganizationContexts>()->contextFor(OrganizationRef::current());
    // Just the client is replaced. The organization stays as contextFor returned it, so a source
    // built from this context takes its base URL from there in either case.
    if (!context.client)
        context.client = c.get<HttpClient>();
    return context;
}

} // namespace

void registerExtensionApi(DependencyContainer& c)
{
    // Each is made for the organization selected when it is made (a page
    // leases its holder, and with it these, when it opens). The messenger
    // takes its own per organization instead (messengerReadersFor).
    c.registerFactory<FoldersRemoteDataSource>([](DependencyContainer& c) {
        // The context is taken once and both arguments come from it, so the client and the base
        // URL belong to the same organization. Two separate lookups would not promise that.
        const OrganizationContext context = selectedContext(c);
        return std::make_shared<FoldersRemoteDataSource>(context.client, context.organization.baseUrl);
    });
    // Looks up the context for itself, so it does not rely on a FoldersRemoteDataSource having
    // been made before it.
    c.registerFactory<FolderItemsRemoteDataSource>([](DependencyContainer& c) {
        const OrganizationContext context = selectedContext(c);
        return std::make_shared<FolderItemsRemoteDataSource>(context.client, context.organization.baseUrl);
    });
    // The services source follows the same rule, but is registered under its interface, while the
    // two folder sources above are registered as concrete classes.
    c.registerFactory<CorvaneServicesDataSource>([](DependencyContainer& c) {
        const OrganizationContext context = selectedContext(c);
        return std::make_shared<CorvaneServicesDataSourceImpl>(context.client, context.organization.baseUrl);
    });
    // Building the repository also builds its source, so asking for a services use case is what
    // fixes the organization.
    c.registerFactory<CorvaneServicesRepository>([](DependencyContainer& c) {
        return std::make_shared<CorvaneServicesRepositoryImpl>(c.get<CorvaneServicesDataSource>());
    });
    // Takes the local membership source beside the folder sources, so one repository reaches both
    // the stored folders and the stored records of which chats they hold.
    c.registerFactory<FolderRepository>([](DependencyContainer& c) {
        return std::make_shared<FolderRepositoryImpl>(c.get<FolderLocalDataSource>(), c.get<FoldersRemoteDataSource>(),
                                                      c.get<FolderMembershipLocalDataSource>());
    });
    // Needs two remote sources, one for folder items and one for folders. Both are built within
    // this one lookup, each reading the selected organization for itself, so they agree as long as
    // the selection does not change in between.
    c.registerFactory<FolderMembershipRepository>([](DependencyContainer& c) {
        return std::make_shared<FolderMembershipRepositoryImpl>(c.get<FolderItemsRemoteDataSource>(),
                                                                c.get<FoldersRemoteDataSource>(),
                                                                c.get<FolderMembershipLocalDataSource>());
    });
    c.registerLazySingleton<PinnedChatsRepository>([](DependencyContainer& c) {
        return std::make_shared<PinnedChatsRepositoryImpl>(c.get<FolderItemsRemoteDataSource>(),
                                                           c.get<PinnedChatsLocalDataSource>());
    });
    // Each pair names a use case and the repository it is built on. The repository is looked up
    // when the use case is made, so these lines may stand before or after the registrations they
    // refer to.
    registerUseCase<GetServicesUseCase, CorvaneServicesRepository>(c);
    registerUseCase<GetServiceByIdUseCase, CorvaneServicesRepository>(c);
    // Changes to the folders themselves go through FolderRepository.
    registerUseCase<GetFoldersUseCase, FolderRepository>(c);
    registerUseCase<AddFolderUseCase, FolderRepository>(c);
    registerUseCase<UpdateFolderUseCase, FolderRepository>(c);
    registerUseCase<DeleteFolderUseCase, FolderRepository>(c);
    // Which chats are in which folder is the task of FolderMembershipRepository, including the
    // removal of all memberships of a folder. That is a use case apart from DeleteFolderUseCase,
    // which rests on the other repository.
    registerUseCase<GetAllFoldersItemsUseCase, FolderMembershipRepository>(c);
    registerUseCase<GetFolderIdsForChatUseCase, FolderMembershipRepository>(c);
    registerUseCase<SetFoldersForChatUseCase, FolderMembershipRepository>(c);
    registerUseCase<GetMembersForFolderUseCase, FolderMembershipRepository>(c);
    registerUseCase<RemoveAllMembershipsForFolderUseCase, FolderMembershipRepository>(c);
    // The four pin use cases share the single PinnedChatsRepository, so reading, pinning,
    // unpinning and reordering work on the same object.
    registerUseCase<GetPinnedChatsUseCase, PinnedChatsRepository>(c);
    registerUseCase<PinChatUseCase, PinnedChatsRepository>(c);
    registerUseCase<UnpinChatUseCase, PinnedChatsRepository>(c);
    registerUseCase<UpdatePinnedChatOrderUseCase, PinnedChatsRepository>(c);
}
