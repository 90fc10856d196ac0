/*
 * Resolves a reaction name through one hash, built from two JSON resources on the first lookup and
 * reused by later ones. Names from the emoji list go in first, aliases only fill gaps, and "zulip"
 * is set last, so it maps to itself whatever the resources hold.
 */
#include "devserver/endpoints/emoji_names.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace devserver {

namespace {

QJsonDocument readResource(const QString& path)
{
    QFile file(path);
    // A file that can't be opened yields a null document, whose array() and object() are empty, so
    // loading carries on and "zulip" still resolves.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("devserver: %s missing", qPrintable(path));
        return {};
    }
    return QJsonDocument::fromJson(file.readAll());
}

// The server's code: lower-case hex without the emoji presentation selector.
QString codeOf(const QJsonObject& entry)
{
    // With non_qualified "2764" and unified "2764-FE0F" the code is "2764"; with only unified
    // "1F600" it is "1f600".
    const QString plain = entry.value(QLatin1String("non_qualified")).toString();
    return (plain.isEmpty() ? entry.value(QLatin1String("unified")).toString() : plain).toLower();
}

QHash<QString, QString> loadCodes()
{
    QHash<QString, QString> codes;
    QHash<QString, QString> codeByUnified;
    for (const QJsonValue& value : readResource(QStringLiteral(":/devserver_emoji/emoji.json")).array()) {
        const QJsonObject entry = value.toObject();
        const QString code = codeOf(entry);
        if (code.isEmpty())
            continue;
        codeByUnified.insert(entry.value(QLatin1String("unified")).toString().toUpper(), code);
        for (const QJsonValue& name : entry.value(QLatin1String("short_names")).toArray())
            codes.insert(name.toString(), code);
        codes.insert(entry.value(QLatin1String("short_name")).toString(), code);
    }
    const QJsonObject aliases = readResource(QStringLiteral(":/devserver_emoji/emoji_aliases.json")).object();
    for (auto it = aliases.begin(); it != aliases.end(); ++it) {
        // Both sides are upper-cased so that hex case can't break the match. An alias of an
        // unknown emoji is dropped.
        const QString code = codeByUnified.value(it.value().toString().toUpper());
        if (!code.isEmpty() && !codes.contains(it.key()))
            codes.insert(it.key(), code);
    }
    // Entries without a short_name were stored under the empty name.
    codes.remove(QString());
    codes.insert(QStringLiteral("zulip"), QStringLiteral("zulip"));
    return codes;
}

} // namespace

std::optional<QString> emojiCodeOf(const QString& name)
{
    static const QHash<QString, QString> codes = loadCodes();
    const auto found = codes.constFind(name);
    if (found == codes.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace devserver
