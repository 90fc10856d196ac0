/*
 * Drives the direct and channel chat screens the way a view would, then reads the outcome from the
 * cubits, the screens' signals and the messages stored on the test server. A fresh rig and set of
 * cubits is built before each test, and the screen under test is connected to those shared cubits,
 * given its target and then started. The cubits are passed as plain pointers, so a screen has to
 * be gone before cleanup() runs, which holds because tests keep their screens as locals. What a
 * screen does at once is compared straight after the call, while results that travel through the
 * server are polled with the QTRY macros.
 */
#include "conversation_rig.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "domain/drafts/entities/draft_requests.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"
#include "domain/messages/usecases/delete_message_use_case.h"
#include "domain/messages/usecases/get_message_by_id_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "features/channel_chat/channel_chat_screen.h"
#include "features/chat/chat_screen.h"
#include "features/chat/conversation_drafts.h"
#include "services/paste/paste_capture.h"
#include "support/task_helpers.h"

#include <QTemporaryDir>

#include <QSignalSpy>
#include <QtTest>

// The screen controllers over the real holders and the devserver, without
// a view: what they send, which drafts they keep, what the composer gets.
class TstConversationScreen : public QObject {
    Q_OBJECT
private:
    // Supplies the server and the client that the cubits below work through, so it is created
    // first and released last.
    std::unique_ptr<ConversationRig> rig;
    std::unique_ptr<ChatCubit> chat;
    std::unique_ptr<ChannelChatCubit> channel;
    std::unique_ptr<MessagesCubit> messages;
    std::unique_ptr<MessagesSelectCubit> select;
    std::unique_ptr<DraftsCubit> drafts;

    // Connects what both kinds of screen share. The main cubit is left to the caller because
    // ChatScreen takes a ChatCubit and ChannelChatScreen a ChannelChatCubit.
    template <typename Screen>
    void wire(Screen& screen)
    {
        screen.setMessagesCubit(messages.get());
        screen.setMessagesSelect(select.get());
        screen.setDrafts(drafts.get());
        // Ids are handed to the screens as double, which holds whole numbers exactly up to 2^53.
        screen.setMyUserIdValue(double(rig->demoId));
    }

    // Returns a started direct chat after waiting up to ten seconds for its load. A timeout only
    // logs a warning, because QVERIFY returns without a value and cannot be used in a function
    // that returns one; the test then goes on with an unfinished screen.
    std::unique_ptr<ChatScreen> directScreen(QList<qint64> userIds)
    {
        auto screen = std::make_unique<ChatScreen>();
        wire(*screen);
        screen->setCubit(chat.get());
        screen->setUserIds(userIds);
        // start() comes last so that the cubits and user ids are already in place when the screen
        // restores a draft and loads.
        screen->start();
        if (!QTest::qWaitFor([&] { return screen->loadFinished(); }, 10000))
            qWarning("the direct chat's screen did not finish loading");
        return screen;
    }

    // Returns a started channel screen. An empty topic opens the whole channel, which
    // aWholeChannelHasNoComposer() relies on.
    std::unique_ptr<ChannelChatScreen> channelScreen(const QString& topic)
    {
        auto screen = std::make_unique<ChannelChatScreen>();
        wire(*screen);
        screen->setCubit(channel.get());
        screen->switchTo(double(rig->generalId), topic, 0);
        screen->start();
        // The channel itself is awaited along with the messages, since a send made before it is
        // known leaves the text in the composer, as
        // aChannelSendBeforeTheChannelLoadsKeepsTheText() shows.
        if (!QTest::qWaitFor([&] { return screen->loadFinished() && channel->state().channel.has_value(); }, 10000))
            qWarning("the channel's screen did not finish loading");
        return screen;
    }

    // Saves through the same DraftsCubit the screens read, so a screen started afterwards finds
    // the draft there without another load.
    void storeDraft(DraftEntity draft)
    {
        runTask(drafts->saveDraft(CreateDraftsRequestEntity{{draft}}));
    }

