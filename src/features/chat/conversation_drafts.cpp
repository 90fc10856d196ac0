/*
 * Picks what becomes of a conversation's draft when its screen is left, and builds the draft
 * record to store; every result comes from the arguments alone.
 */
#include "features/chat/conversation_drafts.h"

#include "domain/drafts/entities/draft_entity_matcher.h"

ConversationDrafts::Leave ConversationDrafts::onLeave(bool restored, bool editMode, const QString& text)
{
    if (editMode)
        return Leave::nothing;
    // Tested before the text is looked at, so a restored draft whose text was wiped still gives
    // update, not nothing.
    if (restored)
        return Leave::update;
    return text.isEmpty() ? Leave::nothing : Leave::save;
}

QList<qint64> ConversationDrafts::lookupUserIds(const QList<qint64>& userIds, qint64 myUserId)
{
    // Any negative id counts as unknown, not just -1.
    return DraftEntityMatcher::recipientsOf(userIds, myUserId >= 0 ? std::optional<qint64>(myUserId) : std::nullopt);
}

DraftEntity ConversationDrafts::direct(const QList<qint64>& userIds, const QString& text)
{
    DraftEntity draft;
    draft.type = DraftType::private_;
    draft.to = userIds;
    draft.topic = QString();
    draft.content = text;
    return draft;
}

DraftEntity ConversationDrafts::channel(qint64 channelId, const std::optional<QString>& topicName, const QString& text)
{
    DraftEntity draft;
    draft.type = DraftType::stream;
    draft.to = {channelId};
    draft.topic = topicName.value_or(QString());
    draft.content = text;
    return draft;
}
