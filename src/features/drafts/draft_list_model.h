#pragma once

#include "core/models/diffing_list_model.h"

#include <QString>

class DraftsCubit;

// One draft card as the drafts page shows it.
struct ShownDraft {
    qint64 draftId = -1;
    bool isPrivate = false;
    QString recipients;  // the raw ids, joined by ", "
    QString topic;
    QString content;
    bool isPending = false;
    // The content as the user reads it, not as the server's markup.
    QString preview;

    bool operator==(const ShownDraft&) const = default;
};

// The drafts holder's list, one row per draft keyed by its id: a deletion
// removes one row, the busy mark touches one role of one row.
class DraftListModel : public DiffingListModel<ShownDraft> {
    Q_OBJECT
public:
    enum Role { DraftIdRole = Qt::UserRole + 1, IsPrivateRole, RecipientsRole, TopicRole, ContentRole, IsPendingRole,
                PreviewRole };
    Q_ENUM(Role)

    // Follows the holder's state from now on.
    explicit DraftListModel(const DraftsCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    qint64 keyOf(const ShownDraft& row) const override { return row.draftId; }
    QVariant roleData(const ShownDraft& row, int role) const override;

private:
    void follow();

    const DraftsCubit* m_holder;
};
