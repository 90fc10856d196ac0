/*
 * Converts drafts between three shapes: wire JSON, DTOs and domain entities. Replies are read
 * through a JsonReader into DTOs and then reduced to entities; requests go from entities to DTOs
 * and end as JSON text. The list and request types delegate each element to DraftDto, so a change
 * to a draft's fields belongs there.
 */
#include "data/drafts/dto/draft_dto.h"

#include "core/utils/server_text.h"
#include "data/messages/dto/wire_number.h"

DraftDto DraftDto::fromJson(const JsonReader& reader)
{
    DraftDto dto;
    // The id may be absent, so it stays optional; the other stored fields are required.
    dto.id = WireNumber::optional(reader, QStringLiteral("id"));
    dto.type = reader.requireEnum<DraftType>(QStringLiteral("type"));
    dto.to = WireNumber::requireList(reader, QStringLiteral("to"));
    // Only reading passes the topic through server_text::topic; toJson() and fromEntity() take it
    // as it stands.
    dto.topic = server_text::topic(reader.requireString(QStringLiteral("topic")));
    dto.content = reader.requireString(QStringLiteral("content"));
    WireNumber::optional(reader, QStringLiteral("timestamp"));  // checked, not kept
    return dto;
}

OrderedJson DraftDto::toJson() const
{
    // The recipients are written as an array even when there is one: a single id 7 gives [7].
    OrderedJson ids = OrderedJson::array();
    for (qint64 id : to)
        ids.append(id);
    return OrderedJson::object({{QStringLiteral("type"), enumToJson(type).toString()},
                                {QStringLiteral("to"), ids},
                                {QStringLiteral("topic"), topic},
                                {QStringLiteral("content"), content}});
}

DraftDto DraftDto::fromEntity(const DraftEntity& draft)
{
    // The values are matched by position, so they must follow the field order of the struct. Topic
    // and content are both strings, and swapping them would still compile.
    return DraftDto{draft.id, draft.type, draft.to, draft.topic, draft.content};
}

DraftEntity DraftDto::toEntity() const
{
    return DraftEntity{id, type, to, topic, content};
}

GetDraftsResponseDto GetDraftsResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    GetDraftsResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.count = WireNumber::require(reader, QStringLiteral("count"));
    dto.drafts = reader.requireObjectList<DraftDto>(QStringLiteral("drafts"),
                                                    [](const JsonReader& element) { return DraftDto::fromJson(element); });
    return dto;
}

GetDraftsResponseEntity GetDraftsResponseDto::toEntity() const
{
    GetDraftsResponseEntity entity;
    entity.msg = msg;
    // Drafts keep the order of the reply. The count is not carried over to the entity.
    for (const DraftDto& draft : drafts)
        entity.drafts.append(draft.toEntity());
    return entity;
}

CreateDraftsResponseDto CreateDraftsResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    CreateDraftsResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.ids = WireNumber::requireList(reader, QStringLiteral("ids"));
    return dto;
}

CreateDraftsResponseEntity CreateDraftsResponseDto::toEntity() const
{
    // The entity receives only the message; the new ids remain in the DTO.
    CreateDraftsResponseEntity entity;
    entity.msg = msg;
    return entity;
}

CreateDraftsRequestDto CreateDraftsRequestDto::fromEntity(const CreateDraftsRequestEntity& request)
{
    CreateDraftsRequestDto dto;
    for (const DraftEntity& draft : request.drafts)
        dto.drafts.append(DraftDto::fromEntity(draft));
    return dto;
}

QString CreateDraftsRequestDto::draftsText() const
{
    // Starting from an explicit array makes an empty request serialize as an empty array.
    OrderedJson list = OrderedJson::array();
    for (const DraftDto& draft : drafts)
        list.append(draft.toJson());
    return list.toCompactString();
}

EditDraftRequestDto EditDraftRequestDto::fromEntity(const EditDraftRequestEntity& request)
{
    // The id on the request picks the draft to edit. The nested draft may hold an id of its own,
    // which toJson() never writes.
    return EditDraftRequestDto{request.id, DraftDto::fromEntity(request.draft)};
}
