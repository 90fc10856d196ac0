#pragma once

#include "domain/organizations/entities/organization_entity.h"

#include <QObject>
#include <optional>

// The organization the sign-in screen signs in to; `present` is false while
// none is selected.
class SelectedOrganizationValue {
    Q_GADGET
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString baseUrl MEMBER baseUrl CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
public:
    static SelectedOrganizationValue from(const std::optional<OrganizationEntity>& organization);

    bool present = false;
    qint64 id = -1;
    QString name;
    QString baseUrl;
    QString imageUrl;

    bool operator==(const SelectedOrganizationValue&) const = default;
};
