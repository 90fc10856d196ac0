#pragma once

#include "core/widgets/message/message_document.h"

#include <functional>
#include <memory>

// A message's body, converted from its HTML the first time a row shows it:
// a first page of a thousand messages shows a dozen, and converting the
// rest up front only held up the first rows. UI thread only, as the
// conversion is.
class LazyMessageDocument {
public:
    using Convert = std::function<MessageDocument()>;

    explicit LazyMessageDocument(Convert convert);

    // Converted on the first call, the same document after.
    const std::shared_ptr<const MessageDocument>& document() const;

private:
    mutable Convert m_convert;
    mutable std::shared_ptr<const MessageDocument> m_document;
};
