#include "services/notifications/local_notifications_service.h"

#include "core/config/app_constants.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/server_text.h"
#include "core/utils/spawn_guarded.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "services/notifications/i_window_activator.h"
#include "services/notifications/notification_chats.h"
#include "services/notifications/notification_organizations.h"

namespace {

const QString kTapWhere = QStringLiteral("notification click");

// A window call that fails leaves the others to run; the log hears of it.
template <typename Call>
void ignoringFailure(Call&& call)
{
    try {
        call();
    } catch (...) {
        DebugInspection::report(kTapWhere, std::current_exception());
    }
}

} // namespace

LocalNotificationsService::LocalNotificationsService(std::shared_ptr<DesktopNotificationFacility> facility,
                                                     std::shared_ptr<NotificationChats> chats,
                                                     std::shared_ptr<NotificationOrganizations> organizations,
                                                     std::shared_ptr<IWindowActivator> window)
    : m_facility(std::move(facility)),
      m_chats(std::move(chats)),
      m_organizations(std::move(organizations)),
      m_window(std::move(window))
{
}

QCoro::Task<void> LocalNotificationsService::init()
{
    // The facility reaches this instance only through a weak reference, so
    // the two never keep each other alive.
    std::weak_ptr<LocalNotificationsService> self = weak_from_this();
    DesktopNotificationFacility::Registration registration{
        QString::fromLatin1(appName), QString::fromLatin1(appUserModelId), QString::fromLatin1(activatorGuid)};
    DesktopNotificationFacility::TapHandler onTap = [self](const QString& payload) {
        if (auto service = self.lock())
            service->notificationTap(payload);
    };
    co_await m_facility->initialize(std::move(registration), std::move(onTap));
}

QCoro::Task<void> LocalNotificationsService::showNotification(MessageEntity message, qint64 organizationId)
{
    // A busy organization brings messages many times a second: with no
    // server to show them, their titles and payloads go unbuilt.
    if (!m_facility->canShow())
        co_return;
    const NotificationKey key{organizationId, message.id};
    // A group's title joins every member's name: it stays one line's worth.
    QString title = server_text::fullName(message.displayTitle());
    QString payload = NotificationPayload{message, organizationId}.toJsonString();
    QString body = LocaleSettings::instance().currentTranslations()->text(QStringLiteral("newMessage"));
    auto facility = m_facility;
    co_await facility->show(key, std::move(title), std::move(body), std::move(payload));
}

void LocalNotificationsService::cancelNotification(qint64 organizationId, qint64 messageId)
{
    m_facility->close(NotificationKey{organizationId, messageId});
}

void LocalNotificationsService::cancelOrganizationNotifications(qint64 organizationId)
{
    m_facility->closeOrganization(organizationId);
}

void LocalNotificationsService::notificationTap(const std::optional<QString>& payload)
{
    spawnGuarded(handleNotificationResponse(payload), kTapWhere);
}

QCoro::Task<void> LocalNotificationsService::handleNotificationResponse(std::optional<QString> payload)
{
    if (!payload || payload->isEmpty()) {
        focusAppOnDesktop();
        co_return;
    }
    std::optional<NotificationPayload> parsed;
    try {
        parsed = NotificationPayload::fromJsonString(*payload);
    } catch (...) {
        // The window comes forward; a payload we cannot read selects nothing.
        focusAppOnDesktop();
        DebugInspection::report(kTapWhere, std::current_exception());
        co_return;
    }
    // Left over from an account signed out since: it opens nothing, now or
    // after a later sign-in.
    if (!m_organizations->isSignedIn(parsed->organizationId))
        co_return;
    focusAppOnDesktop();
    auto self = shared_from_this();
    co_await selectChatFromPayload(std::move(*parsed));
}

void LocalNotificationsService::focusAppOnDesktop()
{
    if (!m_window)
        return;
    bool minimized = false;
    ignoringFailure([&] { minimized = m_window->isMinimized(); });
    if (minimized)
        ignoringFailure([&] { m_window->restore(); });
    ignoringFailure([&] { m_window->show(); });
    ignoringFailure([&] { m_window->focus(); });
}

QCoro::Task<void> LocalNotificationsService::selectChatFromPayload(NotificationPayload payload)
{
    if (AppConstants::selectedOrganizationId() != payload.organizationId) {
        // Opening the message in another organization's list would show, and
        // reply in, another server's chat: without the switch, only the
        // window comes forward.
        if (!m_organizations->hasOrganization(payload.organizationId))
            co_return;
        auto organizations = m_organizations;
        co_await organizations->selectOrganization(payload.organizationId);
        if (AppConstants::selectedOrganizationId() != payload.organizationId)
            co_return;
        m_chats->loadChatList();
    }
    const MessageEntity& message = payload.message;
    const QList<ChatEntity> chats = m_chats->chats();
    for (const ChatEntity& chat : chats) {
        if (chat.chatId == message.recipientId) {
            m_chats->selectChat(chat, message.subject);
            co_return;
        }
    }
    m_chats->openChatFromMessage(message);
}
