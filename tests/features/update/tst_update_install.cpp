/*
 * Runs installs and restarts of the cubit against a local host and a fake process host, and checks
 * the states, the files on disk and the recorded process calls. The usual path is secure(), which
 * publishes an index and has it checked, then installVersion(), which downloads, checks and stages
 * a bundle and leaves a pending script, then restartApplication(), which hands that script to the
 * process host. The order matters: an install without a secured index is refused, and a restart
 * without an install starts nothing. The harness records states, requests, starts and exits across
 * calls, so the tests clear these records before the step they measure.
 */
#include "core/utils/file_sha256.h"
#include "support/task_helpers.h"
#include "support/zip_fixture.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

// Lets restart_data() carry the script kind in a column, since QTest stores and fetches table
// values by their meta type.
Q_DECLARE_METATYPE(UpdateScriptKind)

namespace {

using Route = UpdateHostFiles::Route;
using Mode = UpdateHostFiles::Mode;

// The entries are picked for what staging must do with them: "Halvory/halvory" has to arrive as
// "_update_staging/halvory", without its root folder and still executable, while "README.txt" lies
// beside the root and must not arrive.
QByteArray programBundle()
{
    using K = ZipFixtureEntry::Kind;
    return zipBytes({{QStringLiteral("Halvory/"), {}, K::Folder},
                     {QStringLiteral("Halvory/halvory"), "new program", K::File, true},
                     {QStringLiteral("Halvory/data/app.txt"), "data", K::File},
                     {QStringLiteral("README.txt"), "outside the root", K::File}});
}

// toHex() gives lower-case digits, the form the install accepts; the "digest upper case" row turns
// the same digest to capitals and expects a mismatch.
QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Both platforms get the same URL and checksum, so one entry serves the windows and the posix
// script kinds. Without a URL neither platform is set, which is what the "missing URL" row needs.
VersionEntryEntity entryFor(const std::optional<QString>& url, const std::optional<QString>& sha256 = std::nullopt)
{
    VersionEntryEntity entry{QStringLiteral("1.4.0"), QStringLiteral("1.4.0"), std::nullopt, {}};
    if (url) {
        entry.win = PlatformEntity{*url, sha256, std::nullopt};
        entry.linuxPlatform = PlatformEntity{*url, sha256, std::nullopt};
    }
    return entry;
}

// The short stall limit lets a silent host fail a download in under half a second instead of
// holding up the run; oneRunAtATime() raises it because it needs time while the download hangs.
UpdateCubitSettings testSettings(UpdateScriptKind kind = UpdateScriptKind::windows)
{
    UpdateCubitSettings settings;
    settings.scriptKind = kind;
    settings.download.stallTimeout = std::chrono::milliseconds(400);
    return settings;
}

// A holder whose index passed the checksum test.
void secure(UpdateHarness& harness)
{
    harness.publish(versionIndex());
    runTask(harness.cubit->checkUpdateNeed());
    QVERIFY(harness.cubit->state().isUpdateSecured);
    // Drops the states of the check, so that what is recorded from here on belongs to the install
    // alone and states.first() is its first state.
    harness.states.clear();
}

// Folds runs of equal statuses into one, because progress reports repeat "downloading" an unknown
// number of times: downloading, downloading, installing gives downloading, installing. A status
// that comes back after another one is kept again, so a step backwards would show.
QList<UpdateOperationStatus> operations(const QList<UpdateState>& states)
{
    QList<UpdateOperationStatus> result;
    for (const UpdateState& state : states) {
        if (result.isEmpty() || result.last() != state.operationStatus)
            result.append(state.operationStatus);
    }
    return result;
}

} // namespace

class TstUpdateInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void install_data();
    void install();
    void oneRunAtATime();
    void leftoverStagingIsReplaced();
    void restart_data();
    void restart();
};

