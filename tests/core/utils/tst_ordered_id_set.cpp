#include "core/utils/ordered_id_set.h"

#include <QtTest>
#include <algorithm>
#include <functional>

// The set's order and equality, and what it hands out once emptied.
class TstOrderedIdSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsFirstOrderAndComparesAsASet()
    {
        OrderedIdSet set{3, 1, 3, 2};
        QCOMPARE(set.toList(), (QList<qint64>{3, 1, 2}));
        QVERIFY(!set.insert(1));
        QVERIFY(set.remove(1));
        QVERIFY(!set.remove(1));
        QCOMPARE(set.toList(), (QList<qint64>{3, 2}));
        QCOMPARE(set, (OrderedIdSet{2, 3}));
        QVERIFY(!set.sameOrder(OrderedIdSet{2, 3}));
        QVERIFY(set.sameOrder(OrderedIdSet{3, 2}));
    }

    void removeAllKeepsTheRestInOrder_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("left");
        QTest::addColumn<qsizetype>("removed");
        // The set holds 5, 1, 4, 2, 3: fewer ids than it holds, and more.
        QTest::newRow("some") << QList<qint64>{4, 5} << QList<qint64>{1, 2, 3} << qsizetype(2);
        QTest::newRow("some among strangers")
            << QList<qint64>{9, 1, 8, 7, 6, 3, 10} << QList<qint64>{5, 4, 2} << qsizetype(2);
        QTest::newRow("none") << QList<qint64>{6} << QList<qint64>{5, 1, 4, 2, 3} << qsizetype(0);
        QTest::newRow("none of many") << QList<qint64>{6, 7, 8, 9, 10, 11} << QList<qint64>{5, 1, 4, 2, 3}
                                      << qsizetype(0);
        QTest::newRow("all") << QList<qint64>{1, 2, 3, 4, 5, 6} << QList<qint64>{} << qsizetype(5);
    }

    void removeAllKeepsTheRestInOrder()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, left);
        QFETCH(qsizetype, removed);
        OrderedIdSet set{5, 1, 4, 2, 3};
        QCOMPARE(set.removeAll(OrderedIdSet::fromList(ids)), removed);
        QCOMPARE(set.toList(), left);
        QVERIFY(set.sameOrder(OrderedIdSet::fromList(left)));
        for (qint64 id : ids)
            QVERIFY(!set.contains(id));
        // The index went with the order: a removed id comes back, at the end.
        for (qint64 id : ids) {
            if (OrderedIdSet{5, 1, 4, 2, 3}.contains(id)) {
                QVERIFY(set.insert(id));
                QCOMPARE(set.toList().constLast(), id);
                break;
            }
        }
    }

    // Past a handful of ids present, the set is walked once; what stays keeps
    // its order.
    void removeAllFromALargeSet()
    {
        OrderedIdSet set;
        for (qint64 id = 100; id >= 1; --id)
            set.insert(id);
        QSet<qint64> even;
        for (qint64 id = 2; id <= 100; id += 2)
            even.insert(id);
        QCOMPARE(set.removeAll(even), qsizetype(50));
        QCOMPARE(set.size(), qsizetype(50));
        QCOMPARE(set.toList().constFirst(), qint64(99));
        QCOMPARE(set.toList().constLast(), qint64(1));
        QVERIFY(std::is_sorted(set.begin(), set.end(), std::greater<>()));
        QVERIFY(!set.contains(50));
        QVERIFY(set.contains(51));
    }

    void emptiedIsLikeNew_data()
    {
        QTest::addColumn<int>("byRemoving");
        QTest::newRow("last id removed") << 1;
        QTest::newRow("all removed at once") << 2;
        QTest::newRow("cleared") << 0;
    }

    // An emptied set, and the list it hands out, compare equal to brand-new
    // empty ones (the list is what folders keep and states compare).
    void emptiedIsLikeNew()
    {
        QFETCH(int, byRemoving);
        OrderedIdSet set{7, 8};
        if (byRemoving == 1) {
            set.remove(7);
            set.remove(8);
        } else if (byRemoving == 2) {
            set.removeAll(OrderedIdSet{8, 7});
        } else {
            set.clear();
        }
        QVERIFY(set.isEmpty());
        QVERIFY(set.sameOrder(OrderedIdSet()));
        QVERIFY(OrderedIdSet().sameOrder(set));
        const QList<qint64> handedOut = set.toList();
        QVERIFY(handedOut == QList<qint64>());
        QVERIFY(QList<qint64>() == handedOut);
    }
};

QTEST_GUILESS_MAIN(TstOrderedIdSet)
#include "tst_ordered_id_set.moc"
