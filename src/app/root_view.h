#pragma once

#include "app/app_timings.h"

#include <QUrl>
#include <memory>

class App;
class BackDispatcher;
class DependencyContainer;
class FramePacer;
class QQmlApplicationEngine;
class QQuickWindow;
class StartupHeapRelease;
class SteadyHeapRelease;
class TranslationProvider;

// The root view HalvoryApp: owns the QML engine, the text provider and the
// `app` object, and loads the main window from them.
class RootView {
public:
    RootView();
    ~RootView();

    static QUrl mainQmlUrl();

    // Builds `app` over the container and loads the main window; throws
    // StateError when it cannot be built.
    void show(DependencyContainer& container, AppTimings timings = {});
    QQuickWindow* window() const;
    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    App* app() const { return m_app.get(); }

private:
    std::unique_ptr<TranslationProvider> m_texts;
    std::unique_ptr<App> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<StartupHeapRelease> m_heapRelease;
    std::unique_ptr<SteadyHeapRelease> m_steadyHeapRelease;
    std::unique_ptr<FramePacer> m_framePacer;
    std::unique_ptr<BackDispatcher> m_back;
};
