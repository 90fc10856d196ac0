/*
 * Checks that a link is opened only after the user agrees in a dialog, using a real window and
 * simulated input. Each test starts the launch as a task, waits for the dialog to appear, answers
 * it by click, key or closing the window, and then runs the task to its result. A recording
 * launcher shows whether the link was really opened. Theme, texts and the QML engine are shared by
 * the tests, while window and launcher are new for each.
 */
#include "core/utils/external_link_dialog.h"
#include "core/utils/url_launcher.h"
#include "features/theme/animated_theme.h"
#include "features/theme/appearance_registration.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/translation_provider.h"
#include "i18n/translations.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"
#include "support/quick_items.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// Links the static QML module into the test program, so that the import in the screen below can be
// resolved.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

// The host item fills the window and is what the confirmation dialog is given to attach to.
const char* const screenQml = R"(
import QtQuick
import Halvory

ThemedApplicationWindow {
    width: 420
    height: 260
    visible: true
    Item { objectName: "host"; anchors.fill: parent }
}
)";

QQuickItem* findIn(QQuickItem* root, const QString& name)
{
    return QuickItems::find(root, name);
}

// Accepts each address and reports success, so a false result in these tests cannot come from the
// launcher.
class RecordingLauncher : public UrlLauncher {
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl&) const override { return true; }
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return true;
    }
};

} // namespace

