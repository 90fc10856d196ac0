/*
 * Drives the root view through ShellHarness, with fake sources standing in for authorization,
 * connections, profile, drafts and organizations. The fakes are handed to the harness before
 * show(), and a test then follows the router's location and looks up items by object name. Several
 * fakes write to the harness's one log, so a test can compare the order of calls across them.
 * init() makes a new harness for each test and cleanup() destroys it, while the locale is shared
 * by the whole process and has to be reset.
 */
#include "app/shell_harness.h"
#include "core/config/theme/bundled_fonts.h"
#include "i18n/locale_settings.h"
#include "navigation/app_router.h"
#include "navigation/app_shell_session.h"
#include "support/task_helpers.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// Refers to the statically linked QML plugin, so the linker keeps it and the engine can find its
// types.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// Short timings for tests that don't care about the splash's length; a test that does changes the
// returned copy before showing the view.
AppTimings fast()
{
    AppTimings timings;
    timings.splashDelayMs = 300;
    timings.splashAnimationMs = 150;
    timings.themeChangeMs = 0;
    return timings;
}

} // namespace

// The root view driven on the screen: the splash's three ways out, the shell
// in both frames, the drawer, the idle reports, themes and languages.
class TstHalvoryApp : public QObject {
    Q_OBJECT
private:
    // Made anew by init(); signIn() and the tests rely on it being there.
    std::unique_ptr<ShellHarness> h;

    // The test's own handles to the fakes, so it can change or read them while the program runs.
    // The two without a default need the harness's log and stay null until signIn() fills them.
    struct SignedIn {
        std::shared_ptr<FakeAuth> auth = std::make_shared<FakeAuth>();
        std::shared_ptr<FakeRealTime> realTime;
        std::shared_ptr<FakeProfile> profile;
        std::shared_ptr<FakeOrganizations> organizations = std::make_shared<FakeOrganizations>();
    };

    // Provides a signed-in account with two organizations, shows the view and returns the fakes.
    // Call it in place of h->show(), since it shows the window itself.
    SignedIn signIn(AppTimings timings)
    {
        SignedIn s;
        // Both fakes share one log, which keeps their calls in the order they came.
        s.realTime = std::make_shared<FakeRealTime>(h->log);
        s.profile = std::make_shared<FakeProfile>(h->log);
        // Set before show(), because the splash chooses its way out from these: neither leads to
        // "/paste-base-url", a base URL alone to "/auth", and both to "/messenger".
        s.auth->authorized = true;
        s.auth->baseUrl = true;
        // The drawer test selects and then deletes the organization with id 2, so it must differ
        // from the one selected here.
        s.organizations->rows = {{1, QStringLiteral("Demo organization"), {}, 3, QStringLiteral("https://demo.example")},
                                 {2, QStringLiteral("Second"), {}, 1200, QStringLiteral("https://second.example")}};
        s.organizations->selected = 1;
        h->provide<AuthorizationSource>(s.auth);
        h->provide<RealTimeConnections>(s.realTime);
        h->provide<OwnProfile>(s.profile);
        h->provide<DraftsLoader>(std::make_shared<FakeDrafts>(h->log));
        h->provide<OrganizationList>(s.organizations);
        h->show(timings);
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Quick Controls takes its style when its QML is first loaded, so this has to come
        // before any view.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        loadBundledFonts();
    }

    void init()
    {
        // The drawer test leaves the process in Russian, and the texts compared elsewhere are
        // English.
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
    }

    void cleanup() { h.reset(); }

    void splashWithoutOrganizationsGoesToPasteBaseUrl()
    {
        h->show(fast());
        QCOMPARE(h->window()->title(), QStringLiteral("Halvory"));
        QVERIFY(h->find("splashTitle"));
        QCOMPARE(h->find("splashTitle")->property("text").toString(), QStringLiteral("Halvory"));
        QCOMPARE(h->app()->router()->location(), QStringLiteral("/"));
        // 200 ms falls after the 150 ms animation and before the 300 ms splash delay ends, so the
        // picture is of the splash at rest.
        QTest::qWait(200);
        h->shoot("splash_dark");
        QTRY_COMPARE(h->app()->router()->location(), QStringLiteral("/paste-base-url"));
        QTRY_VERIFY(h->find("pasteBaseUrlView"));
    }

    void splashWithABaseUrlGoesToAuth()
    {
        auto auth = std::make_shared<FakeAuth>();
        auth->baseUrl = true;
        h->provide<AuthorizationSource>(auth);
        h->show(fast());
        QTRY_COMPARE(h->app()->router()->location(), QStringLiteral("/auth"));
        // One check decides the route; a second would mean the splash asked again on its way out.
        QCOMPARE(auth->checks, 1);
    }

