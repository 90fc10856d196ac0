#pragma once

#include <QJsonValue>
#include <cmath>
#include <limits>
#include <optional>

// A JSON number as a 64-bit integer, or nothing when it is not one or does not
// fit. Every reader that turns a wire number into an integer goes through
// here: converting a double outside the range is undefined behaviour.
//
// The range is -(2^63 - 1) .. 2^63 - 1. The JSON parser rounds an integer just
// below the range (-2^63 - 1) onto -2^63 itself, so that one value cannot be
// told apart from an overflow and is refused too.
//
// Header-only so the development server shares it without the core library.
namespace JsonInteger {

// A whole number: integers are kept exactly (ids above 2^53 keep their
// digits); 2.5 is refused.
inline std::optional<qint64> whole(const QJsonValue& value)
{
    constexpr qint64 outside = std::numeric_limits<qint64>::min();
    // toInteger checks the range itself and gives the default for anything
    // that is not a whole number inside it.
    const qint64 number = value.toInteger(outside);
    if (number == outside)
        return std::nullopt;
    return number;
}

// Any number, its fraction cut toward zero (2.9 gives 2, -2.9 gives -2).
inline std::optional<qint64> truncated(const QJsonValue& value)
{
    if (const std::optional<qint64> exact = whole(value))
        return exact;
    if (!value.isDouble())
        return std::nullopt;
    constexpr double limit = 9223372036854775808.0; // 2^63
    const double cut = std::trunc(value.toDouble());
    if (!(cut > -limit && cut < limit))
        return std::nullopt;
    return qint64(cut);
}

} // namespace JsonInteger
