/*
 * Converts custom profile fields between a JSON object keyed by decimal text and a map keyed by
 * integer id. Both entry points, optional and require, end in read, which checks every key and
 * value, so a single bad entry rejects the whole object. The type of a field's inner "value" is
 * checked only later, when valueOf is asked for it.
 */
#include "data/users/dto/profile_data.h"

#include "core/errors/wire_format_error.h"
#include "core/utils/json_reader.h"

namespace ProfileDataReader {

ProfileData read(const JsonReader& reader, const QString& key, const QJsonObject& object)
{
    ProfileData data;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        // Base 10 is explicit, so "12" becomes 12, while "0x1", "1.5", an empty key or a number
        // beyond 64 bits clears ok.
        const qint64 id = it.key().toLongLong(&ok, 10);
        if (!ok) {
            throw WireFormatError(QStringLiteral("Key \"%1\" holds a field id that is not a decimal integer: %2")
                                      .arg(reader.pathOf(key), it.key()));
        }
        // The reported key joins both levels, for example "profile_data.5" for field 5.
        if (!it.value().isObject())
            reader.fail(key + QLatin1Char('.') + it.key(), "an object", it.value());
        // Spellings such as "01" and "1" give the same id; the later one in the object's key order
        // replaces the earlier.
        data.insert(id, it.value().toObject());
    }
    return data;
}

std::optional<ProfileData> optional(const JsonReader& reader, const QString& key)
{
    const std::optional<QJsonObject> object = reader.optionalObject(key);
    if (!object)
        return std::nullopt;
    return read(reader, key, *object);
}

ProfileData require(const JsonReader& reader, const QString& key)
{
    return read(reader, key, reader.requireObject(key));
}

// An explicit JSON null counts as present but not as text, so it throws instead of giving an empty
// result.
QString valueOf(const std::optional<ProfileData>& data, qint64 fieldId)
{
    if (!data)
        return {};
    const auto found = data->constFind(fieldId);
    if (found == data->constEnd() || !found->contains(QLatin1String("value")))
        return {};
    const QJsonValue value = found->value(QLatin1String("value"));
    if (!value.isString())
        throw WireFormatError(QStringLiteral("Profile field %1 holds a value that is not a string").arg(fieldId));
    return value.toString();
}

QJsonObject toJson(const ProfileData& data)
{
    QJsonObject object;
    for (auto it = data.begin(); it != data.end(); ++it)
        object.insert(QString::number(it.key()), it.value());
    return object;
}

} // namespace ProfileDataReader
