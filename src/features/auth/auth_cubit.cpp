/*
 * Drives the sign-in state of the organization at the current base URL: choosing a server,
 * password and browser sign-in, credential checks and logout. The base URL is shared by the
 * application and can change while a coroutine is suspended, so several flows copy it first and
 * ask isCurrent before they mark the state signed in. The browser flow keeps its key in the state;
 * that key later opens the pasted code, whose token is exchanged for session cookies. The plain
 * void methods at the end start these coroutines without waiting for them.
 */
#include "features/auth/auth_cubit.h"

#include <QPointer>

#include "core/config/app_constants.h"
#include "core/config/preferences_store.h"
#include "core/errors/http_exception.h"
#include "core/errors/state_error.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_interceptors/credential_guard_interceptor.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/format_error.h"
#include "core/utils/hex_codec.h"
#include "core/utils/spawn_guarded.h"
#include "core/utils/links.h"
#include "core/utils/safe_link_launch.h"
#include "core/utils/url_launcher.h"
#include "crypto/aes_gcm.h"
#include "domain/auth/usecases/delete_csrftoken_use_case.h"
#include "domain/auth/usecases/delete_session_id_use_case.h"
#include "domain/auth/usecases/delete_token_use_case.h"
#include "domain/auth/usecases/fetch_api_key_use_case.h"
#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/auth/usecases/save_csrftoken_use_case.h"
#include "domain/auth/usecases/save_session_id_use_case.h"
#include "domain/auth/usecases/save_token_use_case.h"
#include "domain/organizations/usecases/add_organization_use_case.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "domain/organizations/usecases/get_organization_by_id_use_case.h"
#include "domain/organizations/usecases/get_organization_settings_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "services/real_time/multi_polling_service.h"

#include <QCoro/QCoroFuture>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {

constexpr auto where = "AuthCubit";

