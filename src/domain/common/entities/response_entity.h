#pragma once

#include <QString>

// The base of reply entities: the reply's "msg" ("result" stays on the wire).
struct ResponseEntity {
    QString msg;

    bool operator==(const ResponseEntity&) const = default;
};
