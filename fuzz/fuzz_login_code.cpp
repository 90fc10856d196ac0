// A pasted login code: the first 32 bytes are the key, the rest the code
// as typed. A code is opened or refused with a message; hexadecimal text
// that decodes encodes back to the same digits.
#include "core/utils/hex_codec.h"
#include "features/auth/auth_cubit.h"
#include "fuzz_input.h"

#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const QByteArray key = input.left(32);
    const QString code = QString::fromUtf8(input.mid(32));
    try {
        (void)AuthCubit::decryptLoginCode(code, key);
    } catch (const std::exception&) {
    }
    try {
        const QByteArray bytes = HexCodec::decode(code);
        if (HexCodec::encode(bytes) != code.toLower())
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
