#include "devserver/dev_server.h"
#include "devserver/endpoints/browser_login_store.h"
#include "devserver/endpoints/endpoints.h"

namespace devserver {

namespace {

constexpr auto htmlType = "text/html; charset=utf-8";

Response page(int status, const QString& title, const QString& body)
{
    const QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body>\n<h1>%1</h1>\n%2\n</body></html>\n")
                             .arg(title.toHtmlEscaped(), body);
    return Response::text(status, html.toUtf8(), htmlType);
}

// The login page of the external method. No identity provider stands behind
// it: tests mint the code themselves; the demo program mints it here.
void loginPage(const ExchangePtr& exchange)
{
    BrowserLoginStore& store = BrowserLoginStore::of(exchange->server());
    const Request& request = exchange->request();
    store.recordAttempt({request.param(QStringLiteral("next")).value_or(QString()),
                         request.param(QStringLiteral("desktop_flow_otp")).value_or(QString())});
    if (!store.mintOnLoginPage) {
        exchange->respond(page(200, QStringLiteral("Halvory SSO"),
                               QStringLiteral("<p>Signing in to Halvory Demo.</p>")));
        return;
    }
    const std::optional<QString> code = store.mintLoginCodeForLastAttempt();
    if (!code) {
        exchange->respond(page(400, QStringLiteral("Halvory SSO"),
                               QStringLiteral("<p>This sign-in link is not valid. Start again from Halvory.</p>")));
        return;
    }
    Q_EMIT store.codeShownOnLoginPage(*code);
    exchange->respond(page(200, QStringLiteral("Halvory SSO"),
                           QStringLiteral("<p>Paste this code into Halvory:</p>\n<pre id=\"login-code\">%1</pre>")
                               .arg(code->toHtmlEscaped())));
}

// Exchanges an unused login token for a web session: the session and CSRF
// cookies and a redirect to the home page.
void subdomainLogin(const ExchangePtr& exchange)
{
    DevServer& server = exchange->server();
    const QString token = exchange->request().pathParameters.value(QStringLiteral("token"));
    const std::optional<qint64> userId = BrowserLoginStore::of(server).takeToken(token);
    const User* user = userId ? server.organization().userById(*userId) : nullptr;
    if (!user || !user->isActive) {
        exchange->respond(page(403, QStringLiteral("Forbidden"),
                               QStringLiteral("<p>Invalid or expired login session.</p>")));
        return;
    }
    const Session session = server.organization().createSession(user->id);
    Response response = Response::text(302, QByteArray(), htmlType);
    response.setHeader("Location", "/");
    // Two headers of the same name: setHeader would keep only the last.
    response.headers.append({"Set-Cookie", "__Host-csrftoken=" + session.csrfToken.toLatin1()
                                               + "; Path=/; Secure; SameSite=Lax"});
    response.headers.append({"Set-Cookie", "__Host-sessionid=" + session.sessionId.toLatin1()
                                               + "; Path=/; Secure; HttpOnly; SameSite=Lax"});
    exchange->respond(response);
}

// The home page with the form token of the visitor's session (a fresh one
// for a visitor without a session, as a login form would carry).
void homePage(const ExchangePtr& exchange)
{
    DevServer& server = exchange->server();
    const Session* session = server.organization().session(exchange->request().cookie(QStringLiteral("__Host-sessionid")));
    const QString csrf = session ? session->csrfToken : Organization::randomToken(32);
    exchange->respond(page(200, server.organization().realmName,
                           QStringLiteral("<form method=\"post\">"
                                          "<input type=\"hidden\" name=\"csrfmiddlewaretoken\" value=\"%1\">"
                                          "</form>")
                               .arg(csrf.toHtmlEscaped())));
}

// The organization's own sign-in page, which the client requests once it
// has read the server settings of an organization it is not signed in to.
void accountsLoginPage(const ExchangePtr& exchange)
{
    DevServer& server = exchange->server();
    exchange->respond(page(200, server.organization().realmName,
                           QStringLiteral("<p>Sign in with your e-mail address and password.</p>")));
}

} // namespace

void addBrowserLoginEndpoints(Router& router)
{
    router.add("GET", QString::fromLatin1(browserLoginPath), Access::Public, loginPage, Mount::Root);
    router.add("GET", QStringLiteral("/accounts/login/subdomain/{token}"), Access::Public, subdomainLogin, Mount::Root);
    router.add("GET", QStringLiteral("/"), Access::Public, homePage, Mount::Root);
    router.add("GET", QStringLiteral("/accounts/login/"), Access::Public, accountsLoginPage, Mount::Root);
}

} // namespace devserver
