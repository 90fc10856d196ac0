#pragma once

#include "data/corvane/dto/corvane_service_request_dto.h"

#include <QString>

// Which service of the catalogue to fetch.
struct CorvaneServiceRequestEntity {
    QString uuid;

    CorvaneServiceRequestDto toDto() const { return CorvaneServiceRequestDto{uuid}; }

    friend bool operator==(const CorvaneServiceRequestEntity&, const CorvaneServiceRequestEntity&) = default;
};
