/*
 * Parses a message's HTML with Gumbo and walks the body depth first, sending inline content to a
 * rich text writer and cutting it off into a block when something must stand alone. Each element
 * is offered to a chain of recognizers; one that none claims falls back to the tag whitelist and
 * its children. The walk shares the pending text, the quote depth and the header awaiting its
 * quote, so pending text must be flushed before a block is appended. A last pass removes file
 * tiles doubled by previews, and a cache keyed by message id stands in front of it all.
 */
#include "core/widgets/message/message_html_converter.h"

#include "core/config/app_constants.h"
#include "core/http_adapters/base_url.h"
#include "core/utils/file_names.h"
#include "core/utils/links.h"
#include "core/utils/origin_policy.h"
#include "core/widgets/emoji/emoji_code.h"
#include "core/widgets/emoji/unicode_emoji_element.h"
#include "core/widgets/message/link_router.h"
#include "core/widgets/message/message_image_url.h"
#include "core/widgets/message/rich_text_writer.h"

#include <gumbo.h>

#include <QSet>
#include <QStringList>
#include <QUrl>
#include <array>
#include <string_view>
#include <utility>

namespace {

using std::string_view;

// Compared with whole attribute values, whatever the attribute is called.
constexpr std::array uploadImageTypes{string_view("image/png"), string_view("image/jpeg"), string_view("image/gif"),
                                      string_view("image/webp")};
// Written without the dot and matched exactly against what extractFileExtension() returns.
const QStringList videoExtensions{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                  QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("avi"),
                                  QStringLiteral("3gp"), QStringLiteral("3g2"), QStringLiteral("ts"),
                                  QStringLiteral("m2ts")};

// The view points into the parse tree and is valid only until the tree is destroyed. A missing
// attribute and an empty one both give an empty view; hasAttribute() tells them apart.
string_view attribute(const GumboElement& element, const char* name)
{
    const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
    return found ? string_view(found->value) : string_view();
}

bool hasAttribute(const GumboElement& element, const char* name)
{
    return gumbo_get_attribute(&element.attributes, name) != nullptr;
}

QString toQString(string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Splits the class attribute at HTML whitespace and stops at the first name for which visit
// returns true, which is also the result. For "  user-mention silent" the leading blanks are cut,
// "user-mention" is visited, and the next round starts at the blank before "silent". The last name
// has no separator after it: end is npos, substr() takes the rest and the loop ends.
template <typename Visit>
bool forEachClass(const GumboElement& element, Visit visit)
{
    string_view classes = attribute(element, "class");
    while (!classes.empty()) {
        const size_t start = classes.find_first_not_of(" \t\n\r\f");
        if (start == string_view::npos)
            break;
        classes.remove_prefix(start);
        const size_t end = classes.find_first_of(" \t\n\r\f");
        const string_view name = classes.substr(0, end);
        if (visit(name))
            return true;
        if (end == string_view::npos)
            break;
        classes.remove_prefix(end);
    }
    return false;
}

// Compares whole names, so "emoji" does not match a class such as "emoji-large".
bool hasClass(const GumboElement& element, string_view name)
{
    return forEachClass(element, [name](string_view c) { return c == name; });
}

// Collects text depth first with all markup gone. Only br leaves a trace, as a newline: "a<br>b"
// gives "a\nb", while two neighbouring paragraphs run together. Comments add nothing.
void appendText(const GumboNode& node, std::string& out)
{
    switch (node.type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        out += node.v.text.text;
        return;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        if (node.v.element.tag == GUMBO_TAG_BR) {
            out += '\n';
            return;
        }
        for (unsigned i = 0; i < node.v.element.children.length; ++i)
            appendText(*static_cast<const GumboNode*>(node.v.element.children.data[i]), out);
        return;
    default:
        return;
    }
}

std::string textOf(const GumboNode& node)
{
    std::string out;
    appendText(node, out);
    return out;
}

// The tags written as they are; everything else keeps only its content or,
// for the tags below, is dropped with it.
const char* writtenTag(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: return "p";
    case GUMBO_TAG_DIV: return "div";
    case GUMBO_TAG_STRONG: return "strong";
    case GUMBO_TAG_B: return "b";
    case GUMBO_TAG_EM: return "em";
    case GUMBO_TAG_I: return "i";
    case GUMBO_TAG_DEL: return "del";
    case GUMBO_TAG_S: return "s";
    // Renamed rather than copied: strike is written as s here, and kbd as code below.
    case GUMBO_TAG_STRIKE: return "s";
    case GUMBO_TAG_U: return "u";
    case GUMBO_TAG_CODE: return "code";
    case GUMBO_TAG_KBD: return "code";
    case GUMBO_TAG_PRE: return "pre";
    case GUMBO_TAG_BLOCKQUOTE: return "blockquote";
    case GUMBO_TAG_UL: return "ul";
    case GUMBO_TAG_OL: return "ol";
    case GUMBO_TAG_LI: return "li";
    case GUMBO_TAG_H1: return "h1";
    case GUMBO_TAG_H2: return "h2";
    case GUMBO_TAG_H3: return "h3";
    case GUMBO_TAG_H4: return "h4";
    case GUMBO_TAG_H5: return "h5";
    case GUMBO_TAG_H6: return "h6";
    case GUMBO_TAG_TABLE: return "table";
    case GUMBO_TAG_THEAD: return "thead";
    case GUMBO_TAG_TBODY: return "tbody";
    case GUMBO_TAG_TFOOT: return "tfoot";
    case GUMBO_TAG_TR: return "tr";
    case GUMBO_TAG_TH: return "th";
    case GUMBO_TAG_TD: return "td";
    case GUMBO_TAG_SUB: return "sub";
    case GUMBO_TAG_SUP: return "sup";
    case GUMBO_TAG_SMALL: return "small";
    // Null only means that no tag is written; visitElement() still visits the children, so their
    // text stays.
    default: return nullptr;
    }
}

// Asked only after the recognizers that may claim an element whatever its tag. The TeX of a
// formula sits inside a math element and survives because katex() claims the enclosing element
// before the walk gets down to it.
bool isDroppedWithContent(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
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
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_IMAGE:
        return true;
    default:
        return false;
    }
}

