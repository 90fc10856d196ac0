/*
 * Connects message views with the services behind their dialogs, cards and links. The card cache
 * is fetched once and shared, a readers model is made for each dialog, and a link launch runs as a
 * guarded coroutine that carries its own context.
 */
#include "app/message_dialogs.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/utils/external_link_dialog.h"
#include "core/utils/safe_link_launch.h"
#include "core/utils/spawn_guarded.h"
#include "core/utils/url_launcher.h"
#include "features/messages/message_readers_model.h"
#include "features/messages/user_card_cache.h"

#include <QJSEngine>
#include <QPointer>
#include <QQuickItem>

MessageDialogs::MessageDialogs(DependencyContainer& container, QObject* parent)
    : QObject(parent), m_container(container)
{
}

MessageDialogs::~MessageDialogs() = default;

UserCardCache* MessageDialogs::userCards()
{
    // Only a successful lookup is kept; while the cache is unregistered, each call tries again and
    // returns null.
    if (!m_userCards && m_container.isRegistered<UserCardCache>()) {
        m_userCards = m_container.get<UserCardCache>();
        QJSEngine::setObjectOwnership(m_userCards.get(), QJSEngine::CppOwnership);
    }
    return m_userCards.get();
}

MessageReadersModel* MessageDialogs::readers(QObject* owner)
{
    if (!owner || !m_container.isRegistered<MessageReadersCubit>())
        return nullptr;
    auto* model = new MessageReadersModel(m_container.get<MessageReadersCubit>(), owner);
    // The dialog is already the parent and deletes the model; the QML engine must not delete it as
    // well.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void MessageDialogs::openExternalLink(const QString& link, QQuickItem* host, bool askFirst)
{
    if (!host || !m_container.isRegistered<UrlLauncher>())
        return;
    LinkLaunchContext context;
    context.launcher = m_container.get<UrlLauncher>();
    context.confirm = externalLinkDialogConfirmation(host);
    // The launch can outlast the item while the user is being asked. The guarded pointer turns
    // null when the item is destroyed, where a raw one would dangle.
    context.isMounted = [host = QPointer<QQuickItem>(host)] { return !host.isNull(); };
    context.baseUrl = AppConstants::baseUrl();
    spawnGuarded(launchUrlSafely(std::move(context), QUrl(link), askFirst), QStringLiteral("message link"));
}