// An empty stored value counts the same as a missing one.
bool nonEmpty(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// The user-facing text of a failed password sign-in.
QString loginMessage(std::exception_ptr error)
{
    try {
        // Rethrowing recovers the error's type. The server's own "msg" wins over the status: a 401
        // whose JSON body holds a msg text shows that text, and a 401 without one shows "Invalid
        // credentials". Any other status, or none, gives the network message.
        std::rethrow_exception(error);
    } catch (const HttpException& http) {
        const QJsonDocument body = QJsonDocument::fromJson(http.body());
        const QJsonValue msg = body.isObject() ? body.object().value(QStringLiteral("msg")) : QJsonValue();
        if (msg.isString())
            return msg.toString();
        if (http.status() == 401)
            return QStringLiteral("Invalid credentials");
        return QStringLiteral("Network error. Please try again.");
    } catch (...) {
        return QStringLiteral("Unexpected error");
    }
}

// The value of one cookie in a Set-Cookie header text that begins with its name.
std::optional<QString> cookieValue(const QString& header, const QString& name)
{
    // Both patterns capture up to the first semicolon, so "__Host-sessionid=abc; Path=/" gives
    // "abc". At least one character is needed, so an empty cookie gives nullopt. Any name but the
    // CSRF one selects the session pattern.
    static const QRegularExpression csrf(QStringLiteral("__Host-csrftoken=([^;]+)"));
    static const QRegularExpression session(QStringLiteral("__Host-sessionid=([^;]+)"));
    const QRegularExpressionMatch match = (name == QLatin1String("__Host-csrftoken") ? csrf : session).match(header);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

AuthCubit::AuthCubit(AuthCubitDependencies dependencies, QObject* parent)
    : Cubit<AuthState>(AuthState{}, parent), m_deps(std::move(dependencies)), m_externalMethods(this)
{
    // The rows of the sign-in methods are derived from the state, so each change sets them again;
    // while the server settings are absent the list is empty.
    connect(this, &CubitBase::stateChanged, this, [this] {
        m_externalMethods.setRows(state().serverSettings ? state().serverSettings->externalAuthenticationMethods
                                                         : QList<ExternalAuthenticationMethodEntity>());
    });
}

AuthCubit::~AuthCubit() = default;

QString AuthCubit::baseUrl()
{
    return AppConstants::baseUrl().trimmed();
}

// Both sides are normalized, so different spellings that normalize to one address count as the
// same server.
bool AuthCubit::isCurrent(const QString& url)
{
    return normalizeBaseUrl(url) == normalizeBaseUrl(baseUrl());
}

QCoro::Task<std::optional<OrganizationEntity>> AuthCubit::loadSelectedOrganization()
{
    // The selection in the state wins, and the stored id is looked up just when there is none. A
    // failed lookup is reported and gives nullopt, so a sign-in goes on without an organization
    // instead of failing here.
    if (state().selectedOrganization)
        co_return state().selectedOrganization;
    const std::optional<qint64> id = m_deps.preferences->getInt(QString::fromLatin1(AppConstants::selectedOrganizationIdKey));
    if (!id)
        co_return std::nullopt;
    try {
        // The dependency handle is copied into the coroutine frame, so m_deps is not needed while
        // the call is suspended. The same pattern recurs in the coroutines below.
        auto getById = m_deps.getOrganizationById;
        co_return co_await getById->call(*id);
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
    }
    co_return std::nullopt;
}

// Opening the connection is best effort: a failure is reported and swallowed, so a sign-in whose
// credentials are already stored still succeeds. Without an organization there is nothing to
// connect to.
QCoro::Task<void> AuthCubit::ensureRealTimeConnection(std::optional<OrganizationEntity> organization)
{
    if (!organization)
        co_return;
    try {
        auto polling = m_deps.polling;
        co_await polling->addConnection(organization->id, organization->baseUrl);
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
    }
}

QCoro::Task<bool> AuthCubit::hasCredentials(QString url)
{
    auto getToken = m_deps.getToken;
    auto getSession = m_deps.getSessionId;
    auto getCsrf = m_deps.getCsrftoken;
    // A token alone is enough and spares the two cookie reads. Otherwise session and CSRF value
    // are needed together: a session with an empty CSRF value does not count.
    const std::optional<QString> token = co_await getToken->call(url);
    if (nonEmpty(token))
        co_return true;
    const std::optional<QString> session = co_await getSession->call(url);
    const std::optional<QString> csrf = co_await getCsrf->call(url);
    co_return nonEmpty(session) && nonEmpty(csrf);
}

// Resolves the known organizations, then the selected one, then its credentials, because each step
// needs the one before: the credentials are looked up under the base URL that the selection sets.
// Having no organizations, or failing to load the selected one, ends early with hasBaseUrl false.
QCoro::Task<void> AuthCubit::checkToken()
{
    update([](AuthState& s) {
        s.isPending = true;
        s.errorMessage.reset();
    });
    auto getAll = m_deps.getAllOrganizations;
    const QList<OrganizationEntity> organizations = co_await (*getAll)();
    if (organizations.isEmpty()) {
        update([](AuthState& s) {
            s.isAuthorized = false;
            s.hasBaseUrl = false;
            s.isPending = false;
        });
        co_return;
    }
    const QString key = QString::fromLatin1(AppConstants::selectedOrganizationIdKey);
    // The same key is read as text and as a number to tell a bad value from a missing one. With
    // "abc" stored there is text but no number, and it throws; with nothing stored both are
    // absent, and the first organization is used.
    const std::optional<QString> stored = m_deps.preferences->getString(key);
    std::optional<qint64> selectedId = m_deps.preferences->getInt(key);
    if (stored && !selectedId)
        throw FormatError(QStringLiteral("The stored organization selection is not a number: ") + *stored);
    try {
        auto getById = m_deps.getOrganizationById;
        const OrganizationEntity current = co_await getById->call(selectedId.value_or(organizations.first().id));
        AppConstants::setBaseUrl(normalizeBaseUrl(current.baseUrl));
        AppConstants::setSelectedOrganizationId(current.id);
        update([&](AuthState& s) {
            s.hasBaseUrl = true;
            s.selectedOrganization = current;
        });
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
        AppConstants::setSelectedOrganizationId(std::nullopt);
        update([](AuthState& s) {
            s.hasBaseUrl = false;
            s.isPending = false;
        });
        co_return;
    }
    // Signed in means the current organization itself has credentials; those
    // of another organization never open the messenger for this one.
    bool authorized = false;
    // A failed credential read counts as signed out: authorized keeps its false, and the final
    // update leaves the error text set in the handler alone.
    try {
        authorized = co_await hasCredentials(baseUrl());
        update([](AuthState& s) { s.errorMessage.reset(); });
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
        update([](AuthState& s) {
            s.isAuthorized = false;
            s.errorMessage = QStringLiteral("Token check failed");
        });
    }
    update([authorized](AuthState& s) {
        s.isPending = false;
        s.isAuthorized = authorized;
    });
}

QCoro::Task<void> AuthCubit::loginAsync(QString email, QString password)
{
    update([](AuthState& s) {
        s.isPending = true;
        s.errorMessage.reset();
    });
    // The error is carried out of the handler so that the state is settled first; then it is
    // thrown again for whoever awaits this task.
    std::exception_ptr failure;
    try {
        auto fetch = m_deps.fetchApiKey;
        auto save = m_deps.saveToken;
        // The organization signed in to is the one current when the user
        // signed in: another may be chosen while the server answers, and the
        // key must not land on that one's credentials.
        const QString url = baseUrl();
        // Loaded before the key is requested, for the same reason the URL is copied: afterwards
        // the selection may name another organization, and the connection would be opened for the
        // wrong one.
        const std::optional<OrganizationEntity> organization = co_await loadSelectedOrganization();
        const ApiKeyEntity key = co_await fetch->call(email, password);
        co_await save->call(url, key.email, key.apiKey);
        co_await ensureRealTimeConnection(organization);
        // The key is stored under the copied URL either way. The state describes the current
        // organization, so if the user moved from server A to server B meanwhile, A has its key
        // but B is not shown as signed in.
        if (isCurrent(url))
            update([](AuthState& s) { s.isAuthorized = true; });
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        DebugInspection::report(QString::fromLatin1(where), failure);
        const QString message = loginMessage(failure);
        update([&](AuthState& s) {
            s.isAuthorized = false;
            s.errorMessage = message;
            s.isPending = false;
        });
        std::rethrow_exception(failure);
    }
    update([](AuthState& s) { s.isPending = false; });
}

QCoro::Task<void> AuthCubit::saveBaseUrlAsync(QString link)
{
    update([](AuthState& s) { s.pasteBaseUrlPending = true; });
    const QString normalized = normalizeBaseUrl(link);
    const QString baseKey = QString::fromLatin1(AppConstants::baseUrlKey);
    // The old address, preference and client base are read before anything is changed, because the
    // handler below restores from them.
    const QString previousBaseUrl = AppConstants::baseUrl();
    const std::optional<QString> previousPreference = m_deps.preferences->getString(baseKey);
    const QString previousClientBase = m_deps.sharedClient ? m_deps.sharedClient->options().baseUrl : QString();
    try {
        AppConstants::setBaseUrl(normalized);
        if (m_deps.sharedClient)
            m_deps.sharedClient->setBaseUrl(normalized + QStringLiteral("/api/v1"));
        auto getSettings = m_deps.getOrganizationSettings;
        auto add = m_deps.addOrganization;
        const ServerSettingsEntity settings = co_await getSettings->call(normalized);
        OrganizationRequestEntity request{settings.realmName, settings.realmIcon, normalized, {}};
        const OrganizationEntity stored = co_await add->call(std::move(request));
        // Both writes must succeed. If the address is written but the id is not, the throw leads
        // to the handler, which puts the old address back.
        if (!m_deps.preferences->setString(baseKey, stored.baseUrl)
            || !m_deps.preferences->setInt(QString::fromLatin1(AppConstants::selectedOrganizationIdKey), stored.id))
            throw StateError(QStringLiteral("The organization could not be stored in the preferences"));
        AppConstants::setSelectedOrganizationId(stored.id);
        update([&](AuthState& s) {
            s.hasBaseUrl = true;
            s.selectedOrganization = stored;
            s.serverSettings = settings;
        });
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
        // The key and the credentials must never point at two servers.
        AppConstants::setBaseUrl(previousBaseUrl);
        // A preference that was absent before is removed again, not written back as an empty text,
        // so a later read still finds it missing.
        if (previousPreference)
            m_deps.preferences->setString(baseKey, *previousPreference);
        else
            m_deps.preferences->remove(baseKey);
        if (m_deps.sharedClient)
            m_deps.sharedClient->setBaseUrl(previousClientBase);
        AppConstants::setSelectedOrganizationId(std::nullopt);
        update([](AuthState& s) {
            s.hasBaseUrl = false;
            s.selectedOrganization.reset();
        });
    }
    // Reached after success and failure alike, since the handler does not pass the error on. A
    // caller tells the two apart by hasBaseUrl in the state.
    update([](AuthState& s) { s.pasteBaseUrlPending = false; });
}

QCoro::Task<void> AuthCubit::clearBaseUrlAsync()
{
    // Forgets which organization is selected and leaves stored credentials alone. A failed removal
    // is only reported, and the values in memory are cleared regardless.
    if (!m_deps.preferences->remove(QString::fromLatin1(AppConstants::selectedOrganizationIdKey))
        || !m_deps.preferences->remove(QString::fromLatin1(isWebAuthKey)))
        DebugInspection::report(QString::fromLatin1(where), QStringLiteral("The selection could not be removed"));
    AppConstants::setBaseUrl(QString());
    AppConstants::setSelectedOrganizationId(std::nullopt);
    update([](AuthState& s) {
        s.pasteBaseUrlPending = false;
        s.hasBaseUrl = false;
        s.serverSettings.reset();
        s.selectedOrganization.reset();
    });
    // Nothing is awaited here; the co_return is what makes this a coroutine that can be spawned
    // like the others.
    co_return;
}

QCoro::Task<void> AuthCubit::getServerSettingsAsync()
{
    update([](AuthState& s) {
        s.serverSettingsPending = true;
        s.serverSettings.reset();
    });
    // The holder may be gone when the reply arrives (the program is closing).
    const QPointer<AuthCubit> self(this);
    try {
        // Copied, because the selection in the state may be replaced while the request is under
        // way.
        const std::optional<OrganizationEntity> organization = state().selectedOrganization;
        if (!organization)
            throw StateError(QStringLiteral("No organization is selected"));
        auto getSettings = m_deps.getOrganizationSettings;
        const ServerSettingsEntity settings = co_await getSettings->call(organization->baseUrl);
        if (!self)
            co_return;
        update([&](AuthState& s) { s.serverSettings = settings; });
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
    }
    if (!self)
        co_return;
    // The pending flag falls before the login page is requested, so a view showing the settings
    // does not wait for that second request. Nothing after the next await touches the cubit, so
    // self needs no further check.
    update([](AuthState& s) { s.serverSettingsPending = false; });
    // Opens the server's login page so its session cookies are set up; the
    // reply itself is not used.
    auto client = m_deps.sharedClient;
    if (client) {
        QString url = baseUrl() + QStringLiteral("/accounts/login/");
        co_await client->get(std::move(url), {}, CredentialGuardInterceptor::signInRequest());
    }
}

std::optional<qint64> AuthCubit::signedInOrganizationId() const
{
    // Both conditions are needed: an organization can be selected before anyone has signed in to
    // it, and its id is not given out then.
    const AuthState& current = state();
    if (!current.isAuthorized || !current.selectedOrganization)
        return std::nullopt;
    return current.selectedOrganization->id;
}

// False means either signed out or overtaken by a switch to another organization. Failed
// credential reads and lookups are not caught here, unlike in checkToken, so they reach the
// caller.
QCoro::Task<bool> AuthCubit::refreshAuthorizationForCurrentOrganization()
{
    const QString url = baseUrl();
    if (url.isEmpty()) {
        update([](AuthState& s) { s.isAuthorized = false; });
        co_return false;
    }
    // Read with the base URL: the two name the same organization.
    const qint64 id =
        m_deps.preferences->getInt(QString::fromLatin1(AppConstants::selectedOrganizationIdKey)).value_or(-1);
    const bool authorized = co_await hasCredentials(url);
    auto getById = m_deps.getOrganizationById;
    const OrganizationEntity organization = co_await getById->call(id);
    // Switched on meanwhile: the state must not pair this organization's
    // answer with the next one's selection.
    if (!isCurrent(url))
        co_return false;
    // Both fields change in one update, so an observer never sees the new organization beside the
    // old answer.
    update([&](AuthState& s) {
        s.isAuthorized = authorized;
        s.selectedOrganization = organization;
    });
    // A signed-in organization gets its connection. For a signed-out one the server settings are
    // loaded, since the list of sign-in methods is filled from them.
    if (authorized)
        co_await ensureRealTimeConnection(organization);
    else
        co_await getServerSettingsAsync();
    co_return authorized;
}

QCoro::Task<void> AuthCubit::deleteCredentials(QString url)
{
    auto deleteToken = m_deps.deleteToken;
    auto deleteSession = m_deps.deleteSessionId;
    auto deleteCsrf = m_deps.deleteCsrftoken;
    // Started together, awaited together; the first failure is passed on.
    QCoro::Task<void> tasks[] = {deleteToken->call(url), deleteSession->call(url), deleteCsrf->call(url)};
    std::exception_ptr failure;
    // A failure does not end the loop, so the remaining deletions are still awaited. If the
    // session and CSRF deletions both fail, the session's error is the one thrown, as it comes
    // first in the array.
    for (QCoro::Task<void>& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> AuthCubit::logout()
{
    update([](AuthState& s) { s.isPending = true; });
    // Address and id are taken before the first await, so a switch to another organization during
    // logout cannot turn the closing or the deletion on that one.
    const QString url = baseUrl();
    const qint64 organizationId = AppConstants::selectedOrganizationIdOrNone();
    // Each step runs whatever the one before it did: a failed presence update
    // must not leave the queue polling or the credentials stored.
    try {
        // The presence goes out first, while the credentials are still stored; the deletion below
        // takes them away.
        auto presence = m_deps.updatePresence;
        UpdatePresenceRequestEntity request{std::nullopt, true, true, PresenceStatus::idle};
        co_await presence->call(std::move(request));
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
    }
    try {
        auto polling = m_deps.polling;
        co_await polling->closeConnection(organizationId);
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
    }
    std::exception_ptr failure;
    // C++ does not allow co_await inside a handler, so the handler just sets this flag and the
    // second attempt runs outside it.
    bool retry = false;
    try {
        co_await deleteCredentials(url);
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
        retry = true;
    }
    // One second attempt is made. If it succeeds, failure stays empty and logout ends normally; if
    // it fails too, its error is the one kept.
    if (retry) {
        try {
            co_await deleteCredentials(url);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // A connection check that read the credentials before they went may
    // have opened the connection again since the first close.
    try {
        auto polling = m_deps.polling;
        co_await polling->closeConnection(organizationId);
    } catch (...) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
    }
    // Runs after the last close and with the id taken at the start, even when the credentials
    // could not be deleted.
    if (m_deps.accountClosed)
        m_deps.accountClosed(organizationId);
    update([](AuthState& s) {
        s.isAuthorized = false;
        s.errorMessage.reset();
        s.isPending = false;
    });
    // Thrown last, so the state is already signed out and no longer pending when the caller learns
    // that credentials were left behind.
    if (failure)
        std::rethrow_exception(failure);
}

QUrl AuthCubit::browserLoginUrl(const QString& loginUrl, const QString& realmUri, const QString& otp)
{
    // A relative login URL such as "/accounts/login/x" lands on the realm's host, while an
    // absolute one keeps its own host, so the caller has to check where the result points. The
    // query set below replaces one that the login URL brought along.
    QUrl url = QUrl(realmUri).resolved(QUrl(loginUrl));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("next"), QStringLiteral("/"));
    query.addQueryItem(QStringLiteral("desktop_flow_otp"), otp);
    url.setQuery(query);
    return url;
}

QCoro::Task<void> AuthCubit::startOidcMobileFlowAsync(QString loginUrl, QString realmUri)
{
    const QByteArray key = AesGcm::generateKey();
    if (key.size() != AesGcm::keyLength)
        throw StateError(QStringLiteral("The secure random source failed"));
    const QString otp = HexCodec::encode(key);
    // The key outlives this call because the code pasted later is opened with it. Starting again
    // replaces it, so a code from the earlier attempt no longer opens.
    update([&](AuthState& s) {
        s.rawKey = key;
        s.otp = otp;
    });
    const QUrl url = browserLoginUrl(loginUrl, realmUri, otp);
    // The key opens a session: it goes only to the organization's own page,
    // and only over https (plain http on this machine alone).
    if (!isOwnSecurePage(url, baseUrl()))
        throw StateError(QStringLiteral("The sign-in page is not on the organization's own secure address: ")
                         + url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    if (!m_deps.urlLauncher)
        throw StateError(QStringLiteral("No browser is available"));
    LinkLaunchContext context;
    context.launcher = m_deps.urlLauncher;
    context.baseUrl = baseUrl();
    // What the browser made of the page is not waited for.
    co_await launchUrlSafely(std::move(context), url);
}

QString AuthCubit::decryptLoginCode(const QString& code, const QByteArray& key)
{
    const QByteArray sealed = HexCodec::decode(code.trimmed());
    // The smallest accepted input is 12 + 16 = 28 bytes, which is 56 hex digits. Anything shorter
    // cannot hold both the IV and the tag and is refused before it is opened.
    if (sealed.size() < AesGcm::ivLength + AesGcm::tagLength)
        throw FormatError(QStringLiteral("Token too short for AES-GCM (need IV(12)+TAG(16))."));
    const std::optional<QByteArray> plain = AesGcm::open(key, sealed);
    // A code of another attempt (or a mistyped one) does not verify.
    if (!plain)
        throw FormatError(QString::fromLatin1(invalidSessionMessage));
    // Stateless makes an incomplete sequence at the end an error; a stateful decoder would hold it
    // back and wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // In Qt the conversion runs when the result becomes a QString, so the type must be spelled out
    // here: with auto, hasError() would be asked before anything was decoded.
    const QString token = decoder.decode(*plain);
    if (decoder.hasError())
        throw FormatError(QStringLiteral("Missing extension byte"));
    return token;
}

QCoro::Task<void> AuthCubit::exchangeLoginToken(QString token)
{
    HttpClientOptions options;
    // Redirects are not followed, so the headers read below are those of the login reply itself
    // and not of the page it leads to.
    options.followRedirects = false;
    auto client = std::make_shared<HttpClient>(options);
    // A redirect such as 302 therefore passes as success, while 0 or a status from 400 up does
    // not.
    const auto below400 = [](int status) { return status > 0 && status < 400; };
    // Address and organization are fixed before the requests, so the cookies are stored for the
    // server that issued them even if another is chosen meanwhile.
    const QString url = baseUrl();
    const std::optional<OrganizationEntity> organization = co_await loadSelectedOrganization();

    HttpRequestOptions first;
    // The token is percent-encoded because a slash or question mark in it would otherwise change
    // the path.
    first.path = url + QStringLiteral("/accounts/login/subdomain/")
        + QString::fromLatin1(QUrl::toPercentEncoding(token));
    first.validateStatus = below400;
    // Kept past the second request: its headers carry the cookies, while the page fetched next is
    // searched just for the form token.
    const HttpResponse sessionReply = co_await client->send(std::move(first));

    HttpRequestOptions second;
    second.path = url;
    second.validateStatus = below400;
    const HttpResponse page = co_await client->send(std::move(second));

    static const QRegularExpression field(
        QStringLiteral("name=\"csrfmiddlewaretoken\"\\s+value=\"([^\"]+)\""));
    const QRegularExpressionMatch match = field.match(page.text());
    auto saveCsrf = m_deps.saveCsrftoken;
    auto saveSession = m_deps.saveSessionId;
    if (match.hasMatch())
        co_await saveCsrf->call(url, match.captured(1));

    std::optional<QString> csrf;
    std::optional<QString> session;
    bool sawCookie = false;
    for (const auto& [name, value] : sessionReply.headers) {
        if (name.compare("set-cookie", Qt::CaseInsensitive) != 0)
            continue;
        // One header value may hold several cookies, one to a line. A line that starts with
        // neither name is passed over, and a later cookie of the same name replaces an earlier
        // one.
        for (const QByteArray& line : value.split('\n')) {
            const QString header = QString::fromUtf8(line).trimmed();
            sawCookie = true;
            if (header.startsWith(QLatin1String("__Host-csrftoken")))
                csrf = cookieValue(header, QStringLiteral("__Host-csrftoken"));
            else if (header.startsWith(QLatin1String("__Host-sessionid")))
                session = cookieValue(header, QStringLiteral("__Host-sessionid"));
        }
    }
    // Without a session the organization would count as signed in with nothing to send.
    if (!nonEmpty(session))
        throw HttpException(HttpException::Type::BadResponse, QStringLiteral("The sign-in brought no session"),
                            sessionReply.url, sessionReply.statusCode);
    if (sawCookie) {
        co_await saveCsrf->call(url, csrf.value_or(QString()));
        co_await saveSession->call(url, session.value_or(QString()));
    }
    // Comes last, once the session is stored, and cannot fail the sign-in, because connection
    // errors are swallowed there.
    co_await ensureRealTimeConnection(organization);
}

QCoro::Task<void> AuthCubit::parsePastedZulipCodeAsync(QString code)
{
    update([](AuthState& s) { s.isParseTokenPending = true; });
    // Holds errors that are neither a bad code nor a refused exchange until the pending flag is
    // cleared; then they go on to the caller.
    std::exception_ptr passOn;
    try {
        const std::optional<QByteArray> key = state().rawKey;
        if (!key)
            throw StateError(QStringLiteral("No browser sign-in was started"));
        const QString token = decryptLoginCode(code, *key);
        // Copied before the exchange suspends. If the user has moved to another organization by
        // the time it returns, the cookies belong to the old one and the state is not marked
        // signed in.
        const QString url = baseUrl();
        co_await exchangeLoginToken(token);
        if (isCurrent(url)) {
            update([](AuthState& s) {
                s.isAuthorized = true;
                s.errorMessage.reset();
            });
        }
    } catch (const FormatError& error) {
        DebugInspection::report(QString::fromLatin1(where), std::current_exception());
        // A malformed code or one from another attempt ends here. Its message goes into the state
        // and the task finishes normally, so the user can paste again with the same key.
        const QString message = error.message();
        update([&](AuthState& s) { s.parseTokenError = message; });
    } catch (const HttpException& error) {
        // Not the error itself: its address carries the one-time login token.
        const QString status = error.status() ? QString::number(*error.status()) : QStringLiteral("no reply");
        DebugInspection::report(QString::fromLatin1(where), QStringLiteral("The login code was refused (%1)").arg(status));
        update([](AuthState& s) { s.parseTokenError = QString::fromLatin1(invalidSessionMessage); });
    } catch (...) {
        passOn = std::current_exception();
    }
    update([](AuthState& s) { s.isParseTokenPending = false; });
    if (passOn)
        std::rethrow_exception(passOn);
}

// Returns at once. The coroutine takes its strings by value, so it does not depend on the caller's
// references staying valid.
void AuthCubit::login(const QString& email, const QString& password)
{
    // The message is in the state; the failure only reaches the debug hook.
    spawnGuarded(loginAsync(email, password), QStringLiteral("AuthCubit.login"));
}

void AuthCubit::saveBaseUrl(const QString& link)
{
    spawnGuarded(saveBaseUrlAsync(link), QStringLiteral("AuthCubit.saveBaseUrl"));
}

void AuthCubit::clearBaseUrl()
{
    spawnGuarded(clearBaseUrlAsync(), QStringLiteral("AuthCubit.clearBaseUrl"));
}

// If the second deletion attempt fails too, the error ends in the guard, by which time the state
// is already signed out.
void AuthCubit::signOut()
{
    spawnGuarded(logout(), QStringLiteral("AuthCubit.logout"));
}

void AuthCubit::getServerSettings()
{
    spawnGuarded(getServerSettingsAsync(), QStringLiteral("AuthCubit.getServerSettings"));
}

void AuthCubit::startOidcMobileFlow(const QString& loginUrl, const QString& realmUri, const QJSValue& done)
{
    // The lambda captures nothing and takes everything as parameters. A coroutine copies its
    // parameters into its frame, whereas captures would live in the lambda object, which is gone
    // once this function returns.
    auto run = [](AuthCubit* self, QString loginUrl, QString realmUri, QJSValue done) -> QCoro::Task<void> {
        bool opened = false;
        try {
            co_await self->startOidcMobileFlowAsync(loginUrl, realmUri);
            opened = true;
        } catch (...) {
            DebugInspection::report(QStringLiteral("AuthCubit.startOidcMobileFlow"), std::current_exception());
        }
        // The callback gets true or false in either case. True means that the launch step finished
        // without an error, not that the user has signed in; that needs the pasted code.
        if (done.isCallable())
            done.call({QJSValue(opened)});
    };
    spawnGuarded(run(this, loginUrl, realmUri, done), QStringLiteral("AuthCubit.startOidcMobileFlow"));
}

// Nothing is returned to the caller: a refused code shows as parseTokenError in the state.
void AuthCubit::parsePastedZulipCode(const QString& code)
{
    spawnGuarded(parsePastedZulipCodeAsync(code.trimmed()), QStringLiteral("AuthCubit.parsePastedZulipCode"));
}
