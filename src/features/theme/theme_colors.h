/*
 * Gives QML a fixed set of named colours backed by one array. A colour's path runs from its name
 * in the hash given to show(), through the Role index, into m_values, and out again through a
 * getter that calls at(). The property, the enumerator, the name string in the source file and the
 * getter belong together, so a new colour needs all four. The properties share one notify signal,
 * which means that a single changed colour makes QML read again every binding that uses this
 * object's colours.
 */
#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <array>

// The colours the theme shows, one typed property each. QML reads them as
// `Theme.colors.<name>` from this one object, which lives as long as the
// theme: a read is a plain property read, and a theme change or a step of
// its animation tells every binding at once through `changed`.
class ThemeColors : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor primary READ primary NOTIFY changed FINAL)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed FINAL)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed FINAL)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed FINAL)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed FINAL)
    Q_PROPERTY(QColor error READ error NOTIFY changed FINAL)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed FINAL)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed FINAL)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed FINAL)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed FINAL)
    Q_PROPERTY(QColor background READ background NOTIFY changed FINAL)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed FINAL)
    Q_PROPERTY(QColor inputFocusedBorder READ inputFocusedBorder NOTIFY changed FINAL)
    Q_PROPERTY(QColor inputHint READ inputHint NOTIFY changed FINAL)
    Q_PROPERTY(QColor inputLabel READ inputLabel NOTIFY changed FINAL)
    Q_PROPERTY(QColor elevatedButtonBackground READ elevatedButtonBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor elevatedButtonForeground READ elevatedButtonForeground NOTIFY changed FINAL)
    Q_PROPERTY(QColor outlinedButtonForeground READ outlinedButtonForeground NOTIFY changed FINAL)
    Q_PROPERTY(QColor outlinedButtonBackground READ outlinedButtonBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor outlinedButtonOutline READ outlinedButtonOutline NOTIFY changed FINAL)
    Q_PROPERTY(QColor progressTrack READ progressTrack NOTIFY changed FINAL)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed FINAL)
    Q_PROPERTY(QColor badgeBackground READ badgeBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor badgeText READ badgeText NOTIFY changed FINAL)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor selectedCardBackground READ selectedCardBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor elevatedCardBackground READ elevatedCardBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor incomingBubble READ incomingBubble NOTIFY changed FINAL)
    Q_PROPERTY(QColor outgoingBubble READ outgoingBubble NOTIFY changed FINAL)
    Q_PROPERTY(QColor timestamp READ timestamp NOTIFY changed FINAL)
    Q_PROPERTY(QColor senderName READ senderName NOTIFY changed FINAL)
    Q_PROPERTY(QColor callBubble READ callBubble NOTIFY changed FINAL)
    Q_PROPERTY(QColor selectionHighlight READ selectionHighlight NOTIFY changed FINAL)
    Q_PROPERTY(QColor inactiveIcon READ inactiveIcon NOTIFY changed FINAL)
