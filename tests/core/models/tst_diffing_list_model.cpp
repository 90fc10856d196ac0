/*
 * Drives a keyed list model from one list to another and checks which signals a view receives on
 * the way. Short texts are parsed into rows, the model is filled with the first list, recording
 * starts only then, and the second list is set. The recorded lines and the rows read back through
 * the model must both match. A random run and a long list check the same contract where the exact
 * signals are not written out by hand.
 */
#include "core/models/diffing_list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QtTest>

namespace {

struct Item {
    qint64 id = 0;
    QString name;
    int unread = 0;
    // Compares id, name and unread together, so comparing two lists with QCOMPARE checks content
    // as well as order.
    bool operator==(const Item&) const = default;
};

// The key tells which row of the old list is which row of the new one. With "2b" becoming "2B" the
// key 2 stays, so the row is reported as changed in its name and not as removed and inserted.
class ItemModel : public DiffingListModel<Item> {
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, UnreadRole };

    QHash<int, QByteArray> roleNames() const override
    {
        return {{IdRole, "id"}, {NameRole, "name"}, {UnreadRole, "unread"}};
    }

protected:
    qint64 keyOf(const Item& item) const override { return item.id; }
    QVariant roleData(const Item& item, int role) const override
    {
        switch (role) {
        case IdRole: return item.id;
        case NameRole: return item.name;
        case UnreadRole: return item.unread;
        default: return {};
        }
    }
};

// "1a 2b+5": rows of id 1 named "a", and id 2 named "b" with 5 unread.
QList<Item> items(const QString& text)
{
    QList<Item> list;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(QLatin1Char('+'));
        qsizetype digits = 0;
        // There is no length check here, so a token must have at least one character after its
        // digits. In "2b+5" the scan stops at 'b', giving id 2, name "b" and, from the part after
        // the plus, 5 unread.
        while (parts[0][digits].isDigit())
            ++digits;
        list.append({parts[0].left(digits).toLongLong(), parts[0].mid(digits), parts.size() > 1 ? parts[1].toInt() : 0});
    }
    return list;
}

// Every signal a view would see, one line each.
struct SignalLog {
    QStringList lines;

    // The lambdas hold the address of this log while the connections belong to the model. A log
    // must therefore stay where it was built, and the model must not emit these signals once the
    // log is gone.
    explicit SignalLog(ItemModel& model)
    {
        const QHash<int, QByteArray> names = model.roleNames();
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int first, int last) { add("insert %1-%2", first, last); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int first, int last) { add("remove %1-%2", first, last); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             // The line records only the first row, so a move of several rows at
                             // once would be logged wrongly. The check makes such a move fail the
                             // test.
                             QCOMPARE(first, last);
                             add("move %1->%2", first, to);
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this] { lines.append("reset"); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this, names](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             // A change is expected row by row for the same reason: only the first
                             // row of the range reaches the log. Role names are joined in the
                             // order the signal lists them, so "name,unread" also pins that order.
                             QCOMPARE(from, to);
                             QStringList roleNames;
                             for (int role : roles)
                                 roleNames.append(QString::fromLatin1(names.value(role)));
                             lines.append(QStringLiteral("change %1 %2").arg(from.row()).arg(roleNames.join(',')));
                         });
    }

    void add(const char* format, int a, int b) { lines.append(QString::fromLatin1(format).arg(a).arg(b)); }
};

// Reads rows back through index and data, the way a view does, so a wrong role mapping shows up as
// a wrong item.
QList<Item> shown(const ItemModel& model)
{
    QList<Item> list;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        list.append({index.data(ItemModel::IdRole).toLongLong(), index.data(ItemModel::NameRole).toString(),
                     index.data(ItemModel::UnreadRole).toInt()});
    }
    return list;
}

} // namespace

