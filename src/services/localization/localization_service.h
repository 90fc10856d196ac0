#pragma once

#include <QCoro/QCoroTask>

// Restores and changes the interface language.
class LocalizationService {
public:
    LocalizationService() = default;
    virtual ~LocalizationService() = default;

    // Starts the switch to the stored or device language.
    virtual QCoro::Task<void> init();
};
