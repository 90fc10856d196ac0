#include "app/signed_in_app_fixture.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

bool hasMessage(const QList<MessageEntity>& messages, const QString& text)
{
    for (const MessageEntity& message : messages) {
        if (message.content.contains(text))
            return true;
    }
    return false;
}

} // namespace

// The conversation screens in the real program against the demo server:
// a direct chat and a topic opened from the chat list into the pane, with
// their history, a message trickling in and one sent from the composer.
class TstE2eConversations : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

    // Signed in on a server of the case's own; the first colleague of the
    // demo, once the demo user's direct chat with them is listed.
    qint64 startWithColleague()
    {
        app.start();
        if (QTest::currentTestFailed())
            return -1;
        h = app.harness();
        const qint64 colleague = app.server().demo.colleagues().constFirst().id;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(colleague).has_value(), slow); }();
        return QTest::currentTestFailed() ? -1 : colleague;
    }

    void sendFromComposer(const QString& text)
    {
        QQuickItem* field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((field = h->findShown(QStringLiteral("messageField"))) != nullptr, slow);
        h->window()->requestActivate();
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        // The demo keeps drafts: start from an empty composer.
        field->setProperty("text", QString());
        for (const QChar ch : text)
            QTest::keyClick(h->window(), ch.toLatin1());
        QCOMPARE(field->property("text").toString(), text);
        QTest::keyClick(h->window(), Qt::Key_Return);
        QTRY_COMPARE(field->property("text").toString(), QString());
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    void directChatAndTopicFromTheList()
    {
        const qint64 colleague = startWithColleague();
        if (QTest::currentTestFailed())
            return;
        MessengerCubit* messenger = app.messenger();
        h->app()->themeCubit()->switchDarkMode(false);

        // Wide: the pane shows the direct chat with its history.
        messenger->selectChat(*app.directChatWith(colleague));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        ChatCubit* chat = h->app()->chatCubit();
        QTRY_VERIFY_WITH_TIMEOUT(!chat->state().messages.isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messagesList")), slow);

        app.server().colleagueWritesToDemoUser(QStringLiteral("trickled in"));
        QTRY_VERIFY_WITH_TIMEOUT(hasMessage(chat->state().messages, QStringLiteral("trickled in")), slow);

        sendFromComposer(QStringLiteral("sent from the pane"));
        QTRY_VERIFY_WITH_TIMEOUT(hasMessage(chat->state().messages, QStringLiteral("sent from the pane")), slow);
        h->shoot(QStringLiteral("conversation_direct_wide"));

        // A topic of a channel replaces it in the pane.
        const std::optional<ChatEntity> general = app.channelChat(QStringLiteral("general"));
        QVERIFY(general.has_value());
        ChannelChatCubit* channel = h->app()->channelChatCubit();
        messenger->selectChat(*general, QStringLiteral("welcome"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(channel->state().channel.has_value(), slow);
        QTRY_COMPARE_WITH_TIMEOUT(channel->topicName(), QStringLiteral("welcome"), slow);
        QVERIFY(!h->findShown(QStringLiteral("chatView")));
        sendFromComposer(QStringLiteral("to the topic"));
        QTRY_VERIFY_WITH_TIMEOUT(hasMessage(channel->state().messages, QStringLiteral("to the topic")), slow);
        h->shoot(QStringLiteral("conversation_topic_wide"));

        // Narrow: the route shows the direct chat on its own.
        messenger->unselectChat();
        app.resize(480);
        app.pushDirectChat(*app.directChatWith(colleague));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(hasMessage(chat->state().messages, QStringLiteral("sent from the pane")), slow);
        h->shoot(QStringLiteral("conversation_direct_narrow"));
    }

    // Each kind of conversation opens and takes what it should, in both
    // themes: a direct chat and a topic send, a whole channel shows its
    // banner in place of the composer.
    void everyKindInBothThemes()
    {
        const qint64 colleague = startWithColleague();
        if (QTest::currentTestFailed())
            return;
        MessengerCubit* messenger = app.messenger();
        const std::optional<ChatEntity> general = app.channelChat(QStringLiteral("general"));
        QVERIFY(general.has_value());
        ChatCubit* chat = h->app()->chatCubit();
        ChannelChatCubit* channel = h->app()->channelChatCubit();
        for (const bool dark : {false, true}) {
            h->app()->themeCubit()->switchDarkMode(dark);
            const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");

            messenger->selectChat(*app.directChatWith(colleague));
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messagesList")), slow);
            sendFromComposer(QStringLiteral("direct in ") + theme);
            QTRY_VERIFY_WITH_TIMEOUT(hasMessage(chat->state().messages, QStringLiteral("direct in ") + theme), slow);
            h->shoot(QStringLiteral("conversation_kind_direct_") + theme);

            messenger->selectChat(*general, QStringLiteral("welcome"));
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
            QTRY_COMPARE_WITH_TIMEOUT(channel->topicName(), QStringLiteral("welcome"), slow);
            QTRY_VERIFY_WITH_TIMEOUT(channel->state().channel.has_value(), slow);
            sendFromComposer(QStringLiteral("topic in ") + theme);
            QTRY_VERIFY_WITH_TIMEOUT(hasMessage(channel->state().messages, QStringLiteral("topic in ") + theme), slow);
            h->shoot(QStringLiteral("conversation_kind_topic_") + theme);

            // The whole channel: every topic's messages, the banner instead of the composer.
            messenger->selectChat(*general);
            QTRY_COMPARE_WITH_TIMEOUT(channel->topicName(), QString(), slow);
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("inputBanner")), slow);
            QVERIFY(!h->findShown(QStringLiteral("messageInput")));
            QTRY_VERIFY_WITH_TIMEOUT(hasMessage(channel->state().messages, QStringLiteral("topic in ") + theme), slow);
            h->shoot(QStringLiteral("conversation_kind_channel_") + theme);
        }
    }
};

QTEST_MAIN(TstE2eConversations)
#include "tst_e2e_conversations.moc"
