#pragma once

#include "data/common/dto/response_dto.h"

#include <optional>

struct UpdateMessagesFlagsNarrowResponseEntity;

// One window of a flag change by narrow. The processed ids are null when
// the window matched nothing; that reads as absent rather than failing.
struct UpdateMessagesFlagsNarrowResponseDto : ResponseDto {
    std::optional<qint64> firstProcessedId;
    std::optional<qint64> lastProcessedId;
    bool foundNewest = false;
    bool foundOldest = false;

    static UpdateMessagesFlagsNarrowResponseDto fromJson(const QJsonObject& json);
    UpdateMessagesFlagsNarrowResponseEntity toEntity() const;
};
