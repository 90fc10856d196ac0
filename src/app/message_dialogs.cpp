#include "app/message_dialogs.h"

#include "core/dependency_injection/dependency_container.h"
#include "features/messages/message_readers_model.h"
#include "features/messages/user_card_cache.h"

#include <QJSEngine>

MessageDialogs::MessageDialogs(DependencyContainer& container, QObject* parent)
    : QObject(parent), m_container(container)
{
}

MessageDialogs::~MessageDialogs() = default;

UserCardCache* MessageDialogs::userCards()
{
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
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}
