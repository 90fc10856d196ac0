#pragma once

#include <QUrl>
#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

// Owns the QML engine and the main window it loads.
class RootView {
public:
    RootView();
    ~RootView();

    static QUrl mainQmlUrl();

    // Loads the main window; throws StateError when it cannot be built.
    void show();
    QQuickWindow* window() const;
    QQmlApplicationEngine* engine() const { return m_engine.get(); }

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
