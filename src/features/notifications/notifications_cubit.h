#pragma once

#include "core/state/cubit.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/notifications/notifications_state.h"
#include "services/real_time/queue_registration.h"

#include <functional>
#include <memory>
#include <optional>

class ISoundPlayer;
class LocalNotificationsService;
class MultiPollingService;
class NotificationChats;
class OwnUserIdentity;
class PreferencesStore;

// The collaborators of NotificationsCubit, in the order it takes them.
struct NotificationsDependencies {
    std::shared_ptr<MultiPollingService> hub;
    std::shared_ptr<OwnUserIdentity> profile;
    std::shared_ptr<NotificationChats> messenger;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<LocalNotificationsService> notifications;
    std::shared_ptr<ISoundPlayer> sound;
    // An organization's queue registration; the hub's connection's when unset.
    std::function<std::optional<QueueRegistration>(qint64 organizationId)> registrationOf;
};

// Turns new messages of every organization into desktop notifications with a
// sound, unless they are one's own or in a muted chat or topic, and withdraws
// a notification when its message is read or deleted. Built at start-up and
// kept for the life of the process.
class NotificationsCubit : public Cubit<NotificationsState> {
    Q_OBJECT
public:
    static constexpr auto soundPreference = "notificationSound";
    static constexpr auto defaultSound = "audio/pop.wav";

    explicit NotificationsCubit(NotificationsDependencies dependencies, QObject* parent = nullptr);
    ~NotificationsCubit() override;

protected:
    // Releases the sound player.
    void onClose() override;

private:
    void onProfileStateChanged();
    void onMessengerStateChanged();
    void onMessageEvents(const MessageEventPtr& event);
    void onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event);
    void onDeleteMessageEvents(const DeleteMessageEventPtr& event);

    bool isSilenced(const MessageEntity& message, qint64 organizationId) const;
    void playSound();

    NotificationsDependencies m_deps;
};
