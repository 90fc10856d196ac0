/*
 * Gathers the app-wide state holders behind one QObject that QML reads. Optional holders go
 * through lookup(), which asks the container once and remembers the answer, null included; the
 * theme, router, shell session, conversation opener, page holders and dialogs are built in the
 * constructor instead. The first read of the authorization source, own profile or organization
 * list also connects its state changes to App, so the properties based on it update from then on.
 * Organization operations from QML run as spawned coroutines that finish by calling the QML
 * continuation.
 */
#include "app/app.h"

#include "navigation/holders/authorization_source.h"
#include "app/adapters/conversation_chat_opening.h"
#include "app/page_holders.h"
#include "app/message_dialogs.h"
#include "app/dialog_holders.h"
#include "navigation/holders/drafts_loader.h"
#include "navigation/holders/messenger_chats.h"
#include "navigation/holders/organization_list.h"
#include "navigation/holders/own_profile.h"
#include "navigation/holders/real_time_connections.h"
#include "navigation/holders/update_requirement.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/models/screen_size.h"
#include "core/shortcuts/single_key_binding.h"
#include "core/state/cubit_base.h"
#include "core/utils/spawn_guarded.h"
#include "features/auth/auth_cubit.h"
#include "features/call/call_cubit.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/download_files/download_files_cubit.h"
#include "features/drafts/drafts_cubit.h"
#include "features/real_time/real_time_cubit.h"
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"
#include "features/logs/logs_cubit.h"
#include "features/logs/logs_page.h"
#include "features/messages/conversation_opener.h"
#include "features/messages/messages_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/mute_cubit.h"
#include "features/profile/profile_cubit.h"
#include "features/profile/profile_preferences.h"
#include "features/update/update_cubit.h"
#include "features/settings/settings_cubit.h"
#include "features/theme/animated_theme.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"
#include "navigation/app_shell_session.h"
#include "core/logger/app_logger.h"


namespace {

// Runs a holder operation for QML; its failure reaches the debug hook and
// the QML continuation still runs.
QCoro::Task<void> guarded(QCoro::Task<void> task, QString where, QJSValue done)
{
    // The task, label and continuation are by-value parameters, so the coroutine frame owns them
    // after the calling method has returned.
    try {
        co_await std::move(task);
    } catch (...) {
        // The exception stops here, which is what lets the continuation below run after a failure
        // too.
        DebugInspection::report(where, std::current_exception());
    }
    // An omitted continuation arrives as an undefined QJSValue, which is not callable and is
    // skipped.
    if (done.isCallable())
        done.call();
}

QCoro::Task<void> nothing()
{
    // An empty operation for when there is no organization list: guarded() can await it like a
    // real one and still reach the continuation.
    co_return;
}

} // namespace

// The order of construction matters: later objects receive pointers or references to earlier ones.
// Holders are passed on as lambdas, so they are looked up when first asked for and not while App
// is being built.
App::App(DependencyContainer& container, AppTimings timings, QObject* parent)
    : QObject(parent), m_container(container), m_timings(timings), m_organizationModel(this)
{
    m_themeCubit = m_container.get<ThemeCubit>();
    m_animatedTheme = std::make_unique<AnimatedTheme>(m_themeCubit.get());
    m_animatedTheme->setAnimationDuration(m_timings.themeChangeMs);
    m_router = std::make_unique<AppRouter>(m_container.get<AppLogger>());
    // The check goes through authorization(), so the first time the router asks, the source may be
    // created and its credential check started.
    m_router->setAuthorizedCheck([this] { return isAuthorized(); });
    ShellHolders holders{
        [this] { return authorization(); }, [this] { return realTime(); }, [this] { return updates(); },
        [this] { return profile(); },       [this] { return drafts(); },
    };
    // Called for its side effect: it fills m_shellController, which the next line hands to the
    // session and which would otherwise still be null.
    appShellController();
    m_shell = std::make_unique<AppShellSession>(std::move(holders), m_shellController, m_router.get());
    m_shell->setIdleTimeout(m_timings.idleTimeoutMs);
    // Must exist before the page holders, whose ConversationChatOpening keeps a plain pointer to
    // it.
    m_conversationOpener = std::make_unique<ConversationOpener>(*m_router, [this] { return messengerChats(); });
    m_pageHolders = std::make_unique<PageHolders>(
        m_container, [this] { return draftsCubit(); }, [this] { return messengerChats(); },
        std::make_shared<ConversationChatOpening>(m_conversationOpener.get()));
    m_messageDialogs = std::make_unique<MessageDialogs>(m_container);
    m_dialogHolders = std::make_unique<DialogHolders>(m_container);
    // The role label is a text of the current language.
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &App::profileChanged);
}

