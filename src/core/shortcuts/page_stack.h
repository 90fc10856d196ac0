#pragma once

// What the full-screen viewers' close actions need of the router (AppRouter).
class PageStack {
public:
    virtual ~PageStack() = default;

    // Removes the top page; false when there is nothing to pop.
    virtual bool pop() = 0;
};
