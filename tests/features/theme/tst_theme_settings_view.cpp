/*
 * Shows the theme settings in a real window, clicks through them and checks that a change reaches
 * the cubit, the preferences store, the theme colours and the visible texts. init() builds store,
 * cubit, theme, texts, engine and window in that order, because the later ones are given the
 * earlier ones, and cleanup() goes back from the window. Changes may arrive after the click
 * returns, so a check after a click polls before plain comparisons follow. The locale is shared by
 * the whole process, so init() resets it for each test.
 */
#include "core/config/theme/bundled_fonts.h"
#include "features/theme/animated_theme.h"
#include "features/theme/appearance_registration.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"
#include "i18n/translation_provider.h"
#include "support/debug_hook_recorder.h"
#include "support/quick_items.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// The cubit is a required property and must be handed over on creation. The probe label joins a
// plain text with a plural one, so a single comparison covers both kinds of lookup.
const char* const screenQml = R"(
import QtQuick
import QtQuick.Controls
import Halvory

ThemedApplicationWindow {
    required property ThemeCubit testThemeCubit
    width: 480
    height: 420
    visible: true
    ThemeSettingsView {
        anchors.fill: parent
        themeCubit: testThemeCubit
    }
    Label {
        objectName: "languageProbe"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 8
        text: Texts.tr.settings.language + " · " + Texts.plural(Texts.tr.general.messagesCount, 5)
    }
}
)";

} // namespace

