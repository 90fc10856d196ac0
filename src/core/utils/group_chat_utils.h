#pragma once

#include <QList>
#include <QString>

// The identity of a group direct chat, which the server knows only as its set
// of member ids: the same members in any order give the same key and id.
class GroupChatUtils {
public:
    static QList<qint64> sortedUserIds(const QList<qint64>& ids);
    // Sorted ids joined by "-": 42, 7, 19 give "7-19-42".
    static QString buildMembershipKey(const QList<qint64>& ids);
    // A 31-bit hash of the sorted ids plus 0x40000000, so from 2^30 to
    // 3 * 2^30 - 1: it needs more than 32 signed bits.
    static qint64 computeGroupIdFromUserIds(const QList<qint64>& ids);
};