// The bundleHits column tells at which stage a row is refused: 0 means before any request for the
// bundle, 1 means the host was asked and its answer was turned down.
void TstUpdateInstall::install_data()
{
    QTest::addColumn<bool>("secured");
    QTest::addColumn<QString>("url");  // "-": no "win"; relative paths go to the local host
    QTest::addColumn<QString>("sha256");  // "-": none, "=": the bundle's
    QTest::addColumn<Route>("route");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QString>("error");  // empty: ready to restart
    QTest::addColumn<int>("bundleHits");  // -1: one or two

    const QByteArray bundle = programBundle();
    const Route ok{200, bundle};
    // 1,048,576 bytes, far more than the small test bundle, so the size limit plays no part except
    // in the two rows that set their own.
    const qint64 cap = 1 << 20;
    // This row has no checksum either, yet expects the message about the unsecured index: that
    // test comes before the one for the checksum.
    QTest::newRow("unsecured") << false << "/corvane_halvory/bundles/b.zip" << "-" << ok << cap
                               << "Could not install unsecured update." << 0;
    QTest::newRow("missing URL") << true << "-" << "-" << ok << cap
                                 << "Download URL is missing for the selected version." << 0;
    QTest::newRow("http URL") << true << "http://updates.example/b.zip" << "=" << ok << cap
                              << "Download URL must use https." << 0;
    // The https rule holds for the target of a redirect too. The single hit is the first request,
    // which the host answers with the 302.
    QTest::newRow("redirect to http") << true << "/corvane_halvory/bundles/b.zip" << "="
                                      << Route{302, {}, Mode::Normal, "http://updates.example/b.zip"} << cap
                                      << "Download URL must use https." << 1;
    // A missing checksum is noticed before the download, hence no hit; a wrong one can show only
    // once the bytes are there, hence one hit in the rows below.
    QTest::newRow("no digest") << true << "/corvane_halvory/bundles/b.zip" << "-" << ok << cap
                               << "The selected version has no checksum." << 0;
    QTest::newRow("digest match") << true << "/corvane_halvory/bundles/b.zip" << "=" << ok << cap << QString() << 1;
    QTest::newRow("digest mismatch") << true << "/corvane_halvory/bundles/b.zip" << sha256Of("other") << ok << cap
                                     << "Bundle checksum mismatch." << 1;
    // The right digest in capitals is still refused: the comparison is exact, so an index has to
    // give lower-case hex.
    QTest::newRow("digest upper case") << true << "/corvane_halvory/bundles/b.zip" << sha256Of(bundle).toUpper() << ok << cap
                                       << "Bundle checksum mismatch." << 1;
    // Text that cannot be a digest is not sorted out beforehand; the bundle is fetched and the
    // comparison then fails as for any other wrong value.
    QTest::newRow("digest malformed") << true << "/corvane_halvory/bundles/b.zip" << "not-a-digest" << ok << cap
                                      << "Bundle checksum mismatch." << 1;
    // The body ends with the connection, which Qt may take for a cut one and ask once more (-1).
    QTest::newRow("no Content-Length") << true << "/corvane_halvory/bundles/b.zip" << "=" << Route{200, bundle, Mode::NoContentLength}
                                       << cap << QString() << -1;
    // "=" takes the digest of whatever body the route sends, here "gone", so the checksum would
    // match and the failure can come only from the HTTP status.
    QTest::newRow("404") << true << "/corvane_halvory/bundles/b.zip" << "=" << Route{404, "gone"} << cap << "404" << 1;
    QTest::newRow("500") << true << "/corvane_halvory/bundles/b.zip" << "=" << Route{500, "boom"} << cap << "500" << 1;
    QTest::newRow("stall") << true << "/corvane_halvory/bundles/b.zip" << "=" << Route{200, bundle, Mode::StallHalfway} << cap
                           << "timeout" << 1;
    // A host that closes the connection halfway is a failed download, not a
    // wrong bundle (Qt may ask once more on the cut connection: -1).
    QTest::newRow("cut halfway") << true << "/corvane_halvory/bundles/b.zip" << "=" << Route{200, bundle, Mode::CutHalfway} << cap
                                 << "closed" << -1;
    // One byte less than the bundle, the smallest excess there is: a body of n bytes against a
    // limit of n - 1.
    QTest::newRow("over the cap") << true << "/corvane_halvory/bundles/b.zip" << "=" << ok << qint64(bundle.size() - 1)
                                  << "exceeds the size limit" << 1;
    // Ended by the connection too: Qt may ask once more (-1).
    QTest::newRow("over the cap, no length") << true << "/corvane_halvory/bundles/b.zip" << "="
                                             << Route{200, bundle, Mode::NoContentLength} << qint64(bundle.size() - 1)
                                             << "exceeds the size limit" << -1;
    // The checksum of this body matches, so the refusal comes from the unpacking step.
    QTest::newRow("not a zip") << true << "/corvane_halvory/bundles/b.zip" << "=" << Route{200, "plain text"} << cap
                               << "not a zip archive" << 1;
}

