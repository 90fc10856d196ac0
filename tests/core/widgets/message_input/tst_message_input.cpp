/*
 * Drives the message composer in a real window with key and mouse events, against a development
 * server. The rig with that server lives for the whole run, while init builds a fresh shell, chat
 * cubit and QML host for each test and cleanup takes them down again. Input goes to the window;
 * the outcome is read from QML properties, from the cubits and from the counters that the host
 * raises when the composer signals. Many effects are animated or wait for the server, so the tests
 * poll with QTRY macros before they aim or compare. Screenshots are taken along the way.
 */
#include "../../../features/chat/conversation_rig.h"
#include "app/shell_harness.h"
#include "core/config/emoji/emoji_category.h"
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "i18n/locale_settings.h"
#include "core/utils/spawn_guarded.h"
#include "support/task_helpers.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML module has to be imported by hand, or `import Halvory` in the host would
// not resolve.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// Makes a small image of one colour, encoded in memory, so that the upload tests need no files on
// disk. The buffer writes straight into the returned array.
QByteArray pngBytes(QColor color)
{
    QImage image(QSize(64, 48), QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Leaves the first, optional field empty and hands over the content itself, with the size taken
// from it so that the two cannot disagree.
PickedFile inMemory(const QString& name, const QByteArray& bytes)
{
    return PickedFile{std::nullopt, name, bytes.size(), bytes};
}

// The composer alone over the real direct-conversation holder, with a
// mention popup and a second attach button beside it, the way a screen lays
// them out; the host counts what the composer asks of the screen.
const QByteArray hostQml = R"(
import QtQuick
import Halvory
Item {
    id: host
    anchors.fill: parent
    required property QtObject holder
    required property EmojiKeyboardCubit emoji
    required property MessagesSelectCubit selection
    property bool editMode: false
    property int sent: 0
    property int saved: 0
    property int cancelled: 0
    property int editLast: 0
    property int pastes: 0
    property string lastSent: ""
    property alias input: input
    property alias popup: popup
    ConversationComposer { id: conversation; source: host.holder.source }
    AttachFilesButton { objectName: "otherAttachButton"; x: 10; y: 10 }
    MentionSuggestions {
        id: popup
        x: 50
        anchors.bottom: input.top
        isVisible: conversation.showMentionPopup
        suggestionCount: conversation.suggestionCount
        isPending: conversation.isSuggestionsPending
        filteredSuggestions: conversation.mentions
        onSelected: fullName => input.insertMention(fullName)
    }
    MessageInput {
        id: input
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        conversation: conversation
        emojiKeyboard: host.emoji
        messagesSelect: host.selection
        isEditMode: host.editMode
        editingMessageContent: "An older message"
        mentionPopup: popup
        canSend: conversation.isUploading, conversation.sendAllowed(text, host.selection.selectedCount)
        canSubmitEdit: conversation.isEdited, conversation.submitEditAllowed(text, host.selection.selectedCount)
        onSend: { host.sent++; host.lastSent = text; field.text = "" }
        onSubmitEdit: host.saved++
        onCancelEdit: { host.cancelled++; host.editMode = false }
        onEditLastMessageRequested: host.editLast++
        onPasteRequested: host.pastes++
    }
}
)";

} // namespace

// A test may change the locale, the theme, the window width or the clipboard. Whatever outlives
// the shell has to be put back in init or cleanup, or it would leak into the next test.
class TstMessageInput : public QObject {
    Q_OBJECT
private:
    // Made once in initTestCase and shared, so requests still held on its server would carry over
    // from one test to the next.
    std::unique_ptr<ConversationRig> rig;
    // Given to the host as its holder; the tests also call it directly to load, upload and cancel.
    std::unique_ptr<ChatCubit> chat;
    std::unique_ptr<EmojiKeyboardCubit> emoji;
    std::unique_ptr<MessagesSelectCubit> selection;
    // Holds the window and the QML engine in which the host is created.
    std::unique_ptr<ShellHarness> h;
    // Owned here. Its parent item in the window is only a visual parent and does not delete it.
    std::unique_ptr<QQuickItem> host;

