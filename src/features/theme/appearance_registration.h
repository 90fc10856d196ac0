#pragma once

class AnimatedTheme;
class QQmlEngine;
class TranslationProvider;

// Hands the engine the objects behind the `Theme` (colours, radii and font
// of the current theme) and `Texts` (the current text table) singletons of
// QML, and lets it find the Halvory module. The objects stay owned by the
// caller and must outlive the engine.
void registerAppearanceTypes(QQmlEngine& engine, AnimatedTheme* theme, TranslationProvider* texts);
