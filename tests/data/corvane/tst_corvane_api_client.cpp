/*
 * Checks the folder and service data sources end to end: calls go through the shared HTTP client
 * to a local devserver, and the tests look at both the values that come back and the exact
 * requests in the server's log. A fresh ExtensionTestEnv surrounds every test run, and tests
 * change its stores, its credentials or the server's replies before they call. Failures are told
 * apart by exception type: HttpException for refused or failed requests, ArgumentError for
 * unusable path segments, WireFormatError for replies of the wrong shape. Two record tests skip
 * the server and feed JSON text straight to the DTOs.
 */
#include "extension_test_env.h"

#include "core/config/app_constants.h"
#include "core/errors/argument_error.h"
#include "core/errors/http_exception.h"
#include "core/errors/wire_format_error.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/organization_contexts.h"
#include "core/utils/json_reader.h"
#include "data/all_chats/datasources/folder_items_remote_data_source.h"
#include "data/all_chats/datasources/folders_remote_data_source.h"
#include "data/all_chats/dto/create_folder_dto.h"
#include "data/all_chats/dto/folder_dto.h"
#include "data/all_chats/dto/folder_item_dto.h"
#include "data/all_chats/dto/update_folder_dto.h"
#include "data/corvane/api/corvane_api_client.h"
#include "data/corvane/datasources/corvane_services_data_source_impl.h"
#include "data/corvane/dto/corvane_service_dto.h"
#include "data/corvane/dto/corvane_service_request_dto.h"
#include "domain/all_chats/entities/folder_entity.h"
#include "support/memory_secure_store.h"
#include "data/corvane/repositories_impl/corvane_services_repository_impl.h"
#include "domain/all_chats/entities/folder_item_entity.h"
#include "domain/corvane/entities/corvane_service_entity.h"
#include "domain/corvane/entities/corvane_service_request_entity.h"
#include "domain/corvane/usecases/get_service_by_id_use_case.h"
#include "domain/corvane/usecases/get_services_use_case.h"
#include "support/task_helpers.h"

using devserver::ExtensionStore;

