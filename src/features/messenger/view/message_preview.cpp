/*
 * Parses a message's HTML with Gumbo and writes its first line as styled text. styledText()
 * answers from the cache or calls convert(), which lets PreviewBuilder walk the body and feed
 * LineWriter. The builder decides what each node contributes; the writer handles blanks, escaping
 * and the end of the line, and its done() stops the walk early. String views point into the parse
 * tree, so what is kept is copied into QStrings before the tree is destroyed.
 */
#include "features/messenger/view/message_preview.h"

#include "core/widgets/emoji/emoji_code.h"
#include "core/widgets/emoji/emoji_image_provider.h"
#include "core/widgets/emoji/unicode_emoji_element.h"

#include <gumbo.h>

#include <QHash>
#include <string_view>

namespace {

using std::string_view;

// The node must be an element: this reads the element member of Gumbo's union without checking the
// type, and i must be below the child count.
const GumboNode* child(const GumboNode& node, unsigned i)
{
    return static_cast<const GumboNode*>(node.v.element.children.data[i]);
}

bool isElement(const GumboNode* node)
{
    return node && node->type == GUMBO_NODE_ELEMENT;
}

// A missing attribute and an empty one both give an empty view. The view is valid only as long as
// the parse tree.
string_view attribute(const GumboElement& element, const char* name)
{
    const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
    return found ? string_view(found->value) : string_view();
}

QString toQString(string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Calls visit with one class at a time and stops at the first that returns true. For " a  b" it
// passes "a", then "b".
template <typename Visit>
bool anyClass(const GumboElement& element, Visit visit)
{
    string_view classes = attribute(element, "class");
    constexpr const char* blanks = " \t\n\r\f";
    while (!classes.empty()) {
        const size_t start = classes.find_first_not_of(blanks);
        if (start == string_view::npos)
            return false;
        classes.remove_prefix(start);
        const size_t end = classes.find_first_of(blanks);
        // With no blank after the class, end is npos and substr takes the rest, so the last class
        // is visited before the loop is left.
        if (visit(classes.substr(0, end)))
            return true;
        if (end == string_view::npos)
            return false;
        classes.remove_prefix(end);
    }
    return false;
}

bool hasClass(const GumboElement& element, string_view name)
{
    return anyClass(element, [name](string_view c) { return c == name; });
}

// The server marks an upload's thumbnail with the full-size content type.
bool isPreviewedImage(const GumboElement& element)
{
    // Only the values are compared, whatever the attribute is called.
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const string_view value = static_cast<const GumboAttribute*>(element.attributes.data[i])->value;
        if (value == "image/png" || value == "image/jpeg")
            return true;
    }
    return false;
}

// Depth first, counting the node itself as well as its descendants.
bool containsPreviewedImage(const GumboNode& node)
{
    if (!isElement(&node))
        return false;
    if (isPreviewedImage(node.v.element))
        return true;
    for (unsigned i = 0; i < node.v.element.children.length; ++i) {
        if (containsPreviewedImage(*child(node, i)))
            return true;
    }
    return false;
}

// Joins the text below a node in document order, blanks included. Gumbo has already decoded the
// entities, so the result must be escaped again before it enters the markup.
void appendText(const GumboNode& node, std::string& out)
{
    if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE || node.type == GUMBO_NODE_CDATA) {
        out += node.v.text.text;
        return;
    }
    if (!isElement(&node))
        return;
    for (unsigned i = 0; i < node.v.element.children.length; ++i)
        appendText(*child(node, i), out);
}

QString textOf(const GumboNode& node)
{
    std::string out;
    appendText(node, out);
    return QString::fromStdString(out);
}

// Elements skipped together with all their content. visitElement() asks this only after its image,
// emoji, mention and formula checks, so an img with an "image/png" attribute value still writes
// "Image".
bool isDropped(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
        return true;
    default:
        return false;
    }
}

// Elements that end the line both before and after their content: "a<p>b</p>" gives "a", and
// "<p>a</p><p>b</p>" gives "a" too.
bool isBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_HR:
        return true;
    default:
        return false;
    }
}

