/*
 * Stores the theme's colours by role and reports changes to QML. The table of names links the
 * string keys of the incoming hash to the positions in m_values, so show() can walk the roles by
 * index and look each one up by name.
 */
#include "features/theme/theme_colors.h"

namespace {

// The name of each role, in the order of ThemeColors::Role.
const std::array<QString, ThemeColors::RoleCount>& roleNames()
{
    // A name's position must equal its enumerator's value: "divider" stands at index 25, as
    // Divider is 25. Swapping two entries would still compile but would give two properties each
    // other's colours. The list is built on the first call and shared afterwards.
    static const std::array<QString, ThemeColors::RoleCount> names{
        QStringLiteral("primary"),
        QStringLiteral("onPrimary"),
        QStringLiteral("primaryContainer"),
        QStringLiteral("onPrimaryContainer"),
        QStringLiteral("secondary"),
        QStringLiteral("onSecondary"),
        QStringLiteral("error"),
        QStringLiteral("onError"),
        QStringLiteral("surface"),
        QStringLiteral("onSurface"),
        QStringLiteral("surfaceContainer"),
        QStringLiteral("surfaceContainerHighest"),
        QStringLiteral("background"),
        QStringLiteral("onBackground"),
        QStringLiteral("scaffoldBackground"),
        QStringLiteral("inputFill"),
        QStringLiteral("inputFocusedBorder"),
        QStringLiteral("inputHint"),
        QStringLiteral("inputLabel"),
        QStringLiteral("elevatedButtonBackground"),
        QStringLiteral("elevatedButtonForeground"),
        QStringLiteral("outlinedButtonForeground"),
        QStringLiteral("outlinedButtonBackground"),
        QStringLiteral("outlinedButtonOutline"),
        QStringLiteral("progressTrack"),
        QStringLiteral("divider"),
        QStringLiteral("badgeBackground"),
        QStringLiteral("badgeText"),
        QStringLiteral("primaryText"),
        QStringLiteral("secondaryText"),
        QStringLiteral("tertiaryText"),
        QStringLiteral("cardBackground"),
        QStringLiteral("selectedCardBackground"),
        QStringLiteral("elevatedCardBackground"),
        QStringLiteral("incomingBubble"),
        QStringLiteral("outgoingBubble"),
        QStringLiteral("timestamp"),
        QStringLiteral("senderName"),
        QStringLiteral("callBubble"),
        QStringLiteral("selectionHighlight"),
        QStringLiteral("inactiveIcon"),
    };
    return names;
}

} // namespace

ThemeColors::ThemeColors(QObject* parent) : QObject(parent) {}

void ThemeColors::show(const QHash<QString, QRgb>& colors)
{
    bool changedAny = false;
    for (int role = 0; role < RoleCount; ++role) {
        // Keys in the hash that match no role are ignored, because only known names are looked up.
        const auto found = colors.constFind(roleNames()[role]);
        if (found == colors.constEnd() || *found == m_values[role])
            continue;
        m_values[role] = *found;
        changedAny = true;
    }
    // The signal waits until the loop is done, so bindings that run on it see the complete new set
    // and one call emits at most once.
    if (changedAny)
        Q_EMIT changed();
}
