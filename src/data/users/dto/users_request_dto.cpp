/*
 * Copies the requested ids into the wire record, keeping "absent" distinct from an empty list.
 */
#include "data/users/dto/users_request_dto.h"

#include "domain/users/entities/users_request_entity.h"

UsersRequestDto toDto(const UsersRequestEntity& request)
{
    return UsersRequestDto{request.userIds};
}
