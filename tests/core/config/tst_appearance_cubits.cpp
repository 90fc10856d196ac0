/*
 * Tests the holders of theme and sorting settings against an in-memory store, and the animated
 * theme that follows the theme holder. A cubit reads the store in its constructor, and a change is
 * written first and only then put into the state and emitted, so a failed write leaves state and
 * listeners untouched. AnimatedTheme moves its shown colours towards the cubit's theme and passes
 * them to one ThemeColors object for QML. A fresh cubit on the same store plays the part of a
 * restart.
 */
#include "core/config/theme/theme_builder.h"
#include "features/settings/settings_cubit.h"
#include "features/theme/animated_theme.h"
#include "features/theme/theme_cubit.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// runTask hangs on a task that throws, so failures are caught inside a task.
QCoro::Task<bool> fails(QCoro::Task<void> task)
{
    try {
        // The task can only be moved, and an exception thrown inside it comes out at this
        // co_await, where the handler turns it into true.
        co_await std::move(task);
    } catch (const std::exception&) {
        co_return true;
    }
    co_return false;
}

// Fills the store before a cubit is built, because cubits read it in their constructor. The values
// go in through setString like ordinary writes, so a test that counts writes takes its baseline
// afterwards.
std::shared_ptr<MemoryPreferencesStore> storeWith(const QHash<QString, QString>& values)
{
    auto store = std::make_shared<MemoryPreferencesStore>();
    for (auto it = values.begin(); it != values.end(); ++it)
        store->setString(it.key(), it.value());
    return store;
}

} // namespace

