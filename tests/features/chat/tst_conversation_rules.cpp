/*
 * Checks the text and draft rules behind the conversation screens as plain functions, without a
 * window, server or signed-in user. Nearly every rule has a data table whose rows name the case
 * and a short test that calls the function once per row; the tests share no state and can run in
 * any order.
 */
#include "features/chat/conversation_drafts.h"
#include "features/chat/conversation_send.h"

#include <QtTest>

namespace {

// Builds a message that waits to be quoted. Sender and content are all that the expected quote
// blocks show, so the other fields keep their defaults.
MessageEntity waiting(const QString& sender, const QString& content)
{
    MessageEntity message;
    message.senderFullName = sender;
    message.content = content;
    return message;
}

} // namespace

// Lets Qt Test store the enum in a data column and fetch it again.
Q_DECLARE_METATYPE(ConversationDrafts::Leave)

// The send content and the draft rules of the conversation screens.
class TstConversationRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendContent_data()
    {
        QTest::addColumn<QList<MessageEntity>>("queued");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The line break before the text is there even when no message is quoted.
        QTest::newRow("nothing waits: newline, then the text") << QList<MessageEntity>{} << "Hi" << "\nHi";
        QTest::newRow("two waiting and a line: nine lines")
            << QList<MessageEntity>{waiting("Ann", "one"), waiting("Bob", "two")} << "mine"
            << "@_**Ann**\n```quote\none\n```\n@_**Bob**\n```quote\ntwo\n```\nmine";
        QTest::newRow("waiting with an empty composer ends with the block and newline")
            << QList<MessageEntity>{waiting("Ann", "one")} << ""
            << "@_**Ann**\n```quote\none\n```\n";
    }
    void sendContent()
    {
        QFETCH(QList<MessageEntity>, queued);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString content = ConversationSend::content(queued, text);
        QCOMPARE(content, expected);
        // Each quote takes four lines: sender, opening fence, content, closing fence. Two quotes
        // make eight, and the typed line is the ninth.
        if (queued.size() == 2)
            QCOMPARE(content.split(QLatin1Char('\n')).size(), 9);
    }

    void restoredText_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("typedSince");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing typed since") << "Hello" << "" << "Hello";
        // The break is put in only when both parts have text; the row below shows that an empty
        // send adds no blank line.
        QTest::newRow("typed since goes after") << "Hello" << "more" << "Hello\nmore";
        QTest::newRow("an empty send keeps what is typed") << "" << "more" << "more";
    }
    void restoredText()
    {
        QFETCH(QString, sent);
        QFETCH(QString, typedSince);
        QFETCH(QString, expected);
        QCOMPARE(ConversationSend::restoredText(sent, typedSince), expected);
    }

    void leave_data()
    {
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ConversationDrafts::Leave>("expected");
        using L = ConversationDrafts::Leave;
        // The text is not trimmed: three spaces count as a draft, while the empty text in the next
        // row does not.
        QTest::newRow("spaces only are saved") << false << false << "   " << L::save;
        QTest::newRow("empty saves nothing") << false << false << "" << L::nothing;
        // A restored draft is already stored, so clearing it must still lead to an update and not
        // to nothing.
        QTest::newRow("restored and cleared updates (deletes)") << true << false << "" << L::update;
        QTest::newRow("restored and changed updates") << true << false << "new" << L::update;
        QTest::newRow("edit mode stores nothing") << false << true << "text" << L::nothing;
        // Edit mode wins over the other inputs, so text typed there does not overwrite the
        // restored draft.
        QTest::newRow("edit mode over a restored draft stores nothing") << true << true << "text" << L::nothing;
    }
    void leave()
    {
        QFETCH(bool, restored);
        QFETCH(bool, editMode);
        QFETCH(QString, text);
        QFETCH(ConversationDrafts::Leave, expected);
        QCOMPARE(ConversationDrafts::onLeave(restored, editMode, text), expected);
    }

    void lookupUserIds_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("the partner alone") << QList<qint64>{7} << QList<qint64>{7};
        // One's own id, 1 in this table, is dropped only when others are present; alone it stays,
        // or the list would be empty.
        QTest::newRow("oneself alone") << QList<qint64>{1} << QList<qint64>{1};
        QTest::newRow("own id left out") << QList<qint64>{1, 7} << QList<qint64>{7};
        QTest::newRow("group keeps order") << QList<qint64>{9, 1, 7} << QList<qint64>{9, 7};
    }
    void lookupUserIds()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(ConversationDrafts::lookupUserIds(ids, 1), expected);
    }

    void draftsCarryTheirConversation()
    {
        const DraftEntity direct = ConversationDrafts::direct({1, 7}, "hi");
        QCOMPARE(direct.type, DraftType::private_);
        // A direct draft keeps one's own id, unlike lookupUserIds(). The brackets stop the macro
        // from splitting its arguments at the comma inside the braces.
        QCOMPARE(direct.to, (QList<qint64>{1, 7}));
        QCOMPARE(direct.topic, QString());
        const DraftEntity whole = ConversationDrafts::channel(4, std::nullopt, "x");
        QCOMPARE(whole.type, DraftType::stream);
        // For a channel `to` holds the channel's id as its one entry, and a missing topic becomes
        // an empty string.
        QCOMPARE(whole.to, QList<qint64>{4});
        QCOMPARE(whole.topic, QString());
        QCOMPARE(ConversationDrafts::channel(4, QStringLiteral("A"), "x").topic, QStringLiteral("A"));
    }
};

// No screen is needed here, so the test runs on a core application without the GUI.
QTEST_GUILESS_MAIN(TstConversationRules)
#include "tst_conversation_rules.moc"
