/*
 * Rebuilds the grid's cards from the holder's state on each change and hands them to the diffing
 * base. Services are keyed by their position in the catalogue and placeholders by negative
 * numbers, so the two kinds never share a key.
 */
#include "features/corvane_services/service_list_model.h"

#include "features/corvane_services/corvane_services_cubit.h"

ServiceListModel::ServiceListModel(const CorvaneServicesCubit* holder, QObject* parent)
    : DiffingListModel(parent), m_holder(holder)
{
    connect(holder, &CubitBase::stateChanged, this, &ServiceListModel::follow);
    // The signal reports later changes only, so the current state is read once here.
    follow();
}

QHash<int, QByteArray> ServiceListModel::roleNames() const
{
    return {{IndexRole, "serviceIndex"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {IconAddressRole, "iconAddress"},
            {IsPlaceholderRole, "isPlaceholder"}};
}

void ServiceListModel::follow()
{
    using Kind = CorvaneServicesState::Kind;
    const CorvaneServicesState& state = m_holder->state();
    QList<ShownService> rows;
    if (state.kind == Kind::loaded) {
        for (qsizetype i = 0; i < state.services.size(); ++i) {
            const CorvaneServiceEntity& service = state.services.at(i);
            // The index is the position in the state's list, which the holder's open expects back.
            rows.append({i, service.name, service.description, CorvaneServicesCubit::iconAddress(service), false});
        }
    } else if (state.kind != Kind::error) {
        const CorvaneServiceEntity fake = CorvaneServiceEntity::fake();
        // Keys run from -1 to -15, giving each placeholder its own identity.
        for (int i = 0; i < placeholderCount; ++i)
            rows.append({-1 - i, fake.name, fake.description, QString(), true});
    }
    setRows(rows);
}

QVariant ServiceListModel::roleData(const ShownService& row, int role) const
{
    switch (role) {
    case IndexRole: return int(row.index);
    case NameRole: return row.name;
    case DescriptionRole: return row.description;
    case IconAddressRole: return row.iconAddress;
    case IsPlaceholderRole: return row.isPlaceholder;
    }
    return {};
}