class TstAppearanceCubits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void themeRestore_data()
    {
        QTest::addColumn<QString>("mode"); // "-" for absent
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("selected");
        // With nothing stored the theme is dark with the orange_warm palette.
        QTest::newRow("nothing stored") << "-" << "-" << true << "orange_warm";
        QTest::newRow("light") << "light" << "blue_cold" << false << "blue_cold";
        // The stored mode is compared exactly: only "light" in lower case gives the light theme,
        // any other text the dark one.
        QTest::newRow("LIGHT is dark") << "LIGHT" << "-" << true << "orange_warm";
        QTest::newRow("x is dark") << "x" << "-" << true << "orange_warm";
        QTest::newRow("legacy palette") << "dark" << "dark_orange_warm" << true << "orange_warm";
        // An unknown id falls back for display only; the stored text is kept.
        QTest::newRow("unknown palette") << "dark" << "neon" << true << "orange_warm";
    }

    void themeRestore()
    {
        QFETCH(QString, mode);
        QFETCH(QString, palette);
        QFETCH(bool, dark);
        QFETCH(QString, selected);
        QHash<QString, QString> values;
        if (mode != QLatin1String("-"))
            values.insert(QStringLiteral("themeMode"), mode);
        if (palette != QLatin1String("-"))
            values.insert(QStringLiteral("themePalette"), palette);
        auto store = storeWith(values);
        // Taken after seeding and before the cubit exists, so a write from the constructor would
        // show.
        const int writesBefore = store->writeCount();
        ThemeCubit cubit(store);
        QCOMPARE(cubit.isDarkMode(), dark);
        QCOMPARE(cubit.state().selectedPaletteId, selected);
        QCOMPARE(cubit.state().palettes, supportedThemePalettes());
        // Nothing is written back at start: an unknown id stays stored.
        QCOMPARE(store->writeCount(), writesBefore);
        if (palette != QLatin1String("-"))
            QCOMPARE(store->getString(QStringLiteral("themePalette")), std::optional<QString>(palette));
    }

    void themeChangesAreStoredThenEmitted()
    {
        auto store = storeWith({});
        ThemeCubit cubit(store);
        QSignalSpy spy(&cubit, &CubitBase::stateChanged);
        runTask(cubit.setThemeMode(ThemeMode::light));
        QCOMPARE(store->getString(QStringLiteral("themeMode")), std::optional<QString>(QStringLiteral("light")));
        QCOMPARE(cubit.state().themeMode, ThemeMode::light);
        runTask(cubit.setThemeMode(ThemeMode::system)); // any other mode is stored as dark
        QCOMPARE(store->getString(QStringLiteral("themeMode")), std::optional<QString>(QStringLiteral("dark")));
        runTask(cubit.setPalette(QStringLiteral("blue_cold")));
        QCOMPARE(store->getString(QStringLiteral("themePalette")), std::optional<QString>(QStringLiteral("blue_cold")));
        // One signal for each real change: light, system, blue_cold.
        QCOMPARE(spy.count(), 3);

        // Same mode, same palette, unknown palette: nothing written or emitted.
        const int writes = store->writeCount();
        runTask(cubit.setThemeMode(ThemeMode::system));
        runTask(cubit.setPalette(QStringLiteral("blue_cold")));
        runTask(cubit.setPalette(QStringLiteral("neon")));
        QCOMPARE(store->writeCount(), writes);
        QCOMPARE(spy.count(), 3);
        // The legacy id is normalised before it is stored.
        runTask(cubit.setPalette(QStringLiteral("dark_orange_warm")));
        // The palette was blue_cold, so this is a real change and gets written; what reaches the
        // store is orange_warm, not the legacy id passed in.
        QCOMPARE(store->getString(QStringLiteral("themePalette")), std::optional<QString>(QStringLiteral("orange_warm")));
    }

    void failedThemeWriteEmitsNothing()
    {
        auto store = storeWith({});
        ThemeCubit cubit(store);
        QSignalSpy spy(&cubit, &CubitBase::stateChanged);
        // With 0 no further write succeeds.
        store->failWritesAfter(0);
        // The failure reaches the caller as an exception out of the task, and fails() turns it
        // into a true result that can be checked.
        QVERIFY(runTask(fails(cubit.setThemeMode(ThemeMode::light))));
        QVERIFY(runTask(fails(cubit.setPalette(QStringLiteral("blue_cold")))));
        QCOMPARE(spy.count(), 0);
        QVERIFY(cubit.isDarkMode());
        QCOMPARE(cubit.state().selectedPaletteId, QStringLiteral("orange_warm"));
    }

    void animatedThemeFollowsTheHolder()
    {
        auto store = storeWith({});
        ThemeCubit cubit(store);
        // The theme gets a plain pointer to the cubit. Declared after it, the theme is destroyed
        // first and does not outlive what it points to.
        AnimatedTheme theme(&cubit);
        QVERIFY(theme.isDark());
        QCOMPARE(theme.color(QStringLiteral("background")), 0xFF121212u);
        // Mid-animation every channel sits between the old and new values;
        // the accent is the final one at once, and only a new one is told.
        QSignalSpy accents(&theme, &AnimatedTheme::accentChanged);
        theme.setAnimationDuration(400);
        runTask(cubit.setThemeMode(ThemeMode::light));
        // The brightness flips with the new state at once, while the colours are still on their
        // way.
        QVERIFY(!theme.isDark());
        // QTRY_VERIFY runs the event loop while it waits, and the animation needs that loop to
        // advance. The first check sees the background leave the old value, the next one sees it
        // arrive at white.
        QTRY_VERIFY(theme.color(QStringLiteral("background")) != 0xFF121212u);
        QTRY_COMPARE(theme.color(QStringLiteral("background")), 0xFFFFFFFFu);
        QCOMPARE(theme.colors()->primary(), QColor(0xFF, 0x84, 0x38));
        QCOMPARE(theme.accent(), QColor(0xFF, 0x84, 0x38));
        // The orange accent is the same in dark and light, so the switch of brightness announces
        // no new accent.
        QCOMPARE(accents.count(), 0);
        // With no duration the new colours are there when the task ends, so plain comparisons are
        // enough from here on.
        theme.setAnimationDuration(0);
        runTask(cubit.setPalette(QStringLiteral("blue_cold")));
        QCOMPARE(theme.color(QStringLiteral("surface")), 0xFFE3EFFAu);
        QCOMPARE(accents.count(), 1);
        // The accent and the shown primary agree once no animation is running.
        QCOMPARE(theme.accent().rgba(), theme.color(QStringLiteral("primary")));
    }

    // QML reads the colours as properties of one object: each colour the
    // theme names is a property there with the shown value, in both
    // brightnesses, and a palette switch tells the bindings once.
    void themeColorsCarryEveryNamedColour()
    {
        auto store = storeWith({});
        ThemeCubit cubit(store);
        AnimatedTheme theme(&cubit);
        theme.setAnimationDuration(0);
        // Kept for the whole test, to show later that a theme switch changes this object's values
        // and does not replace the object QML is bound to.
        ThemeColors* colors = theme.colors();
        const QMetaObject* meta = colors->metaObject();
        // Returns an empty string when all colours match, else a text naming the first that does
        // not. QCOMPARE cannot stand inside the lambda, since it leaves with a bare return;
        // comparing the result outside also puts the colour's name in the failure message.
        const auto sameAsShown = [&] {
            // The target theme holds the final values. They equal the shown ones only because the
            // duration is 0.
            const QHash<QString, QRgb> named = themeColors(theme.targetTheme());
            for (auto it = named.begin(); it != named.end(); ++it) {
                // indexOfProperty gives -1 for a name without a property, so a colour added to the
                // theme but not to ThemeColors is caught here.
                const int index = meta->indexOfProperty(it.key().toLatin1().constData());
                if (index < 0)
                    return QStringLiteral("no property ") + it.key();
                // The property is a QColor; rgba() brings it back to a QRgb, so alpha is compared
                // as well.
                if (meta->property(index).read(colors).value<QColor>().rgba() != it.value())
                    return QStringLiteral("another value for ") + it.key();
            }
            return QString();
        };
        QCOMPARE(sameAsShown(), QString());
        QSignalSpy changes(colors, &ThemeColors::changed);
        runTask(cubit.setThemeMode(ThemeMode::light));
        // Many colours change, but one signal covers the whole set, so bindings are not
        // re-evaluated once per colour.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(sameAsShown(), QString());
        runTask(cubit.setPalette(QStringLiteral("blue_cold")));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(sameAsShown(), QString());
        QCOMPARE(theme.colors(), colors);
        // The same colours again tell nothing.
        colors->show(themeColors(theme.targetTheme()));
        QCOMPARE(changes.count(), 2);
    }

    void sortingDefaultsAndPersistence()
    {
        auto store = storeWith({});
        SettingsCubit cubit(store);
        // Both priorities are off when nothing is stored.
        QCOMPARE(cubit.state(), (SettingsState{false, false}));
        QSignalSpy spy(&cubit, &CubitBase::stateChanged);
        runTask(cubit.saveChatSortingSettings(true, false));
        QCOMPARE(cubit.state(), (SettingsState{true, false}));
        // Flags are stored as the texts "true" and "false".
        QCOMPARE(store->getString(QStringLiteral("prioritizePersonalUnread")), std::optional<QString>(QStringLiteral("true")));
        QCOMPARE(store->getString(QStringLiteral("prioritizeUnmutedUnreadChannels")), std::optional<QString>(QStringLiteral("false")));
        QCOMPARE(spy.count(), 1);
        // A second cubit on the same store reads back what the first one saved.
        QCOMPARE(SettingsCubit(store).state(), (SettingsState{true, false}));

        // Saving the same values writes both keys again; listeners see no change.
        const int writes = store->writeCount();
        runTask(cubit.saveChatSortingSettings(true, false));
        // One write per key, whether or not the value differs. The state stays equal, so the spy
        // remains at 1.
        QCOMPARE(store->writeCount(), writes + 2);
        QCOMPARE(spy.count(), 1);
    }

    void unreadableStoredBoolIsFalse()
    {
        // Only the unreadable flag falls back to false; the other key is still read as true.
        auto store = storeWith({{QStringLiteral("prioritizePersonalUnread"), QStringLiteral("yes")},
                                {QStringLiteral("prioritizeUnmutedUnreadChannels"), QStringLiteral("true")}});
        QCOMPARE(SettingsCubit(store).state(), (SettingsState{false, true}));
    }

    void failingSortingWrites_data()
    {
        QTest::addColumn<int>("successfulWrites");
        QTest::addColumn<QString>("firstKeyAfter");
        // "-" stands for a key that is absent from the store.
        QTest::newRow("first write fails") << 0 << "-";
        // The two keys are written one after the other, prioritizePersonalUnread first. With one
        // write allowed that key is stored as "true" and the second is missing.
        QTest::newRow("second write fails") << 1 << "true";
    }

    void failingSortingWrites()
    {
        QFETCH(int, successfulWrites);
        QFETCH(QString, firstKeyAfter);
        auto store = storeWith({});
        SettingsCubit cubit(store);
        QSignalSpy spy(&cubit, &CubitBase::stateChanged);
        store->failWritesAfter(successfulWrites);
        QVERIFY(runTask(fails(cubit.saveChatSortingSettings(true, true))));
        QCOMPARE(spy.count(), 0);
        // The state changes only after both writes have succeeded, so a half-finished save is not
        // visible in the running cubit.
        QCOMPARE(cubit.state(), (SettingsState{false, false}));
        const auto first = store->getString(QStringLiteral("prioritizePersonalUnread"));
        QCOMPARE(first.value_or(QStringLiteral("-")), firstKeyAfter);
        QCOMPARE(store->getString(QStringLiteral("prioritizeUnmutedUnreadChannels")), std::nullopt);
        // The next start reads what reached the store.
        store->failWritesAfter(-1);
        // After one good write the new cubit reads true for the first key, although the old cubit
        // still reports false: the store is not rolled back.
        QCOMPARE(SettingsCubit(store).state().prioritizePersonalUnread, successfulWrites == 1);
    }
};

QTEST_GUILESS_MAIN(TstAppearanceCubits)
#include "tst_appearance_cubits.moc"