    void splashWaitsForAPendingCheck()
    {
        auto auth = std::make_shared<FakeAuth>();
        auth->baseUrl = true;
        // The check outlasts the 300 ms splash. At 800 ms the delay is long over, and the check
        // still has about 1700 ms to go.
        auth->checkMs = 2500;
        // Authorization turns true as the check ends, so reaching "/messenger" proves that its
        // answer was awaited.
        auth->authorizedAfterCheck = true;
        h->provide<AuthorizationSource>(auth);
        h->show(fast());
        QTest::qWait(800);
        // The time is up, but the check is still running.
        QVERIFY(auth->pending);
        QCOMPARE(h->app()->router()->location(), QStringLiteral("/"));
        QTRY_COMPARE_WITH_TIMEOUT(h->app()->router()->location(), QStringLiteral("/messenger"), 10000);
        QCOMPARE(auth->checks, 1);
    }

    void signedInShowsTheShellInBothFrames()
    {
        SignedIn s = signIn(fast());
        QTRY_COMPARE(h->app()->router()->location(), QStringLiteral("/messenger"));
        QTRY_VERIFY(h->findShown("scaffoldWithNestedNavigation"));
        QTRY_VERIFY(!h->app()->shell()->isLoading());
        // Just the first two entries are compared: connections are initialized, and that has
        // finished, before anything else is logged.
        QCOMPARE(h->log->mid(0, 2), (QStringList{"init", "init done"}));

        // 768 is the last width with the bottom bar and 769 the first with the desktop bar, so the
        // two sizes pin the boundary from both sides.
        h->window()->resize(768, 800);
        QTRY_VERIFY(h->findShown("bottomNavBar"));
        QVERIFY(!h->findShown("desktopTopBar"));
        QVERIFY(h->findShown("bottomBarItem_1")->property("selected").toBool());
        h->shoot("shell_768_dark");

        h->window()->resize(769, 800);
        QTRY_VERIFY(h->findShown("desktopTopBar"));
        QVERIFY(!h->findShown("bottomNavBar"));
        h->shoot("shell_769_dark");

        // Branch switch from the bottom bar keeps each branch's stack.
        h->window()->resize(600, 800);
        QTRY_VERIFY(h->findShown("bottomBarItem_5"));
        h->click(h->findShown("bottomBarItem_5"));
        QTRY_COMPARE(h->app()->router()->location(), QStringLiteral("/profile"));
        // Puts a second page on the profile branch, which the switch away and back must preserve.
        h->app()->router()->pushNamed("/profile-info");
        h->click(h->findShown("bottomBarItem_1"));
        QTRY_COMPARE(h->app()->router()->location(), QStringLiteral("/messenger"));
        h->click(h->findShown("bottomBarItem_5"));
        QTRY_COMPARE(h->app()->router()->location(), QStringLiteral("/profile-info"));
        QTRY_VERIFY(h->findShown("branchNavigator_5"));
        // The profile page and the pushed "/profile-info" make two.
        QCOMPARE(h->findShown("branchNavigator_5")->property("depth").toInt(), 2);
        Q_UNUSED(s);
    }

