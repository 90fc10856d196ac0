#include "crypto/ed25519.h"
#include "services/updater/zip_extractor.h"
#include "support/task_helpers.h"
#include "support/zip_fixture.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

namespace {

using K = ZipFixtureEntry::Kind;
using Entries = QList<ZipFixtureEntry>;

QByteArray programBundle()
{
    return zipBytes({{QStringLiteral("Halvory/halvory"), "new program", K::File, true},
                     {QStringLiteral("Halvory/data/app.txt"), "data", K::File}});
}

// Every path under the folder (links listed, not followed), relative, sorted.
QStringList walk(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    found.sort();
    return found;
}

// Where a link leads, physically; "" when it cannot be resolved.
QString physicalTarget(const QString& link)
{
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(link.toStdString()), error);
    return error ? QString() : QDir::cleanPath(QString::fromStdString(resolved.string()));
}

} // namespace

// What a hostile update host or bundle could try: an index it signed with no
// key or another key, an entry without its digest, a bundle whose links
// lead the unpacking out of its folder.
class TstUpdateSecurity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void index_data();
    void index();
    void linkChains_data();
    void linkChains();
};

void TstUpdateSecurity::index_data()
{
    QTest::addColumn<QString>("signature");  // "host", "none", "other key", "other bytes", "not base64"
    QTest::addColumn<bool>("withDigest");
    QTest::addColumn<bool>("secured");
    QTest::addColumn<QString>("error");  // empty: the install stands ready to restart

    const QString unsecured = QStringLiteral("Could not install unsecured update.");
    QTest::newRow("signed by the host") << "host" << true << true << QString();
    QTest::newRow("unsigned index") << "none" << true << false << unsecured;
    QTest::newRow("signed by another key") << "other key" << true << false << unsecured;
    QTest::newRow("signature of other bytes") << "other bytes" << true << false << unsecured;
    QTest::newRow("signature not Base64") << "not base64" << true << false << unsecured;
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
    versions.insert(QStringLiteral("stable"), QJsonArray{versionEntry(QStringLiteral("1.4.0"), harness.bundleUrl(QStringLiteral("b.zip")),
                                                                      withDigest ? bundle : QByteArray())});
    index.insert(QStringLiteral("versions"), versions);
    const QByteArray bytes = indexBytes(index);
    const QByteArray signatureFile =
        signature == QLatin1String("host")        ? harness.server.signatureFor(bytes)
        : signature == QLatin1String("other key") ? Ed25519::sign(Ed25519::generate().privateKey, bytes).toBase64()
        : signature == QLatin1String("other bytes") ? harness.server.signatureFor(bytes + ' ')
        : signature == QLatin1String("not base64")  ? QByteArray("not a signature!")
                                                    : QByteArray();
    harness.publish(index, std::nullopt, signatureFile);

    runTask(harness.cubit->checkUpdateNeed());
    const UpdateState& checked = harness.cubit->state();
    QCOMPARE(checked.status, UpdateStatus::success);
    QCOMPARE(checked.isUpdateSecured, secured);
    QCOMPARE(checked.isUpdateRequired, secured);
    QCOMPARE(checked.versionConfigEntity->versions.stable.size(), 1);

    runTask(harness.cubit->installVersion(checked.versionConfigEntity->versions.stable.at(0)));

    const UpdateState& state = harness.cubit->state();
    const QDir install(harness.root.filePath(QStringLiteral("install")));
    if (error.isEmpty()) {
        QCOMPARE(state.operationStatus, UpdateOperationStatus::readyToRestart);
        QVERIFY(install.exists(QStringLiteral("_update_staging/halvory")));
        return;
    }
    QCOMPARE(state.operationStatus, UpdateOperationStatus::failure);
    QCOMPARE(state.updateError.value_or(QString()), error);
    QCOMPARE(harness.server.hits(QStringLiteral("/corvane_halvory/bundles/b.zip")), 0);
    QVERIFY(!install.exists(QStringLiteral("_update_staging")));
    QVERIFY(!harness.cubit->pendingRestartScript());
}

void TstUpdateSecurity::linkChains_data()
{
    QTest::addColumn<Entries>("entries");

    const ZipFixtureEntry ok{QStringLiteral("ok.txt"), "ok"};
    QTest::newRow("l -> ., l/l/l/l/x -> ../../../.., x/f")
        << Entries{{QStringLiteral("l"), ".", K::Link},
                   {QStringLiteral("l/l/l/l/x"), "../../../..", K::Link},
                   {QStringLiteral("x/escaped.txt"), "evil"},
                   ok};
    QTest::newRow("a -> ., a/b -> .., b/f")
        << Entries{{QStringLiteral("a"), ".", K::Link},
                   {QStringLiteral("a/b"), "..", K::Link},
                   {QStringLiteral("b/escaped.txt"), "evil"},
                   ok};
    QTest::newRow("a later link turns an earlier one outward")
        << Entries{{QStringLiteral("d/"), {}, K::Folder},
                   {QStringLiteral("d/e"), "c/../..", K::Link},
                   {QStringLiteral("d/c"), ".", K::Link},
                   ok};
    QTest::newRow("a file written through a link to a folder")
        << Entries{{QStringLiteral("up"), "..", K::Link}, {QStringLiteral("up/escaped.txt"), "evil"}, ok};
}

// The unpack folder lies four levels below the test's own folder, so a
// climb that gets out lands where the test sees it.
void TstUpdateSecurity::linkChains()
{
    QFETCH(Entries, entries);

    QTemporaryDir parent;
    const QString archive = parent.filePath(QStringLiteral("archive.zip"));
    QVERIFY(writeZip(archive, entries));
    const QString folder = parent.filePath(QStringLiteral("a/b/c/bundle"));
    QVERIFY(QDir().mkpath(folder));

    runTask(ZipExtractor().extract(archive, folder));

    for (const QString& path : walk(parent.path())) {
        QVERIFY2(path == QLatin1String("archive.zip") || QStringLiteral("a/b/c/bundle/").startsWith(path + QLatin1Char('/'))
                     || path.startsWith(QLatin1String("a/b/c/bundle/")),
                 qPrintable(QStringLiteral("written outside the unpack folder: ") + path));
    }
    QVERIFY(QFile::exists(folder + QStringLiteral("/ok.txt")));
    const QString physicalFolder = QFileInfo(folder).canonicalFilePath();
    for (const QString& path : walk(folder)) {
        const QFileInfo info(folder + QLatin1Char('/') + path);
        if (!info.isSymLink())
            continue;
        const QString target = physicalTarget(info.filePath());
        QVERIFY2(target == physicalFolder || target.startsWith(physicalFolder + QLatin1Char('/')),
                 qPrintable(path + QStringLiteral(" leads to ") + target));
    }
}

QTEST_GUILESS_MAIN(TstUpdateSecurity)
#include "tst_update_security.moc"
