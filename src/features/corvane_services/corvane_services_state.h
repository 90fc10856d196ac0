#pragma once

#include "domain/corvane/entities/corvane_service_entity.h"

#include <QList>

// The services page: before the first load, loading, the catalogue in the
// server's order, or a failed load (no detail is kept).
struct CorvaneServicesState {
    enum class Kind { initial, loading, loaded, error };

    Kind kind = Kind::initial;
    QList<CorvaneServiceEntity> services;  // loaded only

    bool operator==(const CorvaneServicesState&) const = default;
};
