#include "app/signed_in_app_fixture.h"
#include "support/resident_memory.h"
#include "core/config/reply_limits.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/logger/app_logger.h"
#include "core/http_interceptors/logout_hook.h"
#include "devserver/endpoints/chat_json.h"
#include "features/chat/chat_cubit.h"
#include "features/messenger/messenger_cubit.h"

#include <QFile>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr int slow = 30000;
// The receive time-out of the program's API client in these cases: a
// server that does not answer is given up on this soon.
constexpr auto receiveTimeout = 3000ms;
constexpr qint64 hugeBody = 100LL * 1024 * 1024;

// A body of `size` bytes made as it is read (nothing of it is held), which
// counts how much of it the server got to send.
class GeneratedBody : public QIODevice {
public:
    explicit GeneratedBody(qint64 size) : m_size(size) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_produced >= m_size; }
    qint64 bytesAvailable() const override { return m_size - m_produced; }
    qint64 produced() const { return m_produced; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        static const QByteArray head = QByteArrayLiteral("{\"result\":\"success\",\"msg\":\"\",\"messages\":[{\"content\":\"");
        const qint64 n = std::min(maxSize, m_size - m_produced);
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = m_produced + i;
            data[i] = at < head.size() ? head[at] : 'x';
        }
        m_produced += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_size;
    qint64 m_produced = 0;
};

} // namespace

