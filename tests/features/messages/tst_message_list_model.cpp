/*
 * Checks the model behind a conversation view: runs of one sender, day and topic separators, the
 * unread marker, selection, and how a changed message list is turned into row signals. Tests pass
 * messages oldest first, while the model's row 0 is the newest, so results are mostly read back in
 * reverse. Bodies are converted by a counting callback, which shows when a conversion really
 * happens. A mirror kept up to date only from the model's signals stands in for a view, and its
 * rows are compared with rows read directly, so a change that was not signalled shows up as a
 * difference. The time zone test alters the environment of the whole process.
 */
#include "features/messages/message_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>
#include <ctime>

namespace {

// The reader's own id, the 9 that appears in the message specs below.
constexpr qint64 me = 9;

// Builds a message whose fields follow from its id. A timestamp of 0 means the default, one minute
// per id after a fixed moment: id 2 falls 60 seconds after id 1.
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
QList<MessageEntity> messagesBySender(const QString& spec)
{
    QList<MessageEntity> messages;
    qint64 id = 1;
    for (const QString& word : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u':');
        // A word without a colon has no second part, and value(1) then gives an empty text, so \"1
        // 1 2\" makes three read messages.
        messages << message(id++, parts[0].toLongLong(), parts.value(1) != QLatin1String("u"));
    }
    return messages;
}

// The counter precedes the model because the model's converter increments it, and the tester
// follows the model it watches. Members are destroyed in reverse, so each goes before what it
// depends on.
struct Fixture {
    int conversions = 0;
    MessageListModel model{[this](qint64, const QString& content, const QString&) {
                               ++conversions;
                               MessageDocument document;
                               MessageBlock block;
                               block.kind = MessageBlock::Kind::RichText;
                               block.text = content;
                               document.blocks.append(block);
                               return document;
                           },
                           nullptr};
    // Checks the model's consistency as its signals arrive and reports a violation as a test
    // failure, so even tests that look at one role also guard the row bookkeeping.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    Fixture() { model.setMyUserId(me); }

    QVariant at(int row, int role) const { return model.data(model.index(row), role); }
    // What a view showing every row does: asks each row's body.
    void showAll() const
    {
        // The id role comes out as a double, so it is turned back to an integer before the row
        // object is looked up. Asking that object's body for its document is what triggers a
        // conversion still outstanding.
        for (int row = 0; row < model.rowCount(); ++row)
            model.rowOf(qint64(at(row, MessageListModel::MessageIdRole).toDouble()))->body->document();
    }
    // A role of every row, oldest first.
    QList<int> oldestFirst(int role) const
    {
        QList<int> values;
        // The last row is the oldest message, so counting down gives the same order as the message
        // specs.
        for (int row = model.rowCount() - 1; row >= 0; --row)
            values << at(row, role).toInt();
        return values;
    }
};

// Setting the variable is not enough: tzset() makes the C library read it again. The change holds
// for the whole process until it is set back.
void setTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

// The text must end in Z, so that it is read as UTC whatever zone the test has set.
qint64 at(const QString& isoUtc)
{
    return QDateTime::fromString(isoUtc, Qt::ISODate).toSecsSinceEpoch();
}


// What a view holds: every role of every row, kept only from the model's
// signals (inserts and resets read whole rows, a change only its roles).
struct Mirror {
    // Takes a full reading first and then follows the signals. The connections belong to the model
    // and capture this object, so the model must not change after the mirror is gone.
    explicit Mirror(MessageListModel& model) : model(model)
    {
        readAll();
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this] { readAll(); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int first, int last) {
                             // Rows are read from the lowest number up, so each insert position
                             // already exists in the mirror when it is reached.
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, read(row));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int first, int last) { rows.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int before) {
                             const QList<QVariantList> moving = rows.mid(first, last - first + 1);
                             rows.remove(first, moving.size());
                             // The target row is counted before the move, so once the moving rows
                             // are taken out, a target further down shifts by their number. Moving
                             // rows 1 to 2 before row 5 removes two rows and inserts them at 5 - 2
                             // = 3; a target above the block stays as it is.
                             const int at = before > first ? before - int(moving.size()) : before;
                             for (int i = 0; i < moving.size(); ++i)
                                 rows.insert(at + i, moving[i]);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             for (int row = from.row(); row <= to.row(); ++row) {
                                 // Only the roles named in the signal are copied. One left out
                                 // keeps its old value in the mirror and is found by the
                                 // comparison later. Qt lets an empty list mean all roles, but
                                 // here it copies nothing, so the model has to name them.
                                 for (int role : roles)
                                     rows[row][role - MessageListModel::MessageIdRole] =
                                         this->model.data(this->model.index(row), role);
                             }
                         });
    }
    QVariantList read(int row) const
    {
        QVariantList values;
        // Relies on the roles being numbered without gaps between these two, since a value is
        // stored at its role minus MessageIdRole. A role added outside this range would not be
        // compared.
        for (int role = MessageListModel::MessageIdRole; role <= MessageListModel::MarkerUnreadCountRole; ++role)
            values << model.data(model.index(row), role);
        return values;
    }
    void readAll()
    {
        rows.clear();
        for (int row = 0; row < model.rowCount(); ++row)
            rows << read(row);
    }
    MessageListModel& model;
    QList<QVariantList> rows;
};

