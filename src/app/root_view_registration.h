#pragma once

class App;
class QQmlEngine;

// Makes the root view's `app` object, the QML-facing types of the router and
// the shell, and the "image://icon/..." provider of the bundled icons
// available to the engine. Call after registerAppearanceTypes; `app` stays
// owned by the caller and must outlive the engine.
void registerRootViewTypes(QQmlEngine& engine, App* app);
