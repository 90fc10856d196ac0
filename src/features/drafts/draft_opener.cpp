/*
 * Resolves a draft id to a draft, the draft to a chat, and passes that chat to the opener. Any
 * step that finds nothing ends the call with false before anything is opened.
 */
#include "features/drafts/draft_opener.h"

#include "features/drafts/draft_chat_lookup.h"
#include "features/drafts/drafts_cubit.h"

#include <algorithm>

DraftOpener::DraftOpener(const DraftsCubit* drafts, ChatsReader chats, OwnIdReader ownId,
                         std::shared_ptr<ChatOpening> opening, QObject* parent)
    : QObject(parent), m_drafts(drafts), m_chats(std::move(chats)), m_ownId(std::move(ownId)),
      m_opening(std::move(opening))
{
}

bool DraftOpener::open(double draftId, int layout)
{
    if (!m_drafts || !m_opening)
        return false;
    const QList<DraftEntity>& drafts = m_drafts->state().drafts;
    const auto draft = std::find_if(drafts.cbegin(), drafts.cend(),
                                    [id = qint64(draftId)](const DraftEntity& d) { return d.id == id; });
    if (draft == drafts.cend())
        return false;
    // A missing reader counts as an empty chat list or as own id -1.
    const std::optional<ChatEntity> chat = findChatForDraft(*draft, m_chats ? m_chats() : QList<ChatEntity>(),
                                                            m_ownId ? m_ownId() : -1);
    if (!chat)
        return false;
    // The channel id can be dereferenced in the other branch because the look-up matched the chat
    // by that very id.
    if (draft->type == DraftType::private_)
        m_opening->openChat(layout, chat->chatId, chat->dmIds.value_or(QList<qint64>()));
    else
        m_opening->openChannel(layout, *chat->channelId, draft->topic);
    return true;
}
