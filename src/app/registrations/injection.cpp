/*
 * Fills the container by calling the register function of each module in turn. Registration mostly
 * stores lambdas, so modules may refer to types that a later one registers; order matters for what
 * is built during registration. The preference store is awaited near the start for that reason,
 * and the rest follows once it is in place. The container is not complete until the returned task
 * has finished.
 */
#include "app/registrations/injection.h"

#include "app/registrations/accounts_registrations.h"
#include "app/registrations/app_wide_holders_registrations.h"
#include "app/registrations/channels_and_drafts_registrations.h"
#include "app/registrations/chat_server_registrations.h"
#include "app/registrations/core_registrations.h"
#include "app/registrations/conversation_registrations.h"
#include "app/registrations/extension_api_registrations.h"
#include "app/registrations/holders_registrations.h"
#include "app/registrations/local_store_registrations.h"
#include "app/registrations/message_actions_registrations.h"
#include "app/registrations/media_registrations.h"
#include "app/registrations/message_content_registrations.h"
#include "app/registrations/messenger_parts_registrations.h"
#include "app/registrations/messenger_registrations.h"
#include "app/registrations/notifications_registrations.h"
#include "app/registrations/organization_holders_registrations.h"
#include "app/registrations/platform_registrations.h"
#include "app/registrations/real_time_registrations.h"
#include "app/registrations/updater_registrations.h"
#include "app/registrations/secondary_pages_registrations.h"
#include "app/registrations/settings_screens_registrations.h"
#include "app/registrations/message_list_registrations.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"

// The container is passed by reference and used again after the co_await, so it must stay alive
// until the task ends. The preferences pointer is taken by value, so the coroutine holds its own
// share across the wait.
QCoro::Task<void> configureDependencies(DependencyContainer& container,
                                        std::shared_ptr<PreferencesStore> preferences)
{
    // Can run before the preference store is there, since it stores lambdas and builds nothing.
    registerCore(container);
    // The one asynchronous entry: awaited before anything that is built
    // during registration. A copy, since QCoro's co_return moves from an
    // lvalue of another type.
    co_await container.registerSingletonAsync<PreferencesStore>(
        [preferences](DependencyContainer&) -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            // Hands back the store that was passed in, so the container and the start-up code
            // share one instance.
            co_return std::shared_ptr<PreferencesStore>(preferences);
        });
    // From here on an object built during registration can ask for PreferencesStore.
    registerPlatform(container);
    registerLocalStore(container);
    registerChatServer(container);
    registerChannelsAndDrafts(container);
    registerExtensionApi(container);
    registerAccounts(container);
    registerOrganizationHolders(container);
    registerRealTime(container);
    // Registers the HttpClient that the chat server and channel sources above look up. They can
    // come first because their lambdas have not run yet.
    registerHolders(container);
    registerConversations(container);
    registerMessenger(container);
    registerMessageActions(container);
    registerMessageContent(container);
    registerUpdater(container);
    registerMessengerParts(container);
    // Builds the log holder at once, which needs the AppLogger from registerCore, so it must stay
    // after that call.
    registerAppWideHolders(container);
    registerNotifications(container);
    registerSecondaryPages(container);
    registerMedia(container);
    registerSettingsScreens(container);
    registerMessageList(container);
}