// Sets up the host and entry from the row, runs one install, then checks what holds for both
// outcomes (hits, no temporary leftovers) before it splits into the failure and the success
// checks.
void TstUpdateInstall::install()
{
    QFETCH(bool, secured);
    QFETCH(QString, url);
    QFETCH(QString, sha256);
    QFETCH(Route, route);
    QFETCH(qint64, cap);
    QFETCH(QString, error);
    QFETCH(int, bundleHits);

    UpdateCubitSettings settings = testSettings();
    settings.download.maxBytes = cap;
    UpdateHarness harness(settings);
    if (secured)
        secure(harness);
    else
        harness.publish(versionIndex(), checksumFileFor("other"));
    // Served in the refused rows as well, so that a count of 0 shows the cubit did not ask, and
    // not that there was nothing to ask for.
    harness.server.set(QStringLiteral("/corvane_halvory/bundles/b.zip"), route);
    const QByteArray bundle = route.body;
    // "/corvane_halvory/bundles/b.zip" gets the local host's address in front, a full URL such as
    // the http one is used as it stands, and "-" leaves the entry without a platform.
    const std::optional<QString> bundleUrl =
        url == QLatin1String("-") ? std::nullopt
                                  : std::optional<QString>(url.startsWith(QLatin1Char('/')) ? harness.server.url() + url : url);
    const std::optional<QString> digest = sha256 == QLatin1String("-") ? std::nullopt
                                        : sha256 == QLatin1String("=") ? std::optional<QString>(sha256Of(bundle))
                                                                       : std::optional<QString>(sha256);

    runTask(harness.cubit->installVersion(entryFor(bundleUrl, digest)));

    const UpdateState& state = harness.cubit->state();
    const int hits = harness.server.hits(QStringLiteral("/corvane_halvory/bundles/b.zip"));
    if (bundleHits < 0)
        QVERIFY2(hits == 1 || hits == 2, qPrintable(QString::number(hits)));
    else
        QCOMPARE(hits, bundleHits);
    // Checked ahead of the split, because a failed install must clean up its temporary files just
    // as a successful one does.
    QCOMPARE(harness.temporaryLeftovers(), QStringList());
    const QDir install(harness.root.filePath(QStringLiteral("install")));
    if (!error.isEmpty()) {
        QCOMPARE(state.operationStatus, UpdateOperationStatus::failure);
        // The row gives a fragment, matched without regard to case, so "404" or "closed" is enough
        // and the rest of the network message may vary.
        QVERIFY2(state.updateError && state.updateError->contains(error, Qt::CaseInsensitive),
                 qPrintable(state.updateError.value_or(QStringLiteral("<none>"))));
        // Nothing of a refused bundle is unpacked or staged.
        QVERIFY(!install.exists(QStringLiteral("_update_staging/halvory")));
        QVERIFY(!harness.cubit->pendingRestartScript());
        return;
    }
    QVERIFY2(!state.updateError, qPrintable(state.updateError.value_or(QString())));
    QCOMPARE(operations(harness.states), (QList<UpdateOperationStatus>{UpdateOperationStatus::downloading,
                                                                       UpdateOperationStatus::installing,
                                                                       UpdateOperationStatus::readyToRestart}));
    // The first state of a run must start its progress at zero, before a byte has arrived.
    QCOMPARE(harness.states.first().downloadedBytes, 0);
    QCOMPARE(harness.states.first().totalBytes, 0);
    QCOMPARE(state.downloadedBytes, bundle.size());
    // Without a Content-Length the total is unknown and stays 0, though downloadedBytes still
    // reaches the full size; anything showing progress must not divide by it blindly.
    QCOMPARE(state.totalBytes, route.mode == Mode::NoContentLength ? 0 : bundle.size());
    QCOMPARE(state.selectedVersion->version, QStringLiteral("1.4.0"));
    QVERIFY(install.exists(QStringLiteral("_update_staging/halvory")));
    QVERIFY(QFileInfo(install.filePath(QStringLiteral("_update_staging/halvory"))).isExecutable());
    QVERIFY(install.exists(QStringLiteral("_update_staging/data/app.txt")));
    QVERIFY(!install.exists(QStringLiteral("_update_staging/README.txt")));
    const QString script = harness.cubit->pendingRestartScript().value_or(QString());
    QVERIFY(script.endsWith(QStringLiteral(".vbs")));
    QVERIFY(QFileInfo(script).fileName().startsWith(QStringLiteral("_corvane_update_")));
    // The .vbs has a .bat beside it with the same base name: chopped(4) takes off ".vbs" before
    // ".bat" is added.
    QVERIFY(QFile::exists(script.chopped(4) + QStringLiteral(".bat")));
}

