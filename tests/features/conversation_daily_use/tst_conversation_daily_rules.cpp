/*
 * Feeds small inputs to the mention parser, the HTML converter and the chat list model, and
 * compares the results as strings or lists. Helpers flatten each result first, so that a whole
 * document or row order can be checked in a single comparison. The chat list is driven by states
 * pushed into a MessengerCubit subclass, so no server or waiting is involved.
 */
#include "core/widgets/message/message_html_converter.h"
#include "core/widgets/message_input/composer_controller.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

const QString base = QStringLiteral("https://chat.example.com");

// Flattens the blocks into text that starts each one with its kind, such as "quote: " or "text: ".
// A quote's header stands in square brackets, and the quoted user's id follows at the end as
// "[user 12]".
QString convert(const QString& html)
{
    return compactText(MessageHtmlConverter::convertHtml(html, base));
}

// The title doubles as the preview text, and the message id keeps its default unless a test sets
// it.
ChatEntity chat(qint64 chatId, const QString& title, const QDateTime& date)
{
    ChatEntity row;
    row.chatId = chatId;
    row.displayTitle = title;
    row.lastMessagePreview = QStringLiteral("<p>%1</p>").arg(title);
    row.lastMessageDate = date;
    return row;
}

// A holder without collaborators whose state the test sets.
struct StatedHolder : MessengerCubit {
    // The dependencies are empty, so only state handling can be used on this holder, not
    // operations that need a collaborator.
    StatedHolder() : MessengerCubit(MessengerCubitDependencies{}) {}
    // Replaces the whole state, so callers start from a copy of holder.state() and change only
    // what they need.
    void put(const MessengerState& next) { setState(next); }
};

// Reads through the model's public interface, so it sees the rows in the order a view would.
QStringList titles(const ChatListModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row), ChatListModel::TitleRole).toString();
    return out;
}

} // namespace

