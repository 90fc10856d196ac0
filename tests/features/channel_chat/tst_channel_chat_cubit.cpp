#include "../chat/conversation_rig.h"

#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace conversation_events;

namespace {

QList<qint64> idsOf(const QList<MessageEntity>& messages)
{
    QList<qint64> ids;
    for (const MessageEntity& message : messages)
        ids.append(message.id);
    return ids;
}

QString item(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QLatin1String(key));
}

const QString kGeneral = QStringLiteral("{\"operator\":\"channel\",\"operand\":\"general\"}");

QString topicTerm(const QString& topic)
{
    return QStringLiteral("{\"operator\":\"topic\",\"operand\":\"%1\"}").arg(topic);
}

} // namespace

class TestChannelChatCubit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 25, or the unread run and 10 read messages before it; the channel by
    // name, then the open topic.
    void firstPage_data()
    {
        QTest::addColumn<std::optional<qint64>>("unread");
        QTest::addColumn<std::optional<QString>>("topic");
        QTest::addColumn<QString>("numBefore");
        QTest::addColumn<QString>("narrow");
        QTest::newRow("whole channel, 25") << std::optional<qint64>(25) << std::optional<QString>() << QStringLiteral("25")
                                           << QLatin1Char('[') + kGeneral + QLatin1Char(']');
        QTest::newRow("topic, 26") << std::optional<qint64>(26) << std::optional<QString>(QStringLiteral("news"))
                                   << QStringLiteral("36")
                                   << QLatin1Char('[') + kGeneral + QLatin1Char(',') + topicTerm(QStringLiteral("news"))
                + QLatin1Char(']');
    }
    void firstPage()
    {
        QFETCH(std::optional<qint64>, unread);
        QFETCH(std::optional<QString>, topic);
        QFETCH(QString, numBefore);
        QFETCH(QString, narrow);
        ConversationRig rig;
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, topic, rig.demoId, unread));
        const QList<QUrlQuery> requests = rig.historyRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(item(requests[0], "num_before"), numBefore);
        QCOMPARE(item(requests[0], "anchor"), QStringLiteral("newest"));
        QCOMPARE(item(requests[0], "include_anchor"), QStringLiteral("true"));
        QCOMPARE(item(requests[0], "narrow"), narrow);
        QCOMPARE(cubit->state().channel->name, QStringLiteral("general"));
        QCOMPARE(cubit->state().topic.has_value(), topic.has_value());
        QVERIFY(!cubit->state().isMessagesPending);
    }

    // An opening whose channel or page cannot load fails, with and without
    // the channel's name known beforehand; the debug hook hears of it, and
    // once the server answers the same opening shows the page.
    void aFailedOpeningFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("nameKnown");
        QTest::newRow("page, name known") << QStringLiteral("/messages") << true;
        QTest::newRow("page") << QStringLiteral("/messages") << false;
        QTest::newRow("channel, name known") << QStringLiteral("/streams/%1") << true;
        QTest::newRow("channel") << QStringLiteral("/streams/%1") << false;
    }
    void aFailedOpeningFails()
    {
        QFETCH(QString, path);
        QFETCH(bool, nameKnown);
        ConversationRig rig;
        rig.postInGeneral(rig.annId, QStringLiteral("t"), QStringLiteral("hello"));
        auto cubit = rig.makeChannelChatCubit();
        const std::optional<QString> name = nameKnown ? std::optional<QString>(QStringLiteral("general")) : std::nullopt;
        DebugHookRecorder hook;
        rig.server().failNext(path.contains(QLatin1Char('%')) ? path.arg(rig.generalId) : path, 2, 500);
        QVERIFY(!thrownMessage([&] {
                     runTask(cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId, std::nullopt, name));
                 }).isNull());
        QVERIFY(!hook.reports().isEmpty());
        QVERIFY(!cubit->state().isMessagesPending);

        rig.server().clearFaults();
        runTask(cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId, std::nullopt, name));
        QVERIFY(cubit->state().channel.has_value());
        QVERIFY(!cubit->state().messages.isEmpty());
    }

    // A topic without messages opens empty, and a send writes to it.
    void newTopicOpensAndSends()
    {
        ConversationRig rig;
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, QStringLiteral("brand new"), rig.demoId));
        QVERIFY(cubit->state().messages.isEmpty());
        QCOMPARE(cubit->state().topic->topicName, QStringLiteral("brand new"));
        QVERIFY(rig.server().requestsTo(QStringLiteral("/topics")).isEmpty());
        runTask(cubit->sendMessage(QStringLiteral("first"), rig.generalId, QStringLiteral("brand new")));
        QCOMPARE(rig.server().organization().chat.messages().last().topic, QStringLiteral("brand new"));
    }

    // What the user typed goes out as written: links and blank lines stay.
    void sendKeepsTheText()
    {
        ConversationRig rig;
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId));
        const QString typed = QStringLiteral("a [l](https://example.com/u)\n\n\nb");
        runTask(cubit->sendMessage(typed, rig.generalId, std::nullopt));
        const devserver::ChatMessage& sent = rig.server().organization().chat.messages().last();
        QCOMPARE(sent.raw, typed);
        QCOMPARE(sent.topic, QString());
        QVERIFY(!cubit->state().isMessagePending);
    }

    void olderPageAndCatchUp()
    {
        ConversationRig rig;
        QList<qint64> posted;
        for (int i = 0; i < 27; ++i)
            posted.append(rig.postInGeneral(rig.annId, QStringLiteral("news"), QStringLiteral("m%1").arg(i)));
        rig.postInGeneral(rig.annId, QStringLiteral("other"), QStringLiteral("elsewhere"));
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, QStringLiteral("news"), rig.demoId));
        QCOMPARE(idsOf(cubit->state().messages), posted.mid(2));
        runTask(cubit->loadMoreMessages());
        const QUrlQuery older = rig.historyRequests().last();
        QCOMPARE(item(older, "anchor"), QString::number(posted[2]));
        QCOMPARE(item(older, "include_anchor"), QStringLiteral("false"));
        QCOMPARE(item(older, "narrow"),
                 QLatin1Char('[') + kGeneral + QLatin1Char(',') + topicTerm(QStringLiteral("news")) + QLatin1Char(']'));
        QCOMPARE(idsOf(cubit->state().messages), posted);
        QVERIFY(cubit->state().isAllMessagesLoaded);

        const qint64 late = rig.postInGeneral(rig.bobId, QStringLiteral("news"), QStringLiteral("late"));
        runTask(cubit->getUnreadMessages());
        const QUrlQuery catchUp = rig.historyRequests().last();
        QCOMPARE(item(catchUp, "num_before"), QStringLiteral("5000"));
        QCOMPARE(item(catchUp, "narrow"), QStringLiteral("[{\"operator\":\"is\",\"operand\":\"unread\"},") + kGeneral
                     + QLatin1Char(',') + topicTerm(QStringLiteral("news")) + QLatin1Char(']'));
        QCOMPARE(idsOf(cubit->state().messages), posted + QList<qint64>{late});

        rig.connect(1);
        const qsizetype asked = rig.historyRequests().size();
        runTask(cubit->getUnreadMessages());
        QCOMPARE(rig.historyRequests().size(), asked);
    }

    void sortMembers()
    {
        const OrderedIdSet ranked =
            ChannelChatCubit::sortChannelMembersByRecentMessages(OrderedIdSet{1, 2, 3, 4}, {3, 9, 3, 1});
        QCOMPARE(ranked.toList(), (QList<qint64>{3, 1, 2, 4}));
    }

    // The first page ranks the subscribers by their newest message.
    void membersRankedByTheFirstPage()
    {
        ConversationRig rig;
        rig.postInGeneral(rig.cidId, QStringLiteral("t"), QStringLiteral("old"));
        rig.postInGeneral(rig.bobId, QStringLiteral("t"), QStringLiteral("newer"));
        rig.postInGeneral(rig.cidId, QStringLiteral("t"), QStringLiteral("newest"));
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId));
        QCOMPARE(cubit->state().channelMembers.toList(), (QList<qint64>{rig.cidId, rig.bobId, rig.demoId, rig.annId}));
    }

    // The members are asked beside the first page: either answer shows while
    // the other is held, and the members are ranked by the page in both
    // orders.
    void membersAndFirstPageLandInEitherOrder_data()
    {
        QTest::addColumn<bool>("membersLate");
        QTest::newRow("members late") << true;
        QTest::newRow("page late") << false;
    }
    void membersAndFirstPageLandInEitherOrder()
    {
        QFETCH(bool, membersLate);
        ConversationRig rig;
        rig.postInGeneral(rig.cidId, QStringLiteral("t"), QStringLiteral("old"));
        rig.postInGeneral(rig.bobId, QStringLiteral("t"), QStringLiteral("newer"));
        rig.postInGeneral(rig.cidId, QStringLiteral("t"), QStringLiteral("newest"));
        auto cubit = rig.makeChannelChatCubit();
        devserver::RequestHold& holds = rig.server().holds();
        holds.holdNext(membersLate ? QStringLiteral("/streams/%1/members").arg(rig.generalId) : QStringLiteral("/messages"));
        QCoro::Task<void> opening = cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId);
        if (membersLate) {
            QTRY_COMPARE(cubit->state().messages.size(), 3);
            QVERIFY(cubit->state().channelMembers.isEmpty());
        } else {
            QTRY_COMPARE(cubit->state().channelMembers.size(), 4);
            QVERIFY(cubit->state().messages.isEmpty());
        }
        QCOMPARE(holds.heldCount(), 1);
        holds.releaseAll();
        runTask(std::move(opening));
        QCOMPARE(cubit->state().channelMembers.toList(), (QList<qint64>{rig.cidId, rig.bobId, rig.demoId, rig.annId}));
        QCOMPARE(cubit->state().messages.size(), 3);
    }

    // With the channel's name known, the first page is asked while the
    // channel's own reply is still out, and shows before it; a name the
    // channel no longer has is asked again under the name it brings.
    void aKnownNameAsksThePageBesideTheChannel_data()
    {
        QTest::addColumn<QString>("known");
        QTest::addColumn<int>("pages");
        QTest::newRow("current name") << QStringLiteral("general") << 1;
        QTest::newRow("renamed meanwhile") << QStringLiteral("old general") << 2;
    }
    void aKnownNameAsksThePageBesideTheChannel()
    {
        QFETCH(QString, known);
        QFETCH(int, pages);
        ConversationRig rig;
        rig.postInGeneral(rig.bobId, QStringLiteral("t"), QStringLiteral("hello"));
        auto cubit = rig.makeChannelChatCubit();
        devserver::RequestHold& holds = rig.server().holds();
        holds.holdNext(QStringLiteral("/streams/%1").arg(rig.generalId));
        QCoro::Task<void> opening = cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId, std::nullopt, known);
        QTRY_COMPARE(rig.historyRequests().size(), 1);
        QCOMPARE(item(rig.historyRequests()[0], "narrow"),
                 QStringLiteral("[{\"operator\":\"channel\",\"operand\":\"%1\"}]").arg(known));
        QVERIFY(!cubit->state().channel);
        if (pages == 1)
            QTRY_COMPARE(cubit->state().messages.size(), 1);
        holds.releaseAll();
        runTask(std::move(opening));
        QCOMPARE(rig.historyRequests().size(), pages);
        QCOMPARE(item(rig.historyRequests().constLast(), "narrow"), QLatin1Char('[') + kGeneral + QLatin1Char(']'));
        QCOMPARE(cubit->state().channel->name, QStringLiteral("general"));
        QCOMPARE(cubit->state().messages.size(), 1);
        QCOMPARE(cubit->state().channelMembers.size(), 4);
        QVERIFY(!cubit->state().isMessagesPending);
    }

    // The channel's own load fails with no name to go on: the opening fails
    // with that failure alone, and no page is asked under no name (once a "No channel is
    // loaded" error on top of it).
    void aFailedChannelAsksNoPage()
    {
        ConversationRig rig;
        DebugHookRecorder hook;
        auto cubit = rig.makeChannelChatCubit();
        rig.server().failNext(QStringLiteral("/streams/%1").arg(rig.generalId), 1, 500);
        QVERIFY(!thrownMessage([&] {
                     runTask(cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId, std::nullopt));
                 }).isNull());
        QCOMPARE(rig.historyRequests().size(), 0);
        QVERIFY(!cubit->state().channel);
        QVERIFY(!cubit->state().isMessagesPending);
        QCOMPARE(hook.reports().size(), 1);
        QVERIFY2(!hook.descriptions().join(u'\n').contains(QStringLiteral("No channel is loaded")),
                 qPrintable(hook.descriptions().join(u'\n')));
        // A page asked later (a topic tapped) asks nothing either.
        runTask(cubit->getChannelMessages(std::nullopt));
        QCOMPARE(rig.historyRequests().size(), 0);
        QCOMPARE(hook.reports().size(), 1);
    }

    // A page asked ahead while the screen is built serves the opening that
    // asks the same page: messages arriving meanwhile join it, flags,
    // reactions and edits apply over it, and a move into its channel makes
    // the opening ask again.
    void aPageAskedAheadServesItsOpening_data()
    {
        QTest::addColumn<QString>("aheadName");
        QTest::addColumn<int>("aheadUnread");
        QTest::addColumn<int>("openUnread");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<int>("reactions");
        const QString general = QStringLiteral("general");
        QTest::newRow("the same page") << general << 0 << 0 << "" << 1 << false << 0;
        QTest::newRow("another channel") << QStringLiteral("random") << 0 << 0 << "" << 2 << false << 0;
        QTest::newRow("another page size") << general << 40 << 0 << "" << 2 << false << 0;
        QTest::newRow("a message in the channel joins") << general << 0 << 0 << "message general" << 1 << true << 0;
        QTest::newRow("one more unread asks one more") << general << 40 << 41 << "message general" << 1 << true << 0;
        QTest::newRow("two more unread than arrived") << general << 40 << 42 << "message general" << 2 << false << 0;
        QTest::newRow("a message elsewhere") << general << 0 << 0 << "message random" << 1 << false << 0;
        QTest::newRow("another organization's message") << general << 0 << 0 << "message general 2" << 1 << false << 0;
        QTest::newRow("a reaction on the page applies once")
            << general << 0 << 0 << "reaction page,reaction page" << 1 << false << 1;
        QTest::newRow("a reaction on an arrival") << general << 0 << 0 << "message general,reaction 8001" << 1 << true << 1;
        QTest::newRow("a reaction elsewhere") << general << 0 << 0 << "reaction 9999" << 1 << false << 0;
        QTest::newRow("a move into the channel") << general << 0 << 0 << "move" << 2 << false << 0;
    }
    void aPageAskedAheadServesItsOpening()
    {
        QFETCH(QString, aheadName);
        QFETCH(int, aheadUnread);
        QFETCH(int, openUnread);
        QFETCH(QString, events);
        QFETCH(int, pages);
        QFETCH(bool, arrived);
        QFETCH(int, reactions);
        ConversationRig rig;
        const qint64 shown = rig.postInGeneral(rig.bobId, QStringLiteral("t"), QStringLiteral("hello"));
        auto cubit = rig.makeChannelChatCubit();
        cubit->askFirstPageAhead(double(rig.generalId), aheadName, QString(), aheadUnread);
        QTRY_COMPARE(rig.historyRequests().size(), 1);
        for (const QString& event : events.split(u',', Qt::SkipEmptyParts)) {
            const QStringList words = event.split(u' ');
            if (words[0] == QLatin1String("message")) {
                const qint64 organization = words.value(2, QStringLiteral("1")).toLongLong();
                const qint64 channelId = words[1] == QLatin1String("general") ? rig.generalId : rig.generalId + 100;
                Q_EMIT rig.hub->messageEvent(channelMessage(organization, 8001, channelId, words[1], QStringLiteral("t")));
            } else if (words[0] == QLatin1String("move")) {
                Q_EMIT rig.hub->updateMessageEvent(move(1, {9001}, rig.generalId, QStringLiteral("a"), QStringLiteral("t")));
            } else {
                const qint64 id = words[1] == QLatin1String("page") ? shown : words[1].toLongLong();
                Q_EMIT rig.hub->reactionEvent(reaction(1, id, ReactionOp::add, rig.annId, QStringLiteral("smile")));
            }
        }
        const std::optional<qint64> unread = openUnread > 0 ? std::optional<qint64>(openUnread) : std::nullopt;
        runTask(cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId, unread, QStringLiteral("general")));
        QCOMPARE(rig.historyRequests().size(), pages);
        QCOMPARE(item(rig.historyRequests().constLast(), "narrow"), QLatin1Char('[') + kGeneral + QLatin1Char(']'));
        const QList<qint64> expected = arrived ? QList<qint64>({shown, 8001}) : QList<qint64>({shown});
        QCOMPARE(idsOf(cubit->state().messages), expected);
        int shownReactions = 0;
        for (const MessageEntity& message : cubit->state().messages)
            shownReactions += int(message.reactions.size());
        QCOMPARE(shownReactions, reactions);
        QVERIFY(!cubit->state().isMessagesPending);
        // Taken once: the next opening asks again.
        runTask(cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId, unread, QStringLiteral("general")));
        QCOMPARE(rig.historyRequests().size(), pages + 1);
    }

    // Under an open topic, another topic's message is ignored; with the
    // whole channel open it joins; another channel or organization never
    // does. The channel is known by its id: a name the message carries from
    // after a rename, or another channel's old name, decides nothing.
    void messageEvents_data()
    {
        QTest::addColumn<std::optional<QString>>("openTopic");
        QTest::addColumn<int>("organization");
        QTest::addColumn<bool>("sameChannel");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("appended");
        const std::optional<QString> news(QStringLiteral("news"));
        const QString general = QStringLiteral("general");
        QTest::newRow("open topic") << news << 1 << true << general << QStringLiteral("news") << true;
        QTest::newRow("other topic") << news << 1 << true << general << QStringLiteral("sport") << false;
        QTest::newRow("whole channel") << std::optional<QString>() << 1 << true << general << QStringLiteral("sport")
                                       << true;
        QTest::newRow("other channel") << std::optional<QString>() << 1 << false << QStringLiteral("random")
                                       << QStringLiteral("news") << false;
        QTest::newRow("renamed channel") << news << 1 << true << QStringLiteral("general-2") << QStringLiteral("news")
                                         << true;
        QTest::newRow("other channel by the same name") << news << 1 << false << general << QStringLiteral("news")
                                                        << false;
        QTest::newRow("other organization") << news << 2 << true << general << QStringLiteral("news") << false;
    }
    void messageEvents()
    {
        QFETCH(std::optional<QString>, openTopic);
        QFETCH(int, organization);
        QFETCH(bool, sameChannel);
        QFETCH(QString, channel);
        QFETCH(QString, topic);
        QFETCH(bool, appended);
        ConversationRig rig;
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, openTopic, rig.demoId));
        const qint64 channelId = sameChannel ? rig.generalId : rig.generalId + 100;
        Q_EMIT rig.hub->messageEvent(channelMessage(organization, 8001, channelId, channel, topic));
        Q_EMIT rig.hub->messageEvent(channelMessage(organization, 8001, channelId, channel, topic));
        QCOMPARE(idsOf(cubit->state().messages), appended ? QList<qint64>{8001} : QList<qint64>{});
    }

    // The first channel's replies arrive after the second was opened: only
    // the second's channel, members and messages show.
    void quickSwitchShowsOnlyTheLatestChannel()
    {
        ConversationRig rig;
        devserver::Organization& org = rig.server().organization();
        const qint64 randomId = org.chat.addChannel(QStringLiteral("random")).id;
        org.chat.channelState.setMembers(randomId, {rig.demoId, rig.bobId});
        const qint64 inRandom = org.chat.addStreamMessage(org, rig.bobId, randomId, QStringLiteral("t"), QStringLiteral("r")).id;
        rig.postInGeneral(rig.annId, QStringLiteral("t"), QStringLiteral("g"));
        using namespace std::chrono_literals;
        rig.server().delayNext(QStringLiteral("/streams/%1").arg(rig.generalId), 1, 400ms);
        auto cubit = rig.makeChannelChatCubit();
        QCoro::Task<void> first = cubit->getInitialData(rig.generalId, std::nullopt, rig.demoId);
        runTask(cubit->getInitialData(randomId, std::nullopt, rig.demoId));
        runTask(std::move(first));
        QCOMPARE(cubit->state().channel->name, QStringLiteral("random"));
        QCOMPARE(cubit->state().channelMembers.toList(), (QList<qint64>{rig.bobId, rig.demoId}));
        QCOMPARE(idsOf(cubit->state().messages), QList<qint64>{inRandom});
        // The late channel reply started no page of its own.
        for (const QUrlQuery& request : rig.historyRequests())
            QVERIFY(!item(request, "narrow").contains(QLatin1String("general")));
    }

    // Messages a colleague moves (their event carries no content) leave the
    // topic they left and reach the one they went to: the open "news" loses
    // them, an open "archive" fetches them, the whole channel keeps them
    // under their new topic.
    void movedMessagesFollowTheirTopic_data()
    {
        QTest::addColumn<std::optional<QString>>("openTopic");
        QTest::addColumn<QStringList>("expected");  // sorted
        QTest::newRow("left topic") << std::optional<QString>(QStringLiteral("news")) << QStringList{QStringLiteral("news: stays")};
        QTest::newRow("reached topic") << std::optional<QString>(QStringLiteral("archive"))
                                       << QStringList{QStringLiteral("archive: moved one"), QStringLiteral("archive: moved two"),
                                                      QStringLiteral("archive: old")};
        QTest::newRow("whole channel") << std::optional<QString>()
                                       << QStringList{QStringLiteral("archive: moved one"), QStringLiteral("archive: moved two"),
                                                      QStringLiteral("archive: old"), QStringLiteral("news: stays")};
    }
    void movedMessagesFollowTheirTopic()
    {
        QFETCH(std::optional<QString>, openTopic);
        QFETCH(QStringList, expected);
        ConversationRig rig;
        rig.postInGeneral(rig.annId, QStringLiteral("archive"), QStringLiteral("old"));
        const qint64 one = rig.postInGeneral(rig.annId, QStringLiteral("news"), QStringLiteral("moved one"));
        const qint64 two = rig.postInGeneral(rig.bobId, QStringLiteral("news"), QStringLiteral("moved two"));
        rig.postInGeneral(rig.annId, QStringLiteral("news"), QStringLiteral("stays"));
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, openTopic, rig.demoId));
        devserver::Organization& org = rig.server().organization();
        for (const qint64 id : {one, two})
            org.chat.message(id)->topic = QStringLiteral("archive");
        Q_EMIT rig.hub->updateMessageEvent(move(1, {one, two}, rig.generalId, QStringLiteral("news"), QStringLiteral("archive")));
        const auto shown = [&] {
            QStringList lines;
            for (const MessageEntity& message : cubit->state().messages)
                lines << message.subject + QStringLiteral(": ") + message.content;
            lines.sort();
            return lines;
        };
        const auto withoutMarkup = [](QStringList lines) {
            for (QString& line : lines)
                line.remove(QStringLiteral("<p>")).remove(QStringLiteral("</p>"));
            return lines;
        };
        QTRY_COMPARE(withoutMarkup(shown()), expected);
    }

    // Switching the topic drops a page still on its way for the old one.
    void topicSwitchDropsTheOldPage()
    {
        ConversationRig rig;
        const qint64 inNews = rig.postInGeneral(rig.annId, QStringLiteral("news"), QStringLiteral("n"));
        const qint64 inSport = rig.postInGeneral(rig.annId, QStringLiteral("sport"), QStringLiteral("s"));
        auto cubit = rig.makeChannelChatCubit();
        runTask(cubit->getInitialData(rig.generalId, QStringLiteral("news"), rig.demoId));
        QCOMPARE(idsOf(cubit->state().messages), QList<qint64>{inNews});
        using namespace std::chrono_literals;
        rig.server().delayNextNarrow(QStringLiteral("/messages"), QStringLiteral("\"news\""), 1, 400ms);
        QCoro::Task<void> stale = cubit->getChannelMessages();
        cubit->getChannelTopics(rig.generalId, QStringLiteral("sport"));
        runTask(cubit->getChannelMessages());
        runTask(std::move(stale));
        QCOMPARE(idsOf(cubit->state().messages), QList<qint64>{inSport});
        QCOMPARE(cubit->state().topic->topicName, QStringLiteral("sport"));
        QVERIFY(!cubit->state().isMessagesPending);
    }
};

QTEST_MAIN(TestChannelChatCubit)
#include "tst_channel_chat_cubit.moc"