// Collects the first line: text with blanks collapsed, ended by the first
// block end, line break or code line break once it holds something, or by
// more characters than the widest row shows: each row lays its line out
// whole before it elides it, and a long paragraph would cost that each time.
class LineWriter {
public:
    // A threshold, not a hard cut: it is tested after each write, and a word or name goes in
    // whole. After 399 characters a name of 10 still fits and the count ends at 409.
    static constexpr qsizetype maxCharacters = 400;

    LineWriter(const QColor& mentionColor, PreviewEmoji emoji)
        : m_mentionColor(mentionColor.name(QColor::HexRgb)), m_emojiPictures(emoji == PreviewEmoji::pictures)
    {
    }

    bool done() const { return m_done; }
    bool hasText() const { return m_hasText; }

    void text(const QString& text, bool preformatted)
    {
        for (const QChar c : text) {
            if (m_done)
                return;
            // Tested before isSpace(), which is also true for a newline and would turn the break
            // into a blank.
            if (preformatted && c == QLatin1Char('\n')) {
                endLine();
            } else if (c.isSpace()) {
                // A blank is only remembered here, and only after some text, so leading and
                // trailing blanks are never written and runs shrink to one: "  a \n b" gives "a b"
                // outside preformatted text.
                m_pendingSpace = m_hasText;
            } else {
                writeSpace();
                m_out += escaped(c);
                wrote(1);
            }
        }
    }
    // Writes a whole string, escaped in one go; unlike text(), it leaves blanks inside the string
    // as they are.
    void word(const QString& text)
    {
        if (text.isEmpty())
            return;
        writeSpace();
        m_out += text.toHtmlEscaped();
        wrote(text.size());
    }
    void emoji(const UnicodeEmojiDisplay& display)
    {
        writeSpace();
        const QString character = emojiCharacter(display.emojiCode);
        // A code that names no character shows the replacement character.
        if (m_emojiPictures && character != QChar(QChar::ReplacementCharacter)) {
            m_out += QStringLiteral("<img src=\"image://%1/%2\" width=\"%3\" height=\"%3\" align=\"middle\">")
                         .arg(QLatin1String(EmojiImageProvider::providerId), display.emojiCode.trimmed().toLower())
                         .arg(MessagePreview::emojiSide);
        } else {
            m_out += character;
        }
        // Recorded whether it was written as a character or as a picture, and counted as one
        // character either way.
        m_emoji.append(display);
        wrote(1);
    }
    void mention(const QString& name)
    {
        // A name of blanks only writes nothing, so it neither starts the line nor uses up the
        // pending blank.
        const QString shown = name.simplified();
        if (shown.isEmpty())
            return;
        writeSpace();
        // Both values go through a single arg() call, which replaces the markers in one pass, so a
        // name that contains "%1" stays plain text.
        m_out += QStringLiteral("<font color=\"%1\"><b>%2</b></font>").arg(m_mentionColor, shown.toHtmlEscaped());
        wrote(shown.size());
    }
    // Does nothing while the line is empty, so empty blocks and leading breaks are passed over:
    // "<p></p><p>Hi</p>" gives "Hi".
    void endLine() { m_done = m_done || m_hasText; }

    MessagePreviewText finish() { return {m_out, m_emoji}; }

private:
    static QString escaped(QChar c)
    {
        switch (c.unicode()) {
        case '<': return QStringLiteral("&lt;");
        case '>': return QStringLiteral("&gt;");
        case '&': return QStringLiteral("&amp;");
        case '"': return QStringLiteral("&quot;");
        default: return QString(c);
        }
    }
    // Call after the output was appended. The limit is tested here, which also covers a blank just
    // counted by writeSpace(): 398 characters, a blank and one letter make 400 and end the line.
    void wrote(qsizetype characters)
    {
        m_hasText = true;
        m_characters += characters;
        m_done = m_done || m_characters >= maxCharacters;
    }
    // Must run before anything visible is appended, or the remembered blank would land behind it
    // or get lost.
    void writeSpace()
    {
        if (m_pendingSpace && m_hasText) {
            m_out += QLatin1Char(' ');
            ++m_characters;
        }
        m_pendingSpace = false;
    }

