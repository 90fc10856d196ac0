/*
 * Drives the QML profile screen and personal information page in a window, from clicks and window
 * sizes down to stored preferences, played sounds and the clipboard. For each test init() builds a
 * fake users repository, a ProfileCubit over it and a ScreenFixture whose container hands that
 * same cubit to the screens, so a test can load the user through the cubit and watch the page
 * follow. Items are found by object name. Layout, page moves and loads finish in the event loop,
 * so the tests wait with QTRY_ checks where a result may come later. Organization, base URL and
 * locale are process-wide and outlast a fixture.
 */
#include "../organizations/organizations_fakes.h"
#include "features/authentication/screen_fixture.h"

#include "core/config/app_constants.h"
#include "domain/users/usecases/get_own_user_use_case.h"
#include "domain/users/usecases/update_presence_use_case.h"
#include "features/profile/profile_cubit.h"
#include "features/profile/profile_preferences.h"
#include "services/notifications/i_sound_player.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// The QML module is linked in statically. Without this import its plugin would not be registered,
// and the views made by type name would not be found.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// Keeps the asset paths in the order they are played instead of making a sound, so a test can
// check both which sound was played and how often.
struct RecordingPlayer : ISoundPlayer {
    QStringList plays;
    void play(const QString& assetPath) override { plays.append(assetPath); }
};

} // namespace

// The profile screen, its settings list in both forms and the personal
// information page, over a real profile holder and a memory preference store.
class TstProfileScreens : public QObject {
    Q_OBJECT
private:
    // Made once with the test object and shared by the fakes of all tests, while the members below
    // are built anew in init().
    CallLog log = std::make_shared<QStringList>();
    std::shared_ptr<FakeUsersRepository> users;
    std::shared_ptr<ProfileCubit> profile;
    std::shared_ptr<RecordingPlayer> player;
    std::unique_ptr<ScreenFixture> f;

    // The reference belongs to the current fixture's container and must not be kept past
    // cleanup(), which destroys the fixture.
    PreferencesStore& preferences() const { return *f->h->container.get<PreferencesStore>(); }
    // Needs an existing item, since the result of find() is used unchecked. Wait for shown() first
    // where the item may come later.
    QString text(const QString& name) const { return f->find(name)->property("text").toString(); }
    // A missing item counts as not shown, so a negative check does not tell a hidden item from one
    // that was never made. isVisible() also takes the parents into account: an item inside a
    // hidden page is not shown.
    bool shown(const QString& name) const
    {
        QQuickItem* item = f->find(name);
        return item && item->isVisible();
    }
    // The window at that width, once it has taken it.
    bool windowWidth(int width) const
    {
        // resize() is only a request to the window system. If the width does not arrive within the
        // default time of qWaitFor(), the result is false, which the callers check with QVERIFY.
        QQuickWindow* window = f->h->window();
        window->resize(width, window->height());
        return QTest::qWaitFor([&] { return window->width() == width; });
    }
    // Gives the view a width of its own, apart from the window's, so a 360 wide view can stand in
    // a 1280 wide window. Returns null if the view could not be made; callers check that before
    // they go on.
    QQuickItem* show(const QByteArray& type, qreal width)
    {
        QQuickItem* view = f->make(type, false, {}, false);
        if (view)
            view->setSize(QSizeF(width, f->h->window()->height()));
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Quick Controls takes a style only before its first QML is loaded, so this runs once
        // ahead of all fixtures.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A directory given from outside is kept; unset and empty both fall back to a folder
        // beside the test program.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        // Tests change the organization and the base URL, and both outlast the fixture, so each
        // test starts from the same pair.
        AppConstants::setSelectedOrganizationId(1);
        AppConstants::setBaseUrl(QStringLiteral("https://one.example"));
        users = std::make_shared<FakeUsersRepository>(log);
        UserEntity ann = makeUser(11, QStringLiteral("Ann Lee"));
        ann.email = QStringLiteral("ann@one.example");
        ann.timezone = QStringLiteral("Europe/Berlin");
        ann.teamPosition = QStringLiteral("Core > Lead");
        users->ownUsers.insert(1, ann);
        users->ownUsers.insert(2, makeUser(22, QStringLiteral("Bob")));
        profile = std::make_shared<ProfileCubit>(std::make_shared<GetOwnUserUseCase>(users),
                                                 std::make_shared<UpdatePresenceUseCase>(users));
        player = std::make_shared<RecordingPlayer>();
        // Local copies for the lambdas to capture by value: the registrations then share ownership
        // of the cubit and the player instead of reaching them through this object.
        auto holder = profile;
        auto sounds = player;
        f = std::make_unique<ScreenFixture>([holder, sounds](ShellHarness& h) {
            h.provide<ProfileCubit>(holder);
            h.container.registerLazySingleton<ProfilePreferences>([sounds](DependencyContainer& c) {
                // The lambda captures nothing and takes the locale by value, so the coroutine's
                // frame holds all it needs, even after the lambda object is gone. The switch acts
                // on the process-wide LocaleSettings, not on something the fixture owns.
                auto switchLocale = [](AppLocale locale) -> QCoro::Task<void> {
                    co_await LocaleSettings::instance().setLocale(locale);
                };
                return std::make_shared<ProfilePreferences>(c.get<PreferencesStore>(), sounds, switchLocale);
            });
        });
    }