public:
    // The names in the order of the properties; `show` reads them by name.
    enum Role {
        // Counting starts at 0 and no enumerator sets its own value, so each one doubles as an
        // index into m_values and into the name table. Inserting a role in the middle shifts all
        // later ones, and the name must then go into the same place in that table.
        Primary,
        OnPrimary,
        PrimaryContainer,
        OnPrimaryContainer,
        Secondary,
        OnSecondary,
        Error,
        OnError,
        Surface,
        OnSurface,
        SurfaceContainer,
        SurfaceContainerHighest,
        Background,
        OnBackground,
        ScaffoldBackground,
        // The input roles take indexes 15 to 18, in the same order as "inputFill",
        // "inputFocusedBorder", "inputHint" and "inputLabel" in the name table.
        InputFill,
        InputFocusedBorder,
        InputHint,
        InputLabel,
        ElevatedButtonBackground,
        ElevatedButtonForeground,
        OutlinedButtonForeground,
        OutlinedButtonBackground,
        OutlinedButtonOutline,
        ProgressTrack,
        Divider,
        BadgeBackground,
        BadgeText,
        PrimaryText,
        SecondaryText,
        TertiaryText,
        CardBackground,
        SelectedCardBackground,
        ElevatedCardBackground,
        IncomingBubble,
        OutgoingBubble,
        Timestamp,
        SenderName,
        CallBubble,
        SelectionHighlight,
        InactiveIcon,
        // Must stay last: its value is the number of roles before it, now 41, with InactiveIcon at
        // 40. It sizes both the colour array and the name table and ends the loop in show(), so it
        // is not a colour and must not be passed to at().
        RoleCount
    };

    // A new object holds no theme yet: each colour reads as fully transparent until show() brings
    // a value for it.
    explicit ThemeColors(QObject* parent = nullptr);

    // Takes the colours by name; a missing name keeps its colour. Tells
    // QML only when a colour changed.
    void show(const QHash<QString, QRgb>& colors);

    // Each getter must name the role that matches its property. The compiler can't notice a
    // mix-up, since all roles have the same type, and QML would then quietly show another role's
    // colour. The getters build a QColor from the stored value on each read and cache nothing, so
    // a read after show() gives the new colour.
    QColor primary() const { return at(Primary); }
    QColor onPrimary() const { return at(OnPrimary); }
    QColor primaryContainer() const { return at(PrimaryContainer); }
    QColor onPrimaryContainer() const { return at(OnPrimaryContainer); }
    QColor secondary() const { return at(Secondary); }
    QColor onSecondary() const { return at(OnSecondary); }
    QColor error() const { return at(Error); }
    QColor onError() const { return at(OnError); }
    QColor surface() const { return at(Surface); }
    QColor onSurface() const { return at(OnSurface); }
    QColor surfaceContainer() const { return at(SurfaceContainer); }
    QColor surfaceContainerHighest() const { return at(SurfaceContainerHighest); }
    QColor background() const { return at(Background); }
    QColor onBackground() const { return at(OnBackground); }
    QColor scaffoldBackground() const { return at(ScaffoldBackground); }
    QColor inputFill() const { return at(InputFill); }
    QColor inputFocusedBorder() const { return at(InputFocusedBorder); }
    QColor inputHint() const { return at(InputHint); }
    QColor inputLabel() const { return at(InputLabel); }
    QColor elevatedButtonBackground() const { return at(ElevatedButtonBackground); }
    QColor elevatedButtonForeground() const { return at(ElevatedButtonForeground); }
    QColor outlinedButtonForeground() const { return at(OutlinedButtonForeground); }
    QColor outlinedButtonBackground() const { return at(OutlinedButtonBackground); }
    QColor outlinedButtonOutline() const { return at(OutlinedButtonOutline); }
    QColor progressTrack() const { return at(ProgressTrack); }
    QColor divider() const { return at(Divider); }
    QColor badgeBackground() const { return at(BadgeBackground); }
    QColor badgeText() const { return at(BadgeText); }
    QColor primaryText() const { return at(PrimaryText); }
    QColor secondaryText() const { return at(SecondaryText); }
    QColor tertiaryText() const { return at(TertiaryText); }
    QColor cardBackground() const { return at(CardBackground); }
    QColor selectedCardBackground() const { return at(SelectedCardBackground); }
    QColor elevatedCardBackground() const { return at(ElevatedCardBackground); }
    QColor incomingBubble() const { return at(IncomingBubble); }
    QColor outgoingBubble() const { return at(OutgoingBubble); }
    QColor timestamp() const { return at(Timestamp); }
    QColor senderName() const { return at(SenderName); }
    QColor callBubble() const { return at(CallBubble); }
    QColor selectionHighlight() const { return at(SelectionHighlight); }
    QColor inactiveIcon() const { return at(InactiveIcon); }

Q_SIGNALS:
    // Carries no role, so a listener can't tell which colour changed and has to read again what it
    // uses. While a theme blend runs it can fire on each step, so slots connected to it should
    // stay cheap.
    void changed();

private:
    // Uses fromRgba because the QColor constructor that takes a QRgb ignores alpha and would make
    // see-through colours opaque. The index is not checked, so the role must be below RoleCount.
    QColor at(Role role) const { return QColor::fromRgba(m_values[role]); }

    // One packed value per role in 0xAARRGGBB form, indexed by Role. The braces set all entries to
    // 0, which is black with alpha 0. show() compares against these values, so a first colour that
    // is itself 0 does not count as a change.
    std::array<QRgb, RoleCount> m_values{};
};
