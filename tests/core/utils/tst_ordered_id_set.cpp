#include "core/utils/ordered_id_set.h"

#include <QtTest>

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

    void emptiedIsLikeNew_data()
    {
        QTest::addColumn<bool>("byRemoving");
        QTest::newRow("last id removed") << true;
        QTest::newRow("cleared") << false;
    }

    // An emptied set, and the list it hands out, compare equal to brand-new
    // empty ones (the list is what folders keep and states compare).
    void emptiedIsLikeNew()
    {
        QFETCH(bool, byRemoving);
        OrderedIdSet set{7, 8};
        if (byRemoving) {
            set.remove(7);
            set.remove(8);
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
