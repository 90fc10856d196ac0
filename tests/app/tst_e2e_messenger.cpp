#include "app/signed_in_app_fixture.h"
#include "core/config/palettes/theme_palette_entity.h"
#include "core/config/theme/bundled_fonts.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/animated_theme.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

QStringList titles(const ChatListModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.data(model.index(row), ChatListModel::TitleRole).toString();
    return shown;
}

} // namespace

// The messenger branch of the real program against a demo devserver: the
// page loads the chat list, shows it newest first and filters it by the
// search field.
class TstE2eMessenger : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

    // Signed in to the fixture's demo server, seeded first by `beforeStart`.
    bool signIn(const SignedInAppFixture::BeforeStart& beforeStart = {})
    {
        app.start(beforeStart);
        h = app.harness();
        return !QTest::currentTestFailed();
    }

    // A channel only this server has, with a message from a colleague.
    static void addOwnChannel(DemoServer& server, const QString& name)
    {
        devserver::Organization& organization = server.server->organization();
        const qint64 channelId = organization.chat.addChannel(name).id;
        organization.chat.addStreamMessage(organization, server.demo.colleagues().constFirst().id, channelId,
                                           QStringLiteral("hello"), QStringLiteral("Only here"));
    }

    // The demo's channels and direct chats, every one of them once.
    static QStringList demoChats(const MessengerCubit& holder)
    {
        QStringList shown;
        for (const ChatEntity& chat : holder.state().chats)
            shown << chat.displayTitle;
        return shown;
    }

    // Every shown row's text starts at one place, and its count sits inside
    // its card, clear of the edges.
    void checkRowLayout(const ChatListModel& model) const
    {
        std::optional<qreal> titleX;
        for (int row = 0; row < model.rowCount(); ++row) {
            QQuickItem* card = h->findShown(QStringLiteral("chatRow_%1").arg(row));
            if (!card)
                continue;
            QQuickItem* title = Harness::findIn(card, QStringLiteral("chatTitle"));
            QVERIFY(title);
            const qreal x = title->mapToItem(card, QPointF(0, 0)).x();
            if (!titleX)
                titleX = x;
            QVERIFY2(qAbs(x - *titleX) < 0.5, qPrintable(QStringLiteral("row %1: title at %2, not %3").arg(row).arg(x).arg(*titleX)));
            QQuickItem* badge = Harness::findIn(card, QStringLiteral("unreadBadge"));
            if (!badge || !badge->isVisible())
                continue;
            const QRectF inCard = badge->mapRectToItem(card, QRectF(0, 0, badge->width(), badge->height()));
            QVERIFY2(inCard.top() >= 4 && inCard.bottom() <= card->height() - 4,
                     qPrintable(QStringLiteral("row %1: badge %2..%3 in %4").arg(row).arg(inCard.top()).arg(inCard.bottom()).arg(card->height())));
        }
        QVERIFY(titleX.has_value());
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    void listsTheDemoChatsNewestFirstAndSearches()
    {
        if (!signIn())
            return;
        MessengerCubit* holder = h->app()->messengerCubit();
        ChatListModel* model = holder->chatList();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QTRY_VERIFY_WITH_TIMEOUT(titles(*model).contains(QStringLiteral("engineering")), slow);
        // Older pages and the pins settle; then the list is the holder's, newest first after the pins.
        QTRY_VERIFY_WITH_TIMEOUT(holder->state().foundOldestMessage, slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->findShown("chatList")->property("count").toInt(), model->rowCount(), slow);
        const QList<ChatEntity> chats = holder->state().chats;
        QCOMPARE(titles(*model), demoChats(*holder));
        const QStringList channels{QStringLiteral("general"), QStringLiteral("engineering"), QStringLiteral("дизайн")};
        for (const QString& channel : channels)
            QVERIFY2(titles(*model).contains(channel), qPrintable(channel));
        for (qsizetype i = 1; i < chats.size(); ++i) {
            if (chats[i - 1].isPinned != chats[i].isPinned) {
                QVERIFY2(chats[i - 1].isPinned, "pinned chats come first");
                continue;
            }
            // Pinned chats keep the order they were pinned in.
            if (chats[i].isPinned)
                continue;
            QVERIFY2(chats[i - 1].lastMessageDate >= chats[i].lastMessageDate,
                     qPrintable(chats[i - 1].displayTitle + " before " + chats[i].displayTitle));
        }
        // Rows show a time and text whose only markup is our mention style
        // and our own emoji pictures.
        static const QRegularExpression mention(QStringLiteral("<font color=\"#[0-9a-f]{6}\"><b>[^<]*</b></font>"));
        static const QRegularExpression emoji(
            QStringLiteral("<img src=\"image://emoji/[0-9a-f]+\" width=\"16\" height=\"16\" align=\"middle\">"));
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString preview = model->data(model->index(row), ChatListModel::PreviewRole).toString();
            QVERIFY2(!QString(preview).remove(mention).remove(emoji).contains(QLatin1Char('<')), qPrintable(preview));
            QVERIFY(!model->data(model->index(row), ChatListModel::TimeRole).toString().isEmpty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("chatRow_0"), slow);
        // Wide, then in the mobile frame, a middle and a large window; each
        // once the rows are laid out.
        h->settle();
        checkRowLayout(*model);
        const QSize wide = h->window()->size();
        h->window()->resize(420, wide.height());
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("chatRow_0") && h->findShown("chatRow_0")->width() < 420, slow);
        h->settle();
        checkRowLayout(*model);
        h->shoot("messenger_list_mobile");
        for (const int width : {800, 1600}) {
            h->window()->resize(width, wide.height());
            QTRY_VERIFY_WITH_TIMEOUT(h->window()->width() == width && h->findShown("chatRow_0"), slow);
            h->settle();
            checkRowLayout(*model);
            h->shoot(QStringLiteral("messenger_list_%1").arg(width));
        }
        h->window()->resize(wide);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("chatRow_0") && h->findShown("scaffoldDesktopAppBar"), slow);
        if (QTest::currentTestFailed())
            return;
        // Mentions in the previews take the accent of each palette chosen.
        const QColor firstAccent = h->app()->animatedTheme()->accent();
        QCOMPARE(model->mentionColor(), firstAccent);
        for (const ThemePaletteEntity& palette : supportedThemePalettes()) {
            h->app()->themeCubit()->selectPalette(palette.id);
            QTRY_COMPARE(model->mentionColor(), h->app()->animatedTheme()->accent());
        }
        QVERIFY(model->mentionColor() != firstAccent);
        h->app()->themeCubit()->selectPalette(supportedThemePalettes().first().id);
        QTRY_COMPARE(model->mentionColor(), firstAccent);
        h->app()->themeCubit()->switchDarkMode(false);
        h->shoot("messenger_list_light_en");

        h->type("chatSearchField", QStringLiteral("eng"));
        QTRY_COMPARE_WITH_TIMEOUT(titles(*model), QStringList{QStringLiteral("engineering")}, slow);
        QTRY_COMPARE(h->findShown("chatList")->property("count").toInt(), 1);
        h->shoot("messenger_search_light_en");

        h->type("chatSearchField", QStringLiteral("zzz"));
        QTRY_COMPARE(model->rowCount(), 0);
        QTRY_VERIFY(h->findShown("chatListEmpty"));

        // Cleared: every chat is back.
        h->type("chatSearchField", QString());
        QTRY_COMPARE(titles(*model), demoChats(*holder));

        app.setLook(true, true);
        h->shoot("messenger_list_dark_ru");
        h->type("chatSearchField", QStringLiteral("eng"));
        QTRY_COMPARE(titles(*model), QStringList{QStringLiteral("engineering")});
        h->shoot("messenger_search_dark_ru");
    }

    // The second organization's list replaces the first's: nothing of the first stays.
    void switchingTheOrganizationShowsOnlyItsChats()
    {
        DemoServer second;
        second.server->organization().realmName = QStringLiteral("Second Demo");
        addOwnChannel(second, QStringLiteral("second-only"));
        if (!signIn([](DemoServer& first, Harness&) { addOwnChannel(first, QStringLiteral("first-only")); }))
            return;
        MessengerCubit* holder = h->app()->messengerCubit();
        ChatListModel* model = holder->chatList();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY_WITH_TIMEOUT(titles(*model).contains(QStringLiteral("first-only")), slow);
        // The screen shows once its first loads have ended.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("chatSearchField"), slow);
        h->type("chatSearchField", QStringLiteral("only"));
        QTRY_COMPARE_WITH_TIMEOUT(titles(*model), QStringList{QStringLiteral("first-only")}, slow);

        h->app()->addOrganization(second.url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second.realmName()) > 0, slow);
        h->app()->selectOrganization(h->organizationId(second.realmName()));
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), second.url(), slow);
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("messengerPage"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(titles(*model).contains(QStringLiteral("second-only")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(holder->state().foundOldestMessage, slow);
        QVERIFY(!titles(*model).contains(QStringLiteral("first-only")));
        QCOMPARE(titles(*model), demoChats(*holder));
        // The search went with the switch.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("chatSearchField"), slow);
        QCOMPARE(h->text("chatSearchField"), QString());
        QCOMPARE(holder->searchQuery(), QString());
        h->shoot("messenger_second_organization");
    }
};

QTEST_MAIN(TstE2eMessenger)
#include "tst_e2e_messenger.moc"
