/*
 * Turns a user's presence into one translated line, with a fixed label for bots and shared rules
 * for everyone else, tried from active through unknown and just now to an age.
 */
#include "domain/users/utils/presence_text.h"

#include "core/utils/time_text.h"
#include "domain/users/entities/dm_user_entity.h"
#include "i18n/translations.h"

QString getPresenceText(const Translations& texts, const DmUserEntity& user, const QDateTime& now)
{
    // Tested first, so a bot's status and timestamp are never looked at.
    if (user.isBot)
        return texts.text(QStringLiteral("bot"));
    return presenceLine(texts, user.presenceStatus, user.presenceTimestamp, now);
}

QString presenceLine(const Translations& texts, PresenceStatus status, qint64 lastSeen, const QDateTime& now)
{
    if (status == PresenceStatus::active)
        return texts.text(QStringLiteral("online"));
    if (lastSeen <= 0)
        return {};
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(lastSeen);
    // Tested before the age text, so a moment this recent does not read as an age.
    if (isJustNow(seen, now))
        return texts.text(QStringLiteral("wasOnlineJustNow"));
    return texts.text(QStringLiteral("wasOnlineAgo"), {{QStringLiteral("age"), timeAgoText(texts, seen, now)}});
}
