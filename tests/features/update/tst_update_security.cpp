/*
 * Serves an index and a bundle from a local host, runs a check and then an install, and compares
 * where the updater ends: ready to restart, or failed with a given text. The data rows vary the
 * signature file and the presence of the digest, and index() builds the matching files. A list
 * with a bad signature is still read and kept, so the refusal comes at the install, before the
 * bundle is requested.
 */
#include "crypto/ed25519.h"
#include "support/task_helpers.h"
#include "support/zip_fixture.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QDir>
#include <QtTest>

namespace {

using K = ZipFixtureEntry::Kind;

QByteArray programBundle()
{
    return zipBytes({{QStringLiteral("Halvory/halvory"), "new program", K::File, true},
                     {QStringLiteral("Halvory/data/app.txt"), "data", K::File}});
}

} // namespace

// What a hostile update host could try: an index signed with no key or
// another key, an entry without its digest. (Bundles whose links lead the
// unpacking out of its folder: tst_zip_extractor.)
class TstUpdateSecurity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void index_data();
    void index();
};

void TstUpdateSecurity::index_data()
{
    QTest::addColumn<QString>("signature");  // "host", "none", "other key", "other bytes", "not base64"
    QTest::addColumn<bool>("withDigest");
    QTest::addColumn<bool>("secured");
    QTest::addColumn<QString>("error");  // empty: the install stands ready to restart

    // All four signature faults end in this one text.
    const QString unsecured = QStringLiteral("Could not install unsecured update.");
    QTest::newRow("signed by the host") << "host" << true << true << QString();
    QTest::newRow("unsigned index") << "none" << true << false << unsecured;
    QTest::newRow("signed by another key") << "other key" << true << false << unsecured;
    QTest::newRow("signature of other bytes") << "other bytes" << true << false << unsecured;
    QTest::newRow("signature not Base64") << "not base64" << true << false << unsecured;
    // The signature is good here, so the list counts as secured; the install alone is refused,
    // with an error of its own.
    QTest::newRow("entry without sha256") << "host" << false << true << "The selected version has no checksum.";
}

// The running version is below the index's minimum: only a signed index
// forces the update, and only a signed entry with its digest installs.
void TstUpdateSecurity::index()
{
    QFETCH(QString, signature);
    QFETCH(bool, withDigest);
    QFETCH(bool, secured);
    QFETCH(QString, error);

    UpdateCubitSettings settings;
    settings.currentVersion = QStringLiteral("0.9.0");
    settings.scriptKind = UpdateScriptKind::windows;
    UpdateHarness harness(settings);
    const QByteArray bundle = programBundle();
    harness.server.serve(QStringLiteral("/corvane_halvory/bundles/b.zip"), bundle);
    QJsonObject index = versionIndex();
    QJsonObject versions = index.value(QStringLiteral("versions")).toObject();
    // An empty bundle argument yields the entry without a digest.
    versions.insert(QStringLiteral("stable"), QJsonArray{versionEntry(QStringLiteral("1.4.0"), harness.bundleUrl(QStringLiteral("b.zip")),
                                                                      withDigest ? bundle : QByteArray())});
    index.insert(QStringLiteral("versions"), versions);
    // The signature covers exact bytes, so the "host" row holds only while publish() serves the
    // index laid out just like this.
    const QByteArray bytes = indexBytes(index);
    // "other key" signs the right bytes with a newly made key, and "other bytes" uses the host's
    // key on the index plus one space. "none" falls through to the empty array, as would a
    // misspelt row name.
    const QByteArray signatureFile =
        signature == QLatin1String("host")        ? harness.server.signatureFor(bytes)
        : signature == QLatin1String("other key") ? Ed25519::sign(Ed25519::generate().privateKey, bytes).toBase64()
        : signature == QLatin1String("other bytes") ? harness.server.signatureFor(bytes + ' ')
        : signature == QLatin1String("not base64")  ? QByteArray("not a signature!")
                                                    : QByteArray();
    harness.publish(index, std::nullopt, signatureFile);

    runTask(harness.cubit->checkUpdateNeed());
    const UpdateState& checked = harness.cubit->state();
    // A bad signature does not fail the check itself; it only clears the secured flag.
    QCOMPARE(checked.status, UpdateStatus::success);
    QCOMPARE(checked.isUpdateSecured, secured);
    // Compared with the same column as the line above: 0.9.0 is forced to update only when the
    // list is secured.
    QCOMPARE(checked.isUpdateRequired, secured);
    QCOMPARE(checked.versionConfigEntity->versions.stable.size(), 1);

    // Calls the updater directly, without a screen in between, so the refusal has to come from the
    // updater itself.
    runTask(harness.cubit->installVersion(checked.versionConfigEntity->versions.stable.at(0)));

    const UpdateState& state = harness.cubit->state();
    const QDir install(harness.root.filePath(QStringLiteral("install")));
    if (error.isEmpty()) {
        QCOMPARE(state.operationStatus, UpdateOperationStatus::readyToRestart);
        // The bundle's top folder is dropped on unpacking: "Halvory/halvory" ends up as "halvory"
        // in the staging folder.
        QVERIFY(install.exists(QStringLiteral("_update_staging/halvory")));
        return;
    }
    QCOMPARE(state.operationStatus, UpdateOperationStatus::failure);
    QCOMPARE(state.updateError.value_or(QString()), error);
    // No request reached the bundle, so the refusal came before any download.
    QCOMPARE(harness.server.hits(QStringLiteral("/corvane_halvory/bundles/b.zip")), 0);
    QVERIFY(!install.exists(QStringLiteral("_update_staging")));
    // A refused install leaves nothing behind that a later restart could run.
    QVERIFY(!harness.cubit->pendingRestartScript());
}

// No window is needed, but the updater's network work still needs the event loop of a core
// application.
QTEST_GUILESS_MAIN(TstUpdateSecurity)
#include "tst_update_security.moc"
