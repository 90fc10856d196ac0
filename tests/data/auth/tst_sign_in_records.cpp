/*
 * Checks how the JSON replies of the sign-in are read and how a login code is decrypted, without
 * any server. Two builders supply complete replies, and the tests damage one key at a time and
 * expect a WireFormatError. Login codes are sealed and hex encoded here, then passed to AuthCubit,
 * which must return the token or fail with an exact message. The last test covers how the
 * browser's login address is put together.
 */
#include "core/errors/wire_format_error.h"
#include "core/utils/format_error.h"
#include "core/utils/hex_codec.h"
#include "crypto/aes_gcm.h"
#include "data/auth/dto/fetch_api_key_response_dto.h"
#include "data/auth/dto/server_settings_response_dto.h"
#include "features/auth/auth_cubit.h"
#include "support/task_helpers.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

namespace {

// A complete reply that the tests alter one key at a time. The empty msg is valid because the key
// is present, and the fractional user_id is there to show how it is converted.
QJsonObject apiKeyReply()
{
    return {{"api_key", "KEY"}, {"email", "Demo@X"}, {"msg", ""}, {"result", "success"}, {"user_id", 8.9}};
}

QJsonObject method()
{
    // The null display_icon and the unknown extra key must both be accepted.
    return {{"name", "oidc"}, {"login_url", "/accounts/login/social/oidc"}, {"signup_url", "/signup"},
            {"display_name", "Company SSO"}, {"display_icon", QJsonValue()}, {"extra", 1}};
}

QJsonObject settingsReply()
{
    return {{"msg", ""}, {"result", "success"}, {"realm_name", "R"}, {"realm_uri", "https://r.example"},
            {"realm_icon", "/icon.png"}, {"external_authentication_methods", QJsonArray{method()}}};
}

} // namespace

class TestSignInRecords : public QObject {
    Q_OBJECT

private slots:
    void apiKeyReplyReads()
    {
        const FetchApiKeyResponseDto dto = FetchApiKeyResponseDto::fromJson(apiKeyReply());
        // The fraction is cut off, not rounded: 8.9 becomes 8.
        QCOMPARE(dto.userId, 8);
        QCOMPARE(dto.toEntity(), (ApiKeyEntity{"KEY", "Demo@X"}));
        QCOMPARE(FetchApiKeyResponseDto::fromJson(dto.toJson()), dto);
    }

