#include "domain/drafts/entities/draft_entity_matcher.h"

#include "core/utils/ordered_id_set.h"
#include "domain/drafts/entities/draft_entity.h"

namespace DraftEntityMatcher {

// The kinds are compared too: a channel and a person can share an id, and a
// channel's draft taken for the person's would hide, and then stop, theirs.
bool matchesChannel(const DraftEntity& draft, qint64 streamId, const std::optional<QString>& topic)
{
    if (draft.type != DraftType::stream || draft.to.size() != 1 || draft.to.first() != streamId)
        return false;
    return !topic || draft.topic == *topic;
}

bool matchesUsers(const DraftEntity& draft, const QList<qint64>& userIds)
{
    return OrderedIdSet::fromList(draft.to) == OrderedIdSet::fromList(userIds);
}

QList<qint64> recipientsOf(const QList<qint64>& userIds, std::optional<qint64> ownId)
{
    QList<qint64> recipients = OrderedIdSet::fromList(userIds).toList();
    if (ownId && recipients.size() > 1)
        recipients.removeAll(*ownId);
    return recipients;
}

bool matchesConversation(const DraftEntity& draft, const QList<qint64>& userIds, std::optional<qint64> ownId)
{
    return draft.type == DraftType::private_
        && OrderedIdSet::fromList(recipientsOf(draft.to, ownId)) == OrderedIdSet::fromList(recipientsOf(userIds, ownId));
}

} // namespace DraftEntityMatcher
