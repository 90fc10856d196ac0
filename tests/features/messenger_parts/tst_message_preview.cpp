/*
 * Feeds HTML of the chat server's kind to MessagePreview::convert and compares the single line of
 * styled text that comes back. Each `_data` slot fills a table whose rows the slot of the same
 * name fetches one at a time, so a new case is usually a new row. Expected strings are rich text,
 * not plain text: markup characters stand there in escaped form, and mentions are built by one
 * helper. One table begins with Markdown, which the devserver renders before the conversion. The
 * last slot uses a MessagePreview object instead of the static call, because its cache is what is
 * under test.
 */
#include "../../data/messages/chat_server_fixture.h"
#include "devserver/dev_markdown.h"
#include "features/messenger/view/message_preview.h"

#include <QtTest>

namespace {

// These digits are written out again as #123456 in the helper below, so the two must change
// together.
const QColor mentionColor(0x12, 0x34, 0x56);

// The name goes in as given, with no escaping here. A caller whose name holds markup characters
// must pass them already escaped, as the row with `@a&lt;b&gt;` does.
QString mention(const QString& name)
{
    return QStringLiteral("<font color=\"#123456\"><b>%1</b></font>").arg(name);
}

} // namespace

class TestMessagePreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The length limit counts the blanks between words as well: in the row with 390 and 20
    // letters, 390 + 1 + 9 = 400, so nine of the twenty b's remain and the tail is gone.
    void firstLine_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // This character lies above U+FFFF, so one QChar cannot hold it. fromUcs4 turns it into a
        // surrogate pair.
        const QString smile = QString::fromUcs4(U"\U0001F604");
        const QString replacement(QChar(0xFFFD));
        // The content type is the sole variable part. The file is called p.png in all four image
        // rows, so a label chosen by file extension would fail the gif and webp rows.
        const QString pngImage = QStringLiteral(
            "<div class=\"message_inline_image\"><a href=\"/user_uploads/2/ab/p.png\" title=\"p.png\">"
            "<img data-original-content-type=\"%1\" src=\"/user_uploads/thumbnail/2/ab/p.png/840x560.webp\"></a></div>");

        // QCOMPARE treats a null and an empty QString as equal, so this row and the next accept
        // either.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blank") << QStringLiteral("  \n ") << QString();
        // 300 letters are below the limit and come through whole, which shows that the second
        // paragraph is left out because the first block has ended and not for lack of room.
        QTest::newRow("long first paragraph, second one cut")
            << QStringLiteral("<p>%1</p>\n<p>second</p>").arg(QString(300, QLatin1Char('a')))
            << QString(300, QLatin1Char('a'));
        // No row shows 400 characters: a longer paragraph is not laid out whole.
        QTest::newRow("paragraph past any row's width cut")
            << QStringLiteral("<p>%1 <b>%2</b> tail</p>").arg(QString(390, QLatin1Char('a')), QString(20, QLatin1Char('b')))
            << QString(390, QLatin1Char('a')) + QLatin1Char(' ') + QString(9, QLatin1Char('b'));
        // A run of blanks, line feeds and tabs becomes one space, and blanks at either end vanish.
        QTest::newRow("blanks collapse") << QStringLiteral("<p>  one \n  two\t</p>") << QStringLiteral("one two");
        QTest::newRow("line break ends the line") << QStringLiteral("<p>one<br>\ntwo</p>") << QStringLiteral("one");
        QTest::newRow("png") << pngImage.arg(QStringLiteral("image/png")) << QStringLiteral("Image");
        QTest::newRow("jpeg") << pngImage.arg(QStringLiteral("image/jpeg")) << QStringLiteral("Image");
        // The link contains an image and no text, so the expected name can come only from
        // attributes.
        QTest::newRow("gif: link text") << pngImage.arg(QStringLiteral("image/gif")) << QStringLiteral("p.png");
        QTest::newRow("webp: link text") << pngImage.arg(QStringLiteral("image/webp")) << QStringLiteral("p.png");
        // The type is looked for in whatever attribute holds it, here one on a plain span. The
        // label then replaces the element's own text `x`.
        QTest::newRow("type in any attribute") << QStringLiteral("<p>see <span data-x=\"image/png\">x</span></p>")
                                               << QStringLiteral("see Image");
        // Non-Latin text passes unchanged, and the exclamation mark after the span stays outside
        // the mention tags.
        QTest::newRow("mention after text")
            << QStringLiteral("<p>Привет, <span class=\"user-mention\" data-user-id=\"7\">@Иван Петров</span>!</p>")
            << QStringLiteral("Привет, ") + mention(QStringLiteral("@Иван Петров")) + QStringLiteral("!");
        // The name is read from the span's first child, which here is the bare `@`. The nested
        // bold element is skipped and not appended.
        QTest::newRow("mention: first child only")
            << QStringLiteral("<p><span class=\"user-mention\">@<b>Ann</b></span></p>") << mention(QStringLiteral("@"));
        // Parsing decodes the entities, so the name has to be escaped again on output. Without
        // that, `<b>` would act as a tag in the rich text.
        QTest::newRow("mention name escaped")
            << QStringLiteral("<p><span class=\"user-mention\">@a&lt;b&gt;</span></p>")
            << mention(QStringLiteral("@a&lt;b&gt;"));
        // The character comes from the hex code in the class, 1f604, and not from the `:smile:`
        // text inside the span.
        QTest::newRow("emoji")
            << QStringLiteral("<p>hi <span class=\"emoji emoji-1f604\" title=\"smiling face\">:smile:</span></p>")
            << QStringLiteral("hi ") + smile;
        // A two-part code is not one hex number, so it gives the replacement character and not a
        // flag.
        QTest::newRow("emoji code with a dash")
            << QStringLiteral("<p><span class=\"emoji emoji-1f1fa-1f1f8\" title=\"us\">:us:</span></p>") << replacement;
        // An emoji span needs both a title and a code class. This row lacks the first and the next
        // lacks the second, and both fall back to the text of the span.
        QTest::newRow("emoji without title: its text")
            << QStringLiteral("<p><span class=\"emoji emoji-1f604\">:smile:</span></p>") << QStringLiteral(":smile:");
        QTest::newRow("emoji without code class: its text")
            << QStringLiteral("<p><span class=\"emoji\" title=\"x\">:x:</span></p>") << QStringLiteral(":x:");
        // The script's content goes along with its tags, and no blank is put in its place, so the
        // neighbours join.
        QTest::newRow("script dropped") << QStringLiteral("<p>a<script>alert(1)</script>b</p>") << QStringLiteral("ab");
        QTest::newRow("javascript link: its text only")
            << QStringLiteral("<p><a href=\"javascript:alert(1)\">click</a></p>") << QStringLiteral("click");
        // This image has no content type attribute, so it does not even leave the `Image` label
        // behind.
        QTest::newRow("remote image dropped")
            << QStringLiteral("<p>x<img src=\"https://evil.example/t.png\">y</p>") << QStringLiteral("xy");
        QTest::newRow("handler attribute dropped") << QStringLiteral("<p><b onclick=\"steal()\">bold</b></p>")
                                                   << QStringLiteral("bold");
        // The quotes are plain in the source but come out as `&quot;`, since the whole text is
        // escaped afresh.
        QTest::newRow("markup characters escaped") << QStringLiteral("<p>a &lt;b&gt; &amp; \"c\"</p>")
                                                   << QStringLiteral("a &lt;b&gt; &amp; &quot;c&quot;");
        // The two elements differ: font loses its tags and keeps its text, while style loses its
        // text too.
        QTest::newRow("style and font dropped")
            << QStringLiteral("<p><font color=\"red\" size=\"7\">big</font><style>p{}</style></p>") << QStringLiteral("big");
        // The spoiler's header is empty and its content is skipped, so the line is taken from the
        // first paragraph after the block.
        QTest::newRow("spoiler content hidden")
            << QStringLiteral("<div class=\"spoiler-block\"><div class=\"spoiler-header\"></div>"
                              "<div class=\"spoiler-content\" aria-hidden=\"true\"><p>secret</p></div></div><p>after</p>")
            << QStringLiteral("after");
        // The markup carries the formula three times: as MathML, as its TeX annotation and as laid
        // out HTML. Only the annotation may be used, or the line would repeat the formula in
        // pieces.
        QTest::newRow("formula as its source")
            << QStringLiteral("<p><span class=\"katex\"><span class=\"katex-mathml\"><math><semantics><mrow><mi>x</mi></mrow>"
                              "<annotation encoding=\"application/x-tex\">x^2</annotation></semantics></math></span>"
                              "<span class=\"katex-html\" aria-hidden=\"true\">x2</span></span></p>")
            << QStringLiteral("x^2");
    }
    // The third argument is left at its default here, which yields emoji as characters. The
    // picture mode has its own table below.
    void firstLine()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(MessagePreview::convert(html, mentionColor).styledText, expected);
    }

    // Nothing of the server's markup reaches the text engine: only our own
    // mention tags appear.
    void noServerMarkupPasses()
    {
        const QString html = QStringLiteral(
            "<p><a href=\"https://x.example\" style=\"color:red\">l</a><img src=\"http://x/y.png\">"
            "<iframe src=\"http://x\"></iframe><span class=\"user-mention\" onclick=\"x\">@A</span></p>");
        const QString text = MessagePreview::convert(html, mentionColor).styledText;
        QCOMPARE(text, QStringLiteral("l") + mention(QStringLiteral("@A")));
        QVERIFY(!text.contains(QLatin1String("img")));
        QVERIFY(!text.contains(QLatin1String("href")));
    }

    // Where colour emoji cost the text engine a decode on every layout, the
    // line shows them as pictures of the program's own provider; a code
    // that names no character stays the replacement character.
    void emojiAsPictures_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The size and alignment are part of the compared string, so a change to the tag that
        // convert writes must be repeated here.
        const QString picture = QStringLiteral("<img src=\"image://emoji/%1\" width=\"16\" height=\"16\" align=\"middle\">");
        QTest::newRow("emoji")
            << QStringLiteral("<p>hi <span class=\"emoji emoji-1f604\" title=\"smiling face\">:smile:</span></p>")
            << QStringLiteral("hi ") + picture.arg(QStringLiteral("1f604"));
        // The code is put into lower case, so both spellings in the server's HTML lead to the same
        // picture address.
        QTest::newRow("upper-case code")
            << QStringLiteral("<p><span class=\"emoji emoji-1F604\" title=\"smile\">:smile:</span> ok</p>")
            << picture.arg(QStringLiteral("1f604")) + QStringLiteral(" ok");
        QTest::newRow("code with a dash")
            << QStringLiteral("<p><span class=\"emoji emoji-1f1fa-1f1f8\" title=\"us\">:us:</span></p>")
            << QString(QChar(0xFFFD));
    }
    void emojiAsPictures()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(MessagePreview::convert(html, mentionColor, PreviewEmoji::pictures).styledText, expected);
    }

    // convert also returns the emoji it met. The name is built from the title, with the blank
    // turned into an underscore and colons around it: `smiling face` becomes `:smiling_face:`,
    // although the span's text says `:smile:`.
    void emojiIsNamedFromItsTitle()
    {
        const MessagePreviewText preview = MessagePreview::convert(
            QStringLiteral("<p><span class=\"emoji emoji-1f604\" title=\"smiling face\">:smile:</span></p>"), mentionColor);
        // The outer parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        QCOMPARE(preview.emoji, (QList<UnicodeEmojiDisplay>{{QStringLiteral(":smiling_face:"), QStringLiteral("1f604")}}));
    }

    // The devserver renders Markdown as the chat server does.
    void renderedMessages_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mention") << QStringLiteral("hi @**Ann**, look") << QStringLiteral("hi ") + mention(QStringLiteral("@Ann")) + QStringLiteral(", look");
        QTest::newRow("emoji") << QStringLiteral("done :tada:") << QStringLiteral("done ") + QString::fromUcs4(U"\U0001F389");
        QTest::newRow("quote") << QStringLiteral("> quoted line\n\nreply") << QStringLiteral("quoted line");
        // A code block counts line by line, so only its first line is shown, escaped like other
        // text.
        QTest::newRow("code block") << QStringLiteral("```cpp\nint a = 1 < 2;\nreturn a;\n```")
                                    << QStringLiteral("int a = 1 &lt; 2;");
        QTest::newRow("code span") << QStringLiteral("use `x && y`") << QStringLiteral("use x &amp;&amp; y");
        QTest::newRow("png upload") << QStringLiteral("[photo.png](/user_uploads/2/ab/photo.png)")
                                    << QStringLiteral("Image");
        QTest::newRow("gif upload") << QStringLiteral("[anim.gif](/user_uploads/2/ab/anim.gif)")
                                    << QStringLiteral("anim.gif");
        // Compare the upload rows above: a png standing alone becomes `Image`, but an image link
        // that follows text in the same paragraph keeps its link text.
        QTest::newRow("text then upload") << QStringLiteral("look [photo.jpg](/user_uploads/2/ab/photo.jpg)")
                                          << QStringLiteral("look photo.jpg");
        QTest::newRow("file upload") << QStringLiteral("[report.pdf](/user_uploads/2/ab/report.pdf)")
                                     << QStringLiteral("report.pdf");
    }
    // A failure here can come from either step, the devserver's rendering or the conversion. The
    // tables above, which start from fixed HTML, help to tell them apart.
    void renderedMessages()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, expected);
        ChatServerFixture chat;
        const QString html = devserver::renderMarkdown(markdown, chat.organization());
        QCOMPARE(MessagePreview::convert(html, mentionColor).styledText, expected);
    }

    // The first argument is the entry's key. Asking for key 1 with new HTML, or key 2 with a new
    // colour, must convert again and not return the stored line.
    void cacheFollowsContentAndColor()
    {
        MessagePreview previews(10);
        QCOMPARE(previews.styledText(1, QStringLiteral("<p>a</p>"), mentionColor), QStringLiteral("a"));
        QCOMPARE(previews.styledText(1, QStringLiteral("<p>b</p>"), mentionColor), QStringLiteral("b"));
        const QString html = QStringLiteral("<p><span class=\"user-mention\">@A</span></p>");
        QCOMPARE(previews.styledText(2, html, mentionColor), mention(QStringLiteral("@A")));
        QCOMPARE(previews.styledText(2, html, QColor(Qt::red)),
                 QStringLiteral("<font color=\"#ff0000\"><b>@A</b></font>"));
    }
};

// This main creates a QCoreApplication and no GUI application, so tests here must not use fonts,
// pixmaps or windows. QColor works without them.
QTEST_GUILESS_MAIN(TestMessagePreview)
#include "tst_message_preview.moc"
