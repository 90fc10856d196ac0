#pragma once

#include "core/models/unicode_emoji_display.h"

#include <gumbo.h>

#include <optional>

// A Unicode emoji element of the server's message HTML: the class "emoji",
// a title, and a class containing "emoji-" whose rest is the code point
// ("emoji-1f604"). The name is the title between colons with spaces as
// underscores. Absent for any other element (custom emoji have no code
// class; an element without a title names nothing).
std::optional<UnicodeEmojiDisplay> unicodeEmojiOf(const GumboElement& element);
