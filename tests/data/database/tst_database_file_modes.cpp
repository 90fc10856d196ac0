#include "data/database/database_connection.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser;
constexpr QFileDevice::Permissions ownerFolder = ownerFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

QFileDevice::Permissions modeOf(const QString& path)
{
    return QFileInfo(path).permissions();
}

} // namespace

// The database holds the organizations a user belongs to: its folder is the
// user's alone (0700), and the file and its journal are readable by nobody
// else (0600), whether they are new or left looser by an earlier version.
class TstDatabaseFileModes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
#if !defined(Q_OS_UNIX)
        QSKIP("file modes are a POSIX matter; Windows keeps its own defaults");
#endif
    }

    void onlyTheOwnerReads_data()
    {
        QTest::addColumn<bool>("existing"); // an earlier version left them 0755 and 0644
        QTest::newRow("new folder and file") << false;
        QTest::newRow("earlier, looser folder and file") << true;
    }

    void onlyTheOwnerReads()
    {
        QFETCH(bool, existing);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Halvory"));
        const QString path = folder + QStringLiteral("/app_database.sqlite");
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, ownerFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.close();
            QVERIFY(QFile::setPermissions(path, ownerFile | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }

        DatabaseConnection connection(path);
        SQLite::Database& db = connection.database();
        QCOMPARE(modeOf(folder), ownerFolder);
        QCOMPARE(modeOf(path), ownerFile);

        // A write under way keeps its journal beside the file.
        db.exec("BEGIN");
        db.exec("CREATE TABLE probe (x INTEGER)");
        db.exec("INSERT INTO probe VALUES (1)");
        const QString journal = path + QStringLiteral("-journal");
        QVERIFY(QFileInfo::exists(journal));
        QCOMPARE(modeOf(journal), ownerFile);
        db.exec("ROLLBACK");
    }
};

QTEST_GUILESS_MAIN(TstDatabaseFileModes)
#include "tst_database_file_modes.moc"
