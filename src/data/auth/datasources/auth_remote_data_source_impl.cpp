/*
 * Passes the sign-in request on to the API client unchanged.
 */
#include "data/auth/datasources/auth_remote_data_source_impl.h"

QCoro::Task<FetchApiKeyResponseDto> AuthRemoteDataSourceImpl::fetchApiKey(ApiKeyRequestDto request)
{
    co_return co_await m_api.fetchApiKey(std::move(request));
}
