/*
 * Builds QML components inside the window of a real shell and checks their texts, visibility and
 * signals through child items looked up by name. A header test first sets up data on the
 * devserver, then opens a holder that loads it, then hands the holder to a bar through place();
 * changing the server after the load would come too late for that holder. A new shell and rig are
 * made for each test and torn down from the placed items inwards. Some tests also save window
 * grabs, which are not compared with anything.
 */
#include "app/shell_harness.h"
#include "features/theme/animated_theme.h"
#include "conversation_rig.h"
#include "devserver/dev_server.h"
#include "i18n/locale_settings.h"
#include "support/task_helpers.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// Links the module's plugin into a static build. Without this reference the linker may drop it,
// and the "import Halvory" in the snippets below would then fail at run time.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace std::chrono_literals;
using conversation_events::typing;

namespace {

// The two widths lie on either side of the layout switch: the selection footer shows its Cancel
// button at 1300 and hides it at 700.
constexpr int wideWidth = 1300;
constexpr int narrowWidth = 700;

// A missing item gives a text that carries its name, so a failed comparison says which item was
// absent instead of crashing on a null pointer.
QString textOf(QQuickItem* root, const char* name)
{
    QQuickItem* item = ShellHarness::findIn(root, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// isVisible() is the effective state, so an item inside a hidden parent counts as not shown. A
// missing item does too, which means !shown() holds both for a hidden item and for one that was
// never created.
bool shown(QQuickItem* root, const char* name)
{
    QQuickItem* item = ShellHarness::findIn(root, QString::fromLatin1(name));
    return item && item->isVisible();
}

} // namespace

// The conversation headers, the selection bar and footer and the skeleton
// list on the real QML of the root view's engine, over real holders fed by
// the devserver.
class TstConversationHeaders : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ConversationRig> rig;
    std::unique_ptr<ShellHarness> h;
    // Owns the backdrop at index 0 and the placed items after it, in the order they were stacked.
    // The visual parent set in place() does not own them.
    std::vector<std::unique_ptr<QQuickItem>> placed;
    // Holders are kept by pointer, so the raw pointers given to the bars stay valid when the
    // vector grows. They must outlive the items bound to them.
    std::vector<std::unique_ptr<ChatCubit>> chatCubits;
    std::vector<std::unique_ptr<ChannelChatCubit>> channelCubits;
    // Height already used by the stack. The next item goes one margin below it.
    qreal nextY = 0;
    qreal margin = 12;

    // Waits until the window reports the new width, because a window system may apply a resize
    // later. place() reads that width, so a resize has to be finished before anything is placed.
    // On a timeout the macro marks the test as failed but returns only from this helper.
    void resize(int width, int height = 700)
    {
        h->window()->resize(width, height);
        QTRY_COMPARE(h->window()->width(), width);
    }

    // An item of the module stacked below the ones placed before, over a
    // backdrop in the theme's scaffold colour.
    QQuickItem* place(const QByteArray& type, const QVariantMap& properties = {})
    {
        // An empty list means that no backdrop exists yet, so the first item after init() or
        // clearPlaced() brings one with it.
        if (placed.empty())
            placeBackdrop();
        QQmlComponent component(h->root.engine());
        // The snippet has no file of its own, so it gets a made-up URL, which serves as its base
        // for relative paths and as its name in error messages.
        component.setData("import QtQuick\nimport Halvory\n" + type + " {}", QUrl(QStringLiteral("qrc:/tst/Placed.qml")));
        // Initial properties are set before the component completes, so its bindings see the
        // holder from the start and required properties are satisfied. Setting them after creation
        // would be too late for those.
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        item->setParentItem(h->window()->contentItem());
        // One above the backdrop's 1000, so the items are drawn over it and get the clicks, while
        // both lie over the shell's own content.
        item->setZ(1001);
        item->setX(margin);
        item->setY(nextY + margin);
        // Width and height are taken once, here. A later resize() of the window does not run these
        // lines again for items already placed.
        item->setWidth(h->window()->width() - 2 * margin);
        item->setHeight(item->implicitHeight());
        // With a margin of 12, a first bar 106 high sits at y = 12 and leaves nextY at 118, so the
        // next one starts at y = 130.
        nextY += item->implicitHeight() + margin;
        // From here the vector deletes the item. Callers get a plain pointer that is valid until
        // clearPlaced().
        placed.emplace_back(item);
        return item;
    }

    // Goes straight into placed, so every index of a placed item is shifted by one. It fills the
    // window through its anchors and therefore follows a resize, and it does not touch nextY.
    void placeBackdrop()
    {
        QQmlComponent component(h->root.engine());
        component.setData("import QtQuick\nimport Halvory\nRectangle { anchors.fill: parent; color: Theme.colors.scaffoldBackground }",
                          QUrl(QStringLiteral("qrc:/tst/Backdrop.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        QVERIFY(item);
        item->setParentItem(h->window()->contentItem());
        item->setZ(1000);
        placed.emplace_back(item);
    }

    // Deletes the backdrop as well, so the next place() makes a new one. Without the reset of
    // nextY the following stack would start below the old one.
    void clearPlaced()
    {
        placed.clear();
        nextY = 0;
    }

    // Returns after the load task has been run, so the bar built next starts from loaded data.
    // userIds includes the user's own id: a list with only demoId is the chat with oneself. Tests
    // of the loading state call getInitialData() themselves instead.
    ChatCubit* openChat(const QList<qint64>& userIds)
    {
        chatCubits.push_back(rig->makeChatCubit());
        ChatCubit* cubit = chatCubits.back().get();
        runTask(cubit->getInitialData(rig->demoId, std::nullopt, userIds));
        return cubit;
    }

    // The channel counterpart of openChat(). No topic means the whole channel.
    ChannelChatCubit* openChannel(std::optional<QString> topic)
    {
        channelCubits.push_back(rig->makeChannelChatCubit());
        ChannelChatCubit* cubit = channelCubits.back().get();
        runTask(cubit->getInitialData(rig->generalId, topic, rig->demoId));
        return cubit;
    }

    QQuickItem* chatBar(ChatCubit* cubit, bool narrow)
    {
        return place("ChatAppBar", {{QStringLiteral("cubit"), QVariant::fromValue(cubit)},
                                    {QStringLiteral("narrow"), narrow}});
    }

    // The topic shown is a property of the bar, separate from the topic the holder was opened
    // with, so callers pass matching values to both.
    QQuickItem* channelBar(ChannelChatCubit* cubit, const QString& topic, bool narrow)
    {
        return place("ChannelChatAppBar", {{QStringLiteral("cubit"), QVariant::fromValue(cubit)},
                                           {QStringLiteral("topicName"), topic},
                                           {QStringLiteral("narrow"), narrow}});
    }

    // Gives a reference into the server's own data, so an assignment through it changes what later
    // requests are answered with.
    devserver::UserProfile& profile(qint64 userId) { return rig->server().organization().chat.profile(userId); }

    // The time is stored as an absolute second count, so the age keeps growing while the test
    // runs. Call it before the holder is opened.
    void setPresence(qint64 userId, const QString& status, qint64 secondsAgo)
    {
        profile(userId).presenceStatus = status;
        profile(userId).presenceTimestamp = QDateTime::currentSecsSinceEpoch() - secondsAgo;
    }

    // The wait keeps the event loop running, so network replies and timers go on during these 400
    // ms. A test that shoots a loading state needs a server delay well above that.
    void shoot(const QString& name)
    {
        QTest::qWait(400);  // the theme's colour animation
        QVERIFY(h->window()->grabWindow().save(QStringLiteral("/tmp/shots-h32/%1.png").arg(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before the first QML that imports Qt Quick Controls is
        // loaded, hence here and not in init().
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Saving an image does not create missing folders, so shoot() would fail without this one.
        QDir().mkpath(QStringLiteral("/tmp/shots-h32"));
    }

    // The locale is a process-wide singleton, so it is reset before the shell is built; the
    // English texts expected below rely on that. The timings are passed to show() and must be
    // filled in before it.
    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        h = std::make_unique<ShellHarness>();
        AppTimings timings;
        timings.splashDelayMs = 60000;
        h->show(timings);
        rig = std::make_unique<ConversationRig>();
        margin = 12;
        resize(wideWidth);
    }

    // The order matters: the items go first because they are bound to the holders and belong to
    // the shell's engine, then the holders, then the shell and at last the rig that made the
    // holders. Qt Test calls this after a failed test too, so a Russian locale does not leak into
    // the next one.
    void cleanup()
    {
        clearPlaced();
        chatCubits.clear();
        channelCubits.clear();
        h.reset();
        rig.reset();
        LocaleSettings::instance().resetToDefaults();
    }

    // The partner's name and presence; typing replaces it while it lasts;
    // the texts follow the language.
    void partnerHeaderFollowsPresenceTypingAndLanguage()
    {
        setPresence(rig->annId, QStringLiteral("active"), 0);
        ChatCubit* cubit = openChat({rig->demoId, rig->annId});
        QQuickItem* bar = chatBar(cubit, false);
        QVERIFY(bar);
        QCOMPARE(textOf(bar, "chatTitleName"), QStringLiteral("Ann Lee"));
        QCOMPARE(textOf(bar, "chatStatusLine"), QStringLiteral("Online"));
        QVERIFY(shown(bar, "chatTitleAvatar"));
        QVERIFY(!shown(bar, "chatTitleSkeleton"));

        // The event is emitted on the hub itself and does not pass through the server. The line
        // may change only after the event loop has run, hence the retrying comparisons.
        Q_EMIT rig->hub->typingEvent(typing(1, rig->annId, TypingEventOp::start));
        QTRY_COMPARE(textOf(bar, "chatStatusLine"), QStringLiteral("Typing"));
        Q_EMIT rig->hub->typingEvent(typing(1, rig->annId, TypingEventOp::stop));
        QTRY_COMPARE(textOf(bar, "chatStatusLine"), QStringLiteral("Online"));

        // Switches the language with the bar already built, so the text has to be translated again
        // in place.
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QTRY_COMPARE(textOf(bar, "chatStatusLine"), QStringLiteral("В сети"));
    }

    void statusLinesFromTheServer_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("expected");
        QTest::newRow("self") << "self" << QString();
        QTest::newRow("bot") << "bot" << QStringLiteral("Bot");
        QTest::newRow("just now") << "30 s" << QStringLiteral("was online just now");
        QTest::newRow("5 minutes") << "5 min" << QStringLiteral("was online 5 minutes ago");
    }
    void statusLinesFromTheServer()
    {
        QFETCH(QString, who);
        QFETCH(QString, expected);
        QList<qint64> members{rig->demoId};
        if (who == QLatin1String("bot")) {
            profile(rig->bobId).isBot = true;
            members << rig->bobId;
        } else if (who != QLatin1String("self")) {
            // 310 seconds make 5 whole minutes with 10 to spare, so the expected text still holds
            // for most of a minute if the test runs slowly.
            setPresence(rig->annId, QStringLiteral("idle"), who == QLatin1String("30 s") ? 30 : 5 * 60 + 10);
            members << rig->annId;
        }
        QQuickItem* bar = chatBar(openChat(members), false);
        QVERIFY(bar);
        QTRY_VERIFY(shown(bar, "chatTitle"));
        // For the chat with oneself the expected text is empty: the line must be hidden, yet still
        // exist with an empty text, since textOf() would return its placeholder for a missing
        // item.
        QCOMPARE(shown(bar, "chatStatusLine"), !expected.isEmpty());
        QCOMPARE(textOf(bar, "chatStatusLine"), expected);
        if (who == QLatin1String("self"))
            QCOMPARE(textOf(bar, "chatTitleName"), rig->server().organization().userById(rig->demoId)->fullName);
    }

    // Wide: the "more" button, the name tap and the two call buttons.
    void wideHeaderActions()
    {
        ChatCubit* cubit = openChat({rig->demoId, rig->annId});
        QQuickItem* bar = chatBar(cubit, false);
        QVERIFY(bar);
        // These signals are declared in QML and have no C++ member to point to, so the spies name
        // them by string.
        QSignalSpy info(bar, SIGNAL(infoRequested()));
        QSignalSpy name(bar, SIGNAL(nameTapped()));
        QSignalSpy calls(bar, SIGNAL(callRequested(bool)));
        QVERIFY(!shown(bar, "chatBackButton"));
        h->click(ShellHarness::findIn(bar, QStringLiteral("chatMoreButton")));
        QCOMPARE(info.size(), 1);
        h->click(ShellHarness::findIn(bar, QStringLiteral("chatTitleName")));
        QCOMPARE(name.size(), 1);
        h->click(ShellHarness::findIn(bar, QStringLiteral("callButton")));
        h->click(ShellHarness::findIn(bar, QStringLiteral("videoCallButton")));
        QCOMPARE(calls.size(), 2);
        // The argument tells the two buttons apart: true from callButton, false from
        // videoCallButton.
        QCOMPARE(calls.at(0).at(0).toBool(), true);
        QCOMPARE(calls.at(1).at(0).toBool(), false);
    }

    // Narrow: a back arrow, no avatar for one user; a skeleton while the users load.
    void narrowHeaderLoadsBehindASkeleton()
    {
        resize(narrowWidth);
        // Must be set before getInitialData(), which sends the request. The 1500 ms leave time to
        // check the skeleton and for the 400 ms wait in shoot() before the reply arrives.
        rig->server().delayNext(QStringLiteral("/users/%1").arg(rig->annId), 1, 1500ms);
        chatCubits.push_back(rig->makeChatCubit());
        ChatCubit* cubit = chatCubits.back().get();
        // A QCoro task starts running at the call and stops at its first wait, so the load is
        // under way while the bar is built. The task is kept so that it can be finished later.
        QCoro::Task<void> opening = cubit->getInitialData(rig->demoId, std::nullopt, {rig->demoId, rig->annId});
        QQuickItem* bar = chatBar(cubit, true);
        QVERIFY(bar);
        QVERIFY(shown(bar, "chatTitleSkeleton"));
        QVERIFY(!shown(bar, "chatTitle"));
        shoot(QStringLiteral("header_loading_narrow"));
        // Now lets the delayed load finish; only after it may the title replace the skeleton.
        runTask(std::move(opening));
        QTRY_VERIFY(shown(bar, "chatTitle"));
        QVERIFY(!shown(bar, "chatTitleSkeleton"));
        QVERIFY(!shown(bar, "chatTitleAvatar"));
        QVERIFY(!shown(bar, "chatMoreButton"));
        QSignalSpy back(bar, SIGNAL(backRequested()));
        h->click(ShellHarness::findIn(bar, QStringLiteral("chatBackButton")));
        QCOMPARE(back.size(), 1);
    }

    // A group: the names joined, the member count, a groups avatar, no name tap.
    void groupHeader()
    {
        QQuickItem* bar = chatBar(openChat({rig->demoId, rig->annId, rig->bobId, rig->cidId}), false);
        QVERIFY(bar);
        const QString names = textOf(bar, "chatTitleName");
        for (const QString& name : {QStringLiteral("Ann Lee"), QStringLiteral("Bob Stone"), QStringLiteral("Cid Moss")})
            QVERIFY2(names.contains(name), qPrintable(names));
        // Three separators mean four names, so the user's own name is in the list beside the three
        // checked above. The member count includes the user as well.
        QCOMPARE(names.count(QStringLiteral(", ")), 3);
        QCOMPARE(textOf(bar, "chatStatusLine"), QStringLiteral("4 members"));
        QVERIFY(shown(bar, "chatTitleAvatar"));
        QSignalSpy name(bar, SIGNAL(nameTapped()));
        // The same click emits nameTapped() once for a single partner in wideHeaderActions(); for
        // a group it must stay silent.
        h->click(ShellHarness::findIn(bar, QStringLiteral("chatTitleName")));
        QCOMPARE(name.size(), 0);
    }

    // The channel's name, topic and subscriber count once loaded; a skeleton before.
    void channelHeader()
    {
        // Holds back the channel request in the same way as the user request in
        // narrowHeaderLoadsBehindASkeleton(), again before the load starts.
        rig->server().delayNext(QStringLiteral("/streams/%1").arg(rig->generalId), 1, 1500ms);
        channelCubits.push_back(rig->makeChannelChatCubit());
        ChannelChatCubit* cubit = channelCubits.back().get();
        QCoro::Task<void> opening = cubit->getInitialData(rig->generalId, QStringLiteral("release"), rig->demoId);
        QQuickItem* bar = channelBar(cubit, QStringLiteral("release"), false);
        QVERIFY(bar);
        // Checked while still loading: place() takes the height at creation, so the bar must have
        // its full height before the data is there.
        QCOMPARE(bar->implicitHeight(), 106.0);
        QVERIFY(shown(bar, "channelTitleSkeleton"));
        QVERIFY(!shown(bar, "channelTitle"));
        shoot(QStringLiteral("channel_header_loading_wide"));
        QCOMPARE(ShellHarness::findIn(bar, QStringLiteral("channelTitle"))->property("channelName").toString(),
                 QStringLiteral("Channel name"));
        runTask(std::move(opening));
        QTRY_VERIFY(shown(bar, "channelTitle"));
        QQuickItem* title = ShellHarness::findIn(bar, QStringLiteral("channelTitle"));
        QCOMPARE(title->property("channelName").toString(), QStringLiteral("general"));
        QCOMPARE(title->property("topicName").toString(), QStringLiteral("release"));
        QCOMPARE(textOf(bar, "memberLine"), QStringLiteral("4 members"));
        QVERIFY(!shown(bar, "channelBackButton"));
        QSignalSpy tapped(bar, SIGNAL(titleTapped()));
        QSignalSpy calls(bar, SIGNAL(callRequested(bool)));
        h->click(title);
        QCOMPARE(tapped.size(), 1);
        h->click(ShellHarness::findIn(bar, QStringLiteral("videoCallButton")));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).at(0).toBool(), false);

        // The whole channel: no topic line.
        bar->setProperty("topicName", QString());
        // In Qt 6 a variant that holds an empty string is not null, so this asks for no topic
        // value at all, not just an empty text.
        QVERIFY(title->property("topicName").isNull());

        // The window width and the bar's narrow flag are independent here. The back button is tied
        // to the flag, so both are changed, as a page would do.
        resize(narrowWidth);
        bar->setProperty("narrow", true);
        QSignalSpy back(bar, SIGNAL(backRequested()));
        h->click(ShellHarness::findIn(bar, QStringLiteral("channelBackButton")));
        QCOMPARE(back.size(), 1);
    }

    void selectionBar()
    {
        // The selection bar takes only a count and needs no holder, so nothing is loaded from the
        // server here.
        QQuickItem* bar = place("MessagesSelectAppBar", {{QStringLiteral("count"), 3}});
        QVERIFY(bar);
        QCOMPARE(textOf(bar, "selectedCountTitle"), QStringLiteral("Selected (3)"));
        QSignalSpy cancel(bar, SIGNAL(cancelRequested()));
        h->click(ShellHarness::findIn(bar, QStringLiteral("selectCancelButton")));
        QCOMPARE(cancel.size(), 1);
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QTRY_COMPARE(textOf(bar, "selectedCountTitle"), QStringLiteral("Выбрано (3)"));
    }

    // Forward and Reply are disabled at 0; Cancel follows the layout.
    void selectionFooter()
    {
        QQuickItem* footer = place("MessagesSelectFooter", {{QStringLiteral("count"), 0}});
        QVERIFY(footer);
        QSignalSpy forward(footer, SIGNAL(forwardRequested()));
        QSignalSpy reply(footer, SIGNAL(replyRequested()));
        QSignalSpy cancel(footer, SIGNAL(cancelRequested()));
        QQuickItem* forwardButton = ShellHarness::findIn(footer, QStringLiteral("forwardSelectedButton"));
        QQuickItem* replyButton = ShellHarness::findIn(footer, QStringLiteral("replySelectedButton"));
        // Both buttons are looked up once and keep being used after the count changes, so the
        // footer has to update them and not build new ones.
        QVERIFY(!forwardButton->isEnabled() && !replyButton->isEnabled());
        h->click(forwardButton);
        h->click(replyButton);
        QCOMPARE(forward.size() + reply.size(), 0);

        // The spies are not cleared: the exact count of 1 further down also shows that the clicks
        // made while disabled were not delivered late.
        footer->setProperty("count", 2);
        QCOMPARE(forwardButton->property("text").toString(), QStringLiteral("Forward (2)"));
        QCOMPARE(replyButton->property("text").toString(), QStringLiteral("Reply (2)"));
        h->click(forwardButton);
        h->click(replyButton);
        QCOMPARE(forward.size(), 1);
        QCOMPARE(reply.size(), 1);
        QVERIFY(shown(footer, "footerCancelButton"));
        h->click(ShellHarness::findIn(footer, QStringLiteral("footerCancelButton")));
        QCOMPARE(cancel.size(), 1);

        // Tablet width and narrower: no Cancel, unless the page says otherwise.
        resize(narrowWidth);
        // Only the window has changed, not a property of the footer, so the default of showCancel
        // has to follow the window. The change may take a moment, hence the retry.
        QTRY_VERIFY(!shown(footer, "footerCancelButton"));
        QVERIFY(!footer->property("showCancel").toBool());
    }

    void skeletonRows_data()
    {
        QTest::addColumn<bool>("channelStyle");
        QTest::newRow("direct: middle, own on even rows") << false;
        QTest::newRow("channel: single, own on every fifth") << true;
    }
    void skeletonRows()
    {
        QFETCH(bool, channelStyle);
        QQuickItem* list = place("ConversationSkeletonList", {{QStringLiteral("channelStyle"), channelStyle}});
        QVERIFY(list);
        // Replaces the implicit height set by place() with a fixed one, so that the number of rows
        // needed to fill the list is limited.
        list->setHeight(600);
        // The messageOrder numbers expected on the rows: 2 for the direct style, 0 for the channel
        // style.
        const int middle = 2;
        const int single = 0;
        const auto rowAt = [list](int row) { return ShellHarness::findIn(list, QStringLiteral("skeletonRow_%1").arg(row)); };
        // Rows may be created after the list itself, so wait for the first one before counting.
        QTRY_VERIFY(rowAt(0));
        // The rows up to the top edge are made, from the newest; none of the
        // twenty above it.
        int made = 0;
        qreal top = list->height();
        // Counts rows without a gap from 0 and leaves the upper edge of the last one in top. Own
        // rows are 0, 5, 10 and so on in the channel style and 0, 2, 4 and so on in the direct
        // style.
        for (; made < 20 && rowAt(made); ++made) {
            QQuickItem* item = rowAt(made);
            QVERIFY(item->property("isSkeleton").toBool());
            QCOMPARE(item->property("messageOrder").toInt(), channelStyle ? single : middle);
            QCOMPARE(item->property("isMyMessage").toBool(), channelStyle ? made % 5 == 0 : made % 2 == 0);
            top = item->mapToItem(list, QPointF(0, 0)).y();
        }
        // An upper edge at or above 0 means that the rows cover the whole height with no empty
        // strip on top.
        QVERIFY2(top <= 0, qPrintable(QString::number(top)));
        QVERIFY2(made > 1 && made < 20, qPrintable(QString::number(made)));
        // Rows beyond the visible ones must not exist. If rows 0 to 7 were found, made is 8 and
        // rows 8 to 20 are checked for absence.
        for (int row = made; row <= 20; ++row)
            QVERIFY2(!rowAt(row), qPrintable(QString::number(row)));
        // The newest row sits at the bottom.
        QQuickItem* newest = ShellHarness::findIn(list, QStringLiteral("skeletonRow_0"));
        QQuickItem* older = ShellHarness::findIn(list, QStringLiteral("skeletonRow_1"));
        QVERIFY(newest->y() > older->y());
        shoot(channelStyle ? QStringLiteral("skeleton_channel") : QStringLiteral("skeleton_direct"));
    }

    // Every header state, the selection bar and the footer, for each layout,
    // language and theme.
    void gallery()
    {
        const qint64 eve = rig->server().organization().addUser(QStringLiteral("eve@halvory.local"), QStringLiteral("Eve Park"), QStringLiteral("pw-e")).id;
        const qint64 robo = rig->server().organization().addUser(QStringLiteral("robo@halvory.local"), QStringLiteral("Robo Helper"), QStringLiteral("pw-r")).id;
        // Bot flags and presence are all set before the first openChat() below, since the holders
        // load them when they open.
        profile(rig->bobId).isBot = true;
        profile(robo).isBot = true;
        setPresence(rig->annId, QStringLiteral("active"), 0);
        setPresence(rig->cidId, QStringLiteral("idle"), 30);
        setPresence(eve, QStringLiteral("idle"), 5 * 60 + 10);
        const qint64 typist = rig->server().organization().addUser(QStringLiteral("tia@halvory.local"), QStringLiteral("Tia Quill"), QStringLiteral("pw-t")).id;
        setPresence(typist, QStringLiteral("idle"), 3600);

        margin = 6;
        // The theme is switched in every round, so its colours have to change at once and not fade
        // across the shots.
        h->app()->animatedTheme()->setAnimationDuration(0);
        QList<ChatCubit*> chats;
        chats << openChat({rig->demoId});
        chats << openChat({rig->demoId, rig->bobId});
        // Typing states are kept by closing their holders after the event.
        ChatCubit* botTyping = openChat({rig->demoId, robo});
        Q_EMIT rig->hub->typingEvent(typing(1, robo, TypingEventOp::start));
        // Closed before the next typing event is sent, so that event cannot change the state this
        // header is meant to show.
        botTyping->close();
        chats << botTyping;
        ChatCubit* partnerTyping = openChat({rig->demoId, typist});
        Q_EMIT rig->hub->typingEvent(typing(1, typist, TypingEventOp::start));
        partnerTyping->close();
        chats << partnerTyping;
        chats << openChat({rig->demoId, rig->annId});
        chats << openChat({rig->demoId, rig->cidId});
        chats << openChat({rig->demoId, eve});
        chats << openChat({rig->demoId, rig->annId, rig->bobId, rig->cidId});
        ChannelChatCubit* channel = openChannel(QStringLiteral("release notes"));
        ChannelChatCubit* wholeChannel = openChannel(std::nullopt);

        // Two layouts, two languages and two themes give eight shots. The holders are loaded once
        // and reused; only the QML items are rebuilt in each round.
        for (const bool narrow : {false, true}) {
            for (const bool russian : {false, true}) {
                for (const bool dark : {false, true}) {
                    runTask(LocaleSettings::instance().setLocale(russian ? AppLocale::ru : AppLocale::en));
                    h->app()->themeCubit()->switchDarkMode(dark);
                    // Comes before the bars are placed because they take their width from the
                    // window. The extra height and the smaller margin make room for a stack of
                    // thirteen items.
                    resize(narrow ? narrowWidth : wideWidth, 1070);
                    clearPlaced();
                    for (ChatCubit* cubit : chats)
                        QVERIFY(chatBar(cubit, narrow));
                    QVERIFY(channelBar(channel, QStringLiteral("release notes"), narrow));
                    QVERIFY(channelBar(wholeChannel, QString(), narrow));
                    QVERIFY(place("MessagesSelectAppBar", {{QStringLiteral("count"), 2}, {QStringLiteral("narrow"), narrow}}));
                    QVERIFY(place("MessagesSelectFooter", {{QStringLiteral("count"), 2}}));
                    QVERIFY(place("MessagesSelectFooter", {{QStringLiteral("count"), 0}}));
                    shoot(QStringLiteral("headers_%1_%2_%3")
                              .arg(narrow ? QStringLiteral("narrow") : QStringLiteral("wide"),
                                   russian ? QStringLiteral("ru") : QStringLiteral("en"),
                                   dark ? QStringLiteral("dark") : QStringLiteral("light")));
                }
            }
        }
        // Index 0 is the backdrop, 1 the chat with oneself, 2 the idle bot and 3 the typing bot.
        // The last round is Russian, so the typing text must be in that language, long after the
        // holder was closed.
        QCOMPARE(textOf(placed.at(3).get(), "chatStatusLine"), QStringLiteral("Печатает"));
    }
};

// Supplies main() with the application object and runs the slots. The class is declared in a
// source file, so its generated moc code has to be included below.
QTEST_MAIN(TstConversationHeaders)
#include "tst_conversation_headers.moc"
