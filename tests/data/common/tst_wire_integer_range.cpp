/*
 * Sends one table of edge numbers through strict, truncating and lenient readers, and through the
 * record types built on them. Each slot ending in _data loads the same table, and the test of that
 * name places the number in JSON text as a plain key, a list element or an event id. Strict and
 * truncating readers must return the exact value or throw their own error text, which expectRead
 * checks; lenient ones must return the value or leave it out. The number stays text until the JSON
 * parser sees it, so the test itself cannot round it.
 */
#include "core/enums/topic_visibility_policy.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/json_lenient.h"
#include "core/utils/json_reader.h"
#include "data/all_chats/dto/folder_dto.h"
#include "data/common/converters/unread_messages_converter.h"
#include "data/corvane/dto/wire_values.h"
#include "data/messages/dto/wire_number.h"
#include "data/real_time_events/dto/events_by_queue_id_response_dto.h"
#include "devserver/endpoints/chat_json.h"
#include "support/task_helpers.h"

#include <QtTest>

// Every reader that turns a wire number into a 64-bit integer, fed numbers at
// and beyond the edges of the range. A number that does not fit is refused
// (or skipped where the reader is lenient), never converted: that conversion
// is undefined behaviour, which the sanitizer build turns into a failure.
class TestWireIntegerRange : public QObject {
    Q_OBJECT

private:
    // The number as the wire text holds it; the value it must read as, or nothing.
    static void rangeTable()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<std::optional<qint64>>("expected");

        QTest::newRow("2^53") << QByteArray("9007199254740992") << std::optional<qint64>(9007199254740992LL);
        // Above 2^53 a double can no longer hold every integer. A reader that went through one
        // would return 9007199254740992 here and fail.
        QTest::newRow("2^53+1 kept exact") << QByteArray("9007199254740993")
                                           << std::optional<qint64>(9007199254740993LL);
        // The largest qint64. Converted to a double it would round up to 2^63, which no longer
        // fits.
        QTest::newRow("2^63-1") << QByteArray("9223372036854775807")
                                << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("-(2^63-1)") << QByteArray("-9223372036854775807")
                                   << std::optional<qint64>(-std::numeric_limits<qint64>::max());
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << std::optional<qint64>();
        // As a double this rounds to exactly -2^63, which does fit a qint64, so a range check made
        // after rounding would not notice that the number on the wire is too low.
        QTest::newRow("-2^63-1") << QByteArray("-9223372036854775809") << std::optional<qint64>();
        // Written with an exponent, and above the limit of about 9.22e18.
        QTest::newRow("1e19") << QByteArray("1e19") << std::optional<qint64>();
        QTest::newRow("1e308") << QByteArray("1e308") << std::optional<qint64>();
        QTest::newRow("-1e308") << QByteArray("-1e308") << std::optional<qint64>();
    }

    // Key and number are pasted in as they are, with no quoting or escaping, so both must already
    // be valid at that place in JSON text.
    static QJsonObject objectWith(const QByteArray& key, const QByteArray& number)
    {
        return JsonReader::parseObject("{\"" + key + "\":" + number + '}');
    }

    // Reads with `read`; the value, or the error text when it threw.
    static void expectRead(const std::function<qint64()>& read, const std::optional<qint64>& expected,
                           const QString& error)
    {
        // Set inside the lambda, so it stays 0 when the read throws; it is compared just for rows
        // that expect a value.
        qint64 value = 0;
        const QString thrown = thrownMessage([&] { value = read(); });
        if (expected) {
            // A failed comparison returns from this helper, not from the test that called it, so
            // the reads that follow in that test still run.
            QCOMPARE(thrown, QString());
            QCOMPARE(value, *expected);
        } else {
            QCOMPARE(thrown, error);
        }
    }

