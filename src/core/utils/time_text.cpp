/*
 * Turns the milliseconds between two moments into an age text, or into the answer whether that age
 * is under a minute, and formats clock times. The caller may pass the translations and the current
 * moment, or let the current ones be used.
 */
#include "core/utils/time_text.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"

namespace {

constexpr qint64 msPerMinute = 60 * 1000;
constexpr qint64 msPerHour = 60 * msPerMinute;
constexpr qint64 msPerDay = 24 * msPerHour;

// Milliseconds from `time` to `now`; negative for a moment in the future.
qint64 elapsedMs(const QDateTime& time, const QDateTime& now)
{
    return time.msecsTo(now);
}

} // namespace

QString timeAgoText(const Translations& texts, const QDateTime& time, const QDateTime& now)
{
    const qint64 elapsed = elapsedMs(time, now);
    // Integer division drops the remainder and rounds towards zero: 90 minutes are 5,400,000 ms,
    // so minutes is 90, hours 1 and days 0, which ends at hours(1). A future moment gives zero or
    // less and stops at the first test.
    const qint64 minutes = elapsed / msPerMinute;
    const qint64 hours = elapsed / msPerHour;
    const qint64 days = elapsed / msPerDay;
    if (minutes < 1)
        return texts.section(QStringLiteral("timeAgo")).text(QStringLiteral("justNow"));
    if (hours < 1)
        return texts.minutes(minutes);
    if (days > 0)
        return texts.days(days);
    return texts.hours(hours);
}

QString timeAgoText(const QDateTime& time)
{
    const auto texts = LocaleSettings::instance().currentTranslations();
    return timeAgoText(*texts, time);
}

bool isJustNow(const QDateTime& time, const QDateTime& now)
{
    return elapsedMs(time, now) / msPerMinute < 1;
}

QString formatTime(qint64 secondsSinceEpoch)
{
    // "HH:mm" with ASCII digits reads the same in both interface languages.
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toString(QStringLiteral("HH:mm"));
}
