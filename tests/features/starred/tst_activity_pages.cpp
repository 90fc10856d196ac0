/*
 * Opens the starred, mentions and reactions pages against a devserver and checks what is shown at
 * each stage of loading. Before each test init() builds a new server environment with one more
 * user and a channel, and a screen fixture whose three cubits share one message use case. A test
 * seeds messages, opens a page by name and then polls the QML items by object name. Requests are
 * counted by draining the server's log, so a count covers only the time since the log was last
 * taken.
 */
#include "../../data/corvane/extension_test_env.h"

#include "core/http_adapters/http_client.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "features/authentication/screen_fixture.h"
#include "features/mentions/mentions_cubit.h"
#include "features/reactions/reactions_cubit.h"
#include "features/starred/starred_cubit.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// The plugin is linked statically, so without this import the QML module would not be available to
// the screens.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// Upper limit in milliseconds for the waits on loading; a wait ends as soon as its condition
// holds.
constexpr int slow = 30000;

} // namespace

// The starred, mentions and reactions pages over the devserver's history:
// skeleton rows while the first page loads, then the shared message list
// (one older page when scrolled to the oldest row) or the empty text.
class TstActivityPages : public QObject {
    Q_OBJECT

private:
    // Must outlive f, whose cubit factories hold a use case built on env->http; the declaration
    // order and cleanup() both keep to this.
    std::unique_ptr<ExtensionTestEnv> env;
    std::unique_ptr<ScreenFixture> f;
    qint64 annId = 0;
    qint64 generalId = 0;

    // `count` messages of Ann in "general", starred by the demo user.
    void seedStarred(int count)
    {
        devserver::Organization& org = env->server().organization();
        for (int i = 0; i < count; ++i) {
            // The demo user sends every fifth message, the first included: of 130 messages 26 are
            // own and 104 are Ann's. That is the same pattern the skeleton rows follow.
            devserver::ChatMessage& m = org.chat.addStreamMessage(org, i % 5 == 0 ? env->userId() : annId, generalId,
                                                                  QStringLiteral("topic"),
                                                                  QStringLiteral("Starred number %1").arg(i));
            // Flags are kept per user id, so the star is the demo user's whoever sent the message.
            m.flags[env->userId()].insert(QStringLiteral("starred"));
        }
    }

    // Takes the whole request log and counts the history requests in it, so a second call sees
    // only what was sent after the first.
    int historyRequests()
    {
        int n = 0;
        for (const QString& request : env->takeRequests())
            n += request.startsWith(QLatin1String("GET /api/v1/messages?")) ? 1 : 0;
        return n;
    }

    QQuickItem* messagesView() const { return f->find(QStringLiteral("messagesView")); }
    int rows() const
    {
        // -1 tells a missing list from an empty one and lets the polling checks start before the
        // view exists.
        QQuickItem* view = messagesView();
        return view ? view->property("count").toInt() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Quick Controls takes its style when it is first loaded, so this has to come before
        // any screen is made.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A folder set in the environment wins; otherwise the pictures land beside the test
        // binary.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    void init()
    {
        env = std::make_unique<ExtensionTestEnv>();
        devserver::Organization& org = env->server().organization();
        annId = org.addUser(QStringLiteral("ann@halvory.local"), QStringLiteral("Ann Lee"), QStringLiteral("pw")).id;
        generalId = org.chat.addChannel(QStringLiteral("general")).id;
        auto messages = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(env->http),
                                                                 std::make_shared<UsersRemoteDataSourceImpl>(env->http));
        auto getMessages = std::make_shared<GetMessagesUseCase>(messages);
        f = std::make_unique<ScreenFixture>([getMessages](ShellHarness& h) {
            h.container.registerFactory<StarredCubit>(
                [getMessages](DependencyContainer&) { return std::make_shared<StarredCubit>(getMessages, nullptr); });
            h.container.registerFactory<MentionsCubit>(
                [getMessages](DependencyContainer&) { return std::make_shared<MentionsCubit>(getMessages, nullptr); });
            h.container.registerFactory<ReactionsCubit>([getMessages](DependencyContainer&) {
                return std::make_shared<ReactionsCubit>(getMessages, [] { return qint64(-1); });
            });
        });
        // Drops the requests made during setup, so that the first count in a test starts from
        // zero.
        env->takeRequests();
    }

    void cleanup()
    {
        f.reset();
        env.reset();
    }

