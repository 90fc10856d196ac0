/*
 * Loads a small QML window holding one PendingButton and drives it with real mouse clicks, reading
 * the press count back from a property of the window. The window, the engine and the theme objects
 * are built once and shared by the tests, so each test must leave the button idle and enabled for
 * the next. Screenshots of the idle and pending states go to a folder under the system's temporary
 * directory.
 */
#include "features/theme/animated_theme.h"
#include "features/theme/appearance_registration.h"
#include "features/theme/theme_cubit.h"
#include "i18n/translation_provider.h"
#include "support/memory_preferences_store.h"
#include "support/quick_items.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// A statically linked QML plugin has to be imported by name, or "import Halvory" below would not
// find its types.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// presses counts the clicks that got through to the button, which makes a swallowed click visible
// to C++.
const char* const screenQml = R"(
import QtQuick
import QtQuick.Controls
import Halvory

ThemedApplicationWindow {
    width: 240
    height: 120
    visible: true
    property int presses: 0
    PendingButton {
        objectName: "button"
        anchors.centerIn: parent
        text: "Sign in"
        onClicked: presses++
    }
}
)";

QQuickItem* findIn(QQuickItem* root, const QString& name)
{
    return QuickItems::find(root, name);
}

} // namespace

class TstPendingButton : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryPreferencesStore> m_store;
    std::unique_ptr<ThemeCubit> m_cubit;
    // Built on a raw pointer to the cubit, so it is declared after it and destroyed before it.
    std::unique_ptr<AnimatedTheme> m_theme;
    std::unique_ptr<TranslationProvider> m_texts;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QObject> m_window;

    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(m_window.get()); }
    QQuickItem* button() const { return findIn(window()->contentItem(), QStringLiteral("button")); }

    // Returns the running total, not the presses of this one click. The centre is mapped to scene
    // coordinates because mouseClick expects a position in the window.
    int pressesAfterClick()
    {
        QQuickItem* item = button();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        return m_window->property("presses").toInt();
    }

    void shoot(const QString& name)
    {
        // Gives the scene time to draw the new state before the grab.
        QTest::qWait(100);
        const QString dir = QDir::temp().filePath(QStringLiteral("halvory-screens"));
        QDir().mkpath(dir);
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Controls is loaded; later calls
        // have no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        m_store = std::make_shared<MemoryPreferencesStore>();
        m_cubit = std::make_unique<ThemeCubit>(m_store);
        m_theme = std::make_unique<AnimatedTheme>(m_cubit.get());
        m_texts = std::make_unique<TranslationProvider>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // Comes before the component is compiled, so the QML can use the theme and texts as soon
        // as it is created.
        registerAppearanceTypes(*m_engine, m_theme.get(), m_texts.get());
        QQmlComponent component(m_engine.get());
        component.setData(screenQml, QUrl(QStringLiteral("qrc:/tst/PendingScreen.qml")));
        m_window.reset(component.create());
        QVERIFY2(m_window, qPrintable(component.errorString()));
        // Clicks and grabs need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanupTestCase()
    {
        // Objects made from QML go before their engine, and both go before the theme and texts
        // registered with it.
        m_window.reset();
        m_engine.reset();
    }

    void pendingSwallowsPressesAndShowsRing()
    {
        QQuickItem* ring = findIn(button(), QStringLiteral("pendingIndicator"));
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());
        QCOMPARE(pressesAfterClick(), 1);
        shoot(QStringLiteral("pending_button_idle"));

        button()->setProperty("pending", true);
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->width(), 20.0);
        // The label is made transparent rather than removed while the ring takes its place.
        QCOMPARE(button()->property("contentItem").value<QQuickItem*>()->opacity(), 0.0);
        // Still 1: the click during pending was not counted. Once pending ends, the next click
        // brings it to 2.
        QCOMPARE(pressesAfterClick(), 1);
        shoot(QStringLiteral("pending_button_pending"));

        button()->setProperty("pending", false);
        QVERIFY(!ring->isVisible());
        QCOMPARE(pressesAfterClick(), 2);
    }

    // Relies on pending being false again. actionEnabled is the caller's own condition and must
    // switch the button off without it.
    void ownEnabledConditionStillApplies()
    {
        button()->setProperty("actionEnabled", false);
        QVERIFY(!button()->isEnabled());
        button()->setProperty("actionEnabled", true);
        QVERIFY(button()->isEnabled());
    }
};

// Needs the full GUI application, since a real window is shown.
QTEST_MAIN(TstPendingButton)
#include "tst_pending_button.moc"