    // A signed-in start builds the shell while the splash holds, hidden and
    // idle; the splash's end shows that very shell and only then starts its
    // session. A key refused meanwhile leads to sign-in, and the shell built
    // ahead goes without ever having started.
    void shellBuiltAheadStartsWhenShown_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("signed in") << false;
        QTest::newRow("key refused during the splash") << true;
    }

    void shellBuiltAheadStartsWhenShown()
    {
        QFETCH(bool, refused);
        AppTimings timings = fast();
        // Long enough to inspect the hidden shell while the splash is still up.
        timings.splashDelayMs = 2000;
        SignedIn s = signIn(timings);
        QSignalSpy running(h->app()->shell(), &AppShellSession::runningChanged);
        QTRY_VERIFY(h->find("scaffoldWithNestedNavigation"));
        // Becomes null when the item is destroyed, and otherwise lets the shown shell be compared
        // with the one built ahead.
        QPointer<QQuickItem> ahead = h->find("scaffoldWithNestedNavigation");
        QVERIFY(!h->findShown("scaffoldWithNestedNavigation"));
        QVERIFY(h->findShown("splashTitle"));
        QCOMPARE(h->app()->router()->location(), QStringLiteral("/"));
        QVERIFY(!h->app()->shell()->isRunning());
        // Its drawer stays shut while it is not shown.
        h->app()->shell()->openDrawer();
        // Gives a wrongly opened drawer time to appear before its absence is checked.
        QTest::qWait(100);
        QVERIFY(!h->findShown("drawerTitle"));

        if (refused) {
            s.auth->set(false, true, false);
            QTRY_COMPARE_WITH_TIMEOUT(h->app()->router()->location(), QStringLiteral("/auth"), 5000);
            QTRY_VERIFY(ahead.isNull());
            QVERIFY(running.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(h->app()->router()->location(), QStringLiteral("/messenger"), 5000);
        QCOMPARE(h->findShown("scaffoldWithNestedNavigation"), ahead.data());
        QVERIFY(h->app()->shell()->isRunning());
        // A single change: the session started once and was not restarted by the splash's end.
        QCOMPARE(running.size(), 1);
        QTRY_VERIFY(h->findShown("branchNavigator_1"));
        h->shoot("shell_built_ahead");
    }

    void drawerInBothThemesAndLanguages()
    {
        SignedIn s = signIn(fast());
        QTRY_VERIFY(h->findShown("scaffoldWithNestedNavigation"));
        QTRY_VERIFY(!h->app()->shell()->isLoading());
        h->window()->resize(700, 800);
        h->app()->shell()->openDrawer();
        QTRY_VERIFY(h->findShown("drawerTitle"));
        QCOMPARE(h->findShown("drawerTitle")->property("text").toString(), QStringLiteral("Organizations"));
        QTRY_VERIFY(h->findShown("drawerOrganization_2"));
        h->shoot("drawer_dark_en");

        // runTask returns when the coroutine has finished, so the open drawer is checked after the
        // change has been made.
        runTask(h->app()->themeCubit()->setThemeMode(ThemeMode::light));
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QTRY_COMPARE(h->findShown("drawerTitle")->property("text").toString(), QStringLiteral("Организации"));
        h->shoot("drawer_light_ru");

        // Choosing an organization selects it, then closes the drawer.
        h->click(h->findShown("drawerOrganization_2"));
        QTRY_COMPARE(s.organizations->selected, std::optional<qint64>(2));
        QTRY_VERIFY(!h->findShown("drawerTitle"));

        // Deleting asks first.
        h->app()->shell()->openDrawer();
        QTRY_VERIFY(h->findShown("drawerOrganization_2"));
        // Lets the reopened drawer come to rest, so the click lands on the row.
        QTest::qWait(400);
        h->click(h->findShown("drawerOrganization_2"), Qt::RightButton);
        QTRY_VERIFY(h->findShown("deleteOrganizationEntry"));
        h->click(h->findShown("deleteOrganizationEntry"));
        // A Qt Quick popup is a QObject and not an item, so it is looked up among the window's
        // objects.
        auto* confirm = h->window()->findChild<QObject*>("deleteOrganizationDialog");
        QVERIFY(confirm);
        QTRY_VERIFY(confirm->property("opened").toBool());
        QVERIFY(s.organizations->removed.isEmpty());
        h->shoot("drawer_delete_confirmation");
        QMetaObject::invokeMethod(confirm, "accept");
        QTRY_COMPARE(s.organizations->removed, QList<qint64>{2});
        QTRY_VERIFY(!h->findShown("drawerOrganization_2"));

        h->window()->resize(1280, 800);
        h->shoot("shell_1280_light_ru");
    }

    void idleThenActiveAfterAMouseMove()
    {
        AppTimings timings = fast();
        timings.idleTimeoutMs = 400;
        SignedIn s = signIn(timings);
        QTRY_VERIFY(h->findShown("scaffoldWithNestedNavigation"));
        QTRY_VERIFY(!h->app()->shell()->isLoading());
        // Drops what loading logged, so the whole log can be compared from here on.
        h->log->clear();
        QTRY_VERIFY_WITH_TIMEOUT(h->log->contains("presence idle"), 5000);
        QCOMPARE(*h->log, QStringList{"presence idle"});
        QTest::mouseMove(h->window(), QPoint(200, 200));
        // The connection is ensured before the active presence is reported.
        QTRY_COMPARE(*h->log, (QStringList{"presence idle", "ensureConnection", "presence active"}));
        Q_UNUSED(s);
    }

    void errorPageLeadsHome()
    {
        h->show(fast());
        h->app()->router()->go("/direct-messages/x/1");
        QTRY_VERIFY(h->find("routerErrorPage"));
        h->shoot("router_error");
        h->click(h->find("routerErrorHome"));
        QTRY_COMPARE(h->app()->router()->location(), QStringLiteral("/"));
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output is included after it.
QTEST_MAIN(TstHalvoryApp)
#include "tst_halvory_app.moc"
