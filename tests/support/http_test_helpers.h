#pragma once

#include "core/errors/http_exception.h"
#include "core/http_adapters/http_response.h"

#include <QCoro/QCoroTask>
#include <optional>

// The HttpException a request fails with; nothing when it succeeds.
std::optional<HttpException> httpFailure(QCoro::Task<HttpResponse> task);
