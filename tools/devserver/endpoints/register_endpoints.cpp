#include "devserver/endpoints/endpoints.h"

namespace devserver {

void registerEndpoints(Router& router)
{
    addExtensionApi(router);
    addFetchApiKey(router);
    addServerSettings(router);
    addMessagesEndpoints(router);
    addUsersEndpoints(router);
    addUploadEndpoints(router);
    addChannelsEndpoints(router);
    addDraftsEndpoints(router);
    addEventsEndpoints(router);
    addTypingEndpoints(router);
    addBrowserLoginEndpoints(router);
}

} // namespace devserver
