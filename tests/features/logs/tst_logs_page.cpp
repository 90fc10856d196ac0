/*
 * Drives the log page object directly, without any QML, to check saving a copy of the log, sharing
 * it, leaving while work is pending, and the record list. A rig builds the page over a temporary
 * folder and injects the log path, the downloads folder, the share service and the logger, so a
 * test changes those inputs before building the page. Awaitable page calls are run to their end
 * and then judged by the signals captured in spies and by the files left on disk. The downloads
 * folder lookup is tested separately through a table of cases, and the successful share goes over
 * the real session bus to an object registered by the test.
 */
#include "core/logger/app_logger.h"
#include "features/logs/logs_page.h"
#include "services/share/file_manager_share_service.h"
#include "support/task_helpers.h"

#include <QCoro/QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file manager on the session bus that records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // URIs from successive calls accumulate here in order, so a test comparing the whole list also
    // notices a second, unwanted request.
    QStringList shown;
public Q_SLOTS:
    // The method is reached over D-Bus by its name and argument types, under the interface given
    // in the class info above, so renaming the slot or changing a parameter breaks the match with
    // the caller.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId)
        shown += uris;
    }
};

// QVERIFY returns only from this helper: a failed open marks the test as failed, but the caller
// goes on running. Opening with WriteOnly truncates, so writing the same path again replaces the
// old content.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A page over a log file in a temporary folder; `downloads` is the
// platform's downloads folder ("" for none).
struct PageRig {
    // Members are destroyed in reverse order: the spy, then the page, then the strings the page's
    // callbacks read through the rig, and the folder last. Moving the page above those strings
    // would let it outlive what it reads.
    QTemporaryDir root;
    // Reset to nullopt, it stands for a platform that cannot name a log file, which is a different
    // case from a path whose file is missing.
    std::optional<QString> logPath;
    QString downloads;
    QString home;
    std::unique_ptr<LogsPage> page;
    std::unique_ptr<QSignalSpy> messages;

    // Leaves a working setup: a log file with content and an existing, empty downloads folder.
    // Failure tests then spoil one part of it before build().
    PageRig()
    {
        logPath = root.filePath(QStringLiteral("halvory_logs"));
        write(*logPath, "first run\n");
        downloads = root.filePath(QStringLiteral("downloads"));
        QDir(root.path()).mkpath(QStringLiteral("downloads"));
    }

    // Called after a test has adjusted the rig. Without arguments the page gets null share and
    // logger pointers, which is enough for the save tests.
    void build(std::shared_ptr<IShareService> share = {}, std::shared_ptr<AppLogger> logger = {})
    {
        LogsPage::Dependencies deps;
        // The callback captures the rig and not the value, so it returns whatever logPath holds
        // when the page asks. The same goes for the two lambdas given to the resolver, so the rig
        // must stay at its address while the page lives.
        deps.logFilePath = [this]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> copy = logPath;
            co_return copy;
        };
        deps.downloads = DownloadsFolderResolver([this] { return downloads; },
                                                 [this](const char* name) {
                                                     // Any variable other than HOME reads as an empty
                                                     // string, and HOME itself gives an empty string
                                                     // until a test sets `home`.
                                                     return QByteArray(name) == "HOME" ? home : QString();
                                                 });
        deps.share = std::move(share);
        deps.logger = std::move(logger);
        page = std::make_unique<LogsPage>(std::move(deps));
        page->open();
        // The spy is attached after open(), so a message sent during opening would not be counted
        // and the sizes compared in the tests cover only the actions that follow.
        messages = std::make_unique<QSignalSpy>(page.get(), &LogsPage::message);
    }

    QString lastMessage() const { return messages->isEmpty() ? QString() : messages->last().at(0).toString(); }
};

} // namespace

