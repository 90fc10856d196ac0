#pragma once

#include "domain/corvane/entities/corvane_service_entity.h"

#include <QList>
#include <QObject>

namespace ServicesLoad {
Q_NAMESPACE
enum class Kind { initial, loading, loaded, error };
Q_ENUM_NS(Kind)
} // namespace ServicesLoad

// The services page: before the first load, loading, the catalogue in the
// server's order, or a failed load (no detail is kept).
struct CorvaneServicesState {
    using Kind = ServicesLoad::Kind;

    Kind kind = Kind::initial;
    QList<CorvaneServiceEntity> services;  // loaded only

    bool operator==(const CorvaneServicesState&) const = default;
};
