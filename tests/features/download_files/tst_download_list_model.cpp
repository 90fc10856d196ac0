/*
 * Checks the texts and progress figures shown for a download, and how the list model tells views
 * about changes. detailOf() and progressOf() are compared on plain received/total pairs. The model
 * is given the whole list again through setEntries(), and signal spies show that it finds the
 * differences itself: new entries become inserted rows, a changed entry one dataChanged, and the
 * model is never reset.
 */
#include "features/download_files/download_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The status stays at its default, which the model reports as "downloading".
DownloadFileEntity running(const QString& href, qint64 received, qint64 total)
{
    DownloadFileEntity e;
    e.href = href;
    e.fileName = href;
    e.receivedBytes = received;
    e.totalBytes = total;
    return e;
}

} // namespace

// The downloads popup's rows: texts of a running entry, and rows that are
// appended and changed in place as the holder's list grows.
class TstDownloadListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Units are decimal: 1500 bytes are 1.5 KB. A total of 0 or -1 gives no percentage and a
    // progress of -1, while 3000 of 2000 bytes is capped at 100% and 1.0.
    void detail_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("progress");
        QTest::newRow("a quarter") << qint64(500000) << qint64(2000000) << QStringLiteral("25% • 500\u202FKB / 2\u202FMB") << 0.25;
        QTest::newRow("unknown total") << qint64(1500) << qint64(-1) << QStringLiteral("1.5\u202FKB") << -1.0;
        QTest::newRow("zero total") << qint64(12) << qint64(0) << QStringLiteral("12 B") << -1.0;
        QTest::newRow("more than announced") << qint64(3000) << qint64(2000) << QStringLiteral("100% • 3\u202FKB / 2\u202FKB") << 1.0;
        QTest::newRow("rounded") << qint64(1) << qint64(3) << QStringLiteral("33% • 1 B / 3 B") << 1.0 / 3.0;
    }

    void detail()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, detail);
        QFETCH(double, progress);
        const DownloadFileEntity entry = running(QStringLiteral("a"), received, total);
        QCOMPARE(DownloadListModel::detailOf(entry), detail);
        QCOMPARE(DownloadListModel::progressOf(entry), progress);
    }

    void rowsFollowTheList()
    {
        DownloadListModel model;
        // Checks the model's signals against its contents during every setEntries() call and fails
        // the test on a contradiction.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        QList<DownloadFileEntity> files{running(QStringLiteral("a"), 0, 10)};
        model.setEntries(files);
        files.append(running(QStringLiteral("b"), 0, 10));
        model.setEntries(files);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(model.rowCount(), 2);

        // Only entry "a" changes, so a single dataChanged for row 0 is expected. Once downloaded,
        // its detail text is empty.
        files[0].status = DownloadFileEntity::Status::Downloaded;
        files[0].filePath = QStringLiteral("/tmp/a");
        model.setEntries(files);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.constFirst().at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(model.data(model.index(0), DownloadListModel::StatusRole).toString(), QStringLiteral("downloaded"));
        QCOMPARE(model.data(model.index(0), DownloadListModel::DetailRole).toString(), QString());
        QCOMPARE(model.data(model.index(1), DownloadListModel::StatusRole).toString(), QStringLiteral("downloading"));
        QCOMPARE(reset.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TstDownloadListModel)
#include "tst_download_list_model.moc"
