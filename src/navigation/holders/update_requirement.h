#pragma once

#include <QCoro/QCoroTask>

class CubitBase;

// What the shell uses of the update holder (UpdateCubit).
class UpdateRequirement {
public:
    virtual ~UpdateRequirement() = default;

    // Never throws; ends in a state that says whether an update is required.
    virtual QCoro::Task<void> checkUpdateNeed() = 0;
    virtual bool isUpdateRequired() const = 0;
    virtual CubitBase* stateNotifier() = 0;
};