class TstThemeSettingsView : public QObject {
    Q_OBJECT
private:
    // Declared in the order of creation; as members are destroyed in reverse, the window would go
    // first even without cleanup().
    std::shared_ptr<MemoryPreferencesStore> m_store;
    std::unique_ptr<ThemeCubit> m_cubit;
    std::unique_ptr<AnimatedTheme> m_theme;
    std::unique_ptr<TranslationProvider> m_texts;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QObject> m_window;

    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(m_window.get()); }

    // Walks the visual tree: items made by a Repeater are not QObject children.
    static QQuickItem* findIn(QQuickItem* root, const QString& name) { return QuickItems::find(root, name); }

    // Returns null when nothing matches; the warning then names the item the test was looking for.
    QQuickItem* find(const QString& name) const
    {
        QQuickItem* item = findIn(window()->contentItem(), name);
        if (!item)
            qWarning() << "No item named" << name;
        return item;
    }

    // Sends the click through the window, so that hit testing and the QML handlers take part as
    // they do with a real mouse.
    void click(const QString& name)
    {
        QQuickItem* item = find(name);
        // A failed QVERIFY2 leaves only this helper: the test is marked as failed, but the calling
        // test function runs on.
        QVERIFY2(item, qPrintable(name));
        // The click needs window coordinates: an item of 200 x 40 at (0, 100) has its centre at
        // (100, 20) in its own coordinates and is clicked at (100, 120).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    void shoot(const QString& name)
    {
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // Gives the latest change a moment to be drawn before the window is grabbed.
        QTest::qWait(50);
        const QString dir = QDir::temp().filePath(QStringLiteral("halvory-screens"));
        QDir().mkpath(dir);
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Colour of one circle in a palette's preview, where index 1 is the surface colour. A missing
    // circle gives an invalid QColor, which equals none of the expected colours and so fails the
    // comparison.
    QColor circle(const QString& paletteId, int index) const
    {
        QQuickItem* circleItem = findIn(find(QStringLiteral("palettePreview_") + paletteId),
                                        QStringLiteral("previewCircle_") + QString::number(index));
        return circleItem ? circleItem->property("color").value<QColor>() : QColor();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Stops here if the bundled family is missing, since Qt would otherwise quietly draw the
        // texts in a substitute font.
        QVERIFY(loadBundledFonts().contains(QStringLiteral("Montserrat")));
    }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        m_store = std::make_shared<MemoryPreferencesStore>();
        m_cubit = std::make_unique<ThemeCubit>(m_store);
        m_theme = std::make_unique<AnimatedTheme>(m_cubit.get());
        // Without an animation the colours jump to their targets, so the tests can compare exact
        // values instead of intermediate ones.
        m_theme->setAnimationDuration(0);
        m_texts = std::make_unique<TranslationProvider>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // The screen's bindings use the theme and the texts from the start, so they are registered
        // before the component is created.
        registerAppearanceTypes(*m_engine, m_theme.get(), m_texts.get());
        QQmlComponent component(m_engine.get());
        // The source comes from the string; the URL only serves as its base address and as the
        // name in error messages.
        component.setData(screenQml, QUrl(QStringLiteral("qrc:/tst/Screen.qml")));
        m_window.reset(component.createWithInitialProperties({{"testThemeCubit", QVariant::fromValue(m_cubit.get())}}));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup()
    {
        // The window's bindings read the cubit, theme and texts, so it goes before them. The store
        // stays until the next init() replaces it.
        m_window.reset();
        m_engine.reset();
        m_texts.reset();
        m_theme.reset();
        m_cubit.reset();
    }

    // Visits all four combinations in turn: dark orange, dark blue, light blue, light orange. The
    // start relies on an empty store giving dark mode and the orange palette.
    void rowsFollowTheStateInBothModesAndPalettes()
    {
        QCOMPARE(find(QStringLiteral("appBarTitle"))->property("text").toString(), QStringLiteral("Theme Settings"));
        QCOMPARE(find(QStringLiteral("darkModeTitle"))->property("text").toString(), QStringLiteral("Dark mode"));
        QVERIFY(find(QStringLiteral("darkModeSwitch"))->property("checked").toBool());
        QVERIFY(find(QStringLiteral("paletteCheck_orange_warm"))->isVisible());
        QVERIFY(!find(QStringLiteral("paletteCheck_blue_cold"))->isVisible());
        // Dark previews: primary, surface, onSurface of each dark scheme.
        QCOMPARE(circle(QStringLiteral("orange_warm"), 1), QColor(0x33, 0x33, 0x33));
        // Each row previews its own palette, so blue shows its own surface colour while orange is
        // still selected.
        QCOMPARE(circle(QStringLiteral("blue_cold"), 1), QColor(0x25, 0x27, 0x2C));
        shoot(QStringLiteral("theme_settings_dark_orange"));

        click(QStringLiteral("paletteRow_blue_cold"));
        QTRY_COMPARE(m_cubit->state().selectedPaletteId, QStringLiteral("blue_cold"));
        QTRY_VERIFY(find(QStringLiteral("paletteCheck_blue_cold"))->isVisible());
        QVERIFY(!find(QStringLiteral("paletteCheck_orange_warm"))->isVisible());
        // Compared without polling, which relies on the write being done by the time the new state
        // is visible.
        QCOMPARE(m_store->getString(QStringLiteral("themePalette")), std::optional<QString>(QStringLiteral("blue_cold")));
        QCOMPARE(QColor::fromRgba(m_theme->color(QStringLiteral("primary"))), QColor(0x50, 0x51, 0xF5));
        shoot(QStringLiteral("theme_settings_dark_blue"));

        click(QStringLiteral("darkModeSwitch"));
        QTRY_COMPARE(m_cubit->state().themeMode, ThemeMode::light);
        QTRY_COMPARE(find(QStringLiteral("darkModeTitle"))->property("text").toString(), QStringLiteral("Light mode"));
        QCOMPARE(m_store->getString(QStringLiteral("themeMode")), std::optional<QString>(QStringLiteral("light")));
        // Switching the mode changes the previews of both rows.
        QCOMPARE(circle(QStringLiteral("orange_warm"), 1), QColor(0xFF, 0xFB, 0xF8));
        QCOMPARE(circle(QStringLiteral("blue_cold"), 1), QColor(0xE3, 0xEF, 0xFA));
        QCOMPARE(QColor::fromRgba(m_theme->color(QStringLiteral("scaffoldBackground"))), QColor(Qt::white));
        QVERIFY(!m_theme->isDark());
        shoot(QStringLiteral("theme_settings_light_blue"));

        click(QStringLiteral("paletteRow_orange_warm"));
        QTRY_VERIFY(find(QStringLiteral("paletteCheck_orange_warm"))->isVisible());
        shoot(QStringLiteral("theme_settings_light_orange"));
    }

    void failedWriteKeepsTheScreen()
    {
        // Has to be in place before the click, or the report of the failed write would be missed.
        DebugHookRecorder hook;
        // Allows no further write, so the one caused by the click is already refused.
        m_store->failWritesAfter(0);
        click(QStringLiteral("darkModeSwitch"));
        // After the failed write is reported, the screen still shows dark.
        QTRY_COMPARE(hook.reports().size(), 1);
        QCOMPARE(m_cubit->state().themeMode, ThemeMode::dark);
        // The click can flip the switch by itself, so its return to the value in the state is
        // waited for.
        QTRY_VERIFY(find(QStringLiteral("darkModeSwitch"))->property("checked").toBool());
        QCOMPARE(find(QStringLiteral("darkModeTitle"))->property("text").toString(), QStringLiteral("Dark mode"));
    }

    void languageSwitchReachesVisibleTexts()
    {
        // The same label is read throughout, so a changed text shows that its binding was
        // evaluated again and not that a new screen was built.
        auto* probe = find(QStringLiteral("languageProbe"));
        QCOMPARE(probe->property("text").toString(), QStringLiteral("Language · 5 messages"));
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        // Russian picks the plural form by number: 5 takes "сообщений", where 1 would take
        // "сообщение" and 2 "сообщения".
        QTRY_COMPARE(probe->property("text").toString(), QStringLiteral("Язык · 5 сообщений"));
        shoot(QStringLiteral("theme_settings_russian"));
        // The screen's own texts are the same in both languages.
        QCOMPARE(find(QStringLiteral("appBarTitle"))->property("text").toString(), QStringLiteral("Theme Settings"));
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
        QTRY_COMPARE(probe->property("text").toString(), QStringLiteral("Language · 5 messages"));
    }
};

QTEST_MAIN(TstThemeSettingsView)
#include "tst_theme_settings_view.moc"
