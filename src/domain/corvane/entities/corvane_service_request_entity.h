#pragma once

#include <QString>

// Which service of the catalogue to fetch.
struct CorvaneServiceRequestEntity {
    QString uuid;

    friend bool operator==(const CorvaneServiceRequestEntity&, const CorvaneServiceRequestEntity&) = default;
};
