/*
 * Wires two separate chains, one for channels and one for drafts, each running from use case to
 * repository to remote data source to HttpClient. The lambdas only look things up when a type is
 * asked for, which is why HttpClient can be registered later, by registerHolders. The sources and
 * repositories are factories, so they are made anew for whoever asks, while the HttpClient at the
 * end of both chains is one shared instance.
 */
#include "app/registrations/channels_and_drafts_registrations.h"

#include "app/registrations/register_use_case.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/http_adapters/http_client.h"
#include "data/channels/datasources/channels_data_source_impl.h"
#include "data/channels/repositories_impl/channels_repository_impl.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "domain/channels/usecases/create_channel_use_case.h"
#include "domain/channels/usecases/get_channel_by_id_use_case.h"
#include "domain/channels/usecases/get_channel_members_use_case.h"
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"
#include "domain/channels/usecases/get_topics_use_case.h"
#include "domain/channels/usecases/update_subscription_settings_use_case.h"
#include "domain/channels/usecases/update_topic_muting_use_case.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"

void registerChannelsAndDrafts(DependencyContainer& c)
{
    // Registered under the interface and built as the Impl class, so code that asks for the source
    // does not depend on the implementation.
    c.registerFactory<ChannelsDataSource>(
        [](DependencyContainer& c) { return std::make_shared<ChannelsDataSourceImpl>(c.get<HttpClient>()); });
    c.registerFactory<ChannelsRepository>(
        [](DependencyContainer& c) { return std::make_shared<ChannelsRepositoryImpl>(c.get<ChannelsDataSource>()); });
    c.registerFactory<DraftsRemoteDataSource>(
        [](DependencyContainer& c) { return std::make_shared<DraftsRemoteDataSourceImpl>(c.get<HttpClient>()); });
    c.registerFactory<DraftsRepository>(
        [](DependencyContainer& c) { return std::make_shared<DraftsRepositoryImpl>(c.get<DraftsRemoteDataSource>()); });
    // The first type is the use case, the second the repository it is built on. Asking for
    // CreateChannelUseCase thus builds a ChannelsRepositoryImpl, which in turn builds a
    // ChannelsDataSourceImpl around the shared client.
    registerUseCase<CreateChannelUseCase, ChannelsRepository>(c);
    registerUseCase<GetChannelByIdUseCase, ChannelsRepository>(c);
    registerUseCase<GetChannelMembersUseCase, ChannelsRepository>(c);
    registerUseCase<GetSubscribedChannelsUseCase, ChannelsRepository>(c);
    registerUseCase<GetTopicsUseCase, ChannelsRepository>(c);
    registerUseCase<UpdateSubscriptionSettingsUseCase, ChannelsRepository>(c);
    registerUseCase<UpdateTopicMutingUseCase, ChannelsRepository>(c);
    // From here on the use cases rest on DraftsRepository. The drafts holder takes these four from
    // the container when it is first built.
    registerUseCase<CreateDraftsUseCase, DraftsRepository>(c);
    registerUseCase<DeleteDraftUseCase, DraftsRepository>(c);
    registerUseCase<EditDraftUseCase, DraftsRepository>(c);
    registerUseCase<GetDraftsUseCase, DraftsRepository>(c);
}