// Builds one document: call visitChildren() on the body, then finish() once, which moves the
// result out and leaves the builder spent. Throughout the walk m_document holds the finished
// blocks in reading order and m_writer the text that comes after them.
class BlockBuilder {
public:
    explicit BlockBuilder(const QString& baseUrl) : m_baseUrl(baseUrl) {}

    // Reads the element member of the node's union, so the node must be an element or a template,
    // never a text node.
    void visitChildren(const GumboNode& node)
    {
        const GumboVector& children = node.v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            visit(*static_cast<const GumboNode*>(children.data[i]));
    }

    MessageDocument finish()
    {
        // Text after the last standalone block is still in the writer and would be lost without
        // this flush. The tiles are dropped afterwards because that step needs the complete list
        // of blocks.
        flush();
        dropTilesOfShownImages();
        return std::move(m_document);
    }

private:
    // Comments and template nodes end here without output, unlike in appendText(), which does
    // descend into templates.
    void visit(const GumboNode& node)
    {
        switch (node.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            m_writer.text(node.v.text.text);
            return;
        case GUMBO_NODE_ELEMENT:
            visitElement(node);
            return;
        default:
            return;
        }
    }

    void visitElement(const GumboNode& node)
    {
        const GumboElement& element = node.v.element;
        // The first recognizer to return true owns the element and its whole subtree, so the order
        // matters. Uploaded images come before image(), which would otherwise take them for
        // ordinary pictures without size or upload mark, and uploaded files come before link(),
        // which would leave them as inline links.
        if (uploadedImage(node) || uploadedFile(node) || emoji(element) || userMention(node) || spoilerHeader(node)
            || spoilerContent(node) || katex(node) || image(node))
            return;
        if (isDroppedWithContent(element.tag))
            return;
        if (quoteHeader(node) || quote(node))
            return;
        switch (element.tag) {
        case GUMBO_TAG_BR:
            m_writer.empty("br");
            return;
        case GUMBO_TAG_HR:
            m_writer.empty("hr");
            return;
        case GUMBO_TAG_A:
            link(node);
            return;
        default:
            break;
        }
        // close() takes no tag name, so it must run exactly when open() did; an extra call would
        // end the tag of an enclosing element. The children are visited in either case.
        const char* tag = writtenTag(element.tag);
        if (tag)
            m_writer.open(tag);
        visitChildren(node);
        if (tag)
            m_writer.close();
    }

