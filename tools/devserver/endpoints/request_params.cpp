#include "devserver/endpoints/request_params.h"

namespace devserver {

std::optional<QString> requireParam(Exchange& exchange, const QString& name)
{
    std::optional<QString> value = exchange.request().param(name);
    if (!value) {
        exchange.respond(Response::error(400, QStringLiteral("Missing '%1' argument").arg(name),
                                         QStringLiteral("REQUIRED_PARAMETER_MISSING"),
                                         {{QStringLiteral("var_name"), name}}));
    }
    return value;
}

} // namespace devserver
