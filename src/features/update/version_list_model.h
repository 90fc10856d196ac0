#pragma once

#include "core/models/diffing_list_model.h"
#include "features/update/update_view_texts.h"

#include <QString>

class UpdateCubit;

// One build row of the version chooser.
struct ShownBuild {
    QString version;
    // The short version when it differs from the version, else "".
    QString shortVersion;
    bool isLatest = false;

    bool operator==(const ShownBuild&) const = default;
};

// The builds of one release channel in index order, with their latest
// marks, following the updater's state. Keyed by the version text.
class VersionListModel : public DiffingListModel<ShownBuild, QString> {
    Q_OBJECT
public:
    enum Role { VersionRole = Qt::UserRole + 1, ShortVersionRole, IsLatestRole };
    Q_ENUM(Role)

    VersionListModel(const UpdateCubit* holder, ReleaseChannel channel, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const ShownBuild& row) const override { return row.version; }
    QVariant roleData(const ShownBuild& row, int role) const override;

private:
    void follow();

    const UpdateCubit* m_holder;
    ReleaseChannel m_channel;
};