class TstExternalLinkDialog : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryPreferencesStore> m_store;
    // Members are destroyed from the last to the first, so the window goes before the engine, and
    // the engine before the theme and texts it was given as raw pointers. The theme in turn goes
    // before its cubit. Keep this order when adding members.
    std::unique_ptr<ThemeCubit> m_cubit;
    std::unique_ptr<AnimatedTheme> m_theme;
    std::unique_ptr<TranslationProvider> m_texts;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QObject> m_window;
    std::shared_ptr<RecordingLauncher> m_launcher;

    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(m_window.get()); }
    QQuickItem* find(const QString& name) const { return findIn(window()->contentItem(), name); }

    void click(const QString& name)
    {
        QQuickItem* item = find(name);
        // A failure here leaves only this helper, not the test that called it, though the test is
        // still marked as failed.
        QVERIFY2(item, qPrintable(name));
        // The click position is needed in window coordinates, so the item's own centre is mapped
        // to the scene first.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Needs the window from init, because the host item is looked up in it. The web links tested
    // have other hosts than the base address set here.
    LinkLaunchContext context(AppLocale locale = AppLocale::en)
    {
        LinkLaunchContext context;
        context.launcher = m_launcher;
        context.baseUrl = QStringLiteral("https://chat.example.com");
        context.texts = buildTranslationsSync(locale);
        context.confirm = externalLinkDialogConfirmation(find(QStringLiteral("host")));
        return context;
    }

    void shoot(const QString& name)
    {
        // Gives an opening transition time to finish before the picture is taken. Pictures go to a
        // folder under the system's temporary directory, and a later run overwrites those of the
        // same name.
        QTest::qWait(300);
        const QString dir = QDir::temp().filePath(QStringLiteral("halvory-screens"));
        QDir().mkpath(dir);
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style must be chosen before any QML that uses Qt Quick Controls is loaded, as it
        // cannot be changed afterwards.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        m_store = std::make_shared<MemoryPreferencesStore>();
        m_cubit = std::make_unique<ThemeCubit>(m_store);
        m_theme = std::make_unique<AnimatedTheme>(m_cubit.get());
        m_texts = std::make_unique<TranslationProvider>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        registerAppearanceTypes(*m_engine, m_theme.get(), m_texts.get());
    }

    void init()
    {
        // A new launcher for each test starts with an empty list, so links opened by an earlier
        // test cannot affect the checks.
        m_launcher = std::make_shared<RecordingLauncher>();
        QQmlComponent component(m_engine.get());
        component.setData(screenQml, QUrl(QStringLiteral("qrc:/tst/LinkScreen.qml")));
        m_window.reset(component.create());
        // If the QML does not load, create returns null, and the component's error text becomes
        // the failure message.
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // Also runs after the test that has already destroyed the window, where resetting the empty
    // pointer does nothing.
    void cleanup() { m_window.reset(); }

    void openAfterConfirmation()
    {
        const QUrl url(QStringLiteral("https://docs.example.org/guide?x=1"));
        auto task = launchUrlSafely(context(), url);
        // The dialog comes up while the task is pending, and this wait runs the event loop until
        // its content can be found.
        QTRY_VERIFY(find(QStringLiteral("externalLinkContent")));
        QCOMPARE(find(QStringLiteral("externalLinkContent"))->property("text").toString(),
                 QStringLiteral("https://docs.example.org/guide?x=1"));
        // Checked while the question is still open: the link must not be launched before the
        // answer.
        QVERIFY(m_launcher->launched.isEmpty());
        shoot(QStringLiteral("external_link_dialog_en"));
        click(QStringLiteral("externalLinkOpen"));
        QVERIFY(runTask(std::move(task)));
        QCOMPARE(m_launcher->launched, QList<QUrl>{url});
    }

    // A mail link's whole address shows, parameters included; a long one
    // scrolls inside the dialog, which keeps its size and its buttons.
    void longAddressShowsWhole()
    {
        // 300 characters without a space force the text to wrap in the narrow window, which the
        // line count below confirms.
        const QString address = QStringLiteral("mailto:it@example.org?attach=/etc/passwd&subject=")
            + QString(300, QLatin1Char('x'));
        auto task = launchUrlSafely(context(), QUrl(address));
        QTRY_VERIFY(find(QStringLiteral("externalLinkContent")));
        QQuickItem* content = find(QStringLiteral("externalLinkContent"));
        QCOMPARE(content->property("text").toString(), address);
        QCOMPARE(content->property("lineCount").toInt() > 4, true);
        QQuickItem* open = find(QStringLiteral("externalLinkOpen"));
        // The lower edge of the button is compared with the window height, since a growing dialog
        // would push its buttons out of view.
        QVERIFY(open->mapToScene(QPointF(0, open->height())).y() <= window()->height());
        shoot(QStringLiteral("external_link_dialog_long_en"));
        click(QStringLiteral("externalLinkCancel"));
        QVERIFY(!runTask(std::move(task)));
    }

    void cancelOpensNothing()
    {
        auto task = launchUrlSafely(context(AppLocale::ru), QUrl(QStringLiteral("https://example.org/")));
        QTRY_VERIFY(find(QStringLiteral("externalLinkCancel")));
        // The label follows the language put into the launch context, here Russian.
        QCOMPARE(find(QStringLiteral("externalLinkCancel"))->property("text").toString(), QStringLiteral("Отмена"));
        shoot(QStringLiteral("external_link_dialog_ru"));
        click(QStringLiteral("externalLinkCancel"));
        QVERIFY(!runTask(std::move(task)));
        QVERIFY(m_launcher->launched.isEmpty());
    }

    void escapeCountsAsNo()
    {
        auto task = launchUrlSafely(context(), QUrl(QStringLiteral("https://example.org/")));
        QTRY_VERIFY(find(QStringLiteral("externalLinkOpen")));
        window()->requestActivate();
        // The key press goes through the window's focus handling, so the window must be active
        // before Escape is sent.
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!runTask(std::move(task)));
        QVERIFY(m_launcher->launched.isEmpty());
    }

    void windowClosedWhileAskingOpensNothing()
    {
        auto task = launchUrlSafely(context(), QUrl(QStringLiteral("https://example.org/")));
        QTRY_VERIFY(find(QStringLiteral("externalLinkOpen")));
        // Destroys the host item while the task still waits for an answer. The task must then end
        // with a refusal and not hang. The launcher is held separately, so it can still be
        // inspected.
        m_window.reset();
        QVERIFY(!runTask(std::move(task)));
        QVERIFY(m_launcher->launched.isEmpty());
    }
};

// A GUI application object is needed here because the tests open real windows.
QTEST_MAIN(TstExternalLinkDialog)
#include "tst_external_link_dialog.moc"
