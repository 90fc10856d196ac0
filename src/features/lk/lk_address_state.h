#pragma once

#include <QUrl>

// The personal-account page's address: being fetched, ready to show, or
// failed (the request failed or the address may not be shown).
struct LkAddressState {
    enum class Kind { loading, ready, error };

    Kind kind = Kind::loading;
    QUrl url;  // ready only

    bool operator==(const LkAddressState&) const = default;
};
