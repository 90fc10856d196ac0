#pragma once

#include "devserver/dev_exchange.h"

namespace devserver {

// The parameter, or nothing after answering 400 "Missing '<name>' argument".
std::optional<QString> requireParam(Exchange& exchange, const QString& name);

} // namespace devserver