    // The server marks an upload's thumbnail with the full-size content type.
    bool uploadedImage(const GumboNode& node)
    {
        // The scan looks at values only and stops at the first that equals one of the image types.
        const GumboVector& attributes = node.v.element.attributes;
        bool marked = false;
        for (unsigned i = 0; i < attributes.length && !marked; ++i) {
            const string_view value = static_cast<const GumboAttribute*>(attributes.data[i])->value;
            marked = std::find(uploadImageTypes.begin(), uploadImageTypes.end(), value) != uploadImageTypes.end();
        }
        if (!marked)
            return false;
        // The full-size address is the href of the link directly around the thumbnail, so only the
        // immediate parent is consulted.
        const GumboNode* parent = node.parent;
        std::optional<QString> full;
        if (parent && parent->type == GUMBO_NODE_ELEMENT)
            full = buildImageUrl(toQString(attribute(parent->v.element, "href")), m_baseUrl);
        // The element is claimed even without a usable full-size address and becomes an Empty
        // block; returning false would pass it on to image() as an ordinary picture.
        if (!full) {
            addBlock(MessageBlock{});
            return true;
        }
        const QString source = toQString(attribute(node.v.element, "src"));
        MessageBlock block;
        block.kind = MessageBlock::Kind::Image;
        block.isUpload = true;
        block.imageUrl = *full;
        // If the thumbnail's own address cannot be built, the full image is shown in its place.
        block.thumbnailUrl = buildImageUrl(source, m_baseUrl).value_or(*full);
        // Judged by the thumbnail, since that is the address fetched to show the message, not by
        // the full-size one.
        block.isForeign = !isSameOrigin(QUrl(block.thumbnailUrl), QUrl(m_baseUrl));
        // The size comes from the src as written, before it is resolved. Fractions are cut off by
        // the conversion to int, and without a size both fields stay unset.
        if (const std::optional<QSizeF> size = extractDimensionsFromUrl(source)) {
            block.width = int(size->width());
            block.height = int(size->height());
        }
        addBlock(std::move(block));
        return true;
    }

    bool uploadedFile(const GumboNode& node)
    {
        const GumboElement& element = node.v.element;
        // A link with a title is not taken as a file. The walk then goes on into its children,
        // where a preview image can be found by uploadedImage().
        if (!hasAttribute(element, "href") || hasAttribute(element, "title"))
            return false;
        bool mentionsUploads = false;
        for (unsigned i = 0; i < element.attributes.length && !mentionsUploads; ++i) {
            const string_view value = static_cast<const GumboAttribute*>(element.attributes.data[i])->value;
            mentionsUploads = value.find("/user_uploads/") != string_view::npos;
        }
        if (!mentionsUploads)
            return false;
        MessageBlock block;
        block.href = toQString(attribute(element, "href"));
        block.text = toQString(textOf(node)).trimmed();
        if (block.text.isEmpty() && element.children.length == 0)
            block.text = QStringLiteral("File");
        std::optional<QString> extension;
        // A failure to read the extension must not abort the whole message; it counts as having
        // none. So "mp4" makes a Video, while "pdf", no extension or an exception makes a
        // FileTile.
        try {
            extension = extractFileExtension(block.href);
        } catch (const std::exception&) {
            extension.reset();
        }
        block.kind = extension && videoExtensions.contains(*extension) ? MessageBlock::Kind::Video
                                                                       : MessageBlock::Kind::FileTile;
        addBlock(std::move(block));
        return true;
    }

    // The character joins the running text instead of becoming a block, so it keeps its place in
    // the sentence.
    bool emoji(const GumboElement& element)
    {
        const std::optional<UnicodeEmojiDisplay> display = unicodeEmojiOf(element);
        if (display)
            m_writer.text(emojiCharacter(display->emojiCode).toUtf8().toStdString());
        return display.has_value();
    }

