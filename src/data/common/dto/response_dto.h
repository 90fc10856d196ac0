#pragma once

#include "core/utils/json_reader.h"

#include <QString>

// The envelope every chat-server reply carries: "msg" (the reason when it
// failed, often empty) and "result" ("success" when it succeeded). Reply
// records of the envelope's endpoints derive from it.
struct ResponseDto {
    QString msg;
    QString result;

    // Reads both keys as required texts.
    static ResponseDto readEnvelope(const JsonReader& reader);
    void readEnvelopeInto(const JsonReader& reader);

    bool operator==(const ResponseDto&) const = default;
};
