/*
 * Abstract sign-in call that lets the repository work without knowing how the request is sent.
 */
#pragma once

#include "data/auth/dto/api_key_request_dto.h"
#include "data/auth/dto/fetch_api_key_response_dto.h"

#include <QCoro/QCoroTask>

// The chat server's sign-in.
class AuthRemoteDataSource {
public:
    virtual ~AuthRemoteDataSource() = default;
    virtual QCoro::Task<FetchApiKeyResponseDto> fetchApiKey(ApiKeyRequestDto request) = 0;
};
