#pragma once

#include <QDateTime>
#include <QString>

class Translations;

// The age of a moment as shown beside users: "just now" under a whole minute
// (also for any moment in the future), whole minutes under an hour, whole days
// from one day on, whole hours otherwise; plural forms of the table's language.
QString timeAgoText(const Translations& texts, const QDateTime& time,
                    const QDateTime& now = QDateTime::currentDateTime());
// The same in the current interface language.
QString timeAgoText(const QDateTime& time);

// Whether less than one whole minute has passed since `time` (true for the future).
bool isJustNow(const QDateTime& time, const QDateTime& now = QDateTime::currentDateTime());

// The local clock time of an instant (seconds since the epoch) as "HH:mm".
QString formatTime(qint64 secondsSinceEpoch);
