/*
 * Hands the optional id list to the request DTO as it stands, absent or not.
 */
#include "domain/users/entities/users_request_entity.h"

#include "data/users/dto/users_request_dto.h"

UsersRequestDto UsersRequestEntity::toDto() const
{
    return UsersRequestDto{userIds};
}