    void cleanup()
    {
        // The fixture goes first, so the screens are torn down while the cubit they show is still
        // held here.
        f.reset();
        profile.reset();
    }

    // The form follows the window's layout, not the view's own width: a
    // narrow window gives the header and the arrows; a wide one the panel's
    // form with its close button, also when the view itself is as narrow as
    // the messenger's information panel.
    void narrowAndWideForms()
    {
        runTask(profile->getOwnUser());
        QVERIFY(windowWidth(600));
        QVERIFY(show("ProfileView", 600));
        QTRY_VERIFY(shown("profileSettingsView"));
        QVERIFY(shown("profileHeader"));
        QCOMPARE(text("profileHeaderName"), QStringLiteral("Ann Lee"));
        QVERIFY(shown("entryPersonalInfo_arrow"));
        QVERIFY(!shown("profileCloseButton"));
        QCOMPARE(f->find("profileSettingsView")->property("wide").toBool(), false);
        QVERIFY(shown("entryBrowseBuilds"));
        QVERIFY(!shown("entryNewVersion"));
        f->shootAll("profile_narrow");

        QVERIFY(windowWidth(1280));
        QVERIFY(show("ProfileView", 360));
        QTRY_VERIFY(shown("profileSettingsView"));
        QCOMPARE(f->find("profileSettingsView")->property("wide").toBool(), true);
        QVERIFY(!shown("profileHeader"));
        QVERIFY(!shown("entryPersonalInfo_arrow"));
        QVERIFY(shown("profileCloseButton"));
        f->shootAll("profile_wide");
    }

    // The narrow header is there before the own user is known, empty.
    void narrowHeaderBeforeTheUser()
    {
        QVERIFY(windowWidth(600));
        QVERIFY(show("ProfileView", 600));
        QTRY_VERIFY(shown("profileHeader"));
        QCOMPARE(text("profileHeaderName"), QString());
    }

    void soundRowAndChoice()
    {
        QVERIFY(show("ProfileView", 1280));
        QTRY_VERIFY(shown("entrySound"));
        // With nothing stored the choice shows Pop, and showing this default must not write it to
        // the store, as the next check makes sure.
        QCOMPARE(f->find("soundChoice")->property("currentText").toString(), QStringLiteral("Pop"));
        QVERIFY(!preferences().contains(QStringLiteral("notificationSound")));

        auto* preferencesHolder = f->h->app()->profilePreferences();
        // Sends the signal of a user's choice directly, without opening the list; index 1 is
        // Whoop. That signal alone has to store the path and play the sound.
        QMetaObject::invokeMethod(f->find("soundChoice"), "activated", Q_ARG(int, 1));
        QTRY_COMPARE(preferences().getString(QStringLiteral("notificationSound")),
                     std::optional<QString>(QStringLiteral("audio/whoop.wav")));
        QCOMPARE(preferencesHolder->selectedSound(), QStringLiteral("audio/whoop.wav"));
        // The test sent a signal but set no index, so this text shows that the choice follows the
        // holder.
        QCOMPARE(f->find("soundChoice")->property("currentText").toString(), QStringLiteral("Whoop"));
        QCOMPARE(player->plays, QStringList{QStringLiteral("audio/whoop.wav")});
        f->click("entrySound_icon");
        // One play from choosing the sound and one from the click on the icon.
        QTRY_COMPARE(player->plays.size(), 2);
    }

    void soundRowWaitsForThePreferences()
    {
        ProfilePreferences* holder = f->h->app()->profilePreferences();
        // No view exists yet and the event loop has not run since the holder was fetched, so this
        // is the state before its load.
        QVERIFY(!holder->isLoaded());
        // A choice made before the load is ignored altogether: nothing is stored and nothing is
        // played.
        holder->chooseSound(QStringLiteral("audio/whoop.wav"));
        QVERIFY(!preferences().contains(QStringLiteral("notificationSound")));
        QVERIFY(player->plays.isEmpty());
        QVERIFY(show("ProfileView", 1280));
        // The wait runs the event loop, in which the load can finish; from then on the sound row
        // is expected.
        QTRY_VERIFY(holder->isLoaded());
        QVERIFY(shown("entrySound"));
    }

