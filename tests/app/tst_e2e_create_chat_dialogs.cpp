/*
 * Drives the dialogs for a new channel, a direct chat and a group chat by clicks and typing,
 * against a demo server that the tests can make fail, stall or drop connections. Each test starts
 * with signIn(), which runs the fixture and sets the harness pointer that the other helpers use;
 * openFromMenu() then opens the dialog under test, and cleanup() stops it all again. Outcomes are
 * read from the items on screen, from the server's request log and from the state of
 * MessengerCubit. Rows of the user list are found by user id, which userNamed() looks up in the
 * server's organization.
 */
#include "app/signed_in_app_fixture.h"
#include "app/messenger_chats.h"
#include "app/open_popups.h"
#include "devserver/dev_event_queues.h"
#include "features/direct_messages/direct_messages_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/view/user_picker_model.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be referenced from code, or the linker may drop it and its
// types could not be loaded.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

// Milliseconds, for waits that depend on start-up or on the server. The QTRY macros without a
// timeout give up after five seconds.
constexpr int slow = 30000;

// Gives the id of the first user with exactly this full name, or -1 when there is none. A misspelt
// name then shows up in clickUser(), as a wait for a row "userRow_-1".
qint64 userNamed(DemoServer& server, const QString& fullName)
{
    for (const auto& user : server.server->organization().users()) {
        if (user.fullName == fullName)
            return user.id;
    }
    return -1;
}

} // namespace

