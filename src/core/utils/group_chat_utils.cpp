#include "core/utils/group_chat_utils.h"

#include <QStringList>
#include <algorithm>

QList<qint64> GroupChatUtils::sortedUserIds(const QList<qint64>& ids)
{
    QList<qint64> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QString GroupChatUtils::buildMembershipKey(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : sortedUserIds(ids))
        parts.append(QString::number(id));
    return parts.join(QLatin1Char('-'));
}

qint64 GroupChatUtils::computeGroupIdFromUserIds(const QList<qint64>& ids)
{
    // Unsigned 64-bit arithmetic wraps like two's complement, so the low 31
    // bits match the reference computation for any id, negative ones included.
    quint64 h = 17;
    for (qint64 id : sortedUserIds(ids))
        h = (h * 1000003u + quint64(id)) & 0x7fffffffu;
    return qint64(h) + 0x40000000;
}
