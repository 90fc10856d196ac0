#include "domain/users/utils/presence_text.h"

#include "core/utils/time_text.h"
#include "domain/users/entities/dm_user_entity.h"
#include "i18n/translations.h"

QString getPresenceText(const Translations& texts, const DmUserEntity& user, const QDateTime& now)
{
    if (user.isBot)
        return texts.text(QStringLiteral("bot"));
    if (user.presenceStatus == PresenceStatus::active)
        return texts.text(QStringLiteral("online"));
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(user.presenceTimestamp);
    if (seen.secsTo(now) / 60 < 1)
        return texts.text(QStringLiteral("wasOnlineJustNow"));
    return texts.text(QStringLiteral("wasOnlineAgo"), {{QStringLiteral("age"), timeAgoText(texts, seen, now)}});
}
