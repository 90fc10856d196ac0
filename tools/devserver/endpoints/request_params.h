#pragma once

#include "devserver/dev_exchange.h"

#include <QJsonValue>

namespace devserver {

// Parameter readers that answer 400 the way the server does when a value is
// missing or malformed and return nothing then; a caller just returns.

// The parameter, or nothing after answering 400 "REQUEST_VARIABLE_MISSING"
// with the parameter's name in "var_name".
std::optional<QString> requireParam(Exchange& exchange, const QString& name);
// A JSON-encoded parameter ("[1,2]", "true", "10"): `fallback` when absent,
// nothing after answering 400 when it is not JSON.
std::optional<QJsonValue> jsonParam(Exchange& exchange, const QString& name, const QJsonValue& fallback = {});
// A JSON boolean; 400 for anything but true or false.
std::optional<bool> boolParam(Exchange& exchange, const QString& name, bool fallback);
// A JSON integer of at least `minimum`; 400 otherwise.
std::optional<qint64> intParam(Exchange& exchange, const QString& name, qint64 fallback, qint64 minimum = 0);
// A JSON list of integers ("[1,2]"); 400 "<name> is not a list" otherwise.
std::optional<QList<qint64>> idListParam(Exchange& exchange, const QString& name);
// A JSON list of texts.
std::optional<QStringList> textListParam(Exchange& exchange, const QString& name, const QStringList& fallback = {});

} // namespace devserver
