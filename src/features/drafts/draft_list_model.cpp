/*
 * Rebuilds the full list of rows from the holder's state after each change and hands it to the
 * base class, which works out the differences by draft id. Views never write back through this
 * model.
 */
#include "features/drafts/draft_list_model.h"

#include "core/utils/markup_plain_text.h"
#include "features/drafts/drafts_cubit.h"

#include <QStringList>

DraftListModel::DraftListModel(const DraftsCubit* holder, QObject* parent)
    : DiffingListModel(parent), m_holder(holder)
{
    connect(holder, &CubitBase::stateChanged, this, &DraftListModel::follow);
    // The signal covers later changes only, so the drafts already loaded are taken over here.
    follow();
}

QHash<int, QByteArray> DraftListModel::roleNames() const
{
    return {{DraftIdRole, "draftId"}, {IsPrivateRole, "isPrivate"}, {RecipientsRole, "recipients"},
            {TopicRole, "topic"},     {ContentRole, "content"},     {IsPendingRole, "isPending"},
            {PreviewRole, "preview"}};
}

void DraftListModel::follow()
{
    const DraftsState& state = m_holder->state();
    QList<ShownDraft> rows;
    rows.reserve(state.drafts.size());
    for (const DraftEntity& draft : state.drafts) {
        QStringList ids;
        for (qint64 id : draft.to)
            ids << QString::number(id);
        // A draft without an id gets -1, which is then also its row key.
        const qint64 id = draft.id.value_or(-1);
        rows.append({id, draft.type == DraftType::private_, ids.join(QStringLiteral(", ")), draft.topic,
                     draft.content, state.pendingDraftId == id, markupPlainText(draft.content)});
    }
    setRows(rows);
}

QVariant DraftListModel::roleData(const ShownDraft& row, int role) const
{
    switch (role) {
    // Script numbers are doubles, which hold whole numbers exactly up to 2^53. DraftOpener::open
    // takes the id in this form and converts it back.
    case DraftIdRole: return double(row.draftId);
    case IsPrivateRole: return row.isPrivate;
    case RecipientsRole: return row.recipients;
    case TopicRole: return row.topic;
    case ContentRole: return row.content;
    case IsPendingRole: return row.isPending;
    case PreviewRole: return row.preview;
    }
    return {};
}
