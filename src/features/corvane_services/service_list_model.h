#pragma once

#include "core/models/diffing_list_model.h"

#include <QString>

class CorvaneServicesCubit;

// One card of the services grid: a service, or a placeholder drawn as a
// skeleton while the catalogue loads.
struct ShownService {
    qint64 index = 0;
    QString name;
    QString description;
    QString iconAddress;  // "" for the fallback box
    bool isPlaceholder = false;

    bool operator==(const ShownService&) const = default;
};

// The grid's cards: the loaded services in the server's order, 15
// placeholders before the first load and while one runs, none on error.
class ServiceListModel : public DiffingListModel<ShownService> {
    Q_OBJECT
public:
    static constexpr int placeholderCount = 15;

    enum Role { IndexRole = Qt::UserRole + 1, NameRole, DescriptionRole, IconAddressRole, IsPlaceholderRole };
    Q_ENUM(Role)

    explicit ServiceListModel(const CorvaneServicesCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    qint64 keyOf(const ShownService& row) const override { return row.index; }
    QVariant roleData(const ShownService& row, int role) const override;

private:
    void follow();

    const CorvaneServicesCubit* m_holder;
};
