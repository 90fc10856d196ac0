#include "app/e2e_harness.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

} // namespace

// The demo's topic of every block kind in the real program, with a row's
// menu and its emoji picker, in both themes and languages (screenshots).
class TstE2eMessageShowcase : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Harness> h;

    std::optional<ChatEntity> channelChat(const QString& name) const
    {
        for (const ChatEntity& chat : h->app()->messengerCubit()->state().chats) {
            if (chat.channelId && chat.displayTitle == name)
                return chat;
        }
        return std::nullopt;
    }

    // The bubble of the lowest row on screen.
    QQuickItem* lowestBubble() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messagesView"));
        if (!view)
            return nullptr;
        QQuickItem* lowest = nullptr;
        double bottom = -1;
        for (QQuickItem* row : view->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (!row->isVisible() || !row->objectName().startsWith(QLatin1String("messageRow_")))
                continue;
            QQuickItem* bubble = Harness::findIn(row, QStringLiteral("bubble"));
            const double y = bubble ? bubble->mapToItem(view, QPointF(0, bubble->height())).y() : -1;
            if (bubble && y <= view->height() && y > bottom) {
                bottom = y;
                lowest = bubble;
            }
        }
        return lowest;
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void init()
    {
        profile = std::make_unique<Profile>();
        QVERIFY(profile->dir.isValid());
    }

    void cleanup()
    {
        h.reset();
        QTest::qWait(300);
        profile.reset();
        LocaleSettings::instance().resetToDefaults();
    }

    void everyBlockKindMenuAndPicker()
    {
        DemoServer server;
        h = std::make_unique<Harness>(*profile);
        h->signInToDemo(server);
        MessengerCubit* messenger = h->app()->messengerCubit();
        QTRY_VERIFY_WITH_TIMEOUT(channelChat(QStringLiteral("showcase")).has_value(), slow);
        messenger->selectChat(*channelChat(QStringLiteral("showcase")), QStringLiteral("every block kind"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        ChannelChatCubit* channel = h->app()->channelChatCubit();
        QTRY_VERIFY_WITH_TIMEOUT(channel->state().messages.size() >= 9, slow);
        QTRY_VERIFY_WITH_TIMEOUT(lowestBubble(), slow);

        for (const bool dark : {false, true}) {
            for (const bool russian : {false, true}) {
                const QString tag = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", russian ? "ru" : "en");
                runTask(LocaleSettings::instance().setLocale(russian ? AppLocale::ru : AppLocale::en));
                h->app()->themeCubit()->switchDarkMode(dark);
                h->shoot(QStringLiteral("showcase-") + tag);

                QQuickItem* bubble = lowestBubble();
                QVERIFY(bubble);
                QTest::mouseClick(h->window(), Qt::RightButton, {}, bubble->mapToScene(QPointF(6, 6)).toPoint());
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
