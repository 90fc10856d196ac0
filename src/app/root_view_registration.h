#pragma once

class App;
class QQmlEngine;

// Hands the root view's App to the engine (the `App` singleton of QML) and
// adds the "image://icon/..." provider of the bundled icons and the
// "image://emoji/..." one of emoji pictures. Call after
// registerAppearanceTypes; `app` stays owned by the caller and must outlive
// the engine.
void registerRootViewTypes(QQmlEngine& engine, App* app);