App::~App()
{
    // Reset by hand because these members are declared before most cubits, and reverse-order
    // destruction would release those cubits first. The page holders also go before the
    // conversation opener that their chat-opening adapter points to, and the shell goes while the
    // router it was given still exists.
    m_messageDialogs.reset();
    m_dialogHolders.reset();
    m_pageHolders.reset();
    m_conversationOpener.reset();
    m_shell.reset();
}

template <typename T>
T* App::lookup(std::shared_ptr<T>& slot, bool& looked)
{
    // The flag is set before the container is asked, so a nested read of the same holder during
    // its creation returns null instead of recursing. An absent type is remembered as well:
    // registering it after the first read has no effect here.
    if (!looked) {
        looked = true;
        if (m_container.isRegistered<T>())
            slot = m_container.get<T>();
    }
    return slot.get();
}

// Forwards the notifier's state changes to one of App's signals; a null notifier simply leaves
// that signal unconnected.
void App::follow(CubitBase* notifier, void (App::*signal)())
{
    if (notifier)
        connect(notifier, &CubitBase::stateChanged, this, signal);
}

SettingsCubit* App::settingsCubit()
{
    // Unlike lookup(), this does not ask whether the type is registered, so callers that can run
    // without settings must check first, as prepareSignedInStart() does.
    if (!m_settingsCubit)
        m_settingsCubit = m_container.get<SettingsCubit>();
    return m_settingsCubit.get();
}

AppShellController* App::appShellController()
{
    // Falls back to a controller of its own when the container has none, so unlike the optional
    // holders this one is there in either case.
    if (!m_shellController) {
        m_shellController = m_container.isRegistered<AppShellController>() ? m_container.get<AppShellController>()
                                                                           : std::make_shared<AppShellController>();
    }
    return m_shellController.get();
}

DownloadFilesCubit* App::downloadFilesCubit()
{
    return lookup(m_downloadFilesCubit, m_lookedDownloadFilesCubit);
}

// CallCubit is a factory: the first instance read is the app-wide one.
CallCubit* App::callCubit()
{
    return lookup(m_callCubit, m_lookedCallCubit);
}

DraftsCubit* App::draftsCubit()
{
    return lookup(m_draftsCubit, m_lookedDraftsCubit);
}

LogsCubit* App::logsCubit()
{
    return lookup(m_logsCubit, m_lookedLogsCubit);
}

UpdateCubit* App::updateCubit()
{
    return lookup(m_updateCubit, m_lookedUpdateCubit);
}

ProfileCubit* App::profileCubit()
{
    return lookup(m_profileCubit, m_lookedProfileCubit);
}

ProfilePreferences* App::profilePreferences()
{
    return lookup(m_profilePreferences, m_lookedProfilePreferences);
}

LogsPage* App::logsPage()
{
    return lookup(m_logsPage, m_lookedLogsPage);
}

AuthCubit* App::authCubit()
{
    // The same instance as the authorization source; reading it starts the check as well.
    authorization();
    return lookup(m_authCubit, m_lookedAuthCubit);
}

// Registered as factories: the first instance read is the app-wide one.
ChatCubit* App::chatCubit()
{
    // Read before lookup() sets the flag. The new cubit then gets the picker that was set earlier,
    // while setFilePicker() covers a picker that arrives later.
    const bool first = !m_lookedChatCubit;
    ChatCubit* cubit = lookup(m_chatCubit, m_lookedChatCubit);
    if (first && cubit)
        cubit->setFilePicker(m_filePicker);
    return cubit;
}

ChannelChatCubit* App::channelChatCubit()
{
    const bool first = !m_lookedChannelChatCubit;
    ChannelChatCubit* cubit = lookup(m_channelChatCubit, m_lookedChannelChatCubit);
    if (first && cubit)
        cubit->setFilePicker(m_filePicker);
    return cubit;
}

