/*
 * Checks how a set of message ids is turned into JSON array text for the database and back, and
 * the ordered set that carries it. Reading is lenient about the kind of value and strict about the
 * syntax: a complete value that is no array gives an empty set, while broken text throws
 * WireFormatError. The order of insertion survives a round trip.
 */
#include "core/errors/wire_format_error.h"
#include "core/utils/ordered_id_set.h"
#include "data/common/converters/unread_messages_converter.h"

#include <QtTest>

Q_DECLARE_METATYPE(OrderedIdSet)

class TestUnreadMessagesConverter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsStoredText_data()
    {
        QTest::addColumn<QString>("text");
        // The rows below spell out QList<qint64> because Qt Test checks each value against the
        // type of its column.
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty text") << "" << QList<qint64>{} << false;
        QTest::newRow("empty array") << "[]" << QList<qint64>{} << false;
        QTest::newRow("repeated id once") << "[3,3,1]" << QList<qint64>{3, 1} << false;
        QTest::newRow("fractions cut, texts skipped") << "[2.9,\"a\",4]" << QList<qint64>{2, 4} << false;
        QTest::newRow("negative fraction cut toward zero") << "[-2.9]" << QList<qint64>{-2} << false;
        QTest::newRow("object") << "{}" << QList<qint64>{} << false;
        QTest::newRow("lone number") << "5" << QList<qint64>{} << false;
        QTest::newRow("null") << "null" << QList<qint64>{} << false;
        QTest::newRow("nested and null elements skipped") << "[null,[1],{\"a\":1},7]" << QList<qint64>{7} << false;
        // This is 2^53 + 1, which a double cannot hold; reading it as one would give
        // 9007199254740992.
        QTest::newRow("id above 2^53 kept exactly") << "[9007199254740993]" << QList<qint64>{9007199254740993LL}
                                                    << false;
        QTest::newRow("cut-off array") << "[1," << QList<qint64>{} << true;
        QTest::newRow("two values") << "1,2" << QList<qint64>{} << true;
        // Unlike the empty text, which is accepted as an empty set, spaces alone are an error.
        QTest::newRow("blank") << "  " << QList<qint64>{} << true;
    }

    void readsStoredText()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, fails);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(WireFormatError, UnreadMessagesConverter::fromSql(text));
            return;
        }
        QCOMPARE(UnreadMessagesConverter::fromSql(text).toList(), ids);
    }

    void writesInInsertionOrder()
    {
        QCOMPARE(UnreadMessagesConverter::toSql({}), QStringLiteral("[]"));
        OrderedIdSet ids;
        ids.insert(9);
        ids.insert(2);
        ids.insert(5);
        // Already present, so 9 keeps its first place.
        ids.insert(9);
        QCOMPARE(UnreadMessagesConverter::toSql(ids), QStringLiteral("[9,2,5]"));
        QCOMPARE(UnreadMessagesConverter::fromSql(UnreadMessagesConverter::toSql(ids)).toList(), ids.toList());
    }

    void orderedIdSetKeepsFirstPlaces()
    {
        OrderedIdSet ids = OrderedIdSet::fromList({4, 1, 4, 3, 1});
        QCOMPARE(ids.toList(), (QList<qint64>{4, 1, 3}));
        QVERIFY(ids.remove(1));
        QVERIFY(!ids.remove(1));
        QVERIFY(!ids.contains(1));
        // A removed id comes back at the end, not at its old place: 4, 1, 3 becomes 4, 3, 1.
        QVERIFY(ids.insert(1));
        QCOMPARE(ids.toList(), (QList<qint64>{4, 3, 1}));
        // Equality is that of sets; the order is compared on request.
        const OrderedIdSet reversed{1, 3, 4};
        QCOMPARE(ids, reversed);
        // Equal sets must hash alike to work as QHash keys, so the hash may not depend on the
        // order.
        QCOMPARE(qHash(ids), qHash(reversed));
        QVERIFY(!ids.sameOrder(reversed));
        QVERIFY(ids != OrderedIdSet({4, 3}));
    }
};

QTEST_GUILESS_MAIN(TestUnreadMessagesConverter)
#include "tst_unread_messages_converter.moc"
