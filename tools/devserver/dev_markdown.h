#pragma once

#include <QString>

namespace devserver {

class Organization;

// Renders message Markdown to HTML of the shape the chat server produces:
// paragraphs, user mentions ("user-mention", "silent"), emoji spans, quote
// and spoiler blocks, code blocks and spans, links, and inline images for
// uploads under "/user_uploads/".
QString renderMarkdown(const QString& markdown, const Organization& organization);

} // namespace devserver
