#pragma once

#include <QCoro/QCoroTask>

// What the shell uses of the drafts holder (DraftsCubit).
class DraftsLoader {
public:
    virtual ~DraftsLoader() = default;

    // Loads all drafts; failures are ignored.
    virtual QCoro::Task<void> getDrafts() = 0;
};
