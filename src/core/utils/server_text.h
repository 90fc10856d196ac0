#pragma once

#include <QString>

// Names and topics as a chat server may give them: cut on reading to the
// lengths the server itself allows, so no reply can hand a view, a cache or
// a notification a text of megabytes. Lengths count characters (Unicode code
// points), as the server does.
namespace server_text {

// A topic, and a channel's name: the API documents 60 for both
// ("max_topic_length", "max_stream_name_length").
inline constexpr qsizetype maxTopicLength = 60;
inline constexpr qsizetype maxChannelNameLength = 60;
// A user's full name: the server refuses longer names than 100.
inline constexpr qsizetype maxFullNameLength = 100;

// The text when it has at most `maxLength` characters; otherwise its first
// maxLength - 1 characters and "…" (a pair of surrogates is never split).
QString cut(const QString& text, qsizetype maxLength);

inline QString topic(const QString& text) { return cut(text, maxTopicLength); }
inline QString channelName(const QString& text) { return cut(text, maxChannelNameLength); }
inline QString fullName(const QString& text) { return cut(text, maxFullNameLength); }

} // namespace server_text
