#pragma once

#include "app/app_timings.h"

#include <QJSValue>
#include <QColor>
#include <QObject>
#include <QVariantList>
#include <memory>

class AnimatedTheme;
class AppRouter;
class AppShellController;
class AppShellSession;
class AuthCubit;
class AuthorizationSource;
class DependencyContainer;
class DownloadFilesCubit;
class DraftsLoader;
class OrganizationList;
class OwnProfile;
class RealTimeConnections;
class SettingsCubit;
class ThemeCubit;
class UpdateRequirement;

// The `app` object of the root view: the app-wide state holders, each
// taken from the container on its first read and kept for the process's
// life, plus the router, the shell controller and what the splash, the shell
// and the bars read of the holders. ThemeCubit is created at once, as the
// window follows it from the first frame. A holder whose subsystem is not in
// the program reads as absent: the program then counts as signed out with
// no base URL, no organizations and no own user.
//
// Holders of later subsystems join as properties of their own type here, and
// their interfaces (AuthorizationSource, RealTimeConnections, ...) are
// registered in the container as the same instance.
class App : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/theme/theme_cubit.h")
    Q_MOC_INCLUDE("features/settings/settings_cubit.h")
    Q_MOC_INCLUDE("navigation/app_router.h")
    Q_MOC_INCLUDE("navigation/app_shell_controller.h")
    Q_MOC_INCLUDE("navigation/app_shell_session.h")
    Q_MOC_INCLUDE("features/auth/auth_cubit.h")
    Q_MOC_INCLUDE("features/download_files/download_files_cubit.h")
    Q_PROPERTY(ThemeCubit* themeCubit READ themeCubit CONSTANT)
    Q_PROPERTY(SettingsCubit* settingsCubit READ settingsCubit CONSTANT)
    Q_PROPERTY(AppRouter* router READ router CONSTANT)
    Q_PROPERTY(AppShellController* appShellController READ appShellController CONSTANT)
    Q_PROPERTY(AppShellSession* shell READ shell CONSTANT)
    // The sign-in screens' holder; null while the accounts subsystem is absent.
    Q_PROPERTY(AuthCubit* authCubit READ authCubit CONSTANT)
    // The downloads of this run; null while downloads are not in the program.
    Q_PROPERTY(DownloadFilesCubit* downloadFilesCubit READ downloadFilesCubit CONSTANT)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY authorizationChanged)
    Q_PROPERTY(bool hasBaseUrl READ hasBaseUrl NOTIFY authorizationChanged)
    Q_PROPERTY(bool authorizationPending READ isAuthorizationPending NOTIFY authorizationChanged)
    Q_PROPERTY(QString ownAvatarUrl READ ownAvatarUrl NOTIFY profileChanged)
    Q_PROPERTY(QString ownFullName READ ownFullName NOTIFY profileChanged)
    // The role label in the current language; "" while no user is loaded.
    Q_PROPERTY(QString ownRoleLabel READ ownRoleLabel NOTIFY profileChanged)
    // Whether the profile panel beside the messenger is open.
    Q_PROPERTY(bool profilePanelOpen READ profilePanelOpen NOTIFY profilePanelOpenChanged)
    Q_PROPERTY(QVariantList organizations READ organizations NOTIFY organizationsChanged)
    Q_PROPERTY(int splashDelayMs READ splashDelayMs CONSTANT)
    Q_PROPERTY(int splashAnimationMs READ splashAnimationMs CONSTANT)
public:
    App(DependencyContainer& container, AppTimings timings = {}, QObject* parent = nullptr);
    ~App() override;

    ThemeCubit* themeCubit() const { return m_themeCubit.get(); }
    AnimatedTheme* animatedTheme() const { return m_animatedTheme.get(); }
    SettingsCubit* settingsCubit();
    AppRouter* router() const { return m_router.get(); }
    AppShellController* appShellController();
    AppShellSession* shell() const { return m_shell.get(); }

    AuthCubit* authCubit();
    DownloadFilesCubit* downloadFilesCubit();

    // The holders' interfaces; nullptr while their subsystem is absent.
    AuthorizationSource* authorization();
    RealTimeConnections* realTime();
    UpdateRequirement* updates();
    OwnProfile* profile();
    DraftsLoader* drafts();
    OrganizationList* organizationList();

    bool isAuthorized();
    bool hasBaseUrl();
    bool isAuthorizationPending();
    QString ownAvatarUrl();
    QString ownFullName();
    QString ownRoleLabel();
    bool profilePanelOpen() const { return m_profilePanelOpen; }
    // Opens the profile panel, or closes it when open.
    Q_INVOKABLE void toggleProfilePanel();
    QVariantList organizations();
    int splashDelayMs() const { return m_timings.splashDelayMs; }
    int splashAnimationMs() const { return m_timings.splashAnimationMs; }

    // The ScreenSize index of a window width.
    Q_INVOKABLE int screenSize(qreal width) const;
    // The URL of a bundled icon ("assets/icons/<name>.svg"), tinted with
    // `color` unless it is invalid.
    Q_INVOKABLE QString icon(const QString& name, const QColor& color = QColor()) const;
    // A key press with none of Control, Shift, Alt and Meta held.
    Q_INVOKABLE bool isPlainKey(int modifiers) const;
    // Organization operations for the drawer; `done` (if callable) runs
    // when the operation has finished, whatever its outcome.
    Q_INVOKABLE void selectOrganization(qint64 id, const QJSValue& done = {});
    Q_INVOKABLE void removeOrganization(qint64 id, const QJSValue& done = {});
    Q_INVOKABLE void addOrganization(const QString& baseUrl, const QJSValue& done = {});

Q_SIGNALS:
    void authorizationChanged();
    void profileChanged();
    void profilePanelOpenChanged();
    void organizationsChanged();

private:
    template <typename T>
    T* lookup(std::shared_ptr<T>& slot, bool& looked);
    void follow(class CubitBase* notifier, void (App::*signal)());

    DependencyContainer& m_container;
    AppTimings m_timings;
    std::shared_ptr<ThemeCubit> m_themeCubit;
    std::unique_ptr<AnimatedTheme> m_animatedTheme;
    std::shared_ptr<SettingsCubit> m_settingsCubit;
    std::shared_ptr<AppShellController> m_shellController;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<AppShellSession> m_shell;
    std::shared_ptr<AuthCubit> m_authCubit;
    std::shared_ptr<AuthorizationSource> m_authorization;
    std::shared_ptr<RealTimeConnections> m_realTime;
    std::shared_ptr<UpdateRequirement> m_updates;
    std::shared_ptr<OwnProfile> m_profile;
    std::shared_ptr<DraftsLoader> m_drafts;
    std::shared_ptr<OrganizationList> m_organizations;
    std::shared_ptr<DownloadFilesCubit> m_downloadFilesCubit;
    bool m_lookedAuthCubit = false;
    bool m_lookedDownloadFilesCubit = false;
    bool m_lookedAuthorization = false;
    bool m_lookedRealTime = false;
    bool m_lookedUpdates = false;
    bool m_lookedProfile = false;
    bool m_lookedDrafts = false;
    bool m_lookedOrganizations = false;
    bool m_profilePanelOpen = false;
};
