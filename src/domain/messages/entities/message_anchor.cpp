/*
 * Turns an anchor into its request text: a fixed word for the three named positions, otherwise the
 * decimal id.
 */
#include "domain/messages/entities/message_anchor.h"

QString MessageAnchor::toJson() const
{
    switch (m_kind) {
    case Kind::newest: return QStringLiteral("newest");
    case Kind::oldest: return QStringLiteral("oldest");
    case Kind::firstUnread: return QStringLiteral("first_unread");
    case Kind::customId: break;
    }
    return QString::number(m_messageId.value_or(0));
}
