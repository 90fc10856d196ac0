/*
 * Picks the text for a user's presence, testing in order: bot, active, seen less than a minute
 * ago, and last an age in its largest whole unit. The caller supplies the current time.
 */
#include "core/utils/presence_text.h"

#include "domain/users/entities/dm_user_entity.h"
#include "i18n/translations.h"

namespace {

// The age of `time` as the time helpers word it ("5 minutes"); kept here
// until the shared helper of that name serves this file.
QString ageText(const Translations& texts, const QDateTime& time, const QDateTime& now)
{
    // Each division drops the remainder: 90 minutes are 5,400,000,000 microseconds, which give 90
    // minutes, 1 hour and 0 days, so the text is that for 1 hour.
    const qint64 micros = time.msecsTo(now) * 1000;
    const qint64 minutes = micros / 60'000'000;
    const qint64 hours = micros / 3'600'000'000LL;
    const qint64 days = micros / 86'400'000'000LL;
    if (minutes < 1)
        return texts.section(QStringLiteral("timeAgo")).text(QStringLiteral("justNow"));
    if (hours < 1)
        return texts.minutes(minutes);
    if (days > 0)
        return texts.days(days);
    return texts.hours(hours);
}

} // namespace

QString getPresenceText(const Translations& texts, const DmUserEntity& user, const QDateTime& now)
{
    if (user.isBot)
        return texts.text(QStringLiteral("bot"));
    if (user.presenceStatus == PresenceStatus::active)
        return texts.text(QStringLiteral("online"));
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(user.presenceTimestamp);
    // A timestamp ahead of `now` gives a result of zero or less and so also counts as just now.
    if (seen.secsTo(now) / 60 < 1)
        return texts.text(QStringLiteral("wasOnlineJustNow"));
    return texts.text(QStringLiteral("wasOnlineAgo"), {{QStringLiteral("age"), ageText(texts, seen, now)}});
}