// Applies one update, as a holder makes it, to messages oldest first:
// "new <sender> [u] [nextday]", "page <sender> <count>" (a day earlier),
// "delete <index>", "read <index>", "unread <index>", "react <index>",
// "edit <index>", "day <index> <days>", "topic <index> <name>", "replace
// <index>" (another message in its place), "same" (the list unchanged).
void applyUpdate(QList<MessageEntity>& messages, const QString& update)
{
    const QStringList words = update.split(u' ');
    const QString& kind = words[0];
    // Zero when the second word is missing or is not a number. For \"new\" and \"page\" that word
    // is a sender and this value is not used.
    const int index = words.value(1).toInt();
    if (kind == QLatin1String("new")) {
        // Takes its id and time from the newest message, so the list must not be empty. The letter
        // u may stand anywhere among the words.
        MessageEntity m = message(messages.last().id + 1, words[1].toLongLong(), !words.contains(QStringLiteral("u")));
        m.timestamp = messages.last().timestamp + (words.contains(QStringLiteral("nextday")) ? 86400 : 60);
        messages << m;
    } else if (kind == QLatin1String("page")) {
        QList<MessageEntity> page;
        // Counts down so that the page comes out oldest first. With 101 as the first id, \"page 1
        // 3\" gives the ids 98, 99 and 100, each a minute apart and a day before the old first
        // message.
        for (int i = words[2].toInt(); i > 0; --i) {
            MessageEntity m = message(messages.first().id - i, words[1].toLongLong());
            m.timestamp = messages.first().timestamp - 86400 - i * 60;
            page << m;
        }
        messages = page + messages;
    } else if (kind == QLatin1String("delete")) {
        messages.removeAt(index);
    } else if (kind == QLatin1String("read") || kind == QLatin1String("unread")) {
        messages[index].flags =
            kind == QLatin1String("read") ? QList<QString>{QStringLiteral("read")} : QList<QString>{};
    } else if (kind == QLatin1String("react")) {
        messages[index].reactions.append(
            ReactionEntity(QStringLiteral("heart"), QStringLiteral("2764"), ReactionType::unicode, 7));
    } else if (kind == QLatin1String("edit")) {
        messages[index].content += QStringLiteral("<p>(edited)</p>");
    } else if (kind == QLatin1String("day")) {
        // Moves only the time. The message keeps its place in the list, so it may end up later
        // than the one that follows it.
        messages[index].timestamp += words[2].toLongLong() * 86400;
    } else if (kind == QLatin1String("topic")) {
        messages[index].subject = words[2];
    } else if (kind == QLatin1String("replace")) {
        // The new id, 1000, is unlike those in use, so the model has to treat it as a different
        // message and not as an edit. The time comes from the message before it, so the index must
        // be at least 1.
        messages[index] = message(1000, messages[index].senderId);
        messages[index].timestamp = messages[index - 1].timestamp + 1;
    }
}

} // namespace

class TstMessageListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A run is a stretch of messages by one sender. Its ends are First and Last with Middle
    // between them, and a message alone is Single, or LastSingle when it is the newest of all. For
    // \"2 1 1\" that gives Single, First, Last.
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
        f.model.setMessages(messagesBySender(senders));
        QCOMPARE(f.oldestFirst(MessageListModel::MessageOrderRole), orders);
        // Index 0 is the newest message.
        QCOMPARE(f.at(0, MessageListModel::MessageIdRole).toLongLong(), qint64(orders.size()));
    }

    // Finding the first unread message and showing a marker are separate results. When the oldest
    // loaded message is unread, its row is found but no marker is shown, since no message stands
    // above it.
    void findsTheFirstUnread_data()
    {
        QTest::addColumn<QString>("messages");
        QTest::addColumn<qint64>("firstUnreadId"); // -1: none
        QTest::addColumn<QList<int>>("markerCounts"); // oldest first, 0: no marker
        QTest::newRow("three unread after a read one")
            << "1:r 2:u 2:u 3:u" << qint64(2) << QList<int>{0, 3, 0, 0};
        // Own messages do not start the unread part, even when their read flag is missing.
        QTest::newRow("all unread are own") << "1:r 9:u 9:u" << qint64(-1) << QList<int>{0, 0, 0};
        QTest::newRow("the oldest loaded is unread") << "2:u 2:u" << qint64(1) << QList<int>{0, 0};
        // An own unread message is still counted once another sender's message holds the marker:
        // 2:u and 9:u make 2.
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
        f.model.setMessages(messagesBySender(messages));
        const int row = f.model.firstUnreadRow();
        QCOMPARE(row < 0 ? qint64(-1) : f.at(row, MessageListModel::MessageIdRole).toLongLong(), firstUnreadId);
        QCOMPARE(f.oldestFirst(MessageListModel::MarkerUnreadCountRole), markerCounts);
        QList<int> shown;
        // In these lists a marker is visible exactly where a count is given, so the second
        // expectation follows from the first. That does not hold in general:
        // markerStaysOnItsMessage has a visible marker with a count of 0.
        for (int count : markerCounts)
            shown << (count > 0 ? 1 : 0);
        QCOMPARE(f.oldestFirst(MessageListModel::ShowUnreadMarkerRole), shown);
    }

    // Found on the oldest loaded row, the first unread message is only the
    // first of those loaded: an older page of unread messages moves the
    // marker up to the oldest of them, and it then stays there. The count is
    // the chat list's when that knows of more than are loaded.
    void markerMovesUpWithOlderUnreadPages()
    {
        Fixture f;
        // Gives ids their own time base, a minute apart, so that an older page only needs smaller
        // ids.
        const auto at = [](qint64 id, qint64 sender, bool read) {
            return message(id, sender, read, 1700000000 + id * 60);
        };
        QList<MessageEntity> messages{at(10, 2, false), at(11, 2, false), at(12, 3, false)};
        f.model.setMessages(messages);
        // Nothing stands above the oldest loaded row.
        QCOMPARE(f.at(f.model.firstUnreadRow(), MessageListModel::MessageIdRole).toLongLong(), qint64(10));
        QCOMPARE(f.oldestFirst(MessageListModel::ShowUnreadMarkerRole), (QList<int>{0, 0, 0}));

        // The user read the row it marks, then an older page came.
        messages[0] = messages[0].copyWith(std::nullopt, std::nullopt, QList<QString>{QStringLiteral("read")});
        f.model.setMessages(messages);
        // Going up from message 10: 9 is unread, 8 is the reader's own, 7 is unread and 6 is read.
        messages = QList<MessageEntity>{at(6, 2, true), at(7, 2, false), at(8, 9, false), at(9, 2, false)} + messages;
        f.model.setMessages(messages);
        // An own message ends the run: the line stands above message 9.
        QCOMPARE(f.at(f.model.firstUnreadRow(), MessageListModel::MessageIdRole).toLongLong(), qint64(9));
        QCOMPARE(f.oldestFirst(MessageListModel::ShowUnreadMarkerRole), (QList<int>{0, 0, 0, 1, 0, 0, 0}));
        // The count takes in every unread message loaded, not just those below the line: 7, 8, 9,
        // 11 and 12 make 5, while 6 and 10 are read.
        QCOMPARE(f.at(f.model.firstUnreadRow(), MessageListModel::MarkerUnreadCountRole).toInt(), 5);

        // More than the 5 loaded, so this number is shown in place of the model's own count.
        f.model.setKnownUnreadCount(40);
        QCOMPARE(f.at(f.model.firstUnreadRow(), MessageListModel::MarkerUnreadCountRole).toInt(), 40);
        // Once it has a read or own message above it, it stays.
        messages = QList<MessageEntity>{at(4, 2, false), at(5, 2, false)} + messages;
        f.model.setMessages(messages);
        QCOMPARE(f.at(f.model.firstUnreadRow(), MessageListModel::MessageIdRole).toLongLong(), qint64(9));
    }

    void markerStaysOnItsMessage()
    {
        Fixture f;
        QList<MessageEntity> messages = messagesBySender("1:r 2:u 3:u");
        f.model.setMessages(messages);
        // Rows count from the newest: message 3 is row 0 and message 2 is row 1. The message added
        // next pushes the marker to row 2.
        QCOMPARE(f.model.firstUnreadRow(), 1);
        messages << message(4, 3, false);
        f.model.setMessages(messages);
        QCOMPARE(f.at(f.model.firstUnreadRow(), MessageListModel::MessageIdRole).toLongLong(), qint64(2));
        QVERIFY(f.at(2, MessageListModel::ShowUnreadMarkerRole).toBool());
        // Messages 2, 3 and 4 are unread, so the new one is counted although the marker has not
        // moved.
        QCOMPARE(f.at(2, MessageListModel::MarkerUnreadCountRole).toInt(), 3);
        // Reading them changes the count, not the place.
        for (MessageEntity& m : messages)
            m = m.copyWith(std::nullopt, std::nullopt, QList<QString>{QStringLiteral("read")});
        f.model.setMessages(messages);
        QVERIFY(f.at(2, MessageListModel::ShowUnreadMarkerRole).toBool());
        // The count drops to 0 while the marker stays visible, so visibility must not be derived
        // from the count.
        QCOMPARE(f.at(2, MessageListModel::MarkerUnreadCountRole).toInt(), 0);
    }

    void separatesDaysInLocalTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::addColumn<bool>("newDay");
        // Berlin is an hour ahead of UTC on this date, so the two times are 23:59 and 00:01 there,
        // although both fall on the same UTC day.
        QTest::newRow("23:59 to 00:01 local") << QByteArray("Europe/Berlin") << "2026-03-10T22:59:00Z"
                                              << "2026-03-10T23:01:00Z" << true;
        // New York is four hours behind UTC on this date: the times are 19:59 and 20:01 of one
        // evening.
        QTest::newRow("UTC midnight within one local day")
            << QByteArray("America/New_York") << "2026-03-10T23:59:00Z" << "2026-03-11T00:01:00Z" << false;
        QTest::newRow("UTC midnight in UTC") << QByteArray("UTC") << "2026-03-10T23:59:00Z"
                                             << "2026-03-11T00:01:00Z" << true;
        // Days of 23 and 25 hours, where the clock changes.
        QTest::newRow("the evening before a 23-hour day")
            << QByteArray("Europe/Berlin") << "2026-03-28T22:30:00Z" << "2026-03-29T12:00:00Z" << true;
        // The local times are 00:30 and 23:30 on the day the clock goes back. They lie a full 24
        // hours apart and still belong to one date.
        QTest::newRow("both ends of a 25-hour day")
            << QByteArray("Europe/Berlin") << "2026-10-24T22:30:00Z" << "2026-10-25T22:30:00Z" << false;
        QTest::newRow("the morning after a 25-hour day")
            << QByteArray("Europe/Berlin") << "2026-10-25T22:30:00Z" << "2026-10-25T23:30:00Z" << true;
    }

    void separatesDaysInLocalTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QFETCH(bool, newDay);
        const QByteArray saved = qgetenv("TZ");
        // Set before the model gets its messages, so that the day boundaries are worked out in
        // this zone.
        setTimeZone(zone);
        Fixture f;
        f.model.setMessages({message(1, 1, true, at(older)), message(2, 1, true, at(newer))});
        // One boundary appears on both of its sides: the newer row has SeparatorNewDayRole and the
        // older row has IsNewDayRole. The two checks after these make sure that the outer sides,
        // which have no neighbour, stay unmarked.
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
        // Only the first message of the new topic gets a separator; the oldest message has nothing
        // before it to differ from.
        QCOMPARE(f.oldestFirst(MessageListModel::SeparatorNewTopicRole), QList<int>({0, 0, 1}));
    }

    void marksOwnAndSelectedRows()
    {
        Fixture f;
        f.model.setMessages(messagesBySender("1 9 2"));
        QCOMPARE(f.oldestFirst(MessageListModel::IsMyMessageRole), QList<int>({0, 1, 0}));
        f.model.setSelectedIds({3});
        QCOMPARE(f.oldestFirst(MessageListModel::IsSelectedRole), QList<int>({0, 0, 1}));
        // No message has this sender, so the earlier own row has to lose its mark without the list
        // being set again.
        f.model.setMyUserId(-1);
        QCOMPARE(f.oldestFirst(MessageListModel::IsMyMessageRole), QList<int>({0, 0, 0}));
    }

    // Each update is told as inserts, removals and changes of the rows it
    // touched and their neighbours, never a reset, and leaves the views
    // holding exactly the rows a build from scratch gives.
    void updatesMatchAFullBuild_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("update");
        // How many bodies the update may convert: one for each message that is new or whose
        // content changed, and none for flags, reactions, dates or topics.
        QTest::addColumn<int>("converted");
        // Six messages, of which the fourth (index 3) is the first unread one, with a count of 3.
        // The indexes in the updates below refer to this list.
        const QString run = QStringLiteral("1:r 1:r 2:r 2:u 2:u 3:u");
        QTest::newRow("new message continues the newest run") << run << "new 3" << 1;
        QTest::newRow("new message on the next day") << run << "new 3 nextday" << 1;
        QTest::newRow("new unread message counts on the marker") << run << "new 4 u" << 1;
        QTest::newRow("older page of the oldest sender") << run << "page 1 3" << 3;
        // The marker is not shown at first because the oldest row holds it. The page brings two
        // read messages above it, so the line has to appear as part of an ordinary insert.
        QTest::newRow("older page under an oldest marker") << "2:u 2:u 2:u" << "page 5 2" << 2;
        QTest::newRow("delete inside a run") << run << "delete 4" << 0;
        QTest::newRow("delete joins a run") << "1:r 2:r 1:r" << "delete 1" << 0;
        QTest::newRow("delete the newest") << run << "delete 5" << 0;
        QTest::newRow("delete the oldest") << run << "delete 0" << 0;
        QTest::newRow("delete the marker's older neighbour") << run << "delete 2" << 0;
        QTest::newRow("delete the marker") << run << "delete 3" << 0;
        QTest::newRow("read flag lowers the marker count") << run << "read 5" << 0;
        QTest::newRow("unread flag raises the marker count") << run << "unread 0" << 0;
        QTest::newRow("reaction") << run << "react 2" << 0;
        QTest::newRow("edit converts that body") << run << "edit 4" << 1;
        // The third message becomes a day later than both neighbours, so the date changes before
        // it and again after it.
        QTest::newRow("a day later splits the days around it") << run << "day 2 1" << 0;
        QTest::newRow("topic separators on both sides") << run << "topic 2 other" << 0;
        QTest::newRow("another message in a place") << run << "replace 2" << 1;
        QTest::newRow("the same list again") << run << "same" << 0;
    }

    void updatesMatchAFullBuild()
    {
        QFETCH(QString, start);
        QFETCH(QString, update);
        QFETCH(int, converted);
        Fixture f;
        QList<MessageEntity> messages = messagesBySender(start);
        // The ids become 101 and up, so an older page still gets positive ids. The times keep
        // their first values, as they were set from the old ids.
        for (MessageEntity& m : messages)
            m.id += 100; // room for older pages below
        f.model.setMessages(messages);
        // Converts each body once beforehand, so the difference in the counter afterwards belongs
        // to the update alone.
        f.showAll();
        Mirror mirror(f.model);
        QSignalSpy resets(&f.model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&f.model, &QAbstractItemModel::dataChanged);
        const int before = f.conversions;

        applyUpdate(messages, update);
        f.model.setMessages(messages);
        // Asks for the bodies again: messages that were carried over have to answer from the
        // conversion they already had.
        f.showAll();
        QCOMPARE(resets.size(), 0);
        QCOMPARE(f.conversions - before, converted);
        // Rows beyond the touched ones and their neighbours are left alone.
        QVERIFY(changes.size() <= 4);
        const int firstUnreadRow = f.model.firstUnreadRow();
        // A copy is needed, because the mirror goes on following the signals sent by the rebuild
        // below.
        const QList<QVariantList> held = mirror.rows;

        // Every row worked out anew, the marker kept on its message.
        f.model.setMyUserId(-1);
        f.model.setMyUserId(me);
        QCOMPARE(f.model.firstUnreadRow(), firstUnreadRow);
        QCOMPARE(held.size(), messages.size());
        for (int row = 0; row < f.model.rowCount(); ++row)
            QCOMPARE(held[row], mirror.read(row));
        // Also checks the lookup from id to row after the update: the list is oldest first and the
        // rows newest first, so index i belongs to row size - 1 - i.
        for (int row = 0; row < f.model.rowCount(); ++row)
            QCOMPARE(f.model.rowOfMessage(double(messages[messages.size() - 1 - row].id)), row);
    }

    void selectionChangesOnlyItsRows()
    {
        Fixture f;
        f.model.setMessages(messagesBySender("1 1 2 2 3"));
        Mirror mirror(f.model);
        QSignalSpy changes(&f.model, &QAbstractItemModel::dataChanged);
        f.model.setSelectedIds({2, 4});
        // Messages 2 and 4 lie in rows that do not touch, so each gets a signal of its own.
        QCOMPARE(changes.size(), 2);
        f.model.setSelectedIds({4, 5});
        // Message 2 is dropped and 5 is added, two more signals. Message 4 is selected in both
        // sets and must not be reported.
        QCOMPARE(changes.size(), 4);
        QCOMPARE(f.oldestFirst(MessageListModel::IsSelectedRole), QList<int>({0, 0, 0, 1, 1}));
        QCOMPARE(mirror.rows.size(), f.model.rowCount());
        for (int row = 0; row < f.model.rowCount(); ++row)
            QCOMPARE(mirror.rows[row], mirror.read(row));
    }

    void tellsOnlyWhatChanged()
    {
        Fixture f;
        QList<MessageEntity> messages;
        for (qint64 id = 10; id < 20; ++id)
            messages << message(id, id % 2);
        f.model.setMessages(messages);
        // Bodies wait until a row is shown.
        QCOMPARE(f.conversions, 0);
        f.showAll();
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
        // The former newest row is now row 1. It stood alone and now begins a run with message 20,
        // so its order is the one role that may be reported.
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{MessageListModel::MessageOrderRole});
        f.showAll();
        QCOMPARE(f.conversions, 11);

        // An older page: inserted at the end (the top).
        inserts.clear();
        changes.clear();
        QList<MessageEntity> older{message(1, 5), message(2, 5)};
        messages = older + messages;
        f.model.setMessages(messages);
        QCOMPARE(inserts.size(), 1);
        // Eleven rows, 0 to 10, were there before, so the two older messages take rows 11 and 12.
        QCOMPARE(inserts.at(0).at(1).toInt(), 11);
        QCOMPARE(inserts.at(0).at(2).toInt(), 12);
        // The former oldest row gains a separator-free neighbour: at most it changes.
        QVERIFY(changes.size() <= 1);

        // A reaction: one row changes.
        changes.clear();
        // Index 5 is message 13, as the list now starts with 1, 2 and 10. The fourth argument of
        // copyWith replaces the reactions.
        messages[5] = messages[5].copyWith(std::nullopt, std::nullopt, std::nullopt,
                                           QList<ReactionEntity>{{"heart", "2764", ReactionType::unicode, 7}});
        f.model.setMessages(messages);
        QCOMPARE(changes.size(), 1);
        // With thirteen messages, index 5 lies in row 12 - 5 = 7.
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), f.model.rowOfMessage(double(messages[5].id)));
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{MessageListModel::ReactionCountRole});

        // An edit converts that body again, a deletion removes one row.
        changes.clear();
        // Converts the two bodies of the older page first, so that they are not counted towards
        // the edit below.
        f.showAll();
        const int before = f.conversions;
        // Message 14 gets new content, and then 15, now at index 7, is removed. Both reach the
        // model in one call: one new conversion and one removal, without a reset.
        messages[6] = messages[6].copyWith(std::nullopt, QStringLiteral("<p>edited</p>"));
        messages.removeAt(7);
        f.model.setMessages(messages);
        f.showAll();
        QCOMPARE(f.conversions, before + 1);
        QCOMPARE(removes.size(), 1);
        QCOMPARE(resets.size(), 0);

        // Another conversation resets.
        f.model.setMessages({message(100, 1), message(101, 2)});
        QCOMPARE(resets.size(), 1);
    }
};

// The model is tested without any view, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstMessageListModel)
#include "tst_message_list_model.moc"
