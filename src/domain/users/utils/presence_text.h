#pragma once

#include <QDateTime>
#include <QString>

struct DmUserEntity;
class Translations;

// The presence line of a member row: "Bot", "Online", "was online just now"
// or "was online <age> ago", in the language of `texts`. `now` is for tests.
QString getPresenceText(const Translations& texts, const DmUserEntity& user,
                        const QDateTime& now = QDateTime::currentDateTime());
