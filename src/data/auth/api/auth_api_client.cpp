/*
 * Sends the password sign-in as a form and parses the JSON reply into a typed response.
 */
#include "data/auth/api/auth_api_client.h"

#include "core/http_adapters/http_client.h"
#include "core/http_interceptors/credential_guard_interceptor.h"

AuthApiClient::AuthApiClient(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<FetchApiKeyResponseDto> AuthApiClient::fetchApiKey(ApiKeyRequestDto request)
{
    // The local copy keeps the HTTP client alive while the coroutine is suspended, even if this
    // object is destroyed meanwhile.
    auto client = m_client;
    HttpBody body = HttpBody::form(request.toFields());
    const HttpResponse response = co_await client->post(QStringLiteral("/fetch_api_key"), std::move(body),
                                                        CredentialGuardInterceptor::signInRequest());
    co_return FetchApiKeyResponseDto::fromJson(response.jsonObject());
}
