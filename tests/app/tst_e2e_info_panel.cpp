#include "app/signed_in_app_fixture.h"
#include "app/messenger_chats.h"
#include "devserver/dev_event_hooks.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/messages/channel_members_info_cubit.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/view/channel_info.h"
#include "features/messenger/view/private_info.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine
using S = InfoPanelStatus;

} // namespace

// The information panel beside the conversation (wide) and the information
// pages (narrow), on the real QML signed in to the demo devserver. The
// conversation screens are not part of this: the tests open the app-wide
// conversation holders the way those screens do.
class TstE2eInfoPanel : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

    DemoServer& server() const { return app.server(); }

    MessengerCubit* holder() const { return h->app()->messengerCubit(); }
    InfoPanelCubit* panel() const { return h->app()->infoPanelCubit(); }
    qint64 ownId() const { return server().demo.demoUserId(); }

    void signIn()
    {
        app.start();
        h = app.harness();
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(chatTitled(*holder(), QStringLiteral("general")), slow);
    }

    // Taps the chat's row in the list, as a person does.
    void tapChat(const QString& title)
    {
        ChatListModel* chats = holder()->chatList();
        const int row = SignedInAppFixture::chatRow(*chats, title);
        QVERIFY2(row >= 0, qPrintable(title));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* Beginning */));
        QTRY_VERIFY(h->findShown(QStringLiteral("chatRow_") + QString::number(row)));
        h->click(QStringLiteral("chatRow_") + QString::number(row));
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().selectedChat, slow);
        QTRY_COMPARE(holder()->state().selectedChat->displayTitle, title);
    }

    // Selects the chat as the list's tap does, without the list.
    void select(const QString& title)
    {
        const std::optional<ChatEntity> chat = chatTitled(*holder(), title);
        QVERIFY2(chat, qPrintable(title));
        holder()->selectChat(*chat, std::nullopt);
        QTRY_VERIFY(holder()->state().selectedChat);
    }

    // The conversation screen's start for a channel.
    void openChannel(const QString& title)
    {
        const std::optional<ChatEntity> chat = chatTitled(*holder(), title);
        QVERIFY2(chat && chat->channelId, qPrintable(title));
        runTask(h->app()->channelChatCubit()->getInitialData(*chat->channelId, std::nullopt, ownId()));
    }

    void openDirect(const QList<qint64>& userIds) { runTask(h->app()->chatCubit()->getInitialData(ownId(), 0, userIds)); }

    int memberRequests() const
    {
        return int(server().server->requestsTo(QStringLiteral("/api/v1/users")).size()
                   + server().server->requestsTo(QStringLiteral("/api/v1/realm/presence")).size());
    }

    // The panel's slot is open (315 wide once its animation ends).
    bool slotOpen() const
    {
        QQuickItem* slot = h->findShown(QStringLiteral("infoPanelSlot"));
        return slot && qFuzzyCompare(slot->width(), 315.0);
    }
    bool slotClosed() const
    {
        QQuickItem* slot = QuickItems::find(h->window()->contentItem(), QStringLiteral("infoPanelSlot"));
        return slot && slot->width() == 0;
    }

    ChannelInfo* channelInfo() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("channelInfoPanel"));
        if (!view)
            view = h->findShown(QStringLiteral("channelInfoPage"));
        return view ? view->findChild<ChannelInfo*>(QStringLiteral("channelInfo")) : nullptr;
    }
    PrivateInfo* privateInfo() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("privateInfoPanel"));
        if (!view)
            view = h->findShown(QStringLiteral("privateInfoPage"));
        return view ? view->findChild<PrivateInfo*>(QStringLiteral("privateInfo")) : nullptr;
    }

    void shootBoth(const QString& name)
    {
        app.setLook(false, false);
        h->shoot(name + QStringLiteral("_light_en"));
        app.setLook(true, true);
        h->shoot(name + QStringLiteral("_dark_ru"));
        app.setLook(false, false);
    }

    void narrow()
    {
        app.resize(700);
        h->settle();
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    // Who changes the status, as the wide screen shows it: the profile
    // button without a selection, a leftover channel status without a
    // selection, taps in the list with the panel closed and open, the
    // conversation controls, and the panel's own close button.
    void statusChangesShowTheirContent()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(slotClosed());

        panel()->toggleProfilePanel();
        QTRY_VERIFY(slotOpen());
        QTRY_VERIFY(h->findShown(QStringLiteral("profileView")));
        shootBoth(QStringLiteral("info_profile_panel"));
        panel()->toggleProfilePanel();
        QTRY_VERIFY(slotClosed());

        // Nothing selected: a leftover channel status shows no panel.
        panel()->setInfoPanelState(S::channelInfo);
        QVERIFY(!QuickItems::find(h->window()->contentItem(), QStringLiteral("infoPanelSlot"))->property("open").toBool());
        QVERIFY(slotClosed());
        QVERIFY(!h->findShown(QStringLiteral("channelInfoPanel")));
        panel()->setInfoPanelState(S::closed);

        // A tap with the panel closed leaves it closed.
        tapChat(QStringLiteral("general"));
        // Once the pane shows the tapped channel, the tap has had every effect.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelChatView")), slow);
        QCOMPARE(panel()->status(), S::closed);
        QVERIFY(slotClosed());

        // The channel's control twice: open, then closed.
        panel()->toggleConversationInfo(true);
        QTRY_VERIFY(slotOpen());
        QTRY_VERIFY(h->findShown(QStringLiteral("channelInfoPanel")));
        QCOMPARE(h->text(QStringLiteral("infoPanelHeading")), QStringLiteral("Channel information"));
        panel()->toggleConversationInfo(true);
        QTRY_VERIFY(slotClosed());

        // Open on a channel, a tapped direct chat switches it.
        panel()->toggleConversationInfo(true);
        QTRY_VERIFY(h->findShown(QStringLiteral("channelInfoPanel")));
        tapChat(QStringLiteral("Oliver Bennett"));
        QCOMPARE(panel()->status(), S::dmInfo);
        QTRY_VERIFY(h->findShown(QStringLiteral("privateInfoPanel")));
        QVERIFY(!h->findShown(QStringLiteral("channelInfoPanel")));
        QCOMPARE(h->text(QStringLiteral("infoPanelHeading")), QStringLiteral("Information"));

        // The direct control while a panel shows closes it.
        panel()->toggleConversationInfo(false);
        QTRY_VERIFY(slotClosed());

        // The close button.
        panel()->toggleConversationInfo(false);
        QTRY_VERIFY(slotOpen());
        h->click(QStringLiteral("infoPanelClose"));
        QTRY_COMPARE(panel()->status(), S::closed);
        QTRY_VERIFY(slotClosed());
    }

    // Channel or direct information shows by the selected chat's kind, also
    // when the chat was selected without a tap in the list.
    void contentFollowsTheSelectedChatsKind_data()
    {
        QTest::addColumn<QString>("chat");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("direct chat, channel status") << "Oliver Bennett" << int(S::channelInfo) << "privateInfoPanel";
        QTest::newRow("channel, direct status") << "general" << int(S::dmInfo) << "channelInfoPanel";
        QTest::newRow("channel, channel status") << "general" << int(S::channelInfo) << "channelInfoPanel";
        QTest::newRow("direct chat, direct status") << "Oliver Bennett" << int(S::dmInfo) << "privateInfoPanel";
    }
    void contentFollowsTheSelectedChatsKind()
    {
        QFETCH(QString, chat);
        QFETCH(int, status);
        QFETCH(QString, shown);
        signIn();
        if (QTest::currentTestFailed())
            return;
        panel()->setInfoPanelState(S(status));
        const std::optional<ChatEntity> entity = chatTitled(*holder(), chat);
        QVERIFY(entity);
        holder()->selectChat(*entity, std::nullopt);
        QTRY_VERIFY(slotOpen());
        QTRY_VERIFY(h->findShown(shown));
        const QString other = shown == QLatin1String("privateInfoPanel") ? QStringLiteral("channelInfoPanel")
                                                                         : QStringLiteral("privateInfoPanel");
        QVERIFY(!h->findShown(other));
    }

    // Before the members arrive the count reads "0 members" and nothing is
    // asked; when they arrive the list loads once. Typing and new messages
    // in the open channel reorder the members and ask for nothing.
    void channelMembersLoadOncePerSet()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        select(QStringLiteral("general"));
        server().server->clearRequestLog();
        // The selection opens the channel in the pane at once, so its members
        // arrive without a separate opening.
        panel()->toggleConversationInfo(true);
        QTRY_VERIFY(h->findShown(QStringLiteral("channelInfoPanel")));

        openChannel(QStringLiteral("general"));
        const ChannelChatState& state = h->app()->channelChatCubit()->state();
        QTRY_VERIFY_WITH_TIMEOUT(!state.channelMembers.isEmpty(), slow);
        const int members = int(state.channelMembers.size());
        QTRY_COMPARE(h->text(QStringLiteral("channelInfoTitle")), QStringLiteral("general"));
        QTRY_COMPARE(h->text(QStringLiteral("channelInfoCount")), QString::number(members) + " members");
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelMemberList")), slow);
        QVERIFY(!h->findShown(QStringLiteral("channelMembersSpinner")));
        QTRY_COMPARE(channelInfo()->memberList()->rowCount(), members);
        QTest::qWait(500);
        const int asked = memberRequests();
        QVERIFY(asked >= 2);
        shootBoth(QStringLiteral("info_channel_panel"));

        // A colleague types, then writes: the members reorder, nothing is asked.
        const qint64 channelId = *chatTitled(*holder(), QStringLiteral("general"))->channelId;
        const qint64 colleague = server().demo.colleagues().last().id;
        devserver::Organization& organization = server().server->organization();
        devserver::event_hooks::typingInChannel(*server().server, colleague, channelId, QStringLiteral("hello"),
                                                QStringLiteral("start"));
        const devserver::ChatMessage& message = organization.chat.addStreamMessage(
            organization, colleague, channelId, QStringLiteral("hello"), QStringLiteral("a new message"));
        devserver::event_hooks::messageSent(*server().server, message);
        QTRY_VERIFY_WITH_TIMEOUT(!state.messages.isEmpty() && state.messages.last().id == message.id, slow);
        QTest::qWait(500);
        QCOMPARE(memberRequests(), asked);
        QCOMPARE(channelInfo()->memberList()->rowCount(), members);
    }

    // A failed member load says what could not be loaded in place of the
    // list, the title and count staying; "Try again" lists the members.
    void failedMemberLoadShowsTheError()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        select(QStringLiteral("general"));
        panel()->toggleConversationInfo(true);
        QTRY_VERIFY(h->findShown(QStringLiteral("channelInfoPanel")));
        server().server->failNext(QStringLiteral("/users"), 2, 500, {{"result", "error"}, {"msg", "down"}});
        openChannel(QStringLiteral("general"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelMembersError")), slow);
        QCOMPARE(h->text(QStringLiteral("loadFailedText")), QStringLiteral("Could not load the members"));
        QVERIFY(!h->findShown(QStringLiteral("channelMembersSpinner")));
        QCOMPARE(h->text(QStringLiteral("channelInfoTitle")), QStringLiteral("general"));
        QVERIFY(h->text(QStringLiteral("channelInfoCount")) != QStringLiteral("0 members"));
        server().server->clearFaults();
        h->click(QStringLiteral("tryAgain"));
        QTRY_VERIFY_WITH_TIMEOUT(channelInfo()->memberList()->rowCount() > 0, slow);
        QVERIFY(!h->findShown(QStringLiteral("channelMembersError")));
    }

    // The presence lines by an injected clock: 30 s after the presence time
    // "just now", 90 s after it the one-minute age; in the member rows and
    // in the private information alike.
    void presenceTexts_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30 s") << 30 << "was online just now";
        QTest::newRow("90 s") << 90 << "was online 1 minute ago";
    }
    void presenceTexts()
    {
        QFETCH(int, age);
        QFETCH(QString, expected);
        signIn();
        if (QTest::currentTestFailed())
            return;

        select(QStringLiteral("general"));
        panel()->toggleConversationInfo(true);
        openChannel(QStringLiteral("general"));
        QTRY_VERIFY_WITH_TIMEOUT(channelInfo() && channelInfo()->membersLoaded(), slow);
        ChannelMembersInfoCubit* members = channelInfo()->members();
        const auto idle = std::find_if(members->state().users.cbegin(), members->state().users.cend(),
                                       [](const DmUserEntity& user) {
                                           return !user.isBot && user.presenceStatus != PresenceStatus::active;
                                       });
        QVERIFY(idle != members->state().users.cend());
        const int row = int(idle - members->state().users.cbegin());
        // Copied: the holder's list is replaced while the view loads.
        const qint64 idleUserId = idle->userId;
        const QDateTime seen = QDateTime::fromSecsSinceEpoch(idle->presenceTimestamp);
        channelInfo()->memberList()->setClock([seen, age] { return seen.addSecs(age); });
        MemberListModel* model = channelInfo()->memberList();
        QCOMPARE(model->data(model->index(row), MemberListModel::PresenceTextRole).toString(), expected);
        QQuickItem* list = h->findShown(QStringLiteral("channelMemberList"));
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* Beginning */));
        // The row is found anew on every try: the list may rebuild its delegates meanwhile.
        const QString rowName = QStringLiteral("channelMember_") + QString::number(idleUserId);
        const auto presence = [&] {
            QQuickItem* text = QuickItems::find(h->findShown(rowName), QStringLiteral("memberPresence"));
            return text ? text->property("text").toString() : QString();
        };
        QTRY_COMPARE(presence(), expected);

        // An idle person: an active one reads "Online" there, as in the header.
        const std::optional<ChatEntity> direct = chatTitled(*holder(), QStringLiteral("Sophie Turner"));
        QVERIFY(direct && direct->dmIds);
        const QList<qint64> partners = *direct->dmIds;
        select(QStringLiteral("Sophie Turner"));
        openDirect(partners);
        QTRY_VERIFY_WITH_TIMEOUT(privateInfo() && privateInfo()->hasUser(), slow);
        const qint64 stamp = h->app()->chatCubit()->state().userEntity->presenceTimestamp;
        privateInfo()->setClock([stamp, age] { return QDateTime::fromSecsSinceEpoch(stamp).addSecs(age); });
        QTRY_COMPARE(h->text(QStringLiteral("privateInfoLastSeen")), expected);
    }

    // The direct chat's person: name, role, and a dash for the phone and
    // birthday; before any one-to-one chat and for a group, the heading only.
    void privateInformation()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        select(QStringLiteral("Oliver Bennett"));
        panel()->toggleConversationInfo(false);
        QTRY_VERIFY(h->findShown(QStringLiteral("privateInfoPanel")));
        QVERIFY(h->findShown(QStringLiteral("infoPanelHeading")));
        QVERIFY(!h->findShown(QStringLiteral("privateInfoHeader")));

        const std::optional<ChatEntity> direct = chatTitled(*holder(), QStringLiteral("Oliver Bennett"));
        openDirect(*direct->dmIds);
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("privateInfoName")), QStringLiteral("Oliver Bennett"), slow);
        QQuickItem* facts = h->findShown(QStringLiteral("privateInfoFacts"));
        const auto value = [&](const char* fact) {
            return QuickItems::find(QuickItems::find(facts, QString::fromLatin1(fact)), QStringLiteral("factValue"))
                ->property("text")
                .toString();
        };
        QCOMPARE(value("phoneFact"), QStringLiteral("—"));
        QCOMPARE(value("birthdayFact"), QStringLiteral("—"));
        QCOMPARE(value("usernameFact"), QStringLiteral("Oliver Bennett"));
        QVERIFY(!value("roleFact").isEmpty());
        shootBoth(QStringLiteral("info_private_panel"));

        // A group: only the heading, though the holder keeps the last partner.
        const std::optional<ChatEntity> group = firstChatOf(*holder(), ChatType::groupDirect);
        QVERIFY(group && group->dmIds);
        select(group->displayTitle);
        openDirect(*group->dmIds);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->chatCubit()->state().groupUsers, slow);
        QTRY_VERIFY(!h->findShown(QStringLiteral("privateInfoHeader")));
        QVERIFY(!h->findShown(QStringLiteral("privateInfoFacts")));
        QCOMPARE(h->text(QStringLiteral("infoPanelHeading")), QStringLiteral("Information"));
        shootBoth(QStringLiteral("info_group_panel"));
    }

    // Narrow: the channel page pushed before the members arrive loads them
    // when they do; back returns to where it was pushed from.
    void channelPageLoadsWhenMembersArrive()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        narrow();
        const std::optional<ChatEntity> chat = chatTitled(*holder(), QStringLiteral("general"));
        QVERIFY(chat && chat->channelId);
        server().server->clearRequestLog();
        h->app()->router()->pushNamed(QStringLiteral("channel-info"),
                                      {{"chatId", double(chat->chatId)},
                                       {"channelId", double(*chat->channelId)},
                                       {"topicName", QStringLiteral("hello")}});
        QTRY_VERIFY(h->findShown(QStringLiteral("channelInfoPage")));
        QCOMPARE(h->text(QStringLiteral("infoPageTitle")), QStringLiteral("Channel information"));
        QVERIFY(h->findShown(QStringLiteral("channelMembersSpinner")));
        QCOMPARE(h->text(QStringLiteral("channelInfoCount")), QStringLiteral("0 members"));
        QCOMPARE(memberRequests(), 0);

        openChannel(QStringLiteral("general"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("channelMemberList")), slow);
        QTRY_COMPARE(channelInfo()->memberList()->rowCount(),
                     int(h->app()->channelChatCubit()->state().channelMembers.size()));
        QCOMPARE(memberRequests(), 2);
        shootBoth(QStringLiteral("info_channel_page"));

        h->click(QStringLiteral("infoPageBack"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("channelInfoPage")));
    }

    // Narrow: the direct chat's page shows the person of the open chat.
    void privatePageShowsThePerson()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        narrow();
        const std::optional<ChatEntity> direct = chatTitled(*holder(), QStringLiteral("Oliver Bennett"));
        QVERIFY(direct && direct->dmIds);
        openDirect(*direct->dmIds);
        QStringList ids;
        for (qint64 id : *direct->dmIds)
            ids << QString::number(id);
        h->app()->router()->pushNamed(QStringLiteral("chat-info"), {{"chatId", double(direct->chatId)},
                                                                    {"userIds", ids.join(QLatin1Char(','))}});
        QTRY_VERIFY(h->findShown(QStringLiteral("privateInfoPage")));
        QCOMPARE(h->text(QStringLiteral("infoPageTitle")), QStringLiteral("Information"));
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("privateInfoName")), QStringLiteral("Oliver Bennett"), slow);
        shootBoth(QStringLiteral("info_private_page"));
        h->click(QStringLiteral("infoPageBack"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("privateInfoPage")));
    }
};

QTEST_MAIN(TstE2eInfoPanel)
#include "tst_e2e_info_panel.moc"
