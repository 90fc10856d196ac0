/*
 * Reads the reply to a file upload, envelope first, and converts it to an entity that carries msg,
 * url and filename. Both of the reply's own texts are required, so a reply without a url fails
 * here and not later in the caller.
 */
#include "data/messages/dto/upload_file_response_dto.h"

#include "domain/messages/entities/upload_file_response_entity.h"

UploadFileResponseDto UploadFileResponseDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    UploadFileResponseDto dto;
    dto.readEnvelopeInto(reader);
    dto.url = reader.requireString(QStringLiteral("url"));
    dto.filename = reader.requireString(QStringLiteral("filename"));
    reader.optionalString(QStringLiteral("uri"));  // checked for its type only
    return dto;
}

UploadFileResponseEntity UploadFileResponseDto::toEntity() const
{
    UploadFileResponseEntity entity;
    entity.msg = msg;
    entity.url = url;
    entity.filename = filename;
    return entity;
}