    // Without a topic it lists the text of every draft in the cubit, in the cubit's order. An
    // empty string is not the same as no topic: it selects only drafts whose topic is empty.
    QStringList draftTexts(std::optional<QString> topic = std::nullopt) const
    {
        QStringList texts;
        for (const DraftEntity& draft : drafts->state().drafts) {
            if (!topic || draft.topic == *topic)
                texts << draft.content;
        }
        return texts;
    }

    // Looks only in the general channel, so a draft saved under another channel with the same
    // topic is not found.
    std::optional<DraftEntity> draftOfTopic(const QString& topic) const
    {
        return drafts->getDraftForChat(rig->generalId, topic);
    }

    // What the holder keeps once its uploads end: "name image|file" per
    // upload, sorted.
    static QStringList uploadsOf(const ChatCubit& holder)
    {
        // Entries that hold another alternative of the variant, such as an upload still running,
        // are left out, so calling this too early gives a shorter list instead of an error.
        QStringList kept;
        for (const ComposerUpload& upload : holder.state().uploadedFiles) {
            if (const auto* done = std::get_if<UploadedFileEntity>(&upload))
                kept << done->filename + (done->type == UploadFileType::Image ? QStringLiteral(" image") : QStringLiteral(" file"));
        }
        // Makes the result independent of the order of the uploads; the expected lists in the data
        // tables are therefore written in sorted order.
        kept.sort();
        return kept;
    }

    // Also true for an empty list. Tests that expect uploads first wait for the list to fill, or
    // this would succeed before the first upload had begun.
    static bool uploadsEnded(const ChatCubit& holder)
    {
        for (const ComposerUpload& upload : holder.state().uploadedFiles) {
            if (std::holds_alternative<UploadingFileEntity>(upload))
                return false;
        }
        return true;
    }

    // Reads the raw text from the server's own store and not from a cubit, so it proves what
    // arrived. It takes the newest message whoever sent it, and gives a null string when there is
    // none.
    QString lastSentContent() const
    {
        const auto& all = rig->server().organization().chat.messages();
        return all.isEmpty() ? QString() : all.constLast().raw;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so drafts, selections and
    // uploads never carry over from one row to the next.
    void init()
    {
        rig = std::make_unique<ConversationRig>();
        chat = rig->makeChatCubit();
        channel = rig->makeChannelChatCubit();
        auto users = std::make_shared<UsersRemoteDataSourceImpl>(rig->client);
        auto repo = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(rig->client), users);
        messages = std::make_unique<MessagesCubit>(
            std::make_shared<GetMessagesUseCase>(repo), std::make_shared<AddEmojiReactionUseCase>(repo),
            std::make_shared<RemoveEmojiReactionUseCase>(repo), std::make_shared<UpdateMessagesFlagsUseCase>(repo),
            std::make_shared<DeleteMessageUseCase>(repo), std::make_shared<GetMessageByIdUseCase>(repo));
        select = std::make_unique<MessagesSelectCubit>();
        auto draftsRepo = std::make_shared<DraftsRepositoryImpl>(std::make_shared<DraftsRemoteDataSourceImpl>(rig->client));
        drafts = std::make_unique<DraftsCubit>(
            std::make_shared<CreateDraftsUseCase>(draftsRepo), std::make_shared<GetDraftsUseCase>(draftsRepo),
            std::make_shared<DeleteDraftUseCase>(draftsRepo), std::make_shared<EditDraftUseCase>(draftsRepo));
        // Brings the drafts cubit to a loaded state before any screen exists.
        runTask(drafts->getDrafts());
    }

    // Runs after each test or row, including failed ones. The cubits go in the reverse order of
    // their creation and the rig last, so none of them outlives the server and client it uses.
    void cleanup()
    {
        drafts.reset();
        select.reset();
        messages.reset();
        channel.reset();
        chat.reset();
        rig.reset();
    }

    // ---- drafts when the screen is left

