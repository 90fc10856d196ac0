/*
 * Checks how user and presence data get from JSON to domain entities, first in the readers alone
 * and then through all layers against a test server. Reader tests change one thing in a valid
 * object and compare the exact exception text. Server tests call a use case, which goes through
 * m_repository and the remote data source to the fixture's client, and then check both the
 * entities and the query recorded for the path. A new fixture and repository are made for each
 * run, so changes to users or presence do not carry over.
 */
#include "../messages/chat_server_fixture.h"
#include "../messages/zulip_doc_examples.h"
#include "core/utils/json_reader.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/dto/own_user_response_dto.h"
#include "data/users/dto/presence_responses_dto.h"
#include "data/users/dto/users_response_dto.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "domain/users/entities/dm_user_entity.h"
#include "domain/users/usecases/get_all_presences_use_case.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "domain/users/usecases/get_user_presence_use_case.h"
#include "domain/users/usecases/get_users_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "support/task_helpers.h"

namespace {

// Returns the smallest user the reader accepts: the required keys and nothing else. The optional
// avatar_url and profile_data are left out, so a test can remove or add one key and know that the
// outcome is due to it.
QJsonObject userJson()
{
    return {{QStringLiteral("email"), QStringLiteral("ann@example.org")}, {QStringLiteral("user_id"), 9},
            {QStringLiteral("avatar_version"), 1},   {QStringLiteral("is_admin"), false},
            {QStringLiteral("is_owner"), false},     {QStringLiteral("is_guest"), false},
            {QStringLiteral("role"), 400},           {QStringLiteral("is_bot"), false},
            {QStringLiteral("full_name"), QStringLiteral("Ann")}, {QStringLiteral("timezone"), QStringLiteral("UTC")},
            {QStringLiteral("is_active"), true},     {QStringLiteral("date_joined"), QStringLiteral("2024-01-01")}};
}

// Wraps the presence of one user, an object keyed by client name, in a successful reply.
QJsonObject presenceReply(const QJsonObject& presence)
{
    return {{QStringLiteral("msg"), QString()}, {QStringLiteral("result"), QStringLiteral("success")},
            {QStringLiteral("presence"), presence}};
}

// The timestamp has a fraction, so rows built with this also show that a number need not be whole.
QJsonObject detail(const QJsonValue& status)
{
    return {{QStringLiteral("status"), status}, {QStringLiteral("timestamp"), 1700000000.5}};
}

} // namespace

class TestUsers : public QObject {
    Q_OBJECT

private:
    // The repository's data source is built on this fixture's client. Declared first, the fixture
    // is also destroyed last.
    std::unique_ptr<ChatServerFixture> m_chat;
    std::shared_ptr<UsersRepository> m_repository;

private Q_SLOTS:
    // Qt Test calls this before each test function and, where there are data rows, before each
    // row.
    void init()
    {
        m_chat = std::make_unique<ChatServerFixture>();
        m_repository = std::make_shared<UsersRepositoryImpl>(std::make_shared<UsersRemoteDataSourceImpl>(m_chat->client));
    }
    // Lets go of the repository before the fixture whose client it uses.
    void cleanup()
    {
        m_repository.reset();
        m_chat.reset();
    }

