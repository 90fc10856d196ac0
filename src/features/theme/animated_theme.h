#pragma once

#include "core/config/theme/app_theme.h"
#include "features/theme/theme_colors.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>

class QVariantAnimation;
class ThemeCubit;

// The `Theme` object QML reads. It follows a ThemeCubit: on each change it
// builds the light and the dark theme of the selected palette, shows the one
// the mode picks and blends every colour channel by channel from the old
// theme to the new one. Sizes and radii of our style components are constant.
class AnimatedTheme : public QObject {
    Q_OBJECT
    // The colours by name: one object for the theme's life, so a read costs
    // a property lookup, never a copy of every colour.
    Q_PROPERTY(ThemeColors* colors READ colors CONSTANT)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(qreal letterSpacing READ letterSpacing CONSTANT)
    Q_PROPERTY(qreal inputRadius READ inputRadius CONSTANT)
    Q_PROPERTY(qreal inputHorizontalPadding READ inputHorizontalPadding CONSTANT)
    Q_PROPERTY(qreal inputVerticalPadding READ inputVerticalPadding CONSTANT)
    Q_PROPERTY(qreal focusedBorderWidth READ focusedBorderWidth CONSTANT)
    Q_PROPERTY(qreal buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(qreal outlinedButtonHorizontalPadding READ outlinedButtonHorizontalPadding CONSTANT)
    Q_PROPERTY(qreal outlinedButtonVerticalPadding READ outlinedButtonVerticalPadding CONSTANT)
    Q_PROPERTY(qreal dialogRadius READ dialogRadius CONSTANT)
    Q_PROPERTY(QColor modalDim READ modalDim CONSTANT)
    // The accent of the theme being shown once the animation ends, for what
    // is costly to redo on every frame of it (rich text).
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)
    Q_PROPERTY(qreal appBarRadius READ appBarRadius CONSTANT)
    Q_PROPERTY(qreal badgeTextSize READ badgeTextSize CONSTANT)
    Q_PROPERTY(qreal progressStopIndicatorRadius READ progressStopIndicatorRadius CONSTANT)
public:
    explicit AnimatedTheme(ThemeCubit* cubit, QObject* parent = nullptr);
    ~AnimatedTheme() override;

    ThemeColors* colors() const { return m_colors; }
    bool isDark() const { return m_target.brightness == Brightness::dark; }
    // The theme being shown once the animation ends.
    const AppTheme& targetTheme() const { return m_target; }
    QRgb color(const QString& name) const { return m_shown.value(name); }

    // 0 switches at once (tests); the default is 200 ms.
    void setAnimationDuration(int ms);

    QString fontFamily() const;
    qreal letterSpacing() const { return m_target.letterSpacing; }
    qreal inputRadius() const { return m_target.input.radius; }
    qreal inputHorizontalPadding() const { return m_target.input.horizontalPadding; }
    qreal inputVerticalPadding() const { return m_target.input.verticalPadding; }
    qreal focusedBorderWidth() const { return m_target.input.focusedBorderWidth; }
    qreal buttonRadius() const { return m_target.elevatedButton.radius; }
    qreal outlinedButtonHorizontalPadding() const { return m_target.outlinedButton.horizontalPadding; }
    qreal outlinedButtonVerticalPadding() const { return m_target.outlinedButton.verticalPadding; }
    qreal dialogRadius() const { return m_target.dialogRadius; }
    QColor modalDim() const { return QColor::fromRgba(m_target.modalDim); }
    QColor accent() const { return QColor::fromRgba(m_target.scheme.primary); }
    qreal appBarRadius() const { return m_target.appBarRadius; }
    qreal badgeTextSize() const { return m_target.badge.textSize; }
    qreal progressStopIndicatorRadius() const { return m_target.progressStopIndicatorRadius; }

Q_SIGNALS:
    void darkChanged();
    void accentChanged();

private:
    void follow();
    void blend(double t);

    QPointer<ThemeCubit> m_cubit;
    AppTheme m_target;
    QHash<QString, QRgb> m_from;
    QHash<QString, QRgb> m_to;
    QHash<QString, QRgb> m_shown;
    ThemeColors* m_colors;
    QVariantAnimation* m_animation;
};
