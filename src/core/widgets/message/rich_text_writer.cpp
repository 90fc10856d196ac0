/*
 * Builds markup in one byte string while a stack remembers the tags still open. Opening a tag
 * writes it at once and pushes it, closing pops the innermost, and take() cuts the string into
 * blocks by closing what is open and writing the same openings into the emptied buffer. Mentioned
 * user ids gather in a list that take() leaves alone, so they can be collected once after several
 * blocks.
 */
#include "core/widgets/message/rich_text_writer.h"

#include <QUrl>

void RichTextWriter::open(std::string_view tag, std::string_view href)
{
    m_open.push_back({std::string(tag), std::string(href)});
    writeOpening(m_open.back());
}

void RichTextWriter::close()
{
    // An unmatched close writes nothing; back() on an empty vector would be undefined.
    if (m_open.empty())
        return;
    m_out += "</";
    m_out += m_open.back().name;
    m_out += '>';
    m_open.pop_back();
}

void RichTextWriter::empty(std::string_view tag)
{
    m_out += '<';
    m_out += tag;
    m_out += '>';
    // A rule is visible by itself and counts as content; a "br" does not, so a block of line
    // breaks alone stays without content.
    if (tag == "hr")
        m_hasContent = true;
}

void RichTextWriter::text(std::string_view utf8)
{
    if (!m_hasContent) {
        for (char c : utf8) {
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '\f') {
                m_hasContent = true;
                break;
            }
        }
    }
    escape(utf8);
}

void RichTextWriter::code(std::string_view utf8)
{
    m_out += "<code>";
    escape(utf8);
    m_out += "</code>";
    m_hasContent = true;
}

void RichTextWriter::mention(std::string_view utf8, std::optional<qint64> userId)
{
    // Always an anchor, so that the view gives every mention the link
    // colour; only a user's mention has a target. Never underlined.
    m_out += "<a";
    if (userId) {
        m_out += " href=\"";
        m_out += mentionLinkPrefix;
        m_out += std::to_string(*userId);
        m_out += "\"";
        // Not deduplicated: a user mentioned twice is listed twice.
        m_mentions.append(*userId);
    }
    m_out += "><span style=\"font-weight:600;text-decoration:none\">";
    escape(utf8);
    m_out += "</span></a>";
    m_hasContent = true;
}

void RichTextWriter::inlineImage(const QString& source, int size)
{
    m_out += "<img src=\"";
    escape(source.toUtf8().toStdString());
    m_out += "\" width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) + "\">";
    m_hasContent = true;
}

QString RichTextWriter::take()
{
    // Innermost first: with p and then a open, a is closed before p. The stack itself is kept for
    // the reopening below.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        m_out += "</";
        m_out += it->name;
        m_out += '>';
    }
    QString result = QString::fromUtf8(m_out.data(), qsizetype(m_out.size()));
    // Cleared before the openings are written, as they belong to the next block. They leave
    // m_hasContent false.
    m_out.clear();
    m_hasContent = false;
    for (const OpenTag& tag : m_open)
        writeOpening(tag);
    return result;
}

QList<qint64> RichTextWriter::takeMentions()
{
    return std::exchange(m_mentions, {});
}

void RichTextWriter::writeOpening(const OpenTag& tag)
{
    m_out += '<';
    m_out += tag.name;
    if (!tag.href.empty()) {
        m_out += " href=\"";
        escape(tag.href);
        m_out += '"';
    }
    m_out += '>';
}

void RichTextWriter::escape(std::string_view utf8)
{
    // Going byte by byte is enough for UTF-8: the bytes of a multi-byte character are 0x80 or
    // above and match none of these cases.
    for (char c : utf8) {
        switch (c) {
        case '<':
            m_out += "&lt;";
            break;
        case '>':
            m_out += "&gt;";
            break;
        case '&':
            m_out += "&amp;";
            break;
        // Quotes are escaped too because attribute values pass through here.
        case '"':
            m_out += "&quot;";
            break;
        case '\0':
            break;
        default:
            m_out += c;
        }
    }
}
