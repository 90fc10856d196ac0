// The unread ids column: any text is read or refused, and what is read
// writes back to the same ids.
#include "data/common/converters/unread_messages_converter.h"
#include "fuzz_input.h"

#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OrderedIdSet ids;
    try {
        ids = UnreadMessagesConverter::fromSql(QString::fromUtf8(fuzzBytes(data, size)));
    } catch (const std::exception&) {
        return 0;
    }
    if (UnreadMessagesConverter::fromSql(UnreadMessagesConverter::toSql(ids)) != ids)
        std::abort();
    return 0;
}
