#pragma once

#include "core/enums/enum_table.h"

// Whether a message went to a channel or to people directly.
enum class MessageType { private_, stream };

template <>
struct EnumTraits<MessageType> {
    static constexpr std::string_view typeName = "MessageType";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<MessageType>{MessageType::private_, "private", "private"},
        EnumEntry<MessageType>{MessageType::stream, "stream", "stream"}};
};

// The lenient reader used when a message is rebuilt from its own stored JSON:
// the member whose name equals the text exactly; anything else is a channel message.
inline MessageType messageTypeFromJson(const QString& text)
{
    return text == QLatin1String("private") ? MessageType::private_ : MessageType::stream;
}
