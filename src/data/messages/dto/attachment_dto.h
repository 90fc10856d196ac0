#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class JsonReader;

// One entry of the user's attachments (GET "/attachments"), as the resumable
// upload reads it to find the file it just sent. Every key may be null:
// "name" and "path_id" then give "", "size" -1 and "create_time" 0; a value of
// another type raises WireFormatError.
struct AttachmentDto {
    QString name;
    qint64 size = -1;
    QString pathId;
    qint64 createTime = 0;

    static AttachmentDto fromJson(const JsonReader& reader);
    // Every element must be an object ("attachments[i]" names a bad one).
    static QList<AttachmentDto> listFromJson(const QJsonArray& attachments);
    // The reply's "attachments" list; absent or null gives an empty list.
    static QList<AttachmentDto> fromReply(const QJsonObject& reply);

    bool operator==(const AttachmentDto&) const = default;
};
