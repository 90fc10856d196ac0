/*
 * Defines the logging category that the updater's warnings go through.
 */
#include "services/updater/updater_log.h"

Q_LOGGING_CATEGORY(lcUpdater, "halvory.updater")
