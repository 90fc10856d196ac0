/*
 * Publishes a version index on a local server, lets the updater read it, then loads the QML views
 * over that same updater and checks what is visible after clicks. init() builds a fresh
 * UpdateHarness, which owns the updater, and the ScreenFixture made later only borrows it. The
 * usual order is publish, check, show, click; a server route has to be set before the request that
 * is meant to hit it. Results of network work and layout are awaited with the QTRY macros, because
 * both need the event loop to run.
 */
#include "features/authentication/screen_fixture.h"
#include "navigation/app_router.h"
#include "support/task_helpers.h"
#include "support/zip_fixture.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QJsonArray>
#include <QQuickStyle>
#include <QRandomGenerator>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be named in the executable, or the linker may drop it and
// the module's types would be unknown to the engine.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

using Route = UpdateHostFiles::Route;
using Mode = UpdateHostFiles::Mode;
// Tests append ".sha256" to this path to stall or refuse the checksum file, which holds up or
// fails a check without touching the index itself.
const QString indexPath = QStringLiteral("/corvane_halvory/halvory-index.json");

// Incompressible, so half of it is a visible share of the download.
QByteArray programBundle()
{
    // The 262144 bytes are undefined until the loop below has written each of them.
    QByteArray program(256 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every call. indexWith() takes the digest from one
    // call while a test serves the result of another, so a varying seed would make the download
    // fail its digest.
    QRandomGenerator seeded(7);
    for (char& byte : program)
        byte = char(seeded.bounded(256));
    using K = ZipFixtureEntry::Kind;
    return zipBytes({{QStringLiteral("Halvory/"), {}, K::Folder},
                     {QStringLiteral("Halvory/halvory"), program, K::File, true}});
}

// Dev builds 1.5.0 (latest) and 1.4.9-dev, both with the digest and size of
// programBundle(); stable as given.
QJsonObject indexWith(const QString& bundleUrl, bool stableBuilds)
{
    // QJsonObject::value() returns a copy, so the edited "versions" object has to be inserted
    // again at the end or the changes would be lost.
    QJsonObject index = versionIndex(bundleUrl);
    QJsonObject versions = index.value(QStringLiteral("versions")).toObject();
    const QByteArray bundle = programBundle();
    versions.insert(QStringLiteral("dev"), QJsonArray{versionEntry(QStringLiteral("1.5.0"), bundleUrl, bundle),
                                                      versionEntry(QStringLiteral("1.4.9-dev"), bundleUrl, bundle)});
    // The key stays with an empty array, so the channel is present but has no builds.
    if (!stableBuilds)
        versions.insert(QStringLiteral("stable"), QJsonArray{});
    index.insert(QStringLiteral("versions"), versions);
    return index;
}

// Pins the script kind, so the tests take the same path whatever system runs them. The 20 s stall
// time-out outlasts the default 5 s wait of the QTRY macros, so a download held halfway is still
// running while the screen is examined.
UpdateCubitSettings linuxSettings()
{
    UpdateCubitSettings settings;
    settings.scriptKind = UpdateScriptKind::posix;
    settings.download.stallTimeout = std::chrono::milliseconds(20000);
    return settings;
}

} // namespace

// The version chooser over a real updater talking to a local update host,
// with the fake process host.
class TstUpdateScreens : public QObject {
    Q_OBJECT
private:
    // Declared before the fixture, so it is destroyed after it: the screen uses the updater that
    // lives in here.
    std::unique_ptr<UpdateHarness> u;
    std::unique_ptr<ScreenFixture> f;

