/*
 * Copies the uuid of a domain request into the record the data source takes.
 */
#include "data/corvane/dto/corvane_service_request_dto.h"

#include "domain/corvane/entities/corvane_service_request_entity.h"

CorvaneServiceRequestDto toDto(const CorvaneServiceRequestEntity& request)
{
    return CorvaneServiceRequestDto{request.uuid};
}
