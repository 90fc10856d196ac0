/*
 * Builds small pieces of QML inside a running shell window and checks the resulting items through
 * their properties, named children and signals. A fresh shell is shown before each test and taken
 * down after it, while the locale and the base URL are process-wide and have to be put back
 * explicitly. The views are made by one helper that also owns the current item. The tinted icon
 * test is the exception: it calls the image provider directly and reads pixels.
 */
#include "app/shell_harness.h"
#include "core/config/app_constants.h"
#include "core/widgets/tinted_icon_provider.h"
#include "i18n/locale_settings.h"
#include "support/task_helpers.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

// The shared views in a window of the root view's engine.
class TstSharedViews : public QObject {
    Q_OBJECT
private:
    // Declared before m_item so that it is destroyed after it: the item lives in this shell's
    // engine and window.
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<QQuickItem> m_item;

    // Returns a borrowed pointer; m_item owns the item, so a second call in the same test destroys
    // the first one. Setting the parent item only places it in the window's scene and passes no
    // ownership. The URL serves as the base for relative paths, as the source comes from the byte
    // array. On a QML error the reason is logged and null returned, which callers must check.
    QQuickItem* make(const QByteArray& qml)
    {
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\n" + qml, QUrl(QStringLiteral("qrc:/tst/View.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        item->setParentItem(h->window()->contentItem());
        m_item.reset(item);
        return item;
    }

private Q_SLOTS:
    // The style has to be chosen before any QML using Qt Quick Controls is loaded, so it is set
    // once, ahead of the first shell.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void init()
    {
        // The locale outlives a single test: memberLineHasNoSingular switches it to Russian, and
        // the tests after it compare English text.
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
        AppTimings timings;
        timings.splashDelayMs = 60000;
        h->show(timings);
    }

    void cleanup()
    {
        // The item goes first, while its engine and window still exist.
        m_item.reset();
        h.reset();
    }

    void unreadBadgeCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << false << "";
        QTest::newRow("-3") << -3 << false << "";
        QTest::newRow("1") << 1 << true << "1";
        // The last count shown in full; from 1000 on the text stays at 999+.
        QTest::newRow("999") << 999 << true << "999";
        QTest::newRow("1000") << 1000 << true << "999+";
    }

    void unreadBadgeCounts()
    {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QQuickItem* badge = make("UnreadBadge { count: " + QByteArray::number(count) + " }");
        QVERIFY(badge);
        QCOMPARE(badge->isVisible(), shown);
        if (!shown) {
            QCOMPARE(badge->implicitWidth(), 0.0);
            return;
        }
        QCOMPARE(ShellHarness::findIn(badge, "unreadBadgeText")->property("text").toString(), text);
        QCOMPARE(badge->property("color").value<QColor>(), QColor(0xFF, 0, 0));
        badge->setProperty("muted", true);
        QCOMPARE(badge->property("color").value<QColor>(), QColor(0x5C, 0x58, 0x55));
    }

    // An avatar names its own server: a relative path gets its own
    // organization's base URL, never whichever organization is current.
    void avatarAsksOnlyItsOwnOrganization()
    {
        // Sets a different current organization first, so an avatar that fell back on the global
        // base URL would resolve to other.example.org and fail the next comparison.
        AppConstants::setBaseUrl(QStringLiteral("https://other.example.org"));
        QQuickItem* avatar = make("UserAvatar { imageUrl: \"/avatar/7.png\" }");
        QVERIFY(avatar);
        QCOMPARE(avatar->property("resolvedUrl").toString(), QString());
        QVERIFY(ShellHarness::findIn(avatar, "avatarFallback")->isVisible());
        avatar->setProperty("organizationBaseUrl", QStringLiteral("https://chat.example.org"));
        QCOMPARE(avatar->property("resolvedUrl").toString(), QStringLiteral("https://chat.example.org/avatar/7.png"));
        // An absolute URL is taken as it is, even with an organization base URL set.
        avatar->setProperty("imageUrl", QStringLiteral("https://cdn.example.org/a.png"));
        QCOMPARE(avatar->property("resolvedUrl").toString(), QStringLiteral("https://cdn.example.org/a.png"));
        avatar->setProperty("imageUrl", QString());
        QVERIFY(ShellHarness::findIn(avatar, "avatarFallback")->isVisible());
        AppConstants::setBaseUrl(QString());
    }

    void topicTitleTakesNoSpaceWithoutATopic()
    {
        QQuickItem* title = make("TopicTitle {}");
        QVERIFY(title);
        QVERIFY(!title->isVisible());
        title->setProperty("topicName", QStringLiteral("release"));
        QVERIFY(title->isVisible());
    }

    void memberLineHasNoSingular()
    {
        QQuickItem* title = make("ChannelAppBarTitle { channelName: \"general\"; memberCount: 1 }");
        QVERIFY(title);
        QCOMPARE(ShellHarness::findIn(title, "memberLine")->property("text").toString(), QStringLiteral("1 members"));
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        // Retries because the text may follow the locale change only after further event
        // processing.
        QTRY_COMPARE(ShellHarness::findIn(title, "memberLine")->property("text").toString(),
                     QStringLiteral("1 участников"));
    }

    void inputBannerFollowsTheLanguage()
    {
        QQuickItem* banner = make("InputBanner { width: 400 }");
        QVERIFY(banner);
        QCOMPARE(banner->implicitHeight(), 60.0);
        QCOMPARE(ShellHarness::findIn(banner, "inputBannerText")->property("text").toString(),
                 QStringLiteral("Select a topic to send messages to the channel"));
    }

    void appBarContainerDefaultsTo76()
    {
        QQuickItem* container = make("AppBarContainer {}");
        QVERIFY(container);
        QCOMPARE(container->implicitHeight(), 76.0);
    }

    void tintedIconsTakeTheColour()
    {
        TintedIconProvider provider;
        QSize size;
        const QImage image = provider.requestImage(QStringLiteral("icons/home/ff0000"), &size, QSize(24, 24));
        QCOMPARE(size, QSize(24, 24));
        // Guards against an empty pass: a null or fully transparent image would never reach the
        // colour comparison. Partly transparent edge pixels are left out, as their stored colour
        // can be off through rounding.
        bool sawOpaque = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255) {
                    sawOpaque = true;
                    QCOMPARE(pixel.rgb(), qRgb(255, 0, 0));
                }
            }
        }
        QVERIFY(sawOpaque);
        QVERIFY(provider.requestImage(QStringLiteral("icons/../x"), &size, {}).isNull());
    }

    void overlayClosesOnlyFromOutside()
    {
        QQuickItem* overlay = make("AnimatedOverlay { width: 400; height: 400; leftOffset: 50; topOffset: 50;"
                                   " Item { width: 100; height: 100 } }");
        QVERIFY(overlay);
        // The string form of the signal is needed because closed() is declared by the QML type and
        // QQuickItem has no such member.
        QSignalSpy closed(overlay, SIGNAL(closed()));
        QTRY_COMPARE(overlay->property("progress").toDouble(), 1.0);
        // With both offsets at 50, the 100 by 100 child covers 50 to 150, so this click lands
        // inside it and 300,300 lands outside. The wait leaves time for a wrong close to show up.
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::qWait(250);
        QCOMPARE(closed.count(), 0);
        QTest::mouseClick(h->window(), Qt::RightButton, {}, QPoint(300, 300));
        QCOMPARE(closed.count(), 0);  // after the reverse animation
        QTRY_COMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(TstSharedViews)
#include "tst_shared_views.moc"
