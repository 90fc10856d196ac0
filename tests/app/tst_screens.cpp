/*
 * Drives one running, signed-in program against its demo server and checks what a user can open at
 * several window widths. `things()` builds a table of entries whose closures say where a thing
 * exists, how to get ready for it, how to open it and how to find it on screen. The tests call
 * `home(width)` to return to a known messenger state, run those closures, wait for movement to
 * end, and then measure geometry or press the back keys. Because the program, its server data and
 * its selection are shared by the tests, `home()` must run before each opening, and
 * `initTestCase()` must have loaded the chats first. Helpers report failures through Qt Test
 * macros that return from the helper alone, so callers ask `QTest::currentTestFailed()` before
 * going on.
 */
#include "app/open_popups.h"
#include "app/signed_in_app_fixture.h"
#include "devserver/endpoints/extension_store.h"
#include "features/drafts/drafts_cubit.h"
#include "navigation/app_shell_session.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "support/quick_items.h"

#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <functional>
#include <tuple>

// Pulls the statically linked QML plugin into this executable; nothing else here refers to its
// class, so a linker could otherwise drop it and the QML module would not be found.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

// Milliseconds, for waits that depend on data arriving or on a whole view being built; the plain
// QTRY macros give up after five seconds.
constexpr int slow = 30000;
// 420 is the one narrow width by `wide()`, the other three are wide. The order matters as well:
// `backClosesTheTopmostThing` takes its first back key from a width's position in this list.
const QList<int> widths{420, 800, 1100, 1600};

// One thing a user can open: a page, a dialog, a menu, a popup or a panel.
struct Thing {
    // Takes the fields an entry can hardly do without; `prepare`, `backCloses` and `replacesChat`
    // are set on the object afterwards. `where` is stored as given, so an empty function would
    // throw when a test asks `at(width)`; `dialog()` therefore puts a real one in its place.
    Thing(QString n, std::function<bool(int)> where, std::function<void()> opener, std::function<QQuickItem*()> shows,
          QString popupName = {})
        : name(std::move(n)), at(std::move(where)), open(std::move(opener)), shown(std::move(shows)),
          popup(std::move(popupName))
    {
    }

    // Goes into failure messages and screenshot names, and is also a key: the closing loop of
    // `things()` and the rows of `sidePanelsLeaveTheConversationRoom_data` look entries up by this
    // exact text. Rename it in all those places together.
    QString name;
    // Where it can be opened: the wide layout's panes, or the narrow pages.
    std::function<bool(int width)> at = [](int) { return true; };
    // Opens it from the messenger at rest (a conversation open where the
    // layout shows one beside the list).
    std::function<void()> open;
    // The item that shows it, while it is open; nullptr once closed.
    std::function<QQuickItem*()> shown;
    // A popup of the window's popup layer (a dialog, the drawer), by name.
    QString popup;
    // Opens what it is opened over, when that is more than the messenger.
    std::function<void()> prepare;
    // A branch is no pushed page: the back keys do not leave it.
    bool backCloses = true;
    // It shows in the conversation's place, which it clears: the back keys
    // leave it for the messenger with no chat open.
    bool replacesChat = false;
};

// The limit itself is narrow: 768 gives false, 800 gives true. Entries and `home()` both choose
// their layout through this, so it has to agree with the width at which the program switches.
bool wide(int width)
{
    return width > 768;
}

// What lies beneath what is opened, as far as a stray click or back press
// would change it.
struct Beneath {
    QString location;
    // Empty when no conversation is selected, which is the state `home()` leaves in the narrow
    // layout.
    std::optional<qint64> chat;
    // This and the section are enum values cast to int, so that `describe()` can print them.
    int panel = 0;
    int section = 0;
    // Compares the fields one by one, so a field added here joins the checks by itself;
    // `describe()` has to be extended by hand, or a failure would print two equal-looking states.
    bool operator==(const Beneath&) const = default;
};

QString describe(const Beneath& b)
{
    return QStringLiteral("%1 chat %2 panel %3 section %4")
        .arg(b.location)
        .arg(b.chat ? QString::number(*b.chat) : QStringLiteral("none"))
        .arg(b.panel)
        .arg(b.section);
}

// Maps through the transforms of the parents, so the result can be compared directly with
// `windowRect()`, whose origin is the scene's.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Allows one pixel of rounding on each side: in a window starting at 0 a left edge of -1 passes
// and -2 fails. An `inner` no more than 2 pixels wide or high shrinks to nothing and counts as
// inside wherever it lies.
bool within(const QRectF& inner, const QRectF& outer)
{
    return inner.adjusted(1, 1, -1, -1).isEmpty() || outer.adjusted(-1, -1, 1, 1).contains(inner);
}

// Walks up the parents because opacity, unlike visibility, is not folded into the child's own
// property: an item at opacity 1 inside a parent at 0 still reports 1. A null item passes, as the
// loop never runs.
bool shownAlongTheWay(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (!item->isVisible() || item->opacity() <= 0.01)
            return false;
    }
    return true;
}

} // namespace

