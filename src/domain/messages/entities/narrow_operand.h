#pragma once

#include <QList>
#include <QString>
#include <variant>

// A narrow term's operand, kept as the caller gave it: a text, a number or a list of ids.
using NarrowOperand = std::variant<QString, qint64, QList<qint64>>;
