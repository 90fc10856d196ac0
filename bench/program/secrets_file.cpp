/*
 * Stores a map of texts on disk as one compact JSON object and reads it back. Failure shows only
 * in the return value, and the loader never hands back a partly filled map.
 */
#include "secrets_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace program_bench {

bool saveSecrets(const QHash<QString, QString>& values, const QString& path)
{
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), it.value());
    // A new file, created owner-only before the first byte of a credential goes in.
    QFile::remove(path);
    QFile file(path);
    // The permissions take effect only when open creates the file, so NewOnly refuses one that has
    // reappeared since the removal.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Written bytes may still sit in QFile's buffer, so flush has to succeed too.
    return file.write(bytes) == bytes.size() && file.flush();
}

std::optional<QHash<QString, QString>> loadSecrets(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, QString> values;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One value of another type refuses the whole file: {"a":"x","b":1} gives nullopt, while
        // {} gives an empty map.
        if (!it.value().isString())
            return std::nullopt;
        values.insert(it.key(), it.value().toString());
    }
    return values;
}

} // namespace program_bench
