#include "app/signed_in_app_fixture.h"
#include "core/config/app_constants.h"
#include "features/call/call_cubit.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "features/theme/theme_cubit.h"
#include "services/real_time/multi_polling_service.h"
#include "support/quick_items.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

// Follows a list's displacement transition: where a row stood when the
// transition started and stopped, and how long it ran from its first start
// to its last stop.
class DisplacementWatch : public QObject {
    Q_OBJECT
public:
    DisplacementWatch(QObject* transition, QQuickItem* row) : m_transition(transition), m_row(row)
    {
        connect(transition, SIGNAL(runningChanged()), this, SLOT(runningChanged()));
    }
    bool running() const { return m_transition->property("running").toBool(); }

    qreal yAtFirstStart = -1;
    qreal yAtLastStop = -1;
    qint64 ranMs = -1;
    int stops = 0;

private Q_SLOTS:
    void runningChanged()
    {
        if (running()) {
            if (!m_clock.isValid()) {
                yAtFirstStart = m_row->y();
                m_clock.start();
            }
            return;
        }
        ++stops;
        yAtLastStop = m_row->y();
        ranMs = m_clock.isValid() ? m_clock.elapsed() : -1;
    }

private:
    QObject* m_transition;
    QQuickItem* m_row;
    QElapsedTimer m_clock;
};

} // namespace

