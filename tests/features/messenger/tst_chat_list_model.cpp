#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

namespace {

ChatEntity chat(qint64 chatId, const QString& title, const QDateTime& date, qsizetype unread = 0)
{
    ChatEntity row;
    row.chatId = chatId;
    row.displayTitle = title;
    row.lastMessagePreview = QStringLiteral("<p>about <b>%1</b></p>").arg(title);
    row.lastMessageDate = date;
    for (qsizetype i = 0; i < unread; ++i)
        row.unreadMessages.insert(chatId * 100 + i);
    return row;
}

// A holder without collaborators whose state the test sets.
struct StatedHolder : MessengerCubit {
    StatedHolder() : MessengerCubit(MessengerCubitDependencies{}) {}
    void put(const MessengerState& next) { setState(next); }
};

} // namespace

class TstChatListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plainPreview_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("paragraph") << "<p>Hello <strong>team</strong></p>" << "Hello team";
        QTest::newRow("paragraphs do not run together") << "<p>one</p><p>two</p>" << "one two";
        QTest::newRow("entities after the tags") << "<p>a &lt;b&gt; &amp;lt; &quot;c&quot; &#39;d&#39;</p>"
                                                 << "a <b> &lt; \"c\" 'd'";
        QTest::newRow("line breaks and spaces") << "line<br>\n  next" << "line next";
        QTest::newRow("plain text") << "just text" << "just text";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("image only") << "<div class=\"message_inline_image\"><img src=\"/x.png\"></div>" << "";
    }

    void plainPreview()
    {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QCOMPARE(ChatListModel::plainPreview(html), plain);
    }

    void shownTime()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(15, 30));
        QCOMPARE(ChatListModel::shownTime(QDateTime(QDate(2026, 3, 10), QTime(9, 5)), now), QStringLiteral("09:05"));
        QCOMPARE(ChatListModel::shownTime(QDateTime(QDate(2026, 3, 10), QTime(0, 0)), now), QStringLiteral("00:00"));
        const QDate yesterday(2026, 3, 9);
        QCOMPARE(ChatListModel::shownTime(QDateTime(yesterday, QTime(23, 59)), now),
                 QLocale().toString(yesterday, QLocale::ShortFormat));
        QCOMPARE(ChatListModel::shownTime(QDateTime(), now), QString());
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

        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
        state.chats[0].unreadMessages = {};
        holder.put(state);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0][0].toModelIndex().row(), 0);
        QCOMPARE(changes[0][2].value<QList<int>>(), QList<int>{ChatListModel::UnreadCountRole});

        // Anna writes: her chat moves to the top.
        ChatEntity anna = chat(3, "Anna", QDateTime::currentDateTime(), 1);
        state.chats = {anna, state.chats[0], state.chats[1]};
        holder.put(state);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(model->data(model->index(0), ChatListModel::TitleRole).toString(), QStringLiteral("Anna"));
        QCOMPARE(model->data(model->index(0), ChatListModel::TimeRole).toString(),
                 anna.lastMessageDate.toString(QStringLiteral("HH:mm")));

        // A search shows only what it found.
        state.filteredChats = QList<ChatEntity>{state.chats[2]};
        holder.put(state);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0), ChatListModel::TitleRole).toString(), QStringLiteral("engineering"));
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_MAIN(TstChatListModel)
#include "tst_chat_list_model.moc"
