/*
 * Implements the sign-in data source over an API client that it owns by value and builds from the
 * shared HTTP client.
 */
#pragma once

#include "data/auth/api/auth_api_client.h"
#include "data/auth/datasources/auth_remote_data_source.h"

class AuthRemoteDataSourceImpl : public AuthRemoteDataSource {
public:
    explicit AuthRemoteDataSourceImpl(std::shared_ptr<HttpClient> client) : m_api(std::move(client)) {}

    QCoro::Task<FetchApiKeyResponseDto> fetchApiKey(ApiKeyRequestDto request) override;

private:
    AuthApiClient m_api;
};