    // In the form #rrggbb, without the alpha channel, ready for the font tag.
    QString m_mentionColor;
    bool m_emojiPictures;
    QString m_out;
    QList<UnicodeEmojiDisplay> m_emoji;
    // Counts what is shown, in QChar units; tags and the extra length of escapes are left out.
    qsizetype m_characters = 0;
    bool m_pendingSpace = false;
    bool m_hasText = false;
    // Once set it stays set, since each assignment keeps the old value.
    bool m_done = false;
};

// Turns parse tree nodes into writer calls. The preformatted flag is handed down as an argument,
// so it ends by itself when the walk leaves the pre element. The writer is held by reference and
// must outlive the builder.
class PreviewBuilder {
public:
    explicit PreviewBuilder(LineWriter& writer) : m_writer(writer) {}

    void visitChildren(const GumboNode& node, bool preformatted)
    {
        const unsigned count = node.v.element.children.length;
        for (unsigned i = 0; i < count && !m_writer.done(); ++i) {
            const GumboNode& next = *child(node, i);
            // Checked here and not in visit(), because the answer depends on the siblings that
            // follow.
            if (isUploadNameParagraph(node, i))
                continue;
            visit(next, preformatted);
        }
    }

private:
    void visit(const GumboNode& node, bool preformatted)
    {
        switch (node.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            m_writer.text(QString::fromUtf8(node.v.text.text), preformatted);
            return;
        case GUMBO_NODE_ELEMENT:
            visitElement(node, preformatted);
            return;
        default:
            return;
        }
    }

    // The order of the checks matters. Images, emoji, mentions and formulas come first, because
    // each replaces its element's whole content; the dropped tags follow, and only what remains is
    // treated as a block, a link or a plain container.
    void visitElement(const GumboNode& node, bool preformatted)
    {
        const GumboElement& element = node.v.element;
        if (isPreviewedImage(element)) {
            m_writer.word(QStringLiteral("Image"));
            return;
        }
        if (emoji(node) || mention(node) || katex(node))
            return;
        // Spoiler text is left out of the preview altogether.
        if (isDropped(element.tag) || hasClass(element, "spoiler-content"))
            return;
        if (element.tag == GUMBO_TAG_BR) {
            m_writer.endLine();
            return;
        }
        const bool block = isBlock(element.tag);
        // Text that stands before the block is a line of its own. If it ended the line,
        // visitChildren() below finds the writer done and writes nothing.
        if (block)
            m_writer.endLine();
        // A link with text is walked like other elements. One without text writes its title,
        // unless it holds a PNG or JPEG image, which the walk then writes as "Image".
        if (element.tag == GUMBO_TAG_A && !containsPreviewedImage(node) && textOf(node).trimmed().isEmpty()) {
            // A link around a picture shows its name.
            m_writer.word(toQString(attribute(element, "title")).simplified());
        } else {
            visitChildren(node, preformatted || element.tag == GUMBO_TAG_PRE);
        }
        if (block)
            m_writer.endLine();
    }

    bool emoji(const GumboNode& node)
    {
        const std::optional<UnicodeEmojiDisplay> display = unicodeEmojiOf(node.v.element);
        if (display)
            m_writer.emoji(*display);
        // True tells visitElement() that the element is finished and its children must not be
        // walked.
        return display.has_value();
    }

    bool mention(const GumboNode& node)
    {
        const GumboElement& element = node.v.element;
        if (!hasClass(element, "user-mention"))
            return false;
        // Only the first child supplies the name. An element without children writes nothing but
        // still counts as handled.
        m_writer.mention(element.children.length > 0 ? textOf(*child(node, 0)) : QString());
        return true;
    }

    // Formulas show their TeX source.
    bool katex(const GumboNode& node)
    {
        if (!hasClass(node.v.element, "katex"))
            return false;
        // Without an annotation the formula writes nothing, and true is still returned so that its
        // rendered parts do not end up in the line. Newlines in the source become blanks, as the
        // text is not passed as preformatted.
        if (const GumboNode* annotation = findTex(node))
            m_writer.text(textOf(*annotation), false);
        return true;
    }

    // The formula's annotation that carries its TeX.
    static const GumboNode* findTex(const GumboNode& node)
    {
        // Searches depth first and returns the first match in document order. The pointer belongs
        // to the parse tree.
        for (unsigned i = 0; i < node.v.element.children.length; ++i) {
            const GumboNode* next = child(node, i);
            if (!isElement(next))
                continue;
            if (attribute(next->v.element, "encoding") == "application/x-tex")
                return next;
            if (const GumboNode* found = findTex(*next))
                return found;
        }
        return nullptr;
    }