    bool userMention(const GumboNode& node)
    {
        const GumboElement& element = node.v.element;
        if (!hasClass(element, "user-mention"))
            return false;
        std::string label;
        // Only the first child supplies the label; further children are ignored.
        if (element.children.length > 0)
            label = textOf(*static_cast<const GumboNode*>(element.children.data[0]));
        // Stays empty for a channel wildcard and for an id that is missing or not a number: "*"
        // makes toLongLong() clear ok. The mention is then written with its label but without a
        // user.
        std::optional<qint64> userId;
        if (!hasClass(element, "channel-wildcard-mention")) {
            bool ok = false;
            const qint64 id = toQString(attribute(element, "data-user-id")).toLongLong(&ok);
            if (ok)
                userId = id;
        }
        m_writer.mention(label, userId);
        return true;
    }

    bool spoilerHeader(const GumboNode& node)
    {
        if (!hasClass(node.v.element, "spoiler-header"))
            return false;
        QString text = toQString(textOf(node));
        // Line breaks are removed, not replaced by blanks, to keep the header on one line:
        // "a<br>b" becomes "ab".
        text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        addBlock({.kind = MessageBlock::Kind::SpoilerHeader, .text = text});
        return true;
    }

    bool spoilerContent(const GumboNode& node)
    {
        if (!hasClass(node.v.element, "spoiler-content"))
            return false;
        // Unlike the header, the content keeps its inner line breaks and loses only blanks at both
        // ends. Markup inside is flattened to text.
        addBlock({.kind = MessageBlock::Kind::Spoiler, .text = toQString(textOf(node)).trimmed()});
        return true;
    }

    // Formulas show their TeX source.
    bool katex(const GumboNode& node)
    {
        if (!hasClass(node.v.element, "katex"))
            return false;
        if (const GumboNode* annotation = texAnnotation(node))
            m_writer.code(textOf(*annotation));
        // Claimed even when no TeX is found. Otherwise the walk would enter the formula and write
        // the pieces of its visual rendering as loose text.
        return true;
    }

