#pragma once

#include <QJsonObject>
#include <QMap>
#include <optional>

class JsonReader;

// Custom profile fields: field id to the field's object (only "value" is read).
using ProfileData = QMap<qint64, QJsonObject>;

namespace ProfileDataReader {

// Keys must be decimal integers (WireFormatError otherwise); values objects.
ProfileData read(const JsonReader& reader, const QString& key, const QJsonObject& object);
std::optional<ProfileData> optional(const JsonReader& reader, const QString& key);
ProfileData require(const JsonReader& reader, const QString& key);
// The "value" of a field: "" when the field or its value is absent; a value
// that is not text raises WireFormatError.
QString valueOf(const std::optional<ProfileData>& data, qint64 fieldId);
QJsonObject toJson(const ProfileData& data);

} // namespace ProfileDataReader
