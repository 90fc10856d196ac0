#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct ChatPartnerValue;
class Translations;

// The second line of a direct or group conversation's header at `now`, in
// the language of `texts`. A group (`groupSize` given, no partner): its
// member count. One user: the
// presence ("Online", "was online just now", "was online <age> ago"), then,
// each overriding the line before, none for the own user, "Bot" for a bot
// and "Typing" while the user types. "" while the users load.
QString chatStatusLine(const Translations& texts, const ChatPartnerValue& partner, std::optional<int> groupSize,
                       const QDateTime& now);
