#include "core/utils/url_launcher.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopUrlLauncher::canLaunch(const QUrl& url) const
{
    // The desktop offers no "can open" query; a well-formed URL with a scheme
    // is handed over and the handler's own answer reported by launch().
    return url.isValid() && !url.scheme().isEmpty();
}

bool DesktopUrlLauncher::launch(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
