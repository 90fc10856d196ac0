#pragma once

#include "domain/users/entities/user_entity.h"

#include <QList>

// The readers dialog's state: the start, the load, the readers, or a failed
// load (the dialog offers a retry instead of spinning forever).
struct MessageReadersState {
    enum class Kind { initial, loading, success, failure };

    Kind kind = Kind::initial;
    QList<UserEntity> readers;  // success only

    bool operator==(const MessageReadersState&) const = default;
};
