#pragma once

#include <QObject>

// The kinds of row the flattened chat list and the forward list hold; views
// read them by name.
namespace ChatListRows {
Q_NAMESPACE
enum class Kind { chat, topic, topicPlaceholder, showMore };
Q_ENUM_NS(Kind)
} // namespace ChatListRows

using ChatListRowKind = ChatListRows::Kind;
