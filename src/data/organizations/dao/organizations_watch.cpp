/*
 * Turns table update notices into fresh lists: listen() subscribes and starts a first query, and
 * each notice naming the organizations table starts another.
 */
#include "data/organizations/dao/organizations_watch.h"

#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "data/database/app_database.h"
#include "data/organizations/dao/organizations_dao.h"
#include "data/organizations/tables/organization_table.h"

#include <QPointer>

OrganizationsWatch::OrganizationsWatch(std::shared_ptr<OrganizationsDao> dao, QObject* parent)
    : QObject(parent), m_dao(std::move(dao))
{
}

OrganizationsWatch::~OrganizationsWatch() = default;

void OrganizationsWatch::listen()
{
    // A second connection would run two queries for each write.
    if (m_listening)
        return;
    m_listening = true;
    connect(m_dao->database().get(), &AppDatabase::tablesUpdated, this, [this](const QStringList& tables) {
        if (tables.contains(Organizations::tableName()))
            requery();
    });
    requery();
}

void OrganizationsWatch::requery()
{
    spawnGuarded(runQuery(), QStringLiteral("OrganizationsWatch"));
}

QCoro::Task<void> OrganizationsWatch::runQuery()
{
    // The watch may be destroyed while the query is suspended. The copied pointer keeps the access
    // object alive, and self turns null, so nothing is emitted.
    QPointer<OrganizationsWatch> self(this);
    auto dao = m_dao;
    try {
        const QList<Organization> organizations = co_await dao->getAllOrganizations();
        if (self)
            Q_EMIT self->organizationsChanged(organizations);
    } catch (...) {
        if (self)
            Q_EMIT self->errorOccurred(DebugInspection::describe(std::current_exception()));
    }
}
