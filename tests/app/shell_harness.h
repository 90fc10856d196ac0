/*
 * Puts the real root view on a container with a handful of registrations, so that window tests can
 * swap in fakes and drive the screen by mouse. A test constructs the harness, adds fakes with
 * provide(), calls show() and only then uses the window, the finders and the clicks. Clicks and
 * screenshots both go through settle(), which waits out the navigators' transitions.
 */
#pragma once

// The root view over a test container: the appearance holders, the logger,
// the shell controller and whichever fake holders a test registers.

#include "app/app.h"
#include "app/root_view.h"
#include "core/config/preferences_store.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/settings/settings_cubit.h"
#include "features/theme/theme_cubit.h"
#include "navigation/app_shell_controller.h"
#include "navigation/shell_fakes.h"
#include "core/logger/app_logger.h"
#include "support/memory_preferences_store.h"
#include "support/quick_items.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

struct ShellHarness {
    DependencyContainer container;
    RootView root;
    CallLog log = std::make_shared<QStringList>();

    ShellHarness()
    {
        container.makeCurrent();
        auto preferences = std::make_shared<MemoryPreferencesStore>();
        container.registerLazySingleton<PreferencesStore>([preferences](DependencyContainer&) { return preferences; });
        container.registerLazySingleton<AppLogger>([](DependencyContainer&) { return std::make_shared<AppLogger>(); });
        container.registerLazySingleton<AppShellController>(
            [](DependencyContainer&) { return std::make_shared<AppShellController>(); });
        container.registerFactory<ThemeCubit>(
            [](DependencyContainer& c) { return std::make_shared<ThemeCubit>(c.get<PreferencesStore>()); });
        container.registerFactory<SettingsCubit>(
            [](DependencyContainer& c) { return std::make_shared<SettingsCubit>(c.get<PreferencesStore>()); });
    }

    // The registration keeps a share of the fake, so the test can hold on to its own pointer and
    // watch the object the program uses. Call it before the program first looks up Interface.
    template <typename Interface, typename Fake>
    void provide(std::shared_ptr<Fake> fake)
    {
        container.registerLazySingleton<Interface>([fake](DependencyContainer&) { return fake; });
    }

    // The window is asked for only after root.show(). A failed exposure check returns from this
    // helper alone, so the calling test runs on unless it looks at QTest::currentTestFailed().
    void show(AppTimings timings)
    {
        root.show(container, timings);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    QQuickWindow* window() const { return root.window(); }
    App* app() const { return root.app(); }

    static QQuickItem* findIn(QQuickItem* item, const QString& name) { return QuickItems::find(item, name); }

    QQuickItem* find(const QString& name) const { return findIn(window()->contentItem(), name); }

    // A visible item of that name; popups (drawer, dialogs) sit in the window's overlay, below the root too.
    QQuickItem* findShown(const QString& name) const
    {
        QQuickItem* item = findIn(window()->contentItem(), name);
        return item && item->isVisible() ? item : nullptr;
    }

    // Navigators take no input while a transition runs.
    void settle() const
    {
        // Gives a transition just requested time to start; otherwise busy could still read false
        // here.
        QTest::qWait(50);
        for (const char* name : {"rootNavigator", "branchNavigator_0", "branchNavigator_1", "branchNavigator_5"}) {
            if (QQuickItem* stack = find(QString::fromLatin1(name)))
                QTRY_VERIFY(!stack->property("busy").toBool());
        }
    }

    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const
    {
        settle();
        // The item can be deleted during the wait below; the guard then turns null and the check
        // fails with a message before the item's size is read.
        QPointer<QQuickItem> guard(item);
        QuickItems::waitUntilStill(item);
        QVERIFY2(guard, "the item went away before the click");
        // Half the size in item coordinates, mapped to the scene: an unscaled item of 100 by 40
        // placed at (10, 20) is clicked at (60, 40).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), button, {}, centre.toPoint());
    }

    void shoot(const QString& name) const
    {
        settle();
        QTest::qWait(250);
        const QString dir = qEnvironmentVariable("HALVORY_SCREENSHOT_DIR", QDir::temp().filePath("halvory-screens"));
        QDir().mkpath(dir);
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
};