    // An upload is written as a paragraph of links to it followed by its
    // inline preview; when that preview is a PNG or JPEG image the two are
    // one attachment, and its line is the image's.
    static bool isUploadNameParagraph(const GumboNode& parent, unsigned index)
    {
        const GumboNode* node = child(parent, index);
        if (!isElement(node) || node->v.element.tag != GUMBO_TAG_P || !onlyUploadLinks(*node))
            return false;
        // The first sibling that is not whitespace decides. A paragraph linking to
        // /user_uploads/x.png, then a message_inline_image element holding an "image/png" value,
        // gives "Image"; without that value the paragraph stays and the line is the link's text.
        for (unsigned i = index + 1; i < parent.v.element.children.length; ++i) {
            const GumboNode* next = child(parent, i);
            if (next->type == GUMBO_NODE_WHITESPACE)
                continue;
            return isElement(next) && hasClass(next->v.element, "message_inline_image") && containsPreviewedImage(*next);
        }
        return false;
    }

    // True only if there is at least one link and nothing else but whitespace nodes. Any words
    // beside the link make the paragraph ordinary text, which must not be skipped.
    static bool onlyUploadLinks(const GumboNode& paragraph)
    {
        bool any = false;
        for (unsigned i = 0; i < paragraph.v.element.children.length; ++i) {
            const GumboNode* node = child(paragraph, i);
            if (node->type == GUMBO_NODE_WHITESPACE)
                continue;
            if (!isElement(node) || node->v.element.tag != GUMBO_TAG_A
                || attribute(node->v.element, "href").find("/user_uploads/") == string_view::npos)
                return false;
            any = true;
        }
        return any;
    }

    LineWriter& m_writer;
};

// Looks only at the direct children of the root, the html element, where Gumbo puts the body.
const GumboNode* findBody(const GumboNode& root)
{
    for (unsigned i = 0; i < root.v.element.children.length; ++i) {
        const GumboNode* node = child(root, i);
        if (isElement(node) && node->v.element.tag == GUMBO_TAG_BODY)
            return node;
    }
    return nullptr;
}

} // namespace

// Entries are inserted at the default cost of 1, so cacheSize is a number of messages.
MessagePreview::MessagePreview(int cacheSize, PreviewEmoji emoji) : m_cache(cacheSize), m_emoji(emoji) {}

PreviewEmoji MessagePreview::platformEmoji()
{
    return EmojiImageProvider::picturesPay() ? PreviewEmoji::pictures : PreviewEmoji::characters;
}

QString MessagePreview::styledText(qint64 messageId, const QString& html, const QColor& mentionColor)
{
    // The hash and the length stand in for the HTML, so the cache need not keep a copy of it. An
    // edited message or a new mention colour fails the comparison, and the insert below replaces
    // the entry under the same id.
    const size_t hash = qHash(html);
    const QRgb color = mentionColor.rgba();
    if (const Cached* cached = m_cache.object(messageId);
        cached && cached->contentHash == hash && cached->contentSize == html.size() && cached->color == color)
        return cached->styledText;
    QString text = convert(html, mentionColor, m_emoji).styledText;
    // The cache owns the entry and may delete it at once, for instance with a size of 0, so the
    // local text is returned instead of the entry's.
    m_cache.insert(messageId, new Cached{hash, html.size(), color, text});
    return text;
}

MessagePreviewText MessagePreview::convert(const QString& html, const QColor& mentionColor, PreviewEmoji emoji)
{
    LineWriter writer(mentionColor, emoji);
    if (html.trimmed().isEmpty())
        return writer.finish();
    // Kept in a local variable because Gumbo's output holds pointers into the source buffer, which
    // must live until the output is destroyed.
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return writer.finish();
    if (const GumboNode* body = findBody(*output->root)) {
        PreviewBuilder builder(writer);
        builder.visitChildren(*body, false);
    }
    // Comes after the walk, since the nodes die here; the writer holds only its own copies.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return writer.finish();
}
