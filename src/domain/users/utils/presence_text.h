#pragma once

#include "core/enums/presence_status.h"

#include <QDateTime>
#include <QString>

struct DmUserEntity;
class Translations;

// The presence line of a member row: "Bot", then as presenceLine; in the
// language of `texts`. `now` is for tests.
QString getPresenceText(const Translations& texts, const DmUserEntity& user,
                        const QDateTime& now = QDateTime::currentDateTime());

// One user's presence as every view shows it: "Online" while active, else
// "was online just now" or "was online <age> ago"; "" while the last-seen
// moment (seconds since the epoch) is unknown, 0 or less, so a user without
// a presence never reads an age counted from 1970.
QString presenceLine(const Translations& texts, PresenceStatus status, qint64 lastSeen,
                     const QDateTime& now = QDateTime::currentDateTime());
