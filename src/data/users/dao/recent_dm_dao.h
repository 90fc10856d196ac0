#pragma once

#include <memory>

class AppDatabase;

// Access object of the recent_dms table; the table is kept but unused, so
// this has no operations.
class RecentDmDao {
public:
    explicit RecentDmDao(std::shared_ptr<AppDatabase> database) : m_database(std::move(database)) {}

private:
    std::shared_ptr<AppDatabase> m_database;
};
