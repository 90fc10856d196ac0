#pragma once

// The program's own start-up and root view over the real container, with
// what lives on disk or in the keyring replaced: preferences in memory, secrets
// in memory, the database in a temporary folder. A `Profile` outlives the
// harnesses started over it, so a second start sees what the first stored.

#include "app/app.h"
#include "app/app_main.h"
#include "app/root_view.h"
#include "core/config/theme/bundled_fonts.h"
#include "core/dependency_injection/dependency_container.h"
#include "data/database/app_database.h"
#include "devserver/demo/demo_organization.h"
#include "devserver/dev_event_hooks.h"
#include "devserver/dev_server.h"
#include "navigation/app_router.h"
#include "services/token_storage/secure_store.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/quick_items.h"
#include "support/task_helpers.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace e2e {

constexpr auto demoEmail = "demo@halvory.local";
constexpr auto demoPassword = "e2e-demo-password";

// What survives a restart of the program.
struct Profile {
    QTemporaryDir dir;
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();

    QString databasePath() const { return dir.filePath(QStringLiteral("halvory.db")); }
};

// A devserver on a free loopback port, seeded with the demo organization.
struct DemoServer {
    std::unique_ptr<DevServer> server = std::make_unique<DevServer>();
    devserver::DemoOrganization demo;

    DemoServer()
    {
        demo = devserver::DemoOrganization::seed(*server, QString::fromLatin1(demoEmail),
                                                 QString::fromLatin1(demoPassword));
        if (!server->start())
            qFatal("The devserver could not listen on 127.0.0.1");
    }

    QString url() const { return server->url(); }
    QString realmName() { return server->organization().realmName; }

    // What the demo user's unread badge counts on this server: unread
    // messages not of their own, none of a muted channel or topic.
    QSet<qint64> unreadBadgeIds()
    {
        const qint64 user = demo.demoUserId();
        devserver::ChatStore& chat = server->organization().chat;
        QSet<qint64> unread;
        for (const devserver::ChatMessage& message : chat.messages()) {
            if (!devserver::ChatStore::isVisibleTo(message, user) || message.senderId == user
                || message.flags.value(user).contains(QStringLiteral("read")))
                continue;
            if (message.isStream
                && (chat.channelState.settings(user, message.streamId).isMuted
                    || chat.channelState.visibilityPolicy(user, message.streamId, message.topic) == 1))
                continue;
            unread.insert(message.id);
        }
        return unread;
    }

    // A colleague writes to the demo user, as if through the API.
    void colleagueWritesToDemoUser(const QString& text)
    {
        devserver::Organization& organization = server->organization();
        const qint64 sender = demo.colleagues().constFirst().id;
        const devserver::ChatMessage& message =
            organization.chat.addDirectMessage(organization, sender, {demo.demoUserId()}, text);
        devserver::event_hooks::messageSent(*server, message);
    }
};

struct Harness {
    Profile& profile;
    DependencyContainer container;
    RootView root;
    StartupContext context;

    explicit Harness(Profile& p) : profile(p)
    {
        container.makeCurrent();
        context.container = &container;
        auto preferences = profile.preferences;
        context.openPreferences = [preferences]() -> QCoro::Task<std::shared_ptr<PreferencesStore>> {
            co_return std::shared_ptr<PreferencesStore>(preferences);
        };
        auto secrets = profile.secrets;
        const QString databasePath = profile.databasePath();
        context.overrideDependencies = [secrets, databasePath](DependencyContainer& c) {
            c.registerLazySingleton<SecureStore>([secrets](DependencyContainer&) { return secrets; });
            c.registerLazySingleton<AppDatabase>(
                [databasePath](DependencyContainer&) { return std::make_shared<AppDatabase>(databasePath); });
        };
        context.showRootView = [this] { root.show(container, timings()); };
    }

    // As main ends the program.
    ~Harness() { Main::stopApp(container); }

    static AppTimings timings()
    {
        AppTimings t;
        t.splashDelayMs = 300;
        t.splashAnimationMs = 150;
        t.themeChangeMs = 0;
        return t;
    }

    // The program's start-up, as main runs it, with an optional --organization.
    void start(const QString& organization = {})
    {
        context.startOrganization = organization;
        runTask(Main::startApp(context));
        QVERIFY(root.window());
        root.window()->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
    }

    App* app() const { return root.app(); }
    QQuickWindow* window() const { return root.window(); }
    QString location() const { return app()->router()->location(); }

    static QQuickItem* findIn(QQuickItem* item, const QString& name) { return QuickItems::find(item, name); }

    // A visible item of that name (pages left behind on a stack stay in the tree, hidden).
    QQuickItem* findShown(const QString& name) const { return QuickItems::findVisible(window()->contentItem(), name); }

    QString text(const QString& name) const
    {
        QQuickItem* item = findShown(name);
        return item ? item->property("text").toString() : QString();
    }

