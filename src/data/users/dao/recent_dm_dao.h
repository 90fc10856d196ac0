#pragma once

#include <memory>

class AppDatabase;

// Access object of the recent_dms table. The table is kept for the stored
// schema (see RecentDms) but nothing reads it any more: the recent partners
// are ranked from the latest messages instead. The chain from here to its
// use case stays registered so that a future reader of the table finds it
// wired; it has no operations until one is needed.
class RecentDmDao {
public:
    explicit RecentDmDao(std::shared_ptr<AppDatabase> database) : m_database(std::move(database)) {}

private:
    std::shared_ptr<AppDatabase> m_database;
};
