/*
 * Seeds the demo user before the server starts listening, and throws a StateError when it cannot
 * listen.
 */
#include "support/dev_server_fixture.h"

#include "core/errors/state_error.h"

DevServerFixture::DevServerFixture() : server(std::make_unique<DevServer>())
{
    demoUser = &server->seedDemo(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
    if (!server->start())
        throw StateError(QStringLiteral("The devserver could not listen on 127.0.0.1"));
}
