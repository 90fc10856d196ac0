#pragma once

#include "core/utils/safe_link_launch.h"

class QQuickItem;

// The confirmation of launchUrlSafely through ExternalLinkDialog, shown
// modally over the window of `host` (a view of the QML engine). When the host
// is gone, or the dialog cannot be built, the answer is no.
ConfirmExternalLaunch externalLinkDialogConfirmation(QQuickItem* host);
