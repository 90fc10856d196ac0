/*
 * Runs the signed-in program with its QML window against a demo server and checks the conversation
 * page from both ends. initTestCase starts one fixture that every test shares through `h`, and
 * cleanup clears the call, selection, emoji panel and open conversation after each row. A test
 * opens a conversation through the messenger holder, acts with window events, button clicks or
 * calls on the holders, then polls what should follow: QML items, holder state, or the messages
 * and request log of the server. The opening helpers verify on their own, so tests wrap them in
 * STEP to stop at the first failure.
 */
#include "app/page_holders.h"
#include "app/signed_in_app_fixture.h"
#include "core/config/app_constants.h"
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"
#include "features/call/call_cubit.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "services/real_time/multi_polling_service.h"
#include "services/real_time/real_time_connection.h"
#include "support/web_engine_tests.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin registers its types only when it is imported in this way; without
// it the QML module could not be found at run time.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

// Milliseconds, for waits that hang on the server or on loading. The QTRY macros return as soon as
// their condition holds, so the long limit costs time only when a check fails.
constexpr int slow = 30000;

// "name image|file" for each finished upload of the holder, sorted.
template <typename Holder>
QStringList finishedUploads(const Holder& holder)
{
    // The template fits both the direct and the channel holder, since each has a state with
    // `uploadedFiles`.
    QStringList kept;
    for (const ComposerUpload& upload : holder.state().uploadedFiles) {
        // An upload is a variant, and entries that hold another alternative than
        // UploadedFileEntity are skipped. The result therefore grows as uploads finish, which lets
        // tests poll it.
        if (const auto* done = std::get_if<UploadedFileEntity>(&upload))
            kept << done->filename + (done->type == UploadFileType::Image ? QStringLiteral(" image") : QStringLiteral(" file"));
    }
    // The order in which uploads finish must not matter, so expected lists are written sorted too:
    // "brief.pdf file" comes before "photo.png image" although the photo is dropped first.
    kept.sort();
    return kept;
}

// Looks through the logged requests for `path`, in the query and the body alike, so a caller need
// not know which of them carries the parameter.
bool hasRequestWith(const DevServer& server, const QString& path, const QString& part)
{
    for (const DevServer::LoggedRequest& request : server.requestsTo(path)) {
        // Decoding first lets callers write the plain text, such as "unread" with its quotes,
        // instead of its percent-encoded form.
        if (QUrl::fromPercentEncoding(request.rawTarget + '&' + request.body).contains(part))
            return true;
    }
    return false;
}

} // namespace

