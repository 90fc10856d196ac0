#pragma once

#include "core/utils/url_launcher.h"

#include <QList>
#include <QUrl>

// Records what the program would hand to the browser, and takes every address.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) const override;
    bool launch(const QUrl& url) override;

    QList<QUrl> launched;
};
