/*
 * Runs the update check from the published index to the cubit's state, covering version
 * comparison, failed fetches, checksum mismatches and one complete install. Tests that need
 * made-up files put them on the server of an UpdateHarness; the last two use the devserver and
 * wire a cubit by hand. Either way the files are published first, runTask() carries the check to
 * its end, and the state is read afterwards. A checksum mismatch is not a failed check: it ends in
 * success with the index marked as unsecured, which stops offers and installs.
 */
#include "data/common/repositories_impl/version_index_repository_impl.h"
#include "domain/common/usecases/get_version_config_sha_use_case.h"
#include "domain/common/usecases/get_version_config_use_case.h"
#include "devserver/endpoints/update_host.h"
#include "support/dev_server_fixture.h"
#include "support/task_helpers.h"
#include "support/zip_fixture.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// The fixture's index with two values replaced: the latest stable version and the lowest stable
// version still allowed. Everything else stays as in the fixture.
QJsonObject withVersions(QString latest, QString minimum)
{
    QJsonObject index = versionIndex();
    // toObject() returns a copy, so each changed object must be inserted into its parent again,
    // from the inside out; a skipped step would lose the change.
    QJsonObject latestObject = index.value(QStringLiteral("latest")).toObject();
    QJsonObject stable = latestObject.value(QStringLiteral("stable")).toObject();
    stable.insert(QStringLiteral("short_version"), latest);
    // The long form carries a suffix: "1.4.0" becomes "1.4.0 (stable)", which versions() expects
    // as actualVersion.
    stable.insert(QStringLiteral("version"), latest + QStringLiteral(" (stable)"));
    latestObject.insert(QStringLiteral("stable"), stable);
    index.insert(QStringLiteral("latest"), latestObject);
    QJsonObject policy = index.value(QStringLiteral("policy")).toObject();
    QJsonObject update = policy.value(QStringLiteral("update")).toObject();
    QJsonObject min = update.value(QStringLiteral("min_version")).toObject();
    min.insert(QStringLiteral("min_short_stable"), minimum);
    update.insert(QStringLiteral("min_version"), min);
    policy.insert(QStringLiteral("update"), update);
    index.insert(QStringLiteral("policy"), policy);
    return index;
}

// Keeps only the status of each recorded state, so that a test can compare the whole sequence, the
// passing loading state included.
QList<UpdateStatus> statuses(const QList<UpdateState>& states)
{
    QList<UpdateStatus> result;
    for (const UpdateState& state : states)
        result.append(state.status);
    return result;
}

// Both paths must match what the repository asks for, as they also serve as keys for setting
// answers and counting hits.
const QString indexPath = QStringLiteral("/corvane_halvory/halvory-index.json");
const QString checksumPath = QStringLiteral("/corvane_halvory/halvory-index.json.sha256");

} // namespace

class TstUpdateCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versions_data();
    void versions();
    void failures_data();
    void failures();
    void aFailedCheckKeepsTheLastIndex();
    void aCheckForgetsAFailedInstall();
    void anInsecureHostIsRefusedBeforeAnyRequest();
    void theDemoServerOffersTheRunningVersion();
    void anOfferedBundleInstallsAsTheNextVersion();
};

// The first four columns are the input, the running, latest and minimum version and whether the
// checksum matches; the last two are the expected flags.
void TstUpdateCheck::versions_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("matchingChecksum");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<bool>("required");

    // A missing part counts as zero, so 1.4 equals 1.4.0 and nothing is newer.
    QTest::newRow("1.4 vs 1.4.0") << "1.4" << "1.4.0" << "1.0.0" << true << false << false;
    // Parts are compared as numbers: 10 is above 9, while a comparison as text would put 1.10.0
    // below 1.9.9 and offer the older version.
    QTest::newRow("1.10.0 vs 1.9.9") << "1.10.0" << "1.9.9" << "1.0.0" << true << false << false;
    // 1.3.9 is below 1.4.0 but above the minimum of 1.0.0, so the update is offered and not
    // forced.
    QTest::newRow("older than latest") << "1.3.9" << "1.4.0" << "1.0.0" << true << true << false;
    // 0.9 is below both 1.4.0 and the minimum of 1.0.0, so both flags are set.
    QTest::newRow("below minimum") << "0.9" << "1.4.0" << "1.0.0" << true << true << true;
    // Unsecured: listed, never offered as new and never forcing (installs
    // are refused then).
    QTest::newRow("mismatch, high minimum") << "1.0.0" << "1.4.0" << "9.0.0" << false << false << false;
}

