/*
 * Records for the replies about one channel: its header data, and its member ids. Each reply
 * derives from the response envelope, is filled by fromJson and handed on through toEntity.
 */
#pragma once

#include "data/common/dto/response_dto.h"
#include "domain/channels/entities/channel_requests.h"

#include <QJsonObject>

// The header data of one channel.
struct StreamDto {
    qint64 streamId = 0;
    QString name;
    qint64 subscriberCount = 0;

    static StreamDto fromJson(const JsonReader& reader);
    // Positional, so the order must follow StreamEntity's fields.
    StreamEntity toEntity() const { return StreamEntity{streamId, name, subscriberCount}; }
};

struct ChannelByIdResponseDto : ResponseDto {
    StreamDto stream;

    static ChannelByIdResponseDto fromJson(const QJsonObject& json);
    ChannelByIdResponseEntity toEntity() const;
};

struct ChannelMembersResponseDto : ResponseDto {
    QList<qint64> subscribers;

    static ChannelMembersResponseDto fromJson(const QJsonObject& json);
    ChannelMembersResponseEntity toEntity() const;
};
