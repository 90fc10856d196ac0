#pragma once

#include <QCoro/QCoroTask>

// Push messages: not supported on the desktop, so initialising does nothing.
class FirebaseService {
public:
    static QCoro::Task<void> initialize();
};