void TstUpdateCheck::versions()
{
    QFETCH(QString, running);
    QFETCH(QString, latest);
    QFETCH(QString, minimum);
    QFETCH(bool, matchingChecksum);
    QFETCH(bool, newer);
    QFETCH(bool, required);

    UpdateCubitSettings settings;
    settings.currentVersion = running;
    UpdateHarness harness(settings);
    const QJsonObject index = withVersions(latest, minimum);
    // Without a value publish() adds the matching checksum. The digest of "other" is well formed
    // but belongs to different content, so it gives a mismatch and not a parse error.
    harness.publish(index, matchingChecksum ? std::nullopt : std::optional<QByteArray>(checksumFileFor("other")));

    runTask(harness.cubit->checkUpdateNeed());

    // Compares the full sequence, so an extra or repeated state fails as well. The row with the
    // mismatch must end in success too.
    QCOMPARE(statuses(harness.states), (QList<UpdateStatus>{UpdateStatus::loading, UpdateStatus::success}));
    const UpdateState& state = harness.cubit->state();
    QCOMPARE(state.isNewUpdateAvailable, newer);
    QCOMPARE(state.isUpdateRequired, required);
    QCOMPARE(harness.cubit->isUpdateRequired(), required);
    QCOMPARE(state.isUpdateSecured, matchingChecksum);
    QCOMPARE(state.currentVersion, running);
    QCOMPARE(state.actualVersion, latest + QStringLiteral(" (stable)"));
    QVERIFY(state.versionConfigEntity.has_value());
    QCOMPARE(state.versionConfigEntity->versions.stable.size(), 1);
    QVERIFY(!state.errorMessage);
    // The checksum is fetched first, then the index.
    QCOMPARE(harness.server.hits(checksumPath), 1);
    // One hit on each path also shows that a single check does not fetch anything twice.
    QCOMPARE(harness.server.hits(indexPath), 1);
}

// Both files are given as complete server answers, so a row can spoil one and leave the other as
// it is. The last column is only a part of the expected message.
void TstUpdateCheck::failures_data()
{
    QTest::addColumn<UpdateHostFiles::Route>("checksum");
    QTest::addColumn<UpdateHostFiles::Route>("index");
    QTest::addColumn<QString>("error");

    // Digest of the unchanged fixture index, so it does not fit the altered indexes of the last
    // two rows; those must fail on their content all the same.
    const UpdateHostFiles::Route good{200, checksumFileFor(indexBytes(versionIndex()))};
    const UpdateHostFiles::Route index{200, indexBytes(versionIndex())};
    QTest::newRow("index 404") << good << UpdateHostFiles::Route{404, "missing"} << QStringLiteral("404");
    QTest::newRow("checksum 404") << UpdateHostFiles::Route{404, "missing"} << index << QStringLiteral("404");
    // The answer starts and then stops halfway, so the check can only end through the time limit
    // set in failures().
    QTest::newRow("stalled checksum")
        << UpdateHostFiles::Route{200, QByteArray(64, 'a'), UpdateHostFiles::Mode::StallHalfway} << index
        << QStringLiteral("timeout");
    QTest::newRow("index not JSON") << good << UpdateHostFiles::Route{200, "{"} << QStringLiteral("JSON");
    // The version is split at the dots into "1", "4" and "0-beta"; the last part is no number and
    // is quoted in the message.
    QTest::newRow("beta version")
        << good << UpdateHostFiles::Route{200, indexBytes(withVersions(QStringLiteral("1.4.0-beta"), QStringLiteral("1.0")))}
        << QStringLiteral("Invalid radix-10 number: 0-beta");
}

