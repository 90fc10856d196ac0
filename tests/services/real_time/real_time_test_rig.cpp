/*
 * Builds what the real-time tests share: devservers with a signed-in demo user, and the
 * connections or hub that talk to them over real HTTP. The token storage is the common thread:
 * addServer() saves a key under the server's URL, and the clients made later look up their
 * credentials by that URL. A test therefore adds its servers first, adjusts the timings and the
 * organization list next, and makes the connection or hub last. Writes of organization settings
 * end in lists that the tests read.
 */
#include "real_time_test_rig.h"

#include "core/http_adapters/http_client.h"
#include "core/logger/app_logger.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/real_time/real_time_repository_factory.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

QCoro::Task<void> RecordingMeetingUrl::operator()(std::optional<QString> url, qint64 id) const
{
    writes.append({url, id});
    co_return;
}

// The order in a recorded write is description length, name length, organization id.
QCoro::Task<void> RecordingStreamSettings::operator()(qint64 description, qint64 name, qint64 id) const
{
    writes.append({description, name, id});
    co_return;
}

QCoro::Task<QList<OrganizationEntity>> FixedOrganizations::operator()() const
{
    co_return organizations;
}

RealTimeTestRig::RealTimeTestRig()
    : tokenStorage(std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>())),
      factory(std::make_shared<RealTimeConnectionFactoryImpl>(
          tokenStorage, std::make_shared<PerOrganizationHttpClientFactory>(std::make_shared<AppLogger>()),
          std::make_shared<RealTimeRepositoryFactory>()))
{
    // Without jitter the waits are 40, 80 and then 160 ms, where the cap holds them.
    timings.initialDelay = std::chrono::milliseconds(40);
    timings.maxDelay = std::chrono::milliseconds(160);
    timings.jitter = [] { return std::chrono::milliseconds(0); };
}

RealTimeTestRig::~RealTimeTestRig() = default;

DevServer& RealTimeTestRig::addServer()
{
    auto fixture = std::make_unique<DevServerFixture>();
    fixture->server->organization().chat.addChannel(QStringLiteral("general"));
    // Waits for the save, so the credentials are there before a caller makes a connection.
    runTask(tokenStorage->saveToken(fixture->url(), QString::fromLatin1(DevServerFixture::demoEmail),
                                    fixture->demoUser->apiKey));
    // Taken before the move. The fixture stays where it is on the heap, so the reference holds
    // when the vector grows, and for as long as the rig lives.
    DevServer& server = *fixture->server;
    servers.push_back(std::move(fixture));
    return server;
}

std::shared_ptr<RealTimeConnection> RealTimeTestRig::makeConnection(DevServer& server, qint64 organizationId)
{
    const QString url = server.url();
    return std::make_shared<RealTimeConnection>(url, factory->createRegisterQueueUseCase(url),
                                                factory->createGetEventsByQueueIdUseCase(url),
                                                factory->createDeleteQueueUseCase(url), organizationId, meetingUrl,
                                                streamSettings, timings);
}

std::unique_ptr<MultiPollingService> RealTimeTestRig::makeHub()
{
    // The list object is passed as it is now: a test that wants another one, such as a slower
    // subclass, puts it in place before this call.
    return std::make_unique<MultiPollingService>(
        organizations, std::make_shared<GetTokenUseCase>(tokenStorage), std::make_shared<GetCsrftokenUseCase>(tokenStorage),
        std::make_shared<GetSessionIdUseCase>(tokenStorage), factory, meetingUrl, streamSettings, timings);
}

void RealTimeTestRig::sendMessage(DevServer& server, const QString& content)
{
    // A client of its own, apart from the connection under test, with the key saved by
    // addServer(). The channel is the one addServer() created.
    PerOrganizationHttpClientFactory clients(std::make_shared<AppLogger>());
    auto client = clients.build(server.url(), tokenStorage);
    HttpBody body = HttpBody::form({{QStringLiteral("type"), QStringLiteral("stream")},
                                    {QStringLiteral("to"), QStringLiteral("general")},
                                    {QStringLiteral("topic"), QStringLiteral("news")},
                                    {QStringLiteral("content"), content}});
    runTask(client->post(QStringLiteral("/messages"), std::move(body)));
}
