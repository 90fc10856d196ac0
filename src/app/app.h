#pragma once

#include "app/app_timings.h"
#include "app/organization_list_model.h"

#include <QJSValue>
#include <QColor>
#include <QObject>
#include <QUrl>
#include <memory>

class AnimatedTheme;
class AppRouter;
class AppShellController;
class AppShellSession;
class AuthCubit;
class AuthorizationSource;
class CallCubit;
class ChannelChatCubit;
class ChatCubit;
class ConversationOpener;
class DependencyContainer;
class DownloadFilesCubit;
class DraftsCubit;
class DraftsLoader;
class EmojiKeyboardCubit;
class FilePicker;
class InfoPanelCubit;
class LogsCubit;
class LogsPage;
class MessagesCubit;
class MessagesSelectCubit;
class MessengerChats;
class MessengerCubit;
class MuteCubit;
class OrganizationList;
class OwnProfile;
class PageHolders;
class MessageDialogs;
class DialogHolders;
class RealTimeConnections;
class SettingsCubit;
class ThemeCubit;
class ProfileCubit;
class ProfilePreferences;
class RealTimeCubit;
class UpdateCubit;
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
    Q_MOC_INCLUDE("features/channel_chat/channel_chat_cubit.h")
    Q_MOC_INCLUDE("features/chat/chat_cubit.h")
    Q_MOC_INCLUDE("features/download_files/download_files_cubit.h")
    Q_MOC_INCLUDE("features/emoji_keyboard/emoji_keyboard_cubit.h")
    Q_MOC_INCLUDE("features/messages/conversation_opener.h")
    Q_MOC_INCLUDE("features/messages/messages_cubit.h")
    Q_MOC_INCLUDE("features/messages/messages_select_cubit.h")
    Q_MOC_INCLUDE("features/messenger/messenger_cubit.h")
    Q_MOC_INCLUDE("features/messenger/info_panel_cubit.h")
    Q_MOC_INCLUDE("features/messenger/mute_cubit.h")
    Q_MOC_INCLUDE("features/call/call_cubit.h")
    Q_MOC_INCLUDE("features/drafts/drafts_cubit.h")
    Q_MOC_INCLUDE("features/logs/logs_cubit.h")
    Q_MOC_INCLUDE("features/logs/logs_page.h")
    Q_MOC_INCLUDE("features/profile/profile_cubit.h")
    Q_MOC_INCLUDE("features/profile/profile_preferences.h")
    Q_MOC_INCLUDE("features/update/update_cubit.h")
    Q_MOC_INCLUDE("app/page_holders.h")
    Q_MOC_INCLUDE("app/message_dialogs.h")
    Q_MOC_INCLUDE("app/dialog_holders.h")
    Q_MOC_INCLUDE("features/real_time/real_time_cubit.h")
    Q_PROPERTY(ThemeCubit* themeCubit READ themeCubit CONSTANT)
    Q_PROPERTY(SettingsCubit* settingsCubit READ settingsCubit CONSTANT)
    Q_PROPERTY(AppRouter* router READ router CONSTANT)
    Q_PROPERTY(AppShellController* appShellController READ appShellController CONSTANT)
    Q_PROPERTY(AppShellSession* shell READ shell CONSTANT)
    // The sign-in screens' holder; null while the accounts subsystem is absent.
    Q_PROPERTY(AuthCubit* authCubit READ authCubit CONSTANT)
    // The holders of the open direct and channel conversations, one each
    // for the whole program; null while the conversations are absent.
    Q_PROPERTY(ChatCubit* chatCubit READ chatCubit CONSTANT)
    Q_PROPERTY(ChannelChatCubit* channelChatCubit READ channelChatCubit CONSTANT)
    // The messenger screen's holder; null while the messenger is absent.
    Q_PROPERTY(MessengerCubit* messengerCubit READ messengerCubit CONSTANT)
    // Message actions, the selection (also the messages waiting to be
    // quoted), the emoji panel state, and the way every screen opens a
    // conversation.
    Q_PROPERTY(MessagesCubit* messagesCubit READ messagesCubit CONSTANT)
    Q_PROPERTY(MessagesSelectCubit* messagesSelectCubit READ messagesSelectCubit CONSTANT)
    Q_PROPERTY(EmojiKeyboardCubit* emojiKeyboardCubit READ emojiKeyboardCubit CONSTANT)
    Q_PROPERTY(ConversationOpener* conversationOpener READ conversationOpener CONSTANT)
    // The downloads of this run; null while downloads are not in the program.
    Q_PROPERTY(DownloadFilesCubit* downloadFilesCubit READ downloadFilesCubit CONSTANT)
    // The call window, the server drafts and the log file; null while absent.
    Q_PROPERTY(CallCubit* callCubit READ callCubit CONSTANT)
    Q_PROPERTY(DraftsCubit* draftsCubit READ draftsCubit CONSTANT)
    Q_PROPERTY(LogsCubit* logsCubit READ logsCubit CONSTANT)
    // The settings screens' updater and own user; null while absent.
    Q_PROPERTY(UpdateCubit* updateCubit READ updateCubit CONSTANT)
    Q_PROPERTY(ProfileCubit* profileCubit READ profileCubit CONSTANT)
    Q_PROPERTY(ProfilePreferences* profilePreferences READ profilePreferences CONSTANT)
    Q_PROPERTY(LogsPage* logsPage READ logsPage CONSTANT)
    // The holders pages make for themselves (activity lists, services, personal account).
    Q_PROPERTY(PageHolders* pageHolders READ pageHolders CONSTANT)
    Q_PROPERTY(MessageDialogs* messageDialogs READ messageDialogs CONSTANT)
    Q_PROPERTY(DialogHolders* dialogHolders READ dialogHolders CONSTANT)
    // The connections of every organization; null while real time is absent.
    Q_PROPERTY(RealTimeCubit* realTimeCubit READ realTimeCubit CONSTANT)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY authorizationChanged)
    Q_PROPERTY(bool hasBaseUrl READ hasBaseUrl NOTIFY authorizationChanged)
    // The organization signed in to, -1 when none: what works for an
    // organization starts only once it is signed in, not at its selection.
    Q_PROPERTY(double signedInOrganizationId READ signedInOrganizationId NOTIFY authorizationChanged)
    Q_PROPERTY(bool authorizationPending READ isAuthorizationPending NOTIFY authorizationChanged)
    Q_PROPERTY(QString ownAvatarUrl READ ownAvatarUrl NOTIFY profileChanged)
    Q_PROPERTY(QString ownFullName READ ownFullName NOTIFY profileChanged)
    // The role label in the current language; "" while no user is loaded.
    Q_PROPERTY(QString ownRoleLabel READ ownRoleLabel NOTIFY profileChanged)
    // What the information panel beside the conversation shows, and the
    // mute requests of the row menus; one each for the whole program.
    Q_PROPERTY(InfoPanelCubit* infoPanelCubit READ infoPanelCubit CONSTANT)
    Q_PROPERTY(MuteCubit* muteCubit READ muteCubit CONSTANT)
    // The app bar's and the drawer's organizations.
    Q_PROPERTY(OrganizationListModel* organizations READ organizations CONSTANT)
    // The selected organization's id (a QML number); -1 while none is.
    // Notified when it changes, not with every unread count.
    Q_PROPERTY(double selectedOrganizationId READ selectedOrganizationId NOTIFY selectedOrganizationIdChanged)
    // The floating call window's view, for the shell that shows it above
    // the branches: the shell sits below the call feature and does not name it.
    Q_PROPERTY(QUrl callWindowView READ callWindowView CONSTANT)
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
    ChatCubit* chatCubit();
    ChannelChatCubit* channelChatCubit();
    // The open-file dialog the conversation holders pick attachments with.
    void setFilePicker(std::shared_ptr<FilePicker> picker);
    MessengerCubit* messengerCubit();
    MessagesCubit* messagesCubit();
    MessagesSelectCubit* messagesSelectCubit();
    EmojiKeyboardCubit* emojiKeyboardCubit();
    ConversationOpener* conversationOpener() const { return m_conversationOpener.get(); }
    DownloadFilesCubit* downloadFilesCubit();
    CallCubit* callCubit();
    DraftsCubit* draftsCubit();
    LogsCubit* logsCubit();
    UpdateCubit* updateCubit();
    ProfileCubit* profileCubit();
    ProfilePreferences* profilePreferences();
    LogsPage* logsPage();
    PageHolders* pageHolders() const { return m_pageHolders.get(); }
    MessageDialogs* messageDialogs() const { return m_messageDialogs.get(); }
    DialogHolders* dialogHolders() const { return m_dialogHolders.get(); }
    RealTimeCubit* realTimeCubit();

    // The holders' interfaces; nullptr while their subsystem is absent.
    AuthorizationSource* authorization();
    RealTimeConnections* realTime();
    UpdateRequirement* updates();
    OwnProfile* profile();
    DraftsLoader* drafts();
    OrganizationList* organizationList();
    MessengerChats* messengerChats();

    bool isAuthorized();
    bool hasBaseUrl();
    double signedInOrganizationId();
    bool isAuthorizationPending();
    QString ownAvatarUrl();
    QString ownFullName();
    QString ownRoleLabel();
    InfoPanelCubit* infoPanelCubit();
    MuteCubit* muteCubit();
    OrganizationListModel* organizations();
    double selectedOrganizationId();
    QUrl callWindowView() const { return QUrl(QStringLiteral("qrc:/Halvory/features/call/CallWindow.qml")); }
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
    // While the splash holds a signed-in start: the shell's initial data and
    // the messenger's first loads begin, so the shell shows them sooner.
    Q_INVOKABLE void prepareSignedInStart();

