#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class BackLayer;
class QKeyEvent;
class QQuickItem;
class QQuickWindow;

// The one place that decides what the back keys close in a window: Escape
// and Alt+Left with no other modifier, the Back key and the mouse's back
// button. It watches the window's input before any item sees it and closes
// exactly the topmost thing: an open popup (dialog, menu, drawer) first,
// then the shown BackLayer of the lowest rank (the latest of equals), then
// the top page through `popPage`. A modal popup that does not close on
// Escape keeps the press from everything beneath it.
class BackDispatcher : public QObject {
    Q_OBJECT
public:
    BackDispatcher(QQuickWindow* window, std::function<bool()> popPage, QObject* parent = nullptr);
    ~BackDispatcher() override;

    static bool isBackKey(const QKeyEvent& event);

    // Closes the topmost thing; false when there was nothing to close.
    bool back();

    // The layer a back press would close now, or nullptr (a popup or the
    // page stack comes first or next).
    BackLayer* topLayer() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class PopupOutcome { none, closed, blocked };
    PopupOutcome closeTopPopup() const;

    QPointer<QQuickWindow> m_window;
    std::function<bool()> m_popPage;
};
