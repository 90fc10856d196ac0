// The real program against a server that names a colleague with 2 MB of
// text: the name is cut where it is read, and a minute with that colleague's
// chat open and their messages arriving does not make the program grow.
#include "app/signed_in_app_fixture.h"
#include "core/utils/heap_release.h"
#include "core/utils/server_text.h"
#include "features/chat/chat_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "support/resident_memory.h"

#include <QEventLoop>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;
constexpr qint64 megabyte = 1024 * 1024;

// As the program's main does, before any thread: the heap is measured as
// the program keeps it.
const bool arenasLimited = (limitHeapArenas(), true);

// What the program holds, not what the allocator kept of what it freed:
// the program gives that back on its own every 20 s anyway.
qint64 heldBytes()
{
    releaseFreedHeap();
    return ResidentMemory::bytes();
}

} // namespace

class TstE2eHostileNames : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    // A minute with the chat open, the colleague writing now and then:
    // resident memory grows by less than 10 MB, and the header shows the
    // name cut to what the API allows a full name.
    void hugeNameStaysSmall()
    {
        if (ResidentMemory::bytes() < 0)
            QSKIP("this system does not report the resident set");
        const QString hugeName(2 * megabyte, QLatin1Char(0x4e));
        qint64 colleague = 0;
        // A newcomer with one message: the demo's colleagues wrote so many
        // that a page of theirs with the name in each is refused as too large.
        app.start([&](DemoServer& server, Harness&) {
            devserver::Organization& organization = server.server->organization();
            colleague = organization.addUser(QStringLiteral("huge@halvory.test"), hugeName, QStringLiteral("pw")).id;
            organization.chat.addDirectMessage(organization, colleague, {server.demo.demoUserId()}, QStringLiteral("hi"));
        });
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        QTRY_VERIFY_WITH_TIMEOUT(app.directChatWith(colleague).has_value(), slow);
        app.messenger()->selectChat(*app.directChatWith(colleague));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatView")), slow);
        // Its messages carry the name twice each, so their page may weigh
        // more than a page is allowed to: then the conversation says so.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("conversationError"))
                                     || !h->app()->chatCubit()->state().messages.isEmpty(),
                                 slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("chatTitleName")), slow);
        const QString shown = h->text(QStringLiteral("chatTitleName"));
        QVERIFY2(shown.size() <= server_text::maxFullNameLength, qPrintable(QString::number(shown.size())));

        // The first layouts, pictures and pages settle before the minute starts.
        QEventLoop settle;
        QTimer::singleShot(5000, &settle, &QEventLoop::quit);
        settle.exec();
        const qint64 before = heldBytes();

        int written = 0;
        QTimer writes;
        connect(&writes, &QTimer::timeout, this, [&] {
            devserver::Organization& organization = app.dev().organization();
            const devserver::ChatMessage& message = organization.chat.addDirectMessage(
                organization, colleague, {app.server().demo.demoUserId()}, QStringLiteral("ping %1").arg(++written));
            devserver::event_hooks::messageSent(app.dev(), message);
        });
        writes.start(10000);
        QEventLoop minute;
        QTimer::singleShot(60000, &minute, &QEventLoop::quit);
        minute.exec();
        writes.stop();

        // Every ping reached the program, the name with it.
        QTRY_VERIFY_WITH_TIMEOUT(!app.messenger()->state().messages.isEmpty()
                                     && app.messenger()->state().messages.constLast()->content.contains(
                                         QStringLiteral("ping %1").arg(written)),
                                 slow);
        // A reply with the name in it holds megabytes while it is read:
        // the least of a few readings is what stays.
        qint64 held = heldBytes();
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(500);
            held = std::min(held, heldBytes());
        }
        const qint64 grown = held - before;
        qInfo("resident memory grew by %.1f MB over the minute", double(grown) / double(megabyte));
        QVERIFY2(grown < 10 * megabyte, qPrintable(QString::number(grown)));
        h->shoot(QStringLiteral("hostile_huge_name"));
    }
};

QTEST_MAIN(TstE2eHostileNames)
#include "tst_e2e_hostile_names.moc"
