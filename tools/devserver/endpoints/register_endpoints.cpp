/*
 * Fills one router with the server's endpoints: the caller's router goes by reference to each add
 * function in turn, and nothing is kept here between calls.
 */
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/update_host.h"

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
    addUpdateHostEndpoints(router);
}

} // namespace devserver
