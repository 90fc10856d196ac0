/*
 * Keeps two views of the theme: m_target, which switches at once, and m_shown, the colours on
 * screen, which move towards it. follow() picks the new target and starts the animation; each
 * animation step calls blend(), which mixes m_from and m_to into m_shown and passes the result to
 * ThemeColors.
 */
#include "features/theme/animated_theme.h"

#include "core/config/theme/color_math.h"
#include "core/config/theme/theme_builder.h"
#include "features/theme/theme_cubit.h"

#include <QColor>
#include <QVariantAnimation>

AnimatedTheme::AnimatedTheme(ThemeCubit* cubit, QObject* parent)
    : QObject(parent), m_cubit(cubit), m_colors(new ThemeColors(this)), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(200);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { blend(value.toDouble()); });
    if (m_cubit)
        connect(m_cubit, &CubitBase::stateChanged, this, &AnimatedTheme::follow);

    // Without a cubit the theme is dark, with an empty palette id and palette list.
    const ThemeState state = m_cubit ? m_cubit->state() : ThemeState{ThemeMode::dark, {}, {}};
    const Brightness brightness = state.themeMode == ThemeMode::light ? Brightness::light : Brightness::dark;
    m_target = buildThemeForPalette(brightness, state.selectedPaletteId, state.palettes);
    // All three tables start equal, so the first theme appears without a blend.
    m_shown = m_to = m_from = themeColors(m_target);
    m_colors->show(m_shown);
}

AnimatedTheme::~AnimatedTheme() = default;

void AnimatedTheme::setAnimationDuration(int ms)
{
    // A negative duration becomes 0, which follow() treats as an immediate switch.
    m_animation->setDuration(qMax(0, ms));
}

QString AnimatedTheme::fontFamily() const
{
    return m_target.fontFamily;
}

void AnimatedTheme::follow()
{
    const ThemeState& state = m_cubit->state();
    // Both themes are built on every change, as the mode only picks one.
    const AppTheme light = buildThemeForPalette(Brightness::light, state.selectedPaletteId, state.palettes);
    const AppTheme dark = buildThemeForPalette(Brightness::dark, state.selectedPaletteId, state.palettes);
    // isDark() and accent() read m_target, so the old values must be taken before it is replaced.
    const bool wasDark = isDark();
    const QColor wasAccent = accent();
    m_target = state.themeMode == ThemeMode::light ? light : dark;
    if (wasDark != isDark())
        Q_EMIT darkChanged();
    if (wasAccent != accent())
        Q_EMIT accentChanged();

    m_animation->stop();
    // Starting from the shown colours avoids a jump when a change arrives in the middle of a
    // running blend.
    m_from = m_shown;
    m_to = themeColors(m_target);
    if (m_animation->duration() == 0) {
        blend(1.0);
        return;
    }
    m_animation->start();
}

void AnimatedTheme::blend(double t)
{
    // A colour missing from the old table starts at its target value. With 200 ms, t is 0.5 after
    // 100 ms, halfway between both colours.
    for (auto it = m_to.begin(); it != m_to.end(); ++it)
        m_shown[it.key()] = lerpColor(m_from.value(it.key(), it.value()), it.value(), t);
    m_colors->show(m_shown);
}