    void settle() const
    {
        QTest::qWait(50);
        for (const char* name : {"rootNavigator", "branchNavigator_0", "branchNavigator_1"}) {
            if (QQuickItem* stack = findIn(window()->contentItem(), QString::fromLatin1(name)))
                QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 10000);
        }
    }

    void click(const QString& name) const
    {
        settle();
        // A page still being built shows its items a little later.
        QPointer<QQuickItem> item;
        QTRY_VERIFY2_WITH_TIMEOUT((item = findShown(name)), qPrintable(name), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(item && item->isEnabled(), qPrintable(name), 10000);
        QuickItems::waitUntilStill(item);
        QVERIFY2(item, qPrintable(name + QStringLiteral(" went away before the click")));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Types `text` into the field as keys, after focusing it. A page built
    // anew while the keys go in (a late organization switch), or a popup
    // taking the focus as it finishes opening, gets the text typed again
    // from the start.
    void type(const QString& field, const QString& text) const
    {
        QPointer<QQuickItem> item;
        for (int attempt = 0; attempt < 3; ++attempt) {
            settle();
            // The page that holds it may still be on its way in.
            QTRY_VERIFY2_WITH_TIMEOUT((item = findShown(field)) != nullptr, qPrintable(field), 30000);
            item->forceActiveFocus();
            QTRY_VERIFY2(!item || item->hasActiveFocus(), qPrintable(field));
            if (item)
                item->setProperty("text", QString());
            for (const QChar ch : text) {
                if (!item)
                    break;
                if (!item->hasActiveFocus())
                    item->forceActiveFocus();
                QTest::keyClick(window(), ch.toLatin1());
            }
            if (item && item->property("text").toString() == text)
                return;
        }
        QVERIFY2(item, qPrintable(field + QStringLiteral(" was replaced on every try")));
        QCOMPARE(item->property("text").toString(), text);
    }

    // Types `text` as keys into the shown composer, from an empty one
    // (conversations may restore a draft), without sending it.
    void typeIntoComposer(const QString& text) const
    {
        constexpr int wait = 30000;
        QQuickItem* field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((field = findShown(QStringLiteral("messageField"))) != nullptr, wait);
        // The page starts its screen, restoring the draft, just after it shows the field.
        QTRY_VERIFY_WITH_TIMEOUT(conversationStarted(field), wait);
        window()->requestActivate();
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        field->setProperty("text", QString());
        for (const QChar ch : text)
            QTest::keyClick(window(), ch.toLatin1());
        QCOMPARE(field->property("text").toString(), text);
    }

    // Whether the conversation page holding `item` has started its screen.
    static bool conversationStarted(const QQuickItem* item)
    {
        for (; item; item = item->parentItem()) {
            if (const QObject* screen = item->property("screen").value<QObject*>())
                return screen->property("started").toBool();
        }
        return false;
    }

    void signIn(const QString& email, const QString& password) const
    {
        type(QStringLiteral("emailField"), email);
        type(QStringLiteral("passwordField"), password);
        click(QStringLiteral("loginButton"));
    }

    // The unread count an organization's item in the desktop app bar shows; -1 without the item.
    int unreadBadge(qint64 organizationId) const
    {
        QQuickItem* item = findShown(QStringLiteral("organizationItem_") + QString::number(organizationId));
        return item ? item->property("unreadCount").toInt() : -1;
    }

    // The stored organization id of a base URL, from the app bar's list; -1 when absent.
    qint64 organizationId(const QString& name) const
    {
        for (const ShownOrganization& row : app()->organizations()->rows()) {
            if (row.organization.name == name)
                return row.organization.id;
        }
        return -1;
    }

    void shoot(const QString& name) const
    {
        settle();
        QTest::qWait(300);
        const QString dir = qEnvironmentVariable("HALVORY_SCREENSHOT_DIR", QDir::temp().filePath("halvory-screens"));
        QDir().mkpath(dir);
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Starts the program on the demo server and signs in as its user, up to
    // the messenger page.
    void signInToDemo(const DemoServer& server)
    {
        // Sign-in, queue registration and first loads on a loaded machine.
        constexpr int wait = 30000;
        start(server.url());
        QTRY_COMPARE_WITH_TIMEOUT(text("currentServerUrl"), server.url(), wait);
        signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/messenger"), wait);
        QTRY_VERIFY_WITH_TIMEOUT(findShown("messengerPage"), wait);
    }
};

// Once per screen test program: the style and fonts the program uses, and
// screenshots beside the test unless a folder is given.
inline void prepareScreenTests()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadBundledFonts();
    if (qEnvironmentVariableIsEmpty("HALVORY_SCREENSHOT_DIR"))
        qputenv("HALVORY_SCREENSHOT_DIR", (QCoreApplication::applicationDirPath() + "/screenshots").toUtf8());
}

} // namespace e2e
