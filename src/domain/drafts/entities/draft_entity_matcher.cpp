#include "domain/drafts/entities/draft_entity_matcher.h"

#include "core/utils/ordered_id_set.h"
#include "domain/drafts/entities/draft_entity.h"

namespace DraftEntityMatcher {

bool matchesChannel(const DraftEntity& draft, qint64 streamId, const std::optional<QString>& topic)
{
    if (draft.to.size() != 1 || draft.to.first() != streamId)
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
    return OrderedIdSet::fromList(recipientsOf(draft.to, ownId)) == OrderedIdSet::fromList(recipientsOf(userIds, ownId));
}

} // namespace DraftEntityMatcher
