#include "app/e2e_harness.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "features/messenger/mute_cubit.h"
#include "i18n/locale_settings.h"
#include "navigation/holders/organization_list.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

enum class Step { signIn, restart, read, muteChannel, muteTopic, newMessages };

} // namespace

Q_DECLARE_METATYPE(Step)

// Two demo organizations live at once: each one's badge in the bar counts
// what its "All" folder counts, whether or not it is the one shown, from
// the sign-in on, after a restart, after reading and with what the user
// muted left out; both agree with what the server holds unread.
class TstE2eOrganizationBadges : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Harness> h;
    std::unique_ptr<DemoServer> first;
    std::unique_ptr<DemoServer> second;
    qint64 firstId = -1;
    qint64 secondId = -1;

    void stopProgram()
    {
        h.reset();
        // Its event queues stop on the event loop.
        QTest::qWait(300);
    }

    void startProgram(const QString& organization = {})
    {
        stopProgram();
        h = std::make_unique<Harness>(*profile);
        h->start(organization);
    }

    void signInTo(DemoServer& server)
    {
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(server.realmName()) > 0, slow);
    }

    void signInToBoth()
    {
        second->server->organization().realmName = QStringLiteral("Second Demo");
        startProgram(first->url());
        signInTo(*first);
        firstId = h->organizationId(first->realmName());
        h->app()->addOrganization(second->url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second->realmName()) > 0, slow);
        secondId = h->organizationId(second->realmName());
        h->app()->selectOrganization(secondId);
        signInTo(*second);
    }

    MessengerScreen* screen() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        return view ? view->findChild<MessengerScreen*>(QStringLiteral("messengerScreen")) : nullptr;
    }

    // Makes that organization current and waits for its chat list.
    void show(qint64 organizationId)
    {
        h->app()->selectOrganization(organizationId);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->organizationList()->selectedOrganizationId() == organizationId, slow);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && !screen()->isInitialLoading()
                                     && !h->app()->messengerCubit()->state().folders.isEmpty()
                                     && !h->app()->messengerCubit()->state().chats.isEmpty(),
                                 slow);
    }

    // The unread count of the shown organization's "All" folder.
    int allFolderCount() const
    {
        const QList<FolderEntity>& folders = h->app()->messengerCubit()->state().folders;
        return folders.isEmpty() ? -1 : int(folders.first().unreadMessages.size());
    }

    // An unread channel message of the first server the user has not muted:
    // its channel and topic.
    std::pair<qint64, QString> unmutedUnreadTopic()
    {
        const QSet<qint64> counted = first->unreadBadgeIds();
        for (const devserver::ChatMessage& message : first->server->organization().chat.messages()) {
            if (message.isStream && counted.contains(message.id))
                return {message.streamId, message.topic};
        }
        qFatal("the demo organization has no unread channel message");
    }

    std::optional<ChatEntity> channelChat(qint64 streamId) const
    {
        for (const ChatEntity& chat : h->app()->messengerCubit()->state().chats) {
            if (chat.channelId == streamId)
                return chat;
        }
        return std::nullopt;
    }

    void apply(Step step)
    {
        switch (step) {
        case Step::signIn: break;
        case Step::restart:
            // Once both queues poll: the program stops between its own steps.
            QTRY_VERIFY_WITH_TIMEOUT(!first->server->requestsTo("/events").isEmpty()
                                         && !second->server->requestsTo("/events").isEmpty(),
                                     slow);
            QTest::qWait(500);
            startProgram();
            QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
            QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(first->realmName()) > 0
                                         && h->organizationId(second->realmName()) > 0,
                                     slow);
            break;
        case Step::read: {
            show(firstId);
            const auto [streamId, topic] = unmutedUnreadTopic();
            // Its row may come with the unread messages, after the first page.
            std::optional<ChatEntity> chat;
            QTRY_VERIFY_WITH_TIMEOUT((chat = channelChat(streamId)).has_value(), slow);
            runTask(h->app()->messengerCubit()->readAllMessages(chat->chatId, topic));
            break;
        }
        case Step::muteChannel: {
            show(firstId);
            const qint64 streamId = unmutedUnreadTopic().first;
            std::optional<ChatEntity> chat;
            QTRY_VERIFY_WITH_TIMEOUT((chat = channelChat(streamId)).has_value(), slow);
            runTask(h->app()->muteCubit()->muteChannel(*chat));
            break;
        }
        case Step::muteTopic: {
            show(firstId);
            const auto [streamId, topic] = unmutedUnreadTopic();
            runTask(h->app()->muteCubit()->muteTopic(streamId, topic));
            break;
        }
        case Step::newMessages:
            // Both arrive while the second organization is shown.
            first->colleagueWritesToDemoUser(QStringLiteral("While you looked elsewhere"));
            second->colleagueWritesToDemoUser(QStringLiteral("Right here"));
            break;
        }
    }

    // The organization's badge, read while the other one is shown, then
    // its own "All" folder once it is shown.
    void verifyBadge(qint64 organizationId, qint64 otherId, DemoServer& server)
    {
        show(otherId);
        const int expected = int(server.unreadBadgeIds().size());
        QTRY_COMPARE_WITH_TIMEOUT(h->unreadBadge(organizationId), expected, slow);
        show(organizationId);
        QTRY_COMPARE_WITH_TIMEOUT(allFolderCount(), expected, slow);
        QCOMPARE(h->unreadBadge(organizationId), expected);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        profile = std::make_unique<Profile>();
        QVERIFY(profile->dir.isValid());
        first = std::make_unique<DemoServer>();
        second = std::make_unique<DemoServer>();
    }

    void cleanup()
    {
        stopProgram();
        first.reset();
        second.reset();
        profile.reset();
    }

    void badgeCountsAsTheAllFolder_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("right after sign-in") << Step::signIn;
        QTest::newRow("after a restart") << Step::restart;
        QTest::newRow("after reading a topic") << Step::read;
        QTest::newRow("a channel muted") << Step::muteChannel;
        QTest::newRow("a topic muted") << Step::muteTopic;
        QTest::newRow("new messages in both") << Step::newMessages;
    }

    void badgeCountsAsTheAllFolder()
    {
        QFETCH(Step, step);
        signInToBoth();
        if (QTest::currentTestFailed())
            return;
        // The demo counts unread messages at once, muted ones beside them.
        QVERIFY(first->unreadBadgeIds().size() > 0);
        apply(step);
        if (QTest::currentTestFailed())
            return;
        verifyBadge(firstId, secondId, *first);
        verifyBadge(secondId, firstId, *second);
        h->shoot(QStringLiteral("e2e_organization_badges_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }
};

QTEST_MAIN(TstE2eOrganizationBadges)
#include "tst_e2e_organization_badges.moc"
