#pragma once

#include <QDateTime>
#include <QString>

class Translations;

// The texts of the message list's separators.
namespace MessageParts {

// "Unread messages • N", or "Unread messages" for 0.
QString unreadMarkerText(const Translations& texts, int unreadCount);

// "Today" or "Yesterday" (the day of now − 86400 s), else the date in the
// interface language's "yMMMMd" form ("December 14, 2026"). Both times are
// compared as local calendar days.
QString dayLabel(const QDateTime& date, const QDateTime& now, const Translations& texts);

// The date in the language's "yMMMMd" form.
QString longDate(const QDate& date, const QString& languageCode);

} // namespace MessageParts
