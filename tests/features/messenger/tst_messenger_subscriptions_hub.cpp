#include "../../services/real_time/real_time_test_rig.h"
#include "core/token_storage/token_storage.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_server.h"
#include "messenger_test_env.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

const ChatEntity* channelChat(const MessengerState& state, qint64 channelId)
{
    for (const ChatEntity& chat : state.chats) {
        if (chat.channelId == channelId)
            return &chat;
    }
    return nullptr;
}

} // namespace

// Subscriptions that begin or end on the server reach the chat list at once,
// over the real hub: a channel the user is added to shows its row, one the
// user leaves loses it, and other users joining change nothing.
class TstMessengerSubscriptionsHub : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void joinedAndLeftChannels()
    {
        MessengerTestEnv env;
        MessengerServer& s = env.server();
        s.channelMessage(s.annId, s.generalId, QStringLiteral("news"), QStringLiteral("hello"), 10);
        s.channelMessage(s.annId, s.randomId, QStringLiteral("misc"), QStringLiteral("hi"), 20);
        RealTimeTestRig rig;
        runTask(rig.tokenStorage->saveToken(s.url(), QString::fromLatin1(DevServerFixture::demoEmail),
                                            s.fixture.demoUser->apiKey));
        std::shared_ptr<MultiPollingService> hub = rig.makeHub();
        runTask(hub->addConnection(1, s.url()));
        env.loadProfile();
        std::unique_ptr<MessengerCubit> cubit = env.makeCubit(hub);
        runTask(cubit->getInitialMessages());
        QVERIFY(channelChat(cubit->state(), s.randomId));
        DebugHookRecorder hook;

        // Ann adds the demo user to a channel whose history the user never loaded.
        const qint64 kitchen = s.chat().addChannel(QStringLiteral("kitchen")).id;
        s.chat().channelState.setMembers(kitchen, {s.annId, s.demoId});
        s.chat().addStreamMessage(s.organization(), s.annId, kitchen, QStringLiteral("tea"), QStringLiteral("kettle on"));
        devserver::event_hooks::subscriptionsAdded(s.server(), kitchen, {s.demoId});
        QTRY_VERIFY(channelChat(cubit->state(), kitchen));
        QCOMPARE(channelChat(cubit->state(), kitchen)->displayTitle, QStringLiteral("kitchen"));

        // The demo user leaves "random".
        s.chat().channelState.setMembers(s.randomId, {s.annId, s.bobId});
        devserver::event_hooks::subscriptionsRemoved(s.server(), s.randomId, {s.demoId});
        QTRY_VERIFY(!channelChat(cubit->state(), s.randomId));

        // Bob joins "kitchen": the demo user hears of it, and nothing changes.
        s.chat().channelState.setMembers(kitchen, {s.annId, s.demoId, s.bobId});
        devserver::event_hooks::subscriptionsAdded(s.server(), kitchen, {s.bobId});
        const qint64 marker =
            s.channelMessage(s.annId, s.generalId, QStringLiteral("news"), QStringLiteral("after"), 30);
        const devserver::ChatMessage* sent = s.chat().message(marker);
        QVERIFY(sent);
        devserver::event_hooks::messageSent(s.server(), *sent);
        QTRY_COMPARE(channelChat(cubit->state(), s.generalId)->lastMessageId, marker);
        QCOMPARE(cubit->state().chats.size(), 2);
        // Nothing was skipped as unreadable.
        QCOMPARE(hook.reports().size(), 0);
        runTask(hub->closeConnection(1));
    }
};

QTEST_MAIN(TstMessengerSubscriptionsHub)
#include "tst_messenger_subscriptions_hub.moc"
