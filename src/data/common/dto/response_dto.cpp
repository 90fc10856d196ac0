/*
 * Reads the two envelope texts, either into a new ResponseDto or into the base part of a derived
 * reply.
 */
#include "data/common/dto/response_dto.h"

ResponseDto ResponseDto::readEnvelope(const JsonReader& reader)
{
    ResponseDto envelope;
    envelope.readEnvelopeInto(reader);
    return envelope;
}

void ResponseDto::readEnvelopeInto(const JsonReader& reader)
{
    msg = reader.requireString(QStringLiteral("msg"));
    result = reader.requireString(QStringLiteral("result"));
}
