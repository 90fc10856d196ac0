#pragma once

#include "data/auth/dto/server_settings_response_dto.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class HttpClient;

// The public settings of a server before it is added, on a plain client of
// its own: no base URL, no interceptors, no credentials, no cookies.
class OrganizationsDataSource {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10'000};

    explicit OrganizationsDataSource(std::chrono::milliseconds timeout = defaultTimeout);
    virtual ~OrganizationsDataSource();

    // GET baseUrl + "/api/v1/server_settings", joined as given. Fails on no
    // connection, a time-out, a status outside 200 to 299, a body that is not
    // a JSON object, or a reply the strict reader rejects.
    virtual QCoro::Task<ServerSettingsResponseDto> getOrganizationSettings(QString baseUrl);

private:
    std::shared_ptr<HttpClient> m_client;
};
