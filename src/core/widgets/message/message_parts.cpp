#include "core/widgets/message/message_parts.h"

#include "i18n/translations.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace MessageParts {

QString unreadMarkerText(const Translations& texts, int unreadCount)
{
    const TranslationSection& marker = texts.section(QStringLiteral("unreadMarker"));
    if (unreadCount == 0)
        return marker.text(QStringLiteral("title"));
    return marker.text(QStringLiteral("titleWithCount"), {{QStringLiteral("count"), QString::number(unreadCount)}});
}

QString dayLabel(const QDateTime& date, const QDateTime& now, const Translations& texts)
{
    const QDate day = date.toLocalTime().date();
    const TranslationSection& labels = texts.section(QStringLiteral("dateLabels"));
    if (day == now.toLocalTime().date())
        return labels.text(QStringLiteral("today"));
    if (day == now.addSecs(-86400).toLocalTime().date())
        return labels.text(QStringLiteral("yesterday"));
    return longDate(day, languageCode(texts.locale()));
}

QString longDate(const QDate& date, const QString& languageCode)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(languageCode.toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMMd"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    // The calendar day alone matters: noon UTC of that day, formatted in UTC.
    format.setTimeZone(*icu::TimeZone::getGMT());
    const UDate moment = UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString text;
    format.format(moment, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace MessageParts