void App::setFilePicker(std::shared_ptr<FilePicker> picker)
{
    m_filePicker = std::move(picker);
    // Tests the members rather than calling the getters, so setting a picker does not create a
    // conversation cubit.
    if (m_chatCubit)
        m_chatCubit->setFilePicker(m_filePicker);
    if (m_channelChatCubit)
        m_channelChatCubit->setFilePicker(m_filePicker);
}

MessengerCubit* App::messengerCubit()
{
    return lookup(m_messengerCubit, m_lookedMessenger);
}

AuthorizationSource* App::authorization()
{
    // Must be read before lookup(), which sets the flag. With the flag set, handlers of
    // authorizationChanged can read the source again without starting a second check.
    const bool first = !m_lookedAuthorization;
    AuthorizationSource* auth = lookup(m_authorization, m_lookedAuthorization);
    if (first && auth) {
        // Connected before the check starts, so a state change made by the check already reaches
        // QML.
        follow(auth->stateNotifier(), &App::authorizationChanged);
        // The one credential check of the process, started on the first read.
        spawnGuarded(auth->checkToken(), QStringLiteral("credential check"));
    }
    return auth;
}

MessagesCubit* App::messagesCubit()
{
    return lookup(m_messagesCubit, m_lookedMessagesCubit);
}

MessagesSelectCubit* App::messagesSelectCubit()
{
    return lookup(m_messagesSelectCubit, m_lookedMessagesSelectCubit);
}

EmojiKeyboardCubit* App::emojiKeyboardCubit()
{
    return lookup(m_emojiKeyboardCubit, m_lookedEmojiKeyboardCubit);
}

MessengerChats* App::messengerChats()
{
    return lookup(m_messengerChats, m_lookedMessengerChats);
}

RealTimeConnections* App::realTime()
{
    return lookup(m_realTime, m_lookedRealTime);
}

RealTimeCubit* App::realTimeCubit()
{
    return lookup(m_realTimeCubit, m_lookedRealTimeCubit);
}

UpdateRequirement* App::updates()
{
    return lookup(m_updates, m_lookedUpdates);
}

// The avatar, name and role getters all come through here, so reading any one of them connects the
// profileChanged signal for all three.
OwnProfile* App::profile()
{
    const bool first = !m_lookedProfile;
    OwnProfile* profile = lookup(m_profile, m_lookedProfile);
    if (first && profile)
        follow(profile->stateNotifier(), &App::profileChanged);
    return profile;
}

DraftsLoader* App::drafts()
{
    return lookup(m_drafts, m_lookedDrafts);
}

OrganizationList* App::organizationList()
{
    const bool first = !m_lookedOrganizations;
    OrganizationList* list = lookup(m_organizations, m_lookedOrganizations);
    if (first && list) {
        // Seeded before the first showOrganizations(), so reading the list does not itself signal
        // a change: with 7 selected, 7 is compared with 7. Left at -1, it would emit in the middle
        // of a property read.
        m_selectedOrganizationId = currentOrganizationId();
        connect(list->stateNotifier(), &CubitBase::stateChanged, this, &App::showOrganizations);
        showOrganizations();
    }
    return list;
}

void App::prepareSignedInStart()
{
    if (!isAuthorized())
        return;
    m_shell->prepare();
    // Done before the messenger check below, so drafts are prepared even when there is no
    // messenger.
    if (DraftsCubit* drafts = draftsCubit())
        drafts->prepareDrafts();
    MessengerCubit* messenger = messengerCubit();
    if (!messenger)
        return;
    // Sorted the way the screen would sort them, so the rows come in place.
    if (m_container.isRegistered<SettingsCubit>()) {
        const SettingsCubit* settings = settingsCubit();
        messenger->applyChatSortingPreferences(settings->prioritizePersonalUnread(),
                                               settings->prioritizeUnmutedUnreadChannels());
    }
    messenger->prepareFirstLoad();
}

bool App::isAuthorized()
{
    AuthorizationSource* auth = authorization();
    return auth && auth->isAuthorized();
}

double App::signedInOrganizationId()
{
    AuthorizationSource* auth = authorization();
    const std::optional<qint64> id = auth ? auth->signedInOrganizationId() : std::nullopt;
    // QML numbers are doubles, which hold whole ids exactly up to 2^53.
    return id ? double(*id) : -1;
}

