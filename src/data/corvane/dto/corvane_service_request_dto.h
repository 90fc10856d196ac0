#pragma once

#include <QString>

struct CorvaneServiceRequestEntity;


// Which service to fetch; the uuid travels as a path segment.
struct CorvaneServiceRequestDto {
    QString uuid;

    friend bool operator==(const CorvaneServiceRequestDto&, const CorvaneServiceRequestDto&) = default;
};

CorvaneServiceRequestDto toDto(const CorvaneServiceRequestEntity& request);
