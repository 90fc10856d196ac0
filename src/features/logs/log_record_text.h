#pragma once

#include "core/logger/log_record.h"

#include <QString>
#include <QStringView>
#include <optional>

// The log file's text of one logger record: its kind, local time and
// one-line message, the reply body of a response, and the separator line.
namespace LogRecordText {

inline constexpr int separatorLength = 61;

// The whole record text without its final line feed; none for a record of
// an unknown kind or with a blank message.
std::optional<QString> format(const LogRecord& record);
// "route", "http-request", "http-response", "http-error"; none otherwise.
std::optional<QString> typeName(LogRecord::Kind kind);
// "9:05:07 42ms": hour and milliseconds without leading zeros.
QString time(const QTime& time);
// Every white-space run (line and paragraph separators too) as one space, trimmed.
QString normalizeDescription(QStringView message);
// A JSON text laid out with two spaces per level and ": " after keys; the
// text's own tokens (numbers, strings) are kept as they are.
QString indentJson(QStringView json);

} // namespace LogRecordText
