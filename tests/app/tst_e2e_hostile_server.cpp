// The real program against a server that misbehaves: one that answers a
// send after the client gave up on it.
#include "app/signed_in_app_fixture.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_adapters/request_stall_watch.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/logger/app_logger.h"
#include "features/chat/chat_cubit.h"
#include "features/messenger/messenger_cubit.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr int slow = 30000;

int shownCount(const ChatState& state, const QString& text)
{
    int count = 0;
    for (const MessageEntity& message : state.messages + state.outbox)
        count += message.content.contains(text) ? 1 : 0;
    return count;
}

int postsTo(DevServer& server, const QString& path)
{
    int posts = 0;
    for (const DevServer::LoggedRequest& request : server.requestsTo(path))
        posts += request.method == "POST" ? 1 : 0;
    return posts;
}

// Lets the program run for that long: what is checked is that nothing
// happens meanwhile, so there is no event to wait for.
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TstE2eHostileServer : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

    QQuickItem* composer()
    {
        QQuickItem* field = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((field = h->findShown(QStringLiteral("messageField"))) != nullptr, slow); }();
        return field;
    }

    void typeAndEnter(const QString& text)
    {
        QQuickItem* field = composer();
        QVERIFY(field);
        h->window()->requestActivate();
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        field->setProperty("text", QString());
        for (const QChar ch : text)
            QTest::keyClick(h->window(), ch.toLatin1());
        QCOMPARE(field->property("text").toString(), text);
        QTest::keyClick(h->window(), Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    // The server takes the message and answers after the client's time-out.
    // The message shows once, the text does not come back to the composer,
    // and pressing Enter again sends nothing: the server holds it once.
    void lateAnswerSendsOnce()
    {
        app.start([](DemoServer&, Harness& harness) {
            auto earlier = harness.context.overrideDependencies;
            harness.context.overrideDependencies = [earlier](DependencyContainer& c) {
                if (earlier)
                    earlier(c);
                c.registerFactory<HttpClientFactory>([](DependencyContainer& c) {
                    auto factory = std::make_shared<HttpClientFactory>(c.get<AppLogger>(), c.get<LogoutHook>(), 1500ms);
                    factory->setStallWatch(c.get<RequestStallWatch>());
                    return factory;
                });
            };
        });
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        const qint64 colleague = app.server().demo.colleagues().constFirst().id;
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(colleague).has_value(), slow);
        app.messenger()->selectChat(*app.directChatWith(colleague));
        ChatCubit* chat = h->app()->chatCubit();
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!chat->state().messages.isEmpty(), slow);

        auto stalls = h->container.get<RequestStallWatch>();
        QSignalSpy stalled(stalls.get(), &RequestStallWatch::changed);
        app.dev().answerLateNext(QStringLiteral("/messages"), 1, 4000ms, "POST");
        const QString text = QStringLiteral("only once please");
        typeAndEnter(text);
        QTRY_COMPARE(composer()->property("text").toString(), QString());
        QCOMPARE(shownCount(chat->state(), text), 1);

        // The send times out; the server reads as being connected to.
        QVERIFY(stalled.wait(slow));
        QVERIFY(stalls->isStalled(app.server().url()));
        QCOMPARE(composer()->property("text").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(chat->state().outbox.isEmpty(), slow);
        QCOMPARE(shownCount(chat->state(), text), 1);
        h->shoot(QStringLiteral("hostile_late_answer"));

        // Enter again on the empty composer sends nothing.
        QTest::keyClick(h->window(), Qt::Key_Return);
        runFor(1000);
        QCOMPARE(postsTo(app.dev(), QStringLiteral("/messages")), 1);
        int stored = 0;
        for (const devserver::ChatMessage& message : app.dev().organization().chat.messages())
            stored += message.raw == text ? 1 : 0;
        QCOMPARE(stored, 1);
        QCOMPARE(shownCount(chat->state(), text), 1);
    }
};

QTEST_MAIN(TstE2eHostileServer)
#include "tst_e2e_hostile_server.moc"
