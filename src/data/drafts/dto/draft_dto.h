#pragma once

#include "core/utils/ordered_json.h"
#include "data/common/dto/response_dto.h"
#include "domain/drafts/entities/draft_requests.h"

#include <QJsonObject>

// One draft on the wire. "timestamp" is read and dropped; the id is never written.
struct DraftDto {
    std::optional<qint64> id;
    DraftType type = DraftType::stream;
    QList<qint64> to;
    QString topic;
    QString content;

    static DraftDto fromJson(const JsonReader& reader);
    static DraftDto fromJson(const QJsonObject& json) { return fromJson(JsonReader(json)); }
    // "type", "to", "topic", "content", in that order.
    OrderedJson toJson() const;

    static DraftDto fromEntity(const DraftEntity& draft);
    DraftEntity toEntity() const;

    bool operator==(const DraftDto&) const = default;
};

struct GetDraftsResponseDto : ResponseDto {
    qint64 count = 0;
    QList<DraftDto> drafts;

    static GetDraftsResponseDto fromJson(const QJsonObject& json);
    GetDraftsResponseEntity toEntity() const;
};

struct CreateDraftsResponseDto : ResponseDto {
    QList<qint64> ids;

    static CreateDraftsResponseDto fromJson(const QJsonObject& json);
    CreateDraftsResponseEntity toEntity() const;
};

// Sent as the compact JSON text of the drafts array (form field "drafts").
struct CreateDraftsRequestDto {
    QList<DraftDto> drafts;

    static CreateDraftsRequestDto fromEntity(const CreateDraftsRequestEntity& request);
    QString draftsText() const;
};

// Sent as the id in the path and the compact JSON text of the draft (form field "draft").
struct EditDraftRequestDto {
    qint64 id = 0;
    DraftDto draft;

    static EditDraftRequestDto fromEntity(const EditDraftRequestEntity& request);
};