    void userReaderRejects_data()
    {
        // A row names one key, the value to put there and the resulting error. An undefined value
        // means that the key is removed.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("error");
        // A default QJsonValue is null, which would count as a present value, so undefined has to
        // be asked for explicitly.
        const QJsonValue missing(QJsonValue::Undefined);
        const QList<std::tuple<const char*, const char*>> required{
            {"email", "a string"},      {"user_id", "a number"},  {"avatar_version", "a number"},
            {"is_admin", "a boolean"},  {"is_owner", "a boolean"}, {"is_guest", "a boolean"},
            {"role", "a number"},       {"is_bot", "a boolean"},  {"full_name", "a string"},
            {"timezone", "a string"},   {"is_active", "a boolean"}, {"date_joined", "a string"}};
        // Gives each required key two rows, one without it and one with the wrong type. For
        // user_id the second puts "x" there and expects: Key "user_id" holds a string, expected a
        // number.
        for (const auto& [key, type] : required) {
            QTest::addRow("%s missing", key) << QString::fromLatin1(key) << missing
                                             << QStringLiteral("Missing required key \"%1\" (expected %2)").arg(key, type);
            // Keys that want text get a number, and numbers and booleans get text, so the value is
            // wrong for its key in each row.
            const QJsonValue wrong = QLatin1String(type) == QLatin1String("a string") ? QJsonValue(1) : QJsonValue(QStringLiteral("x"));
            QTest::addRow("%s mistyped", key) << QString::fromLatin1(key) << wrong
                                              << QStringLiteral("Key \"%1\" holds %2, expected %3")
                                                     .arg(QString::fromLatin1(key),
                                                          wrong.isString() ? QStringLiteral("a string") : QStringLiteral("a number"),
                                                          QString::fromLatin1(type));
        }
        // This key may be absent, as it is in userJson(), so only its type is tested.
        QTest::newRow("avatar_url number") << QStringLiteral("avatar_url") << QJsonValue(3)
                                           << QStringLiteral("Key \"avatar_url\" holds a number, expected a string");
        QTest::newRow("profile_data list") << QStringLiteral("profile_data") << QJsonValue(QJsonArray())
                                           << QStringLiteral("Key \"profile_data\" holds an array, expected an object");
        // The keys inside profile_data are field ids and must be decimal integers.
        QTest::newRow("profile_data key not decimal")
            << QStringLiteral("profile_data") << QJsonValue(QJsonObject{{QStringLiteral("x1"), QJsonObject()}})
            << QStringLiteral("Key \"profile_data\" holds a field id that is not a decimal integer: x1");
    }
    // Puts the altered user after a valid one, so the error has to point at the second member and
    // not just name the key.
    void userReaderRejects()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);
        QJsonObject user = userJson();
        if (value.isUndefined())
            user.remove(key);
        else
            user.insert(key, value);
        const QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")}, {QStringLiteral("msg"), QString()},
                                {QStringLiteral("members"), QJsonArray{userJson(), user}}};
        const QString message = thrownMessage([&] { UsersResponseDto::fromJson(reply); });
        // The rows hold errors for a bare key, and this adds the list position: Key "role" becomes
        // Key "members[1].role". Two replacements are needed because the match is case-sensitive
        // and the missing-key message writes "key" in lower case.
        QCOMPARE(message, QString(error).replace(QLatin1String("Key \"") + key, QLatin1String("Key \"members[1].") + key)
                              .replace(QLatin1String("key \"") + key, QLatin1String("key \"members[1].") + key));
    }

    void userConversion_data()
    {
        // Kept as a JSON value and not an int, so that a fractional role can be sent.
        QTest::addColumn<QJsonValue>("role");
        QTest::addColumn<UserRole>("expected");
        QTest::newRow("100") << QJsonValue(100) << UserRole::owner;
        QTest::newRow("200") << QJsonValue(200) << UserRole::admin;
        QTest::newRow("300") << QJsonValue(300) << UserRole::moderator;
        QTest::newRow("400") << QJsonValue(400) << UserRole::member;
        // The fraction goes before the role is matched; 400.7 as it stands would match no code and
        // end up as guest.
        QTest::newRow("400.7 cut") << QJsonValue(400.7) << UserRole::member;
        QTest::newRow("500") << QJsonValue(500) << UserRole::guest;
        // A number outside the known roles, such as 600 or 0, becomes guest and does not fail.
        QTest::newRow("600") << QJsonValue(600) << UserRole::guest;
        QTest::newRow("0") << QJsonValue(0) << UserRole::guest;
    }
    void userConversion()
    {
        QFETCH(QJsonValue, role);
        QFETCH(UserRole, expected);
        QJsonObject json = userJson();
        json.insert(QStringLiteral("role"), role);
        // userJson() says false for is_owner and is_admin in all rows, so the role follows from
        // the number alone.
        QCOMPARE(UserDto::fromJson(json).toEntity().role, expected);
    }

    void profileValuesAndEquality()
    {
        QJsonObject json = userJson();
        UserEntity plain = UserDto::fromJson(json).toEntity();
        QCOMPARE(plain.teamPosition, QString());
        QCOMPARE(plain.manager, QString());
        // Field "1" becomes teamPosition. Field "2" has only a null rendered_value and no value,
        // which is accepted and leaves manager empty.
        json.insert(QStringLiteral("profile_data"),
                    QJsonObject{{QStringLiteral("1"), QJsonObject{{QStringLiteral("value"), QStringLiteral("Dev")}}},
                                {QStringLiteral("2"), QJsonObject{{QStringLiteral("rendered_value"), QJsonValue()}}}});
        UserEntity profiled = UserDto::fromJson(json).toEntity();
        QCOMPARE(profiled.teamPosition, QStringLiteral("Dev"));
        QCOMPARE(profiled.manager, QString());
        // A value that is present must be text, so the number 5 fails. The lambda below spans both
        // reading and conversion, and either step may be the one that throws.
        json.insert(QStringLiteral("profile_data"),
                    QJsonObject{{QStringLiteral("2"), QJsonObject{{QStringLiteral("value"), 5}}}});
        QVERIFY(!thrownMessage([&] { UserDto::fromJson(json).toEntity(); }).isNull());

        // Email, admin flag and time zone take no part in equality, so changing all three leaves
        // the users equal; changing the full name does not.
        UserEntity other = plain;
        other.email = QStringLiteral("x@y");
        other.isAdmin = true;
        other.timezone = QStringLiteral("Europe/Moscow");
        QCOMPARE(other, plain);
        // Equal users must hash alike, or a QSet or QHash could hold the same user twice.
        QCOMPARE(qHash(other), qHash(plain));
        other.fullName = QStringLiteral("Ann B");
        QVERIFY(other != plain);
        // A user turned into a direct message contact starts as idle, with timestamp 0 and nothing
        // unread, as UserEntity supplies no presence here.
        const DmUserEntity dm = plain.toDmUser();
        QCOMPARE(dm.presenceStatus, PresenceStatus::idle);
        QCOMPARE(dm.presenceTimestamp, 0);
        QVERIFY(dm.unreadMessages.isEmpty());
        QCOMPARE(dm.copyWith(PresenceStatus::active, 5), dm);  // presence takes no part in equality
    }

    void documentedRepliesRead()
    {
        const UsersResponseDto users = UsersResponseDto::fromJson(JsonReader::parseObject(docGetUsersReply));
        QCOMPARE(users.members.size(), 2);
        QCOMPARE(users.members.at(1).toEntity().teamPosition, QStringLiteral("Programmer"));
        QCOMPARE(users.members.at(1).toEntity().manager, QStringLiteral("Kinky Boots"));
        const UserEntity own = OwnUserResponseDto::fromJson(JsonReader::parseObject(docGetOwnUserReply)).toEntity();
        QCOMPARE(own.userId, 5);
        QCOMPARE(own.role, UserRole::admin);
        // The own-user reply must contain profile_data, although an entry of the members list may
        // omit it.
        QJsonObject withoutProfile = JsonReader::parseObject(docGetOwnUserReply);
        withoutProfile.remove(QStringLiteral("profile_data"));
        QCOMPARE(thrownMessage([&] { OwnUserResponseDto::fromJson(withoutProfile); }),
                 QStringLiteral("Missing required key \"profile_data\" (expected an object)"));
    }

    void presenceReaders_data()
    {
        // A null error marks a presence that must be read without an exception.
        QTest::addColumn<QJsonObject>("presence");
        QTest::addColumn<QString>("error");
        // Neither "website" nor "aggregated" has to be there, and other clients alone are no
        // error.
        QTest::newRow("only other clients") << QJsonObject{{QStringLiteral("ZulipMobile"), detail(QStringLiteral("idle"))}} << QString();
        // A null pushable counts as absent, while text in its place is an error further down.
        QTest::newRow("pushable null") << QJsonObject{{QStringLiteral("website"), QJsonObject{{QStringLiteral("status"), QStringLiteral("active")}, {QStringLiteral("timestamp"), 1}, {QStringLiteral("pushable"), QJsonValue()}}}} << QString();
        // Errors about the status list the accepted values and give no key path, unlike the
        // missing-key and type errors below.
        QTest::newRow("status missing") << QJsonObject{{QStringLiteral("aggregated"), QJsonObject{{QStringLiteral("timestamp"), 1}}}}
                                        << QStringLiteral("A value must be provided. Supported values: idle, active, offline");
        QTest::newRow("status outside") << QJsonObject{{QStringLiteral("aggregated"), detail(QStringLiteral("away"))}}
                                        << QStringLiteral("`away` is not one of the supported values: idle, active, offline");
        QTest::newRow("timestamp missing") << QJsonObject{{QStringLiteral("website"), QJsonObject{{QStringLiteral("status"), QStringLiteral("idle")}}}}
                                           << QStringLiteral("Missing required key \"presence.website.timestamp\" (expected a number)");
        QTest::newRow("pushable text") << QJsonObject{{QStringLiteral("website"), QJsonObject{{QStringLiteral("status"), QStringLiteral("idle")}, {QStringLiteral("timestamp"), 1}, {QStringLiteral("pushable"), QStringLiteral("no")}}}}
                                       << QStringLiteral("Key \"presence.website.pushable\" holds a string, expected a boolean");
        QTest::newRow("website text") << QJsonObject{{QStringLiteral("website"), QStringLiteral("idle")}}
                                      << QStringLiteral("Key \"presence.website\" holds a string, expected an object");
    }
    // Runs each presence through both readers. In the organization reply the entry "a@x" is empty
    // and valid, so a failure there can only come from "b@x".
    void presenceReaders()
    {
        QFETCH(QJsonObject, presence);
        QFETCH(QString, error);
        QCOMPARE(thrownMessage([&] { UserPresenceResponseDto::fromJson(presenceReply(presence)); }), error);
        // In the organization reply one bad entry fails the whole reply.
        const QJsonObject all{{QStringLiteral("msg"), QString()}, {QStringLiteral("result"), QStringLiteral("success")},
                              {QStringLiteral("server_timestamp"), 1.5},
                              {QStringLiteral("presences"), QJsonObject{{QStringLiteral("a@x"), QJsonObject()}, {QStringLiteral("b@x"), presence}}}};
        // Compares only whether both readers agree on failing, not the wording.
        QCOMPARE(thrownMessage([&] { PresencesResponseDto::fromJson(all); }).isNull(), error.isNull());
    }

    void presenceOrderAndCut()
    {
        // The addresses stand in an order that sorting would change: by character code "Mid@x"
        // would come first and "zed@x" last.
        const QByteArray text = R"({"msg":"","result":"success","server_timestamp":1.5,"presences":{
            "zed@x":{"aggregated":{"status":"active","timestamp":10.9}},"amy@x":{},"Mid@x":{"website":{"status":"offline","timestamp":3}}}})";
        // QJsonObject keeps its keys sorted, so the order in which the server sent them can only
        // be recovered from the text, which is why it is passed along with the parsed object.
        const PresencesResponseEntity entity = PresencesResponseDto::fromJson(JsonReader::parseObject(text), text).toEntity();
        QCOMPARE(entity.presences.size(), size_t(3));
        QCOMPARE(entity.presences.at(0).first, QStringLiteral("zed@x"));
        QCOMPARE(entity.presences.at(1).first, QStringLiteral("amy@x"));
        QCOMPARE(entity.presences.at(2).first, QStringLiteral("Mid@x"));
        // 10.9 is cut to 10.
        QCOMPARE(entity.presences.at(0).second.aggregated->timestamp, 10);
        // A user with no client data keeps a place in the list, with both optionals empty.
        QVERIFY(!entity.presences.at(1).second.aggregated && !entity.presences.at(1).second.website);
    }

    void lookUpsAgainstTheServer()
    {
        const QList<UserEntity> all = runTask(GetUsersUseCase(m_repository).call({}));
        QCOMPARE(all.size(), 3);
        // Without a filter user_ids is left out altogether; an empty list is not sent.
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/users")), QByteArray("client_gravatar=false&include_custom_profile_fields=true"));
        // Bob is asked for before Ann, and the query must keep that order. The ids go out as one
        // percent-encoded JSON array, so 7 and 3 would read user_ids=%5B7%2C3%5D.
        const QList<UserEntity> some = runTask(GetUsersUseCase(m_repository).call({QList<qint64>{m_chat->bobId, m_chat->annId}}));
        QCOMPARE(some.size(), 2);
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/users")),
                 QByteArray("client_gravatar=false&include_custom_profile_fields=true&user_ids=%5B")
                     + QByteArray::number(m_chat->bobId) + "%2C" + QByteArray::number(m_chat->annId) + "%5D");
        // Changes the server's own data, so it has to come before the request that is to return
        // it.
        m_chat->organization().chat.profile(m_chat->annId).profileData =
            QJsonObject{{QStringLiteral("1"), QJsonObject{{QStringLiteral("value"), QStringLiteral("Designer")}}}};
        const UserEntity ann = runTask(GetUserByIdUseCase(m_repository).call(m_chat->annId));
        QCOMPARE(ann.fullName, QStringLiteral("Ann Lee"));
        QCOMPARE(ann.teamPosition, QStringLiteral("Designer"));
        // Looking up a single user sends no client_gravatar, unlike the list request.
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/users/%1").arg(m_chat->annId)), QByteArray("include_custom_profile_fields=true"));
        const UserEntity own = runTask(GetOwnUserUseCase(m_repository).call());
        QCOMPARE(own.userId, m_chat->demoId);
        QCOMPARE(own.role, UserRole::owner);
    }

    void presenceAgainstTheServer()
    {
        // The first report has no lastUpdateId, and the key is then missing from the query.
        UpdatePresenceRequestEntity report;
        report.status = PresenceStatus::active;
        report.newUserInput = true;
        const UpdatePresenceResponseEntity first = runTask(UpdatePresenceUseCase(m_repository).call(report));
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/users/me/presence")),
                 QByteArray("new_user_input=true&status=active&ping_only=false"));
        // Guards the dereference below, and the server's id is what the second report hands back.
        QVERIFY(first.presenceLastUpdateId);
        report.lastUpdateId = first.presenceLastUpdateId;
        report.status = PresenceStatus::idle;
        // newUserInput is left as set for the first report, so the second query still says true.
        report.pingOnly = true;
        runTask(UpdatePresenceUseCase(m_repository).call(report));
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/users/me/presence")),
                 QByteArray("last_update_id=") + QByteArray::number(*first.presenceLastUpdateId)
                     + "&new_user_input=true&status=idle&ping_only=true");
        const UserPresenceResponseEntity mine = runTask(GetUserPresenceUseCase(m_repository).call(m_chat->demoId));
        // The second report replaced "active", so its status is stored even though it was sent
        // with ping_only.
        QCOMPARE(mine.presence.aggregated->status, PresenceStatus::idle);
        const PresencesResponseEntity all = runTask(GetAllPresencesUseCase(m_repository).call());
        // The organization has three users, but only the demo user has reported a presence.
        QCOMPARE(all.presences.size(), size_t(1));
        // Entries are found by email address, not by user id.
        QVERIFY(all.find(QString::fromLatin1(DevServerFixture::demoEmail)));
    }
};

QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
