/*
 * Chooses a test by the draft's type, then returns a copy of the first chat that passes it.
 */
#include "features/drafts/draft_chat_lookup.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace {

QSet<qint64> idSet(const QList<qint64>& ids)
{
    return QSet<qint64>(ids.cbegin(), ids.cend());
}

} // namespace

std::optional<ChatEntity> findChatForDraft(const DraftEntity& draft, const QList<ChatEntity>& chats, qint64 ownId)
{
    std::function<bool(const ChatEntity&)> matches;
    if (draft.type == DraftType::private_) {
        // Comparing sets ignores order and repeats: recipients 7 and 3 with own id 5 match a chat
        // of 3, 5 and 7. The set is never empty, so a chat without dmIds cannot match.
        QSet<qint64> members = idSet(draft.to);
        members.insert(ownId);
        matches = [members](const ChatEntity& chat) { return idSet(chat.dmIds.value_or(QList<qint64>())) == members; };
    } else {
        if (draft.to.isEmpty())
            return std::nullopt;
        const qint64 channelId = draft.to.constFirst();
        matches = [channelId](const ChatEntity& chat) { return chat.channelId == channelId; };
    }
    const auto found = std::find_if(chats.cbegin(), chats.cend(), matches);
    if (found == chats.cend())
        return std::nullopt;
    return *found;
}
