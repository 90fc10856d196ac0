#include "features/messages/message_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>
#include <ctime>

namespace {

constexpr qint64 me = 9;

MessageEntity message(qint64 id, qint64 sender, bool read = true, qint64 timestamp = 0,
                      const QString& subject = QStringLiteral("topic"))
{
    MessageEntity m;
    m.id = id;
    m.senderId = sender;
    m.senderFullName = QStringLiteral("User %1").arg(sender);
    m.content = QStringLiteral("<p>message %1</p>").arg(id);
    m.subject = subject;
    m.timestamp = timestamp ? timestamp : 1765000000 + id * 60;
    m.flags = read ? QList<QString>{QStringLiteral("read")} : QList<QString>{};
    return m;
}

// Messages oldest first from "sender:r" / "sender:u" words.
QList<MessageEntity> fromSpec(const QString& spec)
{
    QList<MessageEntity> messages;
    qint64 id = 1;
    for (const QString& word : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u':');
        messages << message(id++, parts[0].toLongLong(), parts.value(1) != QLatin1String("u"));
    }
    return messages;
}

struct Fixture {
    int conversions = 0;
    MessageListModel model{[this](qint64, const QString& content) {
                               ++conversions;
                               MessageDocument document;
                               MessageBlock block;
                               block.kind = MessageBlock::Kind::RichText;
                               block.text = content;
                               document.blocks.append(block);
                               return document;
                           },
                           nullptr};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    Fixture() { model.setMyUserId(me); }

    QVariant at(int row, int role) const { return model.data(model.index(row), role); }
    // A role of every row, oldest first.
    QList<int> oldestFirst(int role) const
    {
        QList<int> values;
        for (int row = model.rowCount() - 1; row >= 0; --row)
            values << at(row, role).toInt();
        return values;
    }
};

void setTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

qint64 at(const QString& isoUtc)
{
    return QDateTime::fromString(isoUtc, Qt::ISODate).toSecsSinceEpoch();
}

} // namespace

class TstMessageListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ordersRuns_data()
    {
        QTest::addColumn<QString>("senders");
        QTest::addColumn<QList<int>>("orders"); // oldest first
        using O = MessageListModel::Order;
        QTest::newRow("one") << "1" << QList<int>{O::LastSingle};
        QTest::newRow("two of one sender") << "1 1" << QList<int>{O::First, O::Last};
        QTest::newRow("three of one sender") << "1 1 1" << QList<int>{O::First, O::Middle, O::Last};
        QTest::newRow("newest continues a run") << "2 1 1" << QList<int>{O::Single, O::First, O::Last};
        QTest::newRow("newest alone") << "1 1 2" << QList<int>{O::First, O::Last, O::LastSingle};
        QTest::newRow("alternating") << "1 2 1" << QList<int>{O::Single, O::Single, O::LastSingle};
    }

    void ordersRuns()
    {
        QFETCH(QString, senders);
        QFETCH(QList<int>, orders);
        Fixture f;
        f.model.setMessages(fromSpec(senders));
        QCOMPARE(f.oldestFirst(MessageListModel::MessageOrderRole), orders);
        // Index 0 is the newest message.
        QCOMPARE(f.at(0, MessageListModel::MessageIdRole).toLongLong(), qint64(orders.size()));
    }

    void findsTheFirstUnread_data()
    {
        QTest::addColumn<QString>("messages");
        QTest::addColumn<qint64>("firstUnreadId"); // -1: none
        QTest::addColumn<QList<int>>("markerCounts"); // oldest first, 0: no marker
        QTest::newRow("three unread after a read one")
            << "1:r 2:u 2:u 3:u" << qint64(2) << QList<int>{0, 3, 0, 0};
        QTest::newRow("all unread are own") << "1:r 9:u 9:u" << qint64(-1) << QList<int>{0, 0, 0};
        QTest::newRow("the oldest loaded is unread") << "2:u 2:u" << qint64(1) << QList<int>{0, 0};
        QTest::newRow("own unread counts on the marker") << "1:r 2:u 9:u" << qint64(2) << QList<int>{0, 2, 0};
        QTest::newRow("after own messages") << "1:r 9:r 2:u" << qint64(3) << QList<int>{0, 0, 1};
        QTest::newRow("all read") << "1:r 2:r" << qint64(-1) << QList<int>{0, 0};
    }

    void findsTheFirstUnread()
    {
        QFETCH(QString, messages);
        QFETCH(qint64, firstUnreadId);
        QFETCH(QList<int>, markerCounts);
        Fixture f;
        f.model.setMessages(fromSpec(messages));
        const int row = f.model.firstUnreadRow();
        QCOMPARE(row < 0 ? qint64(-1) : f.at(row, MessageListModel::MessageIdRole).toLongLong(), firstUnreadId);
        QCOMPARE(f.oldestFirst(MessageListModel::MarkerUnreadCountRole), markerCounts);
        QList<int> shown;
        for (int count : markerCounts)
            shown << (count > 0 ? 1 : 0);
        QCOMPARE(f.oldestFirst(MessageListModel::ShowUnreadMarkerRole), shown);
    }

    void markerStaysOnItsMessage()
    {
        Fixture f;
        QList<MessageEntity> messages = fromSpec("1:r 2:u 3:u");
        f.model.setMessages(messages);
        QCOMPARE(f.model.firstUnreadRow(), 1);
        messages << message(4, 3, false);
        f.model.setMessages(messages);
        QCOMPARE(f.at(f.model.firstUnreadRow(), MessageListModel::MessageIdRole).toLongLong(), qint64(2));
        QVERIFY(f.at(2, MessageListModel::ShowUnreadMarkerRole).toBool());
        QCOMPARE(f.at(2, MessageListModel::MarkerUnreadCountRole).toInt(), 3);
        // Reading them changes the count, not the place.
        for (MessageEntity& m : messages)
            m = m.copyWith(std::nullopt, std::nullopt, QList<QString>{QStringLiteral("read")});
        f.model.setMessages(messages);
        QVERIFY(f.at(2, MessageListModel::ShowUnreadMarkerRole).toBool());
        QCOMPARE(f.at(2, MessageListModel::MarkerUnreadCountRole).toInt(), 0);
    }

    void separatesDaysInLocalTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::addColumn<bool>("newDay");
        QTest::newRow("23:59 to 00:01 local") << QByteArray("Europe/Berlin") << "2026-03-10T22:59:00Z"
                                              << "2026-03-10T23:01:00Z" << true;
        QTest::newRow("UTC midnight within one local day")
            << QByteArray("America/New_York") << "2026-03-10T23:59:00Z" << "2026-03-11T00:01:00Z" << false;
        QTest::newRow("UTC midnight in UTC") << QByteArray("UTC") << "2026-03-10T23:59:00Z"
                                             << "2026-03-11T00:01:00Z" << true;
    }

    void separatesDaysInLocalTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QFETCH(bool, newDay);
        const QByteArray saved = qgetenv("TZ");
        setTimeZone(zone);
        Fixture f;
        f.model.setMessages({message(1, 1, true, at(older)), message(2, 1, true, at(newer))});
        QCOMPARE(f.at(0, MessageListModel::SeparatorNewDayRole).toBool(), newDay);
        QCOMPARE(f.at(1, MessageListModel::IsNewDayRole).toBool(), newDay);
        QVERIFY(!f.at(0, MessageListModel::IsNewDayRole).toBool());
        QVERIFY(!f.at(1, MessageListModel::SeparatorNewDayRole).toBool());
        setTimeZone(saved);
    }

    void separatesTopics()
    {
        Fixture f;
        f.model.setMessages({message(1, 1, true, 0, QStringLiteral("a")), message(2, 1, true, 0, QStringLiteral("a")),
                             message(3, 1, true, 0, QStringLiteral("b"))});
        QCOMPARE(f.oldestFirst(MessageListModel::SeparatorNewTopicRole), QList<int>({0, 0, 1}));
    }

    void marksOwnAndSelectedRows()
    {
        Fixture f;
        f.model.setMessages(fromSpec("1 9 2"));
        QCOMPARE(f.oldestFirst(MessageListModel::IsMyMessageRole), QList<int>({0, 1, 0}));
        f.model.setSelectedIds({3});
        QCOMPARE(f.oldestFirst(MessageListModel::IsSelectedRole), QList<int>({0, 0, 1}));
        f.model.setMyUserId(-1);
        QCOMPARE(f.oldestFirst(MessageListModel::IsMyMessageRole), QList<int>({0, 0, 0}));
    }

    void tellsOnlyWhatChanged()
    {
        Fixture f;
        QList<MessageEntity> messages;
        for (qint64 id = 10; id < 20; ++id)
            messages << message(id, id % 2);
        f.model.setMessages(messages);
        QCOMPARE(f.conversions, 10);
        QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&f.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&f.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(&f.model, &QAbstractItemModel::dataChanged);

        // A new message by the newest one's sender: one insert at the
        // bottom, the old newest row changes its place in the run.
        messages << message(20, 1);
        f.model.setMessages(messages);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(inserts.at(0).at(1).toInt(), 0);
        QCOMPARE(inserts.at(0).at(2).toInt(), 0);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{MessageListModel::MessageOrderRole});
        QCOMPARE(f.conversions, 11);

        // An older page: inserted at the end (the top).
        inserts.clear();
        changes.clear();
        QList<MessageEntity> older{message(1, 5), message(2, 5)};
        messages = older + messages;
        f.model.setMessages(messages);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(inserts.at(0).at(1).toInt(), 11);
        QCOMPARE(inserts.at(0).at(2).toInt(), 12);
        // The former oldest row gains a separator-free neighbour: at most it changes.
        QVERIFY(changes.size() <= 1);

        // A reaction: one row changes.
        changes.clear();
        messages[5] = messages[5].copyWith(std::nullopt, std::nullopt, std::nullopt,
                                           QList<ReactionEntity>{{"heart", "2764", ReactionType::unicode, 7}});
        f.model.setMessages(messages);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), f.model.rowOfMessage(double(messages[5].id)));
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{MessageListModel::ReactionCountRole});

        // An edit converts that body again, a deletion removes one row.
        changes.clear();
        const int before = f.conversions;
        messages[6] = messages[6].copyWith(std::nullopt, QStringLiteral("<p>edited</p>"));
        messages.removeAt(7);
        f.model.setMessages(messages);
        QCOMPARE(f.conversions, before + 1);
        QCOMPARE(removes.size(), 1);
        QCOMPARE(resets.size(), 0);

        // Another conversation resets.
        f.model.setMessages({message(100, 1), message(101, 2)});
        QCOMPARE(resets.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstMessageListModel)
#include "tst_message_list_model.moc"
