/*
 * Drives the conversation holders through a ConversationRig, which supplies a scripted server, an
 * event hub and one or more organizations. Tests call a holder, let its coroutines and timers run,
 * then compare its state with the requests the server logged. The areas are message content and
 * edits, batched read marks, uploads with cancel and failure, mention ranking, and hub events.
 * Much of it depends on order: delays and failures are set before the call they affect, and
 * several checks are made before the event loop runs again.
 */
#include "conversation_rig.h"

#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "core/http_adapters/http_cancel_token.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace conversation_events;
using namespace std::chrono_literals;

namespace {

// Keeps the list order, so a comparison with the result checks the sequence of messages as well as
// their presence.
QList<qint64> idsOf(const QList<MessageEntity>& messages)
{
    QList<qint64> ids;
    for (const MessageEntity& message : messages)
        ids.append(message.id);
    return ids;
}

// The first field stays empty and the content travels in the bytes, so upload tests need no file
// on disk. The size is taken from the same bytes and can't disagree with them.
PickedFile memoryFile(const QString& name, const QByteArray& bytes)
{
    return PickedFile{std::nullopt, name, bytes.size(), bytes};
}

// Counts POST requests alone, so a request to the upload path with another method doesn't pass for
// an upload.
int uploadsOf(DevServer& server)
{
    int count = 0;
    for (const DevServer::LoggedRequest& request : server.requestsTo(QStringLiteral("/user_uploads"))) {
        if (request.method == "POST")
            ++count;
    }
    return count;
}

// Gives null both for an index past the end and for an entry that is no longer uploading, so one
// check covers both. The pointer leads into the given state: use it before that state changes.
const UploadingFileEntity* sending(const ChatCommonState& state, qsizetype index)
{
    return index < state.uploadedFiles.size() ? std::get_if<UploadingFileEntity>(&state.uploadedFiles[index]) : nullptr;
}

// Uploads that run to their end whatever the caller cancels: the reply of a
// transfer that finished just before the cancel.
class CancelDeafMessages : public MessagesRepositoryImpl {
public:
    using MessagesRepositoryImpl::MessagesRepositoryImpl;
    // The caller's token is left unnamed and unused. The base gets a fresh token that nobody else
    // holds, so cancelling the caller's one can't stop the transfer.
    QCoro::Task<UploadFileResponseEntity> uploadFile(UploadFileRequestEntity request,
                                                     std::shared_ptr<HttpCancelToken>,
                                                     UploadProgress onProgress) override
    {
        return MessagesRepositoryImpl::uploadFile(std::move(request), std::make_shared<HttpCancelToken>(),
                                                  std::move(onProgress));
    }
};

// A dialog that hands back fixed files and remembers what it was asked.
class FixedPicker : public FilePicker {
public:
    // Records the asked extensions before handing back the files, so tests can tell from the list
    // how often and for what the picker was opened.
    QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(FilePickRequest request) override
    {
        requests.append(request.extensions);
        co_return std::optional<QList<PickedFile>>(files);
    }
    QList<PickedFile> files;
    QList<QStringList> requests;
};

// Both constants have the form the parser accepts as an attachment: a Markdown link whose target
// lies under /user_uploads/. Their addresses are made up, as the tests that use them only handle
// the text.
const QString kUploadA = QStringLiteral("[a.png](/user_uploads/1/aa/a.png)");
const QString kUploadB = QStringLiteral("[notes.txt](/user_uploads/1/bb/notes.txt)");

} // namespace

// Lets a list of attachments be a column of the parseAttachments table.
Q_DECLARE_METATYPE(EditingAttachment)

class TestConversationCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- content ----

    void buildMessageContent_data()
    {
        QTest::addColumn<QString>("editedContent");  // the raw content of a message under edit
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QString>("expected");
        // Blank text without attachments gives an empty message, not a line of spaces.
        QTest::newRow("nothing") << QString() << QStringLiteral("  \n ") << true << QString();
        QTest::newRow("text only, trimmed") << QString() << QStringLiteral("  hi  ") << false << QStringLiteral("hi");
        // Stripping is on, yet the link stays, because it doesn't point to an upload. Trimming
        // touches the ends of the text and not the blank lines inside it.
        QTest::newRow("typed link and blank lines kept")
            << QString() << QStringLiteral("a [l](https://x.y/u)\n\n\nb") << true
            << QStringLiteral("a [l](https://x.y/u)\n\n\nb");
        // Of the edited message only the upload line carries over: "old" is dropped, as the text
        // passed in replaces it, and " new " is trimmed.
        QTest::newRow("attachment lines first") << kUploadA + QStringLiteral("\nold") << QStringLiteral(" new ") << true
                                                << kUploadA + QStringLiteral("\nnew");
        QTest::newRow("equal lines once") << kUploadA + QLatin1Char('\n') + kUploadA << QString() << true << kUploadA;
        // The line is known both as an attachment and from the typed text. Stripping takes it out
        // of the text first, so it appears once.
        QTest::newRow("an attachment line in the text is not repeated")
            << kUploadA << kUploadA + QStringLiteral("\nnew") << true << kUploadA + QStringLiteral("\nnew");
        // The same input with stripping off: the attachment line is put first and the text keeps
        // its own copy, so the line appears twice.
        QTest::newRow("without stripping the text stays whole")
            << kUploadA << kUploadA + QStringLiteral("\nnew") << false
            << kUploadA + QLatin1Char('\n') + kUploadA + QStringLiteral("\nnew");
        QTest::newRow("other links are not attachments")
            << QStringLiteral("[l](https://x.y/a.png)") << QStringLiteral("t") << true << QStringLiteral("t");
    }
    void buildMessageContent()
    {
        QFETCH(QString, editedContent);
        QFETCH(QString, text);
        QFETCH(bool, strip);
        QFETCH(QString, expected);
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        // Loads the attachments of the message under edit into the state, where
        // buildMessageContent then finds them. With an empty string there are none.
        cubit->setUploadedFiles(editedContent);
        QCOMPARE(cubit->buildMessageContent(text, strip), expected);
    }

    void parseAttachments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<EditingAttachment>>("expected");
        // Builds the expected raw form from name and address, as in
        // [README](/user_uploads/3/README), so each row also checks that the parser keeps the link
        // text exactly.
        const auto attachment = [](QString name, QString extension, QString url, UploadFileType type) {
            const QString raw = QLatin1Char('[') + name + QStringLiteral("](") + url + QLatin1Char(')');
            return EditingAttachment{name, extension, url, type, raw};
        };
        // The extension starts after the last dot, so a.b.jpg gives jpg and not b.jpg. The words
        // around the link are ignored.
        QTest::newRow("two dots") << QStringLiteral("x [a.b.jpg](/user_uploads/1/a.b.jpg) y")
                                  << QList{attachment(QStringLiteral("a.b.jpg"), QStringLiteral("jpg"),
                                                      QStringLiteral("/user_uploads/1/a.b.jpg"), UploadFileType::Image)};
        // The type is chosen by the extension as written: PNG in capitals isn't matched as an
        // image, and the extension keeps its capitals.
        QTest::newRow("capitals are a file") << QStringLiteral("[X.PNG](/user_uploads/2/X.PNG)")
                                             << QList{attachment(QStringLiteral("X.PNG"), QStringLiteral("PNG"),
                                                                 QStringLiteral("/user_uploads/2/X.PNG"),
                                                                 UploadFileType::File)};
        // With no dot in the name, the whole name serves as the extension and the type falls back
        // to File.
        QTest::newRow("no dot") << QStringLiteral("[README](/user_uploads/3/README)")
                                << QList{attachment(QStringLiteral("README"), QStringLiteral("README"),
                                                    QStringLiteral("/user_uploads/3/README"), UploadFileType::File)};
        // A full address counts as well when its path is an upload path, and the url field keeps
        // the host.
        QTest::newRow("absolute upload link")
            << QStringLiteral("[c.gif](https://chat.example/user_uploads/4/c.gif)")
            << QList{attachment(QStringLiteral("c.gif"), QStringLiteral("gif"),
                                QStringLiteral("https://chat.example/user_uploads/4/c.gif"), UploadFileType::Image)};
        // An image extension alone is not enough: the target has to be an upload.
        QTest::newRow("a typed link is none") << QStringLiteral("[docs](https://example.com/a.png)")
                                              << QList<EditingAttachment>{};
    }
    void parseAttachments()
    {
        QFETCH(QString, text);
        QFETCH(QList<EditingAttachment>, expected);
        QCOMPARE(ConversationCore::parseAttachments(text), expected);
    }

    // An edit saves back exactly what the message held: its upload lines,
    // a typed link and a code block with blank lines.
    void editSavesBackUnchanged()
    {
        ConversationRig rig;
        // The upload lines stand at the top because saving puts attachments first. With them lower
        // down, the saved text would differ in order even if nothing was lost.
        const QString raw = kUploadA + QLatin1Char('\n') + kUploadB
            + QStringLiteral("\nsee [the plan](https://example.com/plan)\n```\ncode\n\n\nmore\n```\n\n> quoted [x](https://y.z)");
        // Posted by the demo user, so the message under edit is that user's own.
        const qint64 id = rig.postDirect(rig.demoId, {rig.annId}, raw);
        auto cubit = rig.makeChatCubit();
        cubit->setUploadedFiles(raw);
        QCOMPARE(cubit->state().editingAttachments.size(), 2);
        // Yields what the edit field shows, without the upload lines. These wait in
        // editingAttachments, and updateMessage joins the two parts again.
        const QString editText = ConversationCore::editableText(raw);
        QVERIFY(!editText.contains(QLatin1String("/user_uploads/")));
        runTask(cubit->updateMessage(editText, id));
        QCOMPARE(rig.server().organization().chat.message(id)->raw, raw);
        // A finished save also ends the edit: a leftover attachment would otherwise be added to
        // the next message.
        QVERIFY(cubit->state().editingAttachments.isEmpty());
        QVERIFY(!cubit->state().isEdited);
    }

    void removeEditingAttachmentMarksTheEdit()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        cubit->setUploadedFiles(kUploadA + QLatin1Char('\n') + kUploadB);
        cubit->removeEditingAttachment(cubit->state().editingAttachments[0]);
        QCOMPARE(cubit->state().editingAttachments.size(), 1);
        QVERIFY(cubit->state().isEdited);
        // The removed line is gone from the built content too, so what is left in the state is
        // what would be sent.
        QCOMPARE(cubit->buildMessageContent(QStringLiteral("t")), kUploadB + QStringLiteral("\nt"));
        // Cancelling drops both the remaining attachment and the edited mark, so the composer
        // starts clean for the next message.
        cubit->cancelEdit();
        QVERIFY(cubit->state().editingAttachments.isEmpty());
        QVERIFY(!cubit->state().isEdited);
    }

    // ---- read marks ----

    // Ten calls 10 ms apart: one request 50 ms after the last, ids in call
    // order, an id that is not loaded included; a loaded one is read at once.
    void readMarksAreBatched()
    {
        ConversationRig rig;
        const qint64 loaded = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("unread"));
        // The argument is the quiet time in milliseconds that must pass after the last call before
        // a batch leaves.
        auto cubit = rig.makeChatCubit(50);
        runTask(cubit->getInitialData(rig.demoId, 1, {rig.demoId, rig.annId}));
        // One loaded id and the nine from 5001 to 5009 make ten calls.
        QList<qint64> ids{loaded};
        for (qint64 id = 5001; id < 5010; ++id)
            ids.append(id);
        QTimer pacer;
        pacer.setInterval(10);
        qsizetype next = 0;
        QDateTime lastCall;
        // The ten calls span about 90 ms, longer than the 50 ms wait. A timer that was not
        // restarted by each call would fire midway and split the ids into more than one request.
        connect(&pacer, &QTimer::timeout, [&] {
            cubit->scheduleMarkAsReadCommon(ids[next++]);
            // Checked right after the first call, before any request can have left: the local
            // message is marked without waiting for the server.
            if (next == 1)
                QVERIFY(cubit->state().messages[0].flags->contains(QStringLiteral("read")));
            if (next == ids.size()) {
                pacer.stop();
                lastCall = QDateTime::currentDateTimeUtc();
            }
        });
        pacer.start();
        // Keeps the event loop running while it waits, which the pacer, the batch timer and the
        // network all need.
        QTRY_COMPARE(rig.readMarks().size(), 1);
        QCOMPARE(rig.readMarks()[0], ids);
        const QList<DevServer::LoggedRequest> sent = rig.server().requestsTo(QStringLiteral("/messages/flags"));
        QVERIFY(lastCall.isValid());
        // The limit is 40 rather than 50 to leave room for timer and clock rounding. A batch sent
        // at once would still fail it.
        QVERIFY(lastCall.msecsTo(sent[0].arrivedAt) >= 40);
        QVERIFY(cubit->pendingReadMessageIds().isEmpty());
    }

    void idsCollectedInFlightGoToTheNextBatch()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit(20);
        // Holds the first reply back for 300 ms, far longer than the 20 ms batch wait, so id 3
        // falls due while the first request is still open.
        rig.server().delayNext(QStringLiteral("/messages/flags"), 1, 300ms);
        cubit->scheduleMarkAsReadCommon(1);
        cubit->scheduleMarkAsReadCommon(2);
        // The first batch must have reached the server before id 3 is added, or all three ids
        // could go out together.
        QTRY_COMPARE(rig.server().requestsTo(QStringLiteral("/messages/flags")).size(), 1);
        cubit->scheduleMarkAsReadCommon(3);
        QTRY_COMPARE(rig.readMarks().size(), 2);
        QCOMPARE(rig.readMarks(), (QList<QList<qint64>>{{1, 2}, {3}}));
    }

    void closeSendsThePendingBatch_data()
    {
        QTest::addColumn<bool>("holderGoes");
        QTest::newRow("holder kept") << false;
        QTest::newRow("holder gone with its page") << true;
    }

    // The page drops its holder right after closing it: the batch still
    // reaches the server, and its request ends and frees what it made.
    void closeSendsThePendingBatch()
    {
        QFETCH(bool, holderGoes);
        ConversationRig rig;
        // A minute is far longer than the check below waits, so the batch can arrive in time only
        // because close sends it.
        auto cubit = rig.makeChatCubit(60000);
        cubit->scheduleMarkAsReadCommon(7);
        cubit->scheduleMarkAsReadCommon(8);
        cubit->close();
        // No event loop runs between close and this reset, so the holder is destroyed while its
        // request is still open. The request must therefore not depend on the holder being alive.
        if (holderGoes)
            cubit.reset();
        QTRY_COMPARE(rig.readMarks(), (QList<QList<qint64>>{{7, 8}}));
    }

    // A batch goes to the organization its conversation was opened in,
    // whichever is current when it leaves: a switch neither holds it back
    // nor sends it to the other server.
    void readMarksGoToTheirOrganization()
    {
        ConversationRig rig(2);
        auto cubit = rig.makeChatCubit(50);
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        cubit->scheduleMarkAsReadCommon(11);
        cubit->scheduleMarkAsReadCommon(12);
        // Switches within the 50 ms wait, while ids 11 and 12 are still pending for organization
        // 1.
        rig.select(2);
        QTRY_COMPARE(rig.readMarks(1), (QList<QList<qint64>>{{11, 12}}));
        QVERIFY(rig.readMarks(2).isEmpty());
        // Loading again after the switch binds the conversation to organization 2, so id 21 goes
        // there while the count for organization 1 stays at one.
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        cubit->scheduleMarkAsReadCommon(21);
        QTRY_COMPARE(rig.readMarks(2), (QList<QList<qint64>>{{21}}));
        QCOMPARE(rig.readMarks(1).size(), 1);
    }

    // A text sent after a switch still goes to the conversation's own
    // organization: the direct holder and the channel holder alike.
    void sendsGoWhereTheConversationOpened()
    {
        ConversationRig rig(2);
        auto direct = rig.makeChatCubit();
        auto channel = rig.makeChannelChatCubit();
        runTask(direct->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        // Both holders load their conversation while organization 1 is selected; this is what ties
        // their later sends to it.
        runTask(channel->getInitialData(rig.generalId, QStringLiteral("news"), rig.demoId));
        rig.select(2);
        runTask(direct->sendMessage(QStringLiteral("direct, typed in one")));
        runTask(channel->sendMessage(QStringLiteral("topic, typed in one"), rig.generalId, QStringLiteral("news")));
        QVERIFY(rig.storedTexts(1).contains(QStringLiteral("direct, typed in one")));
        // The stored text of a channel message is prefixed with its topic, so this also shows that
        // the topic arrived.
        QVERIFY(rig.storedTexts(1).contains(QStringLiteral("news: topic, typed in one")));
        // Joined into one string so that contains looks for a part of a text. On the list itself
        // it would look for a whole entry and miss the topic prefix.
        QVERIFY(!rig.storedTexts(2).join(QLatin1Char('\n')).contains(QLatin1String("typed in one")));
    }

    // ---- uploads ----

    // Pasted images are listed before any of them reports progress, then
    // become finished attachments in place.
    void pastedImagesAreListedFirst()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        // A QCoro task starts running when it is called and returns at its first real wait. The
        // entries can therefore be checked below before any network event is handled.
        QCoro::Task<void> uploads = cubit->uploadImagesCommon(
            std::nullopt, QList{memoryFile(QStringLiteral("one.png"), QByteArray(3000, 'a')),
                                memoryFile(QStringLiteral("two.png"), QByteArray(2000, 'b'))});
        QCOMPARE(cubit->state().uploadedFiles.size(), 2);
        QVERIFY(sending(cubit->state(), 0) && sending(cubit->state(), 1));
        QCOMPARE(sending(cubit->state(), 0)->bytesSent, 0);
        QCOMPARE(sending(cubit->state(), 1)->filename, QStringLiteral("two.png"));
        // A task can be moved but not copied, so it is handed over for the rest of its run.
        runTask(std::move(uploads));
        QCOMPARE(cubit->state().uploadedFiles.size(), 2);
        // std::get throws if an entry is still an uploading one, so the loop also checks that each
        // has finished.
        for (const ComposerUpload& entry : cubit->state().uploadedFiles)
            QVERIFY(std::get<UploadedFileEntity>(entry).url.startsWith(QLatin1String("/user_uploads/")));
        const QString content = cubit->buildMessageContent(QString());
        QVERIFY(content.startsWith(QLatin1String("[one.png](/user_uploads/")));
        // One line break means two lines: one link for each image and no empty line after them.
        QCOMPARE(content.count(QLatin1Char('\n')), 1);
    }

    void runningUploadAddsNothingAndCancelLeavesNothing()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        // Keeps the reply back for two seconds, so the upload is surely still open when it is
        // cancelled.
        rig.server().delayNext(QStringLiteral("/user_uploads"), 1, 2000ms);
        DebugHookRecorder hook;
        QCoro::Task<void> upload = cubit->uploadFilesCommon(QList{memoryFile(QStringLiteral("a.txt"), "hello")});
        QCOMPARE(cubit->state().uploadedFiles.size(), 1);
        // An upload without an address yet has no link to offer, so the content is the text alone.
        QCOMPARE(cubit->buildMessageContent(QStringLiteral("t")), QStringLiteral("t"));
        // Waits until the request is at the server. Cancelling earlier would test an upload that
        // never left.
        QTRY_COMPARE(uploadsOf(rig.server()), 1);
        cubit->cancelUploadCommon(localIdOf(cubit->state().uploadedFiles[0]));
        QVERIFY(cubit->state().uploadedFiles.isEmpty());
        // The cancelled task has to end quietly: no exception comes out here, and below there is
        // neither an error in the state nor a report to the hook.
        runTask(std::move(upload));
        QVERIFY(cubit->state().uploadedFiles.isEmpty());
        QVERIFY(!cubit->state().uploadFileError);
        QCOMPARE(hook.reports().size(), 0);
    }

    void cancelAfterTheTransferLeavesNothing()
    {
        ConversationRig rig;
        // Uses the rig's own client, so the uploads still go to the server whose delay and log the
        // test reads.
        auto messages = std::make_shared<CancelDeafMessages>(std::make_shared<MessagesDataSourceImpl>(rig.client),
                                                             std::make_shared<UsersRemoteDataSourceImpl>(rig.client));
        auto cubit = rig.makeChatCubit(50, messages);
        rig.server().delayNext(QStringLiteral("/user_uploads"), 1, 300ms);
        QCoro::Task<void> upload = cubit->uploadFilesCommon(QList{memoryFile(QStringLiteral("a.txt"), "hello")});
        QTRY_COMPARE(uploadsOf(rig.server()), 1);
        cubit->cancelUploadCommon(localIdOf(cubit->state().uploadedFiles[0]));
        // Here the upload succeeds after its entry was removed. The late result must not bring the
        // entry back.
        runTask(std::move(upload));
        QVERIFY(cubit->state().uploadedFiles.isEmpty());
        QVERIFY(!cubit->state().uploadFileError);
    }

    // A refusal with the chat server's error body: the entry goes, the
    // message and name show in exactly one state; only the file upload
    // passes the error on.
    void refusedUpload_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");  // the start of the error text
        QTest::newRow("file") << false << 400 << "File too big";
        QTest::newRow("image") << true << 400 << "File too big";
        // No words of the server's: the failure still shows, in ours.
        QTest::newRow("file, bare 500") << false << 500 << "HTTP status 500";
        QTest::newRow("image, bare 500") << true << 500 << "HTTP status 500";
    }
    void refusedUpload()
    {
        QFETCH(bool, image);
        QFETCH(int, status);
        QFETCH(QString, shown);
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        const QJsonObject body{{QStringLiteral("result"), QStringLiteral("error")},
                               {QStringLiteral("msg"), QStringLiteral("File too big")},
                               {QStringLiteral("code"), QStringLiteral("BAD_REQUEST")}};
        if (status == 400)
            rig.server().failNext(QStringLiteral("/user_uploads"), 1, 400, body);
        else
            rig.server().failNext(QStringLiteral("/user_uploads"), 1, status, QJsonObject{{QStringLiteral("result"), QStringLiteral("error")}});
        // Counts emitted states that carry the error. It is compared at the very end, so a state
        // that repeats the error after the popup opens would be counted too.
        int statesWithError = 0;
        connect(cubit.get(), &CubitBase::stateChanged, [&] {
            if (cubit->state().uploadFileError) {
                ++statesWithError;
                QVERIFY2(cubit->state().uploadFileError->startsWith(shown), qPrintable(*cubit->state().uploadFileError));
                QCOMPARE(cubit->state().uploadFileErrorName, std::optional<QString>(QStringLiteral("big.bin")));
            }
        });
        DebugHookRecorder hook;
        // The two ways of reporting differ: the image upload ends normally and leaves one report
        // with the hook, while the file upload throws to its caller.
        if (image) {
            runTask(cubit->uploadImagesCommon(std::nullopt, QList{memoryFile(QStringLiteral("big.bin"), "x")}));
            QCOMPARE(hook.reports().size(), 1);
        } else {
            bool thrown = false;
            try {
                runTask(cubit->uploadFilesCommon(QList{memoryFile(QStringLiteral("big.bin"), "x")}));
            } catch (const HttpException& error) {
                // The status must survive the way up, so that a caller can tell a 400 from a 500.
                thrown = error.status() == status;
            }
            QVERIFY(thrown);
        }
        QVERIFY(cubit->state().uploadedFiles.isEmpty());
        QVERIFY(cubit->state().uploadFileError);
        // Any unrelated state change will do here. The error belongs to a single state, so the
        // next one no longer has it and the message isn't shown twice.
        cubit->setShowMentionPopup(true);
        QVERIFY(!cubit->state().uploadFileError);
        QCOMPARE(statesWithError, 1);
    }

    // Two files of one name dropped together are two attachments, each with
    // its own upload: neither takes the other's place.
    void sameNameFilesUploadBoth()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        runTask(cubit->uploadFilesCommon(
            QList{memoryFile(QStringLiteral("same.txt"), "first"), memoryFile(QStringLiteral("same.txt"), "second")}));
        QCOMPARE(uploadsOf(rig.server()), 2);
        QCOMPARE(cubit->state().uploadedFiles.size(), 2);
        const auto& a = std::get<UploadedFileEntity>(cubit->state().uploadedFiles[0]);
        const auto& b = std::get<UploadedFileEntity>(cubit->state().uploadedFiles[1]);
        // Entries are told apart by their local id. With the name as the key, progress or a cancel
        // for one file would hit the other.
        QVERIFY(a.localId != b.localId);
        QVERIFY(a.url != b.url);
        // Counts the end of the link label, which the address can't match, so each attachment
        // counts once although its address may hold the name too.
        QCOMPARE(cubit->buildMessageContent(QString()).count(QStringLiteral("same.txt](")), 2);
    }

    void imagesAreNotUploadedAsFiles()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        // The file upload skips images, and here the capitals in PHOTO.JPG don't hide one. Just
        // one request reaches the server, for notes.txt.
        runTask(cubit->uploadFilesCommon(
            QList{memoryFile(QStringLiteral("PHOTO.JPG"), "jpg"), memoryFile(QStringLiteral("notes.txt"), "text")}));
        QCOMPARE(uploadsOf(rig.server()), 1);
        QCOMPARE(cubit->state().uploadedFiles.size(), 1);
        QCOMPARE(std::get<UploadedFileEntity>(cubit->state().uploadedFiles[0]).filename, QStringLiteral("notes.txt"));
    }

    // An image handed over by path is named by its last segment, whichever
    // separator wrote it.
    void imageReferenceNamedByLastSegment()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pic.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'p'));
        file.close();
        // The first reference has no bytes, so its content has to come from the file. The second
        // brings its own bytes, so its Windows path never has to exist on the machine running the
        // test.
        runTask(cubit->uploadImagesCommon(QList{ImageFileReference{path, std::nullopt},
                                                ImageFileReference{QStringLiteral("C:\\pics\\win.png"),
                                                                   QByteArray("bytes")}}));
        QCOMPARE(cubit->state().uploadedFiles.size(), 2);
        QCOMPARE(std::get<UploadedFileEntity>(cubit->state().uploadedFiles[0]).filename, QStringLiteral("pic.png"));
        QCOMPARE(std::get<UploadedFileEntity>(cubit->state().uploadedFiles[1]).filename, QStringLiteral("win.png"));
    }

    // Without dropped files the pickers choose: images through the image
    // picker, other files through the file picker without the images.
    void pickers()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        QTemporaryDir dir;
        QList<PickedFile> files;
        // Writes real files, since fromPath is given a path and no content. Each holds its own
        // name as text.
        for (const QString name : {QStringLiteral("pic.png"), QStringLiteral("notes.txt")}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            file.close();
            files.append(PickedFile::fromPath(dir.filePath(name)));
        }
        auto picker = std::make_shared<FixedPicker>();
        picker->files = files;
        // The picker exists but is not set on the holder yet, so the call ends without an upload
        // and records no request.
        runTask(cubit->uploadFilesCommon());
        QVERIFY(cubit->state().uploadedFiles.isEmpty());  // no picker yet: nothing asked
        cubit->setFilePicker(picker);
        // The picker hands back both files whatever it was asked for, so the holder itself must
        // drop pic.png.
        runTask(cubit->uploadFilesCommon());
        QCOMPARE(cubit->state().uploadedFiles.size(), 1);
        QCOMPARE(std::get<UploadedFileEntity>(cubit->state().uploadedFiles[0]).filename, QStringLiteral("notes.txt"));
        // Narrowed to the image, since this picker doesn't filter and would hand notes.txt to the
        // image upload as well.
        picker->files = {files[0]};
        runTask(cubit->uploadImagesCommon());
        QCOMPARE(cubit->state().uploadedFiles.size(), 2);
        const auto& image = std::get<UploadedFileEntity>(cubit->state().uploadedFiles[1]);
        QCOMPARE(image.filename, QStringLiteral("pic.png"));
        QCOMPARE(image.type, UploadFileType::Image);
        // Index 1 is the image request: index 0 came from the file upload, and the call made
        // without a picker added nothing.
        QVERIFY(picker->requests[1].contains(QStringLiteral("png")));
    }

    // Switching organization cancels running uploads and clears the
    // composer: no upload link of one organization reaches another.
    void switchCancelsUploads()
    {
        ConversationRig rig(2);
        auto cubit = rig.makeChatCubit();
        rig.server(1).delayNext(QStringLiteral("/user_uploads"), 1, 1500ms);
        runTask(cubit->uploadFilesCommon(QList{memoryFile(QStringLiteral("done.txt"), "ok")}));
        cubit->setUploadedFiles(kUploadA);
        // Started but not awaited. No event loop runs before the switch, so this upload is still
        // open then, next to the finished done.txt.
        QCoro::Task<void> running = cubit->uploadFilesCommon(QList{memoryFile(QStringLiteral("slow.txt"), "slow")});
        QCOMPARE(cubit->state().uploadedFiles.size(), 2);
        rig.select(2);
        // Checked before the open task gets to run again: the switch itself empties the list and
        // doesn't wait for the uploads to end.
        QVERIFY(cubit->state().uploadedFiles.isEmpty());
        QVERIFY(cubit->state().editingAttachments.isEmpty());
        // Lets the cancelled upload finish, to show that its end adds nothing to the composer of
        // the new organization.
        runTask(std::move(running));
        QVERIFY(cubit->state().uploadedFiles.isEmpty());
        QCOMPARE(cubit->buildMessageContent(QStringLiteral("t")), QStringLiteral("t"));
    }

    // ---- mentions ----

    // Members first in member order, then the others; the user list is
    // fetched once per organization.
    void mentions()
    {
        ConversationRig rig(2);
        auto cubit = rig.makeChatCubit();
        // Cid is put before the demo user on purpose, so that member order can't be confused with
        // the order of the user list.
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.cidId, rig.demoId}));
        runTask(cubit->getMentionSuggestions(QString()));
        QVERIFY(cubit->state().filteredSuggestedMentions.isEmpty());  // the popup is closed
        cubit->setShowMentionPopup(true);
        // An empty query filters nobody out: the two members come first and the organization's two
        // other users follow.
        runTask(cubit->getMentionSuggestions(QString()));
        QList<qint64> order;
        for (const UserEntity& user : cubit->state().filteredSuggestedMentions)
            order.append(user.userId);
        QCOMPARE(order.mid(0, 2), (QList<qint64>{rig.cidId, rig.demoId}));
        QCOMPARE(order.size(), 4);
        // Capitals in the query still find Bob, so matching ignores case.
        runTask(cubit->getMentionSuggestions(QStringLiteral("BO")));
        QCOMPARE(cubit->state().filteredSuggestedMentions.size(), 1);
        QCOMPARE(cubit->state().filteredSuggestedMentions[0].userId, rig.bobId);
        QVERIFY(!cubit->state().isSuggestionsPending);
        // Several lookups have run by now, yet the list was fetched once; later queries filter the
        // copy already held.
        QCOMPARE(rig.server(1).requestsTo(QStringLiteral("/users")).size(), 1);

        rig.select(2);
        // Users of the old organization must be gone at once, or they could be offered as mentions
        // in the new one.
        QVERIFY(cubit->state().suggestedMentions.isEmpty());
        runTask(cubit->getMentionSuggestions(QStringLiteral("ann")));
        // The second identical lookup must be served from the list the first one fetched, so the
        // count for organization 2 stays at one.
        runTask(cubit->getMentionSuggestions(QStringLiteral("ann")));
        QCOMPARE(rig.server(2).requestsTo(QStringLiteral("/users")).size(), 1);
        QCOMPARE(rig.server(1).requestsTo(QStringLiteral("/users")).size(), 1);
    }

    // Members keep their order and come first; the others follow by how
    // their name answers the query: from its start, from a word's, inside.
    void mentionRanking_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("members");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("expected");
        const QStringList plain{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                QStringLiteral("E")};
        // With an empty query nobody is ranked by name: members 4 and 2 lead in their given order,
        // then 1, 3 and 5 as listed.
        QTest::newRow("members first, the rest as found")
            << plain << QList<qint64>{4, 2} << QString() << QList<qint64>{4, 2, 1, 3, 5};
        const QStringList people{QStringLiteral("Мария Иванова"), QStringLiteral("Иван Анохин"),
                                 QStringLiteral("Анна Смирнова"), QStringLiteral("Дина Ланская")};
        // User 3 starts with the query, user 2 has it at the start of the second word, and users 1
        // and 4 have it inside a word. The last two tie and keep their list order, which gives 3,
        // 2, 1, 4.
        QTest::newRow("name start, word start, inside")
            << people << QList<qint64>{} << QStringLiteral("ан") << QList<qint64>{3, 2, 1, 4};
        // User 4 matches only inside a word but is a member, so it passes user 3, whose name
        // starts with the query. The rest rank as before.
        QTest::newRow("a member before a closer match")
            << people << QList<qint64>{4} << QStringLiteral("Ан") << QList<qint64>{4, 3, 2, 1};
        // User 3 would outrank user 1 by name, but both are members, and among members the given
        // order decides.
        QTest::newRow("members keep their own order")
            << people << QList<qint64>{1, 3} << QStringLiteral("ан") << QList<qint64>{1, 3, 2, 4};
    }
    void mentionRanking()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, members);
        QFETCH(QString, query);
        QFETCH(QList<qint64>, expected);
        QList<UserEntity> users;
        // Ids are positions counted from 1, so the numbers in the table can be read off the name
        // list.
        for (qsizetype i = 0; i < names.size(); ++i) {
            UserEntity entity;
            entity.userId = i + 1;
            entity.fullName = names[i];
            users.append(entity);
        }
        QList<qint64> ids;
        for (const UserEntity& entity : ConversationCore::rankMentions(users, members, query))
            ids.append(entity.userId);
        QCOMPARE(ids, expected);
    }

    // ---- events ----

    // Which events change the open conversation: only those of the selected
    // organization, and (but for typing and new messages) only for a
    // loaded message.
    void eventTable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("changes");
        // Six kinds, loaded or not, selected or not: 24 rows, each with its expected outcome
        // worked out below.
        for (const char* kind : {"edit", "delete", "reaction", "flags", "typing", "message"}) {
            for (const bool loaded : {true, false}) {
                for (const bool selected : {true, false}) {
                    const QString name = QString::fromLatin1(kind);
                    // The general rule, for edit, delete, reaction and flags. The two exceptions
                    // follow.
                    bool changes = selected && loaded;
                    // Typing concerns the conversation and no single message, so whether the id is
                    // loaded plays no part.
                    if (name == QLatin1String("typing"))
                        changes = selected;
                    // A new message reverses the rule: an id already in the list is a repeat and
                    // must change nothing, while an unknown id is added.
                    if (name == QLatin1String("message"))
                        changes = selected && !loaded;
                    QTest::addRow("%s, %s, %s", kind, loaded ? "loaded" : "not loaded",
                                  selected ? "selected" : "other organization")
                        << name << loaded << selected << changes;
                }
            }
        }
    }
    void eventTable()
    {
        QFETCH(QString, kind);
        QFETCH(bool, loaded);
        QFETCH(bool, selected);
        QFETCH(bool, changes);
        ConversationRig rig;
        const qint64 present = rig.postDirect(rig.annId, {rig.demoId}, QStringLiteral("hello"));
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        const qint64 id = loaded ? present : 777777;
        const qint64 organization = selected ? 1 : 2;
        // A copy taken before the event, so the later comparison covers the whole state and not
        // just the messages.
        const ChatState before = cubit->state();
        // Attached after loading, so that it counts the event's own emissions and not those of
        // getInitialData.
        QSignalSpy emitted(cubit.get(), &CubitBase::stateChanged);
        if (kind == QLatin1String("edit"))
            Q_EMIT rig.hub->updateMessageEvent(edit(organization, id, QStringLiteral("<p>edited</p>")));
        else if (kind == QLatin1String("delete"))
            Q_EMIT rig.hub->deleteMessageEvent(deletion(organization, id));
        else if (kind == QLatin1String("reaction"))
            Q_EMIT rig.hub->reactionEvent(reaction(organization, id, ReactionOp::add, rig.bobId, QStringLiteral("+1")));
        else if (kind == QLatin1String("flags"))
            Q_EMIT rig.hub->messageFlagsEvent(flags(organization, {id}, MessageFlag::starred, UpdateMessageFlagsOp::add));
        else if (kind == QLatin1String("typing"))
            Q_EMIT rig.hub->typingEvent(typing(organization, rig.annId, TypingEventOp::start));
        else
            Q_EMIT rig.hub->messageEvent(directMessage(organization, id, {rig.demoId, rig.annId}));
        // No event loop has run since the event was sent, so the holder must have handled it
        // directly. One event gives at most one emission, and an ignored one gives none.
        QCOMPARE(emitted.size(), changes ? 1 : 0);
        QCOMPARE(cubit->state() == before, !changes);
        // Typing leaves the message list as it was, so the checks on messages below have nothing
        // to look at.
        if (!changes || kind == QLatin1String("typing"))
            return;
        const QList<MessageEntity>& messages = cubit->state().messages;
        if (kind == QLatin1String("edit"))
            QCOMPARE(messages[0].content, QStringLiteral("<p>edited</p>"));
        else if (kind == QLatin1String("delete"))
            QVERIFY(messages.isEmpty());
        else if (kind == QLatin1String("reaction"))
            QCOMPARE(messages[0].reactions.size(), 1);
        else if (kind == QLatin1String("flags"))
            QVERIFY(messages[0].flags->contains(QStringLiteral("starred")));
        else
            QCOMPARE(idsOf(messages), (QList<qint64>{present, id}));
    }

    // A removal drops the first occurrence only; an addition never doubles
    // a flag (the local read mark and the server's event for it).
    void flagEventsKeepOneOfEach()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        // The message arrives with "read" twice, which lets the next event show how many copies
        // one removal takes.
        Q_EMIT rig.hub->messageEvent(directMessage(1, 31, {rig.demoId, rig.annId},
                                                   {QStringLiteral("read"), QStringLiteral("starred"),
                                                    QStringLiteral("read")}));
        Q_EMIT rig.hub->messageEvent(directMessage(1, 32, {rig.demoId, rig.annId}));
        // Id 31 is listed twice and each mention removes one "read", so both go and "starred"
        // stays. The unknown id 999 is passed over.
        Q_EMIT rig.hub->messageFlagsEvent(flags(1, {31, 999, 31}, MessageFlag::read, UpdateMessageFlagsOp::remove));
        QCOMPARE(*cubit->state().messages[0].flags, QList<QString>{QStringLiteral("starred")});
        // Sets the flag locally first. The server's event for the same flag then follows, as it
        // would after a real read mark, and must not add a second one.
        cubit->scheduleMarkAsReadCommon(32);
        Q_EMIT rig.hub->messageFlagsEvent(flags(1, {32}, MessageFlag::read, UpdateMessageFlagsOp::add));
        QCOMPARE(*cubit->state().messages[1].flags, QList<QString>{QStringLiteral("read")});
        Q_EMIT rig.hub->messageFlagsEvent(flags(1, {32}, MessageFlag::read, UpdateMessageFlagsOp::remove));
        // One removal empties the list, which also confirms that there was a single copy.
        QVERIFY(cubit->state().messages[1].flags->isEmpty());
    }

    void reactionRemovalTakesTheUsersEmoji()
    {
        ConversationRig rig;
        auto cubit = rig.makeChatCubit();
        runTask(cubit->getInitialData(rig.demoId, std::nullopt, {rig.demoId, rig.annId}));
        Q_EMIT rig.hub->messageEvent(directMessage(1, 41, {rig.demoId, rig.annId}));
        Q_EMIT rig.hub->reactionEvent(reaction(1, 41, ReactionOp::add, rig.annId, QStringLiteral("+1")));
        Q_EMIT rig.hub->reactionEvent(reaction(1, 41, ReactionOp::add, rig.bobId, QStringLiteral("+1")));
        // Ann and Bob gave the same emoji, so the emoji alone can't pick the entry: the user has
        // to match as well, and Bob's reaction stays.
        Q_EMIT rig.hub->reactionEvent(reaction(1, 41, ReactionOp::remove, rig.annId, QStringLiteral("+1")));
        QCOMPARE(cubit->state().messages[0].reactions.size(), 1);
        QCOMPARE(cubit->state().messages[0].reactions[0].userId, rig.bobId);
    }
};

// Supplies the application object that the timers, the network and the waiting checks above rely
// on.
QTEST_MAIN(TestConversationCore)
#include "tst_conversation_core.moc"