    // 20 skeleton rows while the first page is held, every fifth (the first
    // included) drawn as own; then the list of the first 100; the oldest
    // row in view loads one older page, after which the oldest was reached
    // and nothing more is asked.
    void skeletonsThenTheListAndOneOlderPage()
    {
        // 130 is more than one page of 100, which leaves 30 messages for the older page.
        seedStarred(130);
        // Has to be set before the page is made, or the answer could arrive before the skeletons
        // are looked at.
        env->server().holds().holdNext(QStringLiteral("/messages"));
        QVERIFY(f->make("Starred", false));
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("activitySkeletons"), slow);
        QQuickItem* skeletons = f->find("activitySkeletons");
        QCOMPARE(skeletons->property("count").toInt(), 20);
        // The rows are visual children of the view's contentItem, which can hold other items too;
        // the name check below sorts those out.
        const QList<QQuickItem*> drawn =
            qobject_cast<QQuickItem*>(skeletons->property("contentItem").value<QObject*>())->childItems();
        int checked = 0;
        for (QQuickItem* row : drawn) {
            if (!row->objectName().startsWith(QLatin1String("activitySkeleton")))
                continue;
            const int index = row->property("index").toInt();
            // Both row names share the prefix tested above, so the full name decides: index 5 must
            // be an own row, index 6 must not.
            QCOMPARE(row->objectName() == QLatin1String("activitySkeletonOwn"), index % 5 == 0);
            ++checked;
        }
        // Keeps the loop from passing without having seen rows. Six rows from the top, 0 to 5,
        // hold both kinds.
        QVERIFY(checked >= 6);
        QVERIFY(!f->find("messagesList"));
        f->shootAll(QStringLiteral("starred_skeletons"));

        // The request must have reached the server before releaseAll(), or there would be nothing
        // to release yet.
        QTRY_COMPARE_WITH_TIMEOUT(env->server().holds().heldCount(), 1, slow);
        env->server().holds().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("messagesList"), slow);
        QVERIFY(!f->findShown("activitySkeletons"));
        QTRY_COMPARE_WITH_TIMEOUT(rows(), 100, slow);
        // The list opens on the first unread message, here next to the
        // oldest row: that row in view may ask for the older page before
        // anyone scrolls.
        const int firstRequests = historyRequests();
        QVERIFY2(firstRequests == 1 || firstRequests == 2, qPrintable(QString::number(firstRequests)));
        f->shootAll(QStringLiteral("starred_page"));

        // The end of the view is the oldest row, so this asks for the remaining 30 messages unless
        // they have come already.
        QMetaObject::invokeMethod(messagesView(), "positionViewAtEnd");
        QTRY_COMPARE_WITH_TIMEOUT(rows(), 130, slow);
        QTRY_VERIFY(!f->find("messagesList")->property("listModel").value<QObject*>()->property("loadingMore").toBool());
        // The older page may be requested before or after the first count, so the sum is checked:
        // 1 + 1 or 2 + 0.
        QCOMPARE(firstRequests + historyRequests(), 2);
        // Leaves the oldest row and comes back to it, which would ask again if the list did not
        // know that the history has ended.
        QMetaObject::invokeMethod(messagesView(), "positionViewAtBeginning");
        QMetaObject::invokeMethod(messagesView(), "positionViewAtEnd");
        // A request that must not happen cannot be polled for, so a wrong one gets 200 ms to show
        // up.
        QTest::qWait(200);
        QCOMPARE(historyRequests(), 0);
        QCOMPARE(rows(), 130);
    }

    // Each row is one run of emptyTexts() with its own init() and cleanup(), so the pages do not
    // share a server.
    void emptyTexts_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("title");
        QTest::newRow("starred") << QByteArray("Starred") << "No starred messages" << "Starred Messages";
        QTest::newRow("mentions") << QByteArray("Mentions") << "No mentions" << "Mentions";
        QTest::newRow("reactions") << QByteArray("Reactions") << "No reactions" << "Reactions";
    }

    // A first page without messages ends in the page's empty text, and no list.
    void emptyTexts()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, empty);
        QFETCH(QString, title);
        // Ann's message matches none of the narrows.
        devserver::Organization& org = env->server().organization();
        org.chat.addStreamMessage(org, annId, generalId, QStringLiteral("topic"), QStringLiteral("plain"));
        QVERIFY(f->make(page, false));
        QTRY_VERIFY_WITH_TIMEOUT(f->findShown("activityEmpty"), slow);
        QCOMPARE(f->find("activityEmpty")->property("text").toString(), empty);
        QCOMPARE(f->find("activityTitle")->property("text").toString(), title);
        QVERIFY(!f->findShown("activitySkeletons"));
        QVERIFY(!f->find("messagesList"));
        f->shootAll(QString::fromLatin1(page.toLower()) + QStringLiteral("_empty"));
    }
};

int main(int argc, char** argv)
{
    // Has to exist before the tests run: initTestCase() asks for the application's folder and the
    // screens need a GUI application.
    QGuiApplication app(argc, argv);
    TstActivityPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_activity_pages.moc"
