/*
 * Walks through the pages, panels and menus of a signed-in program and checks that each step taken
 * can be undone by the back arrow, Escape or the mouse's back button. One program serves the whole
 * run, so the tests share its router, selection, look and window size; home() brings the messenger
 * back to a known state at a given width, and most tests begin with it. route() turns a kind into
 * a Route with ids looked up from the demo data, and open() pushes it and records the starting
 * location in `from`, which the back checks compare with. settle() waits for the navigators
 * between steps, as input during a transition can be lost. The test that signs out has to stay
 * last.
 */
#include "app/open_popups.h"
#include "app/signed_in_app_fixture.h"
#include "features/auth/auth_cubit.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "support/web_engine_tests.h"
#include "support/quick_items.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

// A route the user can reach: the pages pushed before it, its name,
// parameters and extra, the item it shows and its back arrow.
struct Route {
    // The pages beneath are not stored here: open() works them out from this name. "chat-info" and
    // "channel-info" have no leading slash because they open from a conversation.
    QString name;
    QVariantMap params;
    // A plain address for "/call", a map with one entry for the image and video pages, and unset
    // for the others.
    QVariant extra;
    // Object names, not texts, so they hold in either language.
    QString shown;
    QString arrow;
};

} // namespace

Q_DECLARE_METATYPE(Route)

