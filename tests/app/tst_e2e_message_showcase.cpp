/*
 * Opens one demo topic in the signed-in app and photographs it under four looks, light then dark,
 * each in English then Russian. Every pass takes three shots, of the chat, the row menu and the
 * emoji picker, so a full run makes twelve. A pass must end with the menu closed, because the next
 * one begins by shooting the bare chat.
 */
#include "app/signed_in_app_fixture.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"
#include "support/quick_items.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

// Milliseconds, for waits on sign-in and loading; the plain QTRY_VERIFY waits keep Qt's default of
// five seconds.
constexpr int slow = 30000;

} // namespace

// The demo's topic of every block kind in the real program, with a row's
// menu and its emoji picker, in both themes and languages (screenshots).
class TstE2eMessageShowcase : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        // Runs after a failed test too; the pointer is dropped before the fixture it came from
        // stops.
        h = nullptr;
        app.stop();
    }

    void everyBlockKindMenuAndPicker()
    {
        app.start();
        h = app.harness();
        // A failed check inside start() returns only from start(), so the test has to stop itself
        // here.
        if (QTest::currentTestFailed())
            return;
        MessengerCubit* messenger = h->app()->messengerCubit();
        QTRY_VERIFY_WITH_TIMEOUT(app.channelChat(QStringLiteral("showcase")).has_value(), slow);
        messenger->selectChat(*app.channelChat(QStringLiteral("showcase")), QStringLiteral("every block kind"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        ChannelChatCubit* channel = h->app()->channelChatCubit();
        QTRY_VERIFY_WITH_TIMEOUT(channel->state().messages.size() >= 9, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.lowestBubble(), slow);

        for (const bool dark : {false, true}) {
            for (const bool russian : {false, true}) {
                const QString tag = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", russian ? "ru" : "en");
                app.setLook(russian, dark);
                h->shoot(QStringLiteral("showcase-") + tag);

                // Looked up afresh in each pass, so no item pointer outlives a change of look.
                QQuickItem* bubble = app.lowestBubble();
                QVERIFY(bubble);
                QuickItems::clickAfterHover(h->window(), Qt::RightButton, bubble->mapToScene(QPointF(6, 6)).toPoint());
                QTRY_VERIFY(h->findShown(QStringLiteral("menuReaders")));
                h->shoot(QStringLiteral("row-menu-") + tag);
                h->click(QStringLiteral("morePicker"));
                QTRY_VERIFY(h->findShown(QStringLiteral("menuEmojiPicker")));
                h->shoot(QStringLiteral("emoji-picker-") + tag);
                // A press outside closes the menu.
                QTest::mouseClick(h->window(), Qt::LeftButton, {}, QPoint(h->window()->width() - 4, 4));
                QTRY_VERIFY(!h->findShown(QStringLiteral("messageContextMenu")));
            }
        }
    }
};

QTEST_MAIN(TstE2eMessageShowcase)
#include "tst_e2e_message_showcase.moc"
