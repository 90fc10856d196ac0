/*
 * Runs a DownloadFilesCubit against a local dev server and a temporary folder, then checks both
 * the state it reports and the bytes on disk. init() builds the chain anew for each test: token
 * storage, fetcher, service, cubit. A test usually uploads a file, hands the returned link to the
 * cubit and reads state(). The lambdas in that chain read m_organization and m_folder when called,
 * so assigning m_organization in mid-test switches the organization. downloadFile() is awaited
 * with runTask, while download() only starts the work and is followed by polling.
 */
#include "features/download_files/download_files_cubit.h"

#include "devserver/endpoints/media_fixtures.h"
#include "devserver/endpoints/upload_store.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/download_files/download_file_naming.h"
#include "services/download_files/download_files_service.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/debug_hook_recorder.h"
#include "support/dev_server_fixture.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using devserver::MediaFixtures;
using devserver::UploadStore;

namespace {

// A file that cannot be opened reads as "<missing>" and not as empty bytes, so a failed comparison
// tells an absent file from an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Downloads into an injected folder: names cleaned and never overwriting,
// entries per organization and link, failures that only fail their entry.
class TstDownloadFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServerFixture> m_server;
    // The download folder. It removes itself from disk when reset, so files of one test cannot
    // change the numbering of names in the next.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::shared_ptr<SecureTokenStorage> m_storage;
    std::shared_ptr<DownloadFilesCubit> m_cubit;
    // Read through lambdas by the fetcher and the cubit. Tests assign it to switch organization or
    // to take the base URL away.
    DownloadFilesCubit::Organization m_organization;
    // Paths the cubit passed to its open callback, in order. Nothing is really opened.
    QStringList m_opened;

    // Adds the attachment directly to the store of the in-process server, owned by the demo user,
    // and returns the relative link that the cubit takes as its href.
    QString upload(const QString& name, const QByteArray& data)
    {
        const auto& attachment = UploadStore::of(*m_server->server).addAttachment(m_server->demoUser->id, name, data, {});
        return QStringLiteral("/user_uploads/") + attachment.pathId;
    }

    const DownloadFilesState& state() const { return m_cubit->state(); }

private Q_SLOTS:
    // Each row follows one link through two steps: href to the decoded name, and that name to the
    // one used on disk. For "report.final.PDF" the split is at the last dot, so the base
    // "report.final" stays and only "PDF" is lower-cased.
    void naming_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");

