#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct CreateChannelRequestEntity;
struct CreateChannelResponseEntity;

// What channel creation sends: the name, the members, and the choices of the
// dialog (description, announcement, invite-only).
struct CreateChannelRequestDto {
    QString name;
    QList<qint64> subscribers;
    std::optional<QString> description;
    bool announce = false;
    bool inviteOnly = false;

    static CreateChannelRequestDto fromEntity(const CreateChannelRequestEntity& request);
};

// Only the new channel's "id" is read.
struct CreateChannelResponseDto {
    qint64 id = 0;

    static CreateChannelResponseDto fromJson(const QJsonObject& json);
    CreateChannelResponseEntity toEntity() const;
};
