#pragma once

namespace devserver {

class Router;

// The login page of the one external sign-in method the server offers.
inline constexpr auto browserLoginPath = "/accounts/login/social/halvory";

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
void addTypingEndpoints(Router& router);
void addBrowserLoginEndpoints(Router& router);

void registerEndpoints(Router& router);

} // namespace devserver