// A second install while the first downloads starts nothing; a check meanwhile
// leaves the run's status, chosen build and error alone.
void TstUpdateInstall::oneRunAtATime()
{
    UpdateCubitSettings settings = testSettings();
    // Long enough for the second install and the check to run while the first download still
    // hangs; with the 400 ms of testSettings() the first could fail before they are done.
    settings.download.stallTimeout = std::chrono::milliseconds(2000);
    UpdateHarness harness(settings);
    secure(harness);
    const QByteArray bundle = programBundle();
    // Half a body and then silence keeps the first run in "downloading", and the stall limit later
    // ends it without help from the test.
    harness.server.set(QStringLiteral("/corvane_halvory/bundles/b.zip"), Route{200, bundle, Mode::StallHalfway});
    const VersionEntryEntity entry = entryFor(harness.bundleUrl(QStringLiteral("b.zip")), sha256Of(bundle));

    bool firstDone = false;
    // Named, so the coroutine's captures outlive its first suspension.
    auto runFirst = [&]() -> QCoro::Task<void> {
        co_await harness.cubit->installVersion(entry);
        firstDone = true;
    };
    auto first = runFirst();
    // Qt holds back progress reports, so the request reaching the host is the sign.
    QTRY_COMPARE(harness.server.hits(QStringLiteral("/corvane_halvory/bundles/b.zip")), 1);
    QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::downloading);

    runTask(harness.cubit->installVersion(entry));
    runTask(harness.cubit->checkUpdateNeed());
    // The check reports through status and the install through operationStatus, so a successful
    // check and a running download stand side by side in one state.
    QCOMPARE(harness.cubit->state().status, UpdateStatus::success);
    QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::downloading);
    QCOMPARE(harness.cubit->state().selectedVersion, std::optional<VersionEntryEntity>(entry));
    QCOMPARE(harness.server.hits(QStringLiteral("/corvane_halvory/bundles/b.zip")), 1);

    // The coroutine refers to locals of this test, so it has to finish before they go out of
    // scope.
    QTRY_VERIFY(firstDone);
    QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::failure);
    QCOMPARE(harness.server.hits(QStringLiteral("/corvane_halvory/bundles/b.zip")), 1);
    QCOMPARE(harness.temporaryLeftovers(), QStringList());
}

