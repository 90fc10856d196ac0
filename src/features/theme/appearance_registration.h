#pragma once

class AnimatedTheme;
class QQmlEngine;
class TranslationProvider;

// Makes `Theme` (colours, radii, font of the current theme) and `Texts` (the
// current text table) available to QML in this engine as singletons of
// "import Halvory.Appearance". The objects stay owned by the caller and must
// outlive the engine.
void registerAppearanceTypes(QQmlEngine& engine, AnimatedTheme* theme, TranslationProvider* texts);
