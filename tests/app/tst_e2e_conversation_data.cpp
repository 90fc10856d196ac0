#include "app/e2e_harness.h"
#include "core/config/app_constants.h"
#include "devserver/dev_event_hooks.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/conversation_screen.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

// The drafts a server holds for its demo user, as "type to topic: content".
QStringList serverDrafts(DemoServer& server)
{
    QStringList out;
    devserver::Organization& organization = server.server->organization();
    for (const devserver::Draft& draft : organization.chat.channelState.drafts(server.demo.demoUserId())) {
        QStringList to;
        for (qint64 id : draft.to)
            to << QString::number(id);
        out << QStringLiteral("%1 [%2] %3: %4").arg(draft.type, to.join(QLatin1Char(',')), draft.topic, draft.content);
    }
    return out;
}

bool holdsDraft(DemoServer& server, const QString& content)
{
    for (const QString& line : serverDrafts(server)) {
        if (line.endsWith(QStringLiteral(": ") + content))
            return true;
    }
    return false;
}

} // namespace

// What a conversation writes, in the real program signed in to two
// organizations on two devservers at once: drafts stay in the organization
// they were typed in across switches, a channel without a topic has no
// composer, and messages another user moves to another topic take the
// chat list, the topics and the open conversation with them.
class TstE2eConversationData : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Profile> profile;
    std::unique_ptr<DemoServer> first;
    std::unique_ptr<DemoServer> second;
    std::unique_ptr<Harness> h;
    qint64 firstId = -1;
    qint64 secondId = -1;

    void signInTo(DemoServer& server)
    {
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("scaffoldDesktopAppBar"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(server.realmName()) > 0, slow);
    }

    MessengerCubit* messenger() const { return h->app()->messengerCubit(); }

    // Makes the organization current and waits for its chat list.
    void switchTo(DemoServer& server, qint64 organizationId)
    {
        h->app()->selectOrganization(organizationId);
        QTRY_VERIFY_WITH_TIMEOUT(AppConstants::selectedOrganizationId() == organizationId, slow);
        // Its own chats: both servers seed the same colleagues, and the last
        // organization's rows stay until the new one is found signed in.
        QTRY_VERIFY_WITH_TIMEOUT(messenger()->chatListOrganizationId() == organizationId, slow);
        const qint64 colleague = server.demo.colleagues().constFirst().id;
        QTRY_VERIFY_WITH_TIMEOUT(directChatWith(colleague).has_value(), slow);
    }

    std::optional<ChatEntity> directChatWith(qint64 userId) const
    {
        for (const ChatEntity& chat : messenger()->state().chats) {
            if (chat.dmIds && chat.dmIds->size() == 2 && chat.dmIds->contains(userId))
                return chat;
        }
        return std::nullopt;
    }

    std::optional<ChatEntity> channelChat(const QString& name) const
    {
        for (const ChatEntity& chat : messenger()->state().chats) {
            if (chat.channelId && chat.displayTitle == name)
                return chat;
        }
        return std::nullopt;
    }

    ConversationScreen* shownScreen(const QString& view) const
    {
        QQuickItem* item = h->findShown(view);
        return item ? qobject_cast<ConversationScreen*>(item->property("screen").value<QObject*>()) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        LocaleSettings::instance().resetToDefaults();
        profile = std::make_unique<Profile>();
        QVERIFY(profile->dir.isValid());
        first = std::make_unique<DemoServer>();
        second = std::make_unique<DemoServer>();
        second->server->organization().realmName = QStringLiteral("Second Demo");
        h = std::make_unique<Harness>(*profile);
        h->start(first->url());
        signInTo(*first);
        firstId = h->organizationId(first->realmName());
        h->app()->addOrganization(second->url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second->realmName()) > 0, slow);
        secondId = h->organizationId(second->realmName());
        h->app()->selectOrganization(secondId);
        signInTo(*second);
        QTRY_VERIFY_WITH_TIMEOUT(AppConstants::selectedOrganizationId() == secondId, slow);
        QTRY_VERIFY_WITH_TIMEOUT(messenger()->chatListOrganizationId() == secondId, slow);
        const qint64 colleague = second->demo.colleagues().constFirst().id;
        QTRY_VERIFY_WITH_TIMEOUT(directChatWith(colleague).has_value(), slow);
    }

    void cleanupTestCase()
    {
        h.reset();
        QTest::qWait(300);
        first.reset();
        second.reset();
        profile.reset();
        LocaleSettings::instance().resetToDefaults();
    }

    // Typed in one organization, then another one made current: the text is
    // on its own organization's server and nowhere else, both ways round.
    // A direct draft is addressed to the partner alone and comes back when
    // the chat is opened again.
    void draftsStayInTheirOrganizationAcrossSwitches()
    {
        // Organization 2: a direct chat.
        const qint64 partner2 = second->demo.colleagues().constFirst().id;
        messenger()->selectChat(*directChatWith(partner2));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        h->typeIntoComposer(QStringLiteral("ORG2 draft to a colleague"));
        switchTo(*first, firstId);
        QTRY_VERIFY_WITH_TIMEOUT(holdsDraft(*second, QStringLiteral("ORG2 draft to a colleague")), slow);
        QVERIFY2(!holdsDraft(*first, QStringLiteral("ORG2 draft to a colleague")),
                 qPrintable(serverDrafts(*first).join(QLatin1Char('\n'))));
        QVERIFY2(serverDrafts(*second).contains(QStringLiteral("private [%1] : ORG2 draft to a colleague").arg(partner2)),
                 qPrintable(serverDrafts(*second).join(QLatin1Char('\n'))));

        // Organization 1: a topic.
        const std::optional<ChatEntity> general = channelChat(QStringLiteral("general"));
        QVERIFY(general.has_value());
        messenger()->selectChat(*general, QStringLiteral("welcome"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->channelChatCubit()->state().channel.has_value(), slow);
        h->typeIntoComposer(QStringLiteral("ORG1 draft in a topic"));
        switchTo(*second, secondId);
        QTRY_VERIFY_WITH_TIMEOUT(holdsDraft(*first, QStringLiteral("ORG1 draft in a topic")), slow);
        QVERIFY2(!holdsDraft(*second, QStringLiteral("ORG1 draft in a topic")),
                 qPrintable(serverDrafts(*second).join(QLatin1Char('\n'))));

        // Back in organization 2, the direct chat shows its draft again.
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->draftsCubit()->count() > 0, slow);
        messenger()->selectChat(*directChatWith(partner2));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->findShown(QStringLiteral("messageField"))->property("text").toString(),
                                  QStringLiteral("ORG2 draft to a colleague"), slow);
        messenger()->unselectChat();
    }

    // A whole channel shows the banner: nothing of a topic's draft is put
    // into a hidden composer, keys typed there go nowhere, and leaving
    // touches no draft.
    void channelWithoutTopicHasNoComposer()
    {
        const std::optional<ChatEntity> general = channelChat(QStringLiteral("general"));
        QVERIFY(general.has_value());
        messenger()->selectChat(*general, QStringLiteral("welcome"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        h->typeIntoComposer(QStringLiteral("kept for welcome"));
        messenger()->unselectChat();
        QTRY_VERIFY_WITH_TIMEOUT(holdsDraft(*second, QStringLiteral("kept for welcome")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->draftsCubit()->getDraftForChat(*general->channelId,
                                                                           QStringLiteral("welcome")).has_value(), slow);
        const QStringList before = serverDrafts(*second);

        messenger()->selectChat(*general);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("inputBanner")), slow);
        ConversationScreen* screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shownScreen(QStringLiteral("channelChatView"))) != nullptr, slow);
        QTRY_VERIFY(screen->started());
        QVERIFY(!h->findShown(QStringLiteral("messageField")));
        QCOMPARE(screen->currentText(), QString());
        QVERIFY(!screen->isDraftRestored());
        h->window()->requestActivate();
        for (const QChar ch : QStringLiteral("lost keys"))
            QTest::keyClick(h->window(), ch.toLatin1());
        QCOMPARE(screen->currentText(), QString());
        messenger()->unselectChat();
        QTest::qWait(500);
        QCOMPARE(serverDrafts(*second), before);
    }

    // A colleague moves a topic (a rename): the loaded messages, the chat
    // row's topics and the open conversation follow at once; no topic row
    // lacks its last message. Looked at in both themes.
    void movedTopicFollowsEverywhere()
    {
        h->window()->resize(1280, 800);
        const std::optional<ChatEntity> general = channelChat(QStringLiteral("general"));
        QVERIFY(general.has_value());
        // The topic's own first page, not what the holder kept of the last conversation.
        const qsizetype pagesBefore = second->server->requestsTo(QStringLiteral("/messages")).size();
        messenger()->selectChat(*general, QStringLiteral("welcome"));
        ChannelChatCubit* channel = h->app()->channelChatCubit();
        QTRY_VERIFY_WITH_TIMEOUT(second->server->requestsTo(QStringLiteral("/messages")).size() > pagesBefore, slow);
        QTRY_VERIFY_WITH_TIMEOUT(channel->topicName() == QStringLiteral("welcome") && !channel->state().isMessagesPending
                                     && !channel->state().messages.isEmpty(),
                                 slow);
        ConversationScreen* screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shownScreen(QStringLiteral("channelChatView"))) != nullptr, slow);
        QTRY_VERIFY_WITH_TIMEOUT(screen->loadFinished(), slow);
        const qsizetype shown = channel->state().messages.size();

        devserver::Organization& organization = second->server->organization();
        devserver::event_hooks::MessageUpdate update;
        for (devserver::ChatMessage& message : organization.chat.messages()) {
            if (message.isStream && message.streamId == *general->channelId && message.topic == QLatin1String("welcome"))
                update.messageIds << message.id;
        }
        QVERIFY(!update.messageIds.isEmpty());
        update.editorId = second->demo.colleagues().constFirst().id;
        update.messageId = update.messageIds.constLast();
        update.isStream = true;
        update.origStreamId = *general->channelId;
        update.origTopic = QStringLiteral("welcome");
        update.newTopic = QStringLiteral("✔ welcome");
        update.propagateMode = QStringLiteral("change_all");
        for (qint64 id : update.messageIds)
            organization.chat.message(id)->topic = *update.newTopic;
        devserver::event_hooks::messageUpdated(*second->server, update);

        // The open conversation follows the topic to its new name.
        QTRY_COMPARE_WITH_TIMEOUT(channel->topicName(), QStringLiteral("✔ welcome"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(channel->state().messages.size(), shown, slow);
        messenger()->chatList()->toggleExpanded(double(general->chatId));
        // The row unfolded: its topics load, the new one with its last
        // message, the old one gone.
        const auto topicsOfGeneral = [&] {
            const std::optional<ChatEntity> row = channelChat(QStringLiteral("general"));
            return row && row->topics ? *row->topics : QList<TopicEntity>();
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const TopicEntity& topic : topicsOfGeneral()) {
                    if (topic.topicName == QStringLiteral("✔ welcome"))
                        return !topic.lastMessagePreview.isEmpty();
                }
                return false;
            }(),
            slow);
        QTest::qWait(500);
        for (const TopicEntity& topic : topicsOfGeneral()) {
            QVERIFY2(topic.topicName != QStringLiteral("welcome"), "the emptied topic stays listed");
            QVERIFY2(topic.lastMessagePreview != QStringLiteral("Last message not found..."),
                     qPrintable(topic.topicName));
            QVERIFY2(topic.lastMessageSenderName != QStringLiteral("Sender"), qPrintable(topic.topicName));
        }
        for (const bool dark : {false, true}) {
            runTask(LocaleSettings::instance().setLocale(dark ? AppLocale::ru : AppLocale::en));
            h->app()->themeCubit()->switchDarkMode(dark);
            h->shoot(QStringLiteral("moved_topic_") + (dark ? QStringLiteral("ru_dark") : QStringLiteral("en_light")));
        }
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
        h->app()->themeCubit()->switchDarkMode(false);
        messenger()->chatList()->toggleExpanded(double(general->chatId));
    }
};

QTEST_MAIN(TstE2eConversationData)
#include "tst_e2e_conversation_data.moc"