    void sortingDialog()
    {
        QVERIFY(show("ProfileView", 1280));
        QTRY_VERIFY(shown("entryChatSorting"));
        f->click("entryChatSorting");
        QTRY_VERIFY(shown("sortPersonalBox"));
        f->shootAll("profile_sorting_dialog");
        f->click("sortPersonalBox");
        f->click("sortCancel");
        QTRY_VERIFY(!shown("sortPersonalBox"));
        // Cancelling must leave both keys absent, not merely false, although a box was ticked.
        QVERIFY(!preferences().contains(QStringLiteral("prioritizePersonalUnread")));
        QVERIFY(!preferences().contains(QStringLiteral("prioritizeUnmutedUnreadChannels")));

        f->click("entryChatSorting");
        QTRY_VERIFY(shown("sortPersonalBox"));
        // The dialog opens from the stored values again, so the tick that was cancelled is gone.
        QCOMPARE(f->find("sortPersonalBox")->property("checked").toBool(), false);
        f->click("sortPersonalBox");
        f->click("sortSave");
        // Saving writes both keys, also the box left alone, as false. The wait is on this key, and
        // the other one is compared straight after, so both have to be stored by the time this one
        // appears.
        QTRY_VERIFY(preferences().contains(QStringLiteral("prioritizeUnmutedUnreadChannels")));
        QCOMPARE(preferences().getBool(QStringLiteral("prioritizePersonalUnread")), std::optional<bool>(true));
        QCOMPARE(preferences().getBool(QStringLiteral("prioritizeUnmutedUnreadChannels")), std::optional<bool>(false));
        // The running settings cubit takes the saved value over as well, not just the store.
        QVERIFY(f->h->app()->settingsCubit()->prioritizePersonalUnread());
    }

    void innerRoutes()
    {
        QQuickItem* view = show("ProfileView", 1280);
        QVERIFY(view);
        QQuickItem* navigator = f->find("profileNavigator");
        // Pages take no taps while the navigator moves.
        const auto tap = [&](const char* name) {
            // If the wait times out, QTRY_VERIFY returns from this lambda only: the failure is
            // recorded and the click is skipped, but the test goes on to its next check.
            QTRY_VERIFY(!navigator->property("busy").toBool());
            f->click(QString::fromLatin1(name));
        };
        QTRY_COMPARE(navigator->property("depth").toInt(), 1);
        tap("entryPersonalInfo");
        QTRY_COMPARE(navigator->property("depth").toInt(), 2);
        QTRY_VERIFY(shown("personalInfoClose"));
        tap("personalInfoBack");
        QTRY_COMPARE(navigator->property("depth").toInt(), 1);

        tap("entryBrowseBuilds");
        QTRY_COMPARE(navigator->property("depth").toInt(), 2);
        QTRY_VERIFY(shown("updateView"));
        tap("updateBackButton");
        QTRY_COMPARE(navigator->property("depth").toInt(), 1);

        // An unknown name shows the settings list.
        QMetaObject::invokeMethod(view, "open", Q_ARG(QVariant, QStringLiteral("/nowhere")));
        // The unknown route is pushed as a page of its own: the depth goes from 1 to 2 although
        // the list was already showing. The depth therefore cannot tell what is on top, so the
        // current item's object name is checked as well.
        QTRY_COMPARE(navigator->property("depth").toInt(), 2);
        auto* current = navigator->property("currentItem").value<QQuickItem*>();
        QCOMPARE(current->objectName(), QStringLiteral("profileSettingsView"));
    }

