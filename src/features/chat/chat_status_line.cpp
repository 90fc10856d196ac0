/*
 * Builds the line by letting each later check replace the text before it, so the order of the ifs
 * is the precedence: a bot that is typing shows the typing text.
 */
#include "features/chat/chat_status_line.h"

#include "domain/users/utils/presence_text.h"
#include "features/chat/chat_partner_value.h"
#include "i18n/translations.h"

QString chatStatusLine(const Translations& texts, const ChatPartnerValue& user, std::optional<int> groupSize,
                       const QDateTime& now)
{
    if (!user.present) {
        if (!groupSize)
            return {};
        return texts.section(QStringLiteral("group"))
            .text(QStringLiteral("membersCount"), {{QStringLiteral("count"), QString::number(*groupSize)}});
    }
    QString line = presenceLine(texts, user.isOnline ? PresenceStatus::active : PresenceStatus::idle,
                                qint64(user.lastSeen), now);
    // Cleared before the bot and typing checks, so that typing can still fill the line for the own
    // user.
    if (user.isOwn)
        line.clear();
    if (user.isBot)
        line = texts.text(QStringLiteral("bot"));
    if (user.isTyping)
        line = texts.text(QStringLiteral("typing"));
    return line;
}
