#include "core/widgets/message/message_parts.h"

#include "i18n/translations.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace MessageParts {

namespace {

// The language's long date formatter (day, month name, year) in UTC, or null
// when ICU has none. Made once per language and thread: building ICU's
// pattern generator and formatter took a fifth of a millisecond each time,
// and a list asks for a date per message row.
icu::SimpleDateFormat* longDateFormat(const QString& languageCode)
{
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formats;
    const std::string code = languageCode.toStdString();
    if (const auto known = formats.find(code); known != formats.end())
        return known->second.get();
    std::unique_ptr<icu::SimpleDateFormat>& format = formats[code];
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(code.c_str());
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMMd"), status);
    auto made = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    made->setTimeZone(*icu::TimeZone::getGMT());
    format = std::move(made);
    return format.get();
}

} // namespace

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
    icu::SimpleDateFormat* format = longDateFormat(languageCode);
    if (!format)
        return date.toString(Qt::ISODate);
    // The calendar day alone matters: noon UTC of that day, formatted in UTC.
    const UDate moment = UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString text;
    format->format(moment, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace MessageParts
