#pragma once

#include "core/utils/json_reader.h"

#include <QList>
#include <optional>

// Wire numbers read "as a number": any JSON number, its fraction cut toward
// zero (2.9 gives 2). A missing or mistyped value fails like the strict reader;
// a number outside the 64-bit range fails as "a number in range".
namespace WireNumber {

qint64 require(const JsonReader& reader, const QString& key);
std::optional<qint64> optional(const JsonReader& reader, const QString& key);
QList<qint64> requireList(const JsonReader& reader, const QString& key);

} // namespace WireNumber
