/*
 * Carries one posix update through to the end with real processes: install a bundle, restart, let
 * the old process die, and watch the shell script replace the program folder. The process host
 * really starts the script here but only records the exit, so the test itself lives on to look at
 * the result. The old and new programs are shell scripts that write different versions to one
 * marker file, which shows which of them ran.
 */
#include "support/task_helpers.h"
#include "support/zip_fixture.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// A missing file reads as empty, so the marker can be polled before the new program has written
// it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if every byte was taken and, when asked for, the owner's execute bit was added to the
// permissions the file already has.
bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// Inside single quotes the shell leaves "$" and spaces alone; only a quote needs care, and it
// becomes '\'' (close, escaped quote, reopen). So it's turns into 'it'\''s'.
QString shellQuoted(const QString& value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

} // namespace

class TstUpdateRestartPosix : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installsAndRestartsIntoTheNewProgram();
};

// A dummy program in a folder whose path holds a space, a quote and "$":
// the script waits for the old process, swaps the folder, starts the new
// dummy (which writes its version to a marker) and leaves neither the old
// tree nor itself.
void TstUpdateRestartPosix::installsAndRestartsIntoTheNewProgram()
{
    UpdateCubitSettings settings;
    settings.scriptKind = UpdateScriptKind::posix;
    UpdateHarness harness(settings);
    const QString parent = harness.root.filePath(QStringLiteral("apps it's $HOME"));
    const QString install = parent + QStringLiteral("/Halvory");
    QVERIFY(QDir().mkpath(install + QStringLiteral("/data")));
    const QString marker = harness.root.filePath(QStringLiteral("marker"));
    QVERIFY(writeFile(install + QStringLiteral("/halvory"), "#!/bin/sh\nprintf 1.0 > " + shellQuoted(marker).toUtf8() + "\n",
                      true));
    QVERIFY(writeFile(install + QStringLiteral("/data/old.txt"), "old"));
    harness.host->executable = install + QStringLiteral("/halvory");
    harness.host->startForReal = true;

    QProcess oldProgram;
    // Plays the running program: the host reports its pid, and the script must wait for that
    // process to end.
    oldProgram.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(oldProgram.waitForStarted());
    harness.host->pid = oldProgram.processId();

    using K = ZipFixtureEntry::Kind;
    const QByteArray newProgram = "#!/bin/sh\nprintf 2.0 > " + shellQuoted(marker).toUtf8() + "\n";
    const QByteArray bundle = zipBytes({{QStringLiteral("Halvory/halvory"), newProgram, K::File, true},
                                        {QStringLiteral("Halvory/data/new.txt"), "new", K::File}});
    harness.server.serve(QStringLiteral("/corvane_halvory/bundles/linux.zip"), bundle);
    harness.publish(versionIndex());
    runTask(harness.cubit->checkUpdateNeed());
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bundle, QCryptographicHash::Sha256).toHex());
    // Only the Linux platform is filled in, the one the posix script kind installs from.
    VersionEntryEntity entry{QStringLiteral("2.0"), QStringLiteral("2.0"), std::nullopt,
                             PlatformEntity{harness.bundleUrl(QStringLiteral("linux.zip")), digest, std::nullopt}};
    runTask(harness.cubit->installVersion(entry));
    QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::readyToRestart);
    const QString script = harness.cubit->pendingRestartScript().value_or(QString());
    QVERIFY(script.endsWith(QStringLiteral(".sh")));

    harness.cubit->restartApplication();
    QCOMPARE(harness.host->exits, QList<int>{0});
    QCOMPARE(harness.host->starts.first().program, QStringLiteral("/bin/sh"));

    // The old process still runs: nothing is replaced yet.
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(readAll(install + QStringLiteral("/data/old.txt")), QByteArray("old"));
    oldProgram.kill();
    // Also reaps the child: a killed process that nobody has waited for keeps its pid as a zombie,
    // and could still look alive to the script.
    QVERIFY(oldProgram.waitForFinished());

    // The script works on its own after restartApplication() returns, so its results have to be
    // polled for.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(marker), QByteArray("2.0"), 20000);
    QCOMPARE(readAll(install + QStringLiteral("/halvory")), newProgram);
    QVERIFY(QFile::exists(install + QStringLiteral("/data/new.txt")));
    // The folder is swapped and not merged, so a file the new bundle lacks must be gone.
    QVERIFY(!QFile::exists(install + QStringLiteral("/data/old.txt")));
    QVERIFY(!QFile::exists(install + QStringLiteral("/_update_staging")));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(script), 10000);
    // Hidden entries are listed too, so a set-aside copy of the old tree would be found under any
    // name. This is polled because the new program may write its marker before the script has
    // finished clearing up.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                              QStringList{QStringLiteral("Halvory")}, 10000);
}

QTEST_GUILESS_MAIN(TstUpdateRestartPosix)
#include "tst_update_restart_posix.moc"