private slots:
    // An enum with integer wire values: no number out of range matches, and
    // none is converted on the way to the comparison.
    void integerEnum_data() { rangeTable(); }
    void integerEnum()
    {
        QFETCH(QByteArray, number);
        const QJsonValue value = objectWith("policy", number).value(QStringLiteral("policy"));
        const QString thrown = thrownMessage([&] { enumFromJson<TopicVisibilityPolicy>(value); });
        // Even the rows that fit a qint64 match no policy, so every row must be refused and the
        // expected column is not fetched.
        QVERIFY2(!thrown.isEmpty(), "an out-of-table number must be refused");
    }

    void strictReader_data() { rangeTable(); }
    void strictReader()
    {
        QFETCH(QByteArray, number);
        QFETCH(std::optional<qint64>, expected);
        const JsonReader reader(objectWith("id", number));
        const QString error = QStringLiteral("Key \"id\" holds a number, expected an integer");
        expectRead([&] { return reader.requireInt("id"); }, expected, error);
        // A number that is present but too large must raise the same error as in the required
        // read; it must not pass for an absent key.
        expectRead([&] { return reader.optionalInt("id").value(); }, expected, error);

        // The number sits in second place behind a valid 1, so the error has to name the index
        // that failed: ids[1].
        const JsonReader list(JsonReader::parseObject("{\"ids\":[1," + number + "]}"));
        const QString elementError = QStringLiteral("Key \"ids[1]\" holds a number, expected an integer");
        expectRead([&] { return list.requireIntList("ids").at(1); }, expected, elementError);
        expectRead([&] { return list.optionalIntList("ids")->at(1); }, expected, elementError);
    }

    void truncatingReaders_data() { rangeTable(); }
    void truncatingReaders()
    {
        QFETCH(QByteArray, number);
        QFETCH(std::optional<qint64>, expected);
        const JsonReader reader(objectWith("id", number));
        // This family words its refusal as "a number in range", where the strict reader asks for
        // "an integer", so the two texts cannot be swapped.
        const QString error = QStringLiteral("Key \"id\" holds a number, expected a number in range");
        expectRead([&] { return WireNumber::require(reader, "id"); }, expected, error);
        expectRead([&] { return WireNumber::optional(reader, "id").value(); }, expected, error);
        // A second set of truncating readers, held to the same values and the same message as the
        // first.
        expectRead([&] { return WireValues::requireTruncatedInt(reader, "id"); }, expected, error);
        expectRead([&] { return WireValues::optionalTruncatedInt(reader, "id").value(); }, expected, error);

        const JsonReader list(JsonReader::parseObject("{\"ids\":[1," + number + "]}"));
        expectRead([&] { return WireNumber::requireList(list, "ids").at(1); }, expected,
                   QStringLiteral("Key \"ids[1]\" holds a number, expected a number in range"));
    }

    void folderUnreadIds_data() { rangeTable(); }
    void folderUnreadIds()
    {
        QFETCH(QByteArray, number);
        QFETCH(std::optional<qint64>, expected);
        // The other keys hold readable values, so the list element is the one thing that can fail.
        // The colour, 4294967295, is 2^32-1 and does not fit a signed 32-bit integer.
        const QByteArray json = R"({"uuid":"f","created_at":"","updated_at":"","title":"Work",)"
                                R"("background_color_value":4294967295,"system_type":"created","unread_messages":[5,)"
                                + number + "]}";
        expectRead([&] { return FolderDto::fromJson(JsonReader(JsonReader::parseObject(json))).unreadMessages.at(1); },
                   expected, QStringLiteral("Key \"unread_messages[1]\" holds a number, expected a number in range"));
    }

    // A readable event with the number as its id, and an unreadable one whose
    // raw id still counts toward the batch's last id.
    void eventsReplyIds_data() { rangeTable(); }
    void eventsReplyIds()
    {
        QFETCH(QByteArray, number);
        QFETCH(std::optional<qint64>, expected);
        // Replaces the debug handler with one that does nothing, so unreadable events stay quiet
        // during this test.
        const auto previous = DebugInspection::setHandler([](const QString&, const QString&) {});
        const auto read = [](const QByteArray& event) {
            return EventsByQueueIdResponseDto::fromJson(
                JsonReader::parseObject(R"({"result":"success","msg":"","events":[)" + event + "]}"));
        };
        const EventsByQueueIdResponseEntity heartbeat = read(R"({"type":"heartbeat","id":)" + number + '}');
        // The type is message, but the event carries nothing except its id, so it cannot become an
        // event.
        const EventsByQueueIdResponseEntity broken = read(R"({"type":"message","id":)" + number + '}');
        // Put back before the first comparison, because a failing QCOMPARE leaves the function at
        // once and the silent handler would stay in place for later tests.
        DebugInspection::setHandler(previous);

        // An id out of range makes even the heartbeat unreadable, so the event is dropped and the
        // reply itself still reads.
        QCOMPARE(heartbeat.events.size(), expected ? 1 : 0);
        QCOMPARE(heartbeat.lastId, expected);
        QVERIFY(broken.events.isEmpty());
        // With an id that fits, the batch moves past the broken event; with one that does not,
        // there is no last id at all.
        QCOMPARE(broken.lastId, expected);
    }

    // Lenient readers skip what does not fit instead of failing.
    void lenientReaders_data() { rangeTable(); }
    void lenientReaders()
    {
        QFETCH(QByteArray, number);
        QFETCH(std::optional<qint64>, expected);
        const QJsonValue value = JsonReader::parseValue(number);
        QCOMPARE(JsonLenient::optionalInteger(value), expected);
        // A skipped number leaves the list empty, and value() then returns the fallback -1. No row
        // expects -1, so it can safely mark absence.
        QCOMPARE(JsonLenient::integerList(JsonReader::parseValue("[" + number + "]")).value(0, -1),
                 expected.value_or(-1));

        const OrderedIdSet ids = UnreadMessagesConverter::fromSql(QString::fromLatin1("[1," + number + "]"));
        // The valid 1 survives in every row; a number that does not fit is dropped without taking
        // the rest of the set along.
        QCOMPARE(ids.size(), expected ? 2 : 1);
        if (expected)
            QVERIFY(ids.contains(*expected));

        // The server's reader differs from the others in this test: one number out of range makes
        // it give up the whole list, so the result is no value and not a list with just 1.
        QCOMPARE(devserver::chat_json::idList(QString::fromLatin1("[1," + number + "]")),
                 expected ? std::optional<QList<qint64>>({1, *expected}) : std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestWireIntegerRange)
#include "tst_wire_integer_range.moc"
