#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class JsonReader;

// Readers shared by the extension API's records.
namespace WireValues {

// A required JSON number taken as an integer with its fraction cut (12.0 and
// 12.7 give 12). A missing, null or non-number value, or one outside the
// 64-bit range, raises WireFormatError naming the key.
qint64 requireTruncatedInt(const JsonReader& reader, const QString& key);
// The same for an optional key: absent or null gives nothing.
std::optional<qint64> optionalTruncatedInt(const JsonReader& reader, const QString& key);

// An ISO 8601 date-time ("2024-05-01T10:20:30.123456+03:00", fractions of any
// length, "Z" or an offset); nothing when absent or when it does not parse.
std::optional<QDateTime> parseDateTime(const std::optional<QString>& text);

} // namespace WireValues