    // The parser has no tag of its own for MathML's "annotation".
    static bool isAnnotation(const GumboElement& element)
    {
        // For unknown tags Gumbo keeps the original start tag as a pointer into the parsed buffer,
        // so that buffer must still be alive here.
        if (element.tag != GUMBO_TAG_UNKNOWN || !element.original_tag.data)
            return false;
        const string_view raw(element.original_tag.data, element.original_tag.length);
        constexpr string_view opening = "<annotation";
        // The opening has 11 characters, so at least 12 are required; this keeps the read of the
        // following character below within range.
        if (raw.size() <= opening.size())
            return false;
        for (size_t i = 0; i < opening.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(raw[i])) != opening[i])
                return false;
        }
        // The character after the name must end it, or "<annotation-xml" would match too.
        const char next = raw[opening.size()];
        return next == ' ' || next == '>' || next == '\t' || next == '\n' || next == '/';
    }

    // Searches depth first and returns the first match, or null. The encoding must match exactly,
    // so annotations in other formats are passed over.
    static const GumboNode* texAnnotation(const GumboNode& node)
    {
        if (node.type != GUMBO_NODE_ELEMENT)
            return nullptr;
        const GumboElement& element = node.v.element;
        if (isAnnotation(element) && attribute(element, "encoding") == "application/x-tex")
            return &node;
        for (unsigned i = 0; i < element.children.length; ++i) {
            if (const GumboNode* found = texAnnotation(*static_cast<const GumboNode*>(element.children.data[i])))
                return found;
        }
        return nullptr;
    }

    // Custom emoji of the organization load through the authorized images;
    // other emoji pictures show their name; any other picture is a block of
    // its own, fetched without credentials unless it is an upload.
    bool image(const GumboNode& node)
    {
        const GumboElement& element = node.v.element;
        if (element.tag != GUMBO_TAG_IMG)
            return false;
        const QString source = toQString(attribute(element, "src"));
        // A relative src is resolved against the organization's base URL before its scheme and
        // origin are judged.
        const std::optional<QUrl> url = OriginPolicy::resolveUri(source, m_baseUrl);
        const bool webImage = url && OriginPolicy::isHttpScheme(*url);
        if (hasClass(element, "emoji")) {
            // Only an emoji from the organization's own origin becomes an inline image. One from
            // elsewhere is written by name, so showing the message fetches nothing from that host.
            if (webImage && isSameOrigin(*url, QUrl(m_baseUrl))) {
                // The complete URL has to travel as a single piece of the image id, so it is
                // encoded a second time: "/a%20b.png" becomes "%2Fa%2520b.png".
                m_writer.inlineImage(QStringLiteral("image://authorized/")
                                         + QString::fromLatin1(QUrl::toPercentEncoding(url->toString(QUrl::FullyEncoded))),
                                     MessageHtmlConverter::inlineEmojiSize);
            } else {
                m_writer.text(emojiName(element).toUtf8().toStdString());
            }
            return true;
        }
        // Pictures with other schemes, such as data:, or with an unusable src are claimed and
        // leave nothing behind.
        if (!webImage)
            return true;
        MessageBlock block;
        block.kind = MessageBlock::Kind::Image;
        block.imageUrl = url->toString(QUrl::FullyEncoded);
        // There is no separate thumbnail here, so the same address is both shown and opened, and
        // the size stays unset.
        block.thumbnailUrl = block.imageUrl;
        block.isForeign = !isSameOrigin(*url, QUrl(m_baseUrl));
        addBlock(std::move(block));
        return true;
    }

    // A title "party parrot" gives ":party_parrot:". Without a title the alt text is used
    // unchanged, with no colons added.
    static QString emojiName(const GumboElement& element)
    {
        const string_view title = attribute(element, "title");
        if (!title.empty())
            return QLatin1Char(':') + toQString(title).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char(':');
        return toQString(attribute(element, "alt"));
    }

    // Links keep their target for the link router when it leads somewhere a
    // tap may go (web, mail, phone); other links keep only their text. A
    // link whose text names another address than its target is marked, so
    // a tap asks before it opens.
    void link(const GumboNode& node)
    {
        const QString href = toQString(attribute(node.v.element, "href")).trimmed();
        const std::optional<QUrl> url = parseUrlWithBase(href, m_baseUrl);
        const bool keep = url && isAllowedUrlScheme(*url);
        if (keep) {
            // The target is written as the message has it, not as resolved: a relative link stays
            // relative, and LinkRouter::decide() takes the base URL to resolve it. The parsed url
            // serves only for the checks.
            std::string target = href.toUtf8().toStdString();
            // The organization's own uploads are downloaded, never opened:
            // their file names are no question.
            if (LinkRouter::decide(href, m_baseUrl).kind == LinkRouter::Decision::Kind::Launch
                && linkTextNamesOtherAddress(toQString(textOf(node)), *url))
                target.insert(0, RichTextWriter::askFirstLinkPrefix);
            m_writer.open("a", target);
        }
        visitChildren(node);
        if (keep)
            m_writer.close();
    }

    // Whitespace and comments between the two elements are skipped, but real text ends the search.
    // So a paragraph followed by a newline and a blockquote finds the quote, while one followed by
    // loose words gets null.
    static const GumboNode* nextElementSibling(const GumboNode& node)
    {
        const GumboNode* parent = node.parent;
        if (!parent || parent->type != GUMBO_NODE_ELEMENT)
            return nullptr;
        const GumboVector& siblings = parent->v.element.children;
        for (unsigned i = node.index_within_parent + 1; i < siblings.length; ++i) {
            const GumboNode* sibling = static_cast<const GumboNode*>(siblings.data[i]);
            if (sibling->type == GUMBO_NODE_ELEMENT)
                return sibling;
            if (sibling->type == GUMBO_NODE_TEXT)
                return nullptr;
        }
        return nullptr;
    }

    // Looks at the node itself and at every depth below it, so a mention wrapped in bold text
    // counts.
    static bool holdsMention(const GumboNode& node)
    {
        if (node.type != GUMBO_NODE_ELEMENT)
            return false;
        if (hasClass(node.v.element, "user-mention"))
            return true;
        for (unsigned i = 0; i < node.v.element.children.length; ++i) {
            if (holdsMention(*static_cast<const GumboNode*>(node.v.element.children.data[i])))
                return true;
        }
        return false;
    }

    // A paragraph that is one mention and nothing else.
    static bool isMentionAlone(const GumboNode& node)
    {
        // Only direct children are considered, and whitespace nodes are ignored. Any other text,
        // or a mention inside another tag, gives false, and so do two mentions, because the count
        // must be exactly one.
        const GumboVector& children = node.v.element.children;
        int mentions = 0;
        for (unsigned i = 0; i < children.length; ++i) {
            const GumboNode* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_WHITESPACE)
                continue;
            if (child->type != GUMBO_NODE_ELEMENT || !hasClass(child->v.element, "user-mention"))
                return false;
            ++mentions;
        }
        return mentions == 1;
    }

    // The line a reply puts before its quote ("@_**X|id** wrote:", or the
    // name alone): a paragraph naming a user, ending in a colon or being
    // the name only, right before a quote. It is kept for the quote, to be
    // drawn inside it.
    bool quoteHeader(const GumboNode& node)
    {
        // Inside a quote this does nothing: nested quotes stay in the outer quote's text, and so
        // must the lines that introduce them.
        if (node.v.element.tag != GUMBO_TAG_P || m_quoteDepth > 0)
            return false;
        const GumboNode* next = nextElementSibling(node);
        if (!next || next->v.element.tag != GUMBO_TAG_BLOCKQUOTE)
            return false;
        // "X wrote:" qualifies when X is a mention; "See this:" does not, since it names nobody. A
        // mention without a colon still passes through isMentionAlone().
        const bool introduces = toQString(textOf(node)).trimmed().endsWith(QLatin1Char(':')) && holdsMention(node);
        if (!introduces && !isMentionAlone(node))
            return false;
        // Earlier text must leave the writer first, or it would end up in the header. The children
        // are then written without the surrounding p and taken at once, before a later flush could
        // turn them into a RichText block.
        flush();
        visitChildren(node);
        m_header = m_writer.take();
        m_headerMentions = m_writer.takeMentions();
        return true;
    }

    // A quote is a block of its own, drawn as a quote; quotes inside it
    // stay in its text.
    bool quote(const GumboNode& node)
    {
        if (node.v.element.tag != GUMBO_TAG_BLOCKQUOTE || m_quoteDepth > 0)
            return false;
        // Must run before the depth goes up, or the text in front of the quote would itself be
        // made a Quote block.
        flush();
        ++m_quoteDepth;
        const qsizetype before = m_document.blocks.size();
        visitChildren(node);
        // Runs while the depth is still raised, so the remaining text becomes a Quote block.
        flush();
        // A quote that added no block still shows who was quoted: its header gets a Quote block
        // without text.
        if (m_document.blocks.size() == before && !m_header.isEmpty())
            m_document.blocks.append(takeQuote(QString(), {}));
        --m_quoteDepth;
        // A header not taken by now must not reach a later quote.
        m_header.clear();
        m_headerMentions.clear();
        return true;
    }

    // Taking the header empties it, so when a picture splits a quote only the first text part
    // carries it: text, image, text gives a Quote with header, an Image and a Quote without. The
    // header's users come before those of the text.
    MessageBlock takeQuote(const QString& text, const QList<qint64>& mentions)
    {
        MessageBlock block;
        block.kind = MessageBlock::Kind::Quote;
        block.text = text;
        block.quoteHeader = std::exchange(m_header, QString());
        block.mentionUserIds = std::exchange(m_headerMentions, {}) + mentions;
        return block;
    }

    // The server writes an uploaded image both as a link to the file and
    // as its preview: the preview stands for both.
    void dropTilesOfShownImages()
    {
        // Collects full-size addresses from the whole document first, since the file link may
        // stand before its preview.
        QSet<QString> shown;
        for (const MessageBlock& block : std::as_const(m_document.blocks)) {
            if (block.kind == MessageBlock::Kind::Image && block.isUpload)
                shown.insert(block.imageUrl);
        }
        if (shown.isEmpty())
            return;
        m_document.blocks.removeIf([&](const MessageBlock& block) {
            if (block.kind != MessageBlock::Kind::FileTile)
                return false;
            // The href is resolved by the same function that made imageUrl, so a relative link and
            // its absolute form compare equal. A tile whose address cannot be built stays.
            const std::optional<QString> url = buildImageUrl(block.href, m_baseUrl);
            return url && shown.contains(*url);
        });
    }

    // Flushing first keeps reading order: text written before the block must be stored ahead of
    // it.
    void addBlock(MessageBlock block)
    {
        flush();
        m_document.blocks.append(std::move(block));
    }

    // Text written so far becomes a block: a quote's inside a quote.
    void flush()
    {
        // Asked before take() removes the text. The text and mentions are taken even when there is
        // no content, so that nothing left over slips into the next block.
        const bool content = m_writer.hasContent();
        const QString text = m_writer.take();
        const QList<qint64> mentions = m_writer.takeMentions();
        if (!content)
            return;
        if (m_quoteDepth > 0) {
            m_document.blocks.append(takeQuote(text, mentions));
            return;
        }
        MessageBlock block;
        block.kind = MessageBlock::Kind::RichText;
        block.text = text;
        block.mentionUserIds = mentions;
        m_document.blocks.append(std::move(block));
    }

    // Resolves relative addresses and is the reference for deciding what is foreign.
    QString m_baseUrl;
    RichTextWriter m_writer;
    MessageDocument m_document;
    // Only ever 0 or 1, because quote() refuses to start another quote while one is open.
    int m_quoteDepth = 0;
    // The line before the quote being read, until the quote takes it.
    QString m_header;
    // The users mentioned in m_header; both are set, taken and cleared together.
    QList<qint64> m_headerMentions;
};

