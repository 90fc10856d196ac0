/*
 * Fills the demo user's channel list with older conversations: a support channel with many topics,
 * a muted channel and a note to self. Messages are added with times counted back from one common
 * "now" and then marked read for chosen users. Leaving the demo user out of that list is what
 * makes a message unread.
 */
#include "devserver/demo/demo_messenger_rows.h"

#include "devserver/dev_server.h"

#include <QDateTime>
#include <QStringList>

namespace devserver {

namespace {

// Minutes before now; all of them lie before the main history's first day.
constexpr qint64 minutesAgo(int days, int hours, int minutes)
{
    // Six days and 20 hours, for example, give (6 * 24 + 20) * 60 = 9840 minutes.
    return (qint64(days) * 24 + hours) * 60 + minutes;
}

const QStringList& supportTopics()
{
    static const QStringList topics{
        QStringLiteral("login problems"),    QStringLiteral("VPN"),          QStringLiteral("printer on 3rd floor"),
        QStringLiteral("new laptops"),       QStringLiteral("ноутбуки"),      QStringLiteral("access requests"),
        QStringLiteral("mail quota"),        QStringLiteral("Wi-Fi"),         QStringLiteral("monitors"),
        QStringLiteral("пароли"),            QStringLiteral("software licences"), QStringLiteral("backups"),
    };
    return topics;
}

// Users who cannot see the message are skipped, so callers may pass the full list even for a
// direct message.
void markRead(ChatMessage& message, const QList<qint64>& users)
{
    for (qint64 user : users) {
        if (ChatStore::isVisibleTo(message, user))
            message.flags[user].insert(QStringLiteral("read"));
    }
}

// Reuses a channel that already has this name, in which case the description is ignored.
qint64 channelNamed(ChatStore& chat, const QString& name, const QString& description)
{
    const Channel* existing = chat.channelByName(name);
    return existing ? existing->id : chat.addChannel(name, description).id;
}

} // namespace

void seedMessengerRows(DevServer& server, qint64 demoUserId, const QList<qint64>& colleagueIds)
{
    // Without colleagues there is nobody to write, and colleague() below would divide by zero.
    if (colleagueIds.isEmpty())
        return;
    Organization& organization = server.organization();
    ChatStore& chat = organization.chat;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QList<qint64> everyone{demoUserId};
    everyone += colleagueIds;
    const auto at = [now](qint64 minutes) { return now - minutes * 60; };
    // Wraps around, so a short list is enough: with three colleagues, index 4 picks the second
    // one.
    const auto colleague = [&colleagueIds](int i) { return colleagueIds.at(i % colleagueIds.size()); };

    // Twelve topics, each with a question; the two newest stay unread.
    const qint64 support = channelNamed(chat, QStringLiteral("it-support"),
                                        QStringLiteral("Questions to the IT team, one topic per problem."));
    const QStringList& topics = supportTopics();
    for (int i = 0; i < topics.size(); ++i) {
        // Each topic is an hour newer than the one before, from 6 days 20 hours ago down to 6 days
        // 9 hours for the twelfth.
        ChatMessage& message =
            chat.addStreamMessage(organization, colleague(i), support, topics.at(i),
                                  QStringLiteral("Who can help with **%1**?").arg(topics.at(i)),
                                  at(minutesAgo(6, 20 - i, 0)));
        // With twelve topics, indexes 0 to 9 are read by everyone; 10 and 11 only by the
        // colleagues.
        markRead(message, i < topics.size() - 2 ? everyone : colleagueIds);
    }

    // A muted channel: its unread message shows a grey badge.
    const qint64 chatter = channelNamed(chat, QStringLiteral("watercooler"),
                                        QStringLiteral("Anything that is not work."));
    chat.channelState.settings(demoUserId, chatter).isMuted = true;
    // The first message is read by everyone and the reply only by the colleagues, which leaves the
    // demo user one unread message.
    markRead(chat.addStreamMessage(organization, colleague(1), chatter, QStringLiteral("weekend"),
                                   QStringLiteral("Anyone up for a hike on Saturday?"), at(minutesAgo(5, 9, 0))),
             everyone);
    markRead(chat.addStreamMessage(organization, colleague(2), chatter, QStringLiteral("weekend"),
                                   QStringLiteral("Only if it ends at a café :coffee:"), at(minutesAgo(5, 8, 30))),
             colleagueIds);

    // Notes to self.
    markRead(chat.addDirectMessage(organization, demoUserId, {demoUserId},
                                   QStringLiteral("Notes: renew the certificate before Friday."),
                                   at(minutesAgo(5, 4, 0))),
             everyone);
}

} // namespace devserver
