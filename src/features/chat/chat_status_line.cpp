#include "features/chat/chat_status_line.h"

#include "core/utils/time_text.h"
#include "features/chat/chat_partner_value.h"
#include "i18n/translations.h"

namespace {

QString presenceLine(const Translations& texts, const ChatPartnerValue& user, const QDateTime& now)
{
    if (user.isOnline)
        return texts.text(QStringLiteral("online"));
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(qint64(user.lastSeen));
    if (isJustNow(seen, now))
        return texts.text(QStringLiteral("wasOnlineJustNow"));
    return texts.text(QStringLiteral("wasOnlineAgo"), {{QStringLiteral("age"), timeAgoText(texts, seen, now)}});
}

} // namespace

QString chatStatusLine(const Translations& texts, const ChatPartnerValue& user, std::optional<int> groupSize,
                       const QDateTime& now)
{
    if (!user.present) {
        if (!groupSize)
            return {};
        return texts.section(QStringLiteral("group"))
            .text(QStringLiteral("membersCount"), {{QStringLiteral("count"), QString::number(*groupSize)}});
    }
    QString line = presenceLine(texts, user, now);
    if (user.isOwn)
        line.clear();
    if (user.isBot)
        line = texts.text(QStringLiteral("bot"));
    if (user.isTyping)
        line = texts.text(QStringLiteral("typing"));
    return line;
}
