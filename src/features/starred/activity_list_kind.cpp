/*
 * Defines the starred, mentions and reactions lists as plain values and turns one of them into the
 * narrow for a message request.
 */
#include "features/starred/activity_list_kind.h"

QList<MessageNarrowEntity> ActivityListKind::narrow(qint64 ownUserId) const
{
    // Works on a copy, so repeated calls don't pile up sender terms in the kind itself.
    QList<MessageNarrowEntity> result = terms;
    if (narrowsBySender)
        result.append(MessageNarrowEntity{NarrowOperator::sender, ownUserId});
    return result;
}

ActivityListKind ActivityListKind::starred()
{
    return {QStringLiteral("StarredCubit"),
            {MessageNarrowEntity{NarrowOperator::isFilter, QStringLiteral("starred")}},
            false,
            Live::starredFlags,
            false};
}

ActivityListKind ActivityListKind::mentions()
{
    return {QStringLiteral("MentionsCubit"),
            {MessageNarrowEntity{NarrowOperator::isFilter, QStringLiteral("mentioned")}},
            false,
            Live::mentions,
            true};
}

ActivityListKind ActivityListKind::reactions()
{
    // For own user 7, narrow(7) gives has "reaction" followed by sender 7.
    return {QStringLiteral("ReactionsCubit"),
            {MessageNarrowEntity{NarrowOperator::has, QStringLiteral("reaction")}},
            true,
            Live::none,
            false};
}