    void leavingStoresTheDraftByItsRule_data()
    {
        QTest::addColumn<QString>("stored");  // "" for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("expected");
        // Three spaces count as typed text: only a truly empty composer saves nothing.
        QTest::newRow("spaces only are saved") << "" << "   " << false << QStringList{"   "};
        QTest::newRow("nothing typed, nothing saved") << "" << "" << false << QStringList{};
        // The typed text is empty as in the row above, but here a stored draft exists, and leaving
        // has to remove it.
        QTest::newRow("a restored draft cleared is deleted") << "kept" << "" << false << QStringList{};
        QTest::newRow("a restored draft changed is updated") << "kept" << "changed" << false << QStringList{"changed"};
        QTest::newRow("edit mode stores nothing") << "" << "typed" << true << QStringList{};
    }
    // Compares the whole draft list after leaving, so duplicates show as well. With "kept" stored
    // and "changed" typed, the list must be exactly "changed": the old draft was replaced and no
    // second one was added beside it.
    void leavingStoresTheDraftByItsRule()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, editing);
        QFETCH(QStringList, expected);
        // Gives editLastMessage() a message of the user's own to open; the rows that do not edit
        // are unaffected by it.
        const qint64 own = rig->postDirect(rig->demoId, {rig->annId}, QStringLiteral("mine"));
        Q_UNUSED(own);
        if (!stored.isEmpty())
            storeDraft(ConversationDrafts::direct({rig->annId}, stored));
        auto screen = directScreen({rig->annId});
        QCOMPARE(screen->isDraftRestored(), !stored.isEmpty());
        QCOMPARE(screen->currentText(), stored);
        // Edit mode has to be reached before the text is set, because entering it fills the
        // composer with the message's own text and would overwrite "typed".
        if (editing) {
            screen->editLastMessage();
            QTRY_VERIFY(screen->isEditMode());
        }
        screen->setCurrentText(typed);
        screen->aboutToLeave();
        QTRY_COMPARE(draftTexts(), expected);
        // Once only: a second call changes nothing.
        screen->aboutToLeave();
        // When no draft was there and none is expected, the poll above succeeds at once. This
        // pause gives an unwanted or second save time to show before the list is compared again.
        QTest::qWait(50);
        QCOMPARE(draftTexts(), expected);
    }

    // Keys that reach the composer before the screen starts are the user's
    // too: the restored draft goes in front of them, nothing is replaced.
    void textTypedBeforeTheStartStaysAfterTheDraft()
    {
        storeDraft(ConversationDrafts::direct({rig->annId}, QStringLiteral("the draft")));
        // Built by hand instead of with directScreen(), because the text has to be set between
        // choosing the users and start().
        auto screen = std::make_unique<ChatScreen>();
        wire(*screen);
        screen->setCubit(chat.get());
        screen->setUserIds({rig->annId});
        screen->setCurrentText(QStringLiteral("O"));
        QSignalSpy composer(screen.get(), &ConversationScreen::composerTextRequested);
        screen->start();
        // Checked without waiting: the draft is already in the cubit, so start() joins it with the
        // typed text right away, as "the draft", a line break and "O".
        QCOMPARE(screen->currentText(), QStringLiteral("the draft\nO"));
        // The last emission counts, since that is the text the composer is left with.
        QCOMPARE(composer.last().first().toString(), QStringLiteral("the draft\nO"));
        QVERIFY(screen->isDraftRestored());
    }

    void topicSwitchSavesTheOldAndRestoresTheNew()
    {
        storeDraft(ConversationDrafts::channel(rig->generalId, QStringLiteral("A"), QStringLiteral("draft of A")));
        auto screen = channelScreen(QStringLiteral("A"));
        QCOMPARE(screen->currentText(), QStringLiteral("draft of A"));
        QVERIFY(screen->isDraftRestored());
        // Turns selection on so that the switch has a mode to end; it is checked to be off further
        // down.
        select->setSelectMode(true, MessageEntity{});
        QSignalSpy composer(screen.get(), &ConversationScreen::composerTextRequested);

        screen->switchTo(double(rig->generalId), QStringLiteral("B"), 0);
        // The first thing the composer hears after the switch is an empty text, so the draft of A
        // does not stay visible in B.
        QCOMPARE(composer.first().first().toString(), QString());
        QCOMPARE(screen->currentText(), QString());
        QVERIFY(!select->state().isSelectMode);
        QVERIFY(!screen->isDraftRestored());
        // The screen's own text changes inside switchTo(), but the cubit's topic may follow later
        // and is polled.
        QTRY_COMPARE(channel->topicName(), QStringLiteral("B"));

        screen->setCurrentText(QStringLiteral("typed in B"));
        screen->aboutToLeave();
        QTRY_VERIFY(draftOfTopic(QStringLiteral("B")).has_value());
        QCOMPARE(draftOfTopic(QStringLiteral("B"))->content, QStringLiteral("typed in B"));
        // Saving B must leave A's draft as it was, since drafts are kept per topic.
        QCOMPARE(draftOfTopic(QStringLiteral("A"))->content, QStringLiteral("draft of A"));
    }

    void topicSwitchSavesTypedTextAndRestoresOnReturn()
    {
        auto screen = channelScreen(QStringLiteral("A"));
        screen->setCurrentText(QStringLiteral("half a thought"));
        screen->switchTo(double(rig->generalId), QStringLiteral("B"), 0);
        // Waits until the save of A has reached the cubit. The switch back restores from there at
        // once, so returning earlier could find nothing to restore.
        QTRY_VERIFY(draftOfTopic(QStringLiteral("A")).has_value());
        screen->switchTo(double(rig->generalId), QStringLiteral("A"), 0);
        QCOMPARE(screen->currentText(), QStringLiteral("half a thought"));
        QVERIFY(screen->isDraftRestored());
    }

    void channelSwitchSavesTheOldChannelsText()
    {
        // The channel is added directly to the server's data, and only its id is kept.
        const qint64 other = rig->server().organization().chat.addChannel(QStringLiteral("other")).id;
        storeDraft(ConversationDrafts::channel(other, QStringLiteral("T"), QStringLiteral("other's draft")));
        auto screen = channelScreen(QStringLiteral("A"));
        screen->setCurrentText(QStringLiteral("left in general"));
        screen->switchTo(double(other), QStringLiteral("T"), 0);
        // draftOfTopic() searches the general channel, so a hit proves the text was saved under
        // the channel being left and not under the one being opened.
        QTRY_VERIFY(draftOfTopic(QStringLiteral("A")).has_value());
        QCOMPARE(draftOfTopic(QStringLiteral("A"))->content, QStringLiteral("left in general"));
        QCOMPARE(screen->currentText(), QStringLiteral("other's draft"));
        QTRY_COMPARE(channel->channelName(), QStringLiteral("other"));
    }

    // A whole channel has no composer: no topic's draft is put into it,
    // nothing typed is kept, and leaving stores nothing.
    void aWholeChannelHasNoComposer()
    {
        storeDraft(ConversationDrafts::channel(rig->generalId, QStringLiteral("Z"), QStringLiteral("from Z")));
        auto screen = channelScreen(QString());
        QCOMPARE(screen->currentText(), QString());
        QVERIFY(!screen->isDraftRestored());
        screen->setCurrentText(QStringLiteral("typed into nothing"));
        QCOMPARE(screen->currentText(), QString());
        screen->aboutToLeave();
        // The expected outcome is that nothing changes, which cannot be polled for, so a fixed
        // time is given for a wrong save to appear.
        QTest::qWait(300);
        QCOMPARE(draftOfTopic(QStringLiteral("Z"))->content, QStringLiteral("from Z"));
        // A text saved by mistake for the whole channel would be found under the empty topic.
        QVERIFY(!draftOfTopic(QString()).has_value());
    }

    // ---- sending

    void sendPutsWaitingBlocksFirstAndClearsThem()
    {
        auto screen = directScreen({rig->annId});
        // A message made up in memory: the quote is built from its sender name and content, and
        // nothing with this id was posted to the server by the test.
        MessageEntity quoted;
        quoted.id = 5;
        quoted.senderFullName = QStringLiteral("Bob");
        quoted.content = QStringLiteral("earlier");
        select->setForwardMessages({quoted});
        screen->setCurrentText(QStringLiteral("my answer"));
        screen->send();
        // The composer is emptied as soon as send() is called, before the server has answered.
        QCOMPARE(screen->currentText(), QString());
        QTRY_COMPARE(select->state().selectedMessages.size(), 0);
        // The waiting message turns into a line naming its sender and a fenced quote, and the
        // typed text follows on its own line. The server's store is read without polling, so this
        // depends on the waiting list being cleared only after the message has arrived.
        QCOMPARE(lastSentContent(), QStringLiteral("@_**Bob**\n```quote\nearlier\n```\nmy answer"));
    }

    void aRefusedSendGivesTheTextBackAndShowsTheServersMessage()
    {
        auto screen = directScreen({rig->annId});
        QSignalSpy errors(screen.get(), &ConversationScreen::errorShown);
        QSignalSpy composer(screen.get(), &ConversationScreen::composerTextRequested);
        // Armed only after the screen has loaded, so that no request of the load can use up the
        // single failure.
        rig->server().failNext(QStringLiteral("/messages"), 1, 400,
                               QJsonObject{{"result", "error"}, {"msg", "Not allowed here"}, {"code", "BAD_REQUEST"}});
        screen->setCurrentText(QStringLiteral("important"));
        screen->send();
        QCOMPARE(screen->currentText(), QString());
        // Typed while the refused request is still under way, so the returned text meets a
        // composer that is no longer empty.
        screen->setCurrentText(QStringLiteral("more"));
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Not allowed here"));
        // The returned text goes in front and the newer text follows after a line break, so
        // neither is lost.
        QCOMPARE(screen->currentText(), QStringLiteral("important\nmore"));
        QCOMPARE(composer.last().first().toString(), QStringLiteral("important\nmore"));
    }

    void aChannelSendBeforeTheChannelLoadsKeepsTheText()
    {
        // This screen has a topic but is given no channel and never started, so send() has nowhere
        // to send to and must leave the text alone.
        ChannelChatScreen screen;
        wire(screen);
        screen.setCubit(channel.get());
        screen.setTopicNameValue(QStringLiteral("A"));
        screen.setCurrentText(QStringLiteral("too early"));
        screen.send();
        QCOMPARE(screen.currentText(), QStringLiteral("too early"));
    }

    // ---- editing

    void upEditsTheLastOwnMessageAndARefusedSaveStays()
    {
        // Two own messages followed by one from the other person: editing has to pass over the
        // newest message and also not settle for the first own one.
        rig->postDirect(rig->demoId, {rig->annId}, QStringLiteral("first"));
        const qint64 lastOwn = rig->postDirect(rig->demoId, {rig->annId},
                        QStringLiteral("[a.png](/user_uploads/1/ab/a.png)\nlast own\n\n\ntext"));
        rig->postDirect(rig->annId, {rig->demoId}, QStringLiteral("from Ann"));
        auto screen = directScreen({rig->annId});
        // All three messages must be loaded before editLastMessage() picks among them.
        QTRY_COMPARE(chat->state().messages.size(), 3);
        screen->editLastMessage();
        QTRY_VERIFY(screen->isEditMode());
        // The raw text without its upload link; typed blank lines survive.
        QCOMPARE(screen->currentText(), QStringLiteral("last own\n\n\ntext"));
        // The link taken out of the text is kept as an attachment of the edit, so it is not lost
        // from the message.
        QCOMPARE(chat->state().editingAttachments.size(), 1);

        QSignalSpy errors(screen.get(), &ConversationScreen::errorShown);
        // The path carries the message's id, so the failure applies to the edit of that message,
        // and only once.
        rig->server().failNext(QStringLiteral("/messages/%1").arg(lastOwn), 1, 400,
                               QJsonObject{{"result", "error"}, {"msg", "Too late to edit"}, {"code", "BAD_REQUEST"}});
        screen->setCurrentText(QStringLiteral("changed"));
        screen->submitEdit();
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Too late to edit"));
        QVERIFY(screen->isEditMode());
        QCOMPARE(screen->currentText(), QStringLiteral("changed"));

        // The same call now succeeds without retyping, since the refusal left both edit mode and
        // the text "changed" in place.
        screen->submitEdit();
        QTRY_VERIFY(!screen->isEditMode());
        QCOMPARE(screen->currentText(), QString());
    }

    void replyWithoutQuoteWaitsWithQuoteInsertsAtCaret()
    {
        const qint64 id = rig->postDirect(rig->annId, {rig->demoId}, QStringLiteral("quoted text"));
        auto screen = directScreen({rig->annId});
        // An empty selection means the whole message: it joins the waiting messages and is not
        // inserted into the text.
        screen->quote(double(id), QString());
        QTRY_COMPARE(select->state().selectedMessages.size(), 1);
        QCOMPARE(select->state().selectedMessages.first().id, id);

        QSignalSpy inserts(screen.get(), &ConversationScreen::insertRequested);
        screen->setCurrentText(QStringLiteral("typed"));
        screen->quote(double(id), QStringLiteral("text"));
        QTRY_COMPARE(inserts.size(), 1);
        // Only the selected word "text" is quoted, not the full "quoted text". The check uses
        // contains() because the inserted piece may have more around the fence.
        QVERIFY(inserts.first().first().toString().contains(QStringLiteral("```quote\ntext\n```")));
        // Inserting at the caret is left to whoever receives the signal. No view is attached here,
        // so the screen's text stays as typed.
        QCOMPARE(screen->currentText(), QStringLiteral("typed"));
    }

    // ---- paste and drop

    // Images and other files go to their own uploads; a path that cannot be
    // read is named as failed and the rest still go.
    void dropSortsImagesFromFiles_data()
    {
        QTest::addColumn<QStringList>("dropped");  // "missing/" in front: not on disk
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("errorName");
        QTest::newRow("an image and a PDF") << QStringList{"photo.png", "spec.pdf"}
                                            << QStringList{"photo.png image", "spec.pdf file"} << QString();
        QTest::newRow("files only") << QStringList{"notes.txt", "spec.pdf"}
                                    << QStringList{"notes.txt file", "spec.pdf file"} << QString();
        // The image extension is recognised whatever its case.
        QTest::newRow("an upper-case image extension") << QStringList{"SHOT.JPG"} << QStringList{"SHOT.JPG image"}
                                                       << QString();
        // The expected error carries the bare file name "gone.png", without the directory in front
        // of it.
        QTest::newRow("an unreadable image beside a file") << QStringList{"missing/gone.png", "notes.txt"}
                                                           << QStringList{"notes.txt file"} << "gone.png";
        QTest::newRow("an unreadable file beside an image") << QStringList{"missing/gone.pdf", "photo.png"}
                                                            << QStringList{"photo.png image"} << "gone.pdf";
    }
    void dropSortsImagesFromFiles()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, kept);
        QFETCH(QString, errorName);
        // The files vanish with this object, so it has to last until the uploads have ended.
        QTemporaryDir dir;
        QList<QUrl> urls;
        for (const QString& name : dropped) {
            const QString path = dir.filePath(name);
            // The directory "missing" is never created, so such a path names nothing on disk.
            if (!name.startsWith(QLatin1String("missing/"))) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // The bytes are not a real picture, so the sorting tested here depends on the
                // name. The file is closed at the end of this block, which writes it out before
                // the drop.
                file.write("bytes of " + name.toUtf8());
            }
            urls << QUrl::fromLocalFile(path);
        }
        auto screen = directScreen({rig->annId});
        // The holder names a failed upload in one state only: the next emit clears it.
        QStringList named;
        connect(screen.get(), &ConversationScreen::holderStateChanged, this, [&] {
            if (!screen->uploadFileErrorName().isEmpty())
                named << screen->uploadFileErrorName();
        });
        QSignalSpy focus(screen.get(), &ConversationScreen::focusRequested);
        // Put in the state of a drag hovering over the screen, so that the later check shows
        // drop() ends it.
        screen->setDropOver(true);
        screen->drop(urls);
        QVERIFY(!screen->isDropOver());
        QCOMPARE(focus.size(), 1);
        QTRY_VERIFY(!chat->state().uploadedFiles.isEmpty());
        QTRY_VERIFY(uploadsEnded(*chat));
        QTRY_COMPARE(uploadsOf(*chat), kept);
        // An exact match: readable files must name no error, and the unreadable one must be named
        // a single time.
        QTRY_COMPARE(named, errorName.isEmpty() ? QStringList{} : QStringList{errorName});
    }

    // A pasted text goes in at the caret; a pasted image or document is
    // uploaded by its file name's kind; nothing usable does nothing.
    void capturedPasteGoesWhereItsKindSays_data()
    {
        // The kind travels as an int, which the test table can store without registering the enum,
        // and is cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");  // a file on disk for a document
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("text") << int(PasteCapture::Kind::text) << QString() << "pasted words" << QStringList{};
        QTest::newRow("image bytes") << int(PasteCapture::Kind::image) << "pasted.png" << QString()
                                     << QStringList{"pasted.png image"};
        QTest::newRow("a document") << int(PasteCapture::Kind::document) << "report.pdf" << QString()
                                    << QStringList{"report.pdf file"};
        // Captured as a document, but its .jpeg name sends it to the image uploads.
        QTest::newRow("a document that is an image") << int(PasteCapture::Kind::document) << "scan.jpeg" << QString()
                                                     << QStringList{"scan.jpeg image"};
        QTest::newRow("nothing") << int(PasteCapture::Kind::none) << QString() << QString() << QStringList{};
    }
    void capturedPasteGoesWhereItsKindSays()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, inserted);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        PasteCapture capture;
        capture.kind = PasteCapture::Kind(kind);
        if (capture.kind == PasteCapture::Kind::text) {
            capture.text = inserted;
        } else if (capture.kind == PasteCapture::Kind::image) {
            // A pasted image exists only in memory, so its name, bytes and size are filled in by
            // hand instead of being read from a path.
            capture.file.name = name;
            capture.file.contents = QByteArray("png bytes");
            capture.file.size = capture.file.contents->size();
        } else if (capture.kind == PasteCapture::Kind::document) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("document bytes");
            // Closed before fromPath() looks at it, so the buffered bytes are on disk by then.
            file.close();
            capture.file = PickedFile::fromPath(file.fileName());
        }
        auto screen = directScreen({rig->annId});
        QSignalSpy inserts(screen.get(), &ConversationScreen::insertRequested);
        screen->handleCaptured(capture);
        // Rows without uploads skip this wait, as their list stays empty and it would run into its
        // timeout.
        if (!kept.isEmpty())
            QTRY_VERIFY(!chat->state().uploadedFiles.isEmpty());
        QTRY_VERIFY(uploadsEnded(*chat));
        QTRY_COMPARE(uploadsOf(*chat), kept);
        // Text asks for one insertion; uploads and an empty capture ask for none.
        QCOMPARE(inserts.size(), inserted.isEmpty() ? 0 : 1);
        if (!inserted.isEmpty())
            QCOMPARE(inserts.first().first().toString(), inserted);
        QCOMPARE(screen->currentText(), QString());
        QCOMPARE(screen->uploadFileError(), QString());
    }

    // Escape ends the selection and forgets it: nothing waits to be forwarded.
    void escapeInSelectionForgetsTheSelection()
    {
        auto screen = directScreen({rig->annId});
        MessageEntity picked;
        picked.id = 9;
        select->setSelectMode(true, picked);
        screen->escape();
        QVERIFY(!select->state().isSelectMode);
        // Leaving the mode is not enough: messages still held here would go out as quotes in front
        // of the next send.
        QCOMPARE(select->state().selectedMessages.size(), 0);
    }
};

// Starts a QCoreApplication: the tests need an event loop for network replies and polling, but no
// windows.
QTEST_GUILESS_MAIN(TstConversationScreen)
#include "tst_conversation_screen.moc"