    void apiKeyReplyMissingKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("asNull");
        // Each of the five keys gives two rows, one without the key and one with it set to null,
        // ten in all.
        for (const char* key : {"api_key", "email", "msg", "result", "user_id"}) {
            QTest::addRow("%s missing", key) << QString::fromLatin1(key) << false;
            QTest::addRow("%s null", key) << QString::fromLatin1(key) << true;
        }
    }

    void apiKeyReplyMissingKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, asNull);
        QJsonObject json = apiKeyReply();
        // A default QJsonValue is null, so the key stays in the object. That is a different case
        // from removing it, but both must be refused.
        if (asNull)
            json.insert(key, QJsonValue());
        else
            json.remove(key);
        QVERIFY_THROWS_EXCEPTION(WireFormatError, FetchApiKeyResponseDto::fromJson(json));
    }

    void serverSettingsRead()
    {
        const ServerSettingsEntity entity = ServerSettingsResponseDto::fromJson(settingsReply()).toEntity();
        QCOMPARE(entity.realmName, QStringLiteral("R"));
        QCOMPARE(entity.externalAuthenticationMethods.size(), 1);
        QCOMPARE(entity.externalAuthenticationMethods[0].displayName, QStringLiteral("Company SSO"));
        QCOMPARE(entity.externalAuthenticationMethods[0].loginUrl, QStringLiteral("/accounts/login/social/oidc"));
        QVERIFY(!entity.externalAuthenticationMethods[0].displayIcon);
        // An empty list of methods is valid, whereas a missing or null one is refused in the next
        // test.
        QJsonObject none = settingsReply();
        none.insert("external_authentication_methods", QJsonArray());
        QVERIFY(ServerSettingsResponseDto::fromJson(none).toEntity().externalAuthenticationMethods.isEmpty());
    }

    void serverSettingsMissingKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("methodKey");
        QTest::addColumn<bool>("asNull");
        for (const char* key : {"msg", "result", "realm_name", "realm_uri", "realm_icon", "external_authentication_methods"}) {
            QTest::addRow("%s missing", key) << QString::fromLatin1(key) << QString() << false;
            QTest::addRow("%s null", key) << QString::fromLatin1(key) << QString() << true;
        }
        // The display_icon is left out because null is allowed for it. These rows leave the first
        // column empty, which tells the test to damage the method and not the reply.
        for (const char* key : {"name", "login_url", "signup_url", "display_name"}) {
            QTest::addRow("method %s missing", key) << QString() << QString::fromLatin1(key) << false;
            QTest::addRow("method %s null", key) << QString() << QString::fromLatin1(key) << true;
        }
    }

    void serverSettingsMissingKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, methodKey);
        QFETCH(bool, asNull);
        QJsonObject json = settingsReply();
        // Points at the object to damage: the reply itself or, when a method key is given, the
        // separate copy of the method.
        QJsonObject* target = &json;
        QJsonObject m = method();
        if (!methodKey.isEmpty()) {
            target = &m;
            key = methodKey;
        }
        if (asNull)
            target->insert(key, QJsonValue());
        else
            target->remove(key);
        // JSON objects are values, so the damaged method has to be put back into the reply before
        // it is read.
        if (!methodKey.isEmpty())
            json.insert("external_authentication_methods", QJsonArray{m});
        QVERIFY_THROWS_EXCEPTION(WireFormatError, ServerSettingsResponseDto::fromJson(json));
    }

    void loginCodes_data()
    {
        const QByteArray key(32, '\x07');
        // The 12-byte IV, the 7-byte token and the 16-byte tag make 35 bytes, or 70 hex digits.
        const QString good = HexCodec::encode(AesGcm::seal(key, "token-1"));
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("error");
        QTest::newRow("lower case") << good << "token-1" << QString();
        QTest::newRow("upper case") << good.toUpper() << "token-1" << QString();
        QTest::newRow("white space") << " \n" + good + "\r\n " << "token-1" << QString();
        // 54 digits are 27 bytes, one less than the IV and tag need together. The row after it has
        // exactly 28 and yields an empty token, not an error.
        QTest::newRow("27 bytes") << QString(54, QLatin1Char('a')) << QString()
                                  << "Token too short for AES-GCM (need IV(12)+TAG(16)).";
        QTest::newRow("28 bytes, empty token") << HexCodec::encode(AesGcm::seal(key, "")) << "" << QString();
        // 61 of the 70 digits leave half a byte at the end.
        QTest::newRow("odd length") << good.left(61) << QString() << "Invalid input length, must be even.";
        // Replaces the first digit, so the length stays even and the failure comes from the
        // character alone.
        QTest::newRow("g") << "g" + good.mid(1) << QString() << "Invalid hexadecimal code unit U+0067.";
        // Well-formed, but the tag does not verify under the test's key.
        QTest::newRow("another key") << HexCodec::encode(AesGcm::seal(QByteArray(32, '\x08'), "token-1")) << QString()
                                     << AuthCubit::invalidSessionMessage;
    }

    void loginCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, token);
        QFETCH(QString, error);
        const QByteArray key(32, '\x07');
        // The error column decides which outcome is expected. The token cannot, since an empty
        // token is a valid result.
        if (error.isEmpty()) {
            QCOMPARE(AuthCubit::decryptLoginCode(code, key), token);
            return;
        }
        QCOMPARE(thrownMessage([&] { AuthCubit::decryptLoginCode(code, key); }), error);
    }

    void browserLoginUrl()
    {
        const QUrl url = AuthCubit::browserLoginUrl("/accounts/login/social/oidc?x=1", "https://r.example", "ab12");
        QCOMPARE(url.toString(QUrl::RemoveQuery), QStringLiteral("https://r.example/accounts/login/social/oidc"));
        // The x=1 of the given address is gone: the query is replaced, not extended.
        QCOMPARE(url.query(), QStringLiteral("next=/&desktop_flow_otp=ab12"));
        // A full address keeps its own host; the realm's address serves only for relative ones.
        const QUrl absolute = AuthCubit::browserLoginUrl("https://sso.example/login", "https://r.example", "ab");
        QCOMPARE(absolute.host(), QStringLiteral("sso.example"));
    }
};

QTEST_GUILESS_MAIN(TestSignInRecords)
#include "tst_sign_in_records.moc"
