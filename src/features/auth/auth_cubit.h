#pragma once

#include "navigation/holders/authorization_source.h"
#include "core/state/cubit.h"
#include "features/auth/auth_state.h"
#include "features/auth/external_method_list_model.h"
#include "features/auth/selected_organization_value.h"
#include "features/auth/server_settings_value.h"

#include <QJSValue>
#include <functional>
#include <memory>

class AddOrganizationUseCase;
class DeleteCsrftokenUseCase;
class DeleteSessionIdUseCase;
class DeleteTokenUseCase;
class FetchApiKeyUseCase;
class GetAllOrganizationsUseCase;
class GetCsrftokenUseCase;
class GetOrganizationByIdUseCase;
class GetOrganizationSettingsUseCase;
class GetSessionIdUseCase;
class GetTokenUseCase;
class HttpClient;
class MultiPollingService;
class PreferencesStore;
class SaveCsrftokenUseCase;
class SaveSessionIdUseCase;
class SaveTokenUseCase;
class UpdatePresenceUseCase;
class UrlLauncher;

// What AuthCubit works with.
struct AuthCubitDependencies {
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<FetchApiKeyUseCase> fetchApiKey;
    std::shared_ptr<SaveTokenUseCase> saveToken;
    std::shared_ptr<GetTokenUseCase> getToken;
    std::shared_ptr<DeleteTokenUseCase> deleteToken;
    std::shared_ptr<MultiPollingService> polling;
    std::shared_ptr<UpdatePresenceUseCase> updatePresence;
    std::shared_ptr<GetOrganizationSettingsUseCase> getOrganizationSettings;
    std::shared_ptr<SaveSessionIdUseCase> saveSessionId;
    std::shared_ptr<DeleteSessionIdUseCase> deleteSessionId;
    std::shared_ptr<SaveCsrftokenUseCase> saveCsrftoken;
    std::shared_ptr<GetCsrftokenUseCase> getCsrftoken;
    std::shared_ptr<GetSessionIdUseCase> getSessionId;
    std::shared_ptr<DeleteCsrftokenUseCase> deleteCsrftoken;
    std::shared_ptr<AddOrganizationUseCase> addOrganization;
    std::shared_ptr<GetOrganizationByIdUseCase> getOrganizationById;
    std::shared_ptr<GetAllOrganizationsUseCase> getAllOrganizations;
    // The shared client of the current organization (its base follows saveBaseUrl).
    std::shared_ptr<HttpClient> sharedClient;
    // Opens the browser of the browser sign-in.
    std::shared_ptr<UrlLauncher> urlLauncher;
    // Clears what the signed-out organization's account left on screen and
    // in memory; run before the signed-in flag falls, so the sign-in page
    // never shows any of it.
    std::function<void(qint64 organizationId)> accountClosed;
};

// The app-wide authorization holder: the start-up choice of the current
// organization, password and browser sign-in, adding an organization from a
// link, forgetting it, its server settings and logout. Every step that
// establishes credentials opens the organization's event queue.
class AuthCubit : public Cubit<AuthState>, public AuthorizationSource {
    Q_OBJECT
    Q_PROPERTY(bool isPending READ isPendingProperty NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorizedProperty NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool hasBaseUrl READ hasBaseUrlProperty NOTIFY stateChanged)
    Q_PROPERTY(bool pasteBaseUrlPending READ pasteBaseUrlPending NOTIFY stateChanged)
    Q_PROPERTY(bool serverSettingsPending READ serverSettingsPending NOTIFY stateChanged)
    Q_PROPERTY(bool isParseTokenPending READ isParseTokenPending NOTIFY stateChanged)
    Q_PROPERTY(QString parseTokenError READ parseTokenError NOTIFY stateChanged)
    Q_PROPERTY(QString otp READ otp NOTIFY stateChanged)
    Q_PROPERTY(ServerSettingsValue serverSettings READ serverSettings NOTIFY stateChanged)
    Q_PROPERTY(ExternalMethodListModel* externalMethods READ externalMethods CONSTANT)
    Q_PROPERTY(SelectedOrganizationValue selectedOrganization READ selectedOrganization NOTIFY stateChanged)

public:
    static constexpr auto isWebAuthKey = "isWebAuth";
    static constexpr auto invalidSessionMessage = "Invalid or expired login session. Try again.";

