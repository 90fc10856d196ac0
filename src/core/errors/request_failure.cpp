/*
 * Sorts a caught exception into a kind, from which the two yes-or-no questions are answered. Both
 * go through of(), so a new kind must be weighed in each of them.
 */
#include "core/errors/request_failure.h"

#include "core/errors/http_exception.h"
#include "core/errors/wire_format_error.h"

RequestFailure::Kind RequestFailure::of(const std::exception_ptr& failure)
{
    // Rethrowing is how the type behind an exception_ptr is found; the pointer must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpException& error) {
        switch (error.type()) {
        case HttpException::Type::ReceiveTimeout:
        case HttpException::Type::Connection:
            return Kind::Unanswered;
        case HttpException::Type::BadResponse: {
            // A missing status counts as 0 and ends as Refused. Otherwise 503 gives ServerFault,
            // 429 Throttled and 404 Refused.
            const int status = error.status().value_or(0);
            if (status >= 500)
                return Kind::ServerFault;
            return status == 429 ? Kind::Throttled : Kind::Refused;
        }
        case HttpException::Type::Cancelled:
        case HttpException::Type::Rejected:
            return Kind::Refused;
        }
        return Kind::Refused;
    } catch (const WireFormatError&) {
        return Kind::Unreadable;
    } catch (...) {
        return Kind::Local;
    }
}

bool RequestFailure::mayHaveHappened(const std::exception_ptr& failure)
{
    const Kind kind = of(failure);
    return kind == Kind::Unanswered || kind == Kind::ServerFault || kind == Kind::Unreadable;
}

bool RequestFailure::worthRetrying(const std::exception_ptr& failure)
{
    const Kind kind = of(failure);
    return kind == Kind::Unanswered || kind == Kind::ServerFault || kind == Kind::Throttled;
}
