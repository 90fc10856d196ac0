#pragma once

namespace devserver {

class Router;

// Every endpoint is one function in its own file that adds its routes; a
// new endpoint adds its function here and to registerEndpoints.
void addExtensionApi(Router& router);
void addFetchApiKey(Router& router);
void addServerSettings(Router& router);
void addMessagesEndpoints(Router& router);
void addUsersEndpoints(Router& router);
void addUploadEndpoints(Router& router);
void addChannelsEndpoints(Router& router);
void addDraftsEndpoints(Router& router);
void addEventsEndpoints(Router& router);

void registerEndpoints(Router& router);

} // namespace devserver