Q_SIGNALS:
    void authorizationChanged();
    void profileChanged();
    void selectedOrganizationIdChanged();

private:
    template <typename T>
    T* lookup(std::shared_ptr<T>& slot, bool& looked);
    void follow(class CubitBase* notifier, void (App::*signal)());
    void showOrganizations();
    double currentOrganizationId() const;

    DependencyContainer& m_container;
    AppTimings m_timings;
    std::shared_ptr<ThemeCubit> m_themeCubit;
    std::unique_ptr<AnimatedTheme> m_animatedTheme;
    std::shared_ptr<SettingsCubit> m_settingsCubit;
    std::shared_ptr<AppShellController> m_shellController;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<AppShellSession> m_shell;
    std::unique_ptr<ConversationOpener> m_conversationOpener;
    std::unique_ptr<PageHolders> m_pageHolders;
    std::unique_ptr<MessageDialogs> m_messageDialogs;
    std::unique_ptr<DialogHolders> m_dialogHolders;
    std::shared_ptr<AuthCubit> m_authCubit;
    std::shared_ptr<ChatCubit> m_chatCubit;
    std::shared_ptr<ChannelChatCubit> m_channelChatCubit;
    std::shared_ptr<FilePicker> m_filePicker;
    bool m_lookedChatCubit = false;
    bool m_lookedChannelChatCubit = false;
    std::shared_ptr<AuthorizationSource> m_authorization;
    std::shared_ptr<RealTimeConnections> m_realTime;
    std::shared_ptr<UpdateRequirement> m_updates;
    std::shared_ptr<OwnProfile> m_profile;
    std::shared_ptr<DraftsLoader> m_drafts;
    std::shared_ptr<OrganizationList> m_organizations;
    std::shared_ptr<MessengerCubit> m_messengerCubit;
    std::shared_ptr<MessagesCubit> m_messagesCubit;
    std::shared_ptr<MessagesSelectCubit> m_messagesSelectCubit;
    std::shared_ptr<EmojiKeyboardCubit> m_emojiKeyboardCubit;
    std::shared_ptr<MessengerChats> m_messengerChats;
    OrganizationListModel m_organizationModel;
    bool m_lookedMessagesCubit = false;
    bool m_lookedMessagesSelectCubit = false;
    bool m_lookedEmojiKeyboardCubit = false;
    bool m_lookedMessengerChats = false;
    std::shared_ptr<DownloadFilesCubit> m_downloadFilesCubit;
    bool m_lookedAuthCubit = false;
    bool m_lookedDownloadFilesCubit = false;
    std::shared_ptr<CallCubit> m_callCubit;
    std::shared_ptr<DraftsCubit> m_draftsCubit;
    std::shared_ptr<LogsCubit> m_logsCubit;
    bool m_lookedCallCubit = false;
    bool m_lookedDraftsCubit = false;
    bool m_lookedLogsCubit = false;
    std::shared_ptr<UpdateCubit> m_updateCubit;
    std::shared_ptr<ProfileCubit> m_profileCubit;
    bool m_lookedUpdateCubit = false;
    bool m_lookedProfileCubit = false;
    std::shared_ptr<ProfilePreferences> m_profilePreferences;
    bool m_lookedProfilePreferences = false;
    std::shared_ptr<LogsPage> m_logsPage;
    bool m_lookedLogsPage = false;
    bool m_lookedAuthorization = false;
    bool m_lookedRealTime = false;
    bool m_lookedUpdates = false;
    bool m_lookedProfile = false;
    bool m_lookedDrafts = false;
    bool m_lookedOrganizations = false;
    double m_selectedOrganizationId = -1;
    bool m_lookedMessenger = false;
    std::shared_ptr<InfoPanelCubit> m_infoPanelCubit;
    std::shared_ptr<MuteCubit> m_muteCubit;
    bool m_lookedInfoPanelCubit = false;
    bool m_lookedMuteCubit = false;
    std::shared_ptr<RealTimeCubit> m_realTimeCubit;
    bool m_lookedRealTimeCubit = false;
};