// The messenger screen's app bar, menus and panels: the app bar's spinner while connecting
// and the narrow search icon, the call panel's duration and avatars, pinning
// from the chat menu with the row's spinner, the create-chat menu at the
// pointer, and user text in texts with arguments kept as it is.
class TstE2eMessengerBarAndMenus : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

    MessengerCubit* holder() const { return h->app()->messengerCubit(); }
    ChatListModel* chats() const { return holder()->chatList(); }
    MessengerScreen* screen() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        return view ? view->findChild<MessengerScreen*>(QStringLiteral("messengerScreen")) : nullptr;
    }

    void shootBoth(const QString& name)
    {
        app.setLook(false, false);
        h->shoot(name + QStringLiteral("_light_en"));
        app.setLook(true, true);
        h->shoot(name + QStringLiteral("_dark_ru"));
        app.setLook(false, false);
    }

    void rightClick(QQuickItem* item)
    {
        h->settle();
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QuickItems::clickAfterHover(h->window(), Qt::RightButton, centre);
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareScreenTests();
        app.start();
        h = app.harness();
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(SignedInAppFixture::chatRow(*chats(), QStringLiteral("general")) >= 0, slow);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && !screen()->isInitialLoading(), slow);
    }
    void cleanupTestCase() { app.stop(); }
    void cleanup()
    {
        if (h)
            app.backToMessenger();
    }

    // While the queue is being registered the title says so and spins; the
    // narrow search field leads with the search icon.
    void appBarWhileConnecting()
    {
        QVERIFY(h);
        MessengerScreen* s = screen();
        QTRY_VERIFY_WITH_TIMEOUT(!s->isConnecting() && !s->isLoading(), slow);
        QVERIFY(!h->findShown(QStringLiteral("messengerTitleSpinner")));
        QVERIFY(!h->findShown(QStringLiteral("searchLeadingIcon")));
        const qint64 organizationId = AppConstants::selectedOrganizationId().value_or(-1);
        auto hub = h->container.get<MultiPollingService>();
        Q_EMIT hub->connectionStatus(ConnectionEntity{organizationId, ConnectionStatus::connecting});
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Connecting..."));
        QQuickItem* spinner = h->findShown(QStringLiteral("messengerTitleSpinner"));
        QVERIFY(spinner);
        QVERIFY(spinner->width() >= 14);
        shootBoth(QStringLiteral("messenger_bar_app_bar_connecting_800"));
        app.resize(420);
        QTRY_VERIFY(h->findShown(QStringLiteral("searchLeadingIcon")));
        QVERIFY(h->findShown(QStringLiteral("messengerTitleSpinner")));
        shootBoth(QStringLiteral("messenger_bar_app_bar_connecting_420"));
        app.resize(1600);
        h->shoot(QStringLiteral("messenger_bar_app_bar_connecting_1600_light_en"));
        Q_EMIT hub->connectionStatus(ConnectionEntity{organizationId, ConnectionStatus::active});
        QTRY_VERIFY(!h->findShown(QStringLiteral("messengerTitleSpinner")));
    }

    // The panel counts the call's time and shows the participants' stack;
    // a location name is shown as typed, "$&" and all.
    void callPanelDurationAndAvatars()
    {
        QVERIFY(h);
        CallCubit* call = h->app()->callCubit();
        call->openCall(QStringLiteral("Stand-up $& $$ $1"), QStringLiteral("about:blank"));
        call->minimizeCall();
        QTRY_VERIFY(h->findShown(QStringLiteral("activeCallPanel")));
        QTRY_COMPARE(h->text(QStringLiteral("activeCallTitle")), QStringLiteral("Call in \"Stand-up $& $$ $1\""));
        QVERIFY(h->findShown(QStringLiteral("activeCallAvatars")));
        const QRegularExpression duration(QStringLiteral("^\\d+:\\d\\d$"));
        QTRY_VERIFY(duration.match(h->text(QStringLiteral("activeCallDuration"))).hasMatch());
        const QString first = h->text(QStringLiteral("activeCallDuration"));
        QTRY_VERIFY_WITH_TIMEOUT(h->text(QStringLiteral("activeCallDuration")) != first, 5000);
        shootBoth(QStringLiteral("messenger_bar_call_panel"));
        call->closeCall();
        QTRY_VERIFY(!h->findShown(QStringLiteral("activeCallPanel")));
    }

    // Pinning from the chat menu goes through the row: its spinner shows
    // until the request has ended.
    void pinFromTheMenuSpins()
    {
        QVERIFY(h);
        const int row = SignedInAppFixture::chatRow(*chats(), QStringLiteral("general"));
        QVERIFY(row >= 0);
        const double chatId = chats()->data(chats()->index(row), ChatListModel::ChatIdRole).toDouble();
        const bool pinned = chats()->data(chats()->index(row), ChatListModel::IsPinnedRole).toBool();
        bool spun = false;
        const QMetaObject::Connection watch =
            connect(chats(), &QAbstractItemModel::dataChanged, this, [&](const QModelIndex& from, const QModelIndex& to) {
                for (int r = from.row(); r <= to.row(); ++r) {
                    const QModelIndex index = chats()->index(r);
                    if (chats()->data(index, ChatListModel::ChatIdRole).toDouble() == chatId
                        && chats()->data(index, ChatListModel::IsPinningRole).toBool())
                        spun = true;
                }
            });
        QQuickItem* rowItem = nullptr;
        QTRY_VERIFY((rowItem = h->findShown(QStringLiteral("chatRow_") + QString::number(row))));
        rightClick(rowItem);
        QTRY_VERIFY(h->findShown(QStringLiteral("pinEntry")));
        QTRY_VERIFY(h->findIn(h->findShown(QStringLiteral("chatContextMenu")), QStringLiteral("overlayCard"))->opacity()
                    == 1.0);
        h->click(QStringLiteral("pinEntry"));
        QTRY_VERIFY(spun);
        const auto pinnedNow = [&] {
            const int at = SignedInAppFixture::chatRow(*chats(), QStringLiteral("general"));
            return at >= 0 && chats()->data(chats()->index(at), ChatListModel::IsPinnedRole).toBool() != pinned
                && !chats()->data(chats()->index(at), ChatListModel::IsPinningRole).toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(pinnedNow(), slow);
        disconnect(watch);
    }

    // Unfolding a channel slides the rows below it down rather than
    // moving them at once; folding slides them back. A busy machine draws
    // few frames of the slide, so it is told by the list's displacement
    // transition: the row moves only while the transition runs, which
    // starts with the row in its old place and takes its time.
    void topicAreaOpensAnimated()
    {
        QVERIFY(h);
        const int row = SignedInAppFixture::chatRow(*chats(), QStringLiteral("general"));
        QVERIFY(row >= 0 && row + 1 < chats()->rowCount());
        QQuickItem* channel = nullptr;
        QQuickItem* below = nullptr;
        QTRY_VERIFY((channel = h->findShown(QStringLiteral("chatRow_") + QString::number(row))));
        QTRY_VERIFY((below = h->findShown(QStringLiteral("chatRow_") + QString::number(row + 1))));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(list);
        // The topic rows come in as inserts: theirs is the slide.
        QObject* slide = list->property("addDisplaced").value<QObject*>();
        QVERIFY2(slide, "the list has no displacement transition for inserts");
        QVERIFY(QuickItems::waitUntilStill(below));
        const qreal start = below->y();
        DisplacementWatch watch(slide, below);
        bool movedOutsideTheSlide = false;
        const QMetaObject::Connection frames = connect(h->window(), &QQuickWindow::afterAnimating, this, [&] {
            const qreal y = below->y();
            if (!watch.running() && y != start && watch.stops == 0)
                movedOutsideTheSlide = true;
        });
        QQuickItem* arrow = h->findIn(channel, QStringLiteral("chatExpand"));
        QVERIFY(arrow);
        const QPointF centre = arrow->mapToScene(QPointF(arrow->width() / 2, arrow->height() / 2));
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, centre.toPoint());
        // The topics (or their placeholders) come in under the channel.
        QTRY_VERIFY_WITH_TIMEOUT(watch.stops > 0 && !watch.running() && below->y() > start + 100, slow);
        disconnect(frames);
        QVERIFY2(!movedOutsideTheSlide, "the rows below jumped before the slide began");
        QCOMPARE(watch.yAtFirstStart, start);
        QCOMPARE(watch.yAtLastStop, below->y());
        // The slide lasts 220 ms. A busy machine can tell its start a frame
        // or two late, so it may look shorter, but never near a jump's 0 ms.
        QVERIFY2(watch.ranMs >= 150, qPrintable(QStringLiteral("the slide took %1 ms").arg(watch.ranMs)));

        QTest::mouseClick(h->window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(below->y(), start);
    }

    // The create-chat menu opens where the pointer pressed.
    void createChatMenuAtThePointer()
    {
        QVERIFY(h);
        QQuickItem* button = h->findShown(QStringLiteral("createChatButton"));
        QVERIFY(button);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        h->click(QStringLiteral("createChatButton"));
        QTRY_VERIFY(h->findShown(QStringLiteral("createChannelRow")));
        QQuickItem* card = h->findIn(h->findShown(QStringLiteral("createChatMenu")), QStringLiteral("overlayCard"));
        QVERIFY(card);
        const qreal right = h->window()->width() - 268;
        QTRY_COMPARE(card->mapToScene(QPointF(0, 0)), QPointF(qMin(centre.x(), right), centre.y()));
        QVERIFY(QMetaObject::invokeMethod(h->findShown(QStringLiteral("createChatMenu")), "close"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("createChannelRow")));
    }
};

QTEST_MAIN(TstE2eMessengerBarAndMenus)
#include "tst_e2e_messenger_bar_and_menus.moc"
