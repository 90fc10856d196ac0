// A long run of the real program against three devserver organizations that
// misbehave: one restarts every 40 s, one answers some requests with 500 or
// cuts them off, one rate-limits now and then; queues expire at random while
// colleagues keep writing, editing, reacting, reading and deleting, and two
// large uploads lose connections mid-chunk. At the end the program's state is
// compared with the servers'. Not part of the test suite: scripts/soak runs it.
//
// HALVORY_SOAK_MINUTES   length of the run (default 10; fractions allowed)
// HALVORY_SOAK_PLANT_FAULT=1   loses one message event on the way, which the
//                         comparison must notice

#include "app/e2e_harness.h"
#include "core/config/organization_ref.h"
#include "core/utils/file_picking.h"
#include "core/utils/file_sha256.h"
#include "core/utils/spawn_guarded.h"
#include "devserver/dev_event_queues.h"
#include "devserver/dev_markdown.h"
#include "devserver/endpoints/upload_store.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "domain/drafts/entities/draft_requests.h"
#include "features/chat/chat_cubit.h"
#include "features/drafts/drafts_cubit.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/messenger/messenger_cubit.h"
#include "features/organizations/organizations_cubit.h"
#include "soak/soak_traffic.h"
#include "support/debug_hook_recorder.h"
#include "support/resident_memory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 60000;
constexpr qint64 uploadSize = 40 * 1024 * 1024;

qint64 residentKiB()
{
    return std::max<qint64>(0, ResidentMemory::bytes() / 1024);
}

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

struct Row {
    QString check;
    QString program;
    QString server;
    bool ok = false;
};

// The server's messages of one conversation, oldest first.
QList<const devserver::ChatMessage*> serverMessages(DevServer& server, const std::function<bool(const devserver::ChatMessage&)>& in)
{
    QList<const devserver::ChatMessage*> found;
    for (const devserver::ChatMessage& message : server.organization().chat.messages()) {
        if (in(message))
            found << &message;
    }
    return found;
}

// Every server message from the oldest the program holds on is there once,
// with the server's content and reaction count; nothing else is.
Row compareConversation(const QString& name, DevServer& server, const QList<MessageEntity>& held,
                        const std::function<bool(const devserver::ChatMessage&)>& in)
{
    Row row;
    row.check = name;
    QHash<qint64, int> seen;
    qint64 oldest = std::numeric_limits<qint64>::max();
    for (const MessageEntity& message : held) {
        ++seen[message.id];
        oldest = std::min(oldest, message.id);
    }
    QStringList problems;
    int expected = 0;
    for (const devserver::ChatMessage* message : serverMessages(server, in)) {
        if (message->id < oldest)
            continue;
        ++expected;
        const int count = seen.take(message->id);
        if (count != 1) {
            problems << QStringLiteral("%1 held %2 times").arg(message->id).arg(count);
            continue;
        }
        for (const MessageEntity& mine : held) {
            if (mine.id != message->id)
                continue;
            if (mine.content != devserver::renderMarkdown(message->raw, server.organization()))
                problems << QStringLiteral("%1 content differs").arg(message->id);
            if (mine.reactions.size() != message->reactions.size())
                problems << QStringLiteral("%1 reactions %2 vs %3")
                                .arg(message->id)
                                .arg(mine.reactions.size())
                                .arg(message->reactions.size());
        }
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        problems << QStringLiteral("%1 not on the server").arg(it.key());
    row.program = QStringLiteral("%1 held").arg(held.size());
    row.server = QStringLiteral("%1 from the oldest held").arg(expected);
    if (!problems.isEmpty())
        row.program += QStringLiteral(" (") + problems.mid(0, 4).join(QStringLiteral("; ")) + QStringLiteral(")");
    row.ok = problems.isEmpty() && expected > 0;
    return row;
}

QSet<qint64> serverUnread(DevServer& server, qint64 userId, const QList<qint64>& among)
{
    QSet<qint64> unread;
    for (qint64 id : among) {
        const devserver::ChatMessage* message = server.organization().chat.message(id);
        if (message && message->senderId != userId && !message->flags.value(userId).contains(QStringLiteral("read")))
            unread.insert(id);
    }
    return unread;
}

QSet<qint64> serverUnreadAll(DevServer& server, qint64 userId)
{
    QList<qint64> ids;
    for (const devserver::ChatMessage& message : server.organization().chat.messages()) {
        if (devserver::ChatStore::isVisibleTo(message, userId))
            ids << message.id;
    }
    return serverUnread(server, userId, ids);
}

} // namespace

class SoakRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void soak();

private:
    void signInTo(Harness& h, DemoServer& server)
    {
        QTRY_COMPARE_WITH_TIMEOUT(h.text("currentServerUrl"), server.url(), slow);
        // On a loaded machine the sign-in page can be built twice while an
        // added organization is selected: sign in on the one that stays.
        const QString email = QStringLiteral("emailField");
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTRY_VERIFY_WITH_TIMEOUT(h.findShown(email), slow);
            h.settle();
            if (h.findShown(email))
                break;
            say(QStringLiteral("  sign-in page gone at %1; waiting for it again").arg(h.location()));
        }
        h.signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(h.location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h.organizationId(server.realmName()) > 0, slow);
    }

    void addOrganization(Harness& h, DemoServer& server)
    {
        h.app()->addOrganization(server.url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h.organizationId(server.realmName()) > 0, slow);
        h.app()->selectOrganization(h.organizationId(server.realmName()));
        signInTo(h, server);
    }
};

void SoakRun::soak()
{
    const double minutes = qEnvironmentVariableIsSet("HALVORY_SOAK_MINUTES")
        ? qEnvironmentVariable("HALVORY_SOAK_MINUTES").toDouble()
        : 10.0;
    const bool plant = qEnvironmentVariable("HALVORY_SOAK_PLANT_FAULT") == QLatin1String("1");
    const qint64 runMs = qint64(minutes * 60'000);
    say(QStringLiteral("soak: %1 min%2").arg(minutes).arg(plant ? QStringLiteral(", one event planted lost") : QString()));

    DemoServer restarting;
    DemoServer faulty;
    DemoServer limited;
    restarting.server->organization().realmName = QStringLiteral("Soak Restarts");
    faulty.server->organization().realmName = QStringLiteral("Soak Faults");
    limited.server->organization().realmName = QStringLiteral("Soak Limits");
    DemoServer* servers[] = {&restarting, &faulty, &limited};

    Profile profile;
    QVERIFY(profile.dir.isValid());
    Harness h(profile);
    h.start(restarting.url());
    signInTo(h, restarting);
    QVERIFY(!QTest::currentTestFailed());
    addOrganization(h, limited);
    QVERIFY(!QTest::currentTestFailed());
    addOrganization(h, faulty);
    QVERIFY(!QTest::currentTestFailed());
    // Every organization live, the faulty one selected, before the faults start.
    for (DemoServer* server : servers)
        QTRY_VERIFY2_WITH_TIMEOUT(!server->server->requestsTo(QStringLiteral("/events")).isEmpty(),
                                  qPrintable(server->realmName()), slow);
    QTRY_COMPARE_WITH_TIMEOUT(qint64(h.app()->selectedOrganizationId()), h.organizationId(faulty.realmName()), slow);
    QTRY_VERIFY_WITH_TIMEOUT(!h.app()->messengerCubit()->state().chats.isEmpty(), slow);
    for (DemoServer* server : servers) {
        server->server->setRequestLogKept(false);
        server->server->clearRequestLog();
    }
    DebugHookRecorder hook;

    // The conversations kept open, in the selected organization.
    const qint64 me = faulty.demo.demoUserId();
    const qint64 partner = faulty.demo.colleagues().constFirst().id;
    const qint64 streamId = faulty.demo.channels().constFirst().streamId;
    const QString topic = faulty.demo.channels().constFirst().topics.constFirst();
    ChatCubit* chat = h.app()->chatCubit();
    ChannelChatCubit* channel = h.app()->channelChatCubit();
    runTask(chat->getInitialData(me, std::nullopt, {partner, me}));
    runTask(channel->getInitialData(streamId, topic, me));

    QList<SoakTraffic*> traffic;
    quint32 seed = 20261215;
    for (DemoServer* server : servers)
        traffic << new SoakTraffic(*server->server, server->demo, ++seed, this);
    traffic.at(1)->setFocus(partner, streamId, topic);
    QList<qint64> trafficStart;
    for (DemoServer* server : servers)
        trafficStart << server->server->organization().chat.messages().size();

    QRandomGenerator random(seed);
    faulty.server->setRandomFaults(5, 2, ++seed);

    QTimer trafficTimer;
    QObject::connect(&trafficTimer, &QTimer::timeout, [&] { traffic.at(int(random.bounded(3)))->tick(); });
    trafficTimer.start(150);

    const quint16 restartPort = restarting.server->port();
    int restarts = 0;
    QTimer restartTimer;
    QObject::connect(&restartTimer, &QTimer::timeout, [&] {
        restarting.server->stop();
        devserver::EventQueues::of(*restarting.server).restart();
        restarting.server->dropConnections();
        traffic.at(0)->setServerDown(true);
        ++restarts;
        QTimer::singleShot(2000, restarting.server.get(), [&] {
            restarting.server->start(restartPort);
            traffic.at(0)->setServerDown(false);
        });
    });
    restartTimer.start(40'000);

    int rateLimits = 0;
    QTimer limitTimer;
    QObject::connect(&limitTimer, &QTimer::timeout, [&] {
        limited.server->rateLimitNext(QStringLiteral("*"), 1, 1.5);
        ++rateLimits;
    });
    limitTimer.start(20'000);

    int expiries = 0;
    QTimer expiryTimer;
    QObject::connect(&expiryTimer, &QTimer::timeout, [&] {
        const int index = random.bounded(2) ? 1 : 2;
        devserver::EventQueues::of(*servers[index]->server).expireAll();
        ++expiries;
        expiryTimer.start(int(20'000 + random.bounded(20'000)));
    });
    expiryTimer.start(25'000);

    // Drafts written while the faults go on: each of twelve topics of the
    // open channel gets a new text every 24 s, a save the first time and an
    // edit of the stored draft after that. The last text of each must end on
    // the server.
    // A text is written only while its organization is current, as a user
    // types it; the request names that organization, so a switch that
    // comes while it is on its way does not take it elsewhere.
    DraftsCubit* drafts = h.app()->draftsCubit();
    const qint64 faultyId = h.organizationId(faulty.realmName());
    const OrganizationRef faultyOrganization = OrganizationRef::current();
    QHash<QString, QString> draftTexts;
    int draftWrites = 0;
    QTimer draftTimer;
    // After a switch back the list is the server's again only once it has
    // loaded: the user's conversation restores its draft from it first.
    bool draftsReady = true;
    QObject::connect(&draftTimer, &QTimer::timeout, [&] {
        if (!faultyOrganization.isCurrent() || !draftsReady)
            return;
        const QString draftTopic = QStringLiteral("soak draft %1").arg(draftWrites % 12);
        const QString text = QStringLiteral("draft text %1").arg(++draftWrites);
        draftTexts.insert(draftTopic, text);
        const std::optional<DraftEntity> held = drafts->getDraftForChat(streamId, draftTopic);
        if (held && held->id) {
            spawnGuarded(drafts->editDraft(*held->id, text, faultyOrganization, held), QStringLiteral("soak drafts"),
                         [](std::exception_ptr) {});
            return;
        }
        const DraftEntity draft{std::nullopt, DraftType::stream, {streamId}, draftTopic, text};
        spawnGuarded(drafts->saveDraft(CreateDraftsRequestEntity{{draft}}, faultyOrganization),
                     QStringLiteral("soak drafts"), [](std::exception_ptr) {});
    });
    draftTimer.start(2000);

    // The user switches to another organization and back now and then,
    // once the uploads have ended (a switch takes the composer's
    // attachments away); back home, the conversations are opened again.
    // The finished uploads are noted before the first switch.
    const qint64 limitedId = h.organizationId(limited.realmName());
    QList<UploadedFileEntity> finishedUploads;
    int switches = 0;
    int quickSwitches = 0;
    // A switch there and back runs: the next waits for its end.
    bool switching = false;
    const auto uploadsDone = [&] {
        if (finishedUploads.size() >= 2)
            return true;
        QList<UploadedFileEntity> done;
        for (const ComposerUpload& upload : chat->state().uploadedFiles) {
            if (const auto* finished = std::get_if<UploadedFileEntity>(&upload))
                done << *finished;
        }
        if (done.size() < 2)
            return false;
        finishedUploads = done;
        return true;
    };
    // To the other organization and back after `away`; the conversations
    // are opened again once home.
    const auto switchThereAndBack = [&](int away) {
        switching = true;
        draftsReady = false;
        h.app()->selectOrganization(limitedId);
        QTimer::singleShot(away, this, [&] {
            h.app()->selectOrganization(faultyId);
            QTimer::singleShot(1500, this, [&] {
                spawnGuarded(chat->getInitialData(me, std::nullopt, {partner, me}), QStringLiteral("soak reopen"));
                spawnGuarded(channel->getInitialData(streamId, topic, me), QStringLiteral("soak reopen"));
                spawnGuarded([](DraftsCubit* list, bool* ready) -> QCoro::Task<void> {
                    co_await list->getDrafts();
                    *ready = true;
                }(drafts, &draftsReady), QStringLiteral("soak reopen"));
                switching = false;
            });
        });
    };
    QTimer switchTimer;
    QObject::connect(&switchTimer, &QTimer::timeout, [&] {
        if (switching || !uploadsDone())
            return;
        ++switches;
        switchThereAndBack(3000);
    });
    // Quick switches besides, one every 1 to 3 s: back after at most 1.5 s,
    // often while the other organization's first load still runs.
    QTimer quickSwitchTimer;
    quickSwitchTimer.setSingleShot(true);
    QObject::connect(&quickSwitchTimer, &QTimer::timeout, [&] {
        if (!switching && uploadsDone()) {
            ++quickSwitches;
            switchThereAndBack(int(random.bounded(1500)));
        }
        quickSwitchTimer.start(int(1000 + random.bounded(2000)));
    });
    quickSwitchTimer.start(2000);
    switchTimer.start(15'000);
    int draftsKept = 0;  // texts a fault kept from the server for a while
    qsizetype unsavedBefore = 0;
    QObject::connect(drafts, &CubitBase::stateChanged, this, [&] {
        const qsizetype unsaved = drafts->state().unsaved.size();
        draftsKept += int(std::max<qsizetype>(0, unsaved - unsavedBefore));
        unsavedBefore = unsaved;
    });

    // Two large uploads; every third chunk is cut off after its first MiB.
    QTemporaryDir files;
    QList<PickedFile> uploads;
    QHash<QString, QString> uploadHashes;
    for (const QString& name : {QStringLiteral("soak-one.bin"), QStringLiteral("soak-two.bin")}) {
        QFile file(files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0; written < uploadSize; written += block.size()) {
            for (char& byte : block)
                byte = char(random.bounded(256));
            file.write(block);
        }
        file.close();
        uploads << PickedFile::fromPath(file.fileName());
        uploadHashes.insert(name, fileSha256(file.fileName()));
    }
    int patches = 0;
    int cutChunks = 0;
    QObject::connect(faulty.server.get(), &DevServer::requestArrived, this, [&](const DevServer::LoggedRequest& request) {
        if (request.method != "PATCH" || !request.path().contains("/tus/"))
            return;
        if (++patches % 3 == 1) {
            devserver::UploadStore::of(*faulty.server).dropAfterPartialBytes = 1024 * 1024;
            ++cutChunks;
        }
    });
    QString uploadFailure;
    QTimer::singleShot(5000, chat, [&] {
        spawnGuarded(chat->uploadFilesCommon(uploads), QStringLiteral("soak uploads"), [&](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                uploadFailure = QString::fromUtf8(e.what());
            } catch (...) {
                uploadFailure = QStringLiteral("failed");
            }
        });
    });

    if (plant) {
        QTimer::singleShot(30'000, this, [&] {
            auto& queues = devserver::EventQueues::of(*faulty.server);
            queues.swallowedType = QStringLiteral("message");
            queues.swallowedUserId = me;
            queues.swallowCount = 1;
            traffic.at(1)->setFocus(partner, streamId, topic);
            traffic.at(1)->tick();
        });
    }

    // The run, with resident memory sampled once a minute.
    QElapsedTimer clock;
    clock.start();
    qint64 firstMinuteKiB = 0;
    qint64 peakKiB = 0;
    while (clock.elapsed() < runMs) {
        QTest::qWait(1000);
        const qint64 kib = residentKiB();
        if (!firstMinuteKiB && clock.elapsed() >= 60'000)
            firstMinuteKiB = kib;
        if (firstMinuteKiB)
            peakKiB = std::max(peakKiB, kib);
        if (clock.elapsed() / 1000 % 60 == 0)
            say(QStringLiteral("  %1 s: %2 MiB resident").arg(clock.elapsed() / 1000).arg(kib / 1024));
    }
    if (!firstMinuteKiB)
        firstMinuteKiB = peakKiB = residentKiB();

    // Quiet: faults off, every server up; the program gets time to catch up.
    trafficTimer.stop();
    draftTimer.stop();
    switchTimer.stop();
    quickSwitchTimer.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!switching, slow);
    QTRY_COMPARE_WITH_TIMEOUT(qint64(h.app()->selectedOrganizationId()), faultyId, slow);
    restartTimer.stop();
    limitTimer.stop();
    expiryTimer.stop();
    faulty.server->setRandomFaults(0, 0, 0);
    if (restarting.server->port() == 0)
        restarting.server->start(restartPort);
    QTest::qWait(3000);
    // Conversations catch up when the program resumes, as after a night away.
    runTask(chat->getUnreadMessages());
    runTask(channel->getUnreadMessages());

    auto compare = [&] {
        QList<Row> rows;
        rows << compareConversation(QStringLiteral("open direct chat"), *faulty.server, chat->state().messages,
                                    [&](const devserver::ChatMessage& m) {
                                        return !m.isStream && m.participants == QList<qint64>{std::min(me, partner), std::max(me, partner)};
                                    });
        rows << compareConversation(QStringLiteral("open topic"), *faulty.server, channel->state().messages,
                                    [&](const devserver::ChatMessage& m) {
                                        return m.isStream && m.streamId == streamId && m.topic == topic;
                                    });
        // The chat list of the selected organization against all its unread messages.
        QSet<qint64> listed;
        for (const ChatEntity& entry : h.app()->messengerCubit()->state().chats) {
            for (qint64 id : entry.unreadMessages)
                listed.insert(id);
        }
        const QSet<qint64> unreadHere = serverUnreadAll(*faulty.server, me);
        QStringList differ;
        for (qint64 id : listed - unreadHere) {
            const devserver::ChatMessage* m = faulty.server->organization().chat.message(id);
            differ << QStringLiteral("+%1%2").arg(id).arg(!m ? QStringLiteral(" gone") : m->flags.value(me).contains(QStringLiteral("read")) ? QStringLiteral(" read") : QString());
        }
        for (qint64 id : unreadHere - listed) {
            const devserver::ChatMessage* m = faulty.server->organization().chat.message(id);
            differ << QStringLiteral("-%1%2").arg(id).arg(m->isStream ? QStringLiteral(" in ") + m->topic : QStringLiteral(" direct"));
        }
        rows << Row{QStringLiteral("chat list unread (Soak Faults)"),
                    QString::number(listed.size()) + (differ.isEmpty() ? QString() : QStringLiteral(" (") + differ.mid(0, 4).join(QStringLiteral("; ")) + QStringLiteral(")")),
                    QString::number(unreadHere.size()), listed == unreadHere};
        // Each organization's badge counts what its server holds unread for
        // the user, as the chat list counts it: a new queue lists it afresh,
        // so nothing a lost queue missed stays wrong.
        for (int i = 0; i < 3; ++i) {
            DemoServer& server = *servers[i];
            const qsizetype badge = h.unreadBadge(h.organizationId(server.realmName()));
            const qsizetype expected = server.unreadBadgeIds().size();
            rows << Row{QStringLiteral("unread badge (%1)").arg(server.realmName()), QString::number(badge),
                        QString::number(expected), badge == expected};
        }
        // The uploads, complete and with the right bytes.
        int complete = 0;
        QStringList states;
        QList<ComposerUpload> shownUploads = chat->state().uploadedFiles;
        if (shownUploads.isEmpty()) {
            for (const UploadedFileEntity& finished : finishedUploads)
                shownUploads << finished;
        }
        for (const ComposerUpload& upload : shownUploads) {
            if (const auto* going = std::get_if<UploadingFileEntity>(&upload))
                states << QStringLiteral("%1 at %2").arg(going->filename).arg(going->bytesSent);
            if (const auto* done = std::get_if<UploadedFileEntity>(&upload)) {
                states << done->url.section(QLatin1Char('/'), -1);
                for (const auto& attachment : devserver::UploadStore::of(*faulty.server).attachments()) {
                    if (done->url.contains(attachment.pathId)
                        && QString::fromLatin1(attachment.sha256.toHex()) == uploadHashes.value(attachment.name))
                        ++complete;
                }
            }
        }
        if (!uploadFailure.isEmpty())
            states << QStringLiteral("failed: ") + uploadFailure;
        if (chat->state().uploadFileError)
            states << QStringLiteral("error: ") + *chat->state().uploadFileError;
        // No draft lost: each topic's last text is its one draft on the server.
        QStringList draftProblems;
        for (auto it = draftTexts.cbegin(); it != draftTexts.cend(); ++it) {
            QStringList held;
            for (const devserver::Draft& d : faulty.server->organization().chat.channelState.drafts(me)) {
                if (d.topic == it.key())
                    held << d.content;
            }
            if (held != QStringList{it.value()})
                draftProblems << it.key() + QStringLiteral(": ") + (held.isEmpty() ? QStringLiteral("none") : held.join(QLatin1Char('/')));
        }
        rows << Row{QStringLiteral("drafts: last text of each on the server"),
                    QStringLiteral("%1 of %2%3").arg(draftTexts.size() - draftProblems.size()).arg(draftTexts.size())
                        .arg(draftProblems.isEmpty() ? QString() : QStringLiteral(" (") + draftProblems.mid(0, 3).join(QStringLiteral("; ")) + QStringLiteral(")")),
                    QString::number(draftTexts.size()), draftProblems.isEmpty() && !draftTexts.isEmpty()};
        rows << Row{QStringLiteral("uploads complete, bytes equal"),
                    QString::number(complete) + QStringLiteral(" (") + states.join(QStringLiteral(", ")) + QStringLiteral(")"),
                    QStringLiteral("2"), complete == 2};
        return rows;
    };
    QList<Row> rows;
    QElapsedTimer settling;
    settling.start();
    for (;;) {
        rows = compare();
        const bool allOk = std::all_of(rows.cbegin(), rows.cend(), [](const Row& r) { return r.ok; });
        if (allOk || settling.elapsed() > 90'000)
            break;
        QTest::qWait(1000);
    }

    const qint64 endKiB = residentKiB();
    const double growth = firstMinuteKiB ? double(std::max(peakKiB, endKiB) - firstMinuteKiB) / firstMinuteKiB : 0;
    rows << Row{QStringLiteral("resident memory growth after minute 1"),
                QStringLiteral("%1 -> %2 MiB").arg(firstMinuteKiB / 1024).arg(std::max(peakKiB, endKiB) / 1024),
                QStringLiteral("< 10 %"), growth < 0.10};

    // What reached the program's top-level hook: skipped events, the faults
    // the servers injected, and anything else (which fails the run).
    int skipped = 0;
    int injected = 0;
    QStringList unexpected;
    static const QStringList injectedMarks{
        QStringLiteral("500"), QStringLiteral("Internal server error"), QStringLiteral("RATE_LIMIT"),
        QStringLiteral("429"), QStringLiteral("closed"), QStringLiteral("refused"), QStringLiteral("BAD_EVENT_QUEUE_ID"),
        QStringLiteral("Connection"), QStringLiteral("connection"), QStringLiteral("timed out"),
        QStringLiteral("Bad event queue")};
    int offline = 0;
    for (const auto& report : hook.reports()) {
        const QString& where = report.first;
        const QString& description = report.second;
        if (where.startsWith(QStringLiteral("EventsByQueueIdResponseDto")))
            ++skipped;
        else if (description.contains(QStringLiteral("HTTP status 400")) && description.endsWith(QStringLiteral("/events")))
            ++injected;  // a queue the server expired
        else if (description.contains(QStringLiteral("updates.halvory.invalid")))
            ++offline;  // the update check has no host here
        else if (std::any_of(injectedMarks.cbegin(), injectedMarks.cend(),
                             [&](const QString& mark) { return description.contains(mark); }))
            ++injected;
        else
            unexpected << where + QStringLiteral(": ") + description;
    }
    rows << Row{QStringLiteral("top-level hook: unexpected reports"), QString::number(unexpected.size()),
                QStringLiteral("0"), unexpected.isEmpty()};

    const SoakTraffic::Counts total = [&] {
        SoakTraffic::Counts sum;
        for (const SoakTraffic* t : traffic) {
            sum.sent += t->counts().sent;
            sum.edited += t->counts().edited;
            sum.reacted += t->counts().reacted;
            sum.read += t->counts().read;
            sum.deleted += t->counts().deleted;
        }
        return sum;
    }();
    say(QStringLiteral("traffic: %1 sent, %2 edited, %3 reactions, %4 read marks, %5 deleted, %6 drafts written (%7 kept back by a fault and sent again), %8 organization switches and %9 quick ones")
            .arg(total.sent).arg(total.edited).arg(total.reacted).arg(total.read).arg(total.deleted).arg(draftWrites)
            .arg(draftsKept).arg(switches).arg(quickSwitches));
    say(QStringLiteral("faults: %1 restarts, %2 answered 500, %3 cut off, %4 rate limits, %5 queue expiries, "
                       "%6 upload chunks cut mid-way")
            .arg(restarts).arg(faulty.server->randomFailures()).arg(faulty.server->randomDrops())
            .arg(rateLimits).arg(expiries).arg(cutChunks));
    say(QStringLiteral("hook: %1 events skipped as unreadable, %2 reports of injected faults, %3 of the update "
                       "check without its host, %4 other")
            .arg(skipped).arg(injected).arg(offline).arg(unexpected.size()));
    for (const QString& report : unexpected.mid(0, 10))
        say(QStringLiteral("  unexpected: ") + report);
    say(QStringLiteral("%1 | %2 | %3 | %4").arg(QStringLiteral("check"), -40).arg(QStringLiteral("program"), -30)
            .arg(QStringLiteral("server"), -24).arg(QStringLiteral("ok")));
    for (const Row& row : rows)
        say(QStringLiteral("%1 | %2 | %3 | %4").arg(row.check, -40).arg(row.program, -30).arg(row.server, -24)
                .arg(row.ok ? QStringLiteral("yes") : QStringLiteral("NO")));
    const bool passed = std::all_of(rows.cbegin(), rows.cend(), [](const Row& r) { return r.ok; });
    say(passed ? QStringLiteral("soak: passed") : QStringLiteral("soak: FAILED"));
    QVERIFY(passed);
}

QTEST_MAIN(SoakRun)
#include "soak_run.moc"
