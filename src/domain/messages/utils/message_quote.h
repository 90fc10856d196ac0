#pragma once

#include <QString>
#include <optional>

struct MessageEntity;

// The quote block of a message for the composer: a silent mention of the
// sender, then a quote fence around `text` (the message's content when absent).
QString generateMessageQuote(const MessageEntity& message, const std::optional<QString>& text = std::nullopt);
