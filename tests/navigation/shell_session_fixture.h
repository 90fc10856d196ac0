#pragma once

// The shell's session over the stand-in holders, all writing into one call
// log, with the router at "/messenger"; built fresh for each case.

#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"
#include "navigation/app_shell_session.h"
#include "navigation/shell_fakes.h"

#include <memory>

class ShellSessionFixture {
public:
    // `signedIn`: what the stand-in authorization reports at first.
    explicit ShellSessionFixture(bool signedIn);
    ~ShellSessionFixture();

    CallLog log = std::make_shared<QStringList>();
    FakeAuth auth;
    FakeRealTime realTime{log};
    FakeUpdates updates{log};
    FakeProfile profile{log};
    FakeDrafts drafts{log};
    AppRouter router{nullptr};
    std::shared_ptr<AppShellController> controller = std::make_shared<AppShellController>();
    std::unique_ptr<AppShellSession> session;

private:
    ShellHolders holders();
};
