#pragma once

#include <QString>
#include <functional>
#include <optional>

// The folder a saved copy of the log file goes to: the platform's
// downloads folder when it exists (Qt may name one that does not), else
// "Downloads" under "HOME" (or "UserProfile") when that exists; none
// otherwise. The platform answer and the environment are injectable.
class DownloadsFolderResolver {
public:
    using PlatformFolder = std::function<QString()>;
    using Environment = std::function<QString(const char* name)>;

    // Without arguments, the system's own.
    explicit DownloadsFolderResolver(PlatformFolder platform = {}, Environment environment = {});

    std::optional<QString> resolve() const;

private:
    PlatformFolder m_platform;
    Environment m_environment;
};
