/*
 * Wraps the table's live query and re-emits its lists as entities, passing errors on unchanged.
 */
#include "data/organizations/repositories_impl/organizations_watch_stream.h"

#include "data/organizations/dao/organizations_watch.h"
#include "data/organizations/dto/organization_dto.h"

OrganizationsWatchStream::OrganizationsWatchStream(std::unique_ptr<OrganizationsWatch> watch, QObject* parent)
    : OrganizationsStream(parent), m_watch(std::move(watch))
{
    // Connecting in the constructor loses no list, as the watch emits nothing before listen().
    connect(m_watch.get(), &OrganizationsWatch::organizationsChanged, this, [this](const QList<Organization>& rows) {
        QList<OrganizationEntity> organizations;
        organizations.reserve(rows.size());
        // Going through the record applies its trailing slash rule, so streamed entities match
        // those from getAllOrganizations().
        for (const Organization& row : rows)
            organizations.append(OrganizationDto::fromRow(row).toEntity());
        Q_EMIT organizationsChanged(organizations);
    });
    connect(m_watch.get(), &OrganizationsWatch::errorOccurred, this, &OrganizationsStream::errorOccurred);
}

OrganizationsWatchStream::~OrganizationsWatchStream() = default;

void OrganizationsWatchStream::listen()
{
    m_watch->listen();
}