    // The item has to exist, since the result of find() is used directly.
    QString text(const QString& name) const { return f->find(name)->property("text").toString(); }
    // A missing item counts as not shown, so a negated check passes both for a hidden item and for
    // one that was never created. isVisible() also takes hidden parents into account.
    bool shown(const QString& name) const
    {
        QQuickItem* item = f->find(name);
        return item && item->isVisible();
    }
    void show()
    {
        UpdateCubit* cubit = u->cubit.get();
        // The shared pointer has an empty deleter because the harness keeps ownership; a normal
        // one would delete the updater a second time when the shell lets go of it.
        f = std::make_unique<ScreenFixture>([cubit](ShellHarness& h) {
            h.provide<UpdateCubit>(std::shared_ptr<UpdateCubit>(cubit, [](UpdateCubit*) {}));
        });
        QVERIFY(f->make("UpdateView", false, "updates: App.updateCubit\n"));
    }
    // Runs the check to its end before returning, so callers can read the new state on the next
    // line.
    void check() { runTask(u->cubit->checkUpdateNeed()); }
    // Rows appear once the list has laid itself out.
    void tap(const QString& name)
    {
        QTRY_VERIFY2(f->findShown(name), qPrintable(name));
        f->click(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A directory set from outside wins; the folder beside the executable is used only when
        // the variable is unset or empty.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    // Runs before each test and each data row, so neither published files nor updater state carry
    // over.
    void init() { u = std::make_unique<UpdateHarness>(linuxSettings()); }
    void cleanup()
    {
        // The screen goes first, while the updater it is bound to still exists.
        f.reset();
        u.reset();
    }

    void beforeAnyCheck()
    {
        // No check has run, so there is neither a list nor an error: the text is the neutral one,
        // and the refresh button is enabled for the first load.
        show();
        QVERIFY(shown("releaseChannelToggle"));
        QCOMPARE(text("updateEmptyText"), QStringLiteral("Nothing here yet"));
        QVERIFY(!shown("updateTitleSpinner"));
        QVERIFY(f->find("updateRefreshButton")->isEnabled());
        f->shootAll("update_initial");
    }

    void firstLoadThenFailure()
    {
        // Holding back the checksum keeps the check loading long enough for the spinner to be
        // seen.
        u->server.set(indexPath + QStringLiteral(".sha256"), Route{200, "x", Mode::StallHalfway});
        show();
        f->click("updateRefreshButton");
        // With no list to keep on screen, the first load has its own spinner and hides the channel
        // toggle; a later refresh spins in the title instead.
        QTRY_VERIFY(shown("updateFirstLoadSpinner"));
        QVERIFY(!shown("releaseChannelToggle"));
        QVERIFY(!shown("updateTitleSpinner"));
        f->shootAll("update_first_load");

        // The stalled check ends by its time-out; a refused one at once.
        u->server.set(indexPath + QStringLiteral(".sha256"), Route{404, "gone"});
        // The second refresh waits for the stalled one to end, so that the error examined below
        // comes from the 404 answer.
        QTRY_VERIFY_WITH_TIMEOUT(!u->cubit->isLoading(), 5000);
        f->click("updateRefreshButton");
        // Waiting for the message as well as for the end of loading makes it valid to dereference
        // the optional below.
        QTRY_VERIFY(!u->cubit->isLoading() && u->cubit->state().errorMessage);
        QTRY_VERIFY(shown("releaseChannelToggle"));
        QCOMPARE(text("updateEmptyText"), QStringLiteral("Could not load the versions: ") + *u->cubit->state().errorMessage);
        QVERIFY(text("updateEmptyText").contains(QStringLiteral("404")));
        f->shootAll("update_failed_first_load");
    }

    void refreshKeepsTheListAndSpinsInTheTitle()
    {
        u->publish(indexWith(u->bundleUrl(), true));
        check();
        show();
        QVERIFY(f->findShown("versionRow_1.5.0"));
        QTRY_VERIFY(f->findShown("versionRow_1.4.9-dev"));
        f->shootAll("update_list");

        // Set only after the first check has succeeded, so the refresh hangs while a list is
        // already in place.
        u->server.set(indexPath + QStringLiteral(".sha256"), Route{200, "x", Mode::StallHalfway});
        f->click("updateRefreshButton");
        QTRY_VERIFY(shown("updateTitleSpinner"));
        QVERIFY(f->findShown("versionRow_1.5.0"));
        QVERIFY(!shown("updateFirstLoadSpinner"));
        f->shootAll("update_refreshing");
    }

    void emptyStableWithDevBuilds()
    {
        u->publish(indexWith(u->bundleUrl(), false));
        check();
        show();
        QVERIFY(f->findShown("versionRow_1.5.0"));
        f->click("channelStable");
        // The dev rows have to go before the empty text of the stable channel means anything.
        QTRY_VERIFY(!f->findShown("versionRow_1.5.0"));
        QVERIFY(shown("updateEmptyText"));
        // The index was read and has dev builds, so an empty channel shows the neutral text and
        // not a load error.
        QCOMPARE(text("updateEmptyText"), QStringLiteral("Nothing here yet"));
        f->shootAll("update_empty_stable");
        // A refresh keeps the chosen channel.
        check();
        QVERIFY(shown("updateEmptyText"));
        f->click("channelDev");
        QTRY_VERIFY(f->findShown("versionRow_1.5.0"));
    }

    // Only a signed list recommends its latest build and offers it on a
    // tap; an unsigned one says so and installs nothing.
    void onlyASignedListRecommends_data()
    {
        QTest::addColumn<bool>("signedList");
        QTest::newRow("signed") << true;
        QTest::newRow("unsigned") << false;
    }

    void onlyASignedListRecommends()
    {
        QFETCH(bool, signedList);
        // The third argument tells two cases apart: nullopt leaves the signing to the harness,
        // while an optional holding an empty array publishes no usable signature. The explicit
        // optional type also gives both branches of the conditional a common type.
        u->publish(indexWith(u->bundleUrl(), true), std::nullopt,
                   signedList ? std::nullopt : std::optional<QByteArray>(QByteArray()));
        check();
        QCOMPARE(u->cubit->state().isUpdateSecured, signedList);
        show();
        QTRY_VERIFY(f->findShown("versionRow_1.5.0"));
        QQuickItem* latest = f->find("versionRow_1.5.0");
        // Searched inside the 1.5.0 row, as another row can hold an item of the same name.
        QCOMPARE(ShellHarness::findIn(latest, QStringLiteral("versionRecommended"))->isVisible(), signedList);
        QCOMPARE(shown("updateUnsignedNotice"), !signedList);
        if (!signedList) {
            QCOMPARE(text("updateUnsignedNotice"),
                     QStringLiteral("This list of versions is not signed, so it cannot be trusted: nothing in it is "
                                    "recommended or can be installed."));
            f->shootAll("update_unsigned");
        }
        f->click("versionRow_1.5.0");
        if (signedList) {
            QTRY_VERIFY(f->findShown("installConfirmInstall"));
        } else {
            // Nothing asks, installs or explains a refusal: there was no
            // offer (a tap's handlers run within the click).
            QVERIFY(!f->findShown("installConfirmInstall"));
            QVERIFY(!shown("updateErrorBanner"));
            QCOMPARE(u->cubit->state().operationStatus, UpdateOperationStatus::idle);
        }
        // In the signed case the question is open but not confirmed, so even there no process may
        // have been started.
        QVERIFY(u->host->starts.isEmpty());
    }

    // The profile's new-version notice shows for a signed list only, and a
    // tap on it opens the version chooser.
    void newVersionNoticeOpensTheChooser_data() { onlyASignedListRecommends_data(); }

    void newVersionNoticeOpensTheChooser()
    {
        QFETCH(bool, signedList);
        u->publish(indexWith(u->bundleUrl(), true), std::nullopt,
                   signedList ? std::nullopt : std::optional<QByteArray>(QByteArray()));
        check();
        QCOMPARE(u->cubit->isNewUpdateAvailable(), signedList);
        UpdateCubit* cubit = u->cubit.get();
        // Shares the updater in the same way as show(), which cannot be used here because it loads
        // the chooser and not the profile.
        f = std::make_unique<ScreenFixture>([cubit](ShellHarness& h) {
            h.provide<UpdateCubit>(std::shared_ptr<UpdateCubit>(cubit, [](UpdateCubit*) {}));
        });
        QQuickWindow* window = f->h->window();
        window->resize(1280, window->height());
        QTRY_COMPARE(window->width(), 1280);
        QQuickItem* view = f->make("ProfileView", false, {}, false);
        QVERIFY(view);
        // Only the view is narrowed to 360; the window around it stays 1280 wide.
        view->setSize(QSizeF(360, window->height()));
        QTRY_VERIFY(shown("profileSettingsView"));
        QCOMPARE(shown("entryNewVersion"), signedList);
        // Without a signed list there is no notice to tap, so this row ends here.
        if (!signedList)
            return;
        QQuickItem* navigator = f->find("profileNavigator");
        // Starting from depth 1 with no transition running, the later depth 2 can only come from
        // the tap on the notice.
        QTRY_COMPARE(navigator->property("depth").toInt(), 1);
        QTRY_VERIFY(!navigator->property("busy").toBool());
        f->click("entryNewVersion");
        QTRY_COMPARE(navigator->property("depth").toInt(), 2);
        QTRY_VERIFY(shown("updateView"));
    }

    void downloadWithoutSizeIsIndeterminate()
    {
        u->publish(indexWith(u->bundleUrl(), true));
        // Half of the body arrives and no Content-Length is sent, so the total is unknown and the
        // transfer stays open during the checks. The index entry does carry a size, which does not
        // make the bar determinate.
        u->server.set(QStringLiteral("/corvane_halvory/bundles/bundle.zip"),
                      Route{200, programBundle(), Mode::StallHalfwayNoContentLength});
        check();
        show();
        // Picks the build that is not the latest, so the progress view has to name the chosen
        // version and not simply the newest.
        tap("versionRow_1.4.9-dev");
        tap("installConfirmInstall");
        QTRY_VERIFY(shown("updateProgressBar"));
        QVERIFY(f->find("updateProgressBar")->property("indeterminate").toBool());
        QVERIFY(text("updateSizeLine").endsWith(QStringLiteral(" downloaded")));
        QCOMPARE(text("updateProgressTitle"), QStringLiteral("Downloading update..."));
        QCOMPARE(text("updateProgressVersion"), QStringLiteral("1.4.9-dev"));
        f->shootAll("update_downloading");

        // A refresh mid-download keeps the progress view.
        check();
        QVERIFY(shown("updateProgressBar"));
        QVERIFY(!f->findShown("versionRow_1.5.0"));
    }

    void fullRunEndsOnTheRestartPrompt()
    {
        u->publish(indexWith(u->bundleUrl(), true));
        u->server.serve(QStringLiteral("/corvane_halvory/bundles/bundle.zip"), programBundle());
        check();
        show();
        // The install asks once, naming the version and the download size.
        tap("versionRow_1.5.0");
        QTRY_VERIFY(shown("installConfirmTitle"));
        QCOMPARE(text("installConfirmTitle"), QStringLiteral("Install version 1.5.0?"));
        QCOMPARE(text("installConfirmSize"),
                 QStringLiteral("Download size: ") + u->cubit->buildSize(false, 0));
        // Keeps the comparison above from passing with two empty sizes, since the expected text
        // comes from the updater itself.
        QVERIFY(!u->cubit->buildSize(false, 0).isEmpty());
        f->shootAll("update_confirm");
        // Cancelling has to leave the operation idle, and the same row has to offer the install
        // again afterwards.
        f->click("installConfirmCancel");
        QTRY_VERIFY(!shown("installConfirmTitle"));
        QCOMPARE(u->cubit->state().operationStatus, UpdateOperationStatus::idle);
        tap("versionRow_1.5.0");
        tap("installConfirmInstall");
        // Download and unpacking both finish before the button appears, hence a longer wait than
        // the default.
        QTRY_VERIFY_WITH_TIMEOUT(shown("updateRestartButton"), 10000);
        QCOMPARE(text("updateReadyText"), QStringLiteral("Version 1.5.0 is ready to use."));
        f->shootAll("update_ready");
        f->click("updateRestartButton");
        // The fake host records exits instead of ending the test process. One exit with code 0 is
        // expected, and by then exactly one process start.
        QTRY_COMPARE(u->host->exits, QList<int>{0});
        QCOMPARE(u->host->starts.size(), 1);
    }

    // The shell goes to "/force-update" on every state while an update is
    // required: the one chooser page stays, with its chosen channel.
    void repeatedForcingKeepsOneChooser()
    {
        u->publish(indexWith(u->bundleUrl(), true));
        check();
        show();
        // Drops the view made by show(), so that the only "updateView" found from here on is the
        // router's own page.
        f->view.reset();
        AppRouter* router = f->h->app()->router();
        router->goNamed(QStringLiteral("/force-update"));
        QTRY_VERIFY(f->h->findShown(QStringLiteral("updateView")));
        QQuickItem* chooser = f->h->find(QStringLiteral("updateView"));
        // The chooser opens on the dev channel, so choosing stable leaves a mark that a newly
        // built page would not have.
        f->h->click(f->h->find(QStringLiteral("channelStable")));
        QTRY_COMPARE(chooser->property("channel").toString(), QStringLiteral("stable"));
        for (int i = 0; i < 300; ++i)
            router->goNamed(QStringLiteral("/force-update"));
        // Lets pending navigation finish before the pages are counted; an extra page could
        // otherwise appear after the check.
        f->h->settle();
        QCOMPARE(router->rootPages().size(), 1);
        // Comparing the item pointers shows that the page is the same object, not an equal one
        // built in its place.
        QCOMPARE(f->h->find(QStringLiteral("updateView")), chooser);
        QCOMPARE(chooser->property("channel").toString(), QStringLiteral("stable"));

        // Back on the only page leaves for the messenger branch.
        f->h->click(f->h->find(QStringLiteral("updateBackButton")));
        QTRY_VERIFY(router->location() != QStringLiteral("/force-update"));
        QCOMPARE(router->currentBranch(), 1);
    }
};

// Creates an application with GUI support, which the Qt Quick windows need. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstUpdateScreens)
#include "tst_update_screens.moc"
