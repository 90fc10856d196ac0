#pragma once

#include <QtGlobal>
#include <algorithm>

// The most an API reply may weigh before its request fails, checked on the
// declared length and again while the body arrives: a reply is read into
// memory and parsed there, and a server's size is nobody's promise.
namespace ReplyLimits {

// Any JSON reply of the chat server or the extension API.
inline constexpr qint64 json = 8LL * 1024 * 1024;
// Replies that grow with the organization: the event queue's first state
// (every user and subscription), a batch of events after a long absence,
// the lists of all users and all presences.
inline constexpr qint64 organizationWide = 64LL * 1024 * 1024;

// A message page: 1 MiB and 32 KiB for each message asked (a message holds
// at most 10,000 characters; rendered, with its sender and reactions, a few
// times that), within organizationWide.
inline constexpr qint64 messagePage(qint64 messagesAsked)
{
    constexpr qint64 base = 1024 * 1024;
    constexpr qint64 perMessage = 32 * 1024;
    return std::min(organizationWide, base + perMessage * std::max<qint64>(messagesAsked, 1));
}

} // namespace ReplyLimits
