/*
 * Checks which draft text DraftIndex gives for a chat. The index is built from the draft list and
 * the own id, if known, and textFor() is then asked with a chat and the topic open in it. Direct
 * chats match by the set of people without the own id, channels by their id with the open topic
 * skipped, and the earliest matching draft wins.
 */
#include "features/drafts/draft_index.h"

#include <QtTest>

namespace {

constexpr qint64 kOwn = 7;

// All drafts share the id 1, so a result can only be told apart by its content.
DraftEntity draft(DraftType type, QList<qint64> to, QString topic, QString content)
{
    return DraftEntity{1, type, std::move(to), std::move(topic), std::move(content)};
}

// In list order: the first draft of a conversation is the one a row shows.
QList<DraftEntity> drafts()
{
    // {5, 6} and {6, 5, 5} are one conversation, and the earlier text must win. The last draft's
    // channel id equals a user id used above.
    return {draft(DraftType::stream, {10}, "alpha", "c10 alpha"),
            draft(DraftType::stream, {10}, "beta", "c10 beta"),
            draft(DraftType::private_, {5, 6}, "", "to 5 and 6"),
            draft(DraftType::private_, {kOwn, 8}, "", "to 8 with the own id"),
            draft(DraftType::private_, {kOwn}, "", "to myself"),
            draft(DraftType::private_, {6, 5, 5}, "", "later to 5 and 6"),
            draft(DraftType::stream, {5}, "t", "channel 5")};
}

} // namespace

class TestDraftIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textFor_data()
    {
        QTest::addColumn<QList<qint64>>("members");  // empty: a channel
        QTest::addColumn<qint64>("channelId");
        QTest::addColumn<QString>("openTopic");  // null: none
        QTest::addColumn<bool>("ownKnown");
        QTest::addColumn<QString>("expected");
        using Ids = QList<qint64>;
        // Without the own id 7, {7, 6, 5} leaves 5 and 6. The third and the sixth draft both match
        // that, and the third is taken.
        QTest::newRow("group: any order, the own id left out, the first draft")
            << Ids{kOwn, 6, 5} << qint64(0) << QString() << true << "to 5 and 6";
        QTest::newRow("direct: a draft naming the own id") << Ids{8, kOwn} << qint64(0) << QString() << true
                                                           << "to 8 with the own id";
        // Taking the own id out of {7} would leave nobody, yet this chat must find the draft
        // addressed to 7 alone.
        QTest::newRow("the chat with oneself") << Ids{kOwn} << qint64(0) << QString() << true << "to myself";
        QTest::newRow("no draft of the chat") << Ids{kOwn, 9} << qint64(0) << QString() << true << "";
        // With nothing to leave out, {7, 6, 5} is compared whole, and no draft names those three.
        QTest::newRow("own user unknown: the own id counts")
            << Ids{kOwn, 6, 5} << qint64(0) << QString() << false << "";
        QTest::newRow("channel: the first topic's") << Ids{} << qint64(10) << QString() << true << "c10 alpha";
        // The "alpha" draft is passed over because that topic is open, which makes "beta" the
        // first one left.
        QTest::newRow("channel open at its first topic: the next one's")
            << Ids{} << qint64(10) << QStringLiteral("alpha") << true << "c10 beta";
        QTest::newRow("channel open at another topic") << Ids{} << qint64(10) << QStringLiteral("beta") << true
                                                       << "c10 alpha";
        QTest::newRow("channel without drafts") << Ids{} << qint64(11) << QString() << true << "";
        // A channel and a person can share an id: each has only its own drafts.
        QTest::newRow("a person's draft is not the channel's of that id") << Ids{} << kOwn << QString() << true << "";
        // Leaving out 7 gives {5}, the same number as the last draft's channel, whose type keeps
        // it out.
        QTest::newRow("a channel's draft is not the person's of that id")
            << Ids{kOwn, 5} << qint64(0) << QString() << true << "";
    }
    void textFor()
    {
        QFETCH(QList<qint64>, members);
        QFETCH(qint64, channelId);
        QFETCH(QString, openTopic);
        QFETCH(bool, ownKnown);
        QFETCH(QString, expected);
        ChatEntity chat;
        chat.chatId = 1;
        // A row without members describes a channel. Otherwise the count includes the own id, so
        // more than two members make a group.
        if (members.isEmpty()) {
            chat.type = ChatType::channel;
            chat.channelId = channelId;
        } else {
            chat.type = members.size() > 2 ? ChatType::groupDirect : ChatType::direct;
            chat.dmIds = members;
        }
        const DraftIndex index(drafts(), ownKnown ? std::optional<qint64>(kOwn) : std::nullopt);
        // Null, not empty, stands for no open topic, so an empty topic would still be passed on as
        // an open one.
        const std::optional<QString> open = openTopic.isNull() ? std::nullopt : std::optional<QString>(openTopic);
        QCOMPARE(index.textFor(chat, open), expected);
    }
};

QTEST_GUILESS_MAIN(TestDraftIndex)
#include "tst_draft_index.moc"
