// File upload: one multipart request up to 15 MiB, tus above it, against
// the devserver with real files in a temporary folder.
#include "chat_server_fixture.h"

#include "core/config/app_constants.h"
#include "core/errors/app_error.h"
#include "core/errors/http_exception.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/messages/tus/memory_chunk_reader.h"
#include "data/messages/tus/tus_client.h"
#include "devserver/endpoints/upload_store.h"
#include "domain/messages/entities/editing_attachment.h"
#include "domain/messages/entities/uploading_file_entity.h"
#include "domain/messages/usecases/upload_file_use_case.h"
#include "core/logger/app_logger.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/http_test_helpers.h"
#include "support/task_helpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using devserver::UploadStore;

namespace {

constexpr qint64 MiB = 1024 * 1024;
// The limit is inclusive: 15728640 bytes still go in one request, and 15728641 go by tus.
constexpr qint64 oneRequestLimit = 15 * MiB;

// How many handles of this process point at the file (Linux /proc).
int openHandlesTo(const QString& path)
{
    // The path is resolved first because the links under /proc hold resolved paths. A temporary
    // folder reached through a symlink would otherwise never match.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QFileInfoList links = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& link : links) {
        if (link.symLinkTarget() == target)
            ++count;
    }
    return count;
}

// Hashes from the offset to the end of the file, since addData reads the device from its current
// position. The resume test uses this to hash only the part that was sent. A file that can't be
// opened or positioned gives an empty result, not a hash.
QByteArray sha256OfFile(const QString& path, qint64 from = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// What one upload left behind. After success the response is set and the error is empty; after a
// caught failure it is the other way round. Each progress pair is bytes sent, then total, in the
// order reported.
struct Outcome {
    std::optional<UploadFileResponseEntity> response;
    QString error;
    std::optional<HttpException::Type> httpType;
    std::optional<int> status;
    QList<QPair<qint64, qint64>> progress;
};

} // namespace

class TestUploadFile : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatServerFixture> m_chat;
    // Holds the files a test makes and deletes them when it is destroyed, so tests need no removal
    // code of their own.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Belongs to the current server, so it can be used only between init() and cleanup(). Faults
    // set on it end with that server.
    UploadStore& store() { return UploadStore::of(m_chat->server()); }

    // Sets the length without writing any data, so a 15 MiB file costs almost nothing to make. It
    // reads back as zeros, which means its hash can't show chunks sent in the wrong order; tests
    // that care about this use patternFile. A failure here aborts the whole test program.
    QString sparseFile(const QString& name, qint64 size)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            qFatal("cannot make the test file");
        return path;
    }

    // Fills the file with random bytes, so a chunk that is lost, repeated or misplaced changes the
    // hash. Data is written in 1 MiB blocks and the last write is clipped: for a size of 1000
    // there is one pass, which writes 1000 bytes.
    QString patternFile(const QString& name, qint64 size)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make the test file");
        QByteArray block(MiB, Qt::Uninitialized);
        for (qint64 written = 0; written < size; written += block.size()) {
            // fillRange counts 32-bit words and not bytes, hence the division by 4: 1048576 bytes
            // are 262144 words.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block.constData(), std::min<qint64>(block.size(), size - written));
        }
        return path;
    }

    // Runs an upload through the use case, repository and data source, and turns the two expected
    // kinds of failure into an Outcome, so tests can check errors as plain values. Without a
    // client it uses the signed-in one of the fixture. Exceptions of other types pass through to
    // the test.
    Outcome upload(const PickedFile& file, std::shared_ptr<HttpCancelToken> token = {},
                   std::shared_ptr<HttpClient> client = {}, int timeoutMs = 30000)
    {
        auto dataSource = std::make_shared<MessagesDataSourceImpl>(client ? client : m_chat->client);
        UploadFileUseCase useCase(std::make_shared<MessagesRepositoryImpl>(dataSource, nullptr));
        if (!token)
            token = std::make_shared<HttpCancelToken>();
        Outcome outcome;
        // Holds a reference to the local outcome, so it must not be called once this function has
        // returned.
        auto onProgress = [&outcome](qint64 sent, qint64 total) { outcome.progress.append({sent, total}); };
        try {
            outcome.response = runTask(useCase(UploadFileRequestEntity{file}, token, onProgress), timeoutMs);
        } catch (const HttpException& error) {
            // Only this branch fills the type and the status. After an AppError both stay unset,
            // so a test can tell a failed request from an error raised by the upload logic.
            outcome.error = error.message();
            outcome.httpType = error.type();
            outcome.status = error.status();
        } catch (const AppError& error) {
            outcome.error = error.message();
        }
        QTest::qWait(20);  // let replies be deleted
        return outcome;
    }

    // Returns the PATCH requests of the newest tus upload as pairs of offset and byte count. Ids
    // are a letter and a number, such as t1, and the number is compared as an integer because as
    // text t10 would sort before t9. Without an upload the list is empty.
    QList<QPair<qint64, qint64>> patchesOfLastTus()
    {
        QString lastId;
        for (auto it = store().tusUploads().begin(); it != store().tusUploads().end(); ++it) {
            if (lastId.isEmpty() || it.key().mid(1).toInt() > lastId.mid(1).toInt())
                lastId = it.key();
        }
        return lastId.isEmpty() ? QList<QPair<qint64, qint64>>() : store().tusUploads().value(lastId).patches;
    }

    // Matches the end of the path, so the API prefix in front doesn't matter. For the same reason
    // "/tus" counts the creating request but not those to "/tus/t1".
    int requestsTo(const QString& path, const QByteArray& method)
    {
        int count = 0;
        for (const auto& request : m_chat->server().requestLog()) {
            if (request.method == method && request.path().endsWith(path.toUtf8()))
                ++count;
        }
        return count;
    }