class TestCorvaneApiClient : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ExtensionTestEnv> m_env;

    ExtensionTestEnv& env() { return *m_env; }

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function and each data row, so no
    // request log, credential or stored folder carries over.
    void init() { m_env = std::make_unique<ExtensionTestEnv>(); }
    void cleanup() { m_env.reset(); }

    // The base is "<base URL>/halvory/v1/"; paths join it as they stand.
    void requestsGoUnderTheExtensionBase()
    {
        FoldersRemoteDataSource folders(env().http, env().url());
        CorvaneServicesDataSourceImpl services(env().http, env().url());
        QCOMPARE(folders.client()->baseUrl(), env().url() + QStringLiteral("/halvory/v1/"));
        QVERIFY(runTask(folders.getAll()).isEmpty());  // the server never invents the "all" folder
        const QString uuid = QString::fromLatin1(ExtensionStore::personalAccountUuid);
        const CorvaneServiceEntity account = runTask(services.getServiceByUUID(CorvaneServiceRequestDto{uuid}));
        QCOMPARE(account.serviceUrl, env().url() + QStringLiteral("/account/"));
        // One comparison fixes the order, the methods and the paths: the folder list ends in a
        // slash, a single service does not. It would also catch an extra request.
        QCOMPARE(env().takeRequests(), QStringList({QStringLiteral("GET /halvory/v1/folders/"),
                                                    QStringLiteral("GET /halvory/v1/services/") + uuid}));
    }

    // Each data source builds its own client once, for the organization it
    // was made for: another organization selected later changes nothing of
    // where its requests go or what they carry.
    void clientKeepsItsOrganization()
    {
        // A second server makes a misrouted request visible: it would show up in this server's
        // log.
        DevServerFixture other;
        OrganizationContexts contexts(env().http);
        const OrganizationContext own = contexts.contextFor(OrganizationRef{1, env().url()});
        // The trailing slash here must not double: the base checked below has one slash before
        // halvory.
        FolderItemsRemoteDataSource items(own.client, env().url() + QStringLiteral("/"));
        FolderItemsRemoteDataSource sibling(own.client, env().url());
        const auto first = items.client();
        QCOMPARE(first->baseUrl(), env().url() + QStringLiteral("/halvory/v1/"));
        QCOMPARE(items.client(), first);
        QVERIFY(sibling.client() != first);

        // The switch falls between building the client and sending, so a source that looked the
        // URL up per request would go to the other server.
        AppConstants::setBaseUrl(other.url());
        QCOMPARE(items.client(), first);
        QVERIFY(runTask(items.getAllFoldersItems()).isEmpty());
        QVERIFY(other.server->requestLog().isEmpty());
        // Headers are checked before takeRequests, which empties the log.
        QVERIFY(!env().server().requestLog().last().header("Authorization").isEmpty());
        QCOMPARE(env().takeRequests(), QStringList{QStringLiteral("GET /halvory/v1/folder_items/")});
        AppConstants::setBaseUrl(env().url());
    }

    // Made for no organization: the request names no server and is refused
    // before anything is sent.
    void emptyBaseUrlSendsNothing()
    {
        FoldersRemoteDataSource folders(env().http, QString());
        // The client can still be built without a server, so the error below belongs to the
        // request and not to the setup.
        QVERIFY(folders.client()->combinedBaseUrl().endsWith(QStringLiteral("/halvory/v1/")));
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(folders.getAll()));
        QVERIFY(env().takeRequests().isEmpty());
    }

    void credentialsOfTheChatApi_data()
    {
        QTest::addColumn<bool>("session");
        QTest::newRow("api key: basic authorization") << false;
        QTest::newRow("web session: cookies and csrf, no /json") << true;
    }
    void credentialsOfTheChatApi()
    {
        QFETCH(bool, session);
        // The environment's HTTP client was built while the API token was stored. The session row
        // therefore also needs credentials to be read from the storage after that point, not fixed
        // when the client is made.
        if (session)
            env().useSession();
        FoldersRemoteDataSource folders(env().http, env().url());
        const FolderDto created = runTask(folders.add(CreateFolderDto{QStringLiteral("Work"), 0xFFFF8438u,
                                                                      FolderSystemType::created}));
        QCOMPARE(created.title, QStringLiteral("Work"));
        const QList<DevServer::LoggedRequest> log = env().server().requestLog();
        // With exactly one entry, first() is valid and the checks below cover all that was sent.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().path(), QByteArray("/halvory/v1/folders/"));
        // Both rows share these checks: the flag flips the expectation, so Basic authorization
        // must be absent with a session, and the cookie and CSRF header must be absent with an API
        // key.
        QCOMPARE(log.first().header("Authorization").startsWith("Basic "), !session);
        QCOMPARE(log.first().header("Cookie").contains("__Host-sessionid="), session);
        QCOMPARE(log.first().header("X-CSRFToken").isEmpty(), !session);
        QCOMPARE(log.first().header("Content-Type"), QByteArray("application/json"));
        // The bytes fix key order and spacing as well as values. The colour goes out unsigned:
        // 0xFFFF8438 is 4294935608, where a signed 32-bit value would read -31688.
        QCOMPARE(log.first().body, QByteArray("{\"title\":\"Work\",\"background_color_value\":4294935608,"
                                              "\"unread_messages\":[],\"system_type\":\"created\"}"));
    }

    void unknownUuidsAreNotFound_data()
    {
        QTest::addColumn<QString>("operation");
        // Row names double as keys of the operations map in the test; at() throws for a name that
        // has no entry there.
        for (const char* operation : {"update folder", "delete folder", "items", "delete item", "pin", "unpin", "order"})
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }
    void unknownUuidsAreNotFound()
    {
        QFETCH(QString, operation);
        // Some calls take two uuids; this one exists on the server, so the other is the unknown
        // one.
        const QString folder =
            env().store().addFolder(env().userId(), QStringLiteral("F"), 1, QStringLiteral("created")).uuid;
        const QString unknown = QStringLiteral("00000000-0000-0000-0000-00000000dead");
        FoldersRemoteDataSource folders(env().http, env().url());
        FolderItemsRemoteDataSource items(env().http, env().url());
        // The entries hold functions, so only the row's own operation starts a request. Where the
        // call returns a value, a small coroutine awaits and drops it to fit Task<void>. Such a
        // lambda reaches its captures through the closure object, so the map has to stay alive
        // until runTask returns.
        const std::map<QString, std::function<QCoro::Task<void>()>> operations{
            {QStringLiteral("update folder"),
             [&]() -> QCoro::Task<void> { co_await folders.update(unknown, UpdateFolderDto{QStringLiteral("T"), 1}); }},
            {QStringLiteral("delete folder"), [&] { return folders.remove(unknown); }},
            {QStringLiteral("items"), [&]() -> QCoro::Task<void> { co_await items.getFolderItems(unknown); }},
            {QStringLiteral("delete item"), [&] { return items.deleteFolderItem(unknown, folder); }},
            {QStringLiteral("pin"), [&] { return items.pinFolderItem(unknown, folder); }},
            {QStringLiteral("unpin"), [&] { return items.unpinFolderItem(unknown, folder); }},
            {QStringLiteral("order"), [&] { return items.updateFolderItem(unknown, folder, 1); }},
        };
        try {
            runTask(operations.at(operation)());
            // By default QFAIL records the failure and returns from the test; it does not throw,
            // so the handler below cannot swallow it.
            QFAIL("no error");
        } catch (const HttpException& error) {
            QCOMPARE(error.status(), std::optional<int>(404));
            QCOMPARE(error.body(), QByteArray("{\"detail\":\"Not found.\"}"));
        }
    }

    // Without credentials the request is refused before it leaves: the
    // server is not asked at all.
    void unauthenticatedRequestFails()
    {
        // The HTTP client already exists at this point, so the refusal has to come from
        // credentials looked up later than its construction.
        env().secureStore->values.clear();
        env().server().clearRequestLog();
        FoldersRemoteDataSource folders(env().http, env().url());
        try {
            runTask(folders.getAll());
            QFAIL("no error");
        } catch (const HttpException& error) {
            // The type is checked along with the empty log below: together they rule out a 401
            // sent by the server.
            QCOMPARE(error.type(), HttpException::Type::Rejected);
        }
        QVERIFY(env().server().requestLog().isEmpty());
    }

    // Replies are bare JSON: an envelope where a list belongs is refused.
    void envelopeWhereAListBelongsFails()
    {
        // The reply has status 200 and valid JSON, and even carries a folders array, so only its
        // outer shape can cause the error.
        env().server().failNext(QStringLiteral("/halvory/v1/folders/"), 1, 200,
                                {{QStringLiteral("result"), QStringLiteral("success")},
                                 {QStringLiteral("msg"), QString()},
                                 {QStringLiteral("folders"), QJsonArray()}});
        FoldersRemoteDataSource folders(env().http, env().url());
        QVERIFY_THROWS_EXCEPTION(WireFormatError, runTask(folders.getAll()));
    }

    // The order index is optional when read back, but the key is written even without a value.
    // Comparing the whole body tells null from an omitted key, which the returned entity cannot:
    // both read as nullopt.
    void newFolderItemAlwaysSendsANullOrderIndex()
    {
        const auto folder = env().store().addFolder(env().userId(), QStringLiteral("F"), 1, QStringLiteral("created"));
        FolderItemsRemoteDataSource items(env().http, env().url());
        const FolderItemEntity created = runTask(items.createFolderItem(42, folder.uuid));
        QCOMPARE(created.chatId, qint64(42));
        QCOMPARE(created.orderIndex, std::nullopt);
        QCOMPARE(env().server().requestLog().last().body, QByteArray("{\"chat_id\":42,\"order_index\":null}"));
    }

    // A uuid from a reply goes out as one percent-encoded segment.
    void hostileUuidStaysOneSegment()
    {
        // Unencoded, the dots and slashes would climb out of the folder path:
        // /halvory/v1/folders/../../users/me/items/ resolves to /halvory/users/me/items/.
        const QString hostile = QStringLiteral("../../users/me");
        env().store().addFolder(env().userId(), QStringLiteral("F"), 1, QStringLiteral("created"), hostile);
        FoldersRemoteDataSource folders(env().http, env().url());
        FolderItemsRemoteDataSource items(env().http, env().url());
        const QList<FolderDto> listed = runTask(folders.getAll());
        QCOMPARE(listed.first().uuid, hostile);
        // Drops the list request, so the comparison below sees just the two calls that carry the
        // uuid.
        env().takeRequests();
        // Both calls fail only after being sent, which is why their paths can be read from the
        // log.
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(items.getFolderItems(listed.first().uuid)));
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(items.pinFolderItem(hostile, listed.first().uuid)));
        QCOMPARE(env().takeRequests(),
                 QStringList({QStringLiteral("GET /halvory/v1/folders/..%2F..%2Fusers%2Fme/items/"),
                              QStringLiteral("POST /halvory/v1/folders/..%2F..%2Fusers%2Fme/items/"
                                             "..%2F..%2Fusers%2Fme/actions/pin/invoke")}));
    }

    // Percent-encoding cannot protect these values: a dot is an unreserved character, and URL
    // handling removes dot segments even when they are written as %2E. An empty uuid would leave
    // no segment at all.
    void dotSegmentsAreRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
    }
    void dotSegmentsAreRefusedBeforeSending()
    {
        QFETCH(QString, uuid);
        FoldersRemoteDataSource folders(env().http, env().url());
        // ArgumentError instead of HttpException tells a value turned down as input from a request
        // that failed.
        QVERIFY_THROWS_EXCEPTION(ArgumentError, runTask(folders.remove(uuid)));
        QVERIFY(env().server().requestLog().isEmpty());
    }

    // Reading wire records: optional keys, number forms, enumeration texts.
    void folderItemRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("chatId");
        QTest::addColumn<std::optional<qint64>>("orderIndex");
        QTest::addColumn<bool>("pinned");
        // An empty error marks a row that must read. With an error set, the exception comes before
        // the value checks, and the other columns are fillers.
        QTest::addColumn<QString>("error");
        // Rows append their tail to this text, which leaves the object open. The time is
        // 10:20:30.123456 at +03:00, so the test expects 07:20:30.123 UTC, with the digits past
        // milliseconds dropped.
        const QByteArray head = R"({"uuid":"i","folder_uuid":"f","created_at":"2024-05-01T10:20:30.123456+03:00",)"
                                R"("updated_at":"2024-05-01T10:20:30.123456+03:00",)";
        QTest::newRow("order index absent, not pinned")
            << head + R"("chat_id":7})" << qint64(7) << std::optional<qint64>() << false << QString();
        QTest::newRow("order index null")
            << head + R"("chat_id":7,"order_index":null,"pinned_at":null})" << qint64(7) << std::optional<qint64>()
            << false << QString();
        // Fractions are cut and not rounded: 3.9 gives 3, where rounding would give 4.
        QTest::newRow("chat id 12.0 reads as 12, fraction cut")
            << head + R"("chat_id":12.0,"order_index":3.9,"pinned_at":"2024-05-01T07:20:30.000001Z"})" << qint64(12)
            << std::optional<qint64>(3) << true << QString();
        // An unreadable pin time costs only the pin, and the rest of the record still reads. A
        // chat_id of the wrong type, as in the next row, fails the whole record.
        QTest::newRow("pinned_at that does not parse is no pin")
            << head + R"("chat_id":1,"pinned_at":"garbage"})" << qint64(1) << std::optional<qint64>() << false
            << QString();
        QTest::newRow("chat id as text fails")
            << head + R"("chat_id":"7"})" << qint64(0) << std::optional<qint64>() << false
            << QStringLiteral("Key \"chat_id\" holds a string, expected a number");
        // Written out in full because head already carries updated_at. The created_at text is no
        // date here, yet the missing key is what gets reported.
        QTest::newRow("missing updated_at fails")
            << QByteArray(R"({"uuid":"i","folder_uuid":"f","chat_id":1,"created_at":"x"})") << qint64(0)
            << std::optional<qint64>() << false
            << QStringLiteral("Missing required key \"updated_at\" (expected a string)");
    }
    void folderItemRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, chatId);
        QFETCH(std::optional<qint64>, orderIndex);
        QFETCH(bool, pinned);
        QFETCH(QString, error);
        // A failed check inside the lambda returns from the lambda alone, so the error comparison
        // after it still runs.
        const QString thrown = thrownMessage([&] {
            const FolderItemEntity item = FolderItemDto::fromJson(JsonReader(JsonReader::parseObject(json))).toEntity();
            QCOMPARE(item.chatId, chatId);
            QCOMPARE(item.orderIndex, orderIndex);
            QCOMPARE(item.pinnedAt.has_value(), pinned);
            // Presence is checked first, since the next line dereferences the optional.
            QVERIFY(item.updatedAt.has_value());
            QCOMPARE(item.updatedAt->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(7, 20, 30, 123), Qt::UTC));
        });
        QCOMPARE(thrown.isNull() ? QString() : thrown, error);
    }

    // Rows hold the end of a folder record, from the colour on; the test puts the shared start in
    // front.
    void folderRecord_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<QString>("error");
        QTest::newRow("unsigned argb above the int range")
            << QByteArray(R"("background_color_value":4294935608,"system_type":"all"})") << 0xFFFF8438u << QString();
        // -31688 plus 2^32 is 4294935608, so both spellings give 0xFFFF8438.
        QTest::newRow("the same bits as a signed 32-bit integer")
            << QByteArray(R"("background_color_value":-31688,"system_type":"created"})") << 0xFFFF8438u << QString();
        // 8589934592 is 2^33 and its low 32 bits are zero. Cutting it down would yield transparent
        // black without any sign of trouble, so it has to be refused.
        QTest::newRow("colour beyond 32 bits")
            << QByteArray(R"("background_color_value":8589934592,"system_type":"all"})") << 0u
            << QStringLiteral("Key \"background_color_value\" holds a number, expected a 32-bit ARGB colour");
        QTest::newRow("unknown system type")
            << QByteArray(R"("background_color_value":1,"system_type":"bogus"})") << 0u
            << QStringLiteral("`bogus` is not one of the supported values: all, created");
        // A null is told apart from an unknown text and has a message of its own.
        QTest::newRow("null system type")
            << QByteArray(R"("background_color_value":1,"system_type":null})") << 0u
            << QStringLiteral("A value must be provided. Supported values: all, created");
    }
    void folderRecord()
    {
        QFETCH(QByteArray, tail);
        QFETCH(quint32, argb);
        QFETCH(QString, error);
        // The created_at and updated_at texts are not dates, and the good rows still read, so
        // FolderDto does not fail on them. Unread ids are cut like chat ids: 2.5 becomes 2.
        const QByteArray json = R"({"uuid":"u","created_at":"c","updated_at":"u","title":"T","unread_messages":[1,2.5],)"
            + tail;
        const QString thrown = thrownMessage([&] {
            const FolderDto dto = FolderDto::fromJson(JsonReader(JsonReader::parseObject(json)));
            QCOMPARE(dto.backgroundColorValue, argb);
            QCOMPARE(dto.unreadMessages, QList<qint64>({1, 2}));
            // Converting to the entity must keep the alpha byte too, so all 32 bits are compared.
            QCOMPARE(dto.toEntity().backgroundColor.rgba(), argb);
        });
        QCOMPARE(thrown.isNull() ? QString() : thrown, error);
    }

    // The server's fault switches reach the readers as the wire would.
    void serverFaultsReachTheReaders()
    {
        auto& folder = env().store().addFolder(env().userId(), QStringLiteral("F"), 1, QStringLiteral("created"));
        const QString folderUuid = folder.uuid;
        env().store().addItem(folderUuid, 12);
        // The switch changes how the server writes chat ids, and the stored 12 must still read as
        // 12, as in the folderItemRecord rows.
        env().store().chatIdsAsFractions = true;
        FolderItemsRemoteDataSource items(env().http, env().url());
        QCOMPARE(runTask(items.getFolderItems(folderUuid)).first().chatId, qint64(12));
        QVERIFY(env().server().requestLog().last().rawTarget.endsWith("/items/"));

        env().store().folder(env().userId(), folderUuid)->systemTypeOverride = QJsonValue(QStringLiteral("bogus"));
        FoldersRemoteDataSource folders(env().http, env().url());
        // The expected message is the one from folderRecord, so the reader's error has to pass
        // through the data source and the task unchanged.
        const QString thrown = thrownMessage([&] { runTask(folders.getAll()); });
        QCOMPARE(thrown, QStringLiteral("`bogus` is not one of the supported values: all, created"));
    }

    void servicesCatalogue()
    {
        // A stack of its own for the direct repository call; the two use cases share the other
        // one.
        CorvaneServicesRepositoryImpl repository(std::make_shared<CorvaneServicesDataSourceImpl>(env().http, env().url()));
        auto shared = std::make_shared<CorvaneServicesRepositoryImpl>(
            std::make_shared<CorvaneServicesDataSourceImpl>(env().http, env().url()));
        GetServicesUseCase getServices(shared);
        GetServiceByIdUseCase getServiceById(shared);

        const QList<CorvaneServiceEntity> services = runTask(getServices.call());
        QCOMPARE(services.size(), 2);
        QCOMPARE(services.first().name, QStringLiteral("Personal account"));
        QCOMPARE(services.last().name, QStringLiteral("Calendar"));
        // The uuid comes from the entity's constant here, while requestsGoUnderTheExtensionBase
        // takes the server store's. This lookup fails if the entity's constant names no service on
        // the server.
        const CorvaneServiceEntity account = runTask(getServiceById.call(
            CorvaneServiceRequestEntity{QString::fromLatin1(CorvaneServiceEntity::personalAccountUuid)}));
        QCOMPARE(account, services.first());

        try {
            runTask(repository.getServiceById(CorvaneServiceRequestEntity{QStringLiteral("unknown")}));
            QFAIL("no error");
        } catch (const HttpException& error) {
            // The repository lets the HTTP error through, so callers can still tell a 404 from
            // other failures.
            QCOMPARE(error.status(), std::optional<int>(404));
        }

        // An emptied catalogue gives an empty list and no error. The same use case returned two
        // services before, so a kept reply would fail here.
        env().store().services().clear();
        QCOMPARE(runTask(getServices.call()), QList<CorvaneServiceEntity>());
    }

    // Goes through the keys one at a time, since a check on one key proves nothing about the
    // others.
    void serviceWithoutAKeyFailsTheList_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key : {"uuid", "name", "description", "service_url", "icon"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void serviceWithoutAKeyFailsTheList()
    {
        QFETCH(QString, key);
        QJsonObject good{{QStringLiteral("uuid"), QStringLiteral("u")}, {QStringLiteral("name"), QStringLiteral("n")},
                         {QStringLiteral("description"), QStringLiteral("d")},
                         {QStringLiteral("service_url"), QStringLiteral("s")}, {QStringLiteral("icon"), QStringLiteral("i")}};
        QJsonObject bad = good;
        // insert replaces the value, so the key stays but holds a number where a string belongs.
        bad.insert(key, 5);
        // The valid entry comes first: one bad element has to fail the list instead of shortening
        // it to one service.
        const QByteArray body = QJsonDocument(QJsonArray{good, bad}).toJson(QJsonDocument::Compact);
        env().store().servicesReplyOverride = body;
        CorvaneServicesDataSourceImpl services(env().http, env().url());
        QVERIFY_THROWS_EXCEPTION(WireFormatError, runTask(services.getServices()));

        // The check above shows only the type of the error, so the same entry is read again
        // directly to get at the text. The reader is given [1] as its path, which turns the key
        // uuid into [1].uuid in the message.
        const QString thrown = thrownMessage([&] {
            const QJsonArray array = QJsonDocument::fromJson(body).array();
            CorvaneServiceDto::fromJson(JsonReader(array.at(1).toObject(), QStringLiteral("[1]")));
        });
        QCOMPARE(thrown, QStringLiteral("Key \"[1].%1\" holds a number, expected a string").arg(key));
    }
};

// No windows are needed, so the runner starts just a QCoreApplication. The moc include after it
// supplies the meta-object code for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TestCorvaneApiClient)
#include "tst_corvane_api_client.moc"
