#pragma once

#include <QJsonObject>
#include <QString>

// One participant of a direct conversation. Two recipients are the same
// person when their user ids match, whatever their names say.
struct RecipientEntity {
    qint64 userId = -1;
    QString email;
    QString fullName;

    // {"email", "userId", "full_name"}: the notification payload's form.
    QJsonObject toJson() const;
    // The user id from "id", else "user_id", else "userId" (fraction cut), else -1;
    // "email" and "full_name" texts, anything else giving "".
    static RecipientEntity fromJson(const QJsonObject& json);

    friend bool operator==(const RecipientEntity& a, const RecipientEntity& b) { return a.userId == b.userId; }
};

inline size_t qHash(const RecipientEntity& recipient, size_t seed = 0)
{
    return qHash(recipient.userId, seed);
}
