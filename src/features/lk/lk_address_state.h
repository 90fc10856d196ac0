#pragma once

#include <QObject>
#include <QUrl>

namespace LkAddress {
Q_NAMESPACE
enum class Kind { loading, ready, error };
Q_ENUM_NS(Kind)
} // namespace LkAddress

// The personal-account page's address: being fetched, ready to show, or
// failed (the request failed or the address may not be shown).
struct LkAddressState {
    using Kind = LkAddress::Kind;

    Kind kind = Kind::loading;
    QUrl url;  // ready only

    bool operator==(const LkAddressState&) const = default;
};
