#include "app/e2e_harness.h"
#include "core/config/theme/bundled_fonts.h"
#include "i18n/locale_settings.h"
#include "services/video/video_engine.h"
#include "support/process_maps.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <algorithm>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

// Libraries a start must not map: the video engine, the codecs it pulls in,
// the web engine of the call window, and the compatibility graphical
// effects with the run-time shader compiler they bring (round pictures are
// our own item).
const QStringList heavyLibraries{QStringLiteral("libmpv"), QStringLiteral("libavcodec"),
                                 QStringLiteral("libavformat"), QStringLiteral("libQt6WebEngine"),
                                 QStringLiteral("libqtgraphicaleffects"), QStringLiteral("libQt6ShaderTools")};

QStringList mappedHeavyLibraries()
{
    QStringList found;
    for (const QString& name : heavyLibraries)
        found += ProcessMaps::mappedMatching(name);
    return found;
}

// Whether a user picture in `item`'s tree has loaded.
bool anAvatarLoaded(QQuickItem* item)
{
    constexpr int imageReady = 1;
    if (item->objectName() == QLatin1String("avatarImage") && item->property("status").toInt() == imageReady)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), anAvatarLoaded);
}

// The image-format plugins mapped, but the vector one the icons are drawn with.
QStringList mappedFormatPluginsButSvg()
{
    QStringList found = ProcessMaps::mappedMatching(QStringLiteral("/imageformats/"));
    found.removeIf([](const QString& path) { return path.endsWith(QLatin1String("/libqsvg.so")); });
    return found;
}

} // namespace

// The program's own memory map at its first screen and signed in to the demo
// organization: what is used only for a video or a call is not mapped yet.
class TestStartupMaps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        loadBundledFonts();
        LocaleSettings::instance().resetToDefaults();
    }

    void heavyLibrariesWaitForTheirFirstUse()
    {
        DemoServer server;
        Profile profile;
        Harness h(profile);
        h.start(server.url());
        QTRY_COMPARE_WITH_TIMEOUT(h.location(), QStringLiteral("/auth"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h.text("currentServerUrl"), server.url(), slow);
        QCOMPARE(mappedHeavyLibraries(), QStringList());
        // Nothing before the sign-in speaks TLS to a plain-http server: the
        // TLS backends load with the first https request.
        QCOMPARE(ProcessMaps::mappedMatching(QStringLiteral("libqopensslbackend")), QStringList());

        h.signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(h.location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h.organizationId(server.realmName()) > 0, slow);
        h.settle();
        QCOMPARE(mappedHeavyLibraries(), QStringList());
        // Pictures named by their first bytes and no style picture loaded
        // from a file: the reader never lists (so loads) every format plugin.
        QTRY_VERIFY_WITH_TIMEOUT(anAvatarLoaded(h.window()->contentItem()), slow);
        QCOMPARE(mappedFormatPluginsButSvg(), QStringList());

        // The first video maps the engine and its codecs.
        QVERIFY2(VideoEngine::functions(), qPrintable(VideoEngine::unavailableMessage()));
        QVERIFY(!ProcessMaps::mappedMatching(QStringLiteral("libmpv")).isEmpty());
        QVERIFY(!ProcessMaps::mappedMatching(QStringLiteral("libavcodec")).isEmpty());
    }
};

QTEST_MAIN(TestStartupMaps)
#include "tst_startup_maps.moc"