// The house list adapter under Qt's model tester: an old list, a new list,
// and exactly the signals a view sees between them.
class TstDiffingListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emitsOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("insert at front") << "1a 2b 3c" << "4d 1a 2b 3c" << QStringList{"insert 0-0"};
        QTest::newRow("insert at end") << "1a 2b" << "1a 2b 3c 4d" << QStringList{"insert 2-3"};
        QTest::newRow("remove in the middle") << "1a 2b 3c 4d" << "1a 4d" << QStringList{"remove 1-2"};
        // Removal runs from the bottom up, which keeps the row numbers above it valid: 5e leaves
        // row 4, then 3c row 2, then 1a row 0.
        QTest::newRow("remove apart") << "1a 2b 3c 4d 5e" << "2b 4d" << QStringList{"remove 4-4", "remove 2-2", "remove 0-0"};
        QTest::newRow("move to the top") << "1a 2b 3c 4d" << "4d 1a 2b 3c" << QStringList{"move 3->0"};
        // A move's target is counted before the row is taken out, as Qt does it, so the end of
        // four rows is 4 and not 3. Likewise "move 1->3" puts a row just one place lower.
        QTest::newRow("move to the end") << "1a 2b 3c 4d" << "2b 3c 4d 1a" << QStringList{"move 0->4"};
        QTest::newRow("move down one") << "1a 2b 3c 4d" << "1a 3c 2b 4d" << QStringList{"move 1->3"};
        // The second move counts in the list the first one left: 4d goes to the top, giving 4 1 2
        // 3, and 1a then sits at row 1 and goes past the end.
        QTest::newRow("swap ends") << "1a 2b 3c 4d" << "4d 2b 3c 1a" << QStringList{"move 3->0", "move 1->4"};
        QTest::newRow("change of one role") << "1a 2b 3c" << "1a 2B 3c" << QStringList{"change 1 name"};
        QTest::newRow("change of another role") << "1a 2b 3c" << "1a 2b+7 3c" << QStringList{"change 1 unread"};
        QTest::newRow("change of two roles") << "1a 2b" << "1a+1 2B+3" << QStringList{"change 0 unread", "change 1 name,unread"};
        QTest::newRow("identical list") << "1a 2b+3 3c" << "1a 2b+3 3c" << QStringList{};
        QTest::newRow("empty to empty") << "" << "" << QStringList{};
        QTest::newRow("empty to many") << "" << "1a 2b 3c" << QStringList{"insert 0-2"};
        QTest::newRow("many to empty") << "1a 2b 3c" << "" << QStringList{"remove 0-2"};
        QTest::newRow("move and change") << "1a 2b 3c" << "3c+1 1a 2b" << QStringList{"move 2->0", "change 0 unread"};
        // Fixes the order of the steps. Removing 2b leaves 1 3 4 5, moving row 3 up gives 5 1 3 4,
        // inserting 6f gives 5 6 1 3 4, and only then is 3C reported, at row 3 of the finished
        // list.
        QTest::newRow("remove, move and insert")
            << "1a 2b 3c 4d 5e" << "5e 6f 1a 3C 4d" << QStringList{"remove 1-1", "move 3->0", "insert 1-1", "change 3 name"};
        // No key survives, so a single reset is expected in place of a remove and an insert.
        QTest::newRow("wholesale change") << "1a 2b" << "3c 4d 5e" << QStringList{"reset"};
        // With key 1 on two rows a key no longer names one row, and the expected answer is a
        // reset, even though the row count stays 2.
        QTest::newRow("a key twice") << "1a 2b" << "1a 1b" << QStringList{"reset"};
    }

    void emitsOnlyWhatChanged()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, expected);
        ItemModel model;
        // The tester stays attached during both setRows calls and checks the model's consistency
        // as its signals arrive.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(items(before));
        // The log and both spies are attached after the first fill, so its signals do not appear
        // in the expected lines.
        SignalLog log(model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &DiffingListModelBase::countChanged);

        model.setRows(items(after));

        QCOMPARE(log.lines, expected);
        QCOMPARE(resets.size(), expected.contains("reset") ? 1 : 0);
        // The count signal is due once when the sizes differ and not at all when they match,
        // whether or not the model was reset.
        QCOMPARE(counts.size(), items(before).size() == items(after).size() ? 0 : 1);
        QCOMPARE(model.count(), int(items(after).size()));
        QCOMPARE(shown(model), items(after));
    }

    // Random removes, inserts, moves and changes on a longer list: the model
    // ends showing the new list, never resets, and moves only rows out of order.
    void randomEditsEndInTheNewList()
    {
        ItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A fixed seed gives the same sequence of edits on each run, so a failure can be repeated.
        QRandomGenerator random(19);
        QList<Item> list;
        for (qint64 id = 1; id <= 40; ++id)
            list.append({id, QStringLiteral("n%1").arg(id), 0});
        model.setRows(list);
        qint64 nextId = 41;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        for (int round = 0; round < 200; ++round) {
            QList<Item> next = list;
            // The upper bound is exclusive, so a round makes one to five edits.
            for (int edit = random.bounded(1, 6); edit > 0; --edit) {
                const int at = random.bounded(int(next.size()));
                switch (random.bounded(4)) {
                case 0: next.removeAt(at); break;
                // The id is raised after the insert has used it, and ids are not reused, so an
                // inserted row cannot be taken for one removed earlier.
                case 1: next.insert(at, {nextId, QStringLiteral("n%1").arg(nextId), 0}), ++nextId; break;
                case 2: next.move(at, random.bounded(int(next.size()))); break;
                default: next[at].unread += 1; break;
                }
            }
            const qsizetype movesBefore = moves.size();
            model.setRows(next);
            QCOMPARE(shown(model), next);
            // Removes, inserts and changes leave the order of the kept rows alone, and a move edit
            // displaces one row. Five edits can thus never call for more than five moves.
            QVERIFY(moves.size() - movesBefore <= 5);
            list = next;
        }
        QCOMPARE(resets.size(), 0);
    }

    // A long list: a few rows moving far are told as moves; a re-sort moving
    // most rows is a wholesale change, told as one reset.
    void longListsMoveRowsUntilResorted()
    {
        ItemModel model;
        QList<Item> list;
        for (qint64 id = 1; id <= 5000; ++id)
            list.append({id, QString(), 0});
        model.setRows(list);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Row 0 goes to 4999, row 100 to 4998 and so on up to row 3900. The moved rows gather from
        // 4960 onward, beyond the indexes picked, so 40 different rows are moved.
        for (int i = 0; i < 40; ++i)
            list.move(i * 100, 4999 - i);
        model.setRows(list);
        QCOMPARE(moves.size(), 40);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(shown(model), list);

        std::reverse(list.begin(), list.end());
        model.setRows(list);
        // The spy keeps counting from before, so 40 here means the reversal added no moves.
        QCOMPARE(moves.size(), 40);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(shown(model), list);
    }
};

QTEST_GUILESS_MAIN(TstDiffingListModel)
#include "tst_diffing_list_model.moc"
