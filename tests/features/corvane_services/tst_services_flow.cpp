#include "app/open_popups.h"
#include "app/signed_in_app_fixture.h"
#include "devserver/endpoints/extension_store.h"
#include "support/recording_url_launcher.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

} // namespace

// The services page of the real program on the demo organization: reached
// from the drawer's entry on the narrow layout, its cards with their icons,
// Open handing the service's address to the browser, and back again.
class TstServicesFlow : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();

    QList<devserver::ExtensionStore::Service> services() const
    {
        return devserver::ExtensionStore::of(app.dev()).services();
    }

    QQuickItem* card(int index) const
    {
        return h->findShown(QStringLiteral("serviceItem_") + QString::number(index));
    }

    // Every card of the catalogue shown with its name and its icon drawn.
    bool cardsLoaded() const
    {
        const auto all = services();
        for (int i = 0; i < all.size(); ++i) {
            QQuickItem* shown = card(i);
            if (!shown || shown->property("isPlaceholder").toBool() || shown->property("name").toString() != all.at(i).name)
                return false;
            QQuickItem* icon = Harness::findIn(shown, QStringLiteral("serviceIcon"));
            if (!icon || !icon->isVisible())
                return false;
        }
        return true;
    }

    // The card's left edge differs from the page just beside it.
    bool cardStandsOut(QQuickItem* shown) const
    {
        const QImage shot = h->window()->grabWindow();
        const QPoint edge = shown->mapToScene(QPointF(0, shown->height() / 2)).toPoint();
        return shot.pixel(edge) != shot.pixel(edge - QPoint(6, 0));
    }

    // The first column's card as far from the left edge as the last
    // column's from the right.
    bool insetsMatch(QQuickItem* first, QQuickItem* last) const
    {
        const qreal left = first->mapToScene(QPointF(0, 0)).x();
        const qreal right = h->window()->width() - last->mapToScene(QPointF(last->width(), 0)).x();
        if (std::abs(left - right) > 1)
            qWarning("insets: left %f, right %f", left, right);
        return std::abs(left - right) <= 1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        const auto recording = launcher;
        app.start([recording](DemoServer&, Harness& harness) {
            const auto base = harness.context.overrideDependencies;
            harness.context.overrideDependencies = [base, recording](DependencyContainer& c) {
                base(c);
                c.registerLazySingleton<UrlLauncher>([recording](DependencyContainer&) { return recording; });
            };
        });
        if (QTest::currentTestFailed())
            return;
        h = app.harness();
        QVERIFY(services().size() >= 2);
    }

    void cleanupTestCase()
    {
        h = nullptr;
        app.stop();
    }

    void cleanup()
    {
        if (QObject* drawer = openPopup(h->window(), QStringLiteral("appDrawer")))
            QMetaObject::invokeMethod(drawer, "close");
        QTRY_VERIFY(!openPopup(h->window(), QStringLiteral("appDrawer")));
        app.setLook(false, false);
        app.backToMessenger();
    }

    // Narrow: the drawer's entry opens the page; every card shows its name
    // and icon; Open hands the service's own address to the browser; the
    // back arrow returns to the messenger.
    void drawerEntryShowsTheServices_data()
    {
        SignedInAppFixture::addLookRows();
    }
    void drawerEntryShowsTheServices()
    {
        QFETCH(bool, russian);
        QFETCH(bool, dark);
        const QString look = SignedInAppFixture::lookName(russian, dark);
        app.setLook(russian, dark);
        app.resize(400);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("drawerButton")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->organizations()->rowCount() > 0, slow);
        h->click(QStringLiteral("drawerButton"));
        QObject* drawer = nullptr;
        QTRY_VERIFY((drawer = openPopup(h->window(), QStringLiteral("appDrawer"))) != nullptr);
        QTRY_VERIFY(drawer->property("opened").toBool());
        h->shoot(QStringLiteral("drawer_") + look);
        h->click(QStringLiteral("drawerServices"));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/all-services"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("allServicesPage")), slow);
        QTRY_VERIFY(!openPopup(h->window(), QStringLiteral("appDrawer")));

        QTRY_VERIFY_WITH_TIMEOUT(cardsLoaded(), slow);
        QVERIFY(!h->findShown(QStringLiteral("servicesError")));
        QVERIFY(cardStandsOut(card(0)));
        // Once the page has settled: under load the first look came while
        // its cards still moved (half a pixel off centre).
        QTRY_VERIFY(insetsMatch(card(0), card(1)));
        const QFont label = Harness::findIn(card(0), QStringLiteral("serviceOpenButton"))->property("font").value<QFont>();
        QCOMPARE(label.capitalization(), QFont::MixedCase);
        h->shoot(QStringLiteral("services_400_") + look);

        app.resize(1500);
        QTRY_VERIFY_WITH_TIMEOUT(cardsLoaded(), slow);
        QTRY_VERIFY(insetsMatch(card(0), card(2)));
        h->shoot(QStringLiteral("services_1500_") + look);

        const int last = int(services().size()) - 1;
        launcher->launched.clear();
        QQuickItem* open = Harness::findIn(card(last), QStringLiteral("serviceOpenButton"));
        QVERIFY(open);
        const QPointF centre = open->mapToScene(QPointF(open->width() / 2, open->height() / 2));
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(launcher->launched.size(), 1);
        QCOMPARE(launcher->launched.constFirst(), QUrl(app.server().url() + services().at(last).serviceUrl));

        h->click(QStringLiteral("allServicesBack"));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messengerPage")), slow);
        QTRY_VERIFY(!h->findShown(QStringLiteral("allServicesPage")));
    }

    // Wide: the app bar's "All services" button, to look at what it shows.
    void desktopBarServicesButton()
    {
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("branchItem_4")), slow);
        h->click(QStringLiteral("branchItem_4"));
        h->shoot(QStringLiteral("desktop_services_button"));
        QTRY_COMPARE(h->text(QStringLiteral("appBarTitleStrip")), QStringLiteral("All services"));
        h->click(QStringLiteral("branchItem_1"));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
    }
};

QTEST_MAIN(TstServicesFlow)
#include "tst_services_flow.moc"
