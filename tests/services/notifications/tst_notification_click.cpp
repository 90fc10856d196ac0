/*
 * Feeds notification payloads to the click handler of the service and checks which organization
 * switches, chat calls and window calls come out of it. A rig wires the service to fakes that
 * record their calls, and the tests compare those recordings as exact ordered lists. The selected
 * organization is process-wide state, so it is set at the start of a test and cleared after it.
 * Most cases call the handler directly; the last test goes through init() and the tap callback
 * that the facility received.
 */
#include "core/config/app_constants.h"
#include "notification_fakes.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_payload.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QtTest>

namespace {

// The order of the members matters: they are initialized in the order of declaration, and the
// service takes the four fakes, so it must stay last. The fakes are shared, so a test can set them
// up and read them while the service uses them.
struct ClickRig {
    std::shared_ptr<RecordingFacility> facility = std::make_shared<RecordingFacility>();
    std::shared_ptr<FakeChats> chats = std::make_shared<FakeChats>();
    std::shared_ptr<FakeOrganizations> organizations = std::make_shared<FakeOrganizations>();
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
    std::shared_ptr<LocalNotificationsService> service =
        std::make_shared<LocalNotificationsService>(facility, chats, organizations, window);
};

// Message 42 belongs to chat 7 and topic "lunch", so a handled click shows up as "select 7 lunch",
// or as "open 42" when the chat isn't listed.
QString payloadOf(qint64 organizationId)
{
    return NotificationPayload{streamMessage(42, 30, 7, 3, "lunch"), organizationId}.toJsonString();
}

// The calls that bring forward a window that isn't minimized. The state is asked first, and no
// "restore" follows.
const QStringList forward{"minimized?", "show", "focus"};

} // namespace

