// Every server reply reader, as wirecheck reads a saved reply: the input is
// "<kind>\n<body>" (kinds as `wirecheck --help` lists them). A reader may
// refuse the body; it must never crash.
#include "core/http_adapters/http_response.h"
#include "fuzz_input.h"
#include "wire_kinds.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray kindName;
    QByteArray body;
    if (!splitFirstLine(fuzzBytes(data, size), kindName, body))
        return 0;
    const WireKind* kind = findWireKind(QString::fromLatin1(kindName));
    if (!kind)
        return 0;
    HttpResponse response;
    response.statusCode = 200;
    response.body = body;
    response.url = QUrl(QStringLiteral("https://chat.example.org/api/v1/reply"));
    try {
        (void)kind->check(response);
    } catch (const std::exception&) {
    }
    return 0;
}
