#pragma once

#include "data/auth/dto/api_key_request_dto.h"
#include "data/auth/dto/fetch_api_key_response_dto.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;

// The sign-in endpoint over the shared HTTP client.
class AuthApiClient {
public:
    explicit AuthApiClient(std::shared_ptr<HttpClient> client);

    // POST "/fetch_api_key" as a URL-encoded form; an empty or non-JSON body fails.
    QCoro::Task<FetchApiKeyResponseDto> fetchApiKey(ApiKeyRequestDto request);

private:
    std::shared_ptr<HttpClient> m_client;
};
