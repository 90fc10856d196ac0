/*
 * Approves each URL and appends it to `launched`, opening nothing.
 */
#include "support/recording_url_launcher.h"

bool RecordingUrlLauncher::canLaunch(const QUrl&) const
{
    return true;
}

bool RecordingUrlLauncher::launch(const QUrl& url)
{
    launched.append(url);
    return true;
}
