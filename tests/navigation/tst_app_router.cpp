/*
 * Drives AppRouter with location strings and route names, then checks the pages it holds, the
 * signals it sends and the lines it logs. resolve() turns a location into a RouteMatch without
 * going there; go(), goBranch(), pushNamed() and pop() move between pages. Pages live in one root
 * stack and in a stack per shell branch, so a test often looks at both. A new router and logger
 * are made for each case, and the sign-in state reaches the router through a callback that reads a
 * flag of the test class.
 */
#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"
#include "core/logger/app_logger.h"

#include <QtTest>

class TstAppRouter : public QObject {
    Q_OBJECT
private:
    // Shared with the router, so a test can read the history of what the router logged.
    std::shared_ptr<AppLogger> m_logger;
    std::unique_ptr<AppRouter> m_router;
    bool m_signedIn = false;

private Q_SLOTS:
    // Qt Test calls a slot of this name before each test function and again before each data row,
    // so no stack, prepared page or log line carries over.
    void init()
    {
        m_logger = std::make_shared<AppLogger>();
        m_router = std::make_unique<AppRouter>(m_logger);
        m_signedIn = false;
        // The callback reads the flag when the router asks, so a test can change m_signedIn later
        // without setting the callback again.
        m_router->setAuthorizedCheck([this] { return m_signedIn; });
    }

    void startsAtTheSplashInAFadePage()
    {
        // No go() has run yet, so this is the state the constructor leaves.
        QCOMPARE(m_router->location(), QStringLiteral("/"));
        QCOMPARE(m_router->rootStack().size(), 1);
        QCOMPARE(m_router->rootStack().constFirst().view, QStringLiteral("Splash"));
        QCOMPARE(m_router->rootStack().constFirst().page, PageKind::Fade);
    }

    // The page column holds the PageKind as a number, so reordering that enum changes what these
    // rows mean. The argument maps are complete: a key with an empty value is listed, because a
    // missing key would make the maps differ.
    void everyRouteResolves_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QVariant>("extra");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("page");
        QTest::addColumn<QVariantMap>("arguments");

