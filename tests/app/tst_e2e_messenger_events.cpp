/*
 * Changes messages directly in the devserver's store, publishes the matching events and checks how
 * the running program's chat list follows. One channel is taken through the whole sequence: new
 * message, edit, unfolding, deletion. The steps depend on each other, since the edit and the
 * deletion use the id of the message sent first and the last check needs the preview noted before
 * it. Changing the store and sending the event are separate calls, so a step here makes both.
 */
#include "app/signed_in_app_fixture.h"
#include "core/config/theme/bundled_fonts.h"
#include "devserver/dev_event_hooks.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

// Milliseconds for waits on the devserver's events and answers.
constexpr int slow = 30000;

// Topic rows share the list with chat rows, so the kind is checked along with the id to get the
// chat's own row. Gives -1 when the chat is not listed.
int rowOf(const ChatListModel& model, qint64 chatId)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (model.data(index, ChatListModel::ChatIdRole).toLongLong() == chatId
            && model.data(index, ChatListModel::KindRole).toInt() == int(ChatListRowKind::chat))
            return row;
    }
    return -1;
}

QString previewOf(const ChatListModel& model, qint64 chatId)
{
    const int row = rowOf(model, chatId);
    // A chat without a row gives an empty preview, so a wait on it can go on polling.
    return row < 0 ? QString() : model.data(model.index(row), ChatListModel::PreviewRole).toString();
}

// The first row after the pinned chats.
int firstUnpinnedRow(const MessengerCubit& holder)
{
    // Counts the pinned chats at the head of the state: with two pins the result is 2, and if all
    // chats are pinned it is the size of the list. It matches a model row as long as no topics are
    // unfolded above it.
    int row = 0;
    for (const ChatEntity& chat : holder.state().chats) {
        if (!chat.isPinned)
            return row;
        ++row;
    }
    return row;
}

} // namespace

// Live events on the messenger page of the real program against the demo
// devserver: a colleague's message lifts its chat with one move, an edit
// changes the preview and a deletion brings the previous one back; an
// unfolded channel lists its topics as rows of the list.
class TstE2eMessengerEvents : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    Harness* h = nullptr;

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    // Also runs when the test has returned early, so the program is stopped in that case too.
    void cleanup()
    {
        h = nullptr;
        app.stop();
    }

    void liveEventsMoveAndChangeRows()
    {
        app.start();
        h = app.harness();
        if (QTest::currentTestFailed())
            return;
        DemoServer& server = app.server();
        MessengerCubit* holder = h->app()->messengerCubit();
        ChatListModel* model = holder->chatList();
        // Checks the model's signals and indexes for consistency as the rows change, and reports a
        // violation as a test failure.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY_WITH_TIMEOUT(holder->state().foundOldestMessage && model->rowCount() > 2, slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("chatRow_0"), slow);
        h->app()->themeCubit()->switchDarkMode(false);

        // The demo's pins lead the list once they are loaded.
        QTRY_VERIFY_WITH_TIMEOUT(!holder->state().chats.isEmpty() && holder->state().chats.constFirst().isPinned, slow);
        // The last unpinned channel of the list gets a colleague's message.
        const QList<ChatEntity> chats = holder->state().chats;
        // Searching from the back finds a channel that has to travel up the list. The iterator
        // points into the local copy of the chats, so it stays valid while events change the
        // state.
        const auto channel = std::find_if(chats.crbegin(), chats.crend(), [](const ChatEntity& chat) {
            return chat.type == ChatType::channel && !chat.isPinned;
        });
        QVERIFY(channel != chats.crend());
        const qint64 chatId = channel->chatId;
        // Kept for the last step, where the deletion has to restore it.
        const QString before = previewOf(*model, chatId);
        devserver::Organization& organization = server.server->organization();
        // The spies start after the list has loaded, so they record what the events below cause
        // and not the first filling.
        QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        const devserver::ChatMessage& sent = organization.chat.addStreamMessage(
            organization, server.demo.colleagues().constFirst().id, *channel->channelId, QStringLiteral("release"),
            QStringLiteral("Fresh news from the release"));
        // The id is copied, as it is used to find the message again after the returned reference
        // has served.
        const qint64 messageId = sent.id;
        devserver::event_hooks::messageSent(*server.server, sent);
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(*model, chatId), firstUnpinnedRow(*holder), slow);
        // A single move shows that the row was carried to its place in one step, not by way of its
        // neighbours.
        QCOMPARE(moves.size(), 1);
        QCOMPARE(previewOf(*model, chatId), QStringLiteral("Fresh news from the release"));
        h->shoot("messenger_event_moved_light_en");

        // An edit changes the preview.
        devserver::ChatMessage& message = *organization.chat.message(messageId);
        // The original topic and text are put into the update before message.raw is overwritten;
        // filled in afterwards, origContent would hold the corrected text as the old one.
        devserver::event_hooks::MessageUpdate update;
        update.editorId = message.senderId;
        update.messageId = messageId;
        update.messageIds = {messageId};
        update.isStream = true;
        update.origStreamId = message.streamId;
        update.origTopic = message.topic;
        update.origContent = qMakePair(message.raw, QStringLiteral("<p>%1</p>").arg(message.raw));
        message.raw = QStringLiteral("Fresh news, corrected");
        devserver::event_hooks::messageUpdated(*server.server, update);
        QTRY_COMPARE_WITH_TIMEOUT(previewOf(*model, chatId), QStringLiteral("Fresh news, corrected"), slow);

        // Its topics unfold as rows under it.
        model->toggleExpanded(double(chatId));
        // The first topic comes directly beneath its channel: with the channel in row 2 the item
        // is topicRow_3.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("topicRow_" + QString::number(rowOf(*model, chatId) + 1)), slow);
        // The row may be shown before the topics have arrived, so the state is awaited as well.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(holder->state().chats.cbegin(), holder->state().chats.cend(), [&](const ChatEntity& c) { return c.chatId == chatId && c.topics; }), slow);
        h->shoot("messenger_event_edited_topics_light_en");

        app.setLook(true, true);
        // The deletion brings the previous preview back.
        devserver::event_hooks::messageDeleted(*server.server, message);
        // Removed after the event is sent, because message refers to the entry in the store that
        // this call takes out.
        organization.chat.removeMessage(messageId);
        QTRY_COMPARE_WITH_TIMEOUT(previewOf(*model, chatId), before, slow);
        h->shoot("messenger_event_deleted_dark_ru");
        // The whole sequence, unfolding included, has to work through row changes. A reset would
        // make views rebuild their rows.
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_MAIN(TstE2eMessengerEvents)
#include "tst_e2e_messenger_events.moc"
