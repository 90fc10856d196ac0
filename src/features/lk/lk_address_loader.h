#pragma once

#include "core/state/cubit.h"
#include "features/lk/lk_address_state.h"

#include <QCoro/QCoroTask>
#include <memory>

class GetServiceByIdUseCase;

// The address of the personal-account page: the service address of that
// catalogue entry, asked of the current organization. Only an http or https
// address with a host is ever shown; anything else is the error view. An
// organization switch reloads nothing by itself: the next request asks the
// organization current then.
class LkAddressLoader : public Cubit<LkAddressState> {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY stateChanged)
public:
    explicit LkAddressLoader(std::shared_ptr<GetServiceByIdUseCase> getServiceById, QObject* parent = nullptr);
    ~LkAddressLoader() override;

    // The first request, when the page is created.
    QCoro::Task<void> load();
    // The error view's "Try again": loading, then ready or error anew.
    QCoro::Task<void> retry();
    // The top bar's refresh: asks again and, while the page is shown, hands
    // the address to the web view (addressRefreshed) even when unchanged. On
    // the error view nothing changes; a failed request reaches the debug
    // hook only.
    QCoro::Task<void> refresh();

    // For the page: the first request, "Try again" and the refresh button.
    Q_INVOKABLE void start();
    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void refreshPage();

    int kind() const { return int(state().kind); }
    QUrl url() const { return state().url; }

Q_SIGNALS:
    void addressRefreshed(const QUrl& url);

private:
    QCoro::Task<LkAddressState> fetch();

    std::shared_ptr<GetServiceByIdUseCase> m_getServiceById;
};
