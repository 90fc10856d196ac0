/*
 * Joins two holders for the information views: the conversation supplies the title and the member
 * ids, the members holder loads the users behind those ids. Either may be set first or replaced
 * later, so both setters end in loadIfNewSet(), which waits until both are there. Results come
 * back through the members holder's state signal into showMembers().
 */
#include "features/messenger/view/channel_info.h"

#include "core/utils/spawn_guarded.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/messages/channel_members_info_cubit.h"
#include "i18n/locale_settings.h"

ChannelInfo::ChannelInfo(QObject* parent) : QObject(parent)
{
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, &m_memberList,
            &MemberListModel::refreshTexts);
}

ChannelInfo::~ChannelInfo() = default;

void ChannelInfo::setConversation(ChannelChatCubit* conversation)
{
    if (m_conversation == conversation)
        return;
    // The old conversation may live on, and its changes must no longer reach this object.
    disconnect(m_conversationLink);
    m_conversation = conversation;
    if (conversation)
        m_conversationLink = connect(conversation, &CubitBase::stateChanged, this, [this] {
            Q_EMIT conversationStateChanged();
            loadIfNewSet();
        });
    Q_EMIT conversationChanged();
    // Title and member count notify through this signal, so a swapped conversation has to send it
    // even though no state changed.
    Q_EMIT conversationStateChanged();
    loadIfNewSet();
}

void ChannelInfo::setMembers(ChannelMembersInfoCubit* members)
{
    if (m_members == members)
        return;
    disconnect(m_membersLink);
    m_members = members;
    // The new holder has been asked for nothing yet; keeping the old set would make loadIfNewSet()
    // skip the request when the ids are the same.
    m_asked.reset();
    if (members)
        m_membersLink = connect(members, &CubitBase::stateChanged, this, &ChannelInfo::showMembers);
    Q_EMIT membersChanged();
    showMembers();
    loadIfNewSet();
}

QString ChannelInfo::title() const
{
    if (!m_conversation)
        return {};
    const ChannelChatState& state = m_conversation->state();
    if (state.topic)
        return state.topic->topicName;
    return state.channel ? state.channel->name : QString();
}

int ChannelInfo::memberCount() const
{
    return m_conversation ? int(m_conversation->state().channelMembers.size()) : 0;
}

bool ChannelInfo::membersLoaded() const
{
    return m_members && m_members->state().kind == ChannelMembersInfoState::Kind::loaded;
}

bool ChannelInfo::membersFailed() const
{
    return m_members && m_members->state().kind == ChannelMembersInfoState::Kind::failure;
}

void ChannelInfo::loadIfNewSet()
{
    if (!m_conversation || !m_members)
        return;
    const OrderedIdSet& ids = m_conversation->state().channelMembers;
    // Compared as sets: the order moves with every message.
    if (ids.isEmpty() || (m_asked && *m_asked == ids))
        return;
    // Remembered before the request starts, so state changes during the load do not ask again.
    // After 1, 2, 3 the order 3, 1, 2 asks for nothing, while 1, 2, 3, 4 does.
    m_asked = ids;
    spawnGuarded(m_members->getUsers(ids), QStringLiteral("ChannelInfo"));
}

void ChannelInfo::retryMembers()
{
    if (!membersFailed() || !m_asked)
        return;
    // Asks directly, because loadIfNewSet() would turn down a set equal to the last one.
    spawnGuarded(m_members->getUsers(*m_asked), QStringLiteral("ChannelInfo"));
}

// A load in flight or failed keeps the rows of the last one; the views
// decide what to show by the holder's state.
void ChannelInfo::showMembers()
{
    if (membersLoaded())
        m_memberList.setRows(m_members->state().users);
    // Sent even when the rows stay, since the loaded and failed flags depend on the same state.
    Q_EMIT membersStateChanged();
}
