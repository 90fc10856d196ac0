#include "app/signed_in_app_fixture.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/endpoints/upload_store.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/settings/settings_cubit.h"
#include "support/quick_items.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out)
{
    if (item->objectName() == name)
        out << item;
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}

QList<QQuickItem*> findAll(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    collect(root, name, out);
    return out;
}

QByteArray smallPng()
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x7D, 0x32));
    QPainter painter(&image);
    painter.fillRect(QRect(20, 20, 60, 40), Qt::white);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// A day of use of the conversation screens in the real program on the demo
// server: the newest message stays in view, mentions take any script,
// replies read as the sender's own, the emoji panel follows its button, a
// small image keeps its size, a search that finds nothing says so, and the
// chat aimed at stays under the pointer.
class TstConversationDailyScreens : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;
    qint64 colleague = -1;

    void start(const SignedInAppFixture::BeforeStart& beforeStart = {})
    {
        app.start(beforeStart);
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        colleague = app.server().demo.colleagues().constFirst().id;
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(colleague).has_value(), slow);
    }

    void openDirectChat()
    {
        app.messenger()->selectChat(*app.directChatWith(colleague));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!h->app()->chatCubit()->state().messages.isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messagesList")), slow);
    }

    QQuickItem* focusedField()
    {
        QQuickItem* field = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((field = h->findShown(QStringLiteral("messageField"))) != nullptr, slow); }();
        if (!field)
            return nullptr;
        h->window()->requestActivate();
        field->forceActiveFocus();
        [&] { QTRY_VERIFY(field->hasActiveFocus()); }();
        return field;
    }

    // Keys with their text, so any script types as a keyboard would.
    void typeText(const QString& text) const
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, h->window(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    void sendFromComposer(const QString& text)
    {
        QQuickItem* field = focusedField();
        QVERIFY(field);
        field->setProperty("text", QString());
        typeText(text);
        QCOMPARE(field->property("text").toString(), text);
        QTest::keyClick(h->window(), Qt::Key_Return);
        QTRY_COMPARE(field->property("text").toString(), QString());
    }

    QQuickItem* rowAt(int index) const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messagesView"));
        QQuickItem* item = nullptr;
        if (view)
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }

    // The newest row is the message and shows whole between the list's edges.
    bool newestShows(qint64 messageId) const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messagesView"));
        QQuickItem* row = rowAt(0);
        if (!view || !row || !row->isVisible() || row->property("messageId").toLongLong() != messageId)
            return false;
        const QRectF box = row->mapRectToItem(view, QRectF(0, 0, row->width(), row->height()));
        return box.top() >= -1 && box.bottom() <= view->height() + 1;
    }

    void colleagueWritesToChannel(const QString& channel, const QString& topic, const QString& text)
    {
        devserver::Organization& organization = app.dev().organization();
        const devserver::ChatMessage& message = organization.chat.addStreamMessage(
            organization, colleague, organization.chat.channelByName(channel)->id, topic, text);
        devserver::event_hooks::messageSent(app.dev(), message);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    // Sent from anywhere in the history, the own message shows whole above
    // the composer; a colleague's shows too while the user is at the
    // bottom; the emoji panel opening keeps the newest message in view.
    void newestMessageStaysInView()
    {
        // A history longer than the screen, all read.
        start([](DemoServer& server, Harness&) {
            devserver::Organization& organization = server.server->organization();
            const qint64 demo = server.demo.demoUserId();
            const qint64 anna = server.demo.colleagues().constFirst().id;
            for (int i = 0; i < 40; ++i) {
                devserver::ChatMessage& message = organization.chat.addDirectMessage(
                    organization, anna, {demo}, QStringLiteral("line %1 of a long talk").arg(i));
                message.flags[demo].insert(QStringLiteral("read"));
            }
        });
        if (QTest::currentTestFailed())
            return;
        openDirectChat();
        QQuickItem* list = h->findShown(QStringLiteral("messagesList"));
        QVERIFY(list);
        QTRY_VERIFY(list->property("jumped").toBool());
        // The user reads older messages, well above the newest.
        QQuickItem* view = h->findShown(QStringLiteral("messagesView"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("count").toInt() > 20, slow);
        QVERIFY(QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 20), Q_ARG(int, 0)));
        QTRY_VERIFY(list->property("showScrollToBottom").toBool());

        sendFromComposer(QStringLiteral("sent from above"));
        QTRY_VERIFY_WITH_TIMEOUT(app.lastMessage() && app.lastMessage()->raw == QStringLiteral("sent from above"), slow);
        const qint64 sent = app.lastMessage()->id;
        QTRY_VERIFY_WITH_TIMEOUT(newestShows(sent), slow);
        h->shoot(QStringLiteral("daily_sent_at_bottom_en_light"));

        app.server().colleagueWritesToDemoUser(QStringLiteral("an answer below"));
        QTRY_VERIFY_WITH_TIMEOUT(app.lastMessage() && app.lastMessage()->raw == QStringLiteral("an answer below"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(newestShows(app.lastMessage()->id), slow);

        focusedField();
        h->click(QStringLiteral("toggleEmojiKeyboardButton"));
        QQuickItem* panel = Harness::findIn(h->findShown(QStringLiteral("messageInput")), QStringLiteral("emojiPanel"));
        QVERIFY(panel);
        QTRY_COMPARE(panel->height(), 300.0);
        QTRY_VERIFY(newestShows(app.lastMessage()->id));
        h->shoot(QStringLiteral("daily_emoji_panel_bottom_en_light"));
    }

    // "@Ан" lists the Russian names, whatever the interface language.
    void mentionsInAnyScript_data() { SignedInAppFixture::addLookRows(); }
    void mentionsInAnyScript()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        start();
        if (QTest::currentTestFailed())
            return;
        app.setLook(russian, dark);
        openDirectChat();
        QQuickItem* field = focusedField();
        QVERIFY(field);
        field->setProperty("text", QString());
        typeText(QStringLiteral("@Ан"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("@Ан"));
        QQuickItem* popup = h->findShown(QStringLiteral("mentionSuggestions"));
        QVERIFY(popup);
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("rowCount").toInt() > 0, slow);
        QTRY_COMPARE(popup->property("opacity").toReal(), 1.0);
        h->shoot(QStringLiteral("daily_mention_popup_") + SignedInAppFixture::lookName(russian, dark));
        QTest::keyClick(h->window(), Qt::Key_Return);
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("@**Анна Смирнова** "));
    }

    // With the popup open and nothing in it, Enter neither sends nor
    // changes the text.
    void enterWithAnEmptyMentionPopup()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        openDirectChat();
        const qint64 before = app.lastMessage()->id;
        QQuickItem* field = focusedField();
        QVERIFY(field);
        field->setProperty("text", QString());
        typeText(QStringLiteral("ping @zzqx"));
        ChatCubit* chat = h->app()->chatCubit();
        QTRY_VERIFY(chat->state().showMentionPopup);
        QTRY_VERIFY(!chat->state().isSuggestionsPending);
        QQuickItem* popup = h->findShown(QStringLiteral("mentionSuggestions"));
        QVERIFY(popup);
        QTRY_COMPARE(popup->property("rowCount").toInt(), 0);
        QTest::keyClick(h->window(), Qt::Key_Return);
        QTest::qWait(500);
        QCOMPARE(field->property("text").toString(), QStringLiteral("ping @zzqx"));
        QCOMPARE(app.lastMessage()->id, before);
    }

    // Wide: the button opens the panel while the field has the focus, and
    // after an emoji is picked the next press closes it.
    void emojiPanelFollowsItsButton()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        openDirectChat();
        QQuickItem* field = focusedField();
        QVERIFY(field);
        field->setProperty("text", QString());
        QQuickItem* panel = Harness::findIn(h->findShown(QStringLiteral("messageInput")), QStringLiteral("emojiPanel"));
        QVERIFY(panel);
        QCOMPARE(panel->height(), 0.0);

        h->click(QStringLiteral("toggleEmojiKeyboardButton"));
        QTRY_COMPARE(panel->height(), 300.0);
        QTRY_COMPARE(h->findShown(QStringLiteral("emojiToggleKeyboardIcon"))->opacity(), 1.0);

        QQuickItem* picker = Harness::findIn(panel, QStringLiteral("emojiPicker"));
        QVERIFY(picker);
        QVERIFY(QMetaObject::invokeMethod(picker, "emojiPicked", Q_ARG(QString, QStringLiteral("smile")),
                                          Q_ARG(QString, QStringLiteral("😄"))));
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("😄"));
        QVERIFY(field->hasActiveFocus());
        QTest::qWait(300);
        QCOMPARE(panel->height(), 300.0);
        QCOMPARE(h->findShown(QStringLiteral("emojiToggleKeyboardIcon"))->opacity(), 1.0);

        h->click(QStringLiteral("toggleEmojiKeyboardButton"));
        QTRY_COMPARE(panel->height(), 0.0);
        QTRY_COMPARE(h->findShown(QStringLiteral("emojiToggleSmileIcon"))->opacity(), 1.0);
    }

    // A reply is the sender's own bubble with the quote inside it: a bar,
    // a background and the "X wrote:" line drawn in the quote.
    void replyReadsAsTheSendersOwn_data() { SignedInAppFixture::addLookRows(); }
    void replyReadsAsTheSendersOwn()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        start();
        if (QTest::currentTestFailed())
            return;
        app.setLook(russian, dark);
        openDirectChat();
        app.server().colleagueWritesToDemoUser(QStringLiteral("Could you check the build?"));
        QTRY_VERIFY_WITH_TIMEOUT(app.lastMessage() && app.lastMessage()->raw.contains(QStringLiteral("check the build")), slow);
        const qint64 asked = app.lastMessage()->id;
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = rowAt(0)) && row->property("messageId").toLongLong() == asked, slow);
        QQuickItem* bubble = Harness::findIn(row, QStringLiteral("bubble"));
        QVERIFY(bubble);
        // The list may still be sliding to the newest message, or not yet
        // have begun to: it has arrived once the message shows whole.
        QTRY_VERIFY_WITH_TIMEOUT(newestShows(asked), slow);
        QVERIFY(QuickItems::waitUntilStill(bubble));
        const QPoint centre = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
        const QPointer<QQuickItem> clicked(bubble);
        const QPointer<QQuickItem> clickedRow(row);
        const auto where = [&] {
            const QRectF now = clicked ? clicked->mapRectToScene(clicked->boundingRect()) : QRectF();
            return QStringLiteral("clicked at %1,%2; the bubble is now at %3,%4 %5x%6; its row is %7a skeleton; "
                                  "a menu is %8; under the pointer: %9")
                .arg(centre.x()).arg(centre.y()).arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height())
                .arg(clickedRow && clickedRow->property("isSkeleton").toBool() ? QString() : QStringLiteral("not "))
                .arg(h->findShown(QStringLiteral("messageContextMenu")) ? QStringLiteral("open") : QStringLiteral("closed"))
                .arg(QuickItems::describeItemsAt(h->window(), centre));
        };
        // A right click the menu missed is told and made once more, so the
        // next run shows where it went; the reply's look is what this checks.
        QuickItems::clickAfterHover(h->window(), Qt::RightButton, centre);
        if (!QTest::qWaitFor([&] { return h->findShown(QStringLiteral("menuReply")) != nullptr; }, 3000)) {
            qWarning("The first right click opened no menu: %s", qPrintable(where()));
            QuickItems::clickAfterHover(h->window(), Qt::RightButton, centre);
        }
        QTRY_VERIFY2(h->findShown(QStringLiteral("menuReply")), qPrintable(where()));
        h->click(QStringLiteral("menuReply"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("waitingBanner")), slow);
        QQuickItem* field = focusedField();
        QVERIFY(field);
        field->setProperty("text", QString());
        typeText(QStringLiteral("On it"));
        QTest::keyClick(h->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(app.lastMessage() && app.lastMessage()->raw.contains(QStringLiteral("On it")), slow);
        const qint64 reply = app.lastMessage()->id;
        QTRY_VERIFY_WITH_TIMEOUT(newestShows(reply), slow);

        row = rowAt(0);
        QVERIFY(row->property("isMyMessage").toBool());
        QQuickItem* quote = nullptr;
        QTRY_VERIFY((quote = Harness::findIn(row, QStringLiteral("messageQuote"))) != nullptr);
        QVERIFY(Harness::findIn(quote, QStringLiteral("messageQuoteBar")));
        QQuickItem* header = Harness::findIn(quote, QStringLiteral("messageQuoteHeader"));
        QVERIFY(header && header->isVisible());
        const QString colleagueName = app.dev().organization().userById(colleague)->fullName;
        QVERIFY(header->property("text").toString().contains(colleagueName));
        QVERIFY(Harness::findIn(quote, QStringLiteral("messageQuoteText"))->property("text").toString().contains(
            QStringLiteral("check the build")));
        // Nothing of the body stands above the quote: the colleague's name
        // heads the quote, not the bubble.
        const qreal quoteTop = quote->mapToItem(row, QPointF(0, 0)).y();
        for (QQuickItem* text : findAll(row, QStringLiteral("messageText"))) {
            if (text->isVisible() && !quote->isAncestorOf(text))
                QVERIFY(text->mapToItem(row, QPointF(0, 0)).y() > quoteTop);
        }
        h->shoot(QStringLiteral("daily_reply_") + SignedInAppFixture::lookName(russian, dark));
    }

    // A 200 x 120 upload shows at 200 x 120, once, with no file tile.
    void smallImageKeepsItsSize()
    {
        QString path;
        start([&](DemoServer& server, Harness&) {
            devserver::UploadStore& uploads = devserver::UploadStore::of(*server.server);
            const qint64 anna = server.demo.colleagues().constFirst().id;
            path = uploads.addAttachment(anna, QStringLiteral("small.png"), smallPng(), std::nullopt, "image/png").pathId;
        });
        if (QTest::currentTestFailed())
            return;
        openDirectChat();
        app.server().colleagueWritesToDemoUser(QStringLiteral("[small.png](/user_uploads/%1)").arg(path));
        QTRY_VERIFY_WITH_TIMEOUT(app.lastMessage() && app.lastMessage()->raw.contains(QStringLiteral("small.png")), slow);
        const qint64 id = app.lastMessage()->id;
        QTRY_VERIFY_WITH_TIMEOUT(newestShows(id), slow);
        QQuickItem* row = rowAt(0);
        QQuickItem* image = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((image = Harness::findIn(row, QStringLiteral("authorizedImage"))) != nullptr, slow);
        QTRY_COMPARE_WITH_TIMEOUT(image->property("phase").toString(), QStringLiteral("shown"), slow);
        QTRY_COMPARE(image->width(), 200.0);
        QCOMPARE(image->height(), 120.0);
        QVERIFY(!QuickItems::find(row, QStringLiteral("downloadTile")));
        h->shoot(QStringLiteral("daily_small_image_en_light"));
    }

    // A chat search without a match says that nothing was found.
    void searchWithoutAMatch_data() { SignedInAppFixture::addLookRows(); }
    void searchWithoutAMatch()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        start();
        if (QTest::currentTestFailed())
            return;
        app.setLook(russian, dark);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatRow_0")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatSearchField")), slow);
        h->type(QStringLiteral("chatSearchField"), QStringLiteral("zzqx"));
        QTRY_VERIFY(h->findShown(QStringLiteral("chatListEmpty")));
        QCOMPARE(h->text(QStringLiteral("chatListEmpty")),
                 russian ? QStringLiteral("Ничего не нашли") : QStringLiteral("Nothing found"));
        h->shoot(QStringLiteral("daily_search_nothing_") + SignedInAppFixture::lookName(russian, dark));
        h->type(QStringLiteral("chatSearchField"), QString());
        QTRY_VERIFY(!h->findShown(QStringLiteral("chatListEmpty")));
    }

    // The chat list's row of a chat, once the list has made it.
    QQuickItem* chatRowOf(qint64 chatId) const
    {
        ChatListModel* model = app.messenger()->chatList();
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        if (!list)
            return nullptr;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row), ChatListModel::KindRole).toInt() == 0
                && model->data(model->index(row), ChatListModel::ChatIdRole).toLongLong() == chatId) {
                QQuickItem* item = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
                return item;
            }
        }
        return nullptr;
    }

    // The draft text a chat's row shows; empty while it shows the preview.
    QString draftShownFor(qint64 chatId) const
    {
        QQuickItem* row = chatRowOf(chatId);
        QQuickItem* mark = row ? Harness::findIn(row, QStringLiteral("chatDraft")) : nullptr;
        if (!mark || !mark->isVisible())
            return {};
        return Harness::findIn(mark, QStringLiteral("chatDraftText"))->property("text").toString();
    }

    // A chat with a draft says so in its row in place of the preview: a
    // channel's of any topic; a direct chat's whether the own user is among
    // its recipients (as another client may store it) or not (as the
    // program stores what is left in a composer).
    void chatRowMarksItsDraft_data() { SignedInAppFixture::addLookRows(); }
    void chatRowMarksItsDraft()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        qint64 other = -1;
        start([&](DemoServer& server, Harness&) {
            devserver::Organization& organization = server.server->organization();
            const qint64 me = server.demo.demoUserId();
            QVERIFY(server.demo.colleagues().size() > 1);
            other = server.demo.colleagues().at(1).id;
            // In place of the demo's own drafts.
            QList<devserver::Draft>& drafts = organization.chat.channelState.drafts(me);
            drafts.clear();
            drafts.append({901, QStringLiteral("stream"), {organization.chat.channelByName(QStringLiteral("general"))->id},
                           QStringLiteral("welcome"), QStringLiteral("Notes for the welcome"), 1.7e9});
            drafts.append({902, QStringLiteral("private"), {other, me}, QString(),
                           QStringLiteral("Lunch at noon?\nOr later"), 1.7e9});
        });
        if (QTest::currentTestFailed())
            return;
        app.setLook(russian, dark);
        QTRY_VERIFY_WITH_TIMEOUT(app.channelChat(QStringLiteral("general")).has_value(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(other).has_value(), slow);
        const qint64 general = app.channelChat(QStringLiteral("general"))->chatId;
        const qint64 withOther = app.directChatWith(other)->chatId;
        const qint64 withColleague = app.directChatWith(colleague)->chatId;
        QTRY_COMPARE_WITH_TIMEOUT(draftShownFor(general), QStringLiteral("Notes for the welcome"), slow);
        // The first line only.
        QTRY_COMPARE_WITH_TIMEOUT(draftShownFor(withOther), QStringLiteral("Lunch at noon?"), slow);
        QCOMPARE(draftShownFor(withColleague), QString());
        QQuickItem* mark = Harness::findIn(chatRowOf(general), QStringLiteral("chatDraftMark"));
        QCOMPARE(mark->property("text").toString(), russian ? QStringLiteral("Черновик:") : QStringLiteral("Draft:"));
        QVERIFY(!Harness::findIn(chatRowOf(general), QStringLiteral("chatPreview"))->isVisible());

        // Left in the composer: saved without the own id, and marked.
        openDirectChat();
        QQuickItem* field = focusedField();
        QVERIFY(field);
        typeText(QStringLiteral("Back in five"));
        app.messenger()->unselectChat();
        QTRY_COMPARE_WITH_TIMEOUT(draftShownFor(withColleague), QStringLiteral("Back in five"), slow);
        QVERIFY(!Harness::findIn(chatRowOf(withColleague), QStringLiteral("chatPreview"))->isVisible());

        for (const int width : {1600, 800, 420}) {
            app.resize(width);
            QTRY_VERIFY(chatRowOf(withColleague) && chatRowOf(withColleague)->isVisible());
            h->shoot(QStringLiteral("daily_draft_mark_%1_").arg(width) + SignedInAppFixture::lookName(russian, dark));
        }
        app.resize(1280);
    }

    // Sorting choices an earlier run stored order the list as soon as the
    // chats load after a restart, not with the next message: an unread
    // direct chat goes before a channel written to later.
    void storedSortingAppliesAfterARestart()
    {
        Profile profile;
        QVERIFY(profile.dir.isValid());
        DemoServer server;
        QVERIFY(server.demo.colleagues().size() > 1);
        const qint64 oliver = server.demo.colleagues().at(1).id;
        {
            Harness first(profile);
            first.signInToDemo(server);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(first.findShown(QStringLiteral("chatRow_0")), slow);
            first.app()->settingsCubit()->save(true, false);
            QTRY_COMPARE(profile.preferences->getBool(QString::fromLatin1(SettingsCubit::personalKey)),
                         std::optional<bool>(true));
        }
        QTest::qWait(300);
        // While the program is closed, a colleague writes in a channel.
        devserver::Organization& organization = server.server->organization();
        organization.chat.addStreamMessage(organization, oliver, organization.chat.channelByName(QStringLiteral("engineering"))->id,
                                           QStringLiteral("code review"), QStringLiteral("one more look, please"));

        Harness again(profile);
        again.start(server.url());
        QTRY_COMPARE_WITH_TIMEOUT(again.location(), QStringLiteral("/messenger"), slow);
        MessengerCubit* messenger = again.app()->messengerCubit();
        ChatListModel* model = messenger->chatList();
        const auto rowOf = [&](const std::function<bool(const ChatEntity&)>& which) {
            std::optional<qint64> chatId;
            for (const ChatEntity& chat : messenger->state().chats) {
                if (which(chat))
                    chatId = chat.chatId;
            }
            for (int row = 0; chatId && row < model->rowCount(); ++row) {
                if (model->data(model->index(row), ChatListModel::ChatIdRole).toLongLong() == *chatId)
                    return row;
            }
            return -1;
        };
        const auto engineeringRow = [&] {
            return rowOf([](const ChatEntity& chat) { return chat.displayTitle == QStringLiteral("engineering"); });
        };
        const auto oliverRow = [&] {
            return rowOf([&](const ChatEntity& chat) {
                return chat.dmIds && chat.dmIds->size() == 2 && chat.dmIds->contains(oliver) && !chat.unreadMessages.isEmpty();
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(engineeringRow() >= 0 && oliverRow() >= 0, slow);
        QVERIFY(again.app()->settingsCubit()->prioritizePersonalUnread());
        QTRY_VERIFY2_WITH_TIMEOUT(oliverRow() < engineeringRow(),
                                  qPrintable(QStringLiteral("Oliver at %1, engineering at %2").arg(oliverRow()).arg(engineeringRow())),
                                  10000);
        // And it stays so.
        QTest::qWait(2000);
        QVERIFY(oliverRow() < engineeringRow());
    }

    // The row under the pointer keeps its place while colleagues write;
    // away from the list, the new order shows at once. A row's menu names
    // its chat.
    void chatUnderThePointerStays()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        MessengerCubit* messenger = app.messenger();
        ChatListModel* model = messenger->chatList();
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 3, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.channelChat(QStringLiteral("engineering")).has_value(), slow);
        const qint64 engineering = app.channelChat(QStringLiteral("engineering"))->chatId;
        const auto rowOf = [&](qint64 chatId) {
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->data(model->index(row), ChatListModel::ChatIdRole).toLongLong() == chatId)
                    return row;
            }
            return -1;
        };
        const auto holderPlace = [&](qint64 chatId) {
            const QList<ChatEntity> chats = messenger->state().visibleChats();
            for (qsizetype i = 0; i < chats.size(); ++i) {
                if (chats[i].chatId == chatId)
                    return int(i);
            }
            return -1;
        };
        const int place = rowOf(engineering);
        QVERIFY(place > 0);

        // The pointer rests on the list.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatRow_0")), slow);
        QQuickItem* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = h->findShown(QStringLiteral("chatList"))) != nullptr, slow);
        const QPoint onList = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
        QTest::mouseMove(h->window(), onList);
        QTRY_VERIFY(model->property("orderHeld").toBool());
        colleagueWritesToChannel(QStringLiteral("engineering"), QStringLiteral("release 2.4"),
                                 QStringLiteral("the build is green"));
        QTRY_VERIFY_WITH_TIMEOUT(holderPlace(engineering) < place, slow);
        QTest::qWait(300);
        QCOMPARE(rowOf(engineering), place);

        // Away from the list: the new order.
        QQuickItem* pane = h->findShown(QStringLiteral("conversationPane"));
        QVERIFY(pane);
        QTest::mouseMove(h->window(), pane->mapToScene(QPointF(pane->width() / 2, pane->height() / 2)).toPoint());
        QTRY_VERIFY(!model->property("orderHeld").toBool());
        QTRY_COMPARE(rowOf(engineering), holderPlace(engineering));

        // A right click opens the menu of the chat under the pointer, named.
        // Once the list has laid the moved row out where its row now is and
        // the rows it displaced have slid out of its way: until then a row
        // passing over it is what the pointer would hit.
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        const auto laidOut = [&]() -> QQuickItem* {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, rowOf(engineering)));
            if (!item || item->property("chatId").toLongLong() != engineering)
                return nullptr;
            const QPointF centre = item->mapToItem(content, QPointF(item->width() / 2, item->height() / 2));
            for (QQuickItem* other : content->childItems()) {
                if (other != item && other->isVisible() && other->height() > 0
                    && QRectF(other->position(), other->size()).contains(centre))
                    return nullptr;
            }
            return item;
        };
        QQuickItem* rowItem = nullptr;
        QTRY_VERIFY((rowItem = laidOut()) != nullptr);
        const QPoint onRow = rowItem->mapToScene(QPointF(rowItem->width() / 2, rowItem->height() / 2)).toPoint();
        QuickItems::clickAfterHover(h->window(), Qt::RightButton, onRow);
        QTRY_VERIFY(h->findShown(QStringLiteral("chatContextMenu")));
        QCOMPARE(h->text(QStringLiteral("rowMenuTitle")), QStringLiteral("engineering"));
        // Open, it holds the order even with the pointer elsewhere.
        QTest::mouseMove(h->window(), pane->mapToScene(QPointF(pane->width() / 2, pane->height() / 2)).toPoint());
        QTest::qWait(100);
        QVERIFY(model->property("orderHeld").toBool());
        h->shoot(QStringLiteral("daily_chat_menu_named_en_light"));
    }
};

QTEST_MAIN(TstConversationDailyScreens)
#include "tst_conversation_daily_screens.moc"