    // The messenger keeps the view while its panel is closed: opened again,
    // it shows the settings list, not the page it was left on.
    void hiddenAndShownAgainStartsFromTheList_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        QTest::newRow("personal information") << QStringLiteral("entryPersonalInfo")
                                              << QStringLiteral("personalInfoClose");
        QTest::newRow("version chooser") << QStringLiteral("entryBrowseBuilds") << QStringLiteral("updateView");
    }
    void hiddenAndShownAgainStartsFromTheList()
    {
        QFETCH(QString, entry);
        QFETCH(QString, page);
        QVERIFY(windowWidth(1280));
        QQuickItem* view = show("ProfileView", 360);
        QVERIFY(view);
        QQuickItem* navigator = f->find("profileNavigator");
        // The click below would be lost while the navigator is still moving.
        QTRY_VERIFY(!navigator->property("busy").toBool());
        f->click(entry);
        QTRY_VERIFY(shown(page));
        QTRY_VERIFY(!navigator->property("busy").toBool());

        // Hidden and shown again with no turn of the event loop in between, so the view has to act
        // on the visibility change itself.
        view->setVisible(false);
        view->setVisible(true);
        QTRY_VERIFY(shown("profileSettingsView"));
        // Compared without waiting: once the list is visible, the page left behind must already be
        // off the stack.
        QCOMPARE(navigator->property("depth").toInt(), 1);
        QVERIFY(!shown(page));
        QVERIFY(shown(entry));
    }

    void languageSwitchRerenders()
    {
        QVERIFY(show("ProfileView", 1280));
        QTRY_VERIFY(shown("entrySound"));
        QCOMPARE(text("entryLanguage_title"), QStringLiteral("Language"));
        // Each language is offered in its own words, whatever the current one.
        const auto languages = [this] {
            // Reads the entries anew on each call, so the same comparison can be made before and
            // after the switch.
            QStringList names;
            QObject* choice = f->find("languageChoice");
            for (int i = 0; i < choice->property("count").toInt(); ++i) {
                QString name;
                QMetaObject::invokeMethod(choice, "textAt", Q_RETURN_ARG(QString, name), Q_ARG(int, i));
                names << name;
            }
            return names;
        };
        const QStringList ownNames{QStringLiteral("English"), QStringLiteral("Русский")};
        QCOMPARE(languages(), ownNames);
        f->h->app()->profilePreferences()->setLanguage(QStringLiteral("ru"));
        QTRY_COMPARE(text("entryLanguage_title"), QStringLiteral("Язык"));
        QCOMPARE(text("profileTitle"), QStringLiteral("Профиль"));
        QCOMPARE(text("entryLogout_title"), QStringLiteral("Выйти"));
        QCOMPARE(text("entryTheme_title"), QStringLiteral("Настройки темы"));
        QCOMPARE(text("entryChatSorting_subtitle"), QStringLiteral("Настройте приоритет непрочитанных чатов."));
        // Some texts stay the same in Russian: this title and the sound's name below.
        QCOMPARE(text("entryLogs_title"), QStringLiteral("Logs"));
        QCOMPARE(f->find("soundChoice")->property("currentText").toString(), QStringLiteral("Pop"));
        QCOMPARE(f->find("languageChoice")->property("currentText").toString(), QStringLiteral("Русский"));
        QCOMPARE(languages(), ownNames);
        // The locale outlasts the fixture and cleanup() does not reset it; the next test compares
        // English texts.
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    }

    void personalPageWaitsForTheUserAndSharesTheLink()
    {
        QVERIFY(show("ProfilePersonalInfoPage", 600));
        // No load has run yet: the page shows its spinner and offers no link until the user is
        // there.
        QVERIFY(shown("personalInfoSpinner"));
        QVERIFY(!f->find("personalInfoLink")->isEnabled());
        f->shootAll("personal_info_loading");

        runTask(profile->getOwnUser());
        QTRY_VERIFY(!shown("personalInfoSpinner"));
        QVERIFY(f->find("personalInfoLink")->isEnabled());
        QCOMPARE(text("personalInfoName"), QStringLiteral("Ann Lee"));
        QCOMPARE(text("personalInfoOnline"), QStringLiteral("Online"));
        QCOMPARE(f->find("infoTeamPosition")->property("value").toString(), QStringLiteral("Core > Lead"));
        // init() sets no manager for Ann, and the field shows an empty value.
        QCOMPARE(f->find("infoManager")->property("value").toString(), QString());
        QCOMPARE(f->find("infoUserId")->property("value").toString(), QStringLiteral("11"));
        f->shootAll("personal_info");

        // The link takes the base URL current at the press.
        AppConstants::setBaseUrl(QStringLiteral("https://one-renamed.example"));
        // Emptied first, so the wait below cannot be met by text left over from before.
        ScreenFixture::setClipboard(QString());
        f->click("personalInfoLink");
        QTRY_COMPARE(ScreenFixture::clipboard(), QStringLiteral("https://one-renamed.example/#user/11"));
        QTRY_VERIFY(shown("linkCopiedText"));
        QCOMPARE(text("linkCopiedText"), QStringLiteral("Profile link copied to clipboard"));

        // Another organization's user counts as none.
        AppConstants::setSelectedOrganizationId(2);
        // Only the selection changed and no load was started: the cubit still holds user 11 of
        // organization 1, and the page has to stop showing that user on its own.
        QTRY_VERIFY(shown("personalInfoSpinner"));
        QVERIFY(!f->find("personalInfoLink")->isEnabled());
        // The cubit refuses too, so the link is withheld even where the disabled button is
        // bypassed.
        QVERIFY(!profile->copyProfileLink());
    }
};

// The window and the clipboard need a GUI application, unlike the cubit tests, which use
// QTEST_GUILESS_MAIN.
QTEST_MAIN(TstProfileScreens)
#include "tst_profile_screens.moc"