// The create-chat dialogs as the messenger screen opens them from its app
// bar, signed in to the demo devserver.
class TstE2eCreateChatDialogs : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    // Set by signIn() and null again after cleanup(), so the helpers below work only between the
    // two.
    Harness* h = nullptr;

    MessengerCubit* holder() const { return h->app()->messengerCubit(); }

    void signIn(const SignedInAppFixture::BeforeStart& beforeStart = {})
    {
        // The callback is handed on to the fixture, which gives it the server to prepare before
        // the program signs in.
        app.start(beforeStart);
        h = app.harness();
        // A failed check inside a called function returns from that function only, so a failure in
        // start() has to be asked for here before the harness is used.
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);
        // The "general" channel in the list shows that the chats have arrived;
        // channelRefusalsAndSuccess() also relies on that name being taken.
        QTRY_VERIFY_WITH_TIMEOUT(chatTitled(*holder(), QStringLiteral("general")), slow);
        // The screen shows its rows once the first loads end.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("createChatButton")), slow);
    }

    // Null when no such popup is open, so the same call serves to wait for a dialog to open and,
    // negated, to close.
    QObject* openDialog(const QString& name) const { return openPopup(h->window(), name); }

    // Through the app bar's button and the menu's row; the popup is gone
    // before the dialog shows.
    void openFromMenu(const QString& row, const QString& dialog)
    {
        h->click(QStringLiteral("createChatButton"));
        // The row may appear before it can be used, so the wait covers its enabled state too. The
        // first half of the condition keeps the second from using a null item.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(row) && h->findShown(row)->isEnabled(), slow);
        h->click(row);
        QTRY_VERIFY_WITH_TIMEOUT(openDialog(dialog), slow);
        QVERIFY(!h->findShown(QStringLiteral("createChatMenu")));
    }

    // Looks the model up anew at each call, because the list exists only while a dialog shows it;
    // null otherwise.
    UserPickerModel* picker() const
    {
        QQuickItem* list = h->findShown(QStringLiteral("userList"));
        return list ? list->property("model").value<UserPickerModel*>() : nullptr;
    }

    // Ids in the order of the model's rows. Callers read the top row with value(0), which yields 0
    // for an empty list instead of failing, so it is fit for polling.
    QList<qint64> shownUserIds() const
    {
        QList<qint64> ids;
        if (UserPickerModel* model = picker()) {
            for (const PickedUser& row : model->rows())
                ids << row.userId;
        }
        return ids;
    }

    void clickUser(qint64 userId)
    {
        // The list is rearranged by choices and by the search, so the row is waited for before the
        // click.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("userRow_") + QString::number(userId)), slow);
        h->click(QStringLiteral("userRow_") + QString::number(userId));
    }

    // Needs a list on screen, a finished load and at least one row; an empty list that has
    // finished loading does not count as loaded.
    bool usersLoaded() const { return picker() && !picker()->isPending() && picker()->count() > 0; }

    QList<DevServer::LoggedRequest> channelPosts() const { return app.dev().requestsTo("/channels/create"); }

    // Takes one picture in light English and one in dark Russian, then goes back to light English,
    // as the tests compare English texts.
    void shootBoth(const QString& name)
    {
        h->shoot(name + QStringLiteral("_light_en"));
        app.setLook(true, true);
        h->shoot(name + QStringLiteral("_dark_ru"));
        app.setLook(false, false);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void init()
    {
        // Runs before each test, so that a language left by an earlier one cannot change the texts
        // compared here.
        LocaleSettings::instance().resetToDefaults();
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    }

    void cleanup()
    {
        // The harness comes from the fixture, so the pointer is dropped before the fixture stops.
        h = nullptr;
        app.stop();
    }

    // The fields check against the organization's limits as the user types:
    // the organization names them when the queue registers (20 and 256 here).
    void channelChecks()
    {
        signIn([](DemoServer& server, Harness&) {
            devserver::EventQueues::of(*server.server).maxStreamNameLength = 20;
            devserver::EventQueues::of(*server.server).maxStreamDescriptionLength = 256;
        });
        openFromMenu(QStringLiteral("createChannelRow"), QStringLiteral("createChannelDialog"));
        QQuickItem* create = h->findShown(QStringLiteral("channelCreateButton"));
        // Nothing shows before the first edit; "Create" waits for a name.
        QCOMPARE(h->text(QStringLiteral("channelNameError")), QString());
        // The error is still empty here although the name is missing: the button follows the
        // validity of the name, the message waits for an edit.
        QVERIFY(!create->isEnabled());

        struct Case {
            QByteArray name;
            QByteArray description;
            const char* nameError;
            const char* descriptionError;
        };
        const QByteArray twenty(20, 'n');
        const QByteArray longest(256, 'd');
        // Each limit is tried at its edge: 20 characters pass and 21 fail, 256 pass and 257 fail.
        // The third name is 22 characters with its spaces but passes, so the length counts after
        // trimming; three spaces alone count as no name.
        const Case cases[] = {
            {"   ", "", "Enter channel name", ""},
            {twenty, "", "", ""},
            {" " + twenty + " ", "   ", "", ""},
            {twenty + "k", "", "Maximum 20 characters", ""},
            {"ok", longest, "", ""},
            {"ok", longest + "d", "", "Maximum 256 characters"},
        };
        for (const Case& c : cases) {
            const QString name = QString::fromUtf8(c.name);
            const QString description = QString::fromUtf8(c.description);
            h->type(QStringLiteral("channelNameField"), name);
            // The dialog stays open from case to case, so the description must be set each time.
            // An empty one is written straight to the property, which removes, for example, the
            // three spaces of the third case.
            if (!description.isEmpty())
                h->type(QStringLiteral("channelDescriptionField"), description);
            else
                h->findShown(QStringLiteral("channelDescriptionField"))->setProperty("text", QString());
            QTRY_COMPARE(h->text(QStringLiteral("channelNameError")), QString::fromUtf8(c.nameError));
            QTRY_COMPARE(h->text(QStringLiteral("channelDescriptionError")), QString::fromUtf8(c.descriptionError));
            // "Create" must be enabled exactly when both messages are empty, so one error in
            // either field is enough to block it.
            const bool passes = QByteArray(c.nameError).isEmpty() && QByteArray(c.descriptionError).isEmpty();
            QTRY_COMPARE(create->isEnabled(), passes);
        }
        QVERIFY(channelPosts().isEmpty());
        shootBoth(QStringLiteral("create_channel_checks"));
    }

    // A taken name shows under the field until the next submit, another
    // refusal under the list, a dropped connection the shared text with
    // "Create" usable again; success adds the row from the server's notice,
    // closes the dialog and selects the channel.
    void channelRefusalsAndSuccess()
    {
        signIn();
        openFromMenu(QStringLiteral("createChannelRow"), QStringLiteral("createChannelDialog"));
        QTRY_VERIFY_WITH_TIMEOUT(usersLoaded(), slow);

        h->type(QStringLiteral("channelNameField"), QStringLiteral("general"));
        h->click(QStringLiteral("channelCreateButton"));
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("channelNameError")),
                                  QStringLiteral("A channel with this name already exists"), slow);
        h->type(QStringLiteral("channelNameField"), QStringLiteral("release-notes"));
        // Compared at once, without waiting: typing a free name must not clear the server's
        // answer, which only the next submit does.
        QCOMPARE(h->text(QStringLiteral("channelNameError")), QStringLiteral("A channel with this name already exists"));
        h->shoot(QStringLiteral("create_channel_taken_light_en"));

        // Refuses a single request with status 400. The dialog has to show the server's own "msg"
        // text, not one of its own.
        app.dev().failNext(QStringLiteral("/channels/create"), 1, 400,
                                 {{"result", "error"}, {"msg", "Channel creation is limited here"}, {"code", "BAD_REQUEST"}});
        h->click(QStringLiteral("channelCreateButton"));
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("channelServerError")),
                                  QStringLiteral("Channel creation is limited here"), slow);
        QCOMPARE(h->text(QStringLiteral("channelNameError")), QString());
        h->shoot(QStringLiteral("create_channel_refused_light_en"));

        app.dev().dropNext(QStringLiteral("/channels/create"), 2);
        h->click(QStringLiteral("channelCreateButton"));
        // "Error" differs from the refusal shown before, so this wait cannot be met by the old
        // text.
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("channelServerError")), QStringLiteral("Error"), slow);
        QTRY_VERIFY(h->findShown(QStringLiteral("channelCreateButton"))->isEnabled());

        // Oliver chosen moves up and stays chosen while filtered out.
        const qint64 oliver = userNamed(app.server(), QStringLiteral("Oliver Bennett"));
        const qint64 me = app.server().demo.demoUserId();
        clickUser(oliver);
        QTRY_COMPARE(shownUserIds().value(0), oliver);
        h->type(QStringLiteral("userSearchField"), QStringLiteral("zzz"));
        QTRY_VERIFY(h->findShown(QStringLiteral("noUsersFound")));
        h->findShown(QStringLiteral("userSearchField"))->setProperty("text", QString());
        QTRY_COMPARE(shownUserIds().value(0), oliver);
        QCOMPARE(picker()->chosenCount(), 1);

        // The submits above are in the log too; clearing it lets the size check below count the
        // final one alone.
        app.dev().clearRequestLog();
        h->click(QStringLiteral("channelCreateButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!openDialog(QStringLiteral("createChannelDialog")), slow);
        const QList<DevServer::LoggedRequest> posts = channelPosts();
        QCOMPARE(posts.size(), 1);
        // The form body is percent-encoded, so it is decoded before the search. With Oliver as 12
        // and the own user as 9, it must hold "subscribers=[12,9]": the chosen users first, then
        // the creator.
        const QByteArray body = QUrl::fromPercentEncoding(posts.constFirst().body).toUtf8();
        QVERIFY2(body.contains("name=release-notes"), body.constData());
        QVERIFY2(body.contains(QStringLiteral("subscribers=[%1,%2]").arg(oliver).arg(me).toUtf8()), body.constData());
        QTRY_VERIFY_WITH_TIMEOUT(chatTitled(*holder(), QStringLiteral("release-notes")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().selectedChat
                                     && holder()->state().selectedChat->displayTitle == QStringLiteral("release-notes"),
                                 slow);
    }

    // A ring while the users load; the own row opens the own chat alone.
    void directChat()
    {
        signIn();
        // Set after sign-in and before the dialog opens, so that the dialog's own load of the
        // users is the one that stalls.
        app.dev().holds().holdNext(QStringLiteral("/users"));
        openFromMenu(QStringLiteral("startChatRow"), QStringLiteral("createDmChatDialog"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("usersLoading")), slow);
        // A list that is empty because it is still loading must not be reported as a search
        // without results.
        QVERIFY(!h->findShown(QStringLiteral("noUsersFound")));
        h->shoot(QStringLiteral("create_dm_loading_light_en"));
        app.dev().holds().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(usersLoaded(), slow);
        shootBoth(QStringLiteral("create_dm"));
        const qint64 me = app.server().demo.demoUserId();
        // This dialog has no confirming click: choosing a row closes it and opens the chat.
        clickUser(me);
        QTRY_VERIFY_WITH_TIMEOUT(!openDialog(QStringLiteral("createDmChatDialog")), slow);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->state().usersIds.toList(), QList<qint64>{me}, slow);
    }

    // One chosen user gives a chat of two; "Create" is off again once the
    // last choice is cleared.
    void groupChat()
    {
        signIn();
        openFromMenu(QStringLiteral("createGroupChatRow"), QStringLiteral("createGroupChatDialog"));
        QTRY_VERIFY_WITH_TIMEOUT(usersLoaded(), slow);
        QQuickItem* create = h->findShown(QStringLiteral("groupCreateButton"));
        QVERIFY(!create->isEnabled());
        const qint64 sophie = userNamed(app.server(), QStringLiteral("Sophie Turner"));
        const qint64 james = userNamed(app.server(), QStringLiteral("James Carter"));
        clickUser(sophie);
        QTRY_VERIFY(create->isEnabled());
        // A second click on the same row takes the choice back.
        clickUser(sophie);
        QTRY_VERIFY(!create->isEnabled());
        clickUser(james);
        QTRY_COMPARE(shownUserIds().value(0), james);
        shootBoth(QStringLiteral("create_group_chat"));
        h->click(QStringLiteral("groupCreateButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!openDialog(QStringLiteral("createGroupChatDialog")), slow);
        // The comparison depends on order: the chosen user first, then the own id, which the
        // dialog's user did not pick.
        QTRY_COMPARE_WITH_TIMEOUT(holder()->state().usersIds.toList(),
                                  (QList<qint64>{james, app.server().demo.demoUserId()}), slow);
    }
};

// Supplies main() and runs the private slots in the order of their declaration. The class is
// declared in a source file, so the moc output is included below.
QTEST_MAIN(TstE2eCreateChatDialogs)
#include "tst_e2e_create_chat_dialogs.moc"
