/*
 * Derives the texts about a one-to-one partner from the conversation's state each time they are
 * read. Nothing is cached: a change of state, language, clock or conversation just emits
 * changed(), and readers ask again. The getters go through hasUser(), which gives empty strings
 * when there is no partner to show.
 */
#include "features/messenger/view/private_info.h"

#include "domain/users/entities/user_role.h"
#include "domain/users/utils/presence_text.h"
#include "features/chat/chat_cubit.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

PrivateInfo::PrivateInfo(QObject* parent)
    : QObject(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &PrivateInfo::changed);
}

PrivateInfo::~PrivateInfo() = default;

void PrivateInfo::setConversation(ChatCubit* conversation)
{
    if (m_conversation == conversation)
        return;
    // Without this the previous conversation would go on emitting changed() here.
    disconnect(m_link);
    m_conversation = conversation;
    if (conversation)
        m_link = connect(conversation, &CubitBase::stateChanged, this, &PrivateInfo::changed);
    Q_EMIT conversationChanged();
    Q_EMIT changed();
}

void PrivateInfo::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    Q_EMIT changed();
}

// The holder keeps the last one-to-one partner while a group is open; the
// group's members are more than the own user and one other.
bool PrivateInfo::isGroup() const
{
    // Dereferences the conversation unchecked, so it must be set; hasUser() tests that first.
    const std::optional<OrderedIdSet>& ids = m_conversation->state().memberIds;
    // Two ids are still a private chat, three make a group, and ids not yet loaded count as no
    // group.
    return ids && ids->size() > 2;
}

bool PrivateInfo::hasUser() const
{
    // The order matters: each test guards the next.
    return m_conversation && m_conversation->state().userEntity && !isGroup();
}

QString PrivateInfo::fullName() const
{
    return hasUser() ? m_conversation->state().userEntity->fullName : QString();
}

QString PrivateInfo::avatarUrl() const
{
    return hasUser() ? m_conversation->state().userEntity->avatarUrl.value_or(QString()) : QString();
}

QString PrivateInfo::roleLabel() const
{
    if (!hasUser())
        return {};
    return userRoleHumanReadable(m_conversation->state().userEntity->role,
                                 *LocaleSettings::instance().currentTranslations());
}

// The same presence line as the conversation's header, from the same user.
QString PrivateInfo::lastSeen() const
{
    if (!hasUser())
        return {};
    const DmUserEntity& user = *m_conversation->state().userEntity;
    // The clock is read on each call, so the text moves on only when it is read again.
    return presenceLine(*LocaleSettings::instance().currentTranslations(), user.presenceStatus, user.presenceTimestamp,
                        m_clock());
}
