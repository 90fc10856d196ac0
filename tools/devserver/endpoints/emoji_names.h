#pragma once

#include <QString>
#include <optional>

namespace devserver {

// The emoji code of a reaction name: the names of the client's emoji list
// and its aliases (the emoji-datasource short names), plus "zulip". Any
// other name is not an emoji here.
std::optional<QString> emojiCodeOf(const QString& name);

} // namespace devserver
