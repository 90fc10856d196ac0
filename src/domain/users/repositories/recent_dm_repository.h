#pragma once

// Repository of recent direct chats over the kept recent_dms table (see
// RecentDmDao for why the chain stays); no operations.
class RecentDmRepository {
public:
    virtual ~RecentDmRepository() = default;
};