// No dead ends, through the real program on the demo organization: every
// pushed page has a way back (arrow, Escape, mouse back button), Escape
// closes only what is on top, and every section shows its page. One
// program start serves every case.
class TstE2eDeadEnds : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    // Fetched once in initTestCase() and valid until cleanupTestCase() stops the fixture.
    Harness* h = nullptr;
    // The location a route was opened from.
    QString from;

    MessengerCubit* messenger() const { return app.messenger(); }
    AppRouter* router() const { return h->app()->router(); }

    // The id of the nth colleague, from 0, who already has a direct chat, or -1 when there are too
    // few. Suppose the first and third person have a chat and the second has none: colleague(1)
    // skips the second and returns the third.
    qint64 colleague(int nth = 0) const
    {
        int found = 0;
        for (const devserver::DemoOrganization::Person& person : app.server().demo.colleagues()) {
            // The order matters: `found` is raised only for a person with a direct chat.
            if (app.directChatWith(person.id) && found++ == nth)
                return person.id;
        }
        return -1;
    }

    // The wide messenger with nothing pushed and nothing selected.
    void home(int width)
    {
        // Pops the pushed pages one by one. The loop also ends when nothing is left to pop, as at
        // the root of another branch, and goBranch(1) then leads to the messenger.
        while (router()->location() != QStringLiteral("/messenger") && router()->canPop())
            router()->pop();
        router()->goBranch(1);
        QTRY_COMPARE(h->location(), QStringLiteral("/messenger"));
        // What follows outlives a change of page: the selected chat, the opened section, messages
        // waiting to be forwarded and the information panel. Left alone, each could change what
        // the next case sees.
        messenger()->unselectChat();
        messenger()->openSection(OpenedSection::chat);
        h->app()->messagesSelectCubit()->clearForwardMessages();
        h->app()->infoPanelCubit()->setInfoPanelState(InfoPanel::Status::closed);
        // Resized only once everything is closed, so that the new layout starts without an open
        // conversation or panel.
        app.resize(width);
        h->settle();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // A key sent during a page transition can be dropped, so the class's own settle() is used,
        // which also waits for the branch navigators.
        settle();
        QTest::keyClick(h->window(), Qt::Key(key), modifiers);
    }

    // A press and release of the mouse's back button over the item's title bar.
    void mouseBack(QQuickItem* item)
    {
        settle();
        // Halfway across and 28 px below the item's top: for a page 420 px wide at the window's
        // left edge, the point (210, 28). Scene coordinates are those of the window, as the mouse
        // events need them.
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, 28)).toPoint();
        QTest::mousePress(h->window(), Qt::BackButton, {}, at);
        QTest::mouseRelease(h->window(), Qt::BackButton, {}, at);
    }

    void rightClick(QQuickItem* item)
    {
        h->settle();
        // A null item fails the test here but returns from this helper only; the caller goes on to
        // wait for its menu.
        QVERIFY(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QuickItems::clickAfterHover(h->window(), Qt::RightButton, at);
    }

    // The shown chat row whose title reads `title`.
    QQuickItem* chatRow(const QString& title) const
    {
        QQuickItem* list = h->findShown(QStringLiteral("chatListPanel"));
        if (!list)
            return nullptr;
        // Searches the item tree level by level, since the title is in a label somewhere inside
        // the row and not in the row's object name.
        QList<QQuickItem*> todo{list};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            // Skipping a hidden item skips its children too, so a row in a hidden part of the list
            // is not returned.
            if (!item->isVisible())
                continue;
            if (item->objectName().startsWith(QLatin1String("chatRow_"))) {
                QQuickItem* label = Harness::findIn(item, QStringLiteral("chatTitle"));
                if (label && label->property("text").toString() == title)
                    return item;
            }
            todo << item->childItems();
        }
        return nullptr;
    }

    void clickItem(QQuickItem* item)
    {
        h->settle();
        QVERIFY(item);
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, at);
    }

    // The wide conversation with a colleague, its messages shown.
    void openDirectChat(int nth = 0)
    {
        // The id is checked before the chat is looked up, because colleague() gives -1 when it
        // finds nobody and the result of the lookup is dereferenced.
        const qint64 partner = colleague(nth);
        QVERIFY(partner > 0);
        messenger()->selectChat(*app.directChatWith(partner));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        // The view can show before its messages do; callers right-click the lowest bubble, so that
        // is waited for as well.
        QTRY_VERIFY_WITH_TIMEOUT(app.lowestBubble(), slow);
    }

    // Returns a copy of the id, or nothing when no chat is selected, so that a test can keep it
    // and compare it after the selection has changed.
    std::optional<qint64> selectedChatId() const
    {
        const auto& chat = messenger()->state().selectedChat;
        return chat ? std::optional<qint64>(chat->chatId) : std::nullopt;
    }

    // The routes of the table: `kind` names a route, the rest is looked up now.
    Route route(const QString& kind) const
    {
        // Both chats are looked up for any kind, even one that needs neither. initTestCase() has
        // waited for them, which is what allows the dereferences.
        const ChatEntity direct = *app.directChatWith(colleague());
        const ChatEntity general = *app.channelChat(QStringLiteral("general"));
        QStringList members;
        for (qint64 id : *direct.dmIds)
            members << QString::number(id);
        // The members travel as one comma-separated text, such as "5,9" for a chat of the users 5
        // and 9.
        const QVariantMap group{{QStringLiteral("chatId"), QString::number(direct.chatId)},
                                {QStringLiteral("userIds"), members.join(QLatin1Char(','))}};
        // The topic is fixed as "calls"; callCardJoinsOnNarrow() depends on it for a message with
        // a join button.
        const QVariantMap topic{{QStringLiteral("chatId"), QString::number(general.chatId)},
                                {QStringLiteral("channelId"), QString::number(*general.channelId)},
                                {QStringLiteral("topicName"), QStringLiteral("calls")}};
        const QString server = app.server().url();
        if (kind == QLatin1String("/chat"))
            return {kind,
                    {{QStringLiteral("chatId"), QString::number(direct.chatId)},
                     {QStringLiteral("userId"), QString::number(colleague())}},
                    {}, QStringLiteral("chatView"), QStringLiteral("chatBackButton")};
        if (kind == QLatin1String("/group-chat"))
            return {kind, group, {}, QStringLiteral("chatView"), QStringLiteral("chatBackButton")};
        if (kind == QLatin1String("chat-info"))
            return {kind, group, {}, QStringLiteral("privateInfoPage"), QStringLiteral("infoPageBack")};
        if (kind == QLatin1String("/channel-chat"))
            return {kind, topic, {}, QStringLiteral("channelChatView"), QStringLiteral("channelBackButton")};
        if (kind == QLatin1String("/channel-chat/topic"))
            return {kind, topic, {}, QStringLiteral("channelChatView"), QStringLiteral("channelBackButton")};
        if (kind == QLatin1String("channel-info"))
            return {kind, topic, {}, QStringLiteral("channelInfoPage"), QStringLiteral("infoPageBack")};
        if (kind == QLatin1String("/call"))
            return {kind, {}, server + QStringLiteral("/meet/dead-ends"), QStringLiteral("callWebViewPage"),
                    QStringLiteral("callPageBack")};
        if (kind == QLatin1String("/image-full-screen"))
            return {kind, {}, QVariantMap{{QStringLiteral("imageUrl"), server + QStringLiteral("/static/none.png")}},
                    QStringLiteral("imageFullScreen"), QStringLiteral("imageFullScreenBack")};
        if (kind == QLatin1String("/video-full-screen"))
            return {kind, {}, QVariantMap{{QStringLiteral("fileUrl"), server + QStringLiteral("/user_uploads/none.mp4")}},
                    QStringLiteral("videoFullScreen"), QStringLiteral("videoBack")};
        // Pages that need neither parameters nor extra: the key is the kind, the pair holds the
        // page's object name and that of its back arrow. A new kind of this sort needs an entry
        // here, as well as in the list of the test that should cover it.
        static const QHash<QString, QPair<QString, QString>> plain{
            {QStringLiteral("/theme-settings"), {QStringLiteral("themeSettingsView"), QStringLiteral("routeBackArrow")}},
            {QStringLiteral("/logs-screen"), {QStringLiteral("logsScreen"), QStringLiteral("logsScreenBack")}},
            {QStringLiteral("/starred"), {QStringLiteral("starredPage"), QStringLiteral("routeBackArrow")}},
            {QStringLiteral("/mentions"), {QStringLiteral("mentionsPage"), QStringLiteral("routeBackArrow")}},
            {QStringLiteral("/reactions"), {QStringLiteral("reactionsPage"), QStringLiteral("routeBackArrow")}},
            {QStringLiteral("/drafts"), {QStringLiteral("draftsPage"), QStringLiteral("routeBackArrow")}},
            {QStringLiteral("/force-update"), {QStringLiteral("updateForce"), QStringLiteral("updateBackButton")}},
            {QStringLiteral("/all-services"), {QStringLiteral("allServicesPage"), QStringLiteral("allServicesBack")}},
            {QStringLiteral("/profile-info"),
             {QStringLiteral("profilePersonalInfoPage"), QStringLiteral("personalInfoBack")}},
        };
        return {kind, {}, {}, plain.value(kind).first, plain.value(kind).second};
    }

    // Opens the route from where it is opened and waits for its content.
    void open(const Route& r, bool rest = true)
    {
        // Personal information is opened from the profile's own branch, so going back has to end
        // at "/profile" and not at the messenger.
        if (r.name == QLatin1String("/profile-info")) {
            router()->goBranch(5);
            QTRY_COMPARE(h->location(), QStringLiteral("/profile"));
        } else if (r.name == QLatin1String("chat-info")) {
            // The information pages are opened on top of their conversation, so that one step back
            // is expected to uncover the conversation.
            router()->pushNamed(QStringLiteral("/group-chat"), r.params);
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        } else if (r.name == QLatin1String("channel-info")) {
            router()->pushNamed(QStringLiteral("/channel-chat/topic"), r.params);
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        }
        // The location is read only after the pages beneath have come to rest, as it is the one
        // that every way back is measured against.
        h->settle();
        from = h->location();
        router()->pushNamed(r.name, r.params, r.extra);
        QTRY_VERIFY2_WITH_TIMEOUT(h->findShown(r.shown), qPrintable(r.shown), slow);
        // Without `rest` the function returns as soon as the page's item shows, possibly with its
        // transition still running, which backRightAfterOpening() needs.
        if (rest)
            settle();
    }

    // Every navigator at rest, the profile branch's too.
    void settle() const
    {
        // The harness's own wait comes first, then each branch's navigator is polled until it is
        // no longer busy. A branch whose navigator is not found is passed over.
        h->settle();
        for (int branch = 0; branch < AppRouter::branchCount; ++branch) {
            QQuickItem* stack = Harness::findIn(h->window()->contentItem(), QStringLiteral("branchNavigator_%1").arg(branch));
            if (stack)
                QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 10000);
        }
        if (QQuickItem* stack = h->findShown(QStringLiteral("profileNavigator")))
            QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 10000);
    }

    // The profile panel open, its width come to rest.
    void openProfilePanel()
    {
        h->click(QStringLiteral("profileArea"));
        QQuickItem* slot = nullptr;
        // The item is looked up again at each poll, and the assignment keeps the one that was
        // found for the width check below.
        QTRY_VERIFY((slot = h->findShown(QStringLiteral("infoPanelSlot"))) != nullptr);
        // 315 px is the panel's final width. An exact comparison serves here because the wait goes
        // on until the animation has ended.
        QTRY_COMPARE(slot->width(), 315.0);
        settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        app.start();
        h = app.harness();
        QVERIFY(h);
        // The tests dereference the chats found here without asking again, so start-up ends only
        // when the chat list is complete, "general" is there and a colleague has a direct chat.
        QTRY_VERIFY_WITH_TIMEOUT(messenger()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.channelChat(QStringLiteral("general")).has_value(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(colleague() > 0, slow);
        h->app()->themeCubit()->switchDarkMode(false);
        // Key presses and the active focus of a field need an active window.
        h->window()->requestActivate();
        QTRY_VERIFY(h->window()->isActive());
    }

    void cleanupTestCase() { app.stop(); }

    // Every route that can be pushed, at 420, 800 and 1600 px: opened, it
    // shows its content; its back arrow, Escape and the mouse back button
    // each lead back to where it was opened from.
    void everyPushedPageHasAWayBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        const QStringList kinds{QStringLiteral("/theme-settings"), QStringLiteral("/drafts"),
                                QStringLiteral("/starred"), QStringLiteral("/mentions"),
                                QStringLiteral("/reactions"), QStringLiteral("/logs-screen"),
                                QStringLiteral("/force-update"), QStringLiteral("/all-services"),
                                QStringLiteral("/profile-info"), QStringLiteral("/call"),
                                QStringLiteral("/image-full-screen"), QStringLiteral("/video-full-screen"),
                                QStringLiteral("/chat"), QStringLiteral("/group-chat"),
                                QStringLiteral("chat-info"), QStringLiteral("/channel-chat"),
                                QStringLiteral("/channel-chat/topic"), QStringLiteral("channel-info")};
        // 18 kinds at three widths, less "/chat" at 1600 px, make 53 rows. 800 px is below the
        // limit of 1024, so "/chat" is still tried there.
        for (const int width : {420, 800, 1600}) {
            for (const QString& kind : kinds) {
                // "/chat" steps back by itself above laptop width.
                if (kind == QLatin1String("/chat") && width > 1024)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(width))) << kind << width;
            }
        }
    }
    void everyPushedPageHasAWayBack()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        home(width);
        const Route r = route(kind);
        // Each row opens its page three times, once for each way back, starting from home() every
        // time.
        for (const QString& way : {QStringLiteral("arrow"), QStringLiteral("escape"), QStringLiteral("mouse")}) {
            open(r);
            if (QTest::currentTestFailed())
                return;
            // Taken after the page has opened. The wait below is for any change away from it, so
            // that a press without effect is reported by its way and page before the exact target
            // is compared.
            const QString landing = h->location();
            QQuickItem* page = h->findShown(r.shown);
            QVERIFY(page);
            settle();
            if (way == QLatin1String("arrow"))
                h->click(r.arrow);
            else if (way == QLatin1String("escape"))
                press(Qt::Key_Escape);
            else
                mouseBack(page);
            QTRY_VERIFY2_WITH_TIMEOUT(h->location() != landing,
                                      qPrintable(way + QStringLiteral(" did not leave ") + landing), 5000);
            // Back where it was opened from, its page gone.
            QTRY_COMPARE(h->location(), from);
            // The two conversation views are exempt: "chatView", for one, is also the name of the
            // conversation inside the wide messenger, so finding it does not prove that the pushed
            // page is still there. For them the location decides.
            QTRY_VERIFY(!h->findShown(r.shown) || r.shown == QLatin1String("chatView")
                        || r.shown == QLatin1String("channelChatView"));
            h->settle();
            home(width);
        }
    }

    // A back press while the page is still sliding in leaves it too: the
    // page's navigator drops presses during its transition and the focus is
    // still on the page below.
    void backRightAfterOpening_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("way");
        // Four rows: each of the two ways back with a page above the whole window and with one
        // inside a branch.
        for (const QString& way : {QStringLiteral("escape"), QStringLiteral("mouse")}) {
            QTest::newRow(qPrintable(QStringLiteral("root page ") + way)) << QStringLiteral("/starred") << 1600 << way;
            QTest::newRow(qPrintable(QStringLiteral("branch page ") + way)) << QStringLiteral("/chat") << 420 << way;
        }
    }
    void backRightAfterOpening()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(QString, way);
        home(width);
        const Route r = route(kind);
        // Returns while the page may still be moving, which is the moment under test.
        open(r, false);
        if (QTest::currentTestFailed())
            return;
        QQuickItem* page = h->findShown(r.shown);
        QVERIFY(page);
        const QString landing = h->location();
        if (way == QLatin1String("escape")) {
            // Sent directly and not through press(), whose wait would let the transition finish
            // first and leave nothing to test.
            QTest::keyClick(h->window(), Qt::Key_Escape);
        } else {
            // The same point as in mouseBack(), worked out here because that helper waits for rest
            // as well.
            const QPoint at = page->mapToScene(QPointF(page->width() / 2, 28)).toPoint();
            QTest::mousePress(h->window(), Qt::BackButton, {}, at);
            QTest::mouseRelease(h->window(), Qt::BackButton, {}, at);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(h->location() != landing,
                                  qPrintable(way + QStringLiteral(" did not leave ") + landing), 5000);
        QTRY_COMPARE(h->location(), from);
        // The interrupted transition has to end before home() starts on the router for the next
        // row.
        settle();
        home(width);
    }

    // Every page at 420 and 1600 px in English/light and Russian/dark, for
    // looking at: set HALVORY_DEAD_ENDS_SHOTS=1 (screenshots go where the
    // other screen tests put theirs).
    void everyPageLooks_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const int width : {420, 1600}) {
            QTest::newRow(qPrintable(QStringLiteral("en light %1").arg(width))) << false << false << width;
            QTest::newRow(qPrintable(QStringLiteral("ru dark %1").arg(width))) << true << true << width;
        }
    }
    void everyPageLooks()
    {
        // An unset variable counts as empty too, so the rows are skipped unless it has a value.
        if (qEnvironmentVariableIsEmpty("HALVORY_DEAD_ENDS_SHOTS"))
            QSKIP("screenshots only when HALVORY_DEAD_ENDS_SHOTS is set");
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Ends each file name with look and width, so the four rows do not overwrite one another's
        // pictures.
        const QString look = SignedInAppFixture::lookName(russian, dark) + QLatin1Char('_') + QString::number(width);
        home(width);
        app.setLook(russian, dark);
        h->shoot(QStringLiteral("page_messenger_") + look);
        router()->goBranch(0);
        // Branch 0 is not a pushed page, so it is shown by switching to it; the loop below covers
        // the pushed ones.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("myActivityPage")), slow);
        h->shoot(QStringLiteral("page_my_activity_") + look);
        for (const QString& kind : {QStringLiteral("/theme-settings"), QStringLiteral("/drafts"), QStringLiteral("/starred"),
                                    QStringLiteral("/mentions"), QStringLiteral("/reactions"), QStringLiteral("/logs-screen"),
                                    QStringLiteral("/force-update"), QStringLiteral("/all-services"),
                                    QStringLiteral("/profile-info"), QStringLiteral("/group-chat"), QStringLiteral("chat-info"),
                                    QStringLiteral("/channel-chat/topic"), QStringLiteral("channel-info")}) {
            home(width);
            open(route(kind));
            if (QTest::currentTestFailed())
                return;
            // open() has waited for the page's item but not for the content it loads later, hence
            // the pause before the picture.
            QTest::qWait(500);
            // Replacing changes the text in place, so it works on a copy. "/channel-chat/topic"
            // gives "page_channel-chat_topic_" and the look, while "chat-info", without a slash,
            // gives "pagechat-info_" and the look.
            h->shoot(QStringLiteral("page") + QString(kind).replace(QLatin1Char('/'), QLatin1Char('_')) + QLatin1Char('_') + look);
        }
        home(width);
        // The profile as a side panel is pictured in the wide layout alone; at 420 px the row ends
        // without it.
        if (width > 1024) {
            openProfilePanel();
            QTRY_VERIFY(h->findShown(QStringLiteral("entryChatSorting")));
            h->shoot(QStringLiteral("page_profile_panel_") + look);
        }
        // The program lives on after this test, and later ones expect the light English look.
        app.setLook(false, false);
    }

    // Escape with a menu or popup open closes only that: the open
    // conversation stays, and a chat opens afterwards.
    void escapeClosesOnlyTheMenu_data()
    {
        QTest::addColumn<QString>("menu");
        for (const char* menu : {"message", "chat row", "topic row", "create-chat", "folder", "organization"})
            QTest::newRow(menu) << QString::fromLatin1(menu);
    }
    void escapeClosesOnlyTheMenu()
    {
        QFETCH(QString, menu);
        home(1600);
        openDirectChat();
        if (QTest::currentTestFailed())
            return;
        const std::optional<qint64> open = selectedChatId();
        QVERIFY(open);
        // The object whose presence stands for the open menu. For the folder and organization
        // menus it is one of their entries, for the others the menu itself.
        QString shown;
        if (menu == QLatin1String("message")) {
            rightClick(app.lowestBubble());
            shown = QStringLiteral("messageContextMenu");
        } else if (menu == QLatin1String("chat row")) {
            rightClick(chatRow(QStringLiteral("general")));
            shown = QStringLiteral("chatContextMenu");
        } else if (menu == QLatin1String("topic row")) {
            QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
            const ChatEntity general = *app.channelChat(QStringLiteral("general"));
            // Opened through the view's own QML function instead of a click, so no topic row has
            // to be on screen. The point (200, 300) is where the menu goes, and the chat id is
            // passed as a double, the form of a QML number.
            QVERIFY(QMetaObject::invokeMethod(view, "openTopicMenu", Q_ARG(QQuickItem*, view), Q_ARG(double, 200),
                                              Q_ARG(double, 300), Q_ARG(double, double(general.chatId)),
                                              Q_ARG(QString, QStringLiteral("calls"))));
            shown = QStringLiteral("topicContextMenu");
        } else if (menu == QLatin1String("create-chat")) {
            h->click(QStringLiteral("createChatButton"));
            shown = QStringLiteral("createChatMenu");
        } else if (menu == QLatin1String("folder")) {
            rightClick(h->findShown(QStringLiteral("folderItem_0")));
            shown = QStringLiteral("folderMenuEdit");
        } else {
            rightClick(h->findShown(QStringLiteral("organizationItem_")
                                    + QString::number(h->app()->selectedOrganizationId())));
            shown = QStringLiteral("deleteOrganizationEntry");
        }
        // Searches afresh at each call, so it follows the menu from open to closed and keeps no
        // pointer to an item that may be destroyed.
        const auto isOpen = [&] { return h->findShown(shown) != nullptr; };
        QTRY_VERIFY2(isOpen(), qPrintable(shown));
        h->settle();
        press(Qt::Key_Escape);
        QTRY_VERIFY2(!isOpen(), qPrintable(shown + QStringLiteral(" stayed open")));
        // The menu only: the conversation is still open.
        QTest::qWait(200);
        // A plain comparison after the pause: a polling one would succeed at once and miss a
        // conversation that closes a little later.
        QCOMPARE(selectedChatId(), open);
        QVERIFY(h->findShown(QStringLiteral("chatView")));
        // And a chat opens afterwards, by a click on its row.
        const QString other = app.directChatWith(colleague(1))->displayTitle;
        // The second colleague's chat, so the click has to change the selection and cannot pass by
        // leaving the first chat open.
        QTRY_VERIFY(chatRow(other));
        clickItem(chatRow(other));
        // Both halves are needed: an empty selection also differs from `open` and would pass for a
        // newly opened chat.
        QTRY_VERIFY(selectedChatId() && selectedChatId() != open);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
    }

    // Escape in selection mode ends the selection and forgets it: no
    // waiting "Forward messages" banner; the chat stays; the next Escape
    // closes it.
    void escapeEndsSelection()
    {
        home(1600);
        openDirectChat();
        if (QTest::currentTestFailed())
            return;
        const std::optional<qint64> open = selectedChatId();
        rightClick(app.lowestBubble());
        QTRY_VERIFY(h->findShown(QStringLiteral("menuSelect")));
        h->click(QStringLiteral("menuSelect"));
        MessagesSelectCubit* selection = h->app()->messagesSelectCubit();
        QTRY_VERIFY(selection->isSelectMode());
        // The message whose menu was used is selected from the start, so the count is 1 and not 0.
        QCOMPARE(selection->selectedCount(), 1);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!selection->isSelectMode());
        // Leaving the mode is not enough: messages still counted as selected could come back as
        // ones waiting to be forwarded.
        QCOMPARE(selection->selectedCount(), 0);
        QVERIFY(!h->findShown(QStringLiteral("waitingBanner")));
        QCOMPARE(selectedChatId(), open);
        // The first Escape was used up by the selection; only this second one reaches the
        // conversation.
        press(Qt::Key_Escape);
        QTRY_VERIFY(!selectedChatId());
    }

    // The wide layout's open conversation is left as a page is: Escape and
    // the mouse's back button close it, the messenger stays.
    void wideConversationClosesByEscapeAndMouseBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("mouse") << QStringLiteral("mouse");
    }
    void wideConversationClosesByEscapeAndMouseBack()
    {
        QFETCH(QString, way);
        home(1600);
        openDirectChat();
        if (QTest::currentTestFailed())
            return;
        // Makes sure there is something to close, as the checks below would also hold if no chat
        // had ever opened.
        QVERIFY(selectedChatId());
        if (way == QLatin1String("escape"))
            press(Qt::Key_Escape);
        else
            mouseBack(h->findShown(QStringLiteral("chatView")));
        QTRY_VERIFY2(!selectedChatId(), qPrintable(way + QStringLiteral(" left the conversation open")));
        QTRY_VERIFY(!h->findShown(QStringLiteral("chatView")));
        // The location was "/messenger" before as well: the wide conversation is a selection and
        // not a pushed page, so closing it must not move the router.
        QCOMPARE(h->location(), QStringLiteral("/messenger"));
    }

    // Shift or Control with Escape or Up is no Escape and no Up: the chat
    // stays open and the last message is not taken for editing.
    void modifiedKeysFireNoIntent_data()
    {
        // Key and modifiers travel as plain integers, a type the test table knows, and are turned
        // back into Qt's types in press() and at its call.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("shift escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier);
        QTest::newRow("control escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier);
        QTest::newRow("shift up") << int(Qt::Key_Up) << int(Qt::ShiftModifier);
        QTest::newRow("control up") << int(Qt::Key_Up) << int(Qt::ControlModifier);
    }
    void modifiedKeysFireNoIntent()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        home(1600);
        openDirectChat();
        if (QTest::currentTestFailed())
            return;
        const std::optional<qint64> open = selectedChatId();
        QQuickItem* field = h->findShown(QStringLiteral("messageField"));
        QVERIFY(field);
        // The key goes to the focused item, so the composer must have the focus, or Up would not
        // reach the place where it could start an edit.
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        // An empty composer: plain Up would edit the last own message.
        field->setProperty("text", QString());
        QTRY_COMPARE(field->property("length").toInt(), 0);
        press(key, Qt::KeyboardModifiers(modifiers));
        // The expected result is that nothing happens, which cannot be waited for. The pause gives
        // a wrong reaction time to show before the checks.
        QTest::qWait(200);
        QCOMPARE(selectedChatId(), open);
        QVERIFY(!h->findShown(QStringLiteral("editBanner")));
    }

    // The narrow bottom bar's home item shows the My activity page; its
    // entries push their lists, which lead back to it.
    void myActivityPageOnNarrow()
    {
        home(420);
        // Switches the branch directly, so what is tested is the page and its entries, not the tap
        // on the bottom bar.
        router()->goBranch(0);
        QTRY_COMPARE(h->location(), QStringLiteral("/my-activity"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("myActivityPage")), slow);
        for (const char* entry : {"activityFavorite", "activityStarred", "activityMentions", "activityReactions",
                                  "activityDrafts"})
            QTRY_VERIFY2(h->findShown(QString::fromLatin1(entry)), entry);
        // The number on the entry is compared with the cubit's own count, so the test does not
        // depend on how many drafts the demo data holds.
        QCOMPARE(h->findShown(QStringLiteral("activityDrafts"))->property("count").toInt(),
                 h->app()->draftsCubit()->count());
        h->click(QStringLiteral("activityStarred"));
        QTRY_COMPARE(h->location(), QStringLiteral("/starred"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("starredPage")), slow);
        // One list is left by Escape and the next by its arrow. Both must return to
        // "/my-activity", the page they were pushed from, and not to the messenger.
        press(Qt::Key_Escape);
        QTRY_COMPARE(h->location(), QStringLiteral("/my-activity"));
        h->click(QStringLiteral("activityDrafts"));
        QTRY_COMPARE(h->location(), QStringLiteral("/drafts"));
        h->click(QStringLiteral("routeBackArrow"));
        QTRY_COMPARE(h->location(), QStringLiteral("/my-activity"));
    }

    // Wide: Starred, Mentions, Reactions and Drafts show their list in the
    // right pane (asked of the server), in place of the chat opened before,
    // with a back arrow that closes it.
    void sectionsShowTheirListInThePane_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("narrow");
        // The last column is a word looked for in the server's request log. It is empty for
        // drafts, which are checked by their content in the pane instead.
        QTest::newRow("starred") << "activityStarred" << "starredPage" << "starred";
        QTest::newRow("mentions") << "activityMentions" << "mentionsPage" << "mentioned";
        QTest::newRow("reactions") << "activityReactions" << "reactionsPage" << "reaction";
        QTest::newRow("drafts") << "activityDrafts" << "draftsPage" << "";
    }
    void sectionsShowTheirListInThePane()
    {
        QFETCH(QString, entry);
        QFETCH(QString, page);
        QFETCH(QString, narrow);
        home(1600);
        // The header is clicked only when the entries are out of sight, since the section may
        // already be unfolded.
        if (!h->findShown(QStringLiteral("activityFavorite")))
            h->click(QStringLiteral("myActivityHeader"));
        QTRY_VERIFY(h->findShown(QStringLiteral("activityFavorite")));
        // The chat with oneself first: the list takes its place.
        h->click(QStringLiteral("activityFavorite"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        // Cleared just before the click, so that a request made earlier cannot pass for the one
        // this list has to send.
        app.dev().clearRequestLog();
        h->click(entry);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(page), slow);
        QTRY_VERIFY(!h->findShown(QStringLiteral("chatView")));
        QQuickItem* pane = h->findShown(QStringLiteral("conversationPane"));
        // Being shown is not enough, as a page pushed over the messenger would be shown too. It
        // has to be a descendant of the conversation pane.
        QVERIFY(pane && Harness::findIn(pane, page));
        QCOMPARE(h->location(), QStringLiteral("/messenger"));
        // Its back arrow leads back to the chats (checked at the end).
        QVERIFY(h->findShown(QStringLiteral("routeBackArrow")));
        if (!narrow.isEmpty()) {
            // Looks for a request whose path ends in "/messages" and whose target holds the word,
            // "starred" for instance. The target is decoded first because the filter is
            // percent-encoded in it.
            const auto asked = [&] {
                for (const DevServer::LoggedRequest& request : app.dev().requestLog()) {
                    if (request.path().endsWith("/messages")
                        && QUrl::fromPercentEncoding(request.rawTarget).contains(narrow))
                        return true;
                }
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(asked(), slow);
        } else {
            QTRY_VERIFY(h->app()->draftsCubit()->count() > 0);
            QTRY_VERIFY(Harness::findIn(pane, QStringLiteral("draftOpen")));
        }
        h->shoot(QStringLiteral("dead_ends_pane_") + narrow);
        h->click(QStringLiteral("routeBackArrow"));
        // The page must be gone while the location stays the same, as the list was shown in the
        // pane without a push.
        QTRY_VERIFY(!h->findShown(page));
        QCOMPARE(h->location(), QStringLiteral("/messenger"));
    }

    // The top bar keeps the profile area inside the window at every width
    // that shows it: the picture always, the name where there is room.
    void topBarKeepsTheProfileArea_data()
    {
        QTest::addColumn<int>("width");
        // 420 px is left out because the narrow layout has no such top bar to check; 1024 is the
        // first of these widths at which the name is required.
        for (const int width : {800, 1024, 1280, 1600})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void topBarKeepsTheProfileArea()
    {
        QFETCH(int, width);
        home(width);
        QQuickItem* area = h->findShown(QStringLiteral("profileArea"));
        QVERIFY(area);
        // Compares the area's right edge in window coordinates with the window's width: at 800 px
        // an edge at 800 passes and one at 801 does not. The failure message gives the edge that
        // was measured.
        QTRY_VERIFY2(area->mapToScene(QPointF(area->width(), 0)).x() <= width,
                     qPrintable(QString::number(area->mapToScene(QPointF(area->width(), 0)).x())));
        // An area squeezed to almost nothing would also fit in the window, so a least width is
        // required to leave room for the picture.
        QVERIFY(area->width() >= 40);
        if (width >= 1024)
            QVERIFY(h->findShown(QStringLiteral("profileName")));
    }

    // At 800 px a draft's "Open" on the pushed Drafts page shows its chat,
    // not a selection hidden under the page.
    void draftOpensInSight()
    {
        home(800);
        // The drafts are waited for before the page is pushed, since without one there would be no
        // "Open" to click.
        QTRY_VERIFY(h->app()->draftsCubit()->count() > 0);
        router()->push(QStringLiteral("/drafts"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("draftOpen")), slow);
        h->click(QStringLiteral("draftOpen"));
        // The pushed page has to go as well: selecting the chat underneath would leave the user
        // looking at the drafts.
        QTRY_COMPARE(h->location(), QStringLiteral("/messenger"));
        QTRY_VERIFY(selectedChatId());
        QTRY_VERIFY(!h->findShown(QStringLiteral("draftsPage")));
    }

    // At 420 px the call card's join button opens the call page.
    void callCardJoinsOnNarrow()
    {
        home(420);
        // Opens the "calls" topic that route() names, as a page of its own at this width.
        open(route(QStringLiteral("/channel-chat/topic")));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("joinCallButton")), slow);
        h->click(QStringLiteral("joinCallButton"));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/call"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("callWebViewPage")), slow);
        h->click(QStringLiteral("callPageBack"));
        // The call page was pushed above the topic, so its arrow must uncover the topic again and
        // not the messenger.
        QTRY_VERIFY(h->findShown(QStringLiteral("channelChatView")));
    }

    // The demo's call cards lead to the organization's own meeting server.
    void demoCallCardsUseTheOwnMeetingServer()
    {
        int cards = 0;
        for (const devserver::ChatMessage& message : app.dev().organization().chat.messages()) {
            // Reads the messages from the server's data, without the screen. Of those that mention
            // such an address, each must be a Markdown link whose target is a relative "/meet/"
            // path, which resolves to the organization's own server.
            if (!message.raw.contains(QLatin1String("https://meet.")))
                continue;
            ++cards;
            QVERIFY2(message.raw.startsWith(QLatin1String("[")) && message.raw.contains(QLatin1String("](/meet/")),
                     qPrintable(message.raw));
        }
        // Without a least number of cards the test would pass on data that has none.
        QVERIFY(cards >= 2);
    }

    // The profile in the information panel takes the panel's form: a close
    // button, and personal information opens inside the panel.
    void profilePanelTakesThePanelForm()
    {
        home(1600);
        openProfilePanel();
        QQuickItem* panel = nullptr;
        QTRY_VERIFY((panel = h->findShown(QStringLiteral("messengerInfoPanel"))) != nullptr);
        QTRY_VERIFY(Harness::findIn(panel, QStringLiteral("profileView")));
        // The view has a form for pages and one for the panel; this property tells that the
        // panel's form was chosen.
        QTRY_VERIFY(Harness::findIn(panel, QStringLiteral("profileView"))->property("wide").toBool());
        QTRY_VERIFY(h->findShown(QStringLiteral("profileCloseButton")));
        h->click(QStringLiteral("entryPersonalInfo"));
        QTRY_VERIFY(h->findShown(QStringLiteral("profilePersonalInfoPage")));
        settle();
        // An unchanged location proves that the personal information opened inside the panel. On
        // the profile branch or as a pushed page it would have changed it.
        QCOMPARE(h->location(), QStringLiteral("/messenger"));
        QVERIFY(h->findShown(QStringLiteral("messengerView")));
        // Back inside the panel, to the settings list.
        settle();
        h->click(QStringLiteral("personalInfoBack"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("profilePersonalInfoPage")));
        // The sorting entry belongs to the settings list, so its return shows that the arrow went
        // back one step and did not close the panel.
        QTRY_VERIFY(h->findShown(QStringLiteral("entryChatSorting")));
    }

    // Nothing the user must read is cut: the profile panel's entries and the
    // chat sorting dialog, in both languages.
    void textsFit_data() { SignedInAppFixture::addLookRows(); }
    void textsFit()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        home(1600);
        app.setLook(russian, dark);
        openProfilePanel();
        QTRY_VERIFY(h->findShown(QStringLiteral("entryChatSorting")));
        h->settle();
        for (const char* entry : {"entryPersonalInfo", "entryBrowseBuilds", "entrySound", "entryLanguage",
                                  "entryTheme", "entryChatSorting", "entryLogout"}) {
            for (const char* part : {"_title", "_subtitle"}) {
                QQuickItem* label = h->findShown(QString::fromLatin1(entry) + QString::fromLatin1(part));
                // Labels that are not shown are passed over, so an entry need not have a subtitle.
                // `truncated` is true when a text had to be cut or elided to fit its width.
                if (label)
                    QVERIFY2(!label->property("truncated").toBool(), qPrintable(label->property("text").toString()));
            }
        }
        h->shoot(QStringLiteral("dead_ends_profile_panel_") + SignedInAppFixture::lookName(russian, dark));
        h->click(QStringLiteral("entryChatSorting"));
        QTRY_VERIFY(h->findShown(QStringLiteral("sortPersonalBox")));
        h->settle();
        for (const char* name : {"sortPersonalBox", "sortUnmutedBox"}) {
            // The text of a check box is drawn by its content item, so that is the item to ask
            // whether it was cut.
            QQuickItem* label = h->findShown(QString::fromLatin1(name))->property("contentItem").value<QQuickItem*>();
            QVERIFY(label);
            QVERIFY2(!label->property("truncated").toBool(), name);
        }
        QQuickItem* title = h->findShown(QStringLiteral("sortTitle"));
        QVERIFY(title);
        QVERIFY(!title->property("truncated").toBool());
        h->shoot(QStringLiteral("dead_ends_sorting_") + SignedInAppFixture::lookName(russian, dark));
        // The dialog is closed and the look reset here, as the program goes on to the next row.
        press(Qt::Key_Escape);
        QTRY_VERIFY(!h->findShown(QStringLiteral("sortPersonalBox")));
        app.setLook(false, false);
    }

    // At 420 px the round scroll-to-bottom button of a topic takes the list
    // back to its newest message.
    void scrollToBottomOnNarrow()
    {
        home(420);
        // This topic is used for its length: the list needs enough messages to be scrolled away
        // from the newest one.
        const ChatEntity showcase = *app.channelChat(QStringLiteral("showcase"));
        router()->pushNamed(QStringLiteral("/channel-chat/topic"),
                            {{QStringLiteral("chatId"), QString::number(showcase.chatId)},
                             {QStringLiteral("channelId"), QString::number(*showcase.channelId)},
                             {QStringLiteral("topicName"), QStringLiteral("every block kind")}});
        QTRY_VERIFY_WITH_TIMEOUT(app.lowestBubble(), slow);
        h->settle();
        QQuickItem* view = h->findShown(QStringLiteral("messagesView"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("count").toInt() > 5, slow);
        // Moves the list to its end without a gesture. The button must then appear, so this end is
        // the one away from the newest message.
        QVERIFY(QMetaObject::invokeMethod(view, "positionViewAtEnd"));
        QQuickItem* button = nullptr;
        // The button fades, so it is clicked only at full opacity. The pointer is kept, since the
        // item is asked for its opacity again after the click.
        QTRY_VERIFY((button = h->findShown(QStringLiteral("scrollToBottom"))) && button->opacity() == 1.0);
        h->click(QStringLiteral("scrollToBottom"));
        QTRY_VERIFY_WITH_TIMEOUT(button->opacity() == 0.0, 5000);
    }

    // Narrow and signed out of the current organization: the drawer, with
    // the organizations, is still at hand. Last: it signs out.
    void signedOutNarrowKeepsTheDrawer()
    {
        home(420);
        // Qt Test runs the slots in the order of their declaration. A test placed after this one
        // would start signed out and would not reach its chats.
        runTask(h->app()->authCubit()->logout());
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("signedOutDrawerButton")), slow);
        h->click(QStringLiteral("signedOutDrawerButton"));
        QTRY_VERIFY(h->findShown(QStringLiteral("drawerAddOrganization")));
        h->shoot(QStringLiteral("dead_ends_signed_out_drawer"));
    }
};

// Written out in place of QTEST_MAIN because the web engine has to be prepared before the
// application object is created, and that macro leaves no room for it.
int main(int argc, char** argv)
{
    // The call page loads the web engine.
    WebEngineTests::prepare(true);
    QGuiApplication application(argc, argv);
    TstE2eDeadEnds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_dead_ends.moc"