// Runs a helper that verifies, and ends the test when it failed.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// The conversation page of the real program against the demo server:
// drops, paste, the call buttons, resume, an empty chat, the selection
// footer and the narrow message-area tap, through the QML the user sees.
class TstConversationPage : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    // Borrowed from the fixture: set once `app` has started and cleared before it stops. The
    // accessors below use it without a null check.
    Harness* h = nullptr;
    // Holds the files to be dropped. It lives as long as the test object, so an upload can still
    // read its file after the helper that wrote it has returned.
    QTemporaryDir files;
    // Id of the extra user added in initTestCase, for a conversation that has no chat yet.
    qint64 stranger = 0;

    DevServer& dev() const { return app.dev(); }
    MessengerCubit* messenger() const { return app.messenger(); }
    ChatCubit* chat() const { return h->app()->chatCubit(); }
    ChannelChatCubit* channel() const { return h->app()->channelChatCubit(); }
    // The n-th colleague the demo user has a direct chat with.
    qint64 colleague(int index = 0) const
    {
        // Built anew on each call from the chats known at that moment, so the answer may change
        // while the chat list is still loading.
        QList<qint64> partners;
        for (const devserver::DemoOrganization::Person& person : app.server().demo.colleagues()) {
            if (app.directChatWith(person.id))
                partners << person.id;
        }
        // The index wraps round: with three partners, index 4 gives the partner at 1. Two
        // different indexes can thus mean the same person. Without a partner the result is -1.
        return partners.isEmpty() ? -1 : partners.at(index % partners.size());
    }

    // The direct view is looked for first, then the channel view; nullptr when neither is shown.
    QQuickItem* page() const
    {
        QQuickItem* direct = h->findShown(QStringLiteral("chatView"));
        return direct ? direct : h->findShown(QStringLiteral("channelChatView"));
    }

    // The object behind the page's `screen` property, which the tests read flags from and invoke
    // methods on. It is nullptr while no page is shown.
    QObject* screen() const
    {
        QQuickItem* shown = page();
        return shown ? shown->property("screen").value<QObject*>() : nullptr;
    }

    // Gives false rather than failing when there is no page or screen, so it can be polled while
    // one view replaces another.
    bool screenLoaded() const
    {
        QObject* current = screen();
        return current && current->property("loadFinished").toBool();
    }

    // Each wait prepares the next step: the chat must be known before it can be selected, the view
    // must show before its screen can report loading, and the member ids come last. A failed wait
    // returns from this helper alone, hence STEP around its calls.
    void openDirect(qint64 userId)
    {
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(userId).has_value(), slow);
        messenger()->selectChat(*app.directChatWith(userId));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(screenLoaded(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(chat()->state().memberIds.has_value(), slow);
    }

    // `topic` empty: the whole channel.
    void openChannel(const QString& topic, bool waitForLoad = true)
    {
        const std::optional<ChatEntity> general = app.channelChat(QStringLiteral("general"));
        QVERIFY(general.has_value());
        // The holder takes a missing topic for the whole channel, so the empty string is turned
        // into nullopt here.
        messenger()->selectChat(*general, topic.isEmpty() ? std::nullopt : std::optional<QString>(topic));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        // With `waitForLoad` false the helper returns once the view shows, which lets callButton
        // act while the channel is still on its way.
        if (waitForLoad) {
            QTRY_VERIFY_WITH_TIMEOUT(screenLoaded() && channel()->state().channel.has_value(), slow);
            // The view has the same object name for every topic, so its presence does not tell
            // which one is open; the topic name does. For the whole channel an empty name is
            // expected.
            QTRY_COMPARE_WITH_TIMEOUT(channel()->topicName(), topic, slow);
        }
    }

    // Writes a small text file and returns its path, or an empty string when it can't be opened.
    // The bytes are text even for "photo.png", which the drop test still expects as an image. The
    // file is closed when `file` goes out of scope, before anyone reads it.
    QString fileOnDisk(const QString& name)
    {
        QFile file(files.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("bytes of " + name.toUtf8());
        return file.fileName();
    }

    // Scene coordinates match those of the window, so the point can be used directly in events
    // sent to it.
    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // A drag of `urls` from outside the program, entered then dropped on `target`.
    void dragAndDrop(QQuickItem* target, const QList<QUrl>& urls, bool* overShown)
    {
        // Can live on the stack because sendEvent delivers at once: all three events are handled
        // before this function returns.
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at = centreOf(target);
        const Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(h->window(), &enter);
        QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        // `isDropOver` is read right after this move and before the drop, the one moment at which
        // it should be set. The caller checks that the drop has cleared it again.
        QCoreApplication::sendEvent(h->window(), &move);
        *overShown = screen()->property("isDropOver").toBool();
        QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(h->window(), &drop);
    }

    QQuickItem* field() const { return h->findShown(QStringLiteral("messageField")); }

    // Keys sent to the window go to the item with active focus, so tests that type or paste call
    // this first. The window has to be active as well, which the window system may grant only
    // after a while.
    void focusField()
    {
        QTRY_VERIFY_WITH_TIMEOUT(field(), slow);
        h->window()->requestActivate();
        field()->forceActiveFocus();
        QTRY_VERIFY(h->window()->isActive() && field()->hasActiveFocus());
    }

    // Needs a selected organization, whose id is dereferenced here. Callers allow for a null
    // result.
    std::shared_ptr<RealTimeConnection> connection() const
    {
        return h->container.get<MultiPollingService>()->connection(*AppConstants::selectedOrganizationId());
    }

    // Saves the URL for the selected organization; nullopt takes the meeting server away. Callers
    // then poll meetingBase() until the change has reached the page.
    void setMeetingUrl(std::optional<QString> url)
    {
        auto update = h->container.get<UpdateOrganizationMeetingUrlUseCase>();
        runTask(update->call(std::move(url), *AppConstants::selectedOrganizationId()));
    }

    // The dialog of that name that is open now, or nullptr.
    QObject* openPopup(const QString& name) const
    {
        // Searches the page's object tree rather than its shown items, because a QML popup is not
        // itself an item.
        QQuickItem* shown = page();
        if (!shown)
            return nullptr;
        // Several dialogs may share a name, so the search goes on until one is open. `opened` is
        // false during the enter and exit transitions, so a dialog that is still fading out is no
        // longer found here.
        for (QObject* popup : shown->findChildren<QObject*>(name)) {
            if (popup->property("opened").toBool())
                return popup;
        }
        return nullptr;
    }

    QString meetingBase() const { return h->app()->pageHolders()->meetingBaseUrl(); }

    const devserver::ChatMessage* lastMessage() const { return app.lastMessage(); }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        QVERIFY(files.isValid());
        // The callback gets hold of the demo server so that the extra user can be added; the id is
        // kept for the empty-chat test.
        app.start([this](DemoServer& server, Harness&) {
            stranger = server.server->organization().addUser(QStringLiteral("quinn@halvory.local"),
                                                             QStringLiteral("Quinn Vale"), QStringLiteral("pw-q")).id;
        });
        // A failed check inside start() only returns from start(), so the failure is looked up
        // here before the harness is used.
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        // Starts from a fixed theme, whatever setting was in force before.
        h->app()->themeCubit()->switchDarkMode(false);
        // colleague() is evaluated again on each poll: it gives -1 until the chat list has
        // arrived, then a real partner.
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(colleague()).has_value(), slow);
        // The event queue must be running before the first test, since the resume test begins by
        // checking what happens while it is up.
        QTRY_VERIFY_WITH_TIMEOUT(connection() && connection()->isActive(), slow);
    }

    void cleanupTestCase()
    {
        // Dropped before the fixture stops, so no pointer to a harness that is gone stays behind.
        h = nullptr;
        app.stop();
    }

    // Qt Test runs this after each data row, failed ones included, so a row that stopped halfway
    // does not hand its selection, panel or open chat to the next.
    void cleanup()
    {
        // A call started by a row goes with it.
        h->app()->callCubit()->closeCall();
        h->app()->messagesSelectCubit()->clearForwardMessages();
        h->app()->emojiKeyboardCubit()->setShowEmojiKeyboard(false, true);
        messenger()->unselectChat();
        app.backToMessenger();
    }

    // Dropped files reach the holder sorted into images and files, on the
    // composer and on a whole channel's banner alike.
    void dropsReachTheHoldersUploads_data()
    {
        QTest::addColumn<bool>("wholeChannel");
        QTest::addColumn<QStringList>("dropped");
        // The format of finishedUploads(), in sorted order.
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("an image and a PDF onto the composer")
            << false << QStringList{"photo.png", "brief.pdf"} << QStringList{"brief.pdf file", "photo.png image"};
        QTest::newRow("a file onto the whole channel's banner")
            << true << QStringList{"notes.txt"} << QStringList{"notes.txt file"};
    }
    void dropsReachTheHoldersUploads()
    {
        QFETCH(bool, wholeChannel);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, kept);
        // The whole channel follows a direct chat in the same pane.
        STEP(openDirect(colleague(1)));
        // Opening the channel replaces the direct view, so from here page() and screen() mean the
        // channel's.
        if (wholeChannel)
            STEP(openChannel(QString()));
        QQuickItem* target = nullptr;
        // The assignment sits inside the polled condition so that each try searches again and
        // `target` keeps the item that was finally found.
        QTRY_VERIFY_WITH_TIMEOUT((target = h->findShown(wholeChannel ? QStringLiteral("inputBanner")
                                                                     : QStringLiteral("messageInput"))) != nullptr, slow);
        // Compares two truths: the composer must be missing exactly when the whole channel is
        // open, where the banner takes the drop instead.
        QCOMPARE(h->findShown(QStringLiteral("messageInput")) == nullptr, wholeChannel);
        QList<QUrl> urls;
        for (const QString& name : dropped)
            urls << QUrl::fromLocalFile(fileOnDisk(name));
        bool overShown = false;
        dragAndDrop(target, urls, &overShown);
        QVERIFY(overShown);
        QVERIFY(!screen()->property("isDropOver").toBool());
        // The two kinds of conversation keep their uploads in different holders. The comparison is
        // exact, so an upload left over from another conversation would fail it too.
        if (wholeChannel)
            QTRY_COMPARE_WITH_TIMEOUT(finishedUploads(*channel()), kept, slow);
        else
            QTRY_COMPARE_WITH_TIMEOUT(finishedUploads(*chat()), kept, slow);
        if (!wholeChannel) {
            // The list shows on a later frame than the holder's state.
            QQuickItem* list = nullptr;
            QTRY_VERIFY((list = h->findShown(QStringLiteral("uploadList"))) != nullptr);
            QTRY_COMPARE(list->property("count").toInt(), kept.size());
        }
    }

    // The paste shortcut captures the clipboard: text goes in at the caret,
    // an image is uploaded.
    void pasteTakesTheClipboard_data()
    {
        QTest::addColumn<bool>("image");
        QTest::newRow("text") << false;
        QTest::newRow("an image") << true;
    }
    void pasteTakesTheClipboard()
    {
        QFETCH(bool, image);
        STEP(openDirect(colleague(2)));
        STEP(focusField());
        field()->setProperty("text", QStringLiteral("before "));
        // The text set above has seven characters with its trailing space. An empty selection from
        // 7 to 7 puts the caret at the end without marking anything, so the paste has to land
        // after "before ".
        QMetaObject::invokeMethod(field(), "select", Q_ARG(int, 7), Q_ARG(int, 7));
        // Not deleted here: the clipboard takes ownership in setMimeData.
        auto* mime = new QMimeData;
        if (image) {
            // A picture from the clipboard has no file name of its own, so the test later looks at
            // the kind of the upload and not at its name.
            QImage picture(24, 24, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            mime->setImageData(picture);
        } else {
            mime->setText(QStringLiteral("pasted words"));
        }
        // The baseline taken before the paste, so uploads that are already in this chat do not
        // count as new ones.
        const QStringList before = finishedUploads(*chat());
        QGuiApplication::clipboard()->setMimeData(mime);
        // Sent to the window and not to the field, so the key takes the same path as a user's
        // shortcut.
        QTest::keyClick(h->window(), Qt::Key_V, Qt::ControlModifier);
        if (image) {
            QTRY_COMPARE_WITH_TIMEOUT(finishedUploads(*chat()).size(), before.size() + 1, slow);
            QStringList added = finishedUploads(*chat());
            // removeOne takes away a single match per old entry. If the new upload has the same
            // name as an old one, one copy still remains in `added`.
            for (const QString& old : before)
                added.removeOne(old);
            QVERIFY2(added.constFirst().endsWith(QLatin1String(" image")), qPrintable(added.join(';')));
            // An image must leave the text as it was; in the other branch, pasted text must not
            // start an upload.
            QCOMPARE(field()->property("text").toString(), QStringLiteral("before "));
        } else {
            QTRY_COMPARE(field()->property("text").toString(), QStringLiteral("before pasted words"));
            QCOMPARE(finishedUploads(*chat()), before);
        }
    }

    // Without a meeting server the call button opens nothing; with one the
    // link goes to the screen's conversation, a topic's even while its
    // channel still loads.
    void callButton_data()
    {
        QTest::addColumn<bool>("meeting");
        QTest::addColumn<bool>("topic");
        QTest::newRow("a direct chat") << true << false;
        QTest::newRow("a topic while its channel loads") << true << true;
        QTest::newRow("no meeting server") << false << false;
    }
    void callButton()
    {
        QFETCH(bool, meeting);
        QFETCH(bool, topic);
        const QString base = app.server().url() + QStringLiteral("/meet");
        // Each row sets its own URL or clears it, so the rows do not depend on their order.
        setMeetingUrl(meeting ? std::optional<QString>(base) : std::nullopt);
        QTRY_COMPARE(meetingBase(), meeting ? base : QString());
        // The newest message on the server before the click. A changed id later shows that the
        // call link was sent; the same id shows that nothing was.
        const qint64 before = lastMessage() ? lastMessage()->id : 0;
        if (topic) {
            const qint64 general = dev().organization().chat.channelByName(QStringLiteral("general"))->id;
            // Holds back the next request for this channel by three seconds. It has to be set
            // before the channel is opened, or the request could already be answered.
            dev().delayNext(QStringLiteral("/streams/%1").arg(general), 1, std::chrono::milliseconds(3000));
            STEP(openChannel(QStringLiteral("call topic"), false));
        } else {
            STEP(openDirect(colleague(3)));
        }
        h->click(QStringLiteral("videoCallButton"));
        if (!meeting) {
            QVERIFY(!openPopup(QStringLiteral("createCallDialog")));
            QCOMPARE(lastMessage()->id, before);
            return;
        }
        // Waits for the dialog to be fully open, so its name field can be expected to have the
        // focus.
        QTRY_VERIFY(openPopup(QStringLiteral("createCallDialog")));
        QQuickItem* name = h->findShown(QStringLiteral("callNameField"));
        QVERIFY(name);
        QTRY_VERIFY(name->hasActiveFocus());
        // Typed key by key through the window, which works only if the dialog has really given its
        // field the focus.
        for (const QChar ch : QStringLiteral("standup"))
            QTest::keyClick(h->window(), ch.toLatin1());
        // Makes sure that the delay has not run out during the typing. With the channel already
        // loaded, the row would no longer test what its name says.
        if (topic)
            QVERIFY(!channel()->state().channel.has_value());
        QTest::keyClick(h->window(), Qt::Key_Return);
        // Return confirms the dialog, and the link then reaches the server as a message; its
        // arrival is the sign that the call went through.
        QTRY_VERIFY_WITH_TIMEOUT(lastMessage()->id != before, slow);
        const devserver::ChatMessage* sent = lastMessage();
        QVERIFY2(sent->raw.contains(base), qPrintable(sent->raw));
        QCOMPARE(sent->senderId, app.server().demo.demoUserId());
        if (topic) {
            // The message has to carry the topic although the channel's own data was still missing
            // when Return was pressed.
            QVERIFY(sent->isStream);
            QCOMPARE(sent->topic, QStringLiteral("call topic"));
        } else {
            QVERIFY(!sent->isStream);
            QVERIFY(sent->participants.contains(colleague(3)));
        }
    }

    // Coming back to the foreground catches up on unread messages only
    // while the event queue is down.
    void resumeCatchesUpWhileTheQueueIsDown()
    {
        STEP(openDirect(colleague(4)));
        devserver::Organization& organization = dev().organization();
        // Counts the logged requests for messages, so a catch-up shows as a higher number.
        const auto unreadFetches = [this] { return dev().requestsTo(QStringLiteral("/messages")).size(); };
        // Stored without an event, as if it came while the queue was away.
        organization.chat.addDirectMessage(organization, colleague(4), {app.server().demo.demoUserId()},
                                           QStringLiteral("missed while away"));
        const qsizetype fetchesBefore = unreadFetches();
        // Emits the application's own signal by hand, which runs the code connected to it without
        // the window having to leave the foreground.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        // The queue is up: the screen leaves the catch-up to it.
        QCOMPARE(unreadFetches(), fetchesBefore);

        runTask(connection()->stop());
        // After the stop the connection may be gone or merely inactive; both count as down.
        QVERIFY(!connection() || !connection()->isActive());
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY_WITH_TIMEOUT(hasRequestWith(dev(), QStringLiteral("/messages"), QStringLiteral("\"unread\"")), slow);
        // Searches the holder's messages for the stored text. It is polled below because the
        // request is logged before its answer has reached the holder.
        const auto has = [this] {
            for (const MessageEntity& message : chat()->state().messages) {
                if (message.content.contains(QLatin1String("missed while away")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(has(), slow);
    }

    // A conversation opened by its users, without a chat yet: the empty
    // text, and no read marks when the list reports its bottom.
    void anEmptyChatByUserIdsMarksNothingRead()
    {
        // Opened by the ids of its members, since no chat exists for this pair.
        messenger()->createEmptyChat(OrderedIdSet{app.server().demo.demoUserId(), stranger});
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("noMessagesYet")), slow);
        // The page reports -1 as the chat id while the conversation has no chat behind it.
        QCOMPARE(page()->property("chatId").toDouble(), -1.0);
        QMetaObject::invokeMethod(screen(), "scrolledToBottom");
        // A request that goes out after the read marks would have.
        STEP(focusField());
        // The typed letter leaves a draft behind when the conversation is closed. Once that draft
        // request is in the log, a read-mark request sent earlier should be there as well, so its
        // absence can be checked without a fixed pause.
        QTest::keyClick(h->window(), Qt::Key_A);
        messenger()->unselectChat();
        QTRY_VERIFY_WITH_TIMEOUT(!dev().requestsTo(QStringLiteral("/drafts")).isEmpty(), slow);
        // The chat has no messages: only a narrow over its users could mark it.
        QVERIFY(!hasRequestWith(dev(), QStringLiteral("/messages/flags/narrow"), QString::number(stranger)));
    }

    // The selection footer's buttons reach their holders.
    void selectionFooter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("reply") << "replySelectedButton";
        QTest::newRow("forward") << "forwardSelectedButton";
        QTest::newRow("cancel") << "footerCancelButton";
    }
    void selectionFooter()
    {
        QFETCH(QString, button);
        STEP(openDirect(colleague()));
        // The test selects the first two messages, so at least two must have loaded.
        QTRY_VERIFY_WITH_TIMEOUT(chat()->state().messages.size() >= 2, slow);
        MessagesSelectCubit* select = h->app()->messagesSelectCubit();
        // A copy, so both picks come from the same list even if the holder's state changes in
        // between.
        const QList<MessageEntity> messages = chat()->state().messages;
        // Turning the mode on selects the message passed along, and the toggle below adds the
        // second, which gives the "Selected (2)" in the title.
        select->setSelectMode(true, messages.at(0));
        select->toggleMessageSelection(messages.at(1));
        QTRY_VERIFY(h->findShown(QStringLiteral("messagesSelectFooter")));
        QCOMPARE(h->text(QStringLiteral("selectedCountTitle")), QStringLiteral("Selected (2)"));
        // The footer takes the place of the composer while messages are being selected.
        QTRY_VERIFY(!h->findShown(QStringLiteral("messageInput")));

        h->click(button);
        if (button == QLatin1String("forwardSelectedButton")) {
            QObject* dialog = nullptr;
            QTRY_VERIFY((dialog = openPopup(QStringLiteral("forwardMessageDialog"))) != nullptr);
            // Forwarding keeps the selection for the dialog to take.
            QCOMPARE(select->state().selectedMessages.size(), 2);
            QMetaObject::invokeMethod(dialog, "close");
            QTRY_VERIFY(!openPopup(QStringLiteral("forwardMessageDialog")));
            // Gone from the screen, not only closing: the closing dialog
            // still covers the window and takes the next click.
            QTRY_VERIFY(!dialog->property("visible").toBool());
            return;
        }
        // Reply and cancel both end the select mode and bring the composer back. They differ in
        // what remains: reply keeps the two messages and shows them in the waiting banner, cancel
        // drops both.
        const bool reply = button == QLatin1String("replySelectedButton");
        QTRY_VERIFY(!select->state().isSelectMode);
        QTRY_VERIFY(h->findShown(QStringLiteral("messageInput")));
        QTRY_VERIFY(!h->findShown(QStringLiteral("messagesSelectFooter")));
        QTRY_COMPARE(select->state().selectedMessages.size(), reply ? 2 : 0);
        QCOMPARE(h->findShown(QStringLiteral("waitingBanner")) != nullptr, reply);
    }

    // Narrow only: a tap on the messages closes the emoji panel (its height
    // too) and takes the focus from the field.
    void tapOnTheMessagesClosesTheEmojiPanel_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("narrow") << true;
        QTest::newRow("wide") << false;
    }
    void tapOnTheMessagesClosesTheEmojiPanel()
    {
        QFETCH(bool, narrow);
        if (narrow) {
            // At this width the program uses its narrow layout, where the conversation is pushed
            // as a page of its own; openDirect() serves the wide one.
            app.resize(480);
            app.pushDirectChat(*app.directChatWith(colleague()));
            QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
            QTRY_VERIFY_WITH_TIMEOUT(screenLoaded(), slow);
        } else {
            STEP(openDirect(colleague()));
        }
        EmojiKeyboardCubit* emoji = h->app()->emojiKeyboardCubit();
        STEP(focusField());
        h->click(QStringLiteral("toggleEmojiKeyboardButton"));
        QTRY_VERIFY(emoji->state().showEmojiKeyboard);
        // The click on the emoji button may have moved the focus. It is put back so that the loss
        // checked later can come only from the tap.
        field()->forceActiveFocus();
        QTRY_VERIFY(field()->hasActiveFocus());

        QQuickItem* body = h->findShown(QStringLiteral("conversationBody"));
        QVERIFY(body);
        // Taps in the middle of the width, eight pixels below the top edge of the message area.
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, body->mapToScene(QPointF(body->width() / 2, 8)).toPoint());
        if (narrow) {
            QTRY_VERIFY(!emoji->state().showEmojiKeyboard);
            QCOMPARE(emoji->state().keyboardHeight, 0.0);
            // The focus leaves the field for the screen, whose keys still work.
            QTRY_VERIFY(!field()->hasActiveFocus());
            QVERIFY(page()->hasActiveFocus());
            MessagesSelectCubit* select = h->app()->messagesSelectCubit();
            // The history may still be on its way on a busy machine.
            QTRY_VERIFY_WITH_TIMEOUT(!chat()->state().messages.isEmpty(), slow);
            // Select mode serves as a probe: Escape can end it only if the key reaches the screen.
            // The last check shows that the same key did not close the conversation.
            select->setSelectMode(true, chat()->state().messages.constLast());
            QTRY_VERIFY(select->state().isSelectMode);
            QTest::keyClick(h->window(), Qt::Key_Escape);
            QTRY_VERIFY(!select->state().isSelectMode);
            QVERIFY(h->findShown(QStringLiteral("chatView")));
        } else {
            // Wide: the tap changes nothing; wait for one that does.
            h->click(QStringLiteral("toggleEmojiKeyboardButton"));
            // One click closes the panel only if the tap left it open. Had the tap closed it, this
            // click would open it again and the wait would fail.
            QTRY_VERIFY(!emoji->state().showEmojiKeyboard);
        }
    }

    // A direct chat and a topic with history and the composer, in both
    // languages and themes, wide and narrow, to look at.
    void gallery()
    {
        QVERIFY(!app.server().demo.channels().isEmpty());
        const devserver::DemoOrganization::ChannelTopics& seeded = app.server().demo.channels().constFirst();
        QVERIFY(!seeded.topics.isEmpty());
        // The seeded topics know their channel by id while channelChat() looks it up by name, so
        // the name is fetched from the server.
        const QString topicChannel = dev().organization().chat.channel(seeded.streamId)->name;
        const QString topic = seeded.topics.constFirst();
        QVERIFY(app.channelChat(topicChannel).has_value());
        const QString dir = QStringLiteral("/tmp/shots-n32");
        QDir().mkpath(dir);
        // Four looks with two pictures each. The last pass is Russian and dark, and the loop does
        // not put the first look back, which matters to a test added after it that compares
        // English text, as selectionFooter does.
        for (const bool russian : {false, true}) {
            for (const bool dark : {false, true}) {
                app.setLook(russian, dark);
                const QString suffix = SignedInAppFixture::lookName(russian, dark);
                // Opened again in each pass, because the pass before ended on the topic.
                STEP(openDirect(colleague()));
                QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messagesList")), slow);
                h->shoot(QStringLiteral("conversation_direct_") + suffix);
                // save() returns false when the picture can't be written, so a missing picture
                // fails the test.
                QVERIFY(h->window()->grabWindow().save(dir + QStringLiteral("/direct_") + suffix + QStringLiteral(".png")));
                messenger()->selectChat(*app.channelChat(topicChannel), topic);
                QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
                QTRY_VERIFY_WITH_TIMEOUT(screenLoaded() && channel()->state().channel.has_value(), slow);
                h->shoot(QStringLiteral("conversation_topic_") + suffix);
                QVERIFY(h->window()->grabWindow().save(dir + QStringLiteral("/topic_") + suffix + QStringLiteral(".png")));
            }
        }
    }
};

int main(int argc, char** argv)
{
    // Enter in the call dialog starts the call, whose page loads the web engine.
    WebEngineTests::prepare();
    // Created after the preparation above, since Qt WebEngine has to be set up before the
    // application object exists. The test object follows, and so is destroyed before the
    // application.
    QGuiApplication application(argc, argv);
    TstConversationPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_conversation_page.moc"
