#pragma once

#include "core/state/cubit.h"
#include "features/call/call_state.h"

#include <QRectF>
#include <optional>

// The state of the call window: open, minimized into the active-call panel,
// or filling the main window. Every operation is synchronous and emits at
// most one state; minimize, restore and full screen do nothing while no call
// is open.
class CallCubit : public Cubit<CallState> {
    Q_OBJECT
    Q_PROPERTY(bool isCallActive READ isCallActive NOTIFY stateChanged)
    Q_PROPERTY(bool isMinimized READ isMinimized NOTIFY stateChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY stateChanged)
    Q_PROPERTY(QString meetUrl READ meetUrl NOTIFY stateChanged)
    Q_PROPERTY(QString meetLocationName READ meetLocationName NOTIFY stateChanged)
    Q_PROPERTY(QDateTime startedAt READ startedAt NOTIFY stateChanged)
    Q_PROPERTY(bool hasDockRect READ hasDockRect NOTIFY stateChanged)
    // An empty rectangle while none was reported.
    Q_PROPERTY(QRectF dockRect READ dockRectOrEmpty NOTIFY stateChanged)
public:
    explicit CallCubit(QObject* parent = nullptr);

    Q_INVOKABLE void openCall(const QString& meetLocationName, const QString& meetUrl);
    Q_INVOKABLE void closeCall();
    Q_INVOKABLE void minimizeCall();
    Q_INVOKABLE void restoreCall();
    Q_INVOKABLE void toggleFullscreen();
    // Stores a reported rectangle; an absent one re-emits the state as it is
    // during a call and does nothing otherwise.
    void updateDockRect(std::optional<QRectF> rect);
    Q_INVOKABLE void updateDockRect(const QRectF& rect) { updateDockRect(std::optional<QRectF>(rect)); }
    Q_INVOKABLE void clearDockRect() { updateDockRect(std::nullopt); }

    bool isCallActive() const { return state().isCallActive; }
    bool isMinimized() const { return state().isMinimized; }
    bool isFullscreen() const { return state().isFullscreen; }
    QString meetUrl() const { return state().meetUrl; }
    QString meetLocationName() const { return state().meetLocationName; }
    QDateTime startedAt() const { return state().startedAt; }
    bool hasDockRect() const { return state().dockRect.has_value(); }
    QRectF dockRectOrEmpty() const { return state().dockRect.value_or(QRectF()); }
};