    explicit AuthCubit(AuthCubitDependencies dependencies, QObject* parent = nullptr);
    ~AuthCubit() override;

    // AuthorizationSource
    bool isAuthorized() const override { return state().isAuthorized; }
    std::optional<qint64> signedInOrganizationId() const override;
    bool hasBaseUrl() const override { return state().hasBaseUrl; }
    bool isPending() const override { return state().isPending; }
    QCoro::Task<void> checkToken() override;
    CubitBase* stateNotifier() override { return this; }

    // Puts the message into the state and rethrows.
    QCoro::Task<void> loginAsync(QString email, QString password);
    QCoro::Task<void> saveBaseUrlAsync(QString link);
    QCoro::Task<void> clearBaseUrlAsync();
    // A failure of the login-page request is passed on.
    QCoro::Task<void> getServerSettingsAsync();
    // Whether the organization current when it began is signed in; false
    // as well when another one became current meanwhile (its own refresh
    // speaks for it, and this one changes nothing).
    QCoro::Task<bool> refreshAuthorizationForCurrentOrganization();
    QCoro::Task<void> logout();
    // Fails when the browser could not be asked to open the page, or when
    // the page is not on the organization's own secure origin.
    QCoro::Task<void> startOidcMobileFlowAsync(QString loginUrl, QString realmUri);
    QCoro::Task<void> parsePastedZulipCodeAsync(QString code);

    // The login page of the browser sign-in: the login URL resolved against
    // the organization's address, its query replaced by next=/ and the key.
    static QUrl browserLoginUrl(const QString& loginUrl, const QString& realmUri, const QString& otp);
    // The login token of a pasted code (trimmed, hexadecimal) under the key.
    static QString decryptLoginCode(const QString& code, const QByteArray& key);

    // QML; virtual so that a screen test's stand-in of this type answers them.
    Q_INVOKABLE virtual void login(const QString& email, const QString& password);
    Q_INVOKABLE virtual void saveBaseUrl(const QString& link);
    Q_INVOKABLE virtual void clearBaseUrl();
    Q_INVOKABLE virtual void getServerSettings();
    Q_INVOKABLE virtual void startOidcMobileFlow(const QString& loginUrl, const QString& realmUri,
                                                 const QJSValue& done = {});
    Q_INVOKABLE virtual void parsePastedZulipCode(const QString& code);
    // The profile's logout entry.
    Q_INVOKABLE virtual void signOut();

private:
    bool isPendingProperty() const { return state().isPending; }
    bool isAuthorizedProperty() const { return state().isAuthorized; }
    bool hasBaseUrlProperty() const { return state().hasBaseUrl; }
    QString errorMessage() const { return state().errorMessage.value_or(QString()); }
    bool pasteBaseUrlPending() const { return state().pasteBaseUrlPending; }
    bool serverSettingsPending() const { return state().serverSettingsPending; }
    bool isParseTokenPending() const { return state().isParseTokenPending; }
    QString parseTokenError() const { return state().parseTokenError.value_or(QString()); }
    QString otp() const { return state().otp.value_or(QString()); }
    ServerSettingsValue serverSettings() const { return ServerSettingsValue::from(state().serverSettings); }
    ExternalMethodListModel* externalMethods() { return &m_externalMethods; }
    SelectedOrganizationValue selectedOrganization() const
    {
        return SelectedOrganizationValue::from(state().selectedOrganization);
    }

    template <typename Change>
    void update(Change change)
    {
        AuthState next = state();
        change(next);
        setState(std::move(next));
    }

    static QString baseUrl();
    // Whether `url` still names the current organization.
    static bool isCurrent(const QString& url);
    QCoro::Task<std::optional<OrganizationEntity>> loadSelectedOrganization();
    QCoro::Task<void> ensureRealTimeConnection(std::optional<OrganizationEntity> organization);
    // Whether the organization has credentials it can send.
    QCoro::Task<bool> hasCredentials(QString baseUrl);
    QCoro::Task<void> deleteCredentials(QString baseUrl);
    QCoro::Task<void> exchangeLoginToken(QString token);

    AuthCubitDependencies m_deps;
    ExternalMethodListModel m_externalMethods;
};
