/*
 * Tests how the chat list model turns the holder's state into rows and which signals it sends when
 * that state changes. The tests that need rows take the model from a holder without collaborators,
 * edit their own copy of the state and put it back, then read roles by row index or count signals
 * in spies. The copy is carried from one put to the next, so later steps build on earlier ones and
 * their order matters. A model tester checks the structure of the model meanwhile.
 */
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives the row `unread` distinct message ids made from the chat id, because the shown count is
// the size of that set: chat 1 with two unread messages holds 100 and 101. Type, members and
// channel keep their defaults, so a test that needs them sets them itself.
ChatEntity chat(qint64 chatId, const QString& title, const QDateTime& date, qsizetype unread = 0)
{
    ChatEntity row;
    row.chatId = chatId;
    row.displayTitle = title;
    // The markup is there to be converted: for "general" the preview role must read "about
    // general".
    row.lastMessagePreview = QStringLiteral("<p>about <b>%1</b></p>").arg(title);
    row.lastMessageDate = date;
    for (qsizetype i = 0; i < unread; ++i)
        row.unreadMessages.insert(chatId * 100 + i);
    return row;
}

// A holder without collaborators whose state the test sets.
struct StatedHolder : MessengerCubit {
    StatedHolder() : MessengerCubit(MessengerCubitDependencies{}) {}
    // Replaces the whole state, so a caller starts from holder.state() or from the copy it put
    // last.
    void put(const MessengerState& next) { setState(next); }
};

} // namespace

class TstChatListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows show the time of day, also for older messages.
    void shownTime()
    {
        QCOMPARE(ChatListModel::shownTime(QDateTime(QDate(2026, 3, 10), QTime(9, 5))), QStringLiteral("09:05"));
        QCOMPARE(ChatListModel::shownTime(QDateTime(QDate(2020, 1, 9), QTime(23, 59))), QStringLiteral("23:59"));
        // An invalid date gives an empty text instead of a time.
        QCOMPARE(ChatListModel::shownTime(QDateTime()), QString());
    }

    // The preview is the converted first line in the mention colour; a new
    // colour re-tells every row's preview and nothing else.
    void previewFollowsTheMentionColour()
    {
        StatedHolder holder;
        ChatListModel* model = holder.chatList();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set before there are rows, so the first preview is already built with this colour.
        model->setMentionColor(QColor(0x11, 0x22, 0x33));
        MessengerState state = holder.state();
        ChatEntity anna = chat(3, "Anna", QDateTime::currentDateTime());
        anna.lastMessageId = 7;
        // Three conversions in one line: the mention becomes bold and coloured, the ampersand
        // stays escaped because the result is itself markup, and the image leaves nothing behind,
        // not even the space before it.
        anna.lastMessagePreview = QStringLiteral("<p>hi <span class=\"user-mention\">@Bob</span> &amp; <img src=\"x\"></p>");
        state.chats = {anna, chat(1, "general", QDateTime::currentDateTime().addSecs(-60))};
        holder.put(state);
        QCOMPARE(model->data(model->index(0), ChatListModel::PreviewRole).toString(),
                 QStringLiteral("hi <font color=\"#112233\"><b>@Bob</b></font> &amp;"));

        // Attached after the rows are in place, so that it counts nothing from filling the list.
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        model->setMentionColor(QColor(0x44, 0x55, 0x66));
        // Both rows are told in a single signal spanning 0 to 1, not in one signal per row.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0][0].toModelIndex().row(), 0);
        QCOMPARE(changes[0][1].toModelIndex().row(), 1);
        QCOMPARE(changes[0][2].value<QList<int>>(), QList<int>{ChatListModel::PreviewRole});
        QVERIFY(model->data(model->index(0), ChatListModel::PreviewRole).toString().contains("#445566"));
        // Setting the colour the model already has sends nothing, so the count stays at 1.
        model->setMentionColor(QColor(0x44, 0x55, 0x66));
        QCOMPARE(changes.size(), 1);

        // A new message of the same chat is a changed preview.
        state.chats[0].lastMessageId = 8;
        state.chats[0].lastMessagePreview = QStringLiteral("<p>bye</p>");
        holder.put(state);
        QCOMPARE(changes.size(), 2);
        // Searched rather than compared, since other roles may be told along with the preview.
        QVERIFY(changes[1][2].value<QList<int>>().contains(ChatListModel::PreviewRole));
        QCOMPARE(model->data(model->index(0), ChatListModel::PreviewRole).toString(), QStringLiteral("bye"));
    }

    // The open conversation's draft is in its composer: while it is open its
    // row shows no draft mark (an open channel's row shows another topic's),
    // and once it is left the row shows the draft again.
    void theOpenConversationsRowShowsNoDraft()
    {
        StatedHolder holder;
        ChatListModel* model = holder.chatList();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        int lookupsMade = 0;
        // The source hands out a lookup, and the lookup then answers for single rows. Counting the
        // calls of the outer function tells how often drafts are fetched, apart from how many rows
        // ask.
        model->setDraftSource([&lookupsMade]() -> ChatListModel::DraftLookup {
            ++lookupsMade;
            return [](const ChatEntity& chat, const std::optional<QString>& openTopic) {
                if (chat.dmIds)
                    return QStringLiteral("to Anna");
                // An unset topic does not equal "alpha", so a channel that is not open gets "alpha
                // text". With "alpha" open that draft is passed over and the row gets "beta text".
                return openTopic == QStringLiteral("alpha") ? QStringLiteral("beta text") : QStringLiteral("alpha text");
            };
        });
        ChatEntity anna = chat(3, "Anna", QDateTime::currentDateTime());
        anna.type = ChatType::direct;
        anna.dmIds = QList<qint64>{1, 5};
        ChatEntity general = chat(4, "general", QDateTime::currentDateTime().addSecs(-60));
        general.type = ChatType::channel;
        general.channelId = 10;
        MessengerState state = holder.state();
        state.chats = {anna, general};
        holder.put(state);
        const auto drafts = [model] {
            return QStringList{model->data(model->index(0), ChatListModel::DraftRole).toString(),
                               model->data(model->index(1), ChatListModel::DraftRole).toString()};
        };
        QCOMPARE(drafts(), (QStringList{"to Anna", "alpha text"}));

        state.selectedChat = anna;
        holder.put(state);
        QCOMPARE(drafts(), (QStringList{"", "alpha text"}));

        state.selectedChat = general;
        state.selectedTopic = QStringLiteral("alpha");
        holder.put(state);
        QCOMPARE(drafts(), (QStringList{"to Anna", "beta text"}));
        // The channel stays selected but no topic is open, so there is no draft to pass over and
        // the row returns to "alpha text".
        state.selectedTopic.reset();
        holder.put(state);
        QCOMPARE(drafts(), (QStringList{"to Anna", "alpha text"}));

        // Goes from the channel to Anna and then to no chat at all: clearing the selection must
        // bring her draft back just as opening another chat did.
        state.selectedChat = anna;
        holder.put(state);
        state.selectedChat.reset();
        holder.put(state);
        QCOMPARE(drafts(), (QStringList{"to Anna", "alpha text"}));

        // One lookup per change of the drafts, whatever the number of rows.
        const int before = lookupsMade;
        model->refreshDrafts();
        QCOMPARE(lookupsMade, before + 1);
    }

    // A read or a new message touches or moves one row; the delegates of the others live on.
    void followsTheHolderRowByRow()
    {
        StatedHolder holder;
        ChatListModel* model = holder.chatList();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 0);
        const QDateTime base = QDateTime::currentDateTime().addDays(-2);

        MessengerState state = holder.state();
        state.chats = {chat(1, "general", base.addSecs(300), 2), chat(2, "engineering", base.addSecs(200)),
                       chat(3, "Anna", base.addSecs(100))};
        holder.put(state);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->data(model->index(0), ChatListModel::PreviewRole).toString(), QStringLiteral("about general"));
        QCOMPARE(model->data(model->index(0), ChatListModel::UnreadCountRole).toInt(), 2);

        // The spies start after the first fill, so they cover only the updates below; the reset
        // count must still be zero at the end of the test.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
        state.chats[0].unreadMessages = {};
        holder.put(state);
        // Only the unread set differs between the two states, so one signal for one row with one
        // role is expected.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0][0].toModelIndex().row(), 0);
        QCOMPARE(changes[0][2].value<QList<int>>(), QList<int>{ChatListModel::UnreadCountRole});

        // Anna writes: her chat moves to the top.
        ChatEntity anna = chat(3, "Anna", QDateTime::currentDateTime(), 1);
        // The list on the right is built before the assignment, so chats[0] and chats[1] are still
        // general and engineering, and Anna's old entry at index 2 is left out. The new order is
        // Anna, general, engineering.
        state.chats = {anna, state.chats[0], state.chats[1]};
        holder.put(state);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(model->data(model->index(0), ChatListModel::TitleRole).toString(), QStringLiteral("Anna"));
        QCOMPARE(model->data(model->index(0), ChatListModel::TimeRole).toString(),
                 anna.lastMessageDate.toString(QStringLiteral("HH:mm")));

        // A search shows only what it found.
        state.filteredChats = QList<ChatEntity>{state.chats[2]};
        holder.put(state);
        // Index 2 was engineering after Anna's move. Going from three rows to one has to happen
        // without a model reset, as the last check demands.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0), ChatListModel::TitleRole).toString(), QStringLiteral("engineering"));
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_MAIN(TstChatListModel)
#include "tst_chat_list_model.moc"