void TstUpdateInstall::leftoverStagingIsReplaced()
{
    UpdateHarness harness(testSettings());
    secure(harness);
    const QByteArray bundle = programBundle();
    harness.server.serve(QStringLiteral("/corvane_halvory/bundles/b.zip"), bundle);
    const QDir install(harness.root.filePath(QStringLiteral("install")));
    install.mkpath(QStringLiteral("_update_staging/stale"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement.
    QFile(install.filePath(QStringLiteral("_update_staging/stale/old.txt"))).open(QIODevice::WriteOnly);

    runTask(harness.cubit->installVersion(entryFor(harness.bundleUrl(QStringLiteral("b.zip")), sha256Of(bundle))));

    QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::readyToRestart);
    // Staging is emptied before the new files go in; a merge would carry old.txt into the next
    // program folder.
    QVERIFY(!install.exists(QStringLiteral("_update_staging/stale")));
    QVERIFY(install.exists(QStringLiteral("_update_staging/halvory")));
}

void TstUpdateInstall::restart_data()
{
    QTest::addColumn<UpdateScriptKind>("kind");
    QTest::addColumn<bool>("install");
    QTest::addColumn<int>("restarts");  // restarts before the one checked
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("program");  // empty: nothing started
    QTest::addColumn<QString>("error");

    QTest::newRow("not ready") << UpdateScriptKind::windows << false << 0 << false << QString() << QString();
    QTest::newRow("windows script") << UpdateScriptKind::windows << true << 0 << false << "wscript" << QString();
    QTest::newRow("posix script") << UpdateScriptKind::posix << true << 0 << false << "/bin/sh" << QString();
    // The restart before the checked one uses up the script, so the second starts the program
    // itself with its own arguments and folder.
    QTest::newRow("no pending script") << UpdateScriptKind::windows << true << 1 << false << "<executable>" << QString();
    QTest::newRow("start refused") << UpdateScriptKind::windows << true << 0 << true << QString()
                                   << "Failed to restart: no such program";
}

void TstUpdateInstall::restart()
{
    QFETCH(UpdateScriptKind, kind);
    QFETCH(bool, install);
    QFETCH(int, restarts);
    QFETCH(bool, refuse);
    QFETCH(QString, program);
    QFETCH(QString, error);

    UpdateHarness harness(testSettings(kind));
    secure(harness);
    const QByteArray bundle = programBundle();
    harness.server.serve(QStringLiteral("/corvane_halvory/bundles/b.zip"), bundle);
    if (install)
        runTask(harness.cubit->installVersion(entryFor(harness.bundleUrl(QStringLiteral("b.zip")), sha256Of(bundle))));
    // Read before any restart, since a successful one clears the pending script and the path is
    // needed for the comparison below.
    const QString script = harness.cubit->pendingRestartScript().value_or(QString());
    for (int i = 0; i < restarts; ++i)
        harness.cubit->restartApplication();
    // Leaves only the checked restart on record. The refusal is switched on after the loop too, so
    // the earlier restarts go through.
    harness.host->starts.clear();
    harness.host->exits.clear();
    harness.host->refuseStart = refuse;

    harness.cubit->restartApplication();

    if (!error.isEmpty()) {
        QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::failure);
        QCOMPARE(harness.cubit->state().updateError.value_or(QString()), error);
        // When the start fails the running program must not exit, or the user would be left with
        // none.
        QCOMPARE(harness.host->exits, QList<int>());
        return;
    }
    if (program.isEmpty()) {
        QCOMPARE(harness.host->starts.size(), 0);
        QCOMPARE(harness.host->exits, QList<int>());
        return;
    }
    QCOMPARE(harness.host->starts.size(), 1);
    QCOMPARE(harness.host->exits, QList<int>{0});
    const FakeProcessHost::Start& start = harness.host->starts.first();
    if (program == QLatin1String("<executable>")) {
        QCOMPARE(start.program, harness.host->executable);
        QCOMPARE(start.arguments, harness.host->startArguments);
        QCOMPARE(start.folder, harness.host->folder);
    } else {
        QCOMPARE(start.program, program);
        QCOMPARE(start.arguments, QStringList{script});
        QCOMPARE(start.folder, harness.root.filePath(QStringLiteral("install")));
        QVERIFY(!harness.cubit->pendingRestartScript());
    }
}

// No GUI is needed, but the downloads and coroutines do need the event loop of the application
// object this creates.
QTEST_GUILESS_MAIN(TstUpdateInstall)
#include "tst_update_install.moc"
