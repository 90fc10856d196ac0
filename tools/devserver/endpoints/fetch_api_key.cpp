/*
 * Registers the public login route, which trades a username and password for the user's API key.
 * Each check that fails ends the handler at once, so one request gets one reply.
 */
#include "devserver/dev_server.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/endpoints/request_params.h"

namespace devserver {

// POST /fetch_api_key: username (e-mail) and password for the API key.
void addFetchApiKey(Router& router)
{
    router.add("POST", QStringLiteral("/fetch_api_key"), Access::Public, [](const ExchangePtr& exchange) {
        const auto username = requireParam(*exchange, QStringLiteral("username"));
        // Read only when the username was found, so a request lacking both gets a single error
        // reply.
        const auto password = username ? requireParam(*exchange, QStringLiteral("password")) : std::nullopt;
        if (!username || !password)
            return;
        User* user = exchange->server().organization().userByEmail(*username);
        // An unknown e-mail and a wrong password share one reply, which therefore doesn't tell
        // which of them was wrong.
        if (!user || user->password != *password) {
            exchange->respond(Response::error(401, QStringLiteral("Your username or password is incorrect"),
                                              QStringLiteral("AUTHENTICATION_FAILED")));
            return;
        }
        // Tested after the password, so only a caller who gave the right one learns that the
        // account is deactivated.
        if (!user->isActive) {
            exchange->respond(Response::error(401, QStringLiteral("Account is deactivated"),
                                              QStringLiteral("USER_DEACTIVATED")));
            return;
        }
        exchange->respond(Response::success({{QStringLiteral("api_key"), user->apiKey},
                                             {QStringLiteral("email"), user->email},
                                             {QStringLiteral("user_id"), user->id}}));
    });
    router.accepts("POST", QStringLiteral("/fetch_api_key"), {QStringLiteral("username"), QStringLiteral("password")});
}

} // namespace devserver
