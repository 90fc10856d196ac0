/*
 * Rebuilds the rows of one channel from the update state on each state change and hands the
 * complete list to setRows(). Views then read single values through the roles named here.
 */
#include "features/update/version_list_model.h"

#include "features/update/update_cubit.h"

VersionListModel::VersionListModel(const UpdateCubit* holder, ReleaseChannel channel, QObject* parent)
    : DiffingListModel(parent), m_holder(holder), m_channel(channel)
{
    connect(holder, &CubitBase::stateChanged, this, &VersionListModel::follow);
    // The signal reports only later changes, so the state already held is read once here.
    follow();
}

QHash<int, QByteArray> VersionListModel::roleNames() const
{
    return {{VersionRole, "version"}, {ShortVersionRole, "shortVersion"}, {IsLatestRole, "isLatest"}};
}

void VersionListModel::follow()
{
    const UpdateState& state = m_holder->state();
    QList<ShownBuild> rows;
    if (state.versionConfigEntity) {
        const VersionsEntity& versions = state.versionConfigEntity->versions;
        const QStringList marks = latestMarks(state, m_channel);
        for (const VersionEntryEntity& entry : m_channel == ReleaseChannel::dev ? versions.dev : versions.stable) {
            // Version "1.2" with short version "1.2" leaves "" here, so the row does not repeat
            // itself.
            const QString shortVersion = entry.shortVersion == entry.version ? QString() : entry.shortVersion;
            rows.append({entry.version, shortVersion, isMarkedLatest(entry, marks)});
        }
    }
    // Without a version config the list is empty, which clears the rows.
    setRows(rows);
}

QVariant VersionListModel::roleData(const ShownBuild& row, int role) const
{
    switch (role) {
    case VersionRole: return row.version;
    case ShortVersionRole: return row.shortVersion;
    case IsLatestRole: return row.isLatest;
    }
    return {};
}