        // An invalid QVariant stands for a route opened with no extra data.
        const QVariant none;
        const QVariantMap unread5{{"unreadMessagesCount", 5}};
        QTest::newRow("my-activity") << "/my-activity" << none << "/my-activity" << "MyActivity" << 0 << QVariantMap{};
        QTest::newRow("messenger") << "/messenger" << none << "/messenger" << "Messenger" << 0 << QVariantMap{};
        QTest::newRow("calendar") << "/calendar" << none << "/calendar" << "Lk" << 0 << QVariantMap{};
        QTest::newRow("mail") << "/mail" << none << "/mail" << "Lk" << 0 << QVariantMap{};
        QTest::newRow("calls") << "/calls" << none << "/calls" << "Logs" << 0 << QVariantMap{};
        QTest::newRow("profile") << "/profile" << none << "/profile" << "Profile" << 0 << QVariantMap{};
        QTest::newRow("profile-info") << "/profile-info" << none << "/profile-info" << "ProfilePersonalInfoPage" << 0
                                      << QVariantMap{};
        // The single user id becomes a list of one, the same shape as in the group row below, so
        // the one Chat view can serve both. The unread count comes from the extra data and not
        // from the location.
        QTest::newRow("chat") << "/direct-messages/12/34" << QVariant(unread5) << "/chat" << "Chat" << 0
                              << QVariantMap{{"chatId", 12}, {"userIds", QVariantList{34}},
                                             {"unreadMessagesCount", 5}, {"hiddenOnWideLayouts", true}};
        // A negative chat id is accepted. "3,7,12" is split into three numbers, and with no extra
        // data the unread count falls back to 0.
        QTest::newRow("group-chat") << "/group-chat/-1/3,7,12" << none << "/group-chat" << "Chat" << 0
                                    << QVariantMap{{"chatId", -1}, {"userIds", QVariantList{3, 7, 12}},
                                                   {"unreadMessagesCount", 0}};
        QTest::newRow("chat-info") << "/group-chat/1/2/chat_info" << none << "chat-info" << "InfoPage" << 0
                                   << QVariantMap{{"channel", false}};
        // An unread count that is present but empty gives 0, just as a missing one does. The topic
        // stays in the map as an empty value.
        QTest::newRow("channel-chat") << "/channels/5/6" << QVariant(QVariantMap{{"unreadMessagesCount", QVariant()}})
                                      << "/channel-chat" << "ChannelChat" << 2
                                      << QVariantMap{{"chatId", 5}, {"channelId", 6}, {"topicName", QVariant()},
                                                     {"unreadMessagesCount", 0}};
        // The escaped space is decoded, so "release%20notes" arrives as "release notes". The view
        // is the one from the row above, but the name and the page kind differ.
        QTest::newRow("channel-topic") << "/channels/5/6/release%20notes" << QVariant(unread5) << "/channel-chat/topic"
                                       << "ChannelChat" << 0
                                       << QVariantMap{{"chatId", 5}, {"channelId", 6}, {"topicName", "release notes"},
                                                      {"unreadMessagesCount", 5}};
        QTest::newRow("channel-info") << "/channels/5/6/t/channel_info" << none << "channel-info" << "InfoPage" << 0
                                      << QVariantMap{{"channel", true}};
        QTest::newRow("all-services") << "/all-services" << none << "/all-services" << "AllServicesPage" << 0
                                      << QVariantMap{{"isPersonalAccount", false}};
        QTest::newRow("splash") << "/" << none << "/" << "Splash" << 1 << QVariantMap{};
        QTest::newRow("paste-base-url") << "/paste-base-url" << none << "/paste-base-url" << "PasteBaseUrl" << 0
                                        << QVariantMap{};
        QTest::newRow("auth") << "/auth" << none << "/auth" << "Auth" << 1 << QVariantMap{};
        // The name is shorter than the location because this route is a child of "/auth".
        // namesBuildTheirLocations() checks the opposite direction.
        QTest::newRow("paste-token") << "/auth/paste-token" << none << "/paste-token" << "PasteCode" << 0
                                     << QVariantMap{};
        QTest::newRow("image") << "/image-full-screen" << QVariant(QVariantMap{{"imageUrl", "/user_uploads/a.png"}})
                               << "/image-full-screen" << "ImageFullScreen" << 1
                               << QVariantMap{{"imageUrl", "/user_uploads/a.png"}, {"bytes", QVariant()}};
        // The spaces around the file address are trimmed before it becomes an argument.
        QTest::newRow("video") << "/video-full-screen" << QVariant(QVariantMap{{"fileUrl", "  /v.mp4 "}})
                               << "/video-full-screen" << "AuthorizedVideoFullScreenPage" << 1
                               << QVariantMap{{"fileUrl", "/v.mp4"}};
        // The extra data is a plain string here, not a map as in the rows above.
        QTest::newRow("call") << "/call" << QVariant("https://meet.example/room") << "/call" << "CallWebViewPage" << 0
                              << QVariantMap{{"meetUrl", "https://meet.example/room"}};
        // A call without an address is no error: the route still matches, but its view name is
        // empty.
        QTest::newRow("call without url") << "/call" << none << "/call" << "" << 0 << QVariantMap{{"meetUrl", ""}};
        QTest::newRow("force-update") << "/force-update" << none << "/force-update" << "UpdateForce" << 0
                                      << QVariantMap{};
        QTest::newRow("theme-settings") << "/theme-settings" << none << "/theme-settings" << "ThemeSettings" << 0
                                        << QVariantMap{};
        QTest::newRow("logs-screen") << "/logs-screen" << none << "/logs-screen" << "LogsScreen" << 0 << QVariantMap{};
        QTest::newRow("starred") << "/starred" << none << "/starred" << "Starred" << 0 << QVariantMap{};
        QTest::newRow("mentions") << "/mentions" << none << "/mentions" << "Mentions" << 0 << QVariantMap{};
        QTest::newRow("reactions") << "/reactions" << none << "/reactions" << "Reactions" << 0 << QVariantMap{};
        QTest::newRow("drafts") << "/drafts" << none << "/drafts" << "Drafts" << 0 << QVariantMap{};
    }

    void everyRouteResolves()
    {
        QFETCH(QString, location);
        QFETCH(QVariant, extra);
        QFETCH(QString, name);
        QFETCH(QString, view);
        QFETCH(int, page);
        QFETCH(QVariantMap, arguments);
        const RouteMatch match = m_router->resolve(location, extra);
        // Checked first, so that a location that did not resolve fails with the router's own
        // message and not with a puzzling name mismatch.
        QVERIFY2(!match.isError, qPrintable(match.error));
        QCOMPARE(match.name, name);
        QCOMPARE(match.view, view);
        QCOMPARE(int(match.page), page);
        QCOMPARE(match.arguments, arguments);
    }

    // namedLocation() is the reverse of resolve(): it fills the pattern of a named route with
    // values, joining a list with commas.
    void namesBuildTheirLocations()
    {
        QCOMPARE(m_router->namedLocation("/paste-token"), QStringLiteral("/auth/paste-token"));
        QCOMPARE(m_router->namedLocation("/group-chat", {{"chatId", 4}, {"userIds", QVariantList{3, 7, 12}}}),
                 QStringLiteral("/group-chat/4/3,7,12"));
        // The slash inside the topic has to be escaped as %2F. Left bare, "a/b c" would split into
        // two path segments and no longer fit the topic route.
        QCOMPARE(m_router->namedLocation("/channel-chat/topic", {{"chatId", 1}, {"channelId", 2}, {"topicName", "a/b c"}}),
                 QStringLiteral("/channels/1/2/a%2Fb%20c"));
        // The topic comes back decoded, slash and all.
        QCOMPARE(m_router->resolve("/channels/1/2/a%2Fb%20c").arguments.value("topicName").toString(),
                 QStringLiteral("a/b c"));
        // An information page opens also from a page whose parameters do not fill its pattern.
        const QString info = m_router->namedLocation("chat-info", {{"chatId", 9}, {"userId", 2}});
        // The parameters hold userId, while the group chat route takes userIds. The location built
        // from them must still lead to the page.
        QCOMPARE(m_router->resolve(info).view, QStringLiteral("InfoPage"));
    }

    // The key is made from the trimmed address, so " /v.mp4  " and "/v.mp4" name the same page.
    // With no extra data the address is an empty string and not an error.
    void videoPagesShareTheirKey()
    {
        const RouteMatch match = m_router->resolve("/video-full-screen", QVariantMap{{"fileUrl", " /v.mp4  "}});
        QCOMPARE(match.pageKey, QStringLiteral("video:/v.mp4"));
        QCOMPARE(m_router->resolve("/video-full-screen").arguments.value("fileUrl").toString(), QString());
    }

    // Each id has to be a whole number that fits its type: 2.5 is not rounded, the huge id is not
    // cut down, and one bad member spoils the whole list "3,x,12". Paths are matched with case, so
    // "/Messenger" is as unknown as "/nowhere".
    void badIdsAndUnknownLocationsGiveTheErrorPage_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("chat id text") << "/direct-messages/abc/3";
        QTest::newRow("user id fraction") << "/direct-messages/1/2.5";
        QTest::newRow("group member") << "/group-chat/1/3,x,12";
        QTest::newRow("channel id") << "/channels/1/ten";
        QTest::newRow("topic channel id") << "/channels/one/2/topic";
        QTest::newRow("huge id") << "/direct-messages/1/99999999999999999999999";
        QTest::newRow("unknown") << "/nowhere";
        QTest::newRow("case differs") << "/Messenger";
    }

    void badIdsAndUnknownLocationsGiveTheErrorPage()
    {
        QFETCH(QString, location);
        // go() does not refuse a bad location. It puts an error page on the root stack, so the
        // user sees something and can leave it.
        m_router->go(location);
        const RouteMatch& top = m_router->rootStack().constLast();
        QVERIFY(top.isError);
        QCOMPARE(top.view, QStringLiteral("RouterErrorPage"));
        QVERIFY(!top.error.isEmpty());
        // Its button goes home.
        m_router->go("/");
        QCOMPARE(m_router->rootStack().constLast().view, QStringLiteral("Splash"));
    }

    // Both sign-in pages lead a signed-in user to "/messenger", the child as well as its parent.
    // Signed out, each opens as asked.
    void authRedirectsWhileSignedIn_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        QTest::newRow("auth signed in") << true << "/auth" << "/messenger";
        QTest::newRow("paste-token signed in") << true << "/auth/paste-token" << "/messenger";
        QTest::newRow("auth signed out") << false << "/auth" << "/auth";
        QTest::newRow("paste-token signed out") << false << "/auth/paste-token" << "/auth/paste-token";
    }

    void authRedirectsWhileSignedIn()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        m_signedIn = signedIn;
        m_router->go(location);
        // location() gives the place reached after the redirect, not the one that was asked for.
        QCOMPARE(m_router->location(), expected);
    }

    // A prepared location changes nothing the navigators show until the
    // router goes somewhere: then the preparation ends, and only going to
    // the prepared pages counts as showing them.
    void preparedPagesWaitForTheNextGo_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<QString>("target");
        // Whether the go() to the target should count as showing the prepared pages, and so send
        // preparedShown once.
        QTest::addColumn<bool>("shown");
        QTest::newRow("the shell, then there") << "/" << "/messenger" << "/messenger" << true;
        QTest::newRow("the shell, then sign-in") << "/" << "/messenger" << "/auth" << false;
        // The shell was built ahead and is what appears, so this counts as shown although the
        // target is another of its branches.
        QTest::newRow("the shell, then another branch") << "/" << "/messenger" << "/profile" << true;
        QTest::newRow("a root page, then there") << "/" << "/paste-base-url" << "/paste-base-url" << true;
        QTest::newRow("a root page, then the shell") << "/" << "/paste-base-url" << "/messenger" << false;
        // The shell already shown stays; what was built ahead is not it.
        QTest::newRow("the shell from the shell") << "/profile" << "/messenger" << "/messenger" << false;
    }

    void preparedPagesWaitForTheNextGo()
    {
        QFETCH(QString, from);
        QFETCH(QString, prepared);
        QFETCH(QString, target);
        QFETCH(bool, shown);
        // Comes before the spies are created, so its own signals are not counted.
        m_router->go(from);
        QSignalSpy roots(m_router.get(), &AppRouter::rootChanged);
        QSignalSpy branches(m_router.get(), &AppRouter::branchChanged);
        QSignalSpy shows(m_router.get(), &AppRouter::preparedShown);
        m_router->prepare(prepared);
        QVERIFY(m_router->isPreparing());
        // Preparing must be invisible: the location stays at the starting page and neither stack
        // reports a change.
        QCOMPARE(m_router->location(), from);
        QVERIFY(roots.isEmpty() && branches.isEmpty());

        m_router->go(target);
        QVERIFY(!m_router->isPreparing());
        // The prepared pages are dropped by any go(), also by one that leads elsewhere and never
        // shows them.
        QVERIFY(m_router->preparedPages(-1).isEmpty());
        QCOMPARE(shows.size(), shown ? 1 : 0);
        QCOMPARE(m_router->location(), target);
    }

    void preparedPagesAreThoseTheLocationGives()
    {
        // The argument picks the navigator: -1 is the root, and other numbers are shell branches,
        // where 1 holds the messenger and 5 the profile.
        QVERIFY(m_router->preparedPages(-1).isEmpty());
        m_router->prepare("/messenger");
        const QVariantList root = m_router->preparedPages(-1);
        // A location inside the shell gives two stacks of one page each: the shell itself at the
        // root, and the Messenger page in branch 1. Branches that are not on the way, such as 5,
        // stay empty.
        QCOMPARE(root.size(), 1);
        QCOMPARE(root.constFirst().toMap().value("name").toString(), AppRouter::shellName);
        const QVariantList branch = m_router->preparedPages(1);
        QCOMPARE(branch.size(), 1);
        QCOMPARE(branch.constFirst().toMap().value("view").toString(), QStringLiteral("Messenger"));
        QVERIFY(m_router->preparedPages(5).isEmpty());

        // Signed in, sign-in's child is redirected as going there would be.
        m_signedIn = true;
        // Prepares again with no go() in between, which replaces the earlier result. The redirect
        // turns this into "/messenger", so the page lands in branch 1.
        m_router->prepare("/auth/paste-token");
        QVERIFY(m_router->preparedPages(1).size() == 1);
        m_signedIn = false;
        m_router->prepare("/auth/paste-token");
        // Signed out there is no redirect, so the root gets sign-in with its child above it.
        // Branch 1 must be empty again, with nothing left from the previous preparation.
        QCOMPARE(m_router->preparedPages(-1).size(), 2);
        QVERIFY(m_router->preparedPages(1).isEmpty());
    }

    void childShowsAboveItsParent()
    {
        // Going straight to a child also puts its parent beneath it, so there is a page to come
        // back to.
        m_router->go("/auth/paste-token");
        QCOMPARE(m_router->rootStack().size(), 2);
        QCOMPARE(m_router->rootStack().at(0).name, QStringLiteral("/auth"));
        m_router->go("/auth");
        m_router->pushNamed("/paste-token");
        // Pushing the child by name onto its parent gives the same location as going to it
        // directly.
        QCOMPARE(m_router->location(), QStringLiteral("/auth/paste-token"));
    }

    void branchesKeepTheirStacks()
    {
        m_router->go("/messenger");
        QVERIFY(m_router->isShellShown());
        QCOMPARE(m_router->currentBranch(), 1);
        // Branches are built on their first visit, so opening the messenger leaves the profile
        // branch unbuilt.
        QVERIFY(!m_router->isBranchBuilt(5));
        m_router->goBranch(5);
        // The first visit to a branch opens its starting page.
        QCOMPARE(m_router->location(), QStringLiteral("/profile"));
        m_router->pushNamed("/profile-info");
        QCOMPARE(m_router->branchStack(5).size(), 2);
        QCOMPARE(m_router->location(), QStringLiteral("/profile-info"));

        m_router->goBranch(1);
        QCOMPARE(m_router->location(), QStringLiteral("/messenger"));
        m_router->goBranch(5);
        // Coming back restores the page that was on top, not the start of the branch:
        // "/profile-info" is still there above "/profile".
        QCOMPARE(m_router->location(), QStringLiteral("/profile-info"));
        QCOMPARE(m_router->branchStack(5).size(), 2);

        // A root page above the shell leaves the branches alone.
        m_router->pushNamed("/theme-settings");
        // The settings page goes onto the root stack and covers the shell. pop() therefore removes
        // it first, then "/profile-info" from the branch, and at last returns false, because
        // "/profile" is the only page left in its branch.
        QVERIFY(!m_router->isShellShown());
        QVERIFY(m_router->pop());
        QCOMPARE(m_router->location(), QStringLiteral("/profile-info"));
        QVERIFY(m_router->pop());
        QCOMPARE(m_router->location(), QStringLiteral("/profile"));
        QVERIFY(!m_router->pop());
    }

    void rootPushAndPopAreLoggedBranchPushIsNot()
    {
        m_router->go("/messenger");
        // Taken after the first go(), so that whatever it logged is left out of the count.
        const qsizetype before = m_logger->historySize();
        // The user ids are passed as ready text here, where other tests pass a list.
        m_router->pushNamed("/group-chat", {{"chatId", 1}, {"userIds", "3,7"}}, QVariantMap{{"unreadMessagesCount", 2}});
        QCOMPARE(m_logger->historySize(), before + 1);
        QVERIFY(m_logger->history().constLast().message.startsWith("Open route named /group-chat"));
        QVERIFY(m_logger->history().constLast().message.contains("unreadMessagesCount"));
        QVERIFY(m_router->pop());
        QCOMPARE(m_logger->historySize(), before + 2);
        QVERIFY(m_logger->history().constLast().message.startsWith("Close route named /group-chat"));

        m_router->goBranch(5);
        m_router->pushNamed("/profile-info");
        m_router->goBranch(1);
        m_router->go("/auth");
        // Still the two lines from the root push and its pop. Pushing inside a branch, switching
        // branches and go() have added nothing, although go("/auth") changes the root as well.
        QCOMPARE(m_logger->historySize(), before + 2);
    }

    // Without a router the controller ignores the request instead of keeping it for later: branch
    // 4 asked for before attach() is not opened by it, and has to be asked for again. After
    // detach() the router stays where it was.
    void shellControllerSwitchesOnlyWhileAttached()
    {
        AppShellController controller;
        m_router->go("/messenger");
        controller.goToBranch(4);
        QCOMPARE(m_router->currentBranch(), 1);
        controller.attach(m_router.get());
        controller.goToBranch(4);
        QCOMPARE(m_router->location(), QStringLiteral("/calls"));
        controller.detach();
        controller.goToBranch(0);
        QCOMPARE(m_router->currentBranch(), 4);
    }

    // The replacement takes the place of the top page, so the stack stays at two pages and does
    // not grow to three. One pop() then leads to the shell and not to the channel page that was
    // replaced.
    void replacingTheTopKeepsTheRest()
    {
        m_router->go("/messenger");
        m_router->pushNamed("/channel-chat", {{"chatId", 1}, {"channelId", 2}});
        m_router->pushReplacementNamed("/channel-chat/topic", {{"chatId", 1}, {"channelId", 2}, {"topicName", "t"}});
        QCOMPARE(m_router->rootStack().size(), 2);
        QCOMPARE(m_router->rootStack().constLast().name, QStringLiteral("/channel-chat/topic"));
        QVERIFY(m_router->pop());
        QVERIFY(m_router->isShellShown());
    }
};

// Views are just names in these tests and no page is created, so a core application without a
// display is enough.
QTEST_GUILESS_MAIN(TstAppRouter)
#include "tst_app_router.moc"
