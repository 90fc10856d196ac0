#include "organizations_fakes.h"

#include "core/config/app_constants.h"
#include "core/errors/state_error.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <chrono>

// Delivers at once, so a listener starts with the present rows instead of waiting for a change.
// The repository has to be alive at this point.
void FakeOrganizationsStream::listen()
{
    deliver(m_repository->rows);
}

std::unique_ptr<OrganizationsStream> FakeOrganizationsRepository::watchOrganizations()
{
    auto stream = std::make_unique<FakeOrganizationsStream>(this);
    // The caller owns the stream. The guarded pointer kept here turns null when the stream is
    // destroyed, which is why the loops below test each entry.
    m_streams.append(stream.get());
    return stream;
}

void FakeOrganizationsRepository::publish()
{
    for (const QPointer<FakeOrganizationsStream>& stream : std::as_const(m_streams)) {
        if (stream)
            stream->deliver(rows);
    }
}

// Sends an error to the live streams and leaves the rows as they are.
void FakeOrganizationsRepository::failWatches(const QString& message)
{
    for (const QPointer<FakeOrganizationsStream>& stream : std::as_const(m_streams)) {
        if (stream)
            stream->fail(message);
    }
}

// Adds a row without publishing, so a stream already listening hears of it at the next publish().
// Ids count upwards and are not reused after a removal.
qint64 FakeOrganizationsRepository::seed(const QString& name, const QString& baseUrl)
{
    OrganizationEntity row;
    row.id = m_nextId++;
    row.name = name;
    row.icon = QStringLiteral("/static/icon.png");
    row.baseUrl = baseUrl;
    rows.append(row);
    return row.id;
}

QCoro::Task<QList<OrganizationEntity>> FakeOrganizationsRepository::getAllOrganizations()
{
    co_return rows;
}

// An unknown id is an error, not an empty entity.
QCoro::Task<OrganizationEntity> FakeOrganizationsRepository::getOrganizationById(qint64 id)
{
    for (const OrganizationEntity& row : rows) {
        if (row.id == id)
            co_return row;
    }
    throw StateError(QStringLiteral("Organization not found"));
}

// The base URL identifies an organization. Adding the same one twice leaves a single row with its
// first id and the second request's name and icon.
QCoro::Task<OrganizationEntity> FakeOrganizationsRepository::addOrganization(OrganizationRequestEntity request)
{
    m_log->append(QStringLiteral("add ") + request.baseUrl);
    for (OrganizationEntity& row : rows) {
        if (row.baseUrl == request.baseUrl) {
            row.name = request.name;
            row.icon = request.icon;
            publish();
            co_return row;
        }
    }
    seed(request.name, request.baseUrl);
    // seed() fills in a fixed icon, so the requested one is put in before the streams see the row.
    rows.last().icon = request.icon;
    publish();
    co_return rows.last();
}

// A failing removal is logged but keeps the row and publishes nothing. An unknown id removes
// nothing and still publishes.
QCoro::Task<void> FakeOrganizationsRepository::removeOrganization(qint64 id)
{
    m_log->append(QStringLiteral("remove %1").arg(id));
    if (failRemove)
        throw StateError(QStringLiteral("database is locked"));
    rows.removeIf([id](const OrganizationEntity& row) { return row.id == id; });
    publish();
    co_return;
}

QCoro::Task<ServerSettingsEntity> FakeOrganizationsRepository::getOrganizationSettings(QString baseUrl)
{
    m_log->append(QStringLiteral("settings ") + baseUrl);
    if (unreachableServers.contains(baseUrl))
        throw StateError(QStringLiteral("Connection refused"));
    co_return ServerSettingsEntity{QStringLiteral("Realm of ") + baseUrl, baseUrl, QStringLiteral("/icon.png"), {}};
}

// No row changes here; the streams just receive the same rows again.
QCoro::Task<void> FakeOrganizationsRepository::updateMeetingUrl(std::optional<QString>, qint64)
{
    publish();
    co_return;
}

QCoro::Task<void> FakeOrganizationsRepository::updateStreamSettings(std::optional<qint64>, std::optional<qint64>, qint64)
{
    publish();
    co_return;
}

