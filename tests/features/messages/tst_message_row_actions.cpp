/*
 * Checks what the row actions do for a message id: join a call, send again, forward, reply and
 * select, plus the reaction chips shown for a message. Each test fills a real list model, hands it
 * to the object under test and then reads the result from signal spies, a cubit or a recording
 * conversation. The model comes first because actions and chips find the message in it by id. No
 * server is involved.
 */
#include "features/call/call_cubit.h"
#include "features/messages/message_list_model.h"
#include "features/messages/message_row_actions.h"
#include "features/messages/reaction_chips_model.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A stream message from user 2; tests set further fields on the returned copy.
MessageEntity message(qint64 id, const QString& content)
{
    MessageEntity m;
    m.id = id;
    m.senderId = 2;
    m.content = content;
    m.type = MessageType::stream;
    return m;
}

// A conversation of fixed messages that records what it is asked to send again.
class FixedConversation final : public ConversationSource {
public:
    // The list never changes after construction, and loading more finishes at once, so the model
    // sees a settled conversation.
    explicit FixedConversation(QList<MessageEntity> messages) : m_messages(std::move(messages)) {}

    QList<MessageEntity> messages() const override { return m_messages; }
    bool isLoadingMore() const override { return false; }
    QString organizationBaseUrl() const override { return QStringLiteral("https://chat.example.com"); }
    QCoro::Task<void> loadMore() override { co_return; }
    void markRead(qint64) override {}
    void sendAgain(const QString& localId) override { sentAgain.append(localId); }

    // Local ids in the order they were asked for; an empty list means that nothing was sent again.
    QStringList sentAgain;

private:
    QList<MessageEntity> m_messages;
};

// A message with a local id and a delivery state. The local id matters because sending again names
// the message by it, not by its numeric id.
MessageEntity own(qint64 id, const QString& localId, MessageEntity::Delivery delivery)
{
    MessageEntity m = message(id, QStringLiteral("<p>mine</p>"));
    m.localId = localId;
    m.delivery = delivery;
    return m;
}

} // namespace

class TstMessageRowActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void joinsCalls_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("narrow");
        // At most one outcome may happen, and each row names it.
        QTest::addColumn<QString>("outcome"); // call, page, ask, nothing
        const QString meet = QStringLiteral("<p><a href=\"https://meet.example.com/room-7\">join</a></p>");
        QTest::newRow("meeting origin opens the call") << meet << false << "call";
        QTest::newRow("narrow pushes the call page") << meet << true << "page";
        QTest::newRow("another host asks")
            << QStringLiteral("<p><a href=\"https://meet.evil.example/room\">join</a></p>") << false << "ask";
        // An origin is scheme, host and port together, so the right host on port 8443 still counts
        // as foreign.
        QTest::newRow("another port asks")
            << QStringLiteral("<p><a href=\"https://meet.example.com:8443/room\">join</a></p>") << false << "ask";
        QTest::newRow("plain http is another origin")
            << QStringLiteral("<p><a href=\"http://meet.example.com/room\">join</a></p>") << false << "ask";
        // The address here is broken plain text and the only link is a mailto, so there is nothing
        // to join or to ask about.
        QTest::newRow("no web link does nothing")
            << QStringLiteral("<p>https://meet. <a href=\"mailto:a@b.c\">mail</a></p>") << false << "nothing";
    }

    void joinsCalls()
    {
        QFETCH(QString, content);
        QFETCH(bool, narrow);
        QFETCH(QString, outcome);
        // The stub returns empty documents, so the link can only come from the message's raw
        // content.
        MessageListModel model([](qint64, const QString&, const QString&) { return MessageDocument(); }, nullptr);
        model.setMessages({message(5, content)});
        CallCubit call;
        MessageRowActions actions;
        actions.setModel(&model);
        // Set by property name, as a binding would do. A misspelt name would only create a dynamic
        // property and leave the real one unset. The variant holds a bare pointer, so the cubit
        // stays owned by this test.
        actions.setProperty("callCubit", QVariant::fromValue(&call));
        actions.setProperty("meetingUrl", QStringLiteral("https://meet.example.com"));
        QSignalSpy page(&actions, &MessageRowActions::callPageRequested);
        QSignalSpy ask(&actions, &MessageRowActions::externalLinkRequested);
        actions.joinCall(5, narrow);
        // All three effects are checked in every row, so the page outcome also proves that no call
        // was started, and the nothing outcome that all stay quiet.
        QCOMPARE(call.isCallActive(), outcome == QLatin1String("call"));
        QCOMPARE(page.size(), outcome == QLatin1String("page") ? 1 : 0);
        QCOMPARE(ask.size(), outcome == QLatin1String("ask") ? 1 : 0);
        if (outcome == QLatin1String("call"))
            QCOMPARE(call.meetUrl(), QStringLiteral("https://meet.example.com/room-7"));
    }

    // "Send again" reaches whichever conversation the list follows, and only
    // for an own message known not to have arrived.
    void sendsAgainOnlyWhatFailed_data()
    {
        // Ids are passed as doubles, which hold small whole numbers exactly, so -2.0 finds the
        // message with id -2. The fetched type must match the column's type.
        QTest::addColumn<double>("messageId");
        QTest::addColumn<QStringList>("sentAgain");
        QTest::newRow("failed") << -2.0 << QStringList{QStringLiteral("local-2")};
        QTest::newRow("still on its way") << -3.0 << QStringList{};
        // Message 5 has no delivery state set by the test, so this row covers the default one.
        QTest::newRow("delivered") << 5.0 << QStringList{};
        QTest::newRow("not in the list") << 9.0 << QStringList{};
    }

    void sendsAgainOnlyWhatFailed()
    {
        QFETCH(double, messageId);
        // Declared before the model, which keeps a pointer to it, so it is destroyed after the
        // model.
        FixedConversation conversation({message(5, QStringLiteral("<p>x</p>")),
                                        own(-2, QStringLiteral("local-2"), MessageEntity::Delivery::failed),
                                        own(-3, QStringLiteral("local-3"), MessageEntity::Delivery::sending)});
        MessageListModel model([](qint64, const QString&, const QString&) { return MessageDocument(); }, nullptr);
        // A conversation rather than bare messages, because the request has to travel from the
        // actions through the model to its source.
        model.setConversation(&conversation);
        MessageRowActions actions;
        actions.setModel(&model);
        actions.sendAgain(messageId);
        QTEST(conversation.sentAgain, "sentAgain");
    }

    void quickReactionsDropTheColons()
    {
        // Names and emoji are separate lists matched by position: index 0 is thumbs_up in one and
        // its emoji in the other. Using value gives an empty string on an empty list, so a failure
        // is reported instead of an assert.
        const QStringList names = MessageRowActions::quickReactionNames();
        QCOMPARE(names.value(0), QStringLiteral("thumbs_up"));
        QCOMPARE(names.size(), 6);
        QCOMPARE(MessageRowActions::quickReactionEmoji().value(0), QString::fromUtf8("👍"));
    }

    void forwardsAndRepliesWithTheSelection()
    {
        MessageListModel model([](qint64, const QString&, const QString&) { return MessageDocument(); }, nullptr);
        model.setMessages({message(5, QStringLiteral("<p>x</p>"))});
        MessagesSelectCubit selection;
        MessageRowActions actions;
        actions.setModel(&model);
        actions.setProperty("selection", QVariant::fromValue(&selection));
        QSignalSpy forward(&actions, &MessageRowActions::forwardRequested);
        QSignalSpy quote(&actions, &MessageRowActions::quoteRequested);
        actions.forward(5, QStringLiteral("part"));
        QCOMPARE(forward.size(), 1);
        // Argument 1 of both signals is the selected text, passed on unchanged.
        QCOMPARE(forward.at(0).at(1).toString(), QStringLiteral("part"));
        actions.reply(5, QStringLiteral("sel"));
        QCOMPARE(quote.at(0).at(1).toString(), QStringLiteral("sel"));
        // In selection mode a reply does nothing; the menu's select enters it.
        actions.select(5);
        QVERIFY(selection.isSelectMode());
        QCOMPARE(selection.selectedCount(), 1);
        actions.reply(5, QString());
        // Still the one from the earlier reply, so the second reply emitted nothing.
        QCOMPARE(quote.size(), 1);
        // Message 5 is already selected, so toggling removes it and the count goes from 1 to 0.
        actions.toggleSelection(5);
        QCOMPARE(selection.selectedCount(), 0);
    }

    void chipsCountAndHighlightTheOwnReactions()
    {
        MessageEntity m = message(5, QStringLiteral("<p>x</p>"));
        // Three reactions by users 5, 7 and 7 make two chips: thumbs_up with a count of 2 and
        // heart with 1. The chips follow the order in which each emoji first appears.
        m.reactions = {{QStringLiteral("thumbs_up"), QStringLiteral("1f44d"), ReactionType::unicode, 5},
                       {QStringLiteral("heart"), QStringLiteral("2764"), ReactionType::unicode, 7},
                       {QStringLiteral("thumbs_up"), QStringLiteral("1f44d"), ReactionType::unicode, 7}};
        MessageListModel model([](qint64, const QString&, const QString&) { return MessageDocument(); }, nullptr);
        model.setMessages({m});
        ReactionChipsModel chips;
        chips.setSource(&model);
        chips.setMessageId(5);
        chips.setMyUserId(7);
        QCOMPARE(chips.count(), 2);
        // Reads the model afresh on every call, so the same helper also sees the changes made
        // further down.
        const auto at = [&](int row, int role) { return chips.data(chips.index(row), role); };
        QCOMPARE(at(0, ReactionChipsModel::EmojiNameRole).toString(), QStringLiteral("thumbs_up"));
        QCOMPARE(at(0, ReactionChipsModel::CountRole).toInt(), 2);
        QCOMPARE(at(1, ReactionChipsModel::CountRole).toInt(), 1);
        // User 7 is only the second to give thumbs_up, so the highlight must look at all reactions
        // in a group, not just the first.
        QVERIFY(at(0, ReactionChipsModel::MineRole).toBool());
        QVERIFY(at(1, ReactionChipsModel::MineRole).toBool());
        QCOMPARE(at(0, ReactionChipsModel::EmojiRole).toString(), QString::fromUtf8("👍"));
        // Seen by user 5 only the first is theirs; a reaction event updates the chips.
        chips.setMyUserId(5);
        QVERIFY(at(0, ReactionChipsModel::MineRole).toBool());
        QVERIFY(!at(1, ReactionChipsModel::MineRole).toBool());
        // Index 1 is the heart, so both thumbs_up reactions stay and form one chip. The model
        // holds its own copy of the message, so the change reaches the chips only through
        // setMessages.
        m.reactions.removeAt(1);
        model.setMessages({m});
        QCOMPARE(chips.count(), 1);
    }
};

// Creates the application object before the tests run; its kind depends on the Qt modules the test
// is built with.
QTEST_MAIN(TstMessageRowActions)
#include "tst_message_row_actions.moc"
