/*
 * Shows image, video and download views in a real window and checks both what they display and
 * what two in-process servers were asked for. A test calls start() first, which saves credentials
 * for server a, builds the fetcher and the downloads holder, and opens the window. QML written in
 * the test is then placed above the root view, its parts are found by object name, and the
 * servers' request logs tell which fetches happened and whether they carried credentials. The
 * servers exist before start() because it reads a's address, and cleanup() takes everything down
 * from the views to the servers.
 */
#include "app/registrations/media_registrations.h"
#include "app/shell_harness.h"
#include "core/config/app_constants.h"
#include "core/config/theme/bundled_fonts.h"
#include "devserver/endpoints/media_fixtures.h"
#include "devserver/endpoints/upload_store.h"
#include "features/download_files/download_files_cubit.h"
#include "features/messages/message_list_model.h"
#include "i18n/locale_settings.h"
#include "navigation/app_router.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/download_files/download_files_service.h"
#include "services/token_storage/secure_token_storage.h"
#include "services/video/mpv_player.h"
#include "services/video/video_engine.h"
#include "support/dev_server_fixture.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

// The plugin is linked statically, so it has to be named here for "import Halvory" in the test's
// QML to resolve.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using devserver::MediaFixtures;
using devserver::UploadStore;

namespace {

// Encodes a picture of one solid colour in memory. The buffer writes straight into bytes, so no
// file is needed and the result can go to a server's fixtures as it is.
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads a video from the resources built into the test. An unknown name gives an empty array
// instead of a failure, so a missing clip shows up later as a video that can't be played unless
// the test checks for it.
QByteArray clip(const char* name)
{
    QFile file(QStringLiteral(":/clips/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One of the two headers is enough to count. start() saves both an API key and a session cookie,
// so a negative result means that neither reached the server.
bool carriesCredentials(const DevServer::LoggedRequest& request)
{
    return !request.header("Authorization").isEmpty() || !request.header("Cookie").isEmpty();
}

// Whether the item's part of a window grab holds something other than black.
bool showsPicture(QQuickWindow* window, QQuickItem* item)
{
    const QImage grab = window->grabWindow();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Rounded outward to whole pixels and cut to the grab, because an item that reaches past the
    // window's edge would otherwise ask for pixels the image doesn't have.
    const QRect pixels = area.toAlignedRect().intersected(grab.rect());
    // Every third pixel in both directions is enough to find a picture and keeps repeated polling
    // cheap: an area of 400 by 225 takes 134 x 75 = 10050 reads instead of 90000. The limit of 40
    // lets near-black pixels still count as black. An empty area gives false.
    for (int y = pixels.top(); y <= pixels.bottom(); y += 3) {
        for (int x = pixels.left(); x <= pixels.right(); x += 3) {
            if (qGray(grab.pixel(x, y)) > 40)
                return true;
        }
    }
    return false;
}

// A downloads holder whose states a test writes itself.
class ScriptedDownloads : public DownloadFilesCubit {
public:
    using DownloadFilesCubit::DownloadFilesCubit;
    // Publishes the state through the base's own setState, so views react as they would to a real
    // download. The service behind it stays real, which lets a retry from a scripted entry
    // actually fetch.
    void script(DownloadFilesState next) { setState(std::move(next)); }
};

// Builds one download entry for a scripted state. The file name is the link's last part, so
// "/user_uploads/1/aa/report.pdf" gives "report.pdf".
DownloadFileEntity entry(const QString& href, DownloadFileEntity::Status status, qint64 received = 0,
                         qint64 total = 1)
{
    DownloadFileEntity e;
    e.organizationId = 1;
    e.href = href;
    e.fileName = href.section(QLatin1Char('/'), -1);
    e.status = status;
    e.receivedBytes = received;
    e.totalBytes = total;
    // A path is set just for a finished entry. Nothing is written there; it is a name for the
    // state to carry.
    if (status == DownloadFileEntity::Status::Downloaded)
        e.filePath = QStringLiteral("/tmp/") + e.fileName;
    return e;
}

} // namespace

// The image and video views and the downloads indicator, driven in a window
// of the root view against an in-process devserver holding the credentials'
// organization (A) and another origin (B).
class TstMediaViews : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DevServerFixture> a;
    std::unique_ptr<DevServerFixture> b;
    std::unique_ptr<ShellHarness> h;
    // The item made last. It is created by the shell's engine, so it has to be destroyed before h.
    std::unique_ptr<QQuickItem> m_item;
    // Where the download service saves files. The folder and its contents are removed when this is
    // reset.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::shared_ptr<AuthorizedFetcher> m_fetcher;
    // start() fills either this or m_scripted, depending on its flag; the other stays null for
    // that test.
    std::shared_ptr<DownloadFilesCubit> m_downloads;
    std::shared_ptr<ScriptedDownloads> m_scripted;

    // Stores a file on server a as the demo user's and returns its path without the server's
    // address. The same string serves as the link in QML and as the key for requestsTo().
    QString upload(const QString& name, const QByteArray& data, const QByteArray& type)
    {
        return QStringLiteral("/user_uploads/")
             + UploadStore::of(*a->server).addAttachment(a->demoUser->id, name, data, {}, type).pathId;
    }

    // Builds the whole app side of a test. It is called by the tests and not by init(), because
    // some need the scripted downloads holder and the choice must be made before the shell is
    // shown.
    void start(bool scriptedDownloads = false)
    {
        h = std::make_unique<ShellHarness>();
        auto storage = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
        const QString scope = a->url();
        // Token and cookie are saved under the same address that the fetcher's callback and the
        // base URL use below. With a different string the credentials would belong to another
        // organization than the one the views load from.
        runTask(storage->saveToken(scope, QString::fromLatin1(DevServerFixture::demoEmail), a->demoUser->apiKey));
        runTask(storage->saveSessionIdCookie(scope, QStringLiteral("session-1")));
        AppConstants::setBaseUrl(scope);
        m_fetcher = std::make_shared<AuthorizedFetcher>(storage, [scope] { return scope; });
        h->provide<AuthorizedFetcher>(m_fetcher);
        m_folder = std::make_unique<QTemporaryDir>();
        // The folder is looked up through this object when the service asks for it, so m_folder
        // must outlive any download; cleanup() resets it after the shell and the holders.
        auto service = std::make_shared<DownloadFilesService>(m_fetcher, [this] { return m_folder->path(); });
        auto organization = [scope] { return DownloadFilesCubit::Organization{1, scope}; };
        // Reports success without starting a program, so opening a finished file has no effect
        // outside the test.
        auto open = [](const QString&) { return true; };
        if (scriptedDownloads) {
            m_scripted = std::make_shared<ScriptedDownloads>(service, organization, open);
            h->provide<DownloadFilesCubit>(m_scripted);
        } else {
            m_downloads = std::make_shared<DownloadFilesCubit>(service, organization, open);
            h->provide<DownloadFilesCubit>(m_downloads);
        }
        // Runs after the fetcher and the downloads holder have been provided, so the container
        // already has this test's own objects when the media parts are registered.
        registerMedia(h->container);
        AppTimings timings;
        // A minute is longer than the longest single wait in these tests, 20 seconds, so the
        // splash delay doesn't end in the middle of one.
        timings.splashDelayMs = 60000;
        h->show(timings);
        // Tests rely on this size: onPage() covers exactly 1200 by 800, and the viewer test turns
        // the wheel at its centre, (600, 400).
        h->window()->resize(1200, 800);
    }

    // Compiles QML from a string and places its root item in the window. On a QML error it prints
    // the reason and returns null, so callers verify the result before using it. The test keeps
    // ownership through m_item, and a second call destroys the item made before.
    QQuickItem* make(const QString& qml)
    {
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\n" + qml.toUtf8(), QUrl(QStringLiteral("qrc:/tst/View.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // This sets the visual parent, which makes the item draw in the window but doesn't hand
        // over ownership; m_item still has to delete it.
        item->setParentItem(h->window()->contentItem());
        // High enough to lie above the root view, so clicks and screenshots reach this item first.
        item->setZ(1000);
        m_item.reset(item);
        return item;
    }

    // A white page under the item, so screenshots show it alone.
    QQuickItem* onPage(const QString& qml)
    {
        // The text lands between the Rectangle's braces, so it has to be valid there: child items,
        // or properties of the Rectangle.
        return make(QStringLiteral("Rectangle { width: 1200; height: 800; color: Theme.colors.scaffoldBackground\n") + qml
                    + QStringLiteral("\n}"));
    }

    // The image's loading state as a word: "loading", "shown", "error" or "undecodable" in these
    // tests. The item must not be null.
    QString phase(QQuickItem* image) const { return image->property("phase").toString(); }

    // Compared before and after a tap to show that the tap didn't navigate.
    QString location() const { return h->app()->router()->location(); }

    // Takes a light English and a dark Russian picture, which covers both themes and both
    // languages in two shots. It ends in light English again because tests go on to compare
    // English texts after calling it.
    void shootBoth(const QString& name)
    {
        h->app()->themeCubit()->switchDarkMode(false);
        h->shoot(name + QStringLiteral("_light_en"));
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        h->app()->themeCubit()->switchDarkMode(true);
        h->shoot(name + QStringLiteral("_dark_ru"));
        h->app()->themeCubit()->switchDarkMode(false);
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    }

    // What the window draws with: the static graphicsApi() still names OpenGL
    // when the software scene graph (the sanitizer run's) is chosen.
    bool videoDrawable() const
    {
        return h->window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
    }

private Q_SLOTS:
    // Settings for the whole process, made before the first window and the first QML load. Qt
    // takes the graphics API and the Controls style into account just then; set later, they would
    // have no effect.
    void initTestCase()
    {
        // An explicit backend from the environment wins. Otherwise OpenGL is asked for, since the
        // video tests skip themselves on anything else.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        loadBundledFonts();
        VideoEngine::ensureInitialized();
        // Without a folder from the environment, screenshots go next to the test program.
        if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
            qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
    }

    // New servers for each test mean empty request logs, which is what lets tests compare exact
    // counts such as one request for a picture. The locale is process-wide, so a test that stopped
    // halfway through a language change must not affect the next.
    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        a = std::make_unique<DevServerFixture>();
        b = std::make_unique<DevServerFixture>();
    }

    // The order matters: the item goes before the engine that made it, the shell before the
    // holders it was given, and the servers after their clients. The base URL is global and is
    // cleared so that it doesn't point at a stopped server.
    void cleanup()
    {
        m_item.reset();
        h.reset();
        m_downloads.reset();
        m_scripted.reset();
        m_fetcher.reset();
        m_folder.reset();
        a.reset();
        b.reset();
        AppConstants::setBaseUrl(QString());
    }

    void messageImageLoadsWithCredentials()
    {
        start();
        const QString path = upload(QStringLiteral("photo.png"), pngBytes({320, 200}, QColor(0x33, 0x99, 0xEE)), "image/png");
        const QString slow = QStringLiteral("/user_uploads/2/sl/ow/slow.png");
        // Served slowly so that one image is still loading while the others have reached their end
        // states. All three phases can then be checked, and photographed, on the same page.
        MediaFixtures::of(*a->server).slowFiles.insert(slow, {pngBytes({50, 50}, Qt::red), 8, 200});
        QQuickItem* page = onPage(QStringLiteral(
            "Column { x: 20; y: 20; spacing: 12\n"
            "AuthorizedImage { objectName: 'slowImage'; thumbnailUrl: '%1'; imageUrl: '%1'; imageWidth: 200 }\n"
            "AuthorizedImage { objectName: 'shownImage'; thumbnailUrl: '%2'; imageUrl: '%2'; imageWidth: 320; imageHeight: 200 }\n"
            "AuthorizedImage { objectName: 'missingImage'; thumbnailUrl: '/user_uploads/2/no/ne/missing.png'; imageWidth: 200; imageHeight: 120 }\n"
            "}").arg(a->url() + slow, path));
        QVERIFY(page);
        QQuickItem* shown = h->find(QStringLiteral("shownImage"));
        QQuickItem* loading = h->find(QStringLiteral("slowImage"));
        // The quick images are waited for first and the slow one is checked afterwards without
        // waiting, so this also shows that a slow picture doesn't hold up its neighbours.
        QTRY_COMPARE(phase(shown), QStringLiteral("shown"));
        QTRY_COMPARE(phase(h->find(QStringLiteral("missingImage"))), QStringLiteral("error"));
        QCOMPARE(phase(loading), QStringLiteral("loading"));
        // While loading without a height: 250 high; 200 wide as given.
        QCOMPARE(loading->height(), 250.0);
        QCOMPARE(shown->height(), 200.0);
        // Thumbnail and full image have the same address here, and that must cost a single
        // request.
        const auto requests = a->server->requestsTo(path);
        QCOMPARE(requests.size(), 1);
        QVERIFY(carriesCredentials(requests.constFirst()));
        shootBoth(QStringLiteral("media_images"));
        // Nothing is left in flight when the test ends.
        QTRY_COMPARE_WITH_TIMEOUT(phase(loading), QStringLiteral("shown"), 20000);
    }

    // A picture of another host in a message body shows as a tile naming
    // the host; nothing reaches that host until the tile is tapped, and then
    // the picture comes without credentials. The organization's own
    // pictures load as they come.
    void foreignPictureWaitsForATap()
    {
        start();
        const QString away = QStringLiteral("/user_uploads/9/ab/away/tracker.png");
        // The picture exists on b and is open to everyone, so an unloaded tile can't be explained
        // by a refusal or a missing file.
        MediaFixtures::of(*b->server).publicFiles.insert(away, pngBytes({120, 80}, Qt::darkCyan));
        const QString own = upload(QStringLiteral("own.png"), pngBytes({60, 40}, Qt::darkRed), "image/png");
        MessageListModel model;
        MessageEntity message;
        message.id = 1;
        message.senderId = 2;
        message.senderFullName = QStringLiteral("Ann Lee");
        message.timestamp = 1765000000;
        message.content = QStringLiteral("<p>look</p><p><img src=\"%1\"></p><p><img src=\"%2\"></p>").arg(b->url() + away, own);
        model.setMessages({message});
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\nRectangle { width: 1200; height: 800; color: "
                          "Theme.colors.scaffoldBackground\n required property MessageListModel model\n"
                          "MessageBody { x: 20; y: 20; listModel: parent.model; messageId: 1; maxWidth: 400 } }",
                          QUrl(QStringLiteral("qrc:/tst/Body.qml")));
        // The model is a required property, so it has to be given at creation; setting it
        // afterwards would make the creation fail. It lives on this function's stack.
        auto* page = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue(&model)}}));
        QVERIFY2(page, qPrintable(component.errorString()));
        page->setParentItem(h->window()->contentItem());
        page->setZ(1000);
        m_item.reset(page);

        QQuickItem* tile = nullptr;
        // The lookup is part of the condition, so it is repeated until the tile exists, and the
        // pointer is kept for the click.
        QTRY_VERIFY((tile = h->find(QStringLiteral("foreignImageTile"))) && tile->isVisible());
        QCOMPARE(h->find(QStringLiteral("foreignImageHost"))->property("text").toString(),
                 QStringLiteral("Picture from 127.0.0.1"));
        // The organization's own picture has loaded by now; the host has heard nothing.
        QTRY_COMPARE(a->server->requestsTo(own).size(), 1);
        // A drawn frame gives the view its chance to start loads. Without it the empty log below
        // could just mean that nothing had been laid out yet.
        QSignalSpy frame(h->window(), &QQuickWindow::frameSwapped);
        h->window()->update();
        QVERIFY(frame.wait());
        QVERIFY(b->server->requestsTo(away).isEmpty());
        shootBoth(QStringLiteral("media_foreign_picture"));

        h->click(tile);
        QQuickItem* shown = nullptr;
        // Searched for inside the foreign image, because the organization's own picture on the
        // page could match the same name.
        QTRY_VERIFY((shown = ShellHarness::findIn(h->find(QStringLiteral("foreignImage")), QStringLiteral("authorizedImage"))));
        QTRY_COMPARE(phase(shown), QStringLiteral("shown"));
        const auto requests = b->server->requestsTo(away);
        QCOMPARE(requests.size(), 1);
        QVERIFY(!carriesCredentials(requests.constFirst()));
        QVERIFY(!tile->isVisible());
    }

    // Tells two kinds of failure apart: a file that doesn't arrive ends in "error", while bytes
    // that arrive but are no picture end in "undecodable". A data address is reported as "error"
    // as well.
    void failedAndUndecodableImages()
    {
        start();
        const QString junk = upload(QStringLiteral("junk.png"), QByteArray("not an image at all"), "image/png");
        QQuickItem* page = onPage(QStringLiteral(
            "Column { x: 20; y: 20; spacing: 12\n"
            "AuthorizedImage { objectName: 'missing'; thumbnailUrl: '/user_uploads/2/no/ne/missing.png'; imageUrl: thumbnailUrl }\n"
            "AuthorizedImage { objectName: 'junk'; thumbnailUrl: '%1'; imageUrl: '%1'; imageWidth: 120; imageHeight: 80 }\n"
            "AuthorizedImage { objectName: 'data'; thumbnailUrl: 'data:image/png;base64,AAAA'; imageWidth: 120; imageHeight: 80 }\n"
            "}").arg(junk));
        QVERIFY(page);
        QQuickItem* missing = h->find(QStringLiteral("missing"));
        QTRY_COMPARE(phase(missing), QStringLiteral("error"));
        QTRY_COMPARE(phase(h->find(QStringLiteral("junk"))), QStringLiteral("undecodable"));
        QTRY_COMPARE(phase(h->find(QStringLiteral("data"))), QStringLiteral("error"));
        QVERIFY(ShellHarness::findIn(missing, QStringLiteral("authorizedImageError"))->isVisible());
        const QString before = location();
        h->click(missing);
        // That nothing happens can't be polled for, so the tap gets a moment to open a page before
        // the location is compared.
        QTest::qWait(100);
        QCOMPARE(location(), before);
        QVERIFY(!h->find(QStringLiteral("imageFullScreen")));
    }

    void viewerReusesTheBytesAndClosesOnEscape()
    {
        start();
        const QString path = upload(QStringLiteral("wide.png"), pngBytes({400, 200}, QColor(0xEE, 0x88, 0x22)), "image/png");
        QQuickItem* page = onPage(QStringLiteral("AuthorizedImage { objectName: 'tapped'; x: 20; y: 20; thumbnailUrl: '%1'; "
                                                 "imageUrl: '%1'; imageWidth: 200; imageHeight: 100 }").arg(path));
        QVERIFY(page);
        QQuickItem* image = h->find(QStringLiteral("tapped"));
        QTRY_COMPARE(phase(image), QStringLiteral("shown"));
        QCOMPARE(a->server->requestsTo(path).size(), 1);
        h->click(image);
        QTRY_VERIFY2(h->find(QStringLiteral("imageFullScreen")), qPrintable(location()));
        // The test's page lies above everything at z 1000 and would hide the viewer from
        // screenshots and input.
        m_item->setVisible(false);
        QQuickItem* viewer = h->find(QStringLiteral("imageFullScreen"));
        // In Qt Quick an Image's status 1 is Ready. The request count stays at one below, so the
        // viewer shows bytes that were already loaded.
        QTRY_COMPARE(ShellHarness::findIn(viewer, QStringLiteral("imageFullScreenPicture"))->property("status").toInt(), 1);
        QCOMPARE(a->server->requestsTo(path).size(), 1);
        shootBoth(QStringLiteral("media_viewer"));

        // Zoom stops at both bounds.
        const double fit = viewer->property("minimumScale").toDouble();
        const double max = viewer->property("maximumScale").toDouble();
        QVERIFY(max > fit);
        const QPoint centre(600, 400);
        // A wheel notch is 120 units, so 40 events of 240 make 80 notches, meant to be far more
        // than the range needs. The zoom must then equal the bound exactly; the second loop does
        // the same downwards.
        for (int i = 0; i < 40; ++i) {
            QWheelEvent up(centre, h->window()->mapToGlobal(centre), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(h->window(), &up);
        }
        QTRY_COMPARE(viewer->property("zoom").toDouble(), max);
        for (int i = 0; i < 40; ++i) {
            QWheelEvent down(centre, h->window()->mapToGlobal(centre), {}, {0, -240}, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(h->window(), &down);
        }
        QTRY_COMPARE(viewer->property("zoom").toDouble(), fit);

        // The key goes to the item with focus, so Escape is sent once the viewer has it and the
        // page transition has settled.
        QTRY_VERIFY(viewer->hasActiveFocus());
        h->settle();
        QTest::keyClick(h->window(), Qt::Key_Escape);
        QTRY_VERIFY(!h->find(QStringLiteral("imageFullScreen")));
    }

    void viewerWithOnlyALinkFetches()
    {
        start();
        const QString slow = QStringLiteral("/user_uploads/2/sl/ow/big.png");
        // Slow enough for the progress mark to be seen before the picture is complete.
        MediaFixtures::of(*a->server).slowFiles.insert(slow, {pngBytes({600, 400}, Qt::darkGreen), 200, 60});
        // Opens the viewer with nothing but a link, unlike a tap on a loaded image, so it has to
        // fetch the picture itself and must do so with credentials.
        h->app()->router()->pushNamed(QStringLiteral("/image-full-screen"), {},
                                      QVariantMap{{QStringLiteral("imageUrl"), a->url() + slow}});
        QTRY_VERIFY(h->find(QStringLiteral("imageFullScreen")));
        QQuickItem* viewer = h->find(QStringLiteral("imageFullScreen"));
        QTRY_VERIFY(ShellHarness::findIn(viewer, QStringLiteral("imageFullScreenProgress"))->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->property("fetching").toBool(), 15000);
        QCOMPARE(ShellHarness::findIn(viewer, QStringLiteral("imageFullScreenPicture"))->property("status").toInt(), 1);
        QVERIFY(carriesCredentials(a->server->requestsTo(slow).constFirst()));
        // The back arrow closes it.
        h->click(ShellHarness::findIn(viewer, QStringLiteral("imageFullScreenBack")));
        QTRY_VERIFY(!h->find(QStringLiteral("imageFullScreen")));
    }

    void previewsShowTheFirstFrame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("aspect");
        // The ratios are width over height: about 1.78 for the wide clip and 0.5625 for the tall
        // one.
        QTest::newRow("16:9") << "wide.mp4" << 16.0 / 9.0;
        QTest::newRow("9:16") << "tall.mp4" << 9.0 / 16.0;
    }

    void previewsShowTheFirstFrame()
    {
        QFETCH(QString, name);
        QFETCH(double, aspect);
        start();
        // Asked after start(), since the answer comes from the window's own renderer.
        if (!videoDrawable())
            QSKIP("videos draw only on the OpenGL scene graph");
        const QByteArray bytes = clip(qPrintable(name));
        QVERIFY(!bytes.isEmpty());
        const QString path = upload(name, bytes, "video/mp4");
        QQuickItem* page = onPage(QStringLiteral("Item { x: 20; y: 20; width: 400; height: 700\n"
                                                 "AuthorizedMedia { objectName: 'media'; href: '%1' } }").arg(path));
        QVERIFY(page);
        QQuickItem* preview = h->find(QStringLiteral("media"));
        QQuickItem* frame = ShellHarness::findIn(preview, QStringLiteral("videoPreviewFrame"));
        // The stages are waited for in the order they happen: loading ends, a frame is rendered,
        // the box takes the video's shape, and the window shows something other than black. A
        // failure then names the stage that got stuck.
        QTRY_VERIFY_WITH_TIMEOUT(!preview->property("loading").toBool(), 15000);
        QVERIFY(!preview->property("failed").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(frame->property("framesRendered").toInt() > 0, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(preview->width() / preview->height(), aspect, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(h->window(), frame), 15000);
        // The last request is the one to look at: the probe asks first and the player later, so
        // this checks the credentials on the most recent fetch.
        QVERIFY(carriesCredentials(a->server->requestsTo(path).constLast()));
        if (name == QLatin1String("wide.mp4"))
            shootBoth(QStringLiteral("media_video_preview"));
    }

    void tapWhileLoadingOpensNothing()
    {
        start();
        const QString slow = QStringLiteral("/user_uploads/2/sl/ow/slow.mp4");
        // Keeps the preview in its loading state long enough for the tap to arrive during it.
        MediaFixtures::of(*a->server).slowFiles.insert(slow, {clip("wide.mp4"), 1000, 300});
        QQuickItem* page = onPage(QStringLiteral("AuthorizedMedia { objectName: 'media'; x: 20; y: 20; href: '%1' }").arg(slow));
        QVERIFY(page);
        QQuickItem* preview = h->find(QStringLiteral("media"));
        QVERIFY(preview->property("loading").toBool());
        const QString before = location();
        h->click(ShellHarness::findIn(preview, QStringLiteral("videoPreviewTap")));
        QTest::qWait(100);
        QCOMPARE(location(), before);
        QVERIFY(!h->find(QStringLiteral("videoFullScreen")));
        // The probe has ended once the player asks for the file itself.
        QTRY_VERIFY_WITH_TIMEOUT(a->server->requestsTo(slow).size() >= 2 || preview->property("failed").toBool(), 20000);
    }

    void refusedVideoShowsTheErrorBox()
    {
        start();
        const QString refused = QStringLiteral("/user_uploads/2/no/pe/refused.mp4");
        // The server refuses this path, so the failure comes from its answer and not from a broken
        // video.
        MediaFixtures::of(*a->server).forbidden.insert(refused);
        QQuickItem* page = onPage(QStringLiteral("AuthorizedMedia { objectName: 'media'; x: 20; y: 20; href: '%1' }").arg(refused));
        QVERIFY(page);
        QQuickItem* preview = h->find(QStringLiteral("media"));
        QTRY_VERIFY(preview->property("failed").toBool());
        QVERIFY(ShellHarness::findIn(preview, QStringLiteral("videoPreviewError"))->isVisible());
        QVERIFY(preview->width() <= 320);
        h->shoot(QStringLiteral("media_video_error_light_en"));
    }

    void fullPagePlaysOnTheSharedPlayer()
    {
        start();
        if (!videoDrawable())
            QSKIP("videos draw only on the OpenGL scene graph");
        const QString first = upload(QStringLiteral("wide.mp4"), clip("wide.mp4"), "video/mp4");
        const QString second = upload(QStringLiteral("tall.mp4"), clip("tall.mp4"), "video/mp4");
        AppRouter* router = h->app()->router();
        router->pushNamed(QStringLiteral("/video-full-screen"), {}, QVariantMap{{QStringLiteral("fileUrl"), first}});
        QTRY_VERIFY(h->find(QStringLiteral("videoFullScreen")));
        // Kept as a plain pointer to compare with later; it relies on the container holding the
        // player for the whole test.
        auto* player = h->container.get<MpvPlayer>().get();
        QTRY_VERIFY2_WITH_TIMEOUT(player->status() == MpvPlayer::Status::Ready, qPrintable(player->errorString()), 15000);
        // Ready alone doesn't prove playback. A position past 0.3 seconds shows that time is
        // moving.
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.3, 15000);
        QVERIFY(!player->isPaused());
        QVERIFY(showsPicture(h->window(), h->find(QStringLiteral("videoFullScreenFrame"))));
        shootBoth(QStringLiteral("media_video_page"));
        h->settle();
        QTest::keyClick(h->window(), Qt::Key_Escape);
        QTRY_VERIFY(!h->find(QStringLiteral("videoFullScreen")));
        // Waiting for Idle matters for the second half: otherwise its wait for Ready could be met
        // by what the first video left behind.
        QTRY_COMPARE(player->status(), MpvPlayer::Status::Idle);

        router->pushNamed(QStringLiteral("/video-full-screen"), {}, QVariantMap{{QStringLiteral("fileUrl"), second}});
        QTRY_VERIFY(h->find(QStringLiteral("videoFullScreen")));
        QTRY_VERIFY2_WITH_TIMEOUT(player->status() == MpvPlayer::Status::Ready, qPrintable(player->errorString()), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.3, 15000);
        QCOMPARE(h->container.get<MpvPlayer>().get(), player);
        // A 9:16 clip 160 high is 90 wide, so this height belongs to the tall clip and shows that
        // the player really moved on to the second file.
        QTRY_COMPARE(player->videoHeight(), 160);
    }

    void redirectedVideoPlaysWithoutCredentialsElsewhere()
    {
        start();
        if (!videoDrawable())
            QSKIP("videos draw only on the OpenGL scene graph");
        const QString away = QStringLiteral("/user_uploads/9/cd/away/clip.mp4");
        const QString link = QStringLiteral("/user_uploads/2/ab/cross/clip.mp4");
        MediaFixtures::of(*b->server).publicFiles.insert(away, clip("wide.mp4"));
        // The link starts on a, where credentials belong, and a 302 answer sends it to b, where
        // they don't.
        MediaFixtures::of(*a->server).redirects.insert(link, {302, b->url() + away});
        h->app()->router()->pushNamed(QStringLiteral("/video-full-screen"), {},
                                      QVariantMap{{QStringLiteral("fileUrl"), link}});
        auto* player = h->container.get<MpvPlayer>().get();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0.3, 15000);
        // The player holds the final address on b, not the link on a, so the redirect was followed
        // before the player got its source.
        QCOMPARE(player->source().toString(), b->url() + away);
        const auto onB = b->server->requestsTo(away);
        QVERIFY(onB.size() >= 2); // the probe, then the player
        for (const auto& request : onB)
            QVERIFY2(!carriesCredentials(request), request.rawTarget.constData());
        QVERIFY(carriesCredentials(a->server->requestsTo(link).constFirst()));
    }

    void downloadButtonFollowsTheState()
    {
        // Scripted states make each step exact and repeatable; a real download would pass through
        // them at its own speed.
        start(true);
        const QString failedHref = upload(QStringLiteral("retry.pdf"), QByteArray("%PDF-1.4 retry"), "application/pdf");
        // Short times for the check mark and the pulse keep the test quick, yet leave them long
        // enough for polling to catch.
        QQuickItem* page = onPage(QStringLiteral(
            "DownloadFilesButton { objectName: 'button'; x: 300; y: 20; checkMs: 300; pulseMs: 200 }"));
        QVERIFY(page);
        QQuickItem* button = h->find(QStringLiteral("button"));
        QVERIFY(!button->isVisible());
        // With no downloads the button must also give up its width, so that it leaves no gap in a
        // row.
        QCOMPARE(button->implicitWidth(), 0.0);

        DownloadFilesState state;
        state.isFinished = false;
        state.files = {entry(QStringLiteral("/user_uploads/1/aa/report.pdf"), DownloadFileEntity::Status::Downloading,
                             500000, 2000000)};
        m_scripted->script(state);
        QTRY_VERIFY(button->isVisible());
        QVERIFY(ShellHarness::findIn(button, QStringLiteral("downloadFilesRing"))->isVisible());
        // 500000 of 2000000 bytes is 0.25, which the popup's row shows as 25%.
        QCOMPARE(m_scripted->runningProgress(), 0.25);

        h->click(ShellHarness::findIn(button, QStringLiteral("downloadFilesButtonArea")));
        QTRY_VERIFY(h->findShown(QStringLiteral("downloadRow_0")));
        QQuickItem* detail = ShellHarness::findIn(h->find(QStringLiteral("downloadRow_0")), QStringLiteral("downloadRowDetail"));
        // Sizes count in thousands, so 500000 bytes read as 500 KB and 2000000 as 2 MB. Number and
        // unit are joined by a narrow no-break space, written as an escape because it looks like a
        // plain one.
        QCOMPARE(detail->property("text").toString(), QStringLiteral("25% • 500\u202FKB / 2\u202FMB"));
        shootBoth(QStringLiteral("media_downloads_popup_running"));
        QTest::keyClick(h->window(), Qt::Key_Escape);

        state.isFinished = true;
        state.files[0] = entry(QStringLiteral("/user_uploads/1/aa/report.pdf"), DownloadFileEntity::Status::Downloaded);
        m_scripted->script(state);
        // The check mark appears when the downloads finish and goes away by itself. Both moments
        // are waited for, and the icon's colour is looked at after the second.
        QTRY_VERIFY(button->property("showCheck").toBool());
        QVERIFY(!ShellHarness::findIn(button, QStringLiteral("downloadFilesRing"))->isVisible());
        QTRY_VERIFY(!button->property("showCheck").toBool());
        QVERIFY(ShellHarness::findIn(button, QStringLiteral("downloadFilesIcon"))->property("source").toString().contains(
            QStringLiteral("26c038"), Qt::CaseInsensitive));

        // A repeated request pulses.
        state.duplicateRequestTick = 1;
        // The files are the same as before; the changed tick alone has to start the pulse.
        m_scripted->script(state);
        QTRY_VERIFY(ShellHarness::findIn(button, QStringLiteral("downloadFilesIcon"))->parentItem()->scale() > 1.0);

        // A failed entry: its mark and "Error"; a tap asks for the link again.
        DownloadFileEntity failed = entry(failedHref, DownloadFileEntity::Status::Failed);
        state.files.append(failed);
        m_scripted->script(state);
        // Escape closed the popup earlier, so this click opens it again.
        h->click(ShellHarness::findIn(button, QStringLiteral("downloadFilesButtonArea")));
        QTRY_VERIFY(h->findShown(QStringLiteral("downloadRow_1")));
        QQuickItem* failedRow = h->find(QStringLiteral("downloadRow_1"));
        QVERIFY(ShellHarness::findIn(failedRow, QStringLiteral("downloadRowFailedMark"))->isVisible());
        QCOMPARE(ShellHarness::findIn(failedRow, QStringLiteral("downloadRowDetail"))->property("text").toString(),
                 QStringLiteral("Error"));
        shootBoth(QStringLiteral("media_downloads_popup_done"));
        h->click(failedRow);
        // Scripting the entry sent no request, so the single one logged comes from the tap. The
        // status then changes through the real service, not through a script.
        QTRY_COMPARE_WITH_TIMEOUT(a->server->requestsTo(failedHref).size(), 1, 15000);
        QTRY_COMPARE(m_scripted->statusOf(failedHref), QStringLiteral("downloaded"));
    }

    void emptyPopupSaysNoDownloads()
    {
        start(true);
        QQuickItem* page = onPage(QStringLiteral("DownloadFilesPopupContent { objectName: 'content'; x: 20; y: 20; "
                                                 "cubit: App.downloadFilesCubit }"));
        QVERIFY(page);
        QCOMPARE(h->find(QStringLiteral("downloadFilesEmpty"))->property("text").toString(), QStringLiteral("No downloads"));
        // The popup is already open, so its text has to follow the language change without being
        // built again.
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QTRY_COMPARE(h->find(QStringLiteral("downloadFilesEmpty"))->property("text").toString(),
                     QStringLiteral("Нет загрузок"));
    }

    void tileDownloadsThePdf()
    {
        start();
        const QByteArray pdf("%PDF-1.4\n% a tiny document\n");
        const QString path = upload(QStringLiteral("design-review.pdf"), pdf, "application/pdf");
        const QString slow = QStringLiteral("/user_uploads/2/sl/ow/large-file.zip");
        // Slow enough for the tile to be seen while its progress is above zero and the file is
        // still incomplete.
        MediaFixtures::of(*a->server).slowFiles.insert(slow, {QByteArray(60000, 'x'), 4000, 150});
        // The third tile is not tapped, so the screenshot shows an untouched, a running and a
        // finished download side by side.
        QQuickItem* page = onPage(QStringLiteral(
            "Column { x: 20; y: 20; spacing: 8\n"
            "MessageDownloadTile { objectName: 'pdfTile'; href: '%1'; label: 'design-review.pdf' }\n"
            "MessageDownloadTile { objectName: 'slowTile'; href: '%2'; label: 'a long archive name that takes two lines in the tile.zip' }\n"
            "MessageDownloadTile { objectName: 'idleTile'; href: '/user_uploads/2/ab/c/notes.txt'; label: 'notes.txt' }\n"
            "DownloadFilesButton { objectName: 'button' }\n"
            "}").arg(path, slow));
        QVERIFY(page);
        QQuickItem* tile = h->find(QStringLiteral("pdfTile"));
        QVERIFY(tile->width() <= 220);
        h->click(tile);
        QTRY_COMPARE_WITH_TIMEOUT(tile->property("status").toString(), QStringLiteral("downloaded"), 15000);
        // Reads the file back from the folder given to the service, which proves its name and its
        // bytes and not just the tile's status.
        QFile saved(QDir(m_folder->path()).filePath(QStringLiteral("design-review.pdf")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), pdf);
        h->click(h->find(QStringLiteral("slowTile")));
        QTRY_COMPARE(h->find(QStringLiteral("slowTile"))->property("status").toString(), QStringLiteral("downloading"));
        QTRY_VERIFY(h->find(QStringLiteral("slowTile"))->property("progress").toDouble() > 0);
        shootBoth(QStringLiteral("media_download_tiles"));
        QTRY_COMPARE_WITH_TIMEOUT(h->find(QStringLiteral("slowTile"))->property("status").toString(),
                                  QStringLiteral("downloaded"), 20000);
    }
};

// Supplies main() with an application object and runs the slots. The test class is declared in
// this source file, so its generated meta-object code has to be included below it.
QTEST_MAIN(TstMediaViews)
#include "tst_media_views.moc"
