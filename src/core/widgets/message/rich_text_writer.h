#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Writes the markup of one rich-text block for the text engine: text is
// escaped, only the tags the caller names are written, and the only
// attributes are a link's target and the mention chip's own style. A block
// that is cut by a view of its own (an image inside a paragraph) is closed
// on take() and its open tags are opened again for what follows.
class RichTextWriter {
public:
    // The link prefix of a mention chip that opens the user's card.
    static constexpr std::string_view mentionLinkPrefix = "mention:";
    // Before a link's target when its text names another address: a tap
    // asks before the target opens.
    static constexpr std::string_view askFirstLinkPrefix = "ask-first:";

    void open(std::string_view tag, std::string_view href = {});
    void close();
    // A tag without content ("br", "hr").
    void empty(std::string_view tag);
    // UTF-8 text, escaped.
    void text(std::string_view utf8);
    // A code span of the given text.
    void code(std::string_view utf8);
    // A mention chip; with a user id its link opens the user's card.
    void mention(std::string_view utf8, std::optional<qint64> userId);
    // An inline image the engine loads through the authorized provider.
    void inlineImage(const QString& source, int size);

    // Whether anything but markup and blanks was written since the last take.
    bool hasContent() const { return m_hasContent; }
    // The block's markup, every open tag closed; the open tags start the
    // next block again.
    QString take();
    QList<qint64> takeMentions();

private:
    struct OpenTag {
        std::string name;
        std::string href;
    };
    void writeOpening(const OpenTag& tag);
    void escape(std::string_view utf8);

    std::string m_out;
    std::vector<OpenTag> m_open;
    QList<qint64> m_mentions;
    bool m_hasContent = false;
};