// A conversation whose message page the server cannot give: every way a
// reply can fail ends in the failed state (what could not be loaded, and
// "Try again"), never in the empty conversation; "Try again" once the server
// is mended shows the messages; a huge reply is refused without being read.
class TstE2eLoadFailures : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;
    qint64 colleague = -1;
    std::shared_ptr<GeneratedBody> body;

    DevServer& server() { return app.dev(); }
    // Only the conversation's first page, whose narrow ends with its
    // members' list: the chat list's loads and the unread catch-up (whose
    // narrow ends with "is unread") go through.
    static QString conversationPages() { return QStringLiteral("]}]"); }

    devserver::Response messagePage(const QJsonValue& id)
    {
        devserver::Organization& organization = server().organization();
        QJsonObject message = devserver::chat_json::message(organization, *app.lastMessage(),
                                                            app.server().demo.demoUserId(), true);
        message.insert(QStringLiteral("id"), id);
        return devserver::Response::success(QJsonObject{{QStringLiteral("messages"), QJsonArray{message}},
                                                        {QStringLiteral("anchor"), 0},
                                                        {QStringLiteral("found_anchor"), false},
                                                        {QStringLiteral("found_oldest"), true},
                                                        {QStringLiteral("found_newest"), true},
                                                        {QStringLiteral("history_limited"), false}});
    }

    void breakThePage(const QString& fault)
    {
        const QString path = QStringLiteral("/messages");
        if (fault == QLatin1String("500")) {
            server().answerNextNarrow(path, conversationPages(), 1,
                                      devserver::Response::error(500, QStringLiteral("Internal server error")));
        } else if (fault == QLatin1String("cut")) {
            // Qt sends an idempotent request again when its connection drops: each attempt is cut.
            server().dropNextNarrow(path, conversationPages(), 4);
        } else if (fault == QLatin1String("redirect loop")) {
            // To a page that sends the client back to itself, for ever.
            devserver::Response loop;
            loop.status = 302;
            loop.setHeader("Location", "/api/v1/messages?narrow=loop");
            server().answerNextNarrow(path, conversationPages(), 1, loop);
            server().answerNextNarrow(path, QStringLiteral("loop"), 100, loop);
        } else if (fault == QLatin1String("invalid UTF-8")) {
            devserver::Response bad = messagePage(1);
            bad.body.replace(bad.body.indexOf("\"content\":\"") + 11, 0, QByteArray("\xff\xfe\xc3"));
            server().answerNextNarrow(path, conversationPages(), 1, bad);
        } else if (fault.startsWith(QLatin1String("100 MB"))) {
            body = std::make_shared<GeneratedBody>(hugeBody);
            devserver::Response huge;
            huge.setHeader("Content-Type", "application/json");
            huge.bodyDevice = body;
            huge.bodyLength = hugeBody;
            huge.closeDelimited = fault.endsWith(QLatin1String("undeclared"));
            server().answerNextNarrow(path, conversationPages(), 1, huge);
        } else if (fault == QLatin1String("non-numeric id")) {
            server().answerNextNarrow(path, conversationPages(), 1, messagePage(QStringLiteral("abc")));
        } else if (fault == QLatin1String("no answer")) {
            server().delayNextNarrow(path, conversationPages(), 1, 15s);
        }
    }

    void openTheConversation()
    {
        MessengerCubit* messenger = app.messenger();
        messenger->unselectChat();
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("chatView")), slow);
        messenger->selectChat(*app.directChatWith(colleague));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        app.start([](DemoServer&, Harness& harness) {
            auto previous = harness.context.overrideDependencies;
            harness.context.overrideDependencies = [previous](DependencyContainer& c) {
                previous(c);
                c.registerFactory<HttpClientFactory>([](DependencyContainer& c) {
                    return std::make_shared<HttpClientFactory>(c.get<AppLogger>(), c.get<LogoutHook>(), receiveTimeout);
                });
            };
        });
        QVERIFY(!QTest::currentTestFailed());
        h = app.harness();
        colleague = app.server().demo.colleagues().constFirst().id;
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(colleague).has_value(), slow);
    }

    void cleanupTestCase()
    {
        h = nullptr;
        app.stop();
    }

    void cleanup() { server().clearFaults(); }

    void aFailedPageIsSaidAndTriedAgain_data()
    {
        QTest::addColumn<QString>("fault");
        for (const char* fault : {"500", "cut", "redirect loop", "invalid UTF-8", "100 MB declared",
                                  "100 MB undeclared", "non-numeric id", "no answer"})
            QTest::newRow(fault) << QString::fromLatin1(fault);
    }
    void aFailedPageIsSaidAndTriedAgain()
    {
        QFETCH(QString, fault);
        ChatCubit* chat = h->app()->chatCubit();
        const qint64 residentBefore = ResidentMemory::bytes();
        breakThePage(fault);

        openTheConversation();
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("conversationError")), slow);
        QCOMPARE(h->text(QStringLiteral("loadFailedText")), QStringLiteral("Could not load the messages"));
        QVERIFY(h->findShown(QStringLiteral("tryAgain")));
        QVERIFY(!h->findShown(QStringLiteral("noMessagesYet")));
        QVERIFY(!h->findShown(QStringLiteral("messagesList")));
        if (body) {
            // Refused on its declared length, or soon after the limit when
            // it declares none: never read whole.
            QVERIFY2(body->produced() < 4 * ReplyLimits::messagePage(100),
                     qPrintable(QString::number(body->produced())));
            QVERIFY2(ResidentMemory::bytes() - residentBefore < 64LL * 1024 * 1024,
                     qPrintable(QString::number(ResidentMemory::bytes() - residentBefore)));
            body.reset();
        }

        // The server mended: "Try again" shows the messages.
        server().clearFaults();
        h->click(QStringLiteral("tryAgain"));
        QTRY_VERIFY_WITH_TIMEOUT(!chat->state().messages.isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messagesList")), slow);
        QVERIFY(!h->findShown(QStringLiteral("conversationError")));
        QVERIFY(!h->findShown(QStringLiteral("noMessagesYet")));
    }

    // The failed state as a person sees it, in both looks.
    void theFailedStateLooks_data() { SignedInAppFixture::addLookRows(); }
    void theFailedStateLooks()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        app.setLook(russian, dark);
        breakThePage(QStringLiteral("500"));
        openTheConversation();
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("conversationError")), slow);
        QCOMPARE(h->text(QStringLiteral("loadFailedText")),
                 russian ? QStringLiteral("Не удалось загрузить сообщения") : QStringLiteral("Could not load the messages"));
        QCOMPARE(h->findShown(QStringLiteral("tryAgain"))->property("text").toString(),
                 russian ? QStringLiteral("Попробовать снова") : QStringLiteral("Try again"));
        h->shoot(QStringLiteral("conversation_failed_") + SignedInAppFixture::lookName(russian, dark));
        app.setLook(false, false);
    }
};

QTEST_MAIN(TstE2eLoadFailures)
#include "tst_e2e_load_failures.moc"
