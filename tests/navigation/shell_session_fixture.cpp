/*
 * Settles the sign-in state and the route before building the session, so it starts from both. The
 * session reaches the fakes through getters that capture the fixture, which must therefore stay in
 * place for as long as they are used.
 */
#include "navigation/shell_session_fixture.h"

ShellSessionFixture::ShellSessionFixture(bool signedIn)
{
    auth.set(signedIn, true, false);
    router.go("/messenger");
    session = std::make_unique<AppShellSession>(holders(), controller, &router);
}

// The session goes first: it still holds the fakes and the router.
ShellSessionFixture::~ShellSessionFixture()
{
    session.reset();
}

ShellHolders ShellSessionFixture::holders()
{
    return {[this] { return static_cast<AuthorizationSource*>(&auth); },
            [this] { return static_cast<RealTimeConnections*>(&realTime); },
            [this] { return static_cast<UpdateRequirement*>(&updates); },
            [this] { return static_cast<OwnProfile*>(&profile); },
            [this] { return static_cast<DraftsLoader*>(&drafts); }};
}
