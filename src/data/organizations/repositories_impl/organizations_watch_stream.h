#pragma once

#include "domain/organizations/repositories/organizations_stream.h"

#include <memory>

class OrganizationsWatch;

// The table's live query delivered as entities (row, record, entity).
class OrganizationsWatchStream : public OrganizationsStream {
    Q_OBJECT
public:
    explicit OrganizationsWatchStream(std::unique_ptr<OrganizationsWatch> watch, QObject* parent = nullptr);
    ~OrganizationsWatchStream() override;

    void listen() override;

private:
    std::unique_ptr<OrganizationsWatch> m_watch;
};
