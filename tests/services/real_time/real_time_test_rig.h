#pragma once

#include "domain/auth/usecases/get_csrftoken_use_case.h"
#include "domain/auth/usecases/get_session_id_use_case.h"
#include "domain/auth/usecases/get_token_use_case.h"
#include "domain/organizations/usecases/get_all_organizations_use_case.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "domain/organizations/usecases/update_stream_settings_use_case.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"
#include "services/real_time/real_time_connection_factory_impl.h"
#include "support/dev_server_fixture.h"

#include <QList>
#include <memory>

class HttpClient;
class TokenStorage;

// Organization writes recorded instead of stored.
struct RecordingMeetingUrl : UpdateOrganizationMeetingUrlUseCase {
    RecordingMeetingUrl() : UpdateOrganizationMeetingUrlUseCase(nullptr) {}
    QCoro::Task<void> operator()(std::optional<QString> url, qint64 id) const override;
    mutable QList<std::pair<std::optional<QString>, qint64>> writes;
};

struct RecordingStreamSettings : UpdateStreamSettingsUseCase {
    RecordingStreamSettings() : UpdateStreamSettingsUseCase(nullptr) {}
    QCoro::Task<void> operator()(qint64 description, qint64 name, qint64 id) const override;
    mutable QList<std::tuple<qint64, qint64, qint64>> writes;
};

struct FixedOrganizations : GetAllOrganizationsUseCase {
    FixedOrganizations() : GetAllOrganizationsUseCase(nullptr) {}
    QCoro::Task<QList<OrganizationEntity>> operator()() const override;
    QList<OrganizationEntity> organizations;
};

// Devservers, their credentials in a memory store, and the real client
// chain to them, with millisecond timings.
class RealTimeTestRig {
public:
    RealTimeTestRig();
    ~RealTimeTestRig();

    // A seeded devserver whose demo user's key is stored for its URL.
    DevServer& addServer();
    std::shared_ptr<RealTimeConnection> makeConnection(DevServer& server, qint64 organizationId);
    std::unique_ptr<MultiPollingService> makeHub();
    // Sends a channel message as the demo user through the REST API.
    void sendMessage(DevServer& server, const QString& content);

    RealTimeTimings timings;
    std::shared_ptr<TokenStorage> tokenStorage;
    std::shared_ptr<RealTimeConnectionFactoryImpl> factory;
    std::shared_ptr<RecordingMeetingUrl> meetingUrl = std::make_shared<RecordingMeetingUrl>();
    std::shared_ptr<RecordingStreamSettings> streamSettings = std::make_shared<RecordingStreamSettings>();
    std::shared_ptr<FixedOrganizations> organizations = std::make_shared<FixedOrganizations>();
    std::vector<std::unique_ptr<DevServerFixture>> servers;
};
