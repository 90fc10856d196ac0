#pragma once

// Repository of recent direct chats; no operations.
class RecentDmRepository {
public:
    virtual ~RecentDmRepository() = default;
};
