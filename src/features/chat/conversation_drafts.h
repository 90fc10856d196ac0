#pragma once

#include "domain/drafts/entities/draft_entity.h"

#include <QList>
#include <QString>
#include <optional>

// What a conversation screen does with its server draft when it is left or
// switched away from. Pure rules; the screens run them against DraftsCubit.
class ConversationDrafts {
public:
    enum class Leave { nothing, save, update };

    // Edit mode stores nothing; a restored draft is updated (the drafts
    // holder deletes it when the text is empty); otherwise the text is saved
    // when it is not empty (spaces count).
    static Leave onLeave(bool restored, bool editMode, const QString& text);
    // The user ids a direct conversation's draft is saved and looked up
    // by: without the own id, unless that is the only one (own id -1: unknown).
    static QList<qint64> lookupUserIds(const QList<qint64>& userIds, qint64 myUserId);
    static DraftEntity direct(const QList<qint64>& userIds, const QString& text);
    static DraftEntity channel(qint64 channelId, const std::optional<QString>& topicName, const QString& text);
};
