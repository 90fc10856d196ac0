#pragma once

#include "core/utils/ordered_json.h"
#include "data/common/dto/response_dto.h"
#include "domain/channels/entities/topic_entity.h"

#include <QJsonObject>
#include <QList>

// One topic of a channel's topic list.
struct TopicDto {
    qint64 maxId = 0;
    QString name;

    static TopicDto fromJson(const JsonReader& reader);
    OrderedJson toJson() const;  // "max_id", "name"
    // Empty sender and preview, visibility none, no unread ids.
    TopicEntity toEntity() const;
};

struct TopicsResponseDto : ResponseDto {
    QList<TopicDto> topics;

    static TopicsResponseDto fromJson(const QJsonObject& json);
    OrderedJson toJson() const;
};
