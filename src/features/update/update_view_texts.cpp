/*
 * Derives display texts and build marks from an updater state without changing it, and copes with
 * a state that has no index yet.
 */
#include "features/update/update_view_texts.h"

#include "core/utils/file_size.h"

#include <algorithm>

namespace {

// builds() returns a reference, so the empty list must outlive the call; a static one does.
const QList<VersionEntryEntity>& noBuilds()
{
    static const QList<VersionEntryEntity> none;
    return none;
}

const QList<VersionEntryEntity>& builds(const UpdateState& state, ReleaseChannel channel)
{
    if (!state.versionConfigEntity)
        return noBuilds();
    const VersionsEntity& versions = state.versionConfigEntity->versions;
    return channel == ReleaseChannel::dev ? versions.dev : versions.stable;
}

} // namespace

QStringList latestMarks(const UpdateState& state, ReleaseChannel channel)
{
    QStringList marks;
    if (state.versionConfigEntity) {
        const LatestEntity& latest = state.versionConfigEntity->latest;
        const ReleaseChannelEntity& newest = channel == ReleaseChannel::dev ? latest.dev : latest.stable;
        // Empty names are skipped, since an empty mark would match every entry without a short
        // version in isMarkedLatest().
        for (const QString& text : {newest.version, newest.shortVersion}) {
            if (!text.isEmpty())
                marks.append(text);
        }
    }
    // Without an index, or when it names no newest build for the channel, the state's own version
    // is the only mark.
    if (marks.isEmpty() && !state.actualVersion.isEmpty())
        marks.append(state.actualVersion);
    return marks;
}

bool isMarkedLatest(const VersionEntryEntity& entry, const QStringList& marks)
{
    return marks.contains(entry.version) || marks.contains(entry.shortVersion);
}

QString emptyText(const UpdateState& state, const QString& nothingHereYet)
{
    const bool anyBuild = !builds(state, ReleaseChannel::dev).isEmpty()
                       || !builds(state, ReleaseChannel::stable).isEmpty();
    if (anyBuild || !state.errorMessage)
        return nothingHereYet;
    return *state.errorMessage;
}

// A total of 0 or less means unknown, so the template is used: "Got {size}" has its placeholder
// replaced by the formatted count. A negative count is shown as 0.
QString sizeLine(qint64 downloadedBytes, qint64 totalBytes, const QString& downloadedTemplate)
{
    const QString downloaded = formatFileSize(std::max<qint64>(downloadedBytes, 0));
    if (totalBytes > 0)
        return downloaded + QStringLiteral(" / ") + formatFileSize(totalBytes);
    QString line = downloadedTemplate;
    return line.replace(QStringLiteral("{size}"), downloaded);
}
