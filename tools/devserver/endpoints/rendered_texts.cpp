/*
 * Renders markdown through a cache keyed by the exact source text, so a repeated text is looked
 * up, not rendered again.
 */
#include "devserver/endpoints/rendered_texts.h"

#include "devserver/dev_markdown.h"

namespace devserver {

QString RenderedTexts::of(const QString& markdown)
{
    const auto found = m_html.constFind(markdown);
    if (found != m_html.cend())
        return *found;
    const QString html = renderMarkdown(markdown, m_organization);
    m_html.insert(markdown, html);
    return html;
}

} // namespace devserver
