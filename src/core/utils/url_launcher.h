#pragma once

class QUrl;

// The system's handler for URLs (the browser for web links). Behind an
// interface so link decisions are tested without opening anything.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Whether the system could open the URL at all.
    virtual bool canLaunch(const QUrl& url) const = 0;
    // Opens the URL; whether the system accepted it.
    virtual bool launch(const QUrl& url) = 0;
};

// The desktop implementation over QDesktopServices.
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl& url) const override;
    bool launch(const QUrl& url) override;
};
