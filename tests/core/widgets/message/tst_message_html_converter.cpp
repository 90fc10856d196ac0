/*
 * Checks how message HTML becomes display blocks by comparing a short text dump of the blocks with
 * an expected dump. The table rows, the hostile input and the truncated input go through the
 * static convertHtml. The last test uses a converter object instead and checks that new content or
 * a new base address is not answered with an earlier result. Inputs are literals, apart from the
 * random places where the truncation test cuts its message.
 */
#include "core/widgets/message/message_html_converter.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Organization address that relative links resolve against. The expected dumps spell it out in
// full, so a change here has to be repeated in them.
const QString base = QStringLiteral("https://chat.example.com");

// Dumps the blocks through compactText, which starts each block with its kind, such as "text:" or
// "image:". A whole document can then be compared as one string, and a failure prints both sides
// readably.
QString convert(const QString& html)
{
    return compactText(MessageHtmlConverter::convertHtml(html, base));
}

} // namespace

// Message HTML, as the chat server writes it, to blocks.
class TstMessageHtmlConverter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs HTML with the dump of its blocks. A newline in an expected dump either parts
    // two blocks, when a kind such as "file:" follows it, or was carried over from the HTML, as in
    // the lists row.
    void blocks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");

        // A text block is HTML again, so the ampersand has to leave escaped as it came, and the
        // plain formatting tags pass through.
        QTest::newRow("paragraph") << "<p>Hello <strong>bold</strong> &amp; <em>it</em></p>"
                                   << "text: <p>Hello <strong>bold</strong> &amp; <em>it</em></p>";
        // The full image is taken from the link and the thumbnail from src, both resolved against
        // the base. The size 840 by 560 agrees with the thumbnail's file name, not with the
        // original dimensions of 1600 by 1200.
        QTest::newRow("upload image with thumbnail")
            << R"(<div class="message_inline_image"><a href="/user_uploads/2/ab/x/photo.png" title="photo.png">)"
               R"(<img data-original-content-type="image/png" data-original-dimensions="1600x1200" )"
               R"(src="/user_uploads/thumbnail/2/ab/x/photo.png/840x560.webp"></a></div>)"
            << "image: https://chat.example.com/user_uploads/2/ab/x/photo.png thumb "
               "https://chat.example.com/user_uploads/thumbnail/2/ab/x/photo.png/840x560.webp w840 h560";
        // Without a link around it the image has no full address, so it leaves an empty block. The
        // paragraph before it must survive on its own.
        QTest::newRow("upload image without a parent link")
            << R"(<p>a</p><img data-original-content-type="image/png" src="/user_uploads/thumbnail/a/840x560.webp">)"
            << "text: <p>a</p>\nempty";
        // The javascript source is refused as a thumbnail, yet the link still gives an image block
        // without "thumb". The type sits in data-x here, so the outcome must not hang on the
        // attribute name used in the rows above.
        QTest::newRow("thumbnail that cannot be built falls back to the full image")
            << R"(<a href="/user_uploads/2/ab/x/p.gif" title="p"><img data-x="image/gif" src="javascript:x"></a>)"
            << "image: https://chat.example.com/user_uploads/2/ab/x/p.gif";
        // The extension is matched without regard to case. The path stays relative, unlike that of
        // an image block, and the paragraph, which held nothing else, adds no text block.
        QTest::newRow("video link in any case")
            << R"(<p><a href="/user_uploads/2/ab/x/clip.MOV">clip.MOV</a></p>)"
            << "video: /user_uploads/2/ab/x/clip.MOV";
        // A file link splits its paragraph into three blocks. The paragraph is closed before the
        // tile and opened again after it, so both text parts are well formed, and the spaces next
        // to the link are kept.
        QTest::newRow("file tile inside a paragraph")
            << R"(<p>see <a href="/user_uploads/2/ab/x/report.pdf">report.pdf</a> please</p>)"
            << "text: <p>see </p>\nfile: /user_uploads/2/ab/x/report.pdf \"report.pdf\"\ntext: <p> please</p>";
        // A path without an extension still makes a file block. With no link text the label is the
        // fixed word "File", not the last part of the path.
        QTest::newRow("file without a label") << R"(<a href="/user_uploads/2/ab/x/LICENSE"></a>)"
                                              << "file: /user_uploads/2/ab/x/LICENSE \"File\"";
        // The same link as in the tile row above, but with a title: it stays inside the text. The
        // title itself is dropped and the address is left relative.
        QTest::newRow("upload link with a title is plain text")
            << R"(<p><a href="/user_uploads/2/ab/x/report.pdf" title="report.pdf">report.pdf</a></p>)"
            << "text: <p><a href=\"/user_uploads/2/ab/x/report.pdf\">report.pdf</a></p>";
        // The character comes from the hexadecimal code in the class, 1f604, and replaces the
        // ":smile_face:" text.
        QTest::newRow("unicode emoji")
            << R"(<p><span aria-label="smile face" class="emoji emoji-1f604" role="img" title="smile face">:smile_face:</span></p>)"
            << QStringLiteral("text: <p>\U0001F604</p>");
        // The class names two code points joined by a hyphen. A single character cannot show both,
        // so U+FFFD takes their place.
        QTest::newRow("emoji sequence draws the replacement character")
            << R"(<p><span class="emoji emoji-1f1fa-1f1f8" title="us">:us:</span></p>)"
            << QStringLiteral("text: <p>\uFFFD</p>");
        QTest::newRow("custom emoji of the organization")
            << R"(<p><img alt=":octo:" class="emoji" src="/user_avatars/2/emoji/images/1.png" title="octo"></p>)"
            << "text: <p><img src=\"image://authorized/"
               "https%3A%2F%2Fchat.example.com%2Fuser_avatars%2F2%2Femoji%2Fimages%2F1.png\" width=\"18\" height=\"18\"></p>";
        // An emoji picture from another host is not loaded. The title supplies the text, with its
        // space turned into an underscore, so "big octo" shows as ":big_octo:" although the alt
        // text says ":octo:".
        QTest::newRow("custom emoji elsewhere shows its name")
            << R"(<p><img alt=":octo:" class="emoji" src="https://cdn.example.net/1.png" title="big octo"></p>)"
            << "text: <p>:big_octo:</p>";
        // Numeric ids alone give a mention link and an entry at the end of the dump: 12 and 13,
        // the silent one included. The "*" mentions and the one without an id keep the look but
        // get an anchor without an address.
        QTest::newRow("mentions")
            << R"(<p><span class="user-mention" data-user-id="12">@Ann</span> )"
               R"(<span class="user-mention silent" data-user-id="13">Bob</span> )"
               R"(<span class="user-mention" data-user-id="*">@all</span> )"
               R"(<span class="user-mention channel-wildcard-mention" data-user-id="*">@channel</span> )"
               R"(<span class="user-mention">@nobody</span></p>)"
            << "text: <p><a href=\"mention:12\"><span style=\"font-weight:600;text-decoration:none\">@Ann</span></a> "
               "<a href=\"mention:13\"><span style=\"font-weight:600;text-decoration:none\">Bob</span></a> "
               "<a><span style=\"font-weight:600;text-decoration:none\">@all</span></a> "
               "<a><span style=\"font-weight:600;text-decoration:none\">@channel</span></a> "
               "<a><span style=\"font-weight:600;text-decoration:none\">@nobody</span></a></p> [user 12] [user 13]";
        // Both parts of a spoiler are reduced to plain text: the bold tag goes, its word stays,
        // and the line breaks between the tags are trimmed away.
        QTest::newRow("spoiler")
            << R"(<div class="spoiler-block"><div class="spoiler-header">)" "\n"
               R"(<p>Plot</p>)" "\n"
               R"(</div><div class="spoiler-content" aria-hidden="true">)" "\n"
               R"(<p>He <b>was</b> dead</p>)" "\n"
               R"(</div></div>)"
            << "spoiler-header: Plot\nspoiler: He was dead";
        // Of the two newlines after the quoted paragraph, the first belongs to the quote's HTML
        // and the second parts the blocks.
        QTest::newRow("quote") << "<blockquote>\n<p>quoted</p>\n</blockquote>\n<p>reply</p>"
                               << "quote: \n<p>quoted</p>\n\ntext: \n<p>reply</p>";
        // The highlighting spans, classes and language attribute are dropped. The "&lt;" stays
        // escaped, or the rest of the code could be read as a tag, and the line break at the end
        // of the code is kept.
        QTest::newRow("code block")
            << R"(<div class="codehilite" data-code-language="Python"><pre><span></span><code><span class="k">if</span> a &lt; b:)" "\n"
               R"(</code></pre></div>)"
            << "text: <div><pre><code>if a &lt; b:\n</code></pre></div>";
        QTest::newRow("lists") << "<ul>\n<li>one</li>\n<li>two</li>\n</ul><ol start=\"3\"><li>x</li></ol>"
                               << "text: <ul>\n<li>one</li>\n<li>two</li>\n</ul><ol><li>x</li></ol>";
        QTest::newRow("table")
            << "<table>\n<thead>\n<tr>\n<th>A</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>1</td>\n</tr>\n</tbody>\n</table>"
            << "text: <table>\n<thead>\n<tr>\n<th>A</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>1</td>\n</tr>\n</tbody>\n</table>";
        // The source carries the formula three times: as MathML, as TeX in the annotation and as
        // laid-out HTML. The annotation is the one kept, or the reader would see the formula
        // repeated.
        QTest::newRow("katex shows its TeX")
            << R"(<p><span class="katex"><span class="katex-mathml"><math xmlns="http://www.w3.org/1998/Math/MathML">)"
               R"(<semantics><mrow><mi>x</mi></mrow><annotation encoding="application/x-tex">x^2</annotation></semantics>)"
               R"(</math></span><span class="katex-html" aria-hidden="true"><span class="base">x2</span></span></span></p>)"
            << "text: <p><code>x^2</code></p>";
        // A picture of another origin waits for a click: fetching it would
        // tell that host when the message was read.
        QTest::newRow("remote inline image waits for a click")
            << R"(<div class="message_inline_image"><a href="https://ext.example.org/cat.jpg"><img src="https://ext.example.org/cat.jpg"></a></div>)"
            << "foreign picture: https://ext.example.org/cat.jpg";
        // The relative address resolves to the organization's own origin, so the dump says
        // "picture" and not "foreign picture".
        QTest::newRow("image of the organization's own origin loads as it comes")
            << R"(<p><img src="/external_content/abc/def"></p>)"
            << "picture: https://chat.example.com/external_content/abc/def";
        // Addresses stay as written, even the bare fragment, because resolving them is left to the
        // tap. The "&amp;" inside the address must remain escaped.
        QTest::newRow("external and relative links kept for the router")
            << R"(<p><a href="https://ext.example.org/a?b=1&amp;c=2">x</a> <a href="#narrow/channel/1">y</a> <a href="mailto:a@b.c">m</a></p>)"
            << "text: <p><a href=\"https://ext.example.org/a?b=1&amp;c=2\">x</a> <a href=\"#narrow/channel/1\">y</a> "
               "<a href=\"mailto:a@b.c\">m</a></p>";
        QTest::newRow("global time") << R"(<p><time datetime="2024-01-01T10:00:00Z">Mon</time></p>)"
                                     << "text: <p>Mon</p>";
        // No content still gives one block of kind Empty, as does the markup without text in the
        // next row; an empty list of blocks is not a valid result.
        QTest::newRow("empty content") << "" << "empty";
        QTest::newRow("only markup") << "<p></p>" << "empty";
    }

    void blocks()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(convert(html), expected);
    }

    // Whatever a sender manages to put into the HTML, nothing active, local
    // or remote reaches the text engine.
    void hostileMarkupWritesNothingActive()
    {
        // Collects active tags, event attributes, CSS that fetches addresses, and links with
        // refused schemes, one of them written with a leading space and mixed case to get past a
        // plain prefix check.
        const QString html = QStringLiteral(
            "<script>alert(1)</script><style>p{background:url(https://evil.example/x)}</style>"
            "<iframe src=\"https://evil.example/frame\"></iframe>"
            "<p onclick=\"steal()\" style=\"background:url(https://evil.example/y)\" onmouseover=\"x()\">hi"
            "<a href=\"javascript:alert(2)\">js</a><a href=\" JaVaScRiPt:alert(3)\">js2</a>"
            "<a href=\"file:///etc/passwd\">local</a><a href=\"data:text/html,x\">data</a>"
            "<img src=\"https://evil.example/track.png\" onerror=\"x()\"><img src=\"file:///etc/hosts\">"
            "<object data=\"x.swf\"></object><embed src=\"x\"><svg><script>1</script></svg>"
            "<a href=\"https://ok.example/\" onclick=\"x()\" style=\"color:red\" target=\"_blank\">ok</a></p>");
        const MessageDocument document = MessageHtmlConverter::convertHtml(html, base);
        const QString all = compactText(document);
        // Compared without regard to case. "data:" carries its colon because the harmless label
        // "data" stays in the text, and evil.example is listed with its paths because the address
        // of the foreign picture is expected in the dump.
        for (const char* banned : {"script", "style", "iframe", "onclick", "onmouseover", "onerror", "javascript",
                                   "JaVaScRiPt", "file:", "data:", "evil.example/frame", "evil.example/y",
                                   "background", "object", "embed", "<img", "target", "alert", "steal"})
            QVERIFY2(!all.contains(QLatin1String(banned), Qt::CaseInsensitive), banned);
        // Refused links lose their address but keep their labels, which run together as
        // "hijsjs2localdata". The remote image splits the paragraph and waits as a foreign
        // picture, the local one leaves nothing, and the last link keeps its address alone.
        QCOMPARE(all,
                 "text: <p>hijsjs2localdata</p>\nforeign picture: https://evil.example/track.png\n"
                 "text: <p><a href=\"https://ok.example/\">ok</a></p>");
    }

    // Cuts a message at random places, so tags, attributes and entities break off in the middle,
    // and demands at least one block from whatever is left.
    void truncatedHtmlNeverCrashesNorEmpties()
    {
        const QString html = QStringLiteral(
            R"(<p>Hi <span class="user-mention" data-user-id="12">@Ann</span> <span class="emoji emoji-1f604" title="smile">:smile:</span></p>)"
            R"(<blockquote><p>quoted <a href="/user_uploads/2/ab/x/report.pdf">report.pdf</a></p></blockquote>)"
            R"(<div class="message_inline_image"><a href="/user_uploads/2/ab/x/photo.png" title="photo.png">)"
            R"(<img data-original-content-type="image/png" src="/user_uploads/thumbnail/2/ab/x/photo.png/840x560.webp"></a></div>)"
            R"(<div class="spoiler-block"><div class="spoiler-header"><p>H</p></div><div class="spoiler-content"><p>S</p></div></div>)"
            R"(<div class="codehilite"><pre><code>x &lt; y</code></pre></div>)");
        // The global generator is seeded differently on each run, so the cuts differ too. The
        // failure messages print the cut HTML, which is enough to repeat a failing case.
        auto* random = QRandomGenerator::global();
        for (int i = 0; i < 400; ++i) {
            // bounded(n) yields 0 to n - 1, so cut runs from 1 to the full length: the whole
            // message can be drawn, an empty one cannot.
            const qsizetype cut = 1 + random->bounded(int(html.size()));
            const MessageDocument document = MessageHtmlConverter::convertHtml(html.left(cut), base);
            QVERIFY2(!document.blocks.isEmpty(), qPrintable(html.left(cut)));
            if (cut > 4) // past "<p>H": some text is there to show
                QVERIFY2(document.blocks.first().kind != MessageBlock::Kind::Empty, qPrintable(html.left(cut)));
        }
    }

    // Changes one input at a time: the content under the same id, then the base under the same id
    // and content. A cache keyed by id alone would return the first paragraph for the second call.
    void cachedPerMessageAndContent()
    {
        MessageHtmlConverter converter(10);
        const MessageDocument first = converter.convert(1, QStringLiteral("<p>a</p>"), base);
        QCOMPARE(compactText(first), QStringLiteral("text: <p>a</p>"));
        QCOMPARE(compactText(converter.convert(1, QStringLiteral("<p>b</p>"), base)), QStringLiteral("text: <p>b</p>"));
        // The dump of an image shows its resolved address, so this content reveals which base was
        // used. A plain paragraph would look the same for both organizations.
        const QString upload = QStringLiteral(R"(<a href="/user_uploads/x/y.png" title="y"><img x="image/png" src=""></a>)");
        QCOMPARE(compactText(converter.convert(2, upload, base)),
                 QStringLiteral("image: https://chat.example.com/user_uploads/x/y.png"));
        // Another organization: the same message id and content resolve anew.
        QCOMPARE(compactText(converter.convert(2, upload, QStringLiteral("http://other.test"))),
                 QStringLiteral("image: http://other.test/user_uploads/x/y.png"));
    }
};

// Runs with a QCoreApplication, without a window system, so the converter must not come to need
// fonts or other GUI classes.
QTEST_GUILESS_MAIN(TstMessageHtmlConverter)
#include "tst_message_html_converter.moc"
