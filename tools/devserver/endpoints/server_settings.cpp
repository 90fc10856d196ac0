/*
 * Answers a client that has not signed in yet: where the organization lives, what it is called and
 * how to log in. One route handler builds the whole reply anew for each request out of fixed
 * values, the version constants and the organization the server holds, so a change to the
 * organization shows in the next reply. Nothing is stored here and the handler changes no state.
 */
#include "devserver/dev_server.h"
#include "devserver/endpoints/endpoints.h"
#include "devserver/server_version.h"

#include <QJsonArray>

namespace devserver {

// GET /server_settings: the public settings of the organization; no auth.
void addServerSettings(Router& router)
{
    router.add("GET", QStringLiteral("/server_settings"), Access::Public, [](const ExchangePtr& exchange) {
        DevServer& server = exchange->server();
        const Organization& organization = server.organization();
        // Password is the one method switched on in this map. The SSO login is not listed here; it
        // goes into the separate external list built next.
        const QJsonObject methods{{QStringLiteral("password"), true},   {QStringLiteral("dev"), false},
                                  {QStringLiteral("email"), false},     {QStringLiteral("ldap"), false},
                                  {QStringLiteral("remoteuser"), false}, {QStringLiteral("github"), false},
                                  {QStringLiteral("azuread"), false},   {QStringLiteral("gitlab"), false},
                                  {QStringLiteral("apple"), false},     {QStringLiteral("google"), false},
                                  {QStringLiteral("saml"), false},      {QStringLiteral("openid connect"), false}};
        // Signed in through the browser; the login page is relative, as real servers send it.
        const QJsonObject externalMethod{{QStringLiteral("name"), QStringLiteral("halvory")},
                                         {QStringLiteral("display_name"), QStringLiteral("Halvory SSO")},
                                         {QStringLiteral("display_icon"), QJsonValue()},
                                         {QStringLiteral("login_url"), QString::fromLatin1(browserLoginPath)},
                                         {QStringLiteral("signup_url"), QStringLiteral("/accounts/register/social/halvory")}};
        // The same address goes out under both realm_uri and realm_url, so a client may read
        // either key. The icon is joined to the address with nothing in between, so realmIcon has
        // to bring its own leading slash.
        exchange->respond(Response::success({
            {QStringLiteral("authentication_methods"), methods},
            {QStringLiteral("external_authentication_methods"), QJsonArray{externalMethod}},
            {QStringLiteral("zulip_feature_level"), zulipFeatureLevel},
            {QStringLiteral("zulip_version"), QString::fromLatin1(zulipVersion)},
            {QStringLiteral("zulip_merge_base"), QString::fromLatin1(zulipMergeBase)},
            {QStringLiteral("push_notifications_enabled"), false},
            {QStringLiteral("is_incompatible"), false},
            {QStringLiteral("email_auth_enabled"), true},
            {QStringLiteral("require_email_format_usernames"), true},
            {QStringLiteral("realm_uri"), server.url()},
            {QStringLiteral("realm_url"), server.url()},
            {QStringLiteral("realm_name"), organization.realmName},
            {QStringLiteral("realm_icon"), server.url() + organization.realmIcon},
            {QStringLiteral("realm_description"), organization.realmDescription},
            {QStringLiteral("realm_web_public_access_enabled"), false},
        }));
    });
    // The handler reads no parameters, hence the empty list; a parameter it starts to read needs
    // its name added here.
    router.accepts("GET", QStringLiteral("/server_settings"), {});
}

} // namespace devserver