    // Goes through the alias on the host, since an id inside the component cannot be reached from
    // C++.
    QQuickItem* input() const { return host->property("input").value<QQuickItem*>(); }
    QQuickItem* field() const { return h->find(QStringLiteral("messageField")); }
    QString text() const { return field()->property("text").toString(); }
    // A property that does not exist reads as 0, so a misspelt name would satisfy a check for
    // zero. Names must match the host's QML.
    int count(const char* name) const { return host->property(name).toInt(); }

    // The window system applies the size later, so this waits for it. The tests use 1200 for the
    // wide layout and 600 for the narrow one.
    void resize(int width)
    {
        h->window()->resize(width, 800);
        QTRY_COMPARE(h->window()->width(), width);
    }

    // Both aim where the item rests: after a resize the composer's parts
    // slide into place, and a click sent meanwhile misses them.
    void clickAt(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
    {
        // A failed check in a helper returns from the helper only; the calling test is marked as
        // failed but runs on.
        QVERIFY(QuickItems::waitUntilStill(item));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(h->window(), button, {}, centre.toPoint());
    }

    void pressAt(QQuickItem* item)
    {
        QVERIFY(QuickItems::waitUntilStill(item));
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mousePress(h->window(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(h->window(), Qt::LeftButton, {}, centre);
    }

    // Keys go to whatever has the focus, hence the wait. Characters outside Latin-1 become a null
    // character here, so only Latin-1 text can be typed this way.
    void type(const QString& keys)
    {
        QTRY_VERIFY(field()->hasActiveFocus());
        for (const QChar c : keys)
            QTest::keyClick(h->window(), c.toLatin1());
    }

    // Collects all visible items of one name, where find gives a single item. That makes it fit
    // for counting tiles or open menus.
    QList<QQuickItem*> shown(const QString& name) const
    {
        QList<QQuickItem*> found;
        // A std::function held by reference, because the lambda has to call itself.
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // isVisible is also false when an ancestor is hidden, so items in a closed part do not
            // count.
            if (item->objectName() == name && item->isVisible())
                found.append(item);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        // Starts one level above the content item if there is one, so that items laid beside the
        // content are found as well.
        walk(h->window()->contentItem()->parentItem() ? h->window()->contentItem()->parentItem()
                                                        : h->window()->contentItem());
        return found;
    }

    // Gives null when no visible tile has the name, which the tests also use to see that a tile
    // has gone. With equal names the first one found wins.
    QQuickItem* tileOf(const QString& fileName) const
    {
        for (QQuickItem* tile : shown(QStringLiteral("attachmentTile"))) {
            if (tile->property("fileName").toString() == fileName)
                return tile;
        }
        return nullptr;
    }

    // The caller must hold the "/users" request first; otherwise the answer may arrive before the
    // progress indicator has been seen.
    void openMentionPopupPending()
    {
        type(QStringLiteral("@"));
        QTRY_VERIFY(chat->showMentionPopup());
        QTRY_VERIFY(h->find(QStringLiteral("mentionProgress"))->isVisible());
    }

    // Waiting for the popup alone would not do, as it also shows while the request is pending and
    // then has no row to choose. Three rows are what the e-mail test reads.
    void openMentionPopup()
    {
        type(QStringLiteral("@"));
        QTRY_VERIFY(host->property("popup").value<QQuickItem*>()->property("rowCount").toInt() >= 3);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        rig = std::make_unique<ConversationRig>();
    }

    void cleanupTestCase() { rig.reset(); }

    void init()
    {
        // The locale settings are a singleton that outlives the shell, and the Russian screenshot
        // rows change them.
        LocaleSettings::instance().resetToDefaults();
        emoji = std::make_unique<EmojiKeyboardCubit>();
        selection = std::make_unique<MessagesSelectCubit>();
        h = std::make_unique<ShellHarness>();
        AppTimings timings;
        timings.splashDelayMs = 60000;
        h->show(timings);
        resize(1200);
        rig->select(1);
        chat = rig->makeChatCubit();
        // The conversation is loaded before the host exists, so its bindings start from a filled
        // holder.
        runTask(chat->getInitialData(rig->demoId, std::nullopt, {rig->demoId, rig->annId}));
        // The host is created in the shell's own engine, because its item goes into the shell's
        // window.
        QQmlComponent component(h->root.engine());
        component.setData(hostQml, QUrl(QStringLiteral("qrc:/tst/Host.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The three properties are declared as required in the host, so they must be given at
        // creation; setting them afterwards would be too late.
        QObject* made = component.createWithInitialProperties(
            {{QStringLiteral("holder"), QVariant::fromValue<QObject*>(chat.get())},
             {QStringLiteral("emoji"), QVariant::fromValue(emoji.get())},
             {QStringLiteral("selection"), QVariant::fromValue(selection.get())}});
        QVERIFY2(made, qPrintable(component.errorString()));
        host.reset(qobject_cast<QQuickItem*>(made));
        // The host fills its parent through an anchor, so it has no useful size before this line.
        host->setParentItem(h->window()->contentItem());
        // Lifts the host above its siblings in the content item, so that clicks reach the composer
        // and not the shell's own page.
        host->setZ(1000);
        h->window()->requestActivate();
        // In a window that is not active no item gets the active focus, and typed keys would be
        // lost.
        QVERIFY(QTest::qWaitForWindowActive(h->window()));
        // Created before it had a window, the field takes the focus once it is shown.
        QMetaObject::invokeMethod(field(), "forceActiveFocus");
        QTRY_VERIFY(field()->hasActiveFocus());
    }

    // The host goes first, since its bindings read the cubits and run in the harness's engine.
    void cleanup()
    {
        host.reset();
        emoji.reset();
        selection.reset();
        h.reset();
        chat.reset();
        // A test that fails between holding a request and releasing it leaves the hold behind on
        // the shared server.
        rig->server().holds().releaseAll();
        // The clipboard belongs to the whole session, not to the window.
        QGuiApplication::clipboard()->clear();
    }

    // The main and the numpad key have different key codes, and both must send.
    void enterSendsShiftEnterBreaksTheLine_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter);
    }

    void enterSendsShiftEnterBreaksTheLine()
    {
        QFETCH(int, key);
        type(QStringLiteral("   "));
        QTest::keyClick(h->window(), Qt::Key(key));
        QCOMPARE(count("sent"), 0);  // spaces only
        type(QStringLiteral("hi"));
        // Shift turns the same key into a line break, so the text grows and the counter stays at
        // zero.
        QTest::keyClick(h->window(), Qt::Key(key), Qt::ShiftModifier);
        QCOMPARE(text(), QStringLiteral("   hi\n"));
        QCOMPARE(count("sent"), 0);
        type(QStringLiteral("there"));
        QTest::keyClick(h->window(), Qt::Key(key));
        QCOMPARE(count("sent"), 1);
        // The text is handed over as typed, with its three leading spaces: trimming decides
        // whether sending is allowed but does not change what is sent.
        QCOMPARE(host->property("lastSent").toString(), QStringLiteral("   hi\nthere"));
        QVERIFY(field()->hasActiveFocus());
    }

    // While the popup has rows, Enter belongs to it: the host passes the chosen name to
    // insertMention and nothing is sent. The name depends on the server's data, so only the text
    // around it is checked, from "Hi @**" to the closing "** ".
    void enterWithPopupRowsChoosesAndSendsNothing()
    {
        type(QStringLiteral("Hi "));
        openMentionPopup();
        QTest::keyClick(h->window(), Qt::Key_Return);
        QCOMPARE(count("sent"), 0);
        QVERIFY(text().startsWith(QStringLiteral("Hi @**")));
        QVERIFY(text().endsWith(QStringLiteral("** ")));
        QCOMPARE(field()->property("cursorPosition").toInt(), text().size());
        QTRY_VERIFY(!chat->showMentionPopup());
        h->shoot(QStringLiteral("composer-mention-chosen"));
    }

    void escapeCancelsOnlyWhileEditing()
    {
        QTest::keyClick(h->window(), Qt::Key_Escape);
        QCOMPARE(count("cancelled"), 0);
        host->setProperty("editMode", true);
        // The edit mode reaches the composer through a binding; the growing banner shows that it
        // has arrived.
        QTRY_VERIFY(h->find(QStringLiteral("editBanner"))->height() > 0);
        QTest::keyClick(h->window(), Qt::Key_Escape);
        QCOMPARE(count("cancelled"), 1);
        // The host left the edit mode when it was cancelled, so a further Escape has nothing to
        // cancel and the count stays at 1.
        QTest::keyClick(h->window(), Qt::Key_Escape);
        QCOMPARE(count("cancelled"), 1);
    }

    // With an empty field the key asks to edit the last message; with text in it the counter stays
    // at 1.
    void arrowUpAsksForTheLastMessageOnlyWhenEmpty()
    {
        QTest::keyClick(h->window(), Qt::Key_Up);
        QCOMPARE(count("editLast"), 1);
        type(QStringLiteral("ab"));
        QTest::keyClick(h->window(), Qt::Key_Up);
        QCOMPARE(count("editLast"), 1);
    }

    void popupStopsAtItsEndsAndFollowsTheHover()
    {
        openMentionPopup();
        auto* popup = host->property("popup").value<QQuickItem*>();
        const int rows = popup->property("rowCount").toInt();
        QTest::keyClick(h->window(), Qt::Key_Up);
        QCOMPARE(popup->property("focusedIndex").toInt(), 0);
        // Two presses more than there are rows: with 3 rows, 5 presses must still end at index 2
        // and neither run past it nor wrap to the top.
        for (int i = 0; i < rows + 2; ++i)
            QTest::keyClick(h->window(), Qt::Key_Down);
        QCOMPARE(popup->property("focusedIndex").toInt(), rows - 1);
        QCOMPARE(count("editLast"), 0);
        h->shoot(QStringLiteral("composer-popup-rows"));
        QQuickItem* row = ShellHarness::findIn(popup, QStringLiteral("mentionRow_0"));
        QTRY_VERIFY(row && row->isVisible());
        // Two steps up from the last row, for example from 4 to 2 with five rows.
        QTest::keyClick(h->window(), Qt::Key_Up);
        QTest::keyClick(h->window(), Qt::Key_Up);
        // While the list is scrolled down, the first row lies above the popup's top edge and its y
        // is negative. The pointer must not be moved before the row is back in view.
        QTRY_VERIFY(row->mapToItem(popup, QPointF(0, 0)).y() >= 0);
        QTest::mouseMove(h->window(), row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QTRY_COMPARE(popup->property("focusedIndex").toInt(), 0);
        // The keyboard goes on from the hovered row: 0 becomes 1.
        QTest::keyClick(h->window(), Qt::Key_Down);
        QCOMPARE(popup->property("focusedIndex").toInt(), 1);
    }

    // Under each name its e-mail: two people of one name are told apart.
    void popupRowsShowTheEmail()
    {
        openMentionPopup();
        auto* popup = host->property("popup").value<QQuickItem*>();
        // Row i of the popup must show entry i of this list, so the test also checks the order.
        const QList<UserEntity> rows = chat->state().filteredSuggestedMentions;
        QVERIFY(rows.size() >= 3);
        for (int i = 0; i < 3; ++i) {
            QQuickItem* row = ShellHarness::findIn(popup, QStringLiteral("mentionRow_%1").arg(i));
            QVERIFY(row);
            QQuickItem* email = ShellHarness::findIn(row, QStringLiteral("mentionEmail"));
            QVERIFY2(email && email->isVisible(), qPrintable(rows[i].fullName));
            // Checked on its own, because two empty strings would pass the comparison below.
            QVERIFY(!rows[i].email.isEmpty());
            QCOMPARE(email->property("text").toString(), rows[i].email);
        }
        h->shoot(QStringLiteral("composer-popup-emails"));
    }

    void menuBoldIsUndoneByUndo()
    {
        type(QStringLiteral("abc"));
        // Selects the b of "abc". The selection has to survive the right click and the opening of
        // the menu for the markers to go around it.
        QMetaObject::invokeMethod(field(), "select", Q_ARG(int, 1), Q_ARG(int, 2));
        clickAt(field(), Qt::RightButton);
        QQuickItem* bold = nullptr;
        // The assignment sits inside the macro so that the lookup is repeated until the menu is
        // there.
        QTRY_VERIFY((bold = h->findShown(QStringLiteral("menuBold"))) != nullptr);
        h->shoot(QStringLiteral("composer-context-menu"));
        QTRY_COMPARE(bold->property("highlighted").isValid(), true);
        QTest::qWait(300);  // the menu's opening transition
        clickAt(bold);
        QTRY_COMPARE(text(), QStringLiteral("a**b**c"));
        QCOMPARE(field()->property("cursorPosition").toInt(), 6);
        QTRY_VERIFY(!h->findShown(QStringLiteral("menuBold")));
        // The undo key must reach the field, so the menu has to be gone and the focus back before
        // it is sent.
        QTRY_VERIFY(field()->hasActiveFocus());
        // One undo must bring back "abc": both markers have to go in as a single step of the
        // field's undo history.
        QTest::keyClick(h->window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(), QStringLiteral("abc"));
    }

    // The clipboard offers text and an image at once. The menu entry inserts the text and does not
    // ask the screen, while the shortcut asks the screen and leaves the field unchanged.
    void menuPasteTakesTextOnlyAndTheShortcutAsksTheScreen()
    {
        auto* mime = new QMimeData;
        mime->setText(QStringLiteral("pasted"));
        mime->setImageData(QImage(8, 8, QImage::Format_ARGB32));
        // The clipboard takes over the mime data, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(mime);
        clickAt(field(), Qt::RightButton);
        QQuickItem* paste = nullptr;
        QTRY_VERIFY((paste = h->findShown(QStringLiteral("menuPaste"))) != nullptr);
        QTest::qWait(300);
        clickAt(paste);
        QTRY_COMPARE(text(), QStringLiteral("pasted"));
        QCOMPARE(count("pastes"), 0);
        QTRY_VERIFY(field()->hasActiveFocus());
        // Uses the platform's own paste shortcut instead of a fixed key pair.
        QTest::keySequence(h->window(), QKeySequence::Paste);
        QCOMPARE(count("pastes"), 1);
        // Still a single "pasted": the shortcut must not insert the text a second time.
        QCOMPARE(text(), QStringLiteral("pasted"));
    }

    // A picked emoji goes into the text and the field takes the focus back.
    // Wide, the panel stays open beside the focused field and the toggle
    // keeps showing the keyboard; narrow, the panel gives way to the
    // on-screen keyboard, the toggle shows the smile, and its press brings
    // the panel back.
    void emojiPickRefocusesAndThePanelFolds_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("wide") << false;
        QTest::newRow("narrow") << true;
    }
    void emojiPickRefocusesAndThePanelFolds()
    {
        QFETCH(bool, narrow);
        QQuickItem* toggle = h->find(QStringLiteral("toggleEmojiKeyboardButton"));
        QQuickItem* panel = h->find(QStringLiteral("emojiPanel"));
        QQuickItem* keyboardIcon = ShellHarness::findIn(toggle, QStringLiteral("emojiToggleKeyboardIcon"));
        if (narrow) {
            resize(600);
            QTRY_VERIFY(input()->property("narrow").toBool());
        }
        // The panel is opened from an unfocused field, so that the focus found after the pick can
        // only come from the pick.
        field()->setFocus(false);
        QVERIFY(!field()->hasActiveFocus());
        pressAt(toggle);
        // The cubit changes at once and is checked directly; the panel and the icon follow with an
        // animation and are polled.
        QVERIFY(emoji->showEmojiKeyboard());
        QCOMPARE(emoji->keyboardHeight(), 300.0);
        QTRY_COMPARE(panel->height(), 300.0);
        QTRY_COMPARE(keyboardIcon->opacity(), 1.0);
        h->shoot(QStringLiteral("composer-emoji-panel-") + (narrow ? "narrow" : "wide"));
        // The test machines have no emoji font: show every named emoji.
        h->find(QStringLiteral("emojiPicker"))->setProperty("onlyDisplayable", false);
        clickAt(h->find(QStringLiteral("emojiCategory%1").arg(int(EmojiCategory::foods))));
        QQuickItem* grapes = nullptr;
        QTRY_VERIFY((grapes = h->findShown(QStringLiteral("emoji_grapes"))) != nullptr);
        clickAt(grapes);
        QCOMPARE(text(), QStringLiteral("🍇"));
        QTRY_VERIFY(field()->hasActiveFocus());
        QVERIFY(emoji->showEmojiKeyboard());
        if (!narrow) {
            // The panel is already at 300, so checking at once would prove nothing. The pause
            // gives a wrong fold time to show.
            QTest::qWait(300);
            QCOMPARE(panel->height(), 300.0);
            QCOMPARE(keyboardIcon->opacity(), 1.0);
            return;
        }
        // Only the view folds: the cubit still says that the emoji keyboard is shown, as checked
        // above.
        QTRY_COMPARE(panel->height(), 0.0);
        QTRY_COMPARE(keyboardIcon->opacity(), 0.0);
        // With the flag still set, this press does not switch it off; it takes the focus from the
        // field, and the panel comes back.
        pressAt(toggle);
        QVERIFY(emoji->showEmojiKeyboard());
        QVERIFY(!field()->hasActiveFocus());
        QTRY_COMPARE(panel->height(), 300.0);
    }

    // Wide, the panel opens beside the focused field and closes to no
    // height; narrow, a close keeps the height for the next opening and
    // gives the field the focus, and the closed panel stays closed when the
    // field loses it.
    void emojiToggleKeepsTheHeightOnlyWhenNarrow()
    {
        QQuickItem* toggle = h->find(QStringLiteral("toggleEmojiKeyboardButton"));
        QQuickItem* panel = h->find(QStringLiteral("emojiPanel"));
        field()->forceActiveFocus();
        QTRY_VERIFY(field()->hasActiveFocus());
        pressAt(toggle);
        QCOMPARE(emoji->keyboardHeight(), 300.0);
        QVERIFY(field()->hasActiveFocus());
        QTRY_COMPARE(panel->height(), 300.0);
        // Two closes are compared in this test: here the stored height falls from 300 to 0, while
        // the narrow one below keeps 300.
        pressAt(toggle);  // wide close
        QVERIFY(!emoji->showEmojiKeyboard());
        QCOMPARE(emoji->keyboardHeight(), 0.0);
        resize(600);
        QTRY_VERIFY(input()->property("narrow").toBool());
        pressAt(toggle);
        QVERIFY(emoji->showEmojiKeyboard());
        QCOMPARE(emoji->keyboardHeight(), 300.0);
        // When narrow, the panel and the on-screen keyboard share the same place, so opening the
        // panel takes the focus away.
        QVERIFY(!field()->hasActiveFocus());
        pressAt(toggle);  // narrow close
        QVERIFY(!emoji->showEmojiKeyboard());
        QCOMPARE(emoji->keyboardHeight(), 300.0);
        QTRY_VERIFY(field()->hasActiveFocus());
        field()->setFocus(false);
        // Gives the panel time to reopen by mistake. The stored height is still 300, so only the
        // closed state keeps the panel at 0.
        QTest::qWait(300);
        QCOMPARE(panel->height(), 0.0);
    }

    void formatToggleOnlyWideAndTheToolbarStays()
    {
        QQuickItem* toggle = h->find(QStringLiteral("formatToggle"));
        QVERIFY(toggle->isVisible());
        clickAt(toggle);
        QTRY_COMPARE(h->find(QStringLiteral("formatToolbar"))->height(), 40.0);
        type(QStringLiteral("x"));
        clickAt(h->find(QStringLiteral("toolbarItalic")));
        // Nothing is selected, so the two single asterisks go in at the caret behind the x.
        QCOMPARE(text(), QStringLiteral("x**"));
        QTRY_VERIFY(field()->hasActiveFocus());
        h->shoot(QStringLiteral("composer-toolbar"));
        resize(600);
        QTRY_VERIFY(!toggle->isVisible());
        // Narrowing hides the toggle but not what it switched on: the toolbar keeps its 40 pixels.
        QVERIFY(input()->property("showMdActions").toBool());
        QCOMPARE(h->find(QStringLiteral("formatToolbar"))->height(), 40.0);
    }

    void aSecondAttachMenuClosesTheFirst()
    {
        QQuickItem* first = h->find(QStringLiteral("attachFilesButton"));
        QQuickItem* other = h->find(QStringLiteral("otherAttachButton"));
        pressAt(first);
        QTRY_COMPARE(shown(QStringLiteral("attachMenu")).size(), 1);
        h->shoot(QStringLiteral("composer-attach-menu"));
        pressAt(other);
        // One menu is shown already before the second press, so the count below could pass too
        // early. The pause lets the second menu open; after that the poll waits until the first
        // has closed.
        QTest::qWait(50);
        QTRY_COMPARE(shown(QStringLiteral("attachMenu")).size(), 1);
        QVERIFY(shown(QStringLiteral("attachPickFile")).size() == 1);
    }

    // Compares item pointers before and after the removal. They stay equal only if the one tile is
    // taken out of the list, whereas a rebuilt list would create new tiles and load the previews
    // again.
    void removingTheFirstTileKeepsTheOthers()
    {
        runTask(chat->uploadImagesCommon(std::nullopt, QList<PickedFile>{inMemory("red.png", pngBytes(Qt::red)),
                                                                        inMemory("green.png", pngBytes(Qt::green)),
                                                                        inMemory("blue.png", pngBytes(Qt::blue))}));
        QTRY_COMPARE(shown(QStringLiteral("attachmentTile")).size(), 3);
        QQuickItem* green = tileOf(QStringLiteral("green.png"));
        QQuickItem* blue = tileOf(QStringLiteral("blue.png"));
        const QString greenSource = green->property("previewSource").toString();
        QVERIFY(greenSource.startsWith(QStringLiteral("image://")));
        QTRY_VERIFY(ShellHarness::findIn(blue, QStringLiteral("attachmentPreview"))->property("status").toInt() == 1);
        h->shoot(QStringLiteral("composer-uploads-images"));
        clickAt(ShellHarness::findIn(tileOf(QStringLiteral("red.png")), QStringLiteral("attachmentRemove")));
        QTRY_COMPARE(shown(QStringLiteral("attachmentTile")).size(), 2);
        QCOMPARE(tileOf(QStringLiteral("green.png")), green);
        QCOMPARE(tileOf(QStringLiteral("blue.png")), blue);
        QCOMPARE(green->property("previewSource").toString(), greenSource);
        QTRY_VERIFY(ShellHarness::findIn(green, QStringLiteral("attachmentPreview"))->property("status").toInt() == 1);
    }

    void aRunningUploadShowsItsPercentageAndStops()
    {
        DevServer& server = rig->server();
        // Must come before the upload starts, and so must the spy, or the request could pass
        // before either is in place.
        server.holds().holdNext(QStringLiteral("/user_uploads"));
        QSignalSpy held(&server.holds(), &devserver::RequestHold::requestHeld);
        chat->setFilePicker(nullptr);
        // Started without waiting for it: the server holds the request, so waiting for the upload
        // here would not end.
        spawnGuarded(chat->uploadFilesCommon(QList<PickedFile>{inMemory("report.pdf", QByteArray(200000, 'x'))}),
                     QStringLiteral("test"));
        QVERIFY(held.wait());
        QQuickItem* tile = nullptr;
        QTRY_VERIFY((tile = tileOf(QStringLiteral("report.pdf"))) != nullptr);
        QQuickItem* percentage = ShellHarness::findIn(tile, QStringLiteral("attachmentPercentage"));
        QTRY_VERIFY(percentage->isVisible());
        QVERIFY(percentage->property("text").toString().endsWith(QLatin1Char('%')));
        // The host's canSend binding reads isUploading before it calls sendAllowed, because a
        // binding is evaluated again only when a property it has read changes.
        QCOMPARE(input()->property("canSend").toBool(), false);
        h->shoot(QStringLiteral("composer-upload-running"));
        clickAt(ShellHarness::findIn(tile, QStringLiteral("attachmentStop")));
        // The tile has to go while the server is still holding the request, so stopping does not
        // depend on an answer.
        QTRY_VERIFY(!tileOf(QStringLiteral("report.pdf")));
        server.holds().releaseAll();
    }

    // Both languages in both themes. The row's tag becomes the suffix of the picture names, so
    // tags must be unique.
    void screenshots_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("dark");
        QTest::newRow("en-light") << false << false;
        QTest::newRow("ru-dark") << true << true;
        QTest::newRow("en-dark") << false << true;
        QTest::newRow("ru-light") << true << false;
    }

    // One long walk through the composer's states. Each step starts from what the last one left,
    // so a state has to be cleared before the next picture is taken.
    void screenshots()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        const QString suffix = QString::fromLatin1(QTest::currentDataTag());
        // The English rows set nothing and rely on init having reset the locale.
        if (russian)
            runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        h->app()->themeCubit()->switchDarkMode(dark);
        h->shoot(QStringLiteral("composer-empty-") + suffix);
        // Held before the @ is typed, so that the progress indicator stays up for its picture;
        // releasing it brings the rows.
        rig->server().holds().holdNext(QStringLiteral("/users"));
        openMentionPopupPending();
        h->shoot(QStringLiteral("composer-popup-progress-") + suffix);
        rig->server().holds().releaseAll();
        QTRY_VERIFY(host->property("popup").value<QQuickItem*>()->property("rowCount").toInt() >= 3);
        h->shoot(QStringLiteral("composer-popup-rows-") + suffix);
        // Turns the query into "zzz", which matches no one, so the popup shows its empty state.
        type(QStringLiteral("zzz"));
        QTRY_VERIFY(h->find(QStringLiteral("mentionNothingFound"))->isVisible());
        h->shoot(QStringLiteral("composer-popup-nothing-") + suffix);
        // Removes "@zzz", so that the next text starts in an empty field with no open mention.
        QMetaObject::invokeMethod(field(), "selectAll");
        QTest::keyClick(h->window(), Qt::Key_Delete);
        type(QStringLiteral("Hello there"));
        h->shoot(QStringLiteral("composer-typed-") + suffix);
        MessageEntity waiting;
        waiting.id = 1;
        waiting.senderFullName = QStringLiteral("Анна Смирнова");
        // Mention, bold and emoji code in one message: the snippet must come out without markers
        // and with the code turned into its emoji.
        waiting.content = QStringLiteral("@**Demo User** the build is **red** :tada:");
        selection->setForwardMessages({waiting});
        // A reply names whom it answers, with the quoted text as plain text.
        QTRY_COMPARE(h->find(QStringLiteral("waitingTitle"))->property("text").toString(),
                     russian ? QStringLiteral("Ответ: Анна Смирнова") : QStringLiteral("Reply to Анна Смирнова"));
        QCOMPARE(h->find(QStringLiteral("waitingSnippet"))->property("text").toString(),
                 QStringLiteral("@Demo User the build is red 🎉"));
        h->shoot(QStringLiteral("composer-waiting-1-") + suffix);
        // Five messages that differ only in their ids. Above one message the title gives a count
        // in place of the name, and in Russian five takes the "many" plural form.
        QList<MessageEntity> five;
        for (int i = 1; i <= 5; ++i) {
            waiting.id = i;
            five.append(waiting);
        }
        selection->setForwardMessages(five);
        const QString expected = russian ? QStringLiteral("Цитаты · 5 сообщений") : QStringLiteral("Quoting · 5 messages");
        QTRY_COMPARE(h->find(QStringLiteral("waitingTitle"))->property("text").toString(), expected);
        h->shoot(QStringLiteral("composer-waiting-5-") + suffix);
        // Cleared first, or the waiting messages would still be there in the edit picture.
        selection->clearForwardMessages();
        host->setProperty("editMode", true);
        // The attachment is read from the link in the message text, so no upload is needed for the
        // tile.
        chat->setUploadedFiles(QStringLiteral("Look [plan.pdf](/user_uploads/1/ab/plan.pdf)"));
        QTRY_COMPARE(shown(QStringLiteral("editingAttachmentTile")).size(), 1);
        h->shoot(QStringLiteral("composer-edit-") + suffix);
        host->setProperty("editMode", false);
        // Resetting the host's flag does not fire its cancel handler, so the cubit has to be told
        // separately.
        chat->cancelEdit();
        runTask(chat->uploadImagesCommon(std::nullopt, QList<PickedFile>{inMemory("photo.png", pngBytes(Qt::darkCyan))}));
        runTask(chat->uploadFilesCommon(QList<PickedFile>{inMemory("notes.txt", QByteArray("some notes"))}));
        QTRY_COMPARE(shown(QStringLiteral("attachmentTile")).size(), 2);
        h->shoot(QStringLiteral("composer-uploads-") + suffix);
        // Set directly, so the drop state is pictured without a real drag; it is reset before the
        // toolbar picture.
        input()->setProperty("isDropOver", true);
        h->shoot(QStringLiteral("composer-drop-") + suffix);
        input()->setProperty("isDropOver", false);
        input()->setProperty("showMdActions", true);
        h->shoot(QStringLiteral("composer-toolbar-") + suffix);
    }
};

// Windows, the clipboard and input events need a GUI application, which this macro creates.
QTEST_MAIN(TstMessageInput)
#include "tst_message_input.moc"
