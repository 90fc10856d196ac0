/*
 * Listens to the hub's events for all organizations and decides for each new message whether to
 * play a sound and show a notification. The decision rests on two tables in the state, own user
 * ids and muted chats by organization, which the profile and messenger handlers keep filled, and
 * on the organization's queue registration. Read and delete events take the same path back and
 * cancel by organization and message id.
 */
#include "features/notifications/notifications_cubit.h"

#include "core/config/app_constants.h"
#include "core/config/preferences_store.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "navigation/holders/own_user_identity.h"
#include "services/notifications/i_sound_player.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_chats.h"
#include "services/real_time/multi_polling_service.h"

// The profile, the messenger and the hub must be set, as they are used here at once. Both state
// handlers are also called directly after connecting, because a state that was already there would
// send no signal.
NotificationsCubit::NotificationsCubit(NotificationsDependencies dependencies, QObject* parent)
    : Cubit<NotificationsState>(NotificationsState{}, parent), m_deps(std::move(dependencies))
{
    if (!m_deps.registrationOf) {
        // The function holds the hub weakly, so it does not keep it alive by itself; once the hub
        // is gone it reports no registration.
        std::weak_ptr<MultiPollingService> hub = m_deps.hub;
        m_deps.registrationOf = [hub](qint64 organizationId) -> std::optional<QueueRegistration> {
            const auto live = hub.lock();
            return live ? live->registration(organizationId) : std::nullopt;
        };
    }
    track(connect(m_deps.profile->stateNotifier(), &CubitBase::stateChanged, this,
                  &NotificationsCubit::onProfileStateChanged));
    onProfileStateChanged();
    track(connect(m_deps.messenger->stateNotifier(), &CubitBase::stateChanged, this,
                  &NotificationsCubit::onMessengerStateChanged));
    onMessengerStateChanged();
    MultiPollingService* hub = m_deps.hub.get();
    track(connect(hub, &MultiPollingService::messageEvent, this, &NotificationsCubit::onMessageEvents));
    track(connect(hub, &MultiPollingService::messageFlagsEvent, this, &NotificationsCubit::onMessageFlagsEvents));
    track(connect(hub, &MultiPollingService::deleteMessageEvent, this, &NotificationsCubit::onDeleteMessageEvents));
    // Signed out or removed: the account's notifications leave with it.
    track(connect(hub, &MultiPollingService::connectionClosed, this, [this](qint64 organizationId) {
        m_deps.notifications->cancelOrganizationNotifications(organizationId);
    }));
}

NotificationsCubit::~NotificationsCubit() = default;

void NotificationsCubit::onClose()
{
    // Messages arriving after this find no player, which playSound checks for.
    m_deps.sound.reset();
}

void NotificationsCubit::onProfileStateChanged()
{
    // A stored user stays while none is loaded.
    const std::optional<OwnUserStamp> user = m_deps.profile->ownUser();
    if (!user)
        return;
    // The state is copied, changed and set as a whole; the entries of other organizations are
    // carried over.
    NotificationsState next = state();
    next.ownUserIds.insert(user->organizationId, user->userId);
    setState(std::move(next));
}

void NotificationsCubit::onMessengerStateChanged()
{
    // The chat list is always the selected organization's.
    const std::optional<qint64> organizationId = AppConstants::selectedOrganizationId();
    if (!organizationId)
        return;
    QSet<qint64> muted;
    // Read through a const list: a loop over the returned one would detach
    // it and copy every chat at each change of the list.
    const QList<ChatEntity> chats = m_deps.messenger->chats();
    for (const ChatEntity& chat : chats) {
        if (chat.isMuted)
            muted.insert(chat.chatId);
    }
    NotificationsState next = state();
    // Replaces the organization's whole set, so a chat that was unmuted drops out. Other
    // organizations keep the set from when they were last selected.
    next.mutedChatsIds.insert(*organizationId, muted);
    setState(std::move(next));
}

// Checks the cheapest grounds first: own message, muted chat, then muted topic. If neither source
// knows the own id, the first check is skipped and the message is judged by the other two.
bool NotificationsCubit::isSilenced(const MessageEntity& message, qint64 organizationId) const
{
    const std::optional<QueueRegistration> registration = m_deps.registrationOf(organizationId);
    std::optional<qint64> ownId = registration ? registration->ownUserId : std::nullopt;
    // The registration's id wins; the stored one fills in when there is no registration or it
    // names no user.
    if (!ownId && state().ownUserIds.contains(organizationId))
        ownId = state().ownUserIds.value(organizationId);
    if (ownId && message.senderId == *ownId)
        return true;
    // An organization without an entry yields an empty set, so none of its chats count as muted.
    if (state().mutedChatsIds.value(organizationId).contains(message.recipientId))
        return true;
    // Topic rules need both a registration and a stream; a message without a stream cannot match
    // one.
    if (!registration || !message.streamId)
        return false;
    for (const QueueRegistration::UserTopic& topic : registration->userTopics) {
        // Stream and name must both match exactly: a muted "build" in stream 12 silences neither
        // "build" in stream 13 nor "Build" in 12.
        if (topic.visibilityPolicy == TopicVisibilityPolicy::muted && topic.streamId == *message.streamId
            && topic.topicName == message.subject)
            return true;
    }
    return false;
}

void NotificationsCubit::playSound()
{
    const QString sound = m_deps.preferences->getString(QString::fromLatin1(soundPreference))
                              .value_or(QString::fromLatin1(defaultSound));
    if (!m_deps.sound)
        return;
    // A throw from the player must not leave this method, because onMessageEvents shows the
    // notification only after it returns.
    try {
        m_deps.sound->play(sound);
    } catch (...) {
        // The notification shows without its sound.
        DebugInspection::report(QStringLiteral("NotificationsCubit.sound"), std::current_exception());
    }
}

void NotificationsCubit::onMessageEvents(const MessageEventPtr& event)
{
    if (!event || isSilenced(event->message, event->organizationId))
        return;
    playSound();
    spawnGuarded(m_deps.notifications->showNotification(event->message, event->organizationId),
                 QStringLiteral("desktop notification"));
}

void NotificationsCubit::onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event)
{
    // Only adding the read flag withdraws notifications. Removing it, which marks messages unread,
    // does not bring them back.
    if (!event || event->flag != MessageFlag::read || event->op != UpdateMessageFlagsOp::add)
        return;
    for (qint64 messageId : event->messages)
        m_deps.notifications->cancelNotification(event->organizationId, messageId);
}

void NotificationsCubit::onDeleteMessageEvents(const DeleteMessageEventPtr& event)
{
    if (event)
        m_deps.notifications->cancelNotification(event->organizationId, event->messageId);
}
