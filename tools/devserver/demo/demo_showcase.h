#pragma once

#include <QtGlobal>

class DevServer;

namespace devserver {

// The message list's showcase: a channel "showcase" whose topic "every
// block kind" holds a quote, code, a spoiler, silent and wildcard mentions,
// emoji, an outside link, a file, an image and a call, with reactions and
// the last few unread; and a channel "archive" of a few thousand messages
// over four months, for paging and day labels.
void seedShowcase(DevServer& server, qint64 demoUserId);

} // namespace devserver
