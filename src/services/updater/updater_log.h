#pragma once

#include <QLoggingCategory>

// The updater's diagnostics ("halvory.updater"): failures of the check, the
// install, the clean-up and the restart, and archive entries left out.
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)
