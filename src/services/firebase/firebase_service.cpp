/*
 * Completes at once, without suspending or changing any state.
 */
#include "services/firebase/firebase_service.h"

QCoro::Task<void> FirebaseService::initialize()
{
    co_return;
}
