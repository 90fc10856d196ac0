/*
 * Holds a presence reply as ordered pairs and looks users up by e-mail address.
 */
#pragma once

#include "domain/common/entities/response_entity.h"
#include "domain/users/entities/presence_entity.h"

#include <QString>
#include <utility>
#include <vector>

// The organization's presence: e-mail address to presence, in reply order.
struct PresencesResponseEntity : ResponseEntity {
    std::vector<std::pair<QString, PresenceEntity>> presences;

    // Scans from the front with an exact, case-sensitive match, so the first of any duplicates
    // wins; null when absent. The pointer is into `presences` and is lost when that vector changes
    // or dies.
    const PresenceEntity* find(const QString& email) const
    {
        for (const auto& [key, presence] : presences) {
            if (key == email)
                return &presence;
        }
        return nullptr;
    }
};
