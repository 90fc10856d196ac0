#pragma once

#include <memory>

class RecentDmDao;

// Local data source of recent direct chats; no operations.
class RecentDmLocalDataSource {
public:
    explicit RecentDmLocalDataSource(std::shared_ptr<RecentDmDao> dao) : m_dao(std::move(dao)) {}

private:
    std::shared_ptr<RecentDmDao> m_dao;
};
