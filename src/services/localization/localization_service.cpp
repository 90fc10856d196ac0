#include "services/localization/localization_service.h"

QCoro::Task<void> LocalizationService::init()
{
    // English is built in; the language tables arrive with their own service.
    co_return;
}
