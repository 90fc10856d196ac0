#pragma once

class AnimatedTheme;
class QQmlEngine;
class TranslationProvider;

// Makes `theme` (colours, radii and font of the current theme) and `texts`
// (the current text table) visible to every QML file of this engine, as
// objects of its root context. The objects stay owned by the caller and must
// outlive the engine.
void registerAppearanceTypes(QQmlEngine& engine, AnimatedTheme* theme, TranslationProvider* texts);