void TstUpdateCheck::failures()
{
    QFETCH(UpdateHostFiles::Route, checksum);
    QFETCH(UpdateHostFiles::Route, index);
    QFETCH(QString, error);

    // The short limit lets the stalled row end quickly; the other rows are answered at once and do
    // not depend on it.
    UpdateHarness harness({}, std::chrono::milliseconds(300));
    harness.server.set(checksumPath, checksum);
    harness.server.set(indexPath, index);

    runTask(harness.cubit->checkUpdateNeed());

    QCOMPARE(statuses(harness.states), (QList<UpdateStatus>{UpdateStatus::loading, UpdateStatus::failure}));
    const UpdateState& state = harness.cubit->state();
    QVERIFY2(state.errorMessage && state.errorMessage->contains(error, Qt::CaseInsensitive),
             qPrintable(state.errorMessage.value_or(QStringLiteral("<none>"))));
    QVERIFY(!state.isUpdateRequired);
    // No earlier check has succeeded here, so there is no index to fall back on, unlike in
    // aFailedCheckKeepsTheLastIndex().
    QVERIFY(!state.versionConfigEntity);
}

// "1.4.0-beta" is no dotted integer version: the check fails and the index
// of the last good check stays for the chooser.
void TstUpdateCheck::aFailedCheckKeepsTheLastIndex()
{
    UpdateHarness harness;
    harness.publish(versionIndex());
    runTask(harness.cubit->checkUpdateNeed());
    QCOMPARE(harness.cubit->state().status, UpdateStatus::success);

    // Published with a matching checksum, so the version text is the only thing wrong with the
    // second index.
    harness.publish(withVersions(QStringLiteral("1.4.0-beta"), QStringLiteral("1.0.0")));
    runTask(harness.cubit->checkUpdateNeed());

    const UpdateState& state = harness.cubit->state();
    QCOMPARE(state.status, UpdateStatus::failure);
    QCOMPARE(state.errorMessage.value_or(QString()), QStringLiteral("Invalid radix-10 number: 0-beta"));
    QVERIFY(state.versionConfigEntity.has_value());
    // 1.4.0 comes from the first check. The secured flag below belongs to that index too, so the
    // two have to be kept or replaced together.
    QCOMPARE(state.versionConfigEntity->latest.stable.shortVersion, QStringLiteral("1.4.0"));
    QVERIFY(state.isUpdateSecured);
}

void TstUpdateCheck::aCheckForgetsAFailedInstall()
{
    UpdateHarness harness;
    // The mismatch still leaves an index to choose from, but a version picked from it is refused,
    // which gives the failed install this test needs.
    harness.publish(versionIndex(), checksumFileFor("other"));
    runTask(harness.cubit->checkUpdateNeed());
    runTask(harness.cubit->installVersion(harness.cubit->state().versionConfigEntity->versions.stable.at(0)));
    QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::failure);

    // The published files have not changed, so the cleared error and selection come from the check
    // itself and not from a better answer.
    runTask(harness.cubit->checkUpdateNeed());

    QCOMPARE(harness.cubit->state().operationStatus, UpdateOperationStatus::idle);
    QVERIFY(!harness.cubit->state().updateError);
    QVERIFY(!harness.cubit->state().selectedVersion);
}

void TstUpdateCheck::anInsecureHostIsRefusedBeforeAnyRequest()
{
    UpdateHarness harness;
    harness.publish(versionIndex());
    // Only the host changes. The other tests reach the server by its loopback address, which is
    // accepted, while the same URL under another host name is refused.
    const QString plain = harness.server.url().replace(QStringLiteral("127.0.0.1"), QStringLiteral("updates.example"));
    auto repository = std::make_shared<VersionIndexRepositoryImpl>(plain, harness.server.signatureCheck());
    // The harness lends its server, signature check and process host; its own cubit takes no part,
    // as this one needs a repository with the changed URL.
    UpdateCubit cubit(UpdateCubitDependencies{std::make_shared<GetVersionConfigUseCase>(repository),
                                              std::make_shared<GetVersionConfigShaUseCase>(repository), harness.host, {}});

    runTask(cubit.checkUpdateNeed());

    QCOMPARE(cubit.state().status, UpdateStatus::failure);
    // The exact text matters: a host name that cannot be resolved would also end in failure, but
    // with another message.
    QCOMPARE(cubit.state().errorMessage.value_or(QString()), QStringLiteral("Download URL must use https."));
}