private Q_SLOTS:
    // Qt Test calls this before each data row, not just each test function. Every row therefore
    // starts with a fresh server, an empty request log and an empty folder, and the first tus
    // upload gets the id t1 again.
    void init()
    {
        m_chat = std::make_unique<ChatServerFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        m_chat.reset();
        m_dir.reset();
    }

    // The rows sit on both sides of the limit, where an off-by-one in the comparison would show.
    // The empty file must still make a proper single request.
    void sizeChoosesTheWay_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("viaTus");
        QTest::newRow("empty file") << qint64(0) << false;
        QTest::newRow("exactly 15 MiB") << oneRequestLimit << false;
        QTest::newRow("one byte more") << oneRequestLimit + 1 << true;
    }
    void sizeChoosesTheWay()
    {
        QFETCH(qint64, size);
        QFETCH(bool, viaTus);
        const QString path = sparseFile(QStringLiteral("report.pdf"), size);
        const Outcome outcome = upload(PickedFile::fromPath(path));
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        // Both counts are checked, so an upload that tried one way and then fell back to the other
        // would fail.
        QCOMPARE(requestsTo(QStringLiteral("/user_uploads"), "POST"), viaTus ? 0 : 1);
        QCOMPARE(requestsTo(QStringLiteral("/tus"), "POST"), viaTus ? 1 : 0);
        QCOMPARE(outcome.response->filename, QStringLiteral("report.pdf"));
        QVERIFY(outcome.response->url.startsWith(QStringLiteral("/user_uploads/")));
        // Drops the 14 characters of "/user_uploads/", which leaves the path id the store looks
        // attachments up by.
        const auto* stored = store().attachmentByPath(outcome.response->url.mid(14));
        QVERIFY(stored);
        QCOMPARE(stored->size, size);
        QCOMPARE(stored->sha256, sha256OfFile(path));
        // A file of no bytes may finish without a single report. Any other size must report at
        // least once.
        QVERIFY(!outcome.progress.isEmpty() || size == 0);
        // The last report is compared with its own total, not with the file size.
        if (!outcome.progress.isEmpty())
            QCOMPARE(outcome.progress.last().first, outcome.progress.last().second);
        // A handle left open would keep the file's disk space in use after deletion, so tests with
        // a file on disk end with this check, the failing and cancelled uploads included.
        QCOMPARE(openHandlesTo(path), 0);
    }

    void uploadedFileIsServedToSignedInUsers()
    {
        const QString path = patternFile(QStringLiteral("notes.txt"), 1000);
        const Outcome outcome = upload(PickedFile::fromPath(path));
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        const HttpResponse served = runTask(m_chat->client->get(m_chat->fixture.url() + outcome.response->url));
        QCOMPARE(QCryptographicHash::hash(served.body, QCryptographicHash::Sha256), sha256OfFile(path));
        // A bare client without the fixture's sign-in. The 401 shows that knowing the URL is not
        // enough to fetch the file.
        HttpClient anonymous;
        QCOMPARE(httpFailure(anonymous.get(m_chat->fixture.url() + outcome.response->url))->status(), 401);
    }

    void multipartFileNameIsSanitizedAndUtf8Kept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("received");
        QTest::newRow("utf-8") << QStringLiteral("Отчёт за май.txt") << QStringLiteral("Отчёт за май.txt");
        // A line break would end the header line of the part early and turn the rest of the name
        // into a header. Only CR and LF are dropped; the text after them stays in the name.
        QTest::newRow("line breaks") << QStringLiteral("a\r\nX-Evil: 1.txt") << QStringLiteral("aX-Evil: 1.txt");
    }
    void multipartFileNameIsSanitizedAndUtf8Kept()
    {
        QFETCH(QString, name);
        QFETCH(QString, received);
        // Built from bytes with no path, so the size has to be set by hand to match the five bytes
        // of the contents.
        PickedFile file;
        file.name = name;
        file.contents = QByteArray("hello");
        file.size = 5;
        const Outcome outcome = upload(file);
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        QCOMPARE(store().attachments().last().name, received);
        QCOMPARE(store().attachments().last().data, QByteArray("hello"));
    }

    // Checks the chunk size, the progress reports and the headers of the creating request in one
    // upload. Chunks are 5 MiB, so 12 MiB splits into 5, 5 and 2.
    void twelveMiBGoesInThreeChunks()
    {
        const QString path = patternFile(QStringLiteral("big.bin"), 12 * MiB);
        store().headOffsetOverride.reset();
        // Below the one-request limit, so the resumable way is driven directly.
        TusClient tus(m_chat->client);
        QList<QPair<qint64, qint64>> progress;
        const UploadFileResponseDto reply = runTask(tus.upload(
            PickedFile::fromPath(path), std::make_shared<HttpCancelToken>(),
            [&progress](qint64 sent, qint64 total) { progress.append({sent, total}); }));
        // Pairs of offset and length. Each offset is the sum of the lengths before it, so there is
        // no gap or overlap.
        const QList<QPair<qint64, qint64>> expected{{0, 5 * MiB}, {5 * MiB, 5 * MiB}, {10 * MiB, 2 * MiB}};
        QCOMPARE(patchesOfLastTus(), expected);
        // The reports after each chunk, in order, each with the total.
        QList<qint64> afterChunks;
        for (const auto& [sent, total] : progress) {
            QCOMPARE(total, 12 * MiB);
            // Reports may also come in the middle of a chunk, and those are skipped. A report of 0
            // bytes passes the filter too, which is why the check below asks for contained values
            // and not for an exact list.
            if (sent % (5 * MiB) == 0 || sent == 12 * MiB)
                afterChunks.append(sent);
        }
        QVERIFY(afterChunks.contains(5 * MiB) && afterChunks.contains(10 * MiB));
        QCOMPARE(progress.last().first, 12 * MiB);
        // Equal neighbours are allowed, but the count must not go back, or a progress bar would
        // jump.
        for (qsizetype i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i].first >= progress[i - 1].first);
        const auto* stored = store().attachmentByPath(reply.url.mid(14));
        QVERIFY(stored);
        QCOMPARE(stored->sha256, sha256OfFile(path));
        QCOMPARE(reply.result, QStringLiteral("success"));
        QCOMPARE(openHandlesTo(path), 0);
        // The first request to this path is the one that creates the upload. It carries the total
        // length, so the server knows when the last chunk has arrived.
        const auto create = m_chat->server().requestsTo(QStringLiteral("/tus")).first();
        QCOMPARE(create.header("Tus-Resumable"), QByteArray("1.0.0"));
        QCOMPARE(create.header("Upload-Length"), QByteArray::number(12 * MiB));
        // The tus protocol wants metadata values in Base64. This name leads to no type entry.
        QCOMPARE(create.header("Upload-Metadata"), QByteArray("filename YmlnLmJpbg=="));
    }

    void resumesFromTheServersOffset_data()
    {
        QTest::addColumn<qint64>("preset");
        QTest::addColumn<int>("patches");
        // From 5 MiB, the remaining 11 MiB go as 5, 5 and 1.
        QTest::newRow("from 5 MiB") << 5 * MiB << 3;
        // Chunks start at the reported offset and are not aligned to multiples of 5 MiB. After 3
        // bytes, 16777213 remain: three full chunks and a fourth of 1048573 bytes.
        QTest::newRow("odd offset") << qint64(3) << 4;
        // The server already has everything, so no PATCH may be sent, yet the upload must still
        // end with a response.
        QTest::newRow("already complete") << 16 * MiB << 0;
    }
    void resumesFromTheServersOffset()
    {
        QFETCH(qint64, preset);
        QFETCH(int, patches);
        const QString path = patternFile(QStringLiteral("resume.bin"), 16 * MiB);
        // Makes the server report this offset for the new upload, as if that many bytes had
        // arrived before.
        store().presetOffset = preset;
        const Outcome outcome = upload(PickedFile::fromPath(path));
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        const auto taken = patchesOfLastTus();
        QCOMPARE(taken.size(), patches);
        if (patches > 0) {
            QCOMPARE(taken.first().first, preset);
            // The store holds only the bytes it was really sent, so the hash is compared with that
            // of the file from the preset on.
            QCOMPARE(store().attachments().last().sha256, sha256OfFile(path, preset));
        }
        // The attachment list is asked exactly once, even when no chunk was sent, because the
        // final URL is looked up there.
        QCOMPARE(requestsTo(QStringLiteral("/attachments"), "GET"), 1);
    }

    void locationForms_data()
    {
        // The enum travels as an int and is cast back in the test. An empty error means the upload
        // must succeed.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("error");
        QTest::newRow("absolute path") << int(UploadStore::LocationForm::AbsolutePath) << QString();
        QTest::newRow("absolute url") << int(UploadStore::LocationForm::AbsoluteUrl) << QString();
        QTest::newRow("relative reference") << int(UploadStore::LocationForm::Relative) << QString();
        QTest::newRow("missing") << int(UploadStore::LocationForm::Missing)
                                 << QStringLiteral("TUS: Location header is missing");
    }
    void locationForms()
    {
        QFETCH(int, form);
        QFETCH(QString, error);
        const QString path = sparseFile(QStringLiteral("loc.bin"), oneRequestLimit + 1);
        store().locationForm = UploadStore::LocationForm(form);
        const Outcome outcome = upload(PickedFile::fromPath(path));
        QCOMPARE(outcome.error, error);
        QCOMPARE(openHandlesTo(path), 0);
        // The three valid forms must lead to the same address. The file of 15 MiB and one byte
        // takes chunks of 5, 5 and 5 MiB and a last one of a single byte.
        if (error.isEmpty())
            QCOMPARE(m_chat->server().requestsTo(QStringLiteral("/tus/t1")).size(), 1 + 4);  // HEAD, 4 PATCHes
    }

    void worksUnderAWebLogin()
    {
        // A client signed in by a web session: every call goes under "/json".
        const devserver::Session session = m_chat->organization().createSession(m_chat->demoId);
        // The client gets its address from the preferences and its session from the token storage,
        // so both are filled here in place of the fixture's own sign-in.
        auto preferences = std::make_shared<MemoryPreferencesStore>();
        preferences->setString(QStringLiteral("baseUrl"), m_chat->fixture.url());
        auto storage = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
        runTask(storage->saveSessionIdCookie(m_chat->fixture.url(), session.sessionId));
        runTask(storage->saveCsrfTokenCookie(m_chat->fixture.url(), session.csrfToken));
        auto logger = std::make_shared<AppLogger>();
        auto client = HttpClientFactory(logger, std::make_shared<LogoutHook>()).buildShared(preferences, storage);
        QList<LogRecord> logged;
        connect(logger.get(), &AppLogger::recordAdded, this, [&logged](const LogRecord& record) { logged << record; });
        // A relative Location has to be resolved against the address of the creating request. This
        // form would show a lost "/json" prefix, as the next requests would go to another path.
        store().locationForm = UploadStore::LocationForm::Relative;
        const QString path = patternFile(QStringLiteral("web.bin"), oneRequestLimit + 10);
        const Outcome outcome = upload(PickedFile::fromPath(path), {}, client);
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        // One HEAD and four PATCHes again: three chunks of 5 MiB and one of 10 bytes.
        QCOMPARE(m_chat->server().requestsTo(QStringLiteral("/json/tus/t1")).size(), 1 + 4);
        QCOMPARE(store().attachments().last().sha256, sha256OfFile(path));
        // Upload bodies never reach the log.
        QVERIFY(!logged.isEmpty());
        // The bound catches the 5 MiB chunks. The last chunk has only 10 bytes and would fit below
        // it, so the check depends on the file being large.
        for (const LogRecord& record : std::as_const(logged))
            QVERIFY2(record.body.size() < 1024, qPrintable(record.message));
        // A file is no API reply: it may weigh more than one.
        HttpRequestOptions whole;
        // Set to exactly the file size, which also shows that a body equal to the limit is
        // accepted.
        whole.maxBodyBytes = oneRequestLimit + 10;
        const HttpResponse served = runTask(client->get(m_chat->fixture.url() + outcome.response->url, {}, whole));
        QCOMPARE(served.body.size(), oneRequestLimit + 10);
    }

    void partiallyAcceptedChunkContinues()
    {
        const QString path = patternFile(QStringLiteral("partial.bin"), oneRequestLimit + 100);
        // The server keeps only 1000 bytes of a chunk and says so in its reply.
        store().acceptPartialBytes = 1000;
        const Outcome outcome = upload(PickedFile::fromPath(path));
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        // The second PATCH must start at 1000, the offset the server answered with, and not at 5
        // MiB, where the first chunk ended on the client's side. Otherwise the stored file would
        // have a hole.
        QCOMPARE(patchesOfLastTus().at(1).first, qint64(1000));
        QCOMPARE(store().attachments().last().sha256, sha256OfFile(path));
    }

    // A chunk whose reply is lost goes on from the server's offset: cut off
    // after part of it arrived, refused once by a server error, disputed.
    void lostChunkReplyResumesFromTheServersOffset_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("cut off mid-chunk") << QStringLiteral("cut");
        QTest::newRow("cut off twice in a row") << QStringLiteral("cut-twice");
        // The numeric names serve as both label and status code, since the test converts them with
        // toInt().
        QTest::newRow("one 500") << QStringLiteral("500");
        QTest::newRow("one 409") << QStringLiteral("409");
    }
    void lostChunkReplyResumesFromTheServersOffset()
    {
        QFETCH(QString, fault);
        const QString path = patternFile(QStringLiteral("resume.bin"), oneRequestLimit + 3 * 1024 * 1024);
        // Counts PATCH requests as they arrive, retries included, so a fault can be tied to the
        // first or second try.
        int patches = 0;
        // Decided as each PATCH arrives, before the server handles it.
        const QMetaObject::Connection hook = connect(
            &m_chat->server(), &DevServer::requestArrived, this, [&](const DevServer::LoggedRequest& request) {
                // The creating request, the HEAD and the attachment query also arrive here and
                // must not use up the count.
                if (request.method != "PATCH")
                    return;
                ++patches;
                if (fault == QLatin1String("cut") && patches == 1)
                    store().dropAfterPartialBytes = 1024 * 1024;
                // Cuts the first two tries after 1 MiB each. The retry itself is lost as well, so
                // the upload has to ask for the offset and continue more than once.
                if (fault == QLatin1String("cut-twice") && patches <= 2)
                    store().dropAfterPartialBytes = 1024 * 1024;
                // Refuses just the first PATCH, on the path of that very upload, with the status
                // taken from the row name. Later requests to it are handled normally.
                if (!fault.startsWith(QLatin1String("cut")) && patches == 1)
                    m_chat->server().failNext(QString::fromLatin1(request.path()), 1, fault.toInt(),
                                              {{"result", "error"}, {"msg", "Injected"}});
            });
        const Outcome outcome = upload(PickedFile::fromPath(path));
        // The hook captures local variables by reference, while the server and this object outlive
        // the function. It has to be removed before those locals go out of scope.
        disconnect(hook);
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        // Equal hashes show that the bytes received before the cut were neither sent into the file
        // twice nor skipped.
        QCOMPARE(store().attachments().last().sha256, sha256OfFile(path));
        QCOMPARE(openHandlesTo(path), 0);
    }

    void bytesAndPathTogether()
    {
        // The size test uses the file on disk; the chunks come from the bytes.
        PickedFile file = PickedFile::fromPath(sparseFile(QStringLiteral("both.bin"), oneRequestLimit + 1));
        // The file on disk is one byte above the limit, which selects tus, although these three
        // bytes alone would fit in one request.
        file.contents = QByteArray("abc");
        const Outcome outcome = upload(file);
        QVERIFY2(outcome.response, qPrintable(outcome.error));
        // A single PATCH at offset 0 with 3 bytes: the length sent follows the contents, not the
        // 15728641 bytes on disk.
        const QList<QPair<qint64, qint64>> expected{{0, 3}};
        QCOMPARE(patchesOfLastTus(), expected);
        QCOMPARE(store().attachments().last().data, QByteArray("abc"));
    }

    void neitherPathNorBytesFailsBeforeSending()
    {
        PickedFile file;
        file.name = QStringLiteral("ghost.txt");
        const Outcome outcome = upload(file);
        QVERIFY(!outcome.response);
        QVERIFY(!outcome.error.isEmpty());
        // The empty log shows that the failure came from the local check and not from a refused
        // request.
        QCOMPARE(m_chat->server().requestLog().size(), 0);
    }

    // An empty error means the text is not compared and only has to be present. A status of 0
    // means the status is not compared.
    void tusFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("status");
        QTest::newRow("non-numeric Upload-Offset") << QStringLiteral("offset-abc") << QStringLiteral("TUS: Upload-Offset is not a number: abc") << 0;
        QTest::newRow("PATCH 409") << QStringLiteral("patch-409") << QStringLiteral("") << 409;
        QTest::newRow("PATCH 500") << QStringLiteral("patch-500") << QStringLiteral("") << 500;
        QTest::newRow("dropped mid-PATCH") << QStringLiteral("drop") << QStringLiteral("") << 0;
        QTest::newRow("not in attachments") << QStringLiteral("no-attachment") << QStringLiteral("TUS: uploaded file not found in attachments") << 0;
        QTest::newRow("attachments reply not a list") << QStringLiteral("bad-attachments") << QStringLiteral("") << 0;
    }
    void tusFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(int, status);
        const QString path = sparseFile(QStringLiteral("fail.bin"), oneRequestLimit + 1);
        if (fault == QLatin1String("offset-abc"))
            store().headOffsetOverride = QByteArray("abc");
        // Takes the digits after "patch-", so "patch-409" gives 409. The store's own setting is
        // used here and not a one-time failNext, because an upload recovers from a single 409 or
        // 500.
        if (fault.startsWith(QLatin1String("patch-")))
            store().patchStatus = fault.mid(6).toInt();
        if (fault == QLatin1String("drop"))
            store().dropPatches = 100;  // every try, the network stack's own resends included
        // The chunks all arrive and the query succeeds, but the list is empty. Without an entry
        // there is no URL to return, so the upload has to fail at its last step.
        if (fault == QLatin1String("no-attachment"))
            m_chat->server().failNext(QStringLiteral("/attachments"), 1, 200,
                                      {{"result", "success"}, {"msg", ""}, {"attachments", QJsonArray()}});
        // The list holds a number where an object is expected, so reading the reply fails before
        // any entry is compared.
        if (fault == QLatin1String("bad-attachments"))
            m_chat->server().failNext(QStringLiteral("/attachments"), 1, 200,
                                      {{"result", "success"}, {"msg", ""}, {"attachments", QJsonArray{1}}});
        const Outcome outcome = upload(PickedFile::fromPath(path));
        QVERIFY(!outcome.response);
        QVERIFY(!outcome.error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(outcome.error, error);
        if (status)
            QCOMPARE(outcome.status.value_or(0), status);
        QCOMPARE(openHandlesTo(path), 0);
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("during create") << QStringLiteral("create");
        QTest::newRow("during HEAD") << QStringLiteral("head");
        QTest::newRow("during PATCH") << QStringLiteral("patch");
        QTest::newRow("during attachments query") << QStringLiteral("attachments");
        QTest::newRow("during multipart") << QStringLiteral("multipart");
    }
    void cancel()
    {
        QFETCH(QString, step);
        // Ten times the delay before the cancel, so the chosen step is still waiting for its reply
        // when the cancel comes.
        const std::chrono::milliseconds slow(3000);
        if (step == QLatin1String("create"))
            store().createDelay = slow;
        if (step == QLatin1String("head"))
            store().headDelay = slow;
        if (step == QLatin1String("patch"))
            store().patchDelay = slow;
        // The cancel follows the clock, not the step. The create, HEAD and PATCH requests must be
        // done within 300 ms for it to hit this query.
        if (step == QLatin1String("attachments"))
            m_chat->server().delayNext(QStringLiteral("/attachments"), 1, slow);
        if (step == QLatin1String("multipart"))
            m_chat->server().delayNext(QStringLiteral("/user_uploads"), 1, slow);
        // 1000 bytes go by multipart, and one byte above the limit goes by tus. The delayed
        // request would not be made at all with the wrong size.
        const qint64 size = step == QLatin1String("multipart") ? 1000 : oneRequestLimit + 1;
        const QString path = sparseFile(QStringLiteral("cancel.bin"), size);
        auto token = std::make_shared<HttpCancelToken>();
        // The lambda holds its own reference to the token, which keeps the token alive until the
        // timer has fired.
        QTimer::singleShot(300, token.get(), [token] { token->cancel(QStringLiteral("stopped by user")); });
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = upload(PickedFile::fromPath(path), token);
        QVERIFY(!outcome.response);
        QCOMPARE(outcome.httpType, std::optional(HttpException::Type::Cancelled));
        // Waiting for the delayed reply would take at least 3000 ms, so a time below 2500 ms shows
        // that the request was given up and not waited for.
        QVERIFY2(clock.elapsed() < 2500, "the cancel took effect at once");
        QCOMPARE(openHandlesTo(path), 0);
    }

    // The file shrinks while it is being sent. The announced length can then never be reached, and
    // a loop that waits for more bytes would not end.
    void truncatedFileFailsInsteadOfHanging()
    {
        const QString path = patternFile(QStringLiteral("shrinks.bin"), oneRequestLimit + 1);
        TusClient tus(m_chat->client);
        QString error;
        QElapsedTimer clock;
        clock.start();
        try {
            runTask(tus.upload(PickedFile::fromPath(path), std::make_shared<HttpCancelToken>(),
                               [path](qint64 sent, qint64) {
                                   // This count is reported once the first chunk is through.
                                   // Cutting the file to 6 MiB leaves 1 MiB for the second chunk,
                                   // so reading ends inside it. Resizing again to the same length
                                   // changes nothing.
                                   if (sent == 5 * MiB)
                                       QFile::resize(path, 6 * MiB);
                               }),
                    10000);
        } catch (const AppError& failure) {
            error = failure.message();
        }
        // 6291456 is 6 MiB, the new end of the file, and 15728641 is the length announced at the
        // start.
        QCOMPARE(error, QStringLiteral("TUS: the file ended at byte 6291456 of 15728641"));
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(openHandlesTo(path), 0);
    }

    void metadata_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("metadata");
        QTest::newRow("pdf") << QStringLiteral("a.pdf") << QStringLiteral("filename YS5wZGY=,type YXBwbGljYXRpb24vcGRm");
        QTest::newRow("no extension") << QStringLiteral("noext") << QStringLiteral("filename bm9leHQ=");
        // An extension without a known type leaves the type entry out; no general fallback type is
        // sent.
        QTest::newRow("unknown extension") << QStringLiteral("a.qqqzz") << QStringLiteral("filename YS5xcXF6eg==");
        // The extension is matched without regard to case and only after the last dot, while the
        // name itself is encoded as it was given.
        QTest::newRow("upper-case, last extension") << QStringLiteral("photo.tar.PNG") << QStringLiteral("filename cGhvdG8udGFyLlBORw==,type aW1hZ2UvcG5n");
        // The UTF-8 bytes are encoded, not the UTF-16 units. This letter has two bytes, which make
        // four Base64 characters with padding.
        QTest::newRow("utf-8 name") << QStringLiteral("ё") << QStringLiteral("filename 0ZE=");
    }
    void metadata()
    {
        QFETCH(QString, name);
        QFETCH(QString, metadata);
        QCOMPARE(TusClient::buildMetadata(name), metadata);
    }

    void attachmentMatch_data()
    {
        QTest::addColumn<QJsonArray>("attachments");
        QTest::addColumn<QStringList>("claimed");
        QTest::addColumn<QString>("expected");  // path id; empty: none
        // The defaults match the name and size the test searches for, so a row spells out only
        // what differs. Without a time the create_time key is left out altogether.
        const auto entry = [](const QString& pathId, std::optional<qint64> time, const QString& name = "f.bin",
                              qint64 size = 10) {
            QJsonObject object{{"name", name}, {"size", size}, {"path_id", pathId}};
            if (time)
                object.insert("create_time", *time);
            return object;
        };
        // The newest entry is in the middle, so taking simply the first or the last would fail.
        QTest::newRow("greatest create time") << QJsonArray{entry("p5", 5), entry("p7", 7), entry("p6", 6)}
                                              << QStringList() << QStringLiteral("p7");
        QTest::newRow("tie takes the first") << QJsonArray{entry("a", 7), entry("b", 7)} << QStringList() << QStringLiteral("a");
        // Both entries count as time 0, so the tie rule applies and the first one wins.
        QTest::newRow("missing create_time counts as 0")
            << QJsonArray{entry("none", std::nullopt), entry("zero", 0)} << QStringList() << QStringLiteral("none");
        // The two wrong entries have time 9 against 1. Being newer must not make up for a
        // different name or size.
        QTest::newRow("name and size must both match")
            << QJsonArray{entry("other-name", 9, "g.bin"), entry("other-size", 9, "f.bin", 11), entry("ok", 1)}
            << QStringList() << QStringLiteral("ok");
        QTest::newRow("no match") << QJsonArray{entry("x", 1, "g.bin")} << QStringList() << QStringLiteral("");
        // The claimed set holds path ids. "new" has the later time but is taken, so the choice
        // falls on "old".
        QTest::newRow("claimed one passed over") << QJsonArray{entry("old", 5), entry("new", 7)}
                                                 << QStringList{"new"} << QStringLiteral("old");
        // When every match is claimed, the claims are ignored and the greatest time decides again:
        // 7 beats 5. The caller gets an entry and not a failure.
        QTest::newRow("all claimed: the rule as is") << QJsonArray{entry("old", 5), entry("new", 7)}
                                                     << QStringList{"new", "old"} << QStringLiteral("new");
    }
    void attachmentMatch()
    {
        QFETCH(QJsonArray, attachments);
        QFETCH(QStringList, claimed);
        QFETCH(QString, expected);
        const auto match = TusClient::findMatch(attachments, QStringLiteral("f.bin"), 10,
                                                QSet<QString>(claimed.begin(), claimed.end()));
        // No match gives a null string, which Qt treats as equal to the empty string in the data
        // row.
        QCOMPARE(match ? match->pathId : QString(), expected);
    }

    void twoUploadsOfTheSameNameNeverShareAFile()
    {
        const QString path = patternFile(QStringLiteral("same.bin"), oneRequestLimit + 1);
        // Both uploads share this one data source. What the first upload claimed can be known to
        // the second only through an object they have in common.
        auto dataSource = std::make_shared<MessagesDataSourceImpl>(m_chat->client);
        // An attachment of the same name and size that looks newer than any upload.
        store().addAttachmentOfSize(m_chat->demoId, QStringLiteral("same.bin"), oneRequestLimit + 1,
                                    store().nowMs() + 1000000);
        // The token and the progress callback are both empty, so the data source has to work
        // without them.
        const auto first = runTask(dataSource->uploadFile(UploadFileRequestDto{PickedFile::fromPath(path)}, {}, {}));
        const auto second = runTask(dataSource->uploadFile(UploadFileRequestDto{PickedFile::fromPath(path)}, {}, {}));
        // By time alone, the entry dated 1000 seconds ahead would win both searches and give the
        // same URL twice.
        QVERIFY(first.url != second.url);
    }

    // The url and filename fields must be present as texts. The uri field may be absent or null,
    // but a value of another type is refused and not ignored.
    void multipartReplyReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("url and filename") << QByteArray(R"({"result":"success","msg":"","url":"/u/a","filename":"a"})") << true;
        QTest::newRow("uri null") << QByteArray(R"({"result":"success","msg":"","url":"/u/a","filename":"a","uri":null})") << true;
        QTest::newRow("uri a number") << QByteArray(R"({"result":"success","msg":"","url":"/u/a","filename":"a","uri":1})") << false;
        QTest::newRow("url missing") << QByteArray(R"({"result":"success","msg":"","filename":"a"})") << false;
        QTest::newRow("filename not a text") << QByteArray(R"({"result":"success","msg":"","url":"/u/a","filename":2})") << false;
    }
    void multipartReplyReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        // A null string means that nothing was thrown, so the check is for null and not for empty.
        const QString error = thrownMessage([&] { UploadFileResponseDto::fromJson(QJsonDocument::fromJson(json).object()); });
        QCOMPARE(error.isNull(), accepted);
    }

    void editingAttachmentFromLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("image");
        QTest::newRow("image") << QStringLiteral("cat.png") << QStringLiteral("png") << true;
        // The extension keeps its case as written.
        QTest::newRow("upper-case extension is a file") << QStringLiteral("report.PDF") << QStringLiteral("PDF") << false;
        // The image check is case-sensitive: "png" makes an image, while "PNG" makes a plain file.
        QTest::newRow("upper-case image extension too") << QStringLiteral("a.PNG") << QStringLiteral("PNG") << false;
        // Without a dot the whole name is returned as the extension, not an empty text.
        QTest::newRow("no dot") << QStringLiteral("photo") << QStringLiteral("photo") << false;
        QTest::newRow("last dot") << QStringLiteral("x.tar.svg") << QStringLiteral("svg") << true;
    }
    void editingAttachmentFromLink()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(bool, image);
        // arg() replaces both places marked %1, so the link text and the end of the address carry
        // the same name.
        const QString raw = QStringLiteral("[%1](/user_uploads/2/ab/x/%1)").arg(name);
        const EditingAttachment attachment =
            EditingAttachment::fromLink(name, QStringLiteral("/user_uploads/2/ab/x/") + name, raw);
        QCOMPARE(attachment.extension, extension);
        QCOMPARE(attachment.type, image ? UploadFileType::Image : UploadFileType::File);
        QCOMPARE(attachment.rawMatch, raw);
    }

    void uploadedEntityFromReply()
    {
        UploadFileResponseEntity reply;
        reply.url = QStringLiteral("/user_uploads/2/ab/x/a.pdf");
        reply.filename = QStringLiteral("a.pdf");
        // The id is built from a prefix, a number and the file name. Only its shape is checked, as
        // the number is not known beforehand.
        const QString localId = UploadFileEntity::makeLocalId(QStringLiteral("a.pdf"));
        QVERIFY(QRegularExpression(QStringLiteral("^upload_\\d+_a\\.pdf$")).match(localId).hasMatch());
        const UploadedFileEntity uploaded =
            reply.toUploadedFileEntity(localId, QString(), 5, UploadFileType::File, QByteArray("hello"));
        QCOMPARE(uploaded.url, reply.url);
        QCOMPARE(uploaded.filename, reply.filename);
        QCOMPARE(uploaded.localId, localId);
        QCOMPARE(uploaded.bytes, std::optional(QByteArray("hello")));
        UploadingFileEntity uploading;
        uploading.localId = localId;
        // Returns a changed copy with the new counts. The localId must be carried over, since it
        // ties a progress report to its upload.
        const UploadingFileEntity moved = uploading.copyWith(10, 20);
        QCOMPARE(moved.localId, localId);
        QCOMPARE(moved.bytesSent, qint64(10));
        QCOMPARE(moved.total, std::optional<qint64>(20));
    }

    void memoryReaderViews_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("inside") << qint64(1) << qint64(3) << QByteArray("bcd");
        // Asking for 10 bytes from offset 4 of 6 gives the 2 that are left. A short result is
        // normal here and not an error.
        QTest::newRow("clipped at the end") << qint64(4) << qint64(10) << QByteArray("ef");
        // A negative start gives nothing at all. It is not moved to 0, which would return bytes
        // from the wrong place.
        QTest::newRow("negative start") << qint64(-1) << qint64(3) << QByteArray();
        QTest::newRow("at the end") << qint64(6) << qint64(3) << QByteArray();
        QTest::newRow("zero count") << qint64(2) << qint64(0) << QByteArray();
    }
    void memoryReaderViews()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, count);
        QFETCH(QByteArray, expected);
        MemoryChunkReader reader(QByteArray("abcdef"));
        QCOMPARE(reader.length(), qint64(6));
        QCOMPARE(reader.read(start, count), expected);
    }
};

// Runs with a QCoreApplication, so no display is needed, while the event loop that the network and
// the timers depend on is still there.
QTEST_GUILESS_MAIN(TestUploadFile)
#include "tst_upload_file.moc"
