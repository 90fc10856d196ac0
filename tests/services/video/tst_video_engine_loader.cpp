#include "app/app_main.h"
#include "core/dependency_injection/dependency_container.h"
#include "services/video/mpv_library.h"
#include "services/video/video_engine.h"
#include "support/memory_preferences_store.h"
#include "support/process_maps.h"
#include "support/task_helpers.h"

#include <QTemporaryDir>
#include <QtTest>

// The video library is loaded when a video asks for it, not at start-up: a
// start completes whether it is present, absent or of another API version,
// and the player is told why video is unavailable.
class TestVideoEngineLoader : public QObject {
    Q_OBJECT

private:
    // The program's start-up over an empty profile; the steps it completed.
    static QStringList start()
    {
        DependencyContainer container;
        container.makeCurrent();
        auto store = std::make_shared<MemoryPreferencesStore>();
        StartupContext context;
        context.container = &container;
        context.openPreferences = [store]() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::shared_ptr<PreferencesStore>(store);
        };
        context.showRootView = [] {};
        runTask(Main::startApp(context));
        return context.sequence.completedSteps();
    }

private slots:
    void initTestCase()
    {
        // Rows run in order: the real library is loaded last, as it stays mapped.
        QVERIFY(ProcessMaps::mappedMatching("libmpv").isEmpty());
    }

    void startCompletesAndThePlayerNamesTheReason_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("logsEachFile");

        static QTemporaryDir empty;
        QTest::newRow("absent: a search path with nothing")
            << MpvLibrary::candidatesIn(empty.path())
            << "Video playback is unavailable: the video library was not found (looked for "
                   + MpvLibrary::candidatesIn(empty.path()).join(", ") + ")"
            << true;
        const QStringList fake = MpvLibrary::candidatesIn(HALVORY_FAKE_MPV_DIR);
        QTest::newRow("present with another client API major version")
            << fake
            << "Video playback is unavailable: " + fake.first() + " has client API 9.0; "
                   + QString::number(MPV_CLIENT_API_VERSION >> 16) + ".x is required"
            << false;
        QTest::newRow("present") << MpvLibrary::defaultCandidates() << QString() << false;
    }

    void startCompletesAndThePlayerNamesTheReason()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QString, reason);
        QFETCH(bool, logsEachFile);
        VideoEngine::setLibraryCandidates(candidates);

        const QStringList steps = start();
        QCOMPARE(steps.size(), 9);
        QVERIFY(steps.contains("video engine"));
        QVERIFY(VideoEngine::isInitialized());
        // Start-up never touches the library.
        QVERIFY(!VideoEngine::isLoaded());
        QVERIFY(ProcessMaps::mappedMatching("libavcodec").isEmpty());

        // The log names each file that could not be loaded, then the reason.
        for (const QString& file : logsEachFile ? candidates : QStringList()) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The video library " + QRegularExpression::escape(file)
                                                                  + " could not be loaded: "));
        }
        if (!reason.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(reason));
        QCOMPARE(VideoEngine::unavailableMessage(), reason);
        QCOMPARE(VideoEngine::functions() != nullptr, reason.isEmpty());
        QCOMPARE(VideoEngine::isLoaded(), reason.isEmpty());
    }

    // A played video maps the library and the codecs it pulls in.
    void theLoadedLibraryIsMappedWithItsCodecs()
    {
        VideoEngine::setLibraryCandidates(MpvLibrary::defaultCandidates());
        const MpvFunctions* mpv = VideoEngine::functions();
        QVERIFY(mpv);
        QVERIFY(!ProcessMaps::mappedMatching("libmpv.so").isEmpty());
        QVERIFY(!ProcessMaps::mappedMatching("libavcodec").isEmpty());
        // The table works: a player can be made and destroyed.
        mpv_handle* player = mpv->create();
        QVERIFY(player);
        mpv->terminate_destroy(player);
    }
};

QTEST_MAIN(TestVideoEngineLoader)
#include "tst_video_engine_loader.moc"
