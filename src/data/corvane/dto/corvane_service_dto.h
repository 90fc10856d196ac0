#pragma once

#include <QString>

class JsonReader;
struct CorvaneServiceEntity;

// One service of the catalogue; all five keys are required texts.
struct CorvaneServiceDto {
    QString uuid;
    QString name;
    QString description;
    QString serviceUrl;
    QString icon;

    static CorvaneServiceDto fromJson(const JsonReader& reader);
    // The uuid is not kept.
    CorvaneServiceEntity toEntity() const;

    friend bool operator==(const CorvaneServiceDto&, const CorvaneServiceDto&) = default;
};
