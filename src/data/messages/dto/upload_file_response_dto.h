#pragma once

#include "data/common/dto/response_dto.h"

struct UploadFileResponseEntity;

// The upload reply: "msg", "result", "url" and "filename" required texts;
// "uri" (older servers) must be a text, null or absent and is not kept.
struct UploadFileResponseDto : ResponseDto {
    QString url;
    QString filename;

    static UploadFileResponseDto fromJson(const QJsonObject& json);
    UploadFileResponseEntity toEntity() const;

    bool operator==(const UploadFileResponseDto&) const = default;
};