// The demo organization's server is also an update host listing the
// program's own build: the check succeeds with nothing to install.
void TstUpdateCheck::theDemoServerOffersTheRunningVersion()
{
    DevServerFixture fixture;
    // Lists the version this test was built as, so the comparison with the running version finds
    // nothing newer and nothing required.
    devserver::UpdateHost::of(*fixture.server)
        .publishIndex(devserver::demoVersionIndex(QStringLiteral(HALVORY_VERSION), fixture.url()));
    auto repository = std::make_shared<VersionIndexRepositoryImpl>(fixture.url(), signatureCheckOf(*fixture.server));
    UpdateCubit cubit(UpdateCubitDependencies{std::make_shared<GetVersionConfigUseCase>(repository),
                                              std::make_shared<GetVersionConfigShaUseCase>(repository),
                                              std::make_shared<FakeProcessHost>(), {}});

    runTask(cubit.checkUpdateNeed());

    const UpdateState& state = cubit.state();
    QCOMPARE(state.status, UpdateStatus::success);
    QVERIFY(state.isUpdateSecured);
    QVERIFY(!state.isNewUpdateAvailable);
    QVERIFY(!state.isUpdateRequired);
    QCOMPARE(state.versionConfigEntity->versions.stable.at(0).version, QStringLiteral(HALVORY_VERSION));
    QCOMPARE(fixture.server->requestsTo(QStringLiteral("/corvane_halvory/halvory-index.json")).size(), 1);
}

// `scripts/run --offer-update`: the devserver offers an installed copy of
// the program as the next version, with its digest; the running build finds
// it, installs it and stands ready to restart into it.
void TstUpdateCheck::anOfferedBundleInstallsAsTheNextVersion()
{
    DevServerFixture fixture;
    // Stands for the folder of the installed program; it is deleted with everything staged in it
    // when the test ends.
    QTemporaryDir installed;
    // An archive with a single file named like the executable below; its text is read back at the
    // end to show that the offered content was unpacked.
    const QByteArray bundle = zipBytes({{QStringLiteral("halvory"), "the next build", ZipFixtureEntry::Kind::File, true}});
    devserver::offerBundle(devserver::UpdateHost::of(*fixture.server), QStringLiteral(HALVORY_VERSION), fixture.url(), bundle);
    auto host = std::make_shared<FakeProcessHost>();
    // Only the path is set, no such file is made. It keeps the install inside the temporary folder
    // and away from the test binary.
    host->executable = installed.filePath(QStringLiteral("halvory"));
    auto repository = std::make_shared<VersionIndexRepositoryImpl>(fixture.url(), signatureCheckOf(*fixture.server));
    UpdateCubitSettings settings;
    // Temporary files go under the same folder, so they are removed together with it.
    settings.temporaryParent = installed.path();
    UpdateCubit cubit(UpdateCubitDependencies{std::make_shared<GetVersionConfigUseCase>(repository),
                                              std::make_shared<GetVersionConfigShaUseCase>(repository), host, settings});

    runTask(cubit.checkUpdateNeed());
    const UpdateState& state = cubit.state();
    QCOMPARE(state.status, UpdateStatus::success);
    QVERIFY(state.isUpdateSecured);
    QVERIFY(state.isNewUpdateAvailable);
    QVERIFY(!state.isUpdateRequired);
    const auto& newest = state.versionConfigEntity->versions.stable.at(0);
    // The offered build comes first in the list and has to be the version after the running one,
    // or it would not count as new.
    QCOMPARE(newest.version, devserver::nextVersion(QStringLiteral(HALVORY_VERSION)));
    QVERIFY(newest.linuxPlatform.sha256.has_value());

    runTask(cubit.installVersion(newest));
    // Comparing with an empty string makes a failed install print its error text, which a plain
    // check for a value would not.
    QCOMPARE(cubit.state().updateError.value_or(QString()), QString());
    QCOMPARE(cubit.state().operationStatus, UpdateOperationStatus::readyToRestart);
    // At this point the new program only waits in the staging folder; its content is checked
    // there, before any restart.
    QFile staged(installed.filePath(QStringLiteral("_update_staging/halvory")));
    QVERIFY(staged.open(QIODevice::ReadOnly));
    QCOMPARE(staged.readAll(), QByteArray("the next build"));
}

// The tests need an event loop for the network and the tasks but no window, so they also run
// without a display.
QTEST_GUILESS_MAIN(TstUpdateCheck)
#include "tst_update_check.moc"