class TestNotificationClick : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row as well, so no selection leaks into the next one.
    void cleanup() { AppConstants::setSelectedOrganizationId(std::nullopt); }

    void click_data()
    {
        // Each row must stream its values in the order of these columns, with matching types. The
        // expected results sit in the middle, and signedOut, an input, comes last.
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QList<qint64>>("organizations");
        QTest::addColumn<bool>("switchFails");
        QTest::addColumn<bool>("chatListed");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QList<qint64>>("switches");
        QTest::addColumn<QStringList>("chatCalls");
        QTest::addColumn<QStringList>("windowCalls");
        QTest::addColumn<QList<qint64>>("signedOut");

        const QList<qint64> both{1, 2};
        QTest::newRow("the current organization") << payloadOf(1) << both << false << true << false << QList<qint64>{}
                                                  << QStringList{"select 7 lunch"} << forward << QList<qint64>{};
        // Organization 1 is selected and the payload names 2, so 2 is switched to and the chats
        // are loaded before chat 7 is selected. The row above needs neither step.
        QTest::newRow("another organization present: switch, then select with the topic")
            << payloadOf(2) << both << false << true << false << QList<qint64>{2}
            << QStringList{"load", "select 7 lunch"} << forward << QList<qint64>{};
        // Left over from an organization gone or signed out of since: nothing
        // at all, not even the window.
        QTest::newRow("an organization gone: nothing") << payloadOf(3) << both << false << true << false
                                                       << QList<qint64>{} << QStringList{} << QStringList{}
                                                       << QList<qint64>{};
        // Organization 2 is still in the list here; being signed out is enough to drop the click
        // before a switch is tried.
        QTest::newRow("an organization signed out: nothing") << payloadOf(2) << both << false << true << false
                                                             << QList<qint64>{} << QStringList{} << QStringList{}
                                                             << QList<qint64>{2};
        QTest::newRow("the current organization signed out: nothing")
            << payloadOf(1) << both << false << true << false << QList<qint64>{} << QStringList{} << QStringList{}
            << QList<qint64>{1};
        // The fake records the switch to 2 although it fails. No chat call may follow, since chat
        // 7 would then be looked up in the wrong organization, but the window still comes forward.
        QTest::newRow("a switch that fails: focus only") << payloadOf(2) << both << true << true << false
                                                         << QList<qint64>{2} << QStringList{} << forward << QList<qint64>{};
        // A null QString stands for a click without a payload; click() turns it into std::nullopt.
        // Unlike a payload for an absent organization, it still brings the window forward.
        QTest::newRow("no payload") << QString() << both << false << true << false << QList<qint64>{} << QStringList{}
                                    << forward << QList<qint64>{};
        QTest::newRow("bad JSON") << "{\"message\":" << both << false << true << false << QList<qint64>{}
                                  << QStringList{} << forward << QList<qint64>{};
        // Valid JSON whose "message" is missing is treated like text that can't be parsed: no chat
        // call, only the window.
        QTest::newRow("not a payload") << "{\"organizationId\":1}" << both << false << true << false
                                       << QList<qint64>{} << QStringList{} << forward << QList<qint64>{};
        // The chat list stays empty, so chat 7 can't be found and message 42 itself is opened.
        QTest::newRow("a chat missing: opened from the message") << payloadOf(1) << both << false << false << false
                                                                 << QList<qint64>{} << QStringList{"open 42"} << forward << QList<qint64>{};
        QTest::newRow("a minimized window is restored before focus")
            << payloadOf(1) << both << false << true << true << QList<qint64>{} << QStringList{"select 7 lunch"}
            << QStringList{"minimized?", "restore", "show", "focus"} << QList<qint64>{};
    }

    void click()
    {
        QFETCH(QString, payload);
        QFETCH(QList<qint64>, organizations);
        QFETCH(bool, switchFails);
        QFETCH(bool, chatListed);
        QFETCH(bool, minimized);
        QFETCH(QList<qint64>, switches);
        QFETCH(QStringList, chatCalls);
        QFETCH(QStringList, windowCalls);
        QFETCH(QList<qint64>, signedOut);
        ClickRig rig;
        // Every row starts in organization 1, which is why a payload for 1 expects no switch.
        AppConstants::setSelectedOrganizationId(1);
        rig.organizations->ids = organizations;
        rig.organizations->signedOut = signedOut;
        rig.organizations->switchFails = switchFails;
        // Chat 6 comes first, so taking the first entry instead of matching the id would not pass.
        if (chatListed)
            rig.chats->list = {chatWithId(6), chatWithId(7)};
        rig.window->minimized = minimized;
        DebugHookRecorder hook;

        runTask(rig.service->handleNotificationResponse(payload.isNull() ? std::nullopt : std::optional(payload)));

        QCOMPARE(rig.organizations->switches, switches);
        QCOMPARE(rig.chats->calls, chatCalls);
        QCOMPARE(rig.window->calls, windowCalls);
    }

    // Each window call is recorded and then fails. The handler must go on to the next one and
    // still select the chat.
    void failingWindowCallsAreIgnored()
    {
        ClickRig rig;
        AppConstants::setSelectedOrganizationId(1);
        rig.chats->list = {chatWithId(7)};
        rig.window->minimized = true;
        rig.window->failEveryCall = true;

        runTask(rig.service->handleNotificationResponse(payloadOf(1)));

        // The window is minimized, yet "restore" is absent: the question about its state failed,
        // so there is no answer to act on.
        QCOMPARE(rig.window->calls, (QStringList{"minimized?", "show", "focus"}));
        QCOMPARE(rig.chats->calls, QStringList{"select 7 lunch"});
    }

    void aTapOnTheRegisteredInstanceRunsTheClick()
    {
        ClickRig rig;
        AppConstants::setSelectedOrganizationId(1);
        rig.chats->list = {chatWithId(7)};
        // init() must run before the tap, because it hands the facility the registration and the
        // onTap callback.
        runTask(rig.service->init());
        QCOMPARE(rig.facility->registration.appName, QString("Halvory"));
        QCOMPARE(rig.facility->registration.appUserModelId, QString("Com.Corvane.Halvory"));
        QVERIFY(!rig.facility->registration.activatorGuid.isEmpty());

        rig.facility->onTap(payloadOf(1));
        // The test gets no task to wait for from a tap, so it polls until the chat call appears.
        QTRY_COMPARE(rig.chats->calls, QStringList{"select 7 lunch"});

        // The facility holds the service weakly: a tap after it is gone does nothing.
        auto onTap = rig.facility->onTap;
        // The callback was copied first, so it can still be called once the rig has let go of the
        // service.
        rig.service.reset();
        onTap(payloadOf(1));
    }
};

QTEST_GUILESS_MAIN(TestNotificationClick)
#include "tst_notification_click.moc"
