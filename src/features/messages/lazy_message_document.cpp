#include "features/messages/lazy_message_document.h"

LazyMessageDocument::LazyMessageDocument(Convert convert) : m_convert(std::move(convert)) {}

const std::shared_ptr<const MessageDocument>& LazyMessageDocument::document() const
{
    if (!m_document) {
        m_document = std::make_shared<const MessageDocument>(m_convert());
        // What the conversion needed (the HTML, the converter) goes with it.
        m_convert = nullptr;
    }
    return m_document;
}