// Gumbo wraps a bare fragment in html and body elements, so the content of a message normally sits
// under a body even though the message has none.
const GumboNode* findBody(const GumboNode& node)
{
    if (node.type != GUMBO_NODE_ELEMENT)
        return nullptr;
    if (node.v.element.tag == GUMBO_TAG_BODY)
        return &node;
    for (unsigned i = 0; i < node.v.element.children.length; ++i) {
        if (const GumboNode* body = findBody(*static_cast<const GumboNode*>(node.v.element.children.data[i])))
            return body;
    }
    return nullptr;
}

} // namespace

// Entries are inserted with the default cost of 1, so cacheSize is the number of messages kept;
// beyond it the least recently used are evicted.
MessageHtmlConverter::MessageHtmlConverter(int cacheSize) : m_cache(cacheSize) {}

MessageDocument MessageHtmlConverter::convert(qint64 messageId, const QString& content)
{
    return convert(messageId, content, AppConstants::baseUrl());
}

MessageDocument MessageHtmlConverter::convert(qint64 messageId, const QString& content, const QString& baseUrl)
{
    // The id alone is not enough: an edited message keeps its id, and the same id may belong to
    // another organization. The cached pointer stays owned by the cache, so the document is
    // returned as a copy.
    if (const Cached* cached = m_cache.object(messageId); cached && cached->content == content && cached->baseUrl == baseUrl)
        return cached->document;
    MessageDocument document = convertHtml(content, baseUrl);
    // The cache takes ownership, replaces an older entry with this id and may delete the new one
    // at once if it does not fit. The result is therefore returned from the local document.
    m_cache.insert(messageId, new Cached{content, baseUrl, document});
    return document;
}

MessageDocument MessageHtmlConverter::convertHtml(const QString& content, const QString& baseUrl)
{
    // Must outlive the parse tree, which points back into these bytes; isAnnotation() reads them
    // through original_tag.
    const QByteArray utf8 = content.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    BlockBuilder builder(baseUrl);
    if (const GumboNode* body = output ? findBody(*output->root) : nullptr)
        builder.visitChildren(*body);
    MessageDocument document = builder.finish();
    // For example, a message made only of a picture with an unusable src gives no blocks here.
    if (document.blocks.isEmpty() && !content.trimmed().isEmpty()) {
        // Markup that yields nothing visible still shows as its text.
        std::string text = output ? textOf(*output->root) : std::string();
        RichTextWriter writer;
        writer.text(text);
        if (writer.hasContent())
            document.blocks.append({.kind = MessageBlock::Kind::RichText, .text = writer.take()});
    }
    // Freed only after the fallback above has read the tree, and with the options used for
    // parsing, since they hold the allocator. The document owns its strings and does not depend on
    // the tree.
    if (output)
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    // Callers always get at least one block: blank content gives a single Empty one.
    if (document.blocks.isEmpty())
        document.blocks.append(MessageBlock{});
    return document;
}
