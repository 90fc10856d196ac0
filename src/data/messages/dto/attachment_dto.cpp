/*
 * Parses attachment lists: fromReply picks the array out of a reply, listFromJson walks it, and
 * fromJson fills one record, putting a default where a key has no value.
 */
#include "data/messages/dto/attachment_dto.h"

#include "core/utils/json_reader.h"

namespace {

const QString kAttachments = QStringLiteral("attachments");

} // namespace

AttachmentDto AttachmentDto::fromJson(const JsonReader& reader)
{
    AttachmentDto dto;
    dto.name = reader.optionalString(QStringLiteral("name")).value_or(QString());
    // -1 keeps an unknown size apart from a real file of 0 bytes.
    dto.size = reader.optionalInt(QStringLiteral("size")).value_or(-1);
    dto.pathId = reader.optionalString(QStringLiteral("path_id")).value_or(QString());
    dto.createTime = reader.optionalInt(QStringLiteral("create_time")).value_or(0);
    return dto;
}

QList<AttachmentDto> AttachmentDto::listFromJson(const QJsonArray& attachments)
{
    // Read through a wrapper so errors name the element as "attachments[i]".
    const JsonReader reader(QJsonObject{{kAttachments, attachments}});
    return reader.requireObjectList<AttachmentDto>(kAttachments, &AttachmentDto::fromJson);
}

QList<AttachmentDto> AttachmentDto::fromReply(const QJsonObject& reply)
{
    return listFromJson(JsonReader(reply).optionalArray(kAttachments).value_or(QJsonArray()));
}
