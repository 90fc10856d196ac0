#pragma once

#include <QDateTime>
#include <QString>

struct ChatState;
class Translations;

// The second line of a direct or group conversation's header at `now`, in
// the language of `texts`. A group: its member count. One user: the
// presence ("Online", "was online just now", "was online <age> ago"), then,
// each overriding the line before, none for the own user, "Bot" for a bot
// and "Typing" while the user types. "" while the users load.
QString chatStatusLine(const Translations& texts, const ChatState& state, const QDateTime& now);
