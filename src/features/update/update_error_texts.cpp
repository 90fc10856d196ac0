/*
 * Supplies the updater's fixed English failure texts and later recognises them by exact
 * comparison, so a state that holds plain strings can still be shown in the interface language.
 * Both sides call the same functions, so a text reworded there still matches.
 */
#include "features/update/update_error_texts.h"

#include "i18n/translation_section.h"

namespace {

// Shared by restartFailed(), which puts it in front, and shownInstallError(), which cuts it off;
// the two must agree.
const QString restartPrefix = QStringLiteral("Failed to restart: ");

QString withError(const TranslationSection& updateView, const QString& key, const QString& error)
{
    return updateView.text(key, {{QStringLiteral("error"), error}});
}

} // namespace

namespace update_errors {

QString unsecured()
{
    return QStringLiteral("Could not install unsecured update.");
}

QString missingDownloadUrl()
{
    return QStringLiteral("Download URL is missing for the selected version.");
}

QString noChecksum()
{
    return QStringLiteral("The selected version has no checksum.");
}

QString checksumMismatch()
{
    return QStringLiteral("Bundle checksum mismatch.");
}

QString restartFailed(const QString& detail)
{
    return restartPrefix + detail;
}

} // namespace update_errors

QString shownInstallError(const TranslationSection& updateView, const QString& error)
{
    if (error.isEmpty())
        return {};
    if (error == update_errors::unsecured())
        return updateView.text(QStringLiteral("unsecuredUpdate"));
    if (error == update_errors::missingDownloadUrl())
        return updateView.text(QStringLiteral("missingDownloadUrl"));
    if (error == update_errors::noChecksum())
        return updateView.text(QStringLiteral("noChecksum"));
    if (error == update_errors::checksumMismatch())
        return updateView.text(QStringLiteral("checksumMismatch"));
    // Only the system's words go into the translated sentence: "Failed to restart: no shell"
    // passes on "no shell". Texts that match nothing fall through to the general entry whole.
    if (error.startsWith(restartPrefix))
        return withError(updateView, QStringLiteral("restartFailed"), error.mid(restartPrefix.size()));
    return withError(updateView, QStringLiteral("installFailed"), error);
}

QString shownCheckError(const TranslationSection& updateView, const QString& error)
{
    if (error.isEmpty())
        return {};
    return withError(updateView, QStringLiteral("checkFailed"), error);
}
