// Server message HTML into the blocks a message row shows.
#include "core/widgets/message/message_html_converter.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)MessageHtmlConverter::convertHtml(QString::fromUtf8(fuzzBytes(data, size)),
                                            QStringLiteral("https://chat.example.org"));
    return 0;
}