bool App::hasBaseUrl()
{
    AuthorizationSource* auth = authorization();
    return auth && auth->hasBaseUrl();
}

bool App::isAuthorizationPending()
{
    AuthorizationSource* auth = authorization();
    return auth && auth->isPending();
}

QString App::ownAvatarUrl()
{
    OwnProfile* own = profile();
    return own ? own->avatarUrl().value_or(QString()) : QString();
}

QString App::ownFullName()
{
    OwnProfile* own = profile();
    return own ? own->fullName() : QString();
}

QString App::ownRoleLabel()
{
    OwnProfile* own = profile();
    const std::optional<UserRole> role = own ? own->role() : std::nullopt;
    if (!role)
        return {};
    // Translated at each read, so the profileChanged sent on a locale change is enough to renew
    // the label.
    return userRoleHumanReadable(*role, *LocaleSettings::instance().currentTranslations());
}

InfoPanelCubit* App::infoPanelCubit()
{
    return lookup(m_infoPanelCubit, m_lookedInfoPanelCubit);
}

MuteCubit* App::muteCubit()
{
    return lookup(m_muteCubit, m_lookedMuteCubit);
}

OrganizationListModel* App::organizations()
{
    // Called for its side effect: the first call fills the model and starts following the list.
    // Without a list the model is still returned, just empty.
    organizationList();
    return &m_organizationModel;
}

double App::selectedOrganizationId()
{
    // Makes sure the cached id has been seeded; afterwards the value returned is the one last
    // compared in showOrganizations().
    organizationList();
    return m_selectedOrganizationId;
}

double App::currentOrganizationId() const
{
    // Reads the member directly, so it never triggers the lookup and gives -1 until the list has
    // been fetched.
    return m_organizations ? double(m_organizations->selectedOrganizationId().value_or(-1)) : -1;
}

// The organizations change with every unread count of a busy organization:
// what follows the selection alone hears of it only when it changes.
void App::showOrganizations()
{
    if (!m_organizations)
        return;
    m_organizationModel.show(m_organizations->organizations(), m_organizations->selectedOrganizationId());
    const double selected = currentOrganizationId();
    if (selected != m_selectedOrganizationId) {
        // Stored before the signal, so a handler that reads the property gets the new id. If the
        // selection goes from 7 to 9 it fires once; further unread counts compare 9 with 9 and
        // stay silent.
        m_selectedOrganizationId = selected;
        Q_EMIT selectedOrganizationIdChanged();
    }
}

int App::screenSize(qreal width) const
{
    return int(screenSizeFor(width));
}

bool App::isPlainKey(int modifiers) const
{
    return SingleKeyBinding::hasNoModifiers(Qt::KeyboardModifiers(modifiers));
}

void App::selectOrganization(qint64 id, const QJSValue& done)
{
    // Without a list the empty task takes the operation's place, so the continuation still runs
    // and QML is not left waiting.
    OrganizationList* list = organizationList();
    spawnGuarded(guarded(list ? list->selectOrganization(id) : nothing(), QStringLiteral("select organization"), done),
                 QStringLiteral("select organization"));
}

void App::removeOrganization(qint64 id, const QJSValue& done)
{
    // A failed removal is reported inside guarded() and the continuation runs all the same, so its
    // call does not mean that the organization is gone.
    OrganizationList* list = organizationList();
    spawnGuarded(guarded(list ? list->removeOrganization(id) : nothing(), QStringLiteral("remove organization"), done),
                 QStringLiteral("remove organization"));
}

void App::addOrganization(const QString& baseUrl, const QJSValue& done)
{
    // The continuation gets no arguments; whether the organization was added has to be read from
    // the list.
    OrganizationList* list = organizationList();
    spawnGuarded(guarded(list ? list->addOrganization(baseUrl) : nothing(), QStringLiteral("add organization"), done),
                 QStringLiteral("add organization"));
}

QString App::icon(const QString& name, const QColor& color) const
{
    QString url = QStringLiteral("image://icon/icons/") + name;
    if (color.isValid())
        url += QLatin1Char('/') + color.name(QColor::HexArgb).mid(1);
    return url;
}