// What a user reads and types in a conversation, below the screens: the
// mention query in any script, replies and quotes drawn as quotes, an
// uploaded image shown once, and chats that keep their places while aimed at.
class TstConversationDailyRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mentionQueryInAnyScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::newRow("Cyrillic") << QStringLiteral("@Ан") << QStringLiteral("Ан");
        QTest::newRow("Cyrillic after text") << QStringLiteral("привет @дми") << QStringLiteral("дми");
        QTest::newRow("Latin with a diacritic") << QStringLiteral("hi @Zoë") << QStringLiteral("Zoë");
        // The accent is a separate combining character after the "e". It is not a letter itself,
        // and the query must still include it.
        QTest::newRow("combining mark") << QStringLiteral("@Jose\u0301") << QStringLiteral("Jose\u0301");
        QTest::newRow("Greek") << QStringLiteral("@Αλ") << QStringLiteral("Αλ");
        QTest::newRow("Latin as before") << QStringLiteral("@An_1") << QStringLiteral("An_1");
    }
    void mentionQueryInAnyScript()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        // The caret is at the end of the text. In the result, start plus leadLength is the
        // position of the at sign, 7 in "привет @дми", so the text kept on insertion is "привет "
        // and the new mention follows it.
        const std::optional<MentionQuery> match = ComposerController::openMentionAt(text, int(text.size()));
        QVERIFY(match.has_value());
        QCOMPARE(match->query, query);
        // Choosing a name replaces the whole query.
        QCOMPARE(ComposerController::insertMention(text, int(text.size()), QStringLiteral("Анна Смирнова")).text,
                 text.left(match->start + match->leadLength) + QStringLiteral("@**Анна Смирнова** "));
    }

    void mentionQueryEndsAtPunctuation()
    {
        // The caret stands after a comma and a space, so the name is finished and no query is
        // open.
        const QString text = QStringLiteral("@Ан, ");
        QVERIFY(!ComposerController::openMentionAt(text, int(text.size())).has_value());
    }

    // A reply's introducing line goes into its quote, never before it as
    // the first line of the bubble; other quotes and paragraphs stay as
    // they are.
    void quotesAreBlocksOfTheirOwn_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The paragraph holds a mention and ends in a colon, so it moves into the quote's
        // brackets. The id 12 from the markup appears both in the link and as the quoted user.
        QTest::newRow("reply")
            << R"(<p><span class="user-mention silent" data-user-id="12">Анна Смирнова</span> [писал/а]:</p>)"
               "\n<blockquote>\n<p>Всем привет!</p>\n</blockquote>\n<p>And hello back</p>"
            << "quote: [<a href=\"mention:12\"><span style=\"font-weight:600;text-decoration:none\">Анна Смирнова"
               "</span></a> [писал/а]:] <p>Всем привет!</p> [user 12]\n"
               "text: <p>And hello back</p>";
        QTest::newRow("reply of waiting messages: the name alone")
            << R"(<p><span class="user-mention silent" data-user-id="5">Ann</span></p><blockquote><p>one</p></blockquote><p>mine</p>)"
            << "quote: [<a href=\"mention:5\"><span style=\"font-weight:600;text-decoration:none\">Ann</span></a>] "
               "<p>one</p> [user 5]\ntext: <p>mine</p>";
        QTest::newRow("quote without a header")
            << "<blockquote><p>quoted</p></blockquote><p>reply</p>"
            << "quote: <p>quoted</p>\ntext: <p>reply</p>";
        // The colon alone does not make a header; without a mention the paragraph stays a text
        // block before the quote.
        QTest::newRow("a colon line without a name stays text")
            << "<p>The plan:</p><blockquote><p>ship it</p></blockquote>"
            << "text: <p>The plan:</p>\nquote: <p>ship it</p>";
        QTest::newRow("nested quote stays inside")
            << "<blockquote><p>a</p><blockquote><p>b</p></blockquote></blockquote>"
            << "quote: <p>a</p><blockquote><p>b</p></blockquote>";
        // The header is kept even though there is no quoted body, which is why two spaces stand
        // before "[user 3]".
        QTest::newRow("header of an empty quote")
            << R"(<p><span class="user-mention silent" data-user-id="3">Bob</span> said:</p><blockquote></blockquote>)"
            << "quote: [<a href=\"mention:3\"><span style=\"font-weight:600;text-decoration:none\">Bob</span></a>"
               " said:]  [user 3]";
    }
    void quotesAreBlocksOfTheirOwn()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QString got = convert(html);
        // Line breaks of the source between tags are no concern here.
        got.replace(QLatin1Char('\n') + QStringLiteral("<"), QStringLiteral("<"));
        // With the replacement above, this drops line breaks next to tags, including the one
        // between two blocks when the first ends in a tag.
        got.replace(QStringLiteral(">") + QLatin1Char('\n'), QStringLiteral(">"));
        QString want = expected;
        // The expected text gets the same treatment, so "<p>quoted</p>" and the following "text:"
        // are joined on both sides.
        want.replace(QStringLiteral(">\n"), QStringLiteral(">"));
        QCOMPARE(got, want);
    }

    // The server writes an uploaded image as a link and as its preview:
    // one image, no file tile; a file beside it keeps its tile.
    void uploadedImageShowsOnce()
    {
        // Both the link in the paragraph and the preview below it point to small.png, while
        // notes.pdf appears only as a link.
        const QString html = QStringLiteral(
            R"(<p><a href="/user_uploads/2/ab/x/small.png">small.png</a> and <a href="/user_uploads/2/ab/y/notes.pdf">notes.pdf</a></p>)"
            "\n"
            R"(<div class="message_inline_image"><a href="/user_uploads/2/ab/x/small.png" title="small.png">)"
            R"(<img data-original-content-type="image/png" src="/user_uploads/thumbnail/2/ab/x/small.png/840x560.webp"></a></div>)");
        const MessageDocument document = MessageHtmlConverter::convertHtml(html, base);
        int images = 0;
        QStringList tiles;
        for (const MessageBlock& block : document.blocks) {
            images += block.kind == MessageBlock::Kind::Image ? 1 : 0;
            if (block.kind == MessageBlock::Kind::FileTile)
                tiles << block.href;
        }
        QCOMPARE(images, 1);
        // The single tile shows that the image's link made none, and its address stays relative as
        // in the source.
        QCOMPARE(tiles, QStringList{QStringLiteral("/user_uploads/2/ab/y/notes.pdf")});
    }

    // While held, a chat with a new message keeps its place and shows the
    // message; a new chat comes last; released, the holder's order applies.
    void chatsKeepTheirPlacesWhileHeld()
    {
        StatedHolder holder;
        ChatListModel* model = holder.chatList();
        // Watches the model through every change below and reports inconsistent signals or indexes
        // as test failures.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QDateTime now = QDateTime::currentDateTime();
        MessengerState state = holder.state();
        state.chats = {chat(1, "Anna", now), chat(2, "Oliver", now.addSecs(-60)), chat(3, "general", now.addSecs(-120))};
        holder.put(state);
        QCOMPARE(titles(*model), (QStringList{"Anna", "Oliver", "general"}));

        // setProperty() returns true only for a declared property that accepted the value, so a
        // renamed property fails here instead of being set as a dynamic one.
        QVERIFY(model->setProperty("orderHeld", true));
        ChatEntity general = state.chats[2];
        general.lastMessagePreview = QStringLiteral("<p>news</p>");
        general.lastMessageDate = now.addSecs(60);
        general.lastMessageId = 99;
        // The holder now lists the chats newest first: general at +60 seconds, Sophie at +30, then
        // Anna and Oliver.
        state.chats = {general, chat(4, "Sophie", now.addSecs(30)), state.chats[0], state.chats[1]};
        holder.put(state);
        // By date Sophie would be second, but the three known chats keep rows 0 to 2 and she is
        // appended.
        QCOMPARE(titles(*model), (QStringList{"Anna", "Oliver", "general", "Sophie"}));
        // Row 2 is still "general" but already shows the new message, with the paragraph tags
        // removed.
        QCOMPARE(model->data(model->index(2), ChatListModel::PreviewRole).toString(), QStringLiteral("news"));

        // Releasing the hold reorders the rows by itself; no new state is put in between.
        QVERIFY(model->setProperty("orderHeld", false));
        QCOMPARE(titles(*model), (QStringList{"general", "Sophie", "Anna", "Oliver"}));
    }
};

QTEST_MAIN(TstConversationDailyRules)
#include "tst_conversation_daily_rules.moc"