namespace {
// For calls the tests do not expect. The co_return after each use looks unreachable but makes the
// function a coroutine, so the error is stored in the task instead of being thrown at the call.
[[noreturn]] void unused()
{
    throw StateError(QStringLiteral("not used by these tests"));
}
} // namespace

QCoro::Task<QList<UserEntity>> FakeUsersRepository::getUsers(UsersRequestEntity)
{
    unused();
    co_return {};
}

QCoro::Task<UserEntity> FakeUsersRepository::getUserById(qint64)
{
    unused();
    co_return {};
}

QCoro::Task<UserEntity> FakeUsersRepository::getOwnUser()
{
    // Read before the delay, so switching organizations during the wait does not change whose user
    // is returned.
    const qint64 organization = AppConstants::selectedOrganizationIdOrNone();
    m_log->append(QStringLiteral("getOwnUser %1").arg(organization));
    // With a delay of 0 the coroutine does not suspend at all.
    if (ownUserDelayMs > 0) {
        QTimer timer;
        timer.start(std::chrono::milliseconds(ownUserDelayMs));
        co_await timer;
    }
    // Checked after the delay, so a test can still set the failure while the call is waiting.
    if (failOwnUser || !ownUsers.contains(organization))
        throw StateError(QStringLiteral("no own user"));
    co_return ownUsers.value(organization);
}

QCoro::Task<UserPresenceResponseEntity> FakeUsersRepository::getUserPresence(UserPresenceRequestEntity)
{
    unused();
    co_return {};
}

QCoro::Task<PresencesResponseEntity> FakeUsersRepository::getAllPresences()
{
    unused();
    co_return {};
}

QCoro::Task<UpdatePresenceResponseEntity> FakeUsersRepository::updatePresence(UpdatePresenceRequestEntity request)
{
    // Recorded before the delay and the failure check, so refused or pending updates are counted
    // too.
    presenceRequests.append(request);
    if (presenceDelayMs > 0) {
        QTimer timer;
        timer.start(std::chrono::milliseconds(presenceDelayMs));
        co_await timer;
    }
    if (failPresence)
        throw StateError(QStringLiteral("presence refused"));
    UpdatePresenceResponseEntity reply;
    reply.presenceLastUpdateId = nextPresenceLastUpdateId;
    co_return reply;
}

QCoro::Task<ApiKeyEntity> FakeAuthRepository::fetchApiKey(ApiKeyRequestEntity)
{
    unused();
    co_return {};
}

QCoro::Task<void> FakeAuthRepository::saveToken(QString, QString, QString)
{
    unused();
    co_return;
}

QCoro::Task<void> FakeAuthRepository::deleteToken(QString baseUrl)
{
    // The attempt is logged even when the deletion then fails.
    m_log->append(QStringLiteral("deleteToken ") + baseUrl);
    if (failDeleteToken)
        throw StateError(QStringLiteral("keychain locked"));
    co_return;
}

QCoro::Task<void> FakeAuthRepository::saveSessionId(QString, QString)
{
    unused();
    co_return;
}

QCoro::Task<void> FakeAuthRepository::deleteSessionId(QString baseUrl)
{
    m_log->append(QStringLiteral("deleteSessionId ") + baseUrl);
    co_return;
}

QCoro::Task<void> FakeAuthRepository::saveCsrfToken(QString, QString)
{
    unused();
    co_return;
}

QCoro::Task<void> FakeAuthRepository::deleteCsrfToken(QString baseUrl)
{
    m_log->append(QStringLiteral("deleteCsrfToken ") + baseUrl);
    co_return;
}

// Derives the other fields from the arguments: id 7 gives "/avatar/7", and the email starts with
// the lowercased name. Names that differ just in case therefore share an email.
UserEntity makeUser(qint64 id, const QString& name)
{
    UserEntity user;
    user.userId = id;
    user.fullName = name;
    user.email = name.toLower() + QStringLiteral("@example.com");
    user.avatarUrl = QStringLiteral("/avatar/%1").arg(id);
    return user;
}
