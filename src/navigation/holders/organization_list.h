#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class CubitBase;

// One row of the drawer's organization list.
struct OrganizationRow {
    qint64 id = 0;
    QString name;
    QString imageUrl;
    qsizetype unreadCount = 0;
    // Where it lives: two organizations may share a name and an icon.
    QString baseUrl;

    bool operator==(const OrganizationRow&) const = default;
};

// What the drawer uses of the organizations holder (OrganizationsCubit).
class OrganizationList {
public:
    virtual ~OrganizationList() = default;

    virtual QList<OrganizationRow> organizations() const = 0;
    virtual std::optional<qint64> selectedOrganizationId() const = 0;
    // Each handles its own errors.
    virtual QCoro::Task<void> selectOrganization(qint64 id) = 0;
    virtual QCoro::Task<void> removeOrganization(qint64 id) = 0;
    virtual QCoro::Task<void> addOrganization(QString baseUrl) = 0;
    virtual CubitBase* stateNotifier() = 0;
};