        QTest::newRow("inner dot kept, extension lower-cased")
            << "/user_uploads/1/ab/c/report.final.PDF" << "report.final.PDF" << "report.final.pdf";
        QTest::newRow("percent-decoded") << "/user_uploads/1/ab/c/my%20notes.txt" << "my notes.txt" << "my notes.txt";
        QTest::newRow("no extension") << "/user_uploads/1/ab/c/LICENSE" << "LICENSE" << "LICENSE";
        QTest::newRow("leading dot") << "/user_uploads/1/ab/c/.env" << ".env" << ".env.env";
        // All four characters of the base are dropped, which leaves it empty. The fallback name
        // replaces the base alone, so the extension survives.
        QTest::newRow("only forbidden characters")
            << "/user_uploads/1/ab/c/%3A%2A%3F%7C.pdf" << ":*?|.pdf" << "downloaded_file.pdf";
        QTest::newRow("two dots") << "/user_uploads/1/ab/c/.." << ".." << "downloaded_file";
        QTest::newRow("three dots") << "/user_uploads/1/ab/c/..." << "..." << "downloaded_file";
        QTest::newRow("slash in the extension stays in the folder")
            << "/user_uploads/1/ab/c/x.%2Fsub%2Ff" << "x./sub/f" << "x.subf";
        // Dots are kept and slashes dropped: "../../evil" becomes "....evil", a plain name inside
        // the folder.
        QTest::newRow("climbing base name") << "/user_uploads/1/ab/c/..%2F..%2Fevil.sh" << "../../evil.sh" << "....evil.sh";
    }

    // Comparing absolutePath() with the folder is what shows that no name, however built, leads
    // out of it; the file name alone would not.
    void naming()
    {
        QFETCH(QString, href);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        QCOMPARE(DownloadFileNaming::fileNameOfLink(href), shown);
        const QString folder = QStringLiteral("/tmp/downloads-here");
        const QString path = DownloadFilesService::targetPath(folder, shown, 0);
        QCOMPARE(QFileInfo(path).fileName(), saved);
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
    }

    // Extensions are passed without their dot. An empty one and "exe" both end at the generic
    // octet-stream type.
    void mimeTypes()
    {
        QCOMPARE(DownloadFileNaming::resolveMimeType(QStringLiteral("pdf")), QStringLiteral("application/pdf"));
        QCOMPARE(DownloadFileNaming::resolveMimeType(QStringLiteral("jpeg")), QStringLiteral("image/jpeg"));
        QCOMPARE(DownloadFileNaming::resolveMimeType(QString()), QStringLiteral("application/octet-stream"));
        QCOMPARE(DownloadFileNaming::resolveMimeType(QStringLiteral("exe")), QStringLiteral("application/octet-stream"));
    }

    void init()
    {
        m_server = std::make_unique<DevServerFixture>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_storage = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
        m_organization = {1, m_server->url()};
        // The token is stored under the same URL that the fetcher's lambda returns as base URL. If
        // the two differed, the fetcher would find no credentials for its requests.
        runTask(m_storage->saveToken(m_server->url(), QString::fromLatin1(DevServerFixture::demoEmail),
                                     m_server->demoUser->apiKey));
        auto fetcher = std::make_shared<AuthorizedFetcher>(m_storage, [this] { return m_organization.baseUrl; });
        auto service = std::make_shared<DownloadFilesService>(fetcher, [this] { return m_folder->path(); });
        m_opened.clear();
        m_cubit = std::make_shared<DownloadFilesCubit>(
            service, [this] { return m_organization; },
            [this](const QString& path) {
                m_opened << path;
                return true;
            });
    }

    // The cubit goes first, because the lambdas behind it dereference m_folder and must not run
    // once that is reset.
    void cleanup()
    {
        m_cubit.reset();
        m_server.reset();
        m_folder.reset();
    }

    void savesWithoutOverwriting()
    {
        // Takes the wanted name in advance, so the download has to fall back to a numbered one.
        QFile existing(m_folder->filePath(QStringLiteral("report.pdf")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("mine");
        existing.close();
        const QString href = upload(QStringLiteral("report.pdf"), "server bytes");
        runTask(m_cubit->downloadFile(href));
        QCOMPARE(state().files.size(), 1);
        const DownloadFileEntity entry = state().files.first();
        QVERIFY(entry.isFinished());
        // The number goes between base and extension, so the file keeps its type.
        QCOMPARE(entry.filePath, m_folder->filePath(QStringLiteral("report (1).pdf")));
        QCOMPARE(readFile(entry.filePath), QByteArray("server bytes"));
        QCOMPARE(readFile(existing.fileName()), QByteArray("mine"));
        QVERIFY(state().isFinished);
        // Nothing but the two files: the temporary name is gone.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        m_cubit->openFile(entry.filePath);
        // An empty path never reaches the callback: m_opened still holds just the one real path.
        m_cubit->openFile(QString());
        QCOMPARE(m_opened, QStringList{entry.filePath});
    }

    // Asking again for a link that is already downloaded adds no entry and sends nothing; it only
    // raises the tick from 0 to 1. The request count is compared with its value after the first
    // download, so it does not matter how many requests one download takes.
    void duplicateRequestOnlyTicks()
    {
        const QString href = upload(QStringLiteral("a.txt"), "a");
        runTask(m_cubit->downloadFile(href));
        const qsizetype requests = m_server->server->requestsTo(href).size();
        runTask(m_cubit->downloadFile(href));
        QCOMPARE(state().files.size(), 1);
        QCOMPARE(state().duplicateRequestTick, 1);
        QCOMPARE(m_server->server->requestsTo(href).size(), requests);
    }

    // The first body is 200,000 bytes and the second a single one, so the second may well complete
    // first. The entries must still stand in the order of the calls.
    void twoDownloadsEndInRequestOrder()
    {
        const QString first = upload(QStringLiteral("one.txt"), QByteArray(200'000, 'x'));
        const QString second = upload(QStringLiteral("two.txt"), "2");
        QSignalSpy changes(m_cubit.get(), &CubitBase::stateChanged);
        m_cubit->download(first);
        m_cubit->download(second);
        QCOMPARE(state().isFinished, false);
        // The size is tested first, since at() on a list that is still too short would assert.
        QTRY_VERIFY(state().files.size() == 2 && state().files.at(0).isFinished() && state().files.at(1).isFinished());
        QCOMPARE(state().files.at(0).fileName, QStringLiteral("one.txt"));
        QCOMPARE(state().files.at(1).fileName, QStringLiteral("two.txt"));
        QCOMPARE(readFile(state().files.at(0).filePath).size(), 200'000);
        QVERIFY(state().isFinished);
    }

    void oneLinkInTwoOrganizationsIsTwoEntries()
    {
        const QString href = upload(QStringLiteral("same.txt"), "org one");
        runTask(m_cubit->downloadFile(href));
        DevServerFixture other;
        // No token was stored for this second server, so the same path is put among its public
        // files, with other bytes to tell the two downloads apart.
        MediaFixtures::of(*other.server).publicFiles.insert(href, "org two");
        m_organization = {2, other.url()};
        runTask(m_cubit->downloadFile(href));
        QCOMPARE(state().files.size(), 2);
        QCOMPARE(state().duplicateRequestTick, 0);
        QCOMPARE(readFile(state().files.at(0).filePath), QByteArray("org one"));
        QCOMPARE(readFile(state().files.at(1).filePath), QByteArray("org two"));
        // Both organizations save into one folder, so the second copy gets the numbered name.
        QCOMPARE(state().files.at(1).filePath, m_folder->filePath(QStringLiteral("same (1).txt")));
    }

    void refusedFileFailsOnlyItsEntryAndRetries()
    {
        // Has to exist before the download starts, or the failure report would not be collected.
        DebugHookRecorder hook;
        const QString href = upload(QStringLiteral("secret.pdf"), "content");
        MediaFixtures::of(*m_server->server).forbidden.insert(href);
        runTask(m_cubit->downloadFile(href));
        QCOMPARE(state().files.size(), 1);
        QVERIFY(state().files.first().isFailed());
        // A failed entry counts as ended too, so the whole list is finished.
        QVERIFY(state().isFinished);
        QCOMPARE(hook.reports().size(), 1);
        // Still signed in: the credentials are where they were.
        QVERIFY(runTask(m_storage->getToken(m_server->url())).has_value());
        // Hidden files are counted as well, so a leftover temporary file would show up here.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        // With the link served again, the same request reuses the failed entry: still one row, and
        // no duplicate tick, because a failure does not count as already downloaded.
        MediaFixtures::of(*m_server->server).forbidden.clear();
        runTask(m_cubit->downloadFile(href));
        QCOMPARE(state().files.size(), 1);
        QVERIFY(state().files.first().isFinished());
        QCOMPARE(state().duplicateRequestTick, 0);
        QCOMPARE(readFile(state().files.first().filePath), QByteArray("content"));
    }

    // A large body arrives in pieces: the entry reports its progress while
    // it runs, and the file gets its name once complete.
    void slowBodyStreamsToDiskWithProgress()
    {
        const QString href = QStringLiteral("/user_uploads/1/ab/slow/big.bin");
        const QByteArray data(256 * 1024, 'z');
        MediaFixtures::of(*m_server->server).slowFiles.insert(href, {data, 16 * 1024, 50});
        m_cubit->download(href);
        // Waits for a moment in the middle: at least 96 KiB of the 256 KiB received, but not all
        // of it. The emptiness check comes first because first() needs an entry.
        QTRY_VERIFY(!state().files.isEmpty() && state().files.first().receivedBytes >= 96 * 1024
                    && state().files.first().receivedBytes < data.size());
        QVERIFY(state().files.first().isDownloading());
        QCOMPARE(state().files.first().totalBytes, qint64(data.size()));
        QCOMPARE(state().isFinished, false);
        QTRY_VERIFY(state().files.first().isFinished());
        QCOMPARE(readFile(state().files.first().filePath), data);
        QCOMPARE(QFileInfo(state().files.first().filePath).fileName(), QStringLiteral("big.bin"));
    }

    // Without a base URL the request still gets its entry, which then fails, and the reason goes
    // to the debug hook. The descriptions are joined so that the text is found in whichever report
    // carries it.
    void noBaseUrlFails()
    {
        m_organization = {1, QString()};
        DebugHookRecorder hook;
        runTask(m_cubit->downloadFile(QStringLiteral("/user_uploads/1/a/b/c.txt")));
        QVERIFY(state().files.first().isFailed());
        QVERIFY(hook.descriptions().join(QLatin1Char('\n')).contains(QLatin1String("Base URL is not set.")));
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include after it is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstDownloadFiles)
#include "tst_download_files.moc"