// Every page, dialog, menu, popup and panel of the demo organization, at
// each size class and in both looks, opened the way the program opens
// them: each lies inside the window, each of its lists reaches its last
// item, and a click beside (or on a bare spot of) a modal dialog reaches
// nothing beneath it. And the back keys close exactly the topmost thing,
// leaving what is beneath working. One signed-in program serves it all.
class TstScreens : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    // Borrowed from the fixture and null until `initTestCase()` has started it; the accessors
    // below go through it and cannot be used earlier.
    Harness* h = nullptr;
    QString folderMenuTarget;

    MessengerCubit* messenger() const { return app.messenger(); }
    AppRouter* router() const { return h->app()->router(); }
    QQuickWindow* window() const { return h->window(); }
    // Computed on each call, since `home()` resizes the window between checks.
    QRectF windowRect() const { return QRectF(0, 0, window()->width(), window()->height()); }

    // Counts only colleagues who already have a direct chat. With nth = 1 and persons A (no chat),
    // B and C (both with one), A is passed over uncounted, B is number 0 and C is returned. Gives
    // -1 when there are too few; callers dereference the chat they look up with the result, which
    // holds because `initTestCase()` waits for `colleague(1)`.
    qint64 colleague(int nth = 0) const
    {
        int found = 0;
        for (const devserver::DemoOrganization::Person& person : app.server().demo.colleagues()) {
            if (app.directChatWith(person.id) && found++ == nth)
                return person.id;
        }
        return -1;
    }

    // A copy of the values at this moment, to be compared with a later one. Open popups are not
    // part of it; the back key test compares those separately through `openPopups()`.
    Beneath beneath() const
    {
        const auto& chat = messenger()->state().selectedChat;
        return {h->location(), chat ? std::optional<qint64>(chat->chatId) : std::nullopt,
                int(h->app()->infoPanelCubit()->status()), int(messenger()->state().openedSection)};
    }

    // Waits for the harness and then for each page navigator that can be found to stop being busy,
    // so that the next click or measurement does not meet a page on the move. A branch whose
    // navigator is not found is skipped. On a timeout this returns to its caller with the test
    // marked as failed.
    void settle() const
    {
        h->settle();
        for (int branch = 0; branch < AppRouter::branchCount; ++branch) {
            QQuickItem* stack =
                Harness::findIn(window()->contentItem(), QStringLiteral("branchNavigator_%1").arg(branch));
            if (stack)
                QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 10000);
        }
    }

    // The messenger with nothing pushed, nothing open above it, and (where
    // the layout shows one beside the list) a direct chat open.
    void home(int width)
    {
        // Popups go first, then the pushed pages, then the branch. `close` is invoked by name
        // because the popups are known here only as QObject.
        for (QObject* popup : openPopups())
            QMetaObject::invokeMethod(popup, "close");
        // Stops at the messenger or when nothing more can be popped; the branch switch after it
        // covers the case where another branch was on show.
        while (router()->location() != QStringLiteral("/messenger") && router()->canPop())
            router()->pop();
        router()->goBranch(1);
        QTRY_COMPARE(h->location(), QStringLiteral("/messenger"));
        // Select mode, the side panel, the opened section and the search text are reset one by
        // one, because navigating back does not by itself promise to clear them and the next thing
        // would start from the last one's leftovers.
        h->app()->messagesSelectCubit()->setSelectMode(false);
        h->app()->infoPanelCubit()->setInfoPanelState(InfoPanel::Status::closed);
        messenger()->openSection(OpenedSection::chat);
        if (QQuickItem* search = h->findShown(QStringLiteral("chatSearchField")))
            search->setProperty("text", QString());
        // Comes after the clean-up and before the chat is chosen, since the width decides whether
        // a chat should be open at all.
        app.resize(width);
        if (wide(width)) {
            const ChatEntity direct = *app.directChatWith(colleague());
            // An earlier thing may have left the channel or another chat selected; the direct chat
            // is selected anew only when it is not the current one.
            if (!messenger()->state().selectedChat || messenger()->state().selectedChat->chatId != direct.chatId)
                messenger()->selectChat(direct);
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
            // A view without bubbles is not enough: the message menu is opened by a right click on
            // the lowest one.
            QTRY_VERIFY_WITH_TIMEOUT(app.lowestBubble(), slow);
        } else {
            messenger()->unselectChat();
        }
        settle();
        // Closing popups fade out, and one still in the layer here would be counted among the
        // popups open before the next thing.
        QTRY_VERIFY(openPopups().isEmpty());
    }

    // Popups are drawn in an overlay that is a child of the window's content item. Each popup's
    // visible item is a child of that overlay, and the popup object is that item's QObject parent.
    // A popup stays in this list while it fades out, unlike in `popupItem()`.
    QList<QObject*> openPopups() const
    {
        QList<QObject*> open;
        for (QQuickItem* layer : window()->contentItem()->childItems()) {
            if (!layer->inherits("QQuickOverlay"))
                continue;
            for (QQuickItem* shown : layer->childItems()) {
                QObject* popup = shown->parent();
                // Tooltips and the error snack bar are left out because they are not what a test
                // opened; counting them would hold up `home()` and upset the before and after
                // comparison.
                if (shown->isVisible() && popup && !popup->inherits("QQuickToolTip")
                    && popup->objectName() != QLatin1String("errorSnackBar"))
                    open << popup;
            }
        }
        return open;
    }

    // The item a popup shows through.
    QQuickItem* popupItem(const QString& name) const
    {
        // `opened` is true only when neither the enter nor the exit transition is running. So a
        // popup is reported once it is fully in, and is gone from here as soon as it starts to
        // close, even though `openPopups()` may still list it.
        QObject* popup = openPopup(window(), name);
        if (!popup || !popup->property("opened").toBool())
            return nullptr;
        for (QQuickItem* layer : window()->contentItem()->childItems()) {
            for (QQuickItem* shown : layer->childItems()) {
                if (shown->parent() == popup)
                    return shown;
            }
        }
        return nullptr;
    }

    // Menus are drawn as an overlay item with a card inside. Asking for an opacity above 0.99
    // means the card has finished fading in, so a click on an entry meets a settled menu; a card
    // fading out already counts as closed.
    QQuickItem* shownCard(const QString& overlay) const
    {
        QQuickItem* item = h->findShown(overlay);
        QQuickItem* card = item ? Harness::findIn(item, QStringLiteral("overlayCard")) : nullptr;
        return card && card->opacity() > 0.99 ? card : nullptr;
    }

    // Settles before computing the point, because a list still moving would carry the item away
    // from it. A null item fails the test here but returns to the caller as usual.
    void rightClick(QQuickItem* item) const
    {
        QVERIFY(item);
        h->settle();
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QuickItems::clickAfterHover(window(), Qt::RightButton, at);
    }

    // The shown chat row whose title reads `title`.
    QQuickItem* chatRow(const QString& title) const
    {
        QQuickItem* list = h->findShown(QStringLiteral("chatListPanel"));
        QList<QQuickItem*> todo{list};
        while (list && !todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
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

    // Calls a function of the messenger's QML view by name. The argument types must match the ones
    // it declares, or `invokeMethod` returns false and the check fails; that is why chat ids are
    // passed as double, which holds whole numbers exactly up to 2^53.
    void invokeOnMessenger(const char* method, QGenericArgument a = {}, QGenericArgument b = {},
                           QGenericArgument c = {}, QGenericArgument d = {}, QGenericArgument e = {}) const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        QVERIFY(view);
        QVERIFY(QMetaObject::invokeMethod(view, method, a, b, c, d, e));
    }

    // Opens the menu directly at a fixed point of the view, so the chat's row need not be in
    // sight. A title that is no channel's falls back to the first colleague's direct chat. Returns
    // once the card is fully shown, so that `pick()` can follow at once.
    void openChatMenu(const QString& title) const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        QVERIFY(view);
        invokeOnMessenger("openChatMenu", Q_ARG(QQuickItem*, view), Q_ARG(double, 40), Q_ARG(double, 200),
                          Q_ARG(double, double(app.channelChat(title) ? app.channelChat(title)->chatId
                                                                       : app.directChatWith(colleague())->chatId)));
        QTRY_VERIFY_WITH_TIMEOUT(shownCard(QStringLiteral("chatContextMenu")), slow);
    }

    // A press on an entry of an open menu, once it has come in.
    void pick(const QString& entry) const { h->click(entry); }

    // The conversation of the layout: the pane's when wide, a pushed page when narrow.
    void openConversation() const
    {
        // Does nothing when a conversation is already on screen, so calling it twice pushes one
        // page only. `openMessageMenu()` relies on this, as it runs again after the same call in
        // `prepare`.
        if (!h->findShown(QStringLiteral("chatView"))) {
            app.pushDirectChat(*app.directChatWith(colleague()));
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        }
        QTRY_VERIFY_WITH_TIMEOUT(app.lowestBubble(), slow);
        settle();
    }

    // Uses the lowest bubble, which `openConversation()` has just waited for.
    void openMessageMenu() const
    {
        openConversation();
        rightClick(app.lowestBubble());
        QTRY_VERIFY_WITH_TIMEOUT(shownCard(QStringLiteral("messageContextMenu")), slow);
    }

    // Returns after the page has come to rest, so callers can measure or click without a wait of
    // their own.
    void pushRoute(const QString& name, const QVariantMap& params = {}, const QVariant& extra = {}) const
    {
        router()->pushNamed(name, params, extra);
        settle();
    }

    // Ids travel as text in route parameters. Both the channel chat and its channel id are
    // dereferenced, so the chats must have loaded.
    QVariantMap topicParams() const
    {
        const ChatEntity general = *app.channelChat(QStringLiteral("general"));
        return {{QStringLiteral("chatId"), QString::number(general.chatId)},
                {QStringLiteral("channelId"), QString::number(*general.channelId)},
                {QStringLiteral("topicName"), QStringLiteral("calls")}};
    }

    // Reuses the members of the first colleague's direct chat, joined by commas, for example
    // "7,12". The pushed page thus shows the chat that the wide pane already has open, which is
    // why its view is looked up with `onPage()`.
    QVariantMap groupParams() const
    {
        const ChatEntity direct = *app.directChatWith(colleague());
        QStringList members;
        for (qint64 id : *direct.dmIds)
            members << QString::number(id);
        return {{QStringLiteral("chatId"), QString::number(direct.chatId)},
                {QStringLiteral("userIds"), members.join(QLatin1Char(','))}};
    }

    // This and the next two return finders that search anew on each call, so they follow an item
    // that is rebuilt and give null once it is gone. They differ in what counts as shown: visible
    // here, a fully opaque card in `card()`, a fully opened popup in `popupNamed()`. They capture
    // `this` and must not outlive the test object.
    std::function<QQuickItem*()> named(const QString& name) const
    {
        return [this, name] { return h->findShown(name); };
    }
    std::function<QQuickItem*()> card(const QString& name) const
    {
        return [this, name] { return shownCard(name); };
    }
    std::function<QQuickItem*()> popupNamed(const QString& name) const
    {
        return [this, name] { return popupItem(name); };
    }

    // A pushed page's view, found on that page alone: a chat page's view
    // has a twin in the messenger's pane, which may show the same chat.
    std::function<QQuickItem*()> onPage(const QString& route, const QString& name) const
    {
        // The page item carries its route in its name, for example "routePage_/drafts"; searching
        // below it keeps the pane's view out of the answer.
        return [this, route, name]() -> QQuickItem* {
            QQuickItem* page = h->findShown(QStringLiteral("routePage_") + route);
            return page ? QuickItems::findVisible(page, name) : nullptr;
        };
    }

    // The route serves as the entry's name too, and the entry applies at each width.
    Thing page(const QString& route, const QString& shown, QVariantMap params = {}) const
    {
        return {route, [](int) { return true; }, [this, route, params] { pushRoute(route, params); },
                onPage(route, shown)};
    }

    // Passing the name as `popup` as well is what makes `everythingFitsItsWindow` run
    // `checkModalBlocks()` on it. With no `at` given the dialog is expected at each width.
    Thing dialog(const QString& name, std::function<void()> open, std::function<bool(int)> at = nullptr) const
    {
        Thing thing{name, at ? at : [](int) { return true; }, std::move(open), popupNamed(name), name};
        return thing;
    }

    // Mostly stores closures and opens nothing, so it can be called afresh by each test. Order in
    // the list is the order of the checks, and it also decides which back key a thing gets.
    QList<Thing> things() const
    {
        const auto wideOnly = [](int width) { return wide(width); };
        const auto narrowOnly = [](int width) { return !wide(width); };
        QList<Thing> all;
        // ---- pages
        for (const auto& [route, shown] :
             QList<QPair<QString, QString>>{{QStringLiteral("/theme-settings"), QStringLiteral("themeSettingsView")},
                                            {QStringLiteral("/drafts"), QStringLiteral("draftsPage")},
                                            {QStringLiteral("/starred"), QStringLiteral("starredPage")},
                                            {QStringLiteral("/mentions"), QStringLiteral("mentionsPage")},
                                            {QStringLiteral("/reactions"), QStringLiteral("reactionsPage")},
                                            {QStringLiteral("/logs-screen"), QStringLiteral("logsScreen")},
                                            {QStringLiteral("/force-update"), QStringLiteral("updateForce")},
                                            {QStringLiteral("/all-services"), QStringLiteral("allServicesPage")}})
            all << page(route, shown);
        // `topicParams()` and `groupParams()` run now, while the list is built, not when the page
        // opens. `things()` therefore needs the "general" channel and a direct chat to exist
        // already.
        all << page(QStringLiteral("/channel-chat/topic"), QStringLiteral("channelChatView"), topicParams());
        all << page(QStringLiteral("/group-chat"), QStringLiteral("chatView"), groupParams());
        for (const auto& [branch, shown] : QList<QPair<int, QString>>{{0, QStringLiteral("myActivityPage")},
                                                                     {5, QStringLiteral("profileView")}}) {
            // `branch = branch` in the capture copies the value out of the structured binding,
            // which is gone by the time the closure runs. The same form is used for the other
            // loops below.
            Thing thing{shown, narrowOnly,
                        [this, branch = branch] {
                            router()->goBranch(branch);
                            settle();
                        },
                        named(shown)};
            thing.backCloses = false;
            all << thing;
        }
        Thing personal{QStringLiteral("personal information"), narrowOnly,
                       [this] { pushRoute(QStringLiteral("/profile-info")); },
                       named(QStringLiteral("profilePersonalInfoPage"))};
        // The branch switch belongs to the preparation: the back key test takes its snapshot after
        // it, so going back has to land on the profile and not on the messenger.
        personal.prepare = [this] {
            router()->goBranch(5);
            settle();
        };
        all << personal;
        // ---- the wide layout's panes and panels
        for (const auto& [section, shown] : QList<QPair<int, QString>>{{1, QStringLiteral("starredPage")},
                                                                      {2, QStringLiteral("mentionsPage")},
                                                                      {3, QStringLiteral("reactionsPage")},
                                                                      {4, QStringLiteral("draftsPage")}}) {
            // The number is cast straight to `OpenedSection`, so the pairs above must follow that
            // enum's values.
            Thing pane{QStringLiteral("pane ") + shown, wideOnly,
                       [this, section = section] { messenger()->openSection(OpenedSection(section)); }, named(shown)};
            pane.replacesChat = true;
            all << pane;
        }
        // Relies on the direct chat that `home()` leaves open in the wide layout; its header has
        // the button clicked here.
        all << Thing{QStringLiteral("direct information panel"), wideOnly,
                     [this] { h->click(QStringLiteral("chatMoreButton")); }, named(QStringLiteral("privateInfoPanel"))};
        Thing channelInfo{QStringLiteral("channel information panel"), wideOnly,
                          [this] { h->click(QStringLiteral("channelTitle")); },
                          named(QStringLiteral("channelInfoPanel"))};
        // Selecting the channel before the snapshot makes it the chat that must still be open
        // after the panel closes; done in `open`, the check would compare it with the direct chat.
        channelInfo.prepare = [this] {
            messenger()->selectChat(*app.channelChat(QStringLiteral("general")));
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelTitle")), slow);
            settle();
        };
        all << channelInfo;
        all << Thing{QStringLiteral("profile panel"), wideOnly, [this] { h->click(QStringLiteral("profileArea")); },
                     named(QStringLiteral("profileView"))};
        // The profile's own pages, in the panel.
        for (const auto& [name, entry, shown] :
             QList<std::tuple<QString, QString, QString>>{{QStringLiteral("version chooser panel"),
                                                           QStringLiteral("entryBrowseBuilds"),
                                                           QStringLiteral("updateForce")},
                                                          {QStringLiteral("personal information panel"),
                                                           QStringLiteral("entryPersonalInfo"),
                                                           QStringLiteral("profilePersonalInfoPage")}}) {
            Thing inProfile{name, wideOnly, [this, entry = entry] { h->click(entry); }, named(shown)};
            // The profile panel is opened as part of the preparation, so it belongs to what lies
            // beneath: a back key must leave the inner page and keep the panel's state as it was.
            inProfile.prepare = [this, entry = entry] {
                h->click(QStringLiteral("profileArea"));
                QTRY_VERIFY(h->findShown(entry));
                // The panel slides in clipped over its content, which stands
                // still meanwhile: a click lands once the entry is inside it.
                const auto entryInside = [this, entry] {
                    QQuickItem* frame = h->findShown(QStringLiteral("infoPanelFrame"));
                    QQuickItem* item = h->findShown(entry);
                    return frame && item && sceneRect(frame).contains(sceneRect(item));
                };
                QTRY_VERIFY(entryInside());
                settle();
            };
            all << inProfile;
        }
        // ---- dialogs
        all << dialog(QStringLiteral("createFolderDialog"), [this] { invokeOnMessenger("openCreateFolderDialog"); });
        all << dialog(QStringLiteral("updateFolderDialog"),
                      [this] { invokeOnMessenger("openEditFolderDialog", Q_ARG(int, 1)); });
        all << dialog(QStringLiteral("deleteFolderDialog"),
                      [this] { invokeOnMessenger("openDeleteFolderDialog", Q_ARG(int, 1)); });
        // Reached through the chat menu, as a user would; picking the entry has to close that menu
        // too, or the popup comparison after the back key would not come out even.
        all << dialog(QStringLiteral("selectFoldersDialog"), [this] {
            openChatMenu(QStringLiteral("general"));
            pick(QStringLiteral("addToFolderEntry"));
        });
        all << dialog(QStringLiteral("createTopicDialog"), [this] {
            openChatMenu(QStringLiteral("general"));
            pick(QStringLiteral("createTopicEntry"));
        });
        for (const auto& [entry, name] :
             QList<QPair<QString, QString>>{{QStringLiteral("startChatRow"), QStringLiteral("createDmChatDialog")},
                                            {QStringLiteral("createChannelRow"), QStringLiteral("createChannelDialog")},
                                            {QStringLiteral("createGroupChatRow"),
                                             QStringLiteral("createGroupChatDialog")}}) {
            // Each of these three is an entry of the create-chat menu. The wait for its card comes
            // before the click because the entries fade in with it.
            all << dialog(name, [this, entry = entry] {
                invokeOnMessenger("openCreateChatMenu", Q_ARG(QQuickItem*, h->findShown("messengerView")),
                                  Q_ARG(double, 300), Q_ARG(double, 60));
                QTRY_VERIFY_WITH_TIMEOUT(shownCard(QStringLiteral("createChatMenu")), slow);
                pick(entry);
            });
        }
        all << dialog(QStringLiteral("forwardMessageDialog"), [this] {
            openMessageMenu();
            pick(QStringLiteral("menuForward"));
        });
        all << dialog(QStringLiteral("messageReadersModal"), [this] {
            openMessageMenu();
            pick(QStringLiteral("menuReaders"));
        });
        // The drawer belongs to the popup layer, so it is handled like a dialog, including the
        // clicks beside it.
        all << dialog(QStringLiteral("appDrawer"), [this] { h->app()->shell()->openDrawer(); });
        Thing add = dialog(QStringLiteral("addOrganizationDialog"),
                           [this] { pick(QStringLiteral("drawerAddOrganization")); });
        // The drawer is open before the snapshot, so it is among the popups that must remain when
        // the dialog is closed. Waiting until it is still keeps the click on its entry from
        // missing while it slides.
        add.prepare = [this] {
            h->app()->shell()->openDrawer();
            QTRY_VERIFY(popupItem(QStringLiteral("appDrawer")));
            QuickItems::waitUntilStill(popupItem(QStringLiteral("appDrawer")));
        };
        all << add;
        // ---- menus and popups
        all << Thing{QStringLiteral("message menu"), [](int) { return true; }, [this] { openMessageMenu(); },
                     card(QStringLiteral("messageContextMenu")), {}};
        all << Thing{QStringLiteral("chat menu"), [](int) { return true; },
                     [this] { openChatMenu(QStringLiteral("general")); }, card(QStringLiteral("chatContextMenu")), {}};
        // No `popup` name is given for the menus, so they are checked for fit and for the back
        // keys but not for blocking clicks.
        all << Thing{QStringLiteral("topic menu"), wideOnly,
                     [this] {
                         QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
                         const ChatEntity general = *app.channelChat(QStringLiteral("general"));
                         invokeOnMessenger("openTopicMenu", Q_ARG(QQuickItem*, view), Q_ARG(double, 200),
                                           Q_ARG(double, 300), Q_ARG(double, double(general.chatId)),
                                           Q_ARG(QString, QStringLiteral("calls")));
                     },
                     card(QStringLiteral("topicContextMenu")), {}};
        all << Thing{QStringLiteral("create-chat menu"), [](int) { return true; },
                     [this] {
                         invokeOnMessenger("openCreateChatMenu", Q_ARG(QQuickItem*, h->findShown("messengerView")),
                                           Q_ARG(double, 300), Q_ARG(double, 60));
                     },
                     card(QStringLiteral("createChatMenu")), {}};
        all << Thing{QStringLiteral("emoji panel"), [](int) { return true; },
                     [this] { h->click(QStringLiteral("toggleEmojiKeyboardButton")); },
                     [this]() -> QQuickItem* {
                         QQuickItem* panel = h->findShown(QStringLiteral("emojiPanel"));
                         // Being visible is not taken as being open: the panel must also say it is
                         // open and have grown past 100 pixels, otherwise a panel just starting to
                         // rise would count.
                         return panel && panel->property("open").toBool() && panel->height() > 100 ? panel : nullptr;
                     }};
        // What a message's menu opens lies over its conversation.
        for (Thing& thing : all) {
            if (thing.name == QLatin1String("message menu") || thing.name == QLatin1String("emoji panel")
                || thing.name == QLatin1String("forwardMessageDialog")
                || thing.name == QLatin1String("messageReadersModal"))
                thing.prepare = [this] { openConversation(); };
        }
        return all;
    }

    // ---- the checks

    // Every control of `root` outside its lists lies inside the window.
    void checkInside(QQuickItem* root, const QString& what) const
    {
        // The root itself has to fit first, whatever it contains.
        QVERIFY2(within(sceneRect(root), windowRect()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves the window")
                                .arg(what)
                                .arg(sceneRect(root).x())
                                .arg(sceneRect(root).y())
                                .arg(sceneRect(root).width())
                                .arg(sceneRect(root).height())));
        // Goes through the visible tree breadth first. An item hidden or faded out takes its whole
        // subtree out of the check.
        QList<QQuickItem*> todo = root->childItems();
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item->isVisible() || item->opacity() <= 0.01)
                continue;
            // A list's rows are checked by scrolling to them.
            if (item->inherits("QQuickFlickable"))
                continue;
            // Matched by the name of the C++ base class, which styled QML buttons and text fields
            // inherit from. Plain labels and pictures are not judged.
            const bool control = item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput")
                || item->inherits("QQuickTextEdit");
            if (control && item->width() > 0 && item->height() > 0) {
                const QRectF at = sceneRect(item);
                QVERIFY2(within(at, windowRect()), qPrintable(QStringLiteral("%1: %2 \"%3\" at %4,%5 %6x%7 leaves the window")
                                                                 .arg(what, QString::fromLatin1(item->metaObject()->className()),
                                                                      item->objectName())
                                                                 .arg(at.x())
                                                                 .arg(at.y())
                                                                 .arg(at.width())
                                                                 .arg(at.height())));
            }
            // Children of a control are searched too, as a button may hold another one.
            todo << item->childItems();
        }
    }

    // Every list of `root` lies inside the window and shows its first and
    // its last row whole once scrolled there.
    void checkListsReachTheirEnds(QQuickItem* root, const QString& what) const
    {
        // Collected before any scrolling, because moving a list creates and removes rows while the
        // tree is being walked.
        QList<QQuickItem*> lists;
        QList<QQuickItem*> todo{root};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item->isVisible())
                continue;
            // A list that is not interactive cannot be scrolled by the user, so it is left out.
            // Nested lists are found as well, as the walk goes on below each item.
            if (item->inherits("QQuickListView") && item->property("interactive").toBool() && shownAlongTheWay(item))
                lists << item;
            todo << item->childItems();
        }
        for (QQuickItem* list : std::as_const(lists)) {
            const QString name = what + QStringLiteral(" list ") + list->objectName();
            const QRectF listAt = sceneRect(list);
            QVERIFY2(within(listAt, windowRect()), qPrintable(name + QStringLiteral(" at %1,%2 %3x%4 leaves the window")
                                                                        .arg(listAt.x())
                                                                        .arg(listAt.y())
                                                                        .arg(listAt.width())
                                                                        .arg(listAt.height())));
            // An empty list has to lie inside the window, but it has no row to reach.
            if (list->property("count").toInt() == 0)
                continue;
            // The end comes first, so the list is back at its beginning when the screenshot is
            // taken.
            for (const char* end : {"positionViewAtEnd", "positionViewAtBeginning"}) {
                // A list that loads more at its end grows meanwhile: the row
                // asked for is the last one at the time.
                const auto rowInSight = [&] {
                    // Scrolls again on each retry. If the list grows from 20 rows to 40 after the
                    // first scroll, the next try asks for index 39 and not 19.
                    QMetaObject::invokeMethod(list, end);
                    const int count = list->property("count").toInt();
                    const int index = qstrcmp(end, "positionViewAtEnd") == 0 ? count - 1 : 0;
                    QQuickItem* row = nullptr;
                    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
                    // A row not created yet gives null here; the QTRY around this lambda then
                    // tries again.
                    if (!row)
                        return false;
                    const QRectF rowAt = sceneRect(row);
                    // Only the part of the list inside the window counts as sight.
                    const QRectF view = sceneRect(list).intersected(windowRect());
                    // A row taller than the list shows from its top.
                    const QRectF due = rowAt.height() > view.height()
                                           ? QRectF(rowAt.x(), rowAt.y(), rowAt.width(), view.height())
                                           : rowAt;
                    // The row's left edge and width are replaced by those of the view, so the
                    // vertical position alone is judged. With a view from 100 to 500, a row from
                    // 460 to 500 passes and one from 480 to 520 fails. A row of no height has
                    // nothing to show and passes.
                    return row->height() <= 0 || within(QRectF(view.x(), due.y(), view.width(), due.height()), view);
                };
                QTRY_VERIFY2_WITH_TIMEOUT(rowInSight(), qPrintable(name + QStringLiteral(": ") + QLatin1String(end)
                                                                 + QStringLiteral(" leaves its row out of sight")),
                                          5000);
            }
        }
    }

    // A click beside the modal popup and one on a bare spot of it reach
    // nothing beneath.
    void checkModalBlocks(QQuickItem* shown, const QString& popupName) const
    {
        // A popup that is not modal may let clicks through, so there is nothing to check.
        QObject* popup = openPopup(window(), popupName);
        if (!popup || !popup->property("modal").toBool())
            return;
        const Beneath before = beneath();
        const QRectF at = sceneRect(shown);
        QList<QPoint> spots;
        // Prefers the strip to the left: a dialog starting at 200 is clicked beside at x = 100.
        // One that reaches the left edge is clicked below instead: ending at 600 in a window of
        // 800, at y = 700. With less than 8 pixels in both places no spot beside it is tried.
        if (at.left() >= 8)
            spots << QPoint(int(at.left() / 2), int(at.center().y()));
        else if (windowRect().bottom() - at.bottom() >= 8)
            spots << QPoint(int(at.center().x()), int((at.bottom() + windowRect().bottom()) / 2));
        // The padding inside its edge.
        spots.prepend(QPoint(int(at.left() + 4), int(at.center().y())));
        // A colour circle of the folder dialogs takes its tap with a handler.
        if (QQuickItem* circle = Harness::findIn(shown, QStringLiteral("folderColor_3"))) {
            // Goes ahead of the other spots for the same reason.
            spots.prepend(circle->mapToScene(QPointF(circle->width() / 2, circle->height() / 2)).toPoint());
        }
        for (const QPoint& spot : std::as_const(spots)) {
            QuickItems::clickAfterHover(window(), Qt::LeftButton, spot);
            settle();
            // Compared after each click, so the message can name the spot that got through.
            QVERIFY2(beneath() == before, qPrintable(QStringLiteral("%1: a click at %2,%3 reached beneath: %4 became %5")
                                                          .arg(popupName)
                                                          .arg(spot.x())
                                                          .arg(spot.y())
                                                          .arg(describe(before), describe(beneath()))));
            // Once the dialog has closed, a further click would land on the messenger and rightly
            // change it.
            if (!popupItem(popupName))
                return;
        }
    }

    // For example "/drafts 420 escape": the last part is the look in one test and the back key in
    // the other.
    QString caseName(const Thing& thing, int width, const QString& look) const
    {
        return QStringLiteral("%1 %2 %3").arg(thing.name).arg(width).arg(look);
    }

    // Opens the thing and waits for it; false (with the failure) when it did not show.
    QQuickItem* openThing(const Thing& thing, const QString& label) const
    {
        // A failed check inside `prepare` or `open` returns from that closure alone, so the
        // failure is asked for after each of them.
        if (thing.prepare) {
            thing.prepare();
            if (QTest::currentTestFailed())
                return nullptr;
        }
        thing.open();
        if (QTest::currentTestFailed())
            return nullptr;
        QQuickItem* shown = nullptr;
        // The QTRY macro contains a bare `return`, which a function returning a pointer cannot
        // hold; the lambda, called on the spot, gives it a void body. After a timeout `shown` is
        // still null and becomes the result.
        [&] { QTRY_VERIFY2_WITH_TIMEOUT((shown = thing.shown()) != nullptr, qPrintable(label + " did not open"), slow); }();
        // Geometry is meaningful only after the opening animation, so the item is returned at
        // rest.
        if (shown)
            QuickItems::waitUntilStill(shown);
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        // Enough folders that the folder chooser is taller than the window.
        app.start([](DemoServer& server, Harness&) {
            // The folders go into the server's own store, and the program receives them as it
            // would any others.
            auto& store = devserver::ExtensionStore::of(*server.server);
            for (int i = 1; i <= 18; ++i)
                store.addFolder(server.demo.demoUserId(), QStringLiteral("Folder %1").arg(i), 0xFF0D9488,
                                QStringLiteral("created"));
        });
        h = app.harness();
        QVERIFY(h);
        // These waits are what lets the rest of the class dereference chats without asking: the
        // "general" channel, two colleagues with direct chats, and the folders. More than 20
        // folders are there only when the 18 added ones have arrived along with at least three
        // others.
        QTRY_VERIFY_WITH_TIMEOUT(messenger()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.channelChat(QStringLiteral("general")).has_value(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(colleague(1) > 0, slow);
        QTRY_VERIFY_WITH_TIMEOUT(messenger()->state().folders.size() > 20, slow);
        // Key presses reach shortcuts and focused items only in an active window, and the back key
        // test depends on them.
        window()->requestActivate();
        QTRY_VERIFY(window()->isActive());
    }

    void cleanupTestCase() { app.stop(); }

    // Language and colour scheme change together, so the four widths make eight rows instead of
    // sixteen.
    void everythingFitsItsWindow_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const int width : widths) {
            QTest::newRow(qPrintable(QStringLiteral("en light %1").arg(width))) << false << false << width;
            QTest::newRow(qPrintable(QStringLiteral("ru dark %1").arg(width))) << true << true << width;
        }
    }
    void everythingFitsItsWindow()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        QFETCH(int, width);
        app.setLook(russian, dark);
        const QString look = SignedInAppFixture::lookName(russian, dark);
        // Any value that is not empty turns the screenshots on.
        const bool shots = !qEnvironmentVariableIsEmpty("HALVORY_SCREENS_SHOTS");
        for (const Thing& thing : things()) {
            if (!thing.at(width))
                continue;
            const QString label = caseName(thing, width, look);
            // Runs for each thing, since the one before is still open at this point.
            home(width);
            QQuickItem* shown = openThing(thing, label);
            if (!shown)
                return;
            // The order is deliberate: measure, scroll, take the picture, and click last, because
            // the clicks of `checkModalBlocks()` may close the dialog.
            checkInside(shown, label);
            checkListsReachTheirEnds(shown, label);
            // Runs of characters that are not letters become one underscore in the file name, so
            // "/channel-chat/topic" turns into "_channel_chat_topic".
            if (shots)
                h->shoot(QStringLiteral("screens_%1_%2_%3")
                             .arg(QString(thing.name).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_")))
                             .arg(width)
                             .arg(look));
            if (!thing.popup.isEmpty())
                checkModalBlocks(shown, thing.popup);

            if (QTest::currentTestFailed())
                return;
        }
        // Puts back the light look without Russian for the tests that follow in the same program.
        app.setLook(false, false);
    }

    // A side panel of the wide layout leaves the conversation a width to
    // read and write in, or takes its place whole: never a strip of it.
    void sidePanelsLeaveTheConversationRoom_data()
    {
        // The names must match those in `things()` letter for letter. The widths are a list of its
        // own, all of them wide, because these panels do not exist in the narrow layout.
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("width");
        for (const QString& panel : {QStringLiteral("direct information panel"),
                                     QStringLiteral("channel information panel"), QStringLiteral("profile panel"),
                                     QStringLiteral("version chooser panel"),
                                     QStringLiteral("personal information panel")}) {
            for (const int width : {800, 1024, 1100, 1600})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(panel).arg(width))) << panel << width;
        }
    }
    void sidePanelsLeaveTheConversationRoom()
    {
        QFETCH(QString, panel);
        QFETCH(int, width);
        // Kept in a variable because `thing` is an iterator into it and is used until the panel is
        // open.
        const QList<Thing> all = things();
        const auto thing = std::find_if(all.begin(), all.end(), [&](const Thing& t) { return t.name == panel; });
        QVERIFY(thing != all.end());
        home(width);
        QQuickItem* shown = openThing(*thing, panel);
        QVERIFY(shown);
        // The frame is measured and not the view inside it, as the frame is what covers or narrows
        // the conversation.
        QQuickItem* frame = h->findShown(QStringLiteral("infoPanelFrame"));
        QVERIFY(frame);
        QVERIFY(QuickItems::waitUntilStill(frame));
        const QRectF panelAt = sceneRect(frame);
        QVERIFY2(within(panelAt, windowRect()), "the panel leaves the window");
        QVERIFY2(panelAt.width() >= 300, qPrintable(QStringLiteral("the panel is %1 px wide").arg(panelAt.width())));
        const QRectF paneAt = sceneRect(h->findShown(QStringLiteral("conversationPane")));
        QQuickItem* conversation = h->findShown(QStringLiteral("chatView"));
        // A channel shows through a different view than a direct chat; which one is there depends
        // on the panel's preparation.
        if (!conversation)
            conversation = h->findShown(QStringLiteral("channelChatView"));
        if (!conversation) {
            // In its place: the panel covers the whole pane.
            QVERIFY2(panelAt.left() <= paneAt.left() + 1 && panelAt.right() >= paneAt.right() - 1,
                     qPrintable(QStringLiteral("the conversation is hidden, yet the panel covers %1 to %2 of the pane's %3 to %4")
                                    .arg(panelAt.left())
                                    .arg(panelAt.right())
                                    .arg(paneAt.left())
                                    .arg(paneAt.right())));
            return;
        }
        const QRectF conversationAt = sceneRect(conversation);
        // Works whether the panel lies over the conversation or pushes it aside. A conversation
        // 1280 wide with 360 of it covered leaves 920; one already narrowed to 920 has no overlap
        // and gives the same 920.
        const qreal uncovered = conversationAt.width() - conversationAt.intersected(panelAt).width();
        QVERIFY2(uncovered >= 400,
                 qPrintable(QStringLiteral("the conversation beside the panel shows %1 px").arg(uncovered)));
    }

    // A topic muted from its menu shows the mark after its name once its
    // channel unfolds, never over the name's "#".
    void mutedTopicMarkFollowsItsName()
    {
        // Wide enough for the chat list and the conversation together, with a direct chat open
        // beside the list.
        home(1600);
        const ChatEntity general = *app.channelChat(QStringLiteral("general"));
        // The same entry mutes and unmutes, so a second call undoes the first. Waiting for the
        // menu to go keeps that second call from finding the old card still on screen.
        const auto toggleMute = [&] {
            invokeOnMessenger("openTopicMenu", Q_ARG(QQuickItem*, h->findShown("messengerView")), Q_ARG(double, 200),
                              Q_ARG(double, 300), Q_ARG(double, double(general.chatId)),
                              Q_ARG(QString, QStringLiteral("calls")));
            QTRY_VERIFY_WITH_TIMEOUT(shownCard(QStringLiteral("topicContextMenu")), slow);
            pick(QStringLiteral("topicMuteEntry"));
            QTRY_VERIFY(!shownCard(QStringLiteral("topicContextMenu")));
        };
        toggleMute();
        QQuickItem* row = chatRow(QStringLiteral("general"));
        QVERIFY(row);
        QQuickItem* expand = QuickItems::findVisible(row, QStringLiteral("chatExpand"));
        QVERIFY(expand);
        QuickItems::clickAfterHover(window(), Qt::LeftButton,
                                    expand->mapToScene(QPointF(expand->width() / 2, expand->height() / 2)).toPoint());
        // A guarded pointer, because the list may destroy the mark when the topic is unmuted; it
        // then reads as null instead of dangling.
        QPointer<QQuickItem> mark;
        QTRY_VERIFY_WITH_TIMEOUT((mark = h->findShown(QStringLiteral("topicMutedMark"))) != nullptr, slow);
        QuickItems::waitUntilStill(mark);
        QQuickItem* name = Harness::findIn(mark->parentItem(), QStringLiteral("topicTitle"));
        QVERIFY(name);
        // Makes sure the mark found belongs to the muted topic and not to another row.
        QCOMPARE(name->property("text").toString(), QStringLiteral("# calls"));
        const auto markLeft = [&] { return mark->mapToScene(QPointF(0, 0)).x(); };
        const auto nameEnd = [&] {
            // Uses the width of the drawn text and not of the label, which may be wider than its
            // text.
            return name->mapToScene(QPointF(0, 0)).x() + name->property("contentWidth").toReal();
        };
        QTRY_VERIFY2(markLeft() >= nameEnd(),
                     qPrintable(QStringLiteral("the mark at %1 lies over the name ending at %2").arg(markLeft()).arg(nameEnd())));
        // Unmutes again: the mute lives in the shared program and would otherwise be seen by later
        // tests.
        toggleMute();
        QTRY_VERIFY(!mark || !mark->isVisible());
        // Folded again, as the other checks expect it.
        if (messenger()->chatList()->rowState(general.chatId).isExpanded)
            messenger()->chatList()->toggleExpanded(double(general.chatId));
        QTRY_VERIFY(!messenger()->chatList()->rowState(general.chatId).isExpanded);
    }

    // The drafts list in the wide layout's pane opens a draft's chat in the
    // pane at every wide width: the window's class decides, not the pane's.
    void draftOpensBesideTheList_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : {800, 1100, 1400})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void draftOpensBesideTheList()
    {
        QFETCH(int, width);
        home(width);
        // Without a loaded draft there would be no entry to open.
        QTRY_VERIFY(h->app()->draftsCubit()->count() > 0);
        messenger()->openSection(OpenedSection::drafts);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("draftOpen")), slow);
        h->click(QStringLiteral("draftOpen"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("draftsPage")));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")) || h->findShown(QStringLiteral("channelChatView")),
                                 slow);
        // An unchanged location shows that no chat page was pushed over the messenger.
        QCOMPARE(h->location(), QStringLiteral("/messenger"));
        QQuickItem* conversation = h->findShown(QStringLiteral("chatView"));
        if (!conversation)
            conversation = h->findShown(QStringLiteral("channelChatView"));
        QQuickItem* pane = h->findShown(QStringLiteral("conversationPane"));
        // Being visible is not enough, as a pushed page has a view of the same name; this one must
        // sit inside the pane.
        QVERIFY(pane && pane->isAncestorOf(conversation));
    }

    // Over the same things: Escape and Alt+Left close the
    // thing alone, and what lies beneath is as it was and still answers.
    // The two ways take turns, swapped from one width to the next, so each
    // thing meets both at two widths of each form.
    void backClosesTheTopmostThing_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : widths)
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void backClosesTheTopmostThing()
    {
        QFETCH(int, width);
        // Starts at the width's position, so the turns shift by one between neighbouring widths.
        // The first thing gets Escape at 420 (0 becomes 1, odd) and Alt+Left at 800 (1 becomes 2).
        // Skipped things do not use up a turn.
        int turn = int(widths.indexOf(width));
        for (const Thing& thing : things()) {
            if (!thing.at(width) || !thing.backCloses)
                continue;
            const QString way = ++turn % 2 ? QStringLiteral("escape") : QStringLiteral("alt left");
            const QString label = caseName(thing, width, way);
            home(width);
            // Does by hand what `openThing()` does, because the snapshot has to be taken between
            // the preparation and the opening.
            if (thing.prepare)
                thing.prepare();
            if (QTest::currentTestFailed())
                return;
            settle();
            const Beneath before = beneath();
            const QList<QObject*> popupsBefore = openPopups();
            thing.open();
            QQuickItem* shown = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((shown = thing.shown()) != nullptr, qPrintable(label + " did not open"), slow);
            QuickItems::waitUntilStill(shown);
            settle();
            if (way == QLatin1String("escape"))
                QTest::keyClick(window(), Qt::Key_Escape);
            else
                QTest::keyClick(window(), Qt::Key_Left, Qt::AltModifier);
            // For a popup this already holds when it starts to close; whether it has left the
            // layer is waited for further down.
            QTRY_VERIFY2_WITH_TIMEOUT(!thing.shown(), qPrintable(label + " stayed open"), 5000);
            settle();
            // Pages go back where they came from; the rest leave it as it was,
            // but for the chat an activity list in the pane took the place of.
            Beneath after = before;
            // Opening the section clears the selected chat, so after closing it the expected state
            // is the old one with no chat.
            if (thing.replacesChat)
                after.chat.reset();
            QVERIFY2(beneath() == after,
                     qPrintable(QStringLiteral("%1: beneath %2 became %3").arg(label, describe(after), describe(beneath()))));
            const auto names = [](const QList<QObject*>& popups) {
                QStringList out;
                for (const QObject* popup : popups)
                    out << popup->objectName() + QLatin1Char('/') + QString::fromLatin1(popup->metaObject()->className());
                return out.join(QLatin1Char(' '));
            };
            // A closed dialog fades out before it leaves the popup layer.
            QTRY_VERIFY2_WITH_TIMEOUT(openPopups() == popupsBefore,
                                      qPrintable(QStringLiteral("%1 closed more or less than itself: [%2] became [%3]")
                                                     .arg(label, names(popupsBefore), names(openPopups()))),
                                      5000);
        }
        // And beneath still answers: a chat row opens its chat.
        home(width);
        // The second colleague, because in the wide layout `home()` has already opened the first
        // one's chat.
        const QString other = app.directChatWith(colleague(1))->displayTitle;
        QTRY_VERIFY(chatRow(other));
        // The row is looked up again for each use, since the list may rebuild it in between.
        QuickItems::waitUntilStill(chatRow(other));
        const QPointF at = chatRow(other)->mapToScene(QPointF(chatRow(other)->width() / 2, chatRow(other)->height() / 2));
        QuickItems::clickAfterHover(window(), Qt::LeftButton, at.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated code has to be included
// below, after the definition.
QTEST_MAIN(TstScreens)
#include "tst_screens.moc"
