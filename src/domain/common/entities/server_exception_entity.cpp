/*
 * Builds the error raised for a server's error body.
 */
#include "domain/common/entities/server_exception_entity.h"

// The message goes to both bases, so it is readable as a reply and as an error.
ServerExceptionEntity::ServerExceptionEntity(QString msg, std::optional<QString> code)
    : ResponseEntity{msg}, AppError(msg), code(std::move(code))
{
}
