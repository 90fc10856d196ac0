#pragma once

#include "devserver/dev_server.h"

#include <memory>

// A devserver started in-process on a free 127.0.0.1 port with the demo
// user seeded; it shares the test's event loop.
struct DevServerFixture {
    static constexpr auto demoEmail = "demo@halvory.local";
    static constexpr auto demoPassword = "test-password";

    DevServerFixture();

    std::unique_ptr<DevServer> server;
    devserver::User* demoUser = nullptr;

    QString url() const { return server->url(); }
};
