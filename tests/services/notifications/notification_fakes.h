#pragma once

#include "core/state/cubit_base.h"
#include "navigation/holders/own_user_identity.h"
#include "services/notifications/desktop_notification_facility.h"
#include "services/notifications/i_sound_player.h"
#include "services/notifications/i_window_activator.h"
#include "services/notifications/notification_chats.h"
#include "services/notifications/notification_organizations.h"

#include <QStringList>
#include <functional>

// A facility that records what it is asked to show and close.
class RecordingFacility : public DesktopNotificationFacility {
public:
    struct Shown {
        NotificationKey key;
        QString title;
        QString body;
        QString payload;
    };

    QCoro::Task<void> initialize(Registration registration, TapHandler onTap) override;
    bool isInitialized() const override { return initialized; }
    bool canShow() const override { return reachable; }
    QCoro::Task<void> show(NotificationKey key, QString title, QString body, QString payload) override;
    void close(const NotificationKey& key) override { closed.append(key); }
    void closeOrganization(qint64 organizationId) override
    {
        for (const Shown& one : std::as_const(shown)) {
            if (one.key.organizationId == organizationId && !closed.contains(one.key))
                closed.append(one.key);
        }
    }

    Registration registration;
    TapHandler onTap;
    bool initialized = false;
    bool failShows = false;
    // False: the desktop has no notification server.
    bool reachable = true;
    QList<Shown> shown;
    QList<NotificationKey> closed;
};

// The messenger's chat list and selection, recorded as "select <chat> <topic>",
// "open <message id>" and "load".
class FakeChats : public NotificationChats {
public:
    QList<ChatEntity> chats() const override { return list; }
    void loadChatList() override { calls.append(QStringLiteral("load")); }
    void selectChat(const ChatEntity& chat, const std::optional<QString>& topic) override;
    void openChatFromMessage(const MessageEntity& message) override;
    CubitBase* stateNotifier() override { return &notifier; }
    // Replaces the list and announces it.
    void setChats(QList<ChatEntity> chats);

    QList<ChatEntity> list;
    QStringList calls;
    CubitBase notifier;
};

// The organizations holder; a switch sets the process-wide selection unless told to fail.
class FakeOrganizations : public NotificationOrganizations {
public:
    bool hasOrganization(qint64 id) const override { return ids.contains(id); }
    bool isSignedIn(qint64 id) const override { return ids.contains(id) && !signedOut.contains(id); }
    QCoro::Task<void> selectOrganization(qint64 id) override;

    // Organization 1, the one tests make current, unless told otherwise.
    QList<qint64> ids{1};
    QList<qint64> signedOut;
    bool switchFails = false;
    QList<qint64> switches;
};

// The profile holder's user.
class FakeProfile : public OwnUserIdentity {
public:
    std::optional<OwnUserStamp> ownUser() const override { return user; }
    CubitBase* stateNotifier() override { return &notifier; }
    void setUser(std::optional<OwnUserStamp> next);

    std::optional<OwnUserStamp> user;
    CubitBase notifier;
};

// The main window, recording "minimized?", "restore", "show" and "focus".
class FakeWindow : public IWindowActivator {
public:
    bool isMinimized() const override;
    void restore() override { record(QStringLiteral("restore")); }
    void show() override { record(QStringLiteral("show")); }
    void focus() override { record(QStringLiteral("focus")); }

    bool minimized = false;
    bool failEveryCall = false;
    mutable QStringList calls;

private:
    void record(const QString& call) const;
};

class FakeSound : public ISoundPlayer {
public:
    void play(const QString& assetPath) override;

    QStringList played;
    // Assets that fail as a missing file would.
    QStringList missing;
};

ChatEntity chatWithId(qint64 chatId, bool muted = false);
MessageEntity streamMessage(qint64 id, qint64 sender, qint64 recipient, qint64 streamId, const QString& topic);
MessageEntity directMessage(qint64 id, qint64 sender, qint64 recipient);