// The log page's save and share, the downloads folder and the log screen's records.
class TstLogsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row fixes which folders exist and which single environment variable is set. In the
    // first row both candidates exist, which is what proves that the platform folder is preferred
    // over the one under the home folder.
    void downloadsFolder_data()
    {
        QTest::addColumn<bool>("platformExists");
        QTest::addColumn<QString>("homeVariable");
        QTest::addColumn<bool>("homeDownloadsExists");
        QTest::addColumn<QString>("expected");  // "platform", "home" or ""
        QTest::newRow("platform folder") << true << "HOME" << true << "platform";
        QTest::newRow("platform folder absent: HOME") << false << "HOME" << true << "home";
        QTest::newRow("no HOME: UserProfile") << false << "UserProfile" << true << "home";
        QTest::newRow("no Downloads under HOME") << false << "HOME" << false << "";
        QTest::newRow("no variable") << false << "" << true << "";
    }

    void downloadsFolder()
    {
        QFETCH(bool, platformExists);
        QFETCH(QString, homeVariable);
        QFETCH(bool, homeDownloadsExists);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString platform = root.filePath(QStringLiteral("platform"));
        if (platformExists)
            QDir(root.path()).mkpath(QStringLiteral("platform"));
        const QString home = root.filePath(QStringLiteral("home"));
        QDir(root.path()).mkpath(QStringLiteral("home"));
        if (homeDownloadsExists)
            QDir(home).mkpath(QStringLiteral("Downloads"));
        // Only the variable named by the row returns a path. With "UserProfile" in the row, a
        // lookup of HOME gets an empty string and the resolver has to go on to the next name to
        // reach the same home folder.
        const DownloadsFolderResolver resolver([&] { return platform; }, [&](const char* name) {
            return QString::fromLatin1(name) == homeVariable ? home : QString();
        });
        const std::optional<QString> folder = resolver.resolve();
        // An empty expectation means no folder at all, so the result has to be nullopt and not an
        // optional holding an empty path.
        if (expected.isEmpty())
            QCOMPARE(folder, std::nullopt);
        else
            QCOMPARE(folder, std::optional<QString>(expected == "platform" ? platform : home + "/Downloads"));
    }

    // The log changes between two saves to the same path. The second save must succeed although
    // the target already exists, and must leave only the new content.
    void saveTwiceReplacesTheCopy()
    {
        PageRig rig;
        rig.build();
        const QString copy = rig.downloads + QStringLiteral("/halvory_logs");
        runTask(rig.page->saveCopy());
        QCOMPARE(rig.lastMessage(), QStringLiteral("Логи сохранены: ") + QDir::toNativeSeparators(copy));
        write(*rig.logPath, "second run\n");
        runTask(rig.page->saveCopy());
        // One message for each save, so the second comparison below cannot be passing on the first
        // save's message.
        QCOMPARE(rig.messages->size(), 2);
        QCOMPARE(rig.lastMessage(), QStringLiteral("Логи сохранены: ") + QDir::toNativeSeparators(copy));
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Comparing the full content rules out both a stale copy ("first run") and an appended one
        // ("first run" followed by "second run").
        QCOMPARE(saved.readAll(), QByteArray("second run\n"));
    }

    // Each row breaks one step of the save and expects the text belonging to that step, so the
    // steps must stay distinguishable to the user.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("no log file path") << "no path" << "Файл логов недоступен";
        QTest::newRow("log file deleted") << "deleted" << "Файл логов не найден";
        QTest::newRow("no downloads folder") << "no downloads" << "Не удалось найти системную папку загрузок";
        QTest::newRow("copy fails") << "unwritable" << "Не удалось сохранить лог-файл";
    }

    void saveFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        PageRig rig;
        if (failure == "no path")
            rig.logPath.reset();
        if (failure == "deleted")
            QFile::remove(*rig.logPath);
        if (failure == "no downloads")
            rig.downloads.clear();
        // A folder that is not empty takes the name of the copy, so no file can be put in its
        // place. This fails whatever rights the test runs with, unlike a read-only folder, which a
        // privileged user could still write to.
        if (failure == "unwritable")
            QDir(rig.downloads).mkpath(QStringLiteral("halvory_logs/occupied"));
        rig.build();
        runTask(rig.page->saveCopy());
        QCOMPARE(rig.messages->size(), 1);
        QCOMPARE(rig.lastMessage(), message);
        // isFile() is used because in the "unwritable" case something does exist at this path,
        // namely the folder created above.
        QVERIFY(!QFileInfo(rig.downloads + "/halvory_logs").isFile());
    }

    // A page closed while the path is awaited shows nothing and saves nothing.
    void closedPageStaysSilent()
    {
        PageRig rig;
        LogsPage::Dependencies deps;
        // The timer delays the path by 50 ms, long enough for leave() to run while the wait is
        // pending. It is shared with the callback, and calling start() on a running timer restarts
        // it, so one timeout resumes every wait on it.
        auto gate = std::make_shared<QTimer>();
        gate->setSingleShot(true);
        gate->setInterval(50);
        const QString logPath = *rig.logPath;
        deps.logFilePath = [gate, logPath]() -> QCoro::Task<std::optional<QString>> {
            gate->start();
            co_await qCoro(gate.get(), &QTimer::timeout);
            co_return std::optional<QString>(logPath);
        };
        const QString downloads = rig.downloads;
        deps.downloads = DownloadsFolderResolver([downloads] { return downloads; }, [](const char*) { return QString(); });
        LogsPage page(std::move(deps));
        page.open();
        QSignalSpy messages(&page, &LogsPage::message);
        QSignalSpy sheets(&page, &LogsPage::shareSheetRequested);
        page.save();
        page.requestShare();
        page.leave();
        // Runs the event loop well past the 50 ms, so the path does arrive after the page was
        // left. Without this wait the empty checks below would pass simply because nothing had
        // happened yet.
        QTest::qWait(200);
        QVERIFY(messages.isEmpty());
        QVERIFY(sheets.isEmpty());
        QVERIFY(!QFileInfo::exists(downloads + "/halvory_logs"));
    }

    // Needs a session bus, and fails at the first check where there is none.
    void shareShowsTheFileInTheFileManager()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        FakeFileManager manager;
        // The object is exported before the name is claimed, so whoever sees the service on the
        // bus can already call it.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        PageRig rig;
        // The opener passed here returns false, so it cannot supply the success this test expects;
        // that has to come from the bus call.
        rig.build(std::make_shared<FileManagerShareService>(bus, [](const QUrl&) { return false; }));
        QSignalSpy sheets(rig.page.get(), &LogsPage::shareSheetRequested);
        QSignalSpy finished(rig.page.get(), &LogsPage::shareFinished);
        runTask(rig.page->prepareShare());
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.at(0).at(0).toString(), *rig.logPath);
        runTask(rig.page->shareFile(*rig.logPath));
        // The request travels through the bus and is delivered by the event loop, so the
        // comparison is retried. The expected text is a fully encoded file URL, not a plain path.
        QTRY_COMPARE(manager.shown, QStringList{QUrl::fromLocalFile(*rig.logPath).toString(QUrl::FullyEncoded)});
        QCOMPARE(finished.size(), 1);
        QVERIFY(rig.messages->isEmpty());
        // The session connection is shared by the whole process, so the name and the path would
        // otherwise stay taken for later tests.
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }

    void shareWithoutAFileManagerFails()
    {
        PageRig rig;
        std::vector<QUrl> opened;
        // No connection was opened under this name, so the object is a disconnected one and the
        // service has to turn to the opener, which reports failure too.
        rig.build(std::make_shared<FileManagerShareService>(QDBusConnection(QStringLiteral("none")),
                                                            [&opened](const QUrl& url) {
                                                                opened.push_back(url);
                                                                return false;
                                                            }));
        QSignalSpy finished(rig.page.get(), &LogsPage::shareFinished);
        runTask(rig.page->shareFile(*rig.logPath));
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(rig.lastMessage(), QStringLiteral("Не удалось отправить файл логов"));
        // The finish signal comes after a failed share as well, so whoever waits for it is
        // released on both outcomes.
        QCOMPARE(finished.size(), 1);
    }

    void connectionsWithoutPollingAreEmpty()
    {
        PageRig rig;
        rig.build();
        // The rig sets no polling dependency, so the page has to cope with its absence and give an
        // empty list.
        rig.page->getConnections();
        QCOMPARE(rig.page->connections()->rowCount(), 0);
    }

    // Oldest first, as in the log file: new records join at the end.
    void logScreenListsOldestFirst()
    {
        auto logger = std::make_shared<AppLogger>();
        logger->logRoute(true, QStringLiteral("/messenger"));
        logger->logRoute(true, QStringLiteral("/profile"));
        PageRig rig;
        rig.build({}, logger);
        rig.page->loadHistory();
        LogHistoryModel* history = rig.page->history();
        // Exactly two rows also means that building and opening the page added no record of its
        // own before the history was loaded.
        QCOMPARE(history->rowCount(), 2);
        QVERIFY(history->index(0).data(LogHistoryModel::MessageRole).toString().contains("/messenger"));
        QVERIFY(history->index(1).data(LogHistoryModel::MessageRole).toString().contains("/profile"));
        QCOMPARE(history->index(0).data(LogHistoryModel::KindRole).toString(), QStringLiteral("route"));
        QVERIFY(!history->index(0).data(LogHistoryModel::TimeRole).toString().isEmpty());
    }
};

// Both classes with Q_OBJECT are defined in this .cpp, so their generated code has to be included
// after them, as below.
QTEST_MAIN(TstLogsPage)
#include "tst_logs_page.moc"
