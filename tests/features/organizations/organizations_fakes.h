#pragma once

#include "domain/auth/repositories/auth_repository.h"
#include "domain/organizations/repositories/organizations_repository.h"
#include "domain/organizations/repositories/organizations_stream.h"
#include "domain/users/repositories/users_repository.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>

// Every collaborator writes what it was asked to do into one shared log, so
// tests can check the order of the steps across them.
using CallLog = std::shared_ptr<QStringList>;

class FakeOrganizationsRepository;

class FakeOrganizationsStream : public OrganizationsStream {
    Q_OBJECT
public:
    explicit FakeOrganizationsStream(FakeOrganizationsRepository* repository) : m_repository(repository) {}
    void listen() override;
    void deliver(const QList<OrganizationEntity>& rows) { Q_EMIT organizationsChanged(rows); }
    void fail(const QString& message) { Q_EMIT errorOccurred(message); }

private:
    FakeOrganizationsRepository* m_repository;
};

// The organizations table in memory. Every write delivers fresh rows (with
// empty unread sets) to every open watch, as the database does.
class FakeOrganizationsRepository : public OrganizationsRepository {
public:
    explicit FakeOrganizationsRepository(CallLog log) : m_log(std::move(log)) {}

    std::unique_ptr<OrganizationsStream> watchOrganizations() override;
    QCoro::Task<QList<OrganizationEntity>> getAllOrganizations() override;
    QCoro::Task<OrganizationEntity> getOrganizationById(qint64 id) override;
    QCoro::Task<OrganizationEntity> addOrganization(OrganizationRequestEntity request) override;
    QCoro::Task<void> removeOrganization(qint64 id) override;
    QCoro::Task<ServerSettingsEntity> getOrganizationSettings(QString baseUrl) override;
    QCoro::Task<void> updateMeetingUrl(std::optional<QString> meetingUrl, qint64 organizationId) override;
    QCoro::Task<void> updateStreamSettings(std::optional<qint64> maxStreamDescriptionLength,
                                           std::optional<qint64> maxStreamNameLength, qint64 organizationId) override;

    // Stores a row directly (no delivery); returns its id.
    qint64 seed(const QString& name, const QString& baseUrl);
    // What a queue registration does: a write that changes nothing visible.
    void touch() { publish(); }
    void publish();
    void failWatches(const QString& message);

    QList<OrganizationEntity> rows;
    QSet<QString> unreachableServers;
    bool failRemove = false;

private:
    CallLog m_log;
    qint64 m_nextId = 1;
    QList<QPointer<FakeOrganizationsStream>> m_streams;
};

// The own user per organization (by the current organization when asked).
class FakeUsersRepository : public UsersRepository {
public:
    explicit FakeUsersRepository(CallLog log) : m_log(std::move(log)) {}

    QCoro::Task<QList<UserEntity>> getUsers(UsersRequestEntity request) override;
    QCoro::Task<UserEntity> getUserById(qint64 userId) override;
    QCoro::Task<UserEntity> getOwnUser() override;
    QCoro::Task<UserPresenceResponseEntity> getUserPresence(UserPresenceRequestEntity request) override;
    QCoro::Task<PresencesResponseEntity> getAllPresences() override;
    QCoro::Task<UpdatePresenceResponseEntity> updatePresence(UpdatePresenceRequestEntity request) override;

    QHash<qint64, UserEntity> ownUsers;
    bool failOwnUser = false;
    int ownUserDelayMs = 0;
    QList<UpdatePresenceRequestEntity> presenceRequests;
    std::optional<qint64> nextPresenceLastUpdateId;
    bool failPresence = false;
    int presenceDelayMs = 0;

private:
    CallLog m_log;
};

// Credential deletions recorded by scope.
class FakeAuthRepository : public AuthRepository {
public:
    explicit FakeAuthRepository(CallLog log) : m_log(std::move(log)) {}

    QCoro::Task<ApiKeyEntity> fetchApiKey(ApiKeyRequestEntity request) override;
    QCoro::Task<void> saveToken(QString baseUrl, QString email, QString apiKey) override;
    QCoro::Task<void> deleteToken(QString baseUrl) override;
    QCoro::Task<void> saveSessionId(QString baseUrl, QString sessionId) override;
    QCoro::Task<void> deleteSessionId(QString baseUrl) override;
    QCoro::Task<void> saveCsrfToken(QString baseUrl, QString csrfToken) override;
    QCoro::Task<void> deleteCsrfToken(QString baseUrl) override;

    bool failDeleteToken = false;

private:
    CallLog m_log;
};

UserEntity makeUser(qint64 id, const QString& name);
