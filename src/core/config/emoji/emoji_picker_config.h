#pragma once

#include "core/config/emoji/emoji_category.h"

#include <QColor>
#include <QList>
#include <QString>

struct AppTheme;
class Translations;

// Every setting the program gives the composer's emoji panel. Colours come
// from the current theme, the empty-recents text from the current table, the
// height from the emoji keyboard holder (0 while the panel is hidden).
struct EmojiPickerConfig {
    enum class Part { categoryBar, emojiGrid, searchBar };
    struct CategoryTab {
        EmojiCategory category;
        QString icon; // icon name of the category bar
        bool operator==(const CategoryTab&) const = default;
    };

    // Panel
    qreal height = 0;
    QString emojiLocale = QStringLiteral("en");
    bool onlyDisplayableEmoji = true;
    QList<Part> partOrder{Part::categoryBar, Part::emojiGrid, Part::searchBar};
    int heightAnimationMs = 250;

    // Emoji grid
    int columns = 10;
    qreal emojiSizeMax = 28;
    QRgb gridBackground = 0;
    qreal verticalSpacing = 0;
    qreal horizontalSpacing = 0;
    qreal gridPadding = 0;
    int recentsLimit = 28;
    QString noRecentsText;
    bool loadingIndicator = false;
    bool materialButtons = true;

    // Skin tones
    bool skinTonesEnabled = true;
    QRgb skinToneDialogBackground = 0;
    QRgb skinToneIndicator = 0xFF9E9E9E;

    // Category bar
    qreal categoryBarHeight = 46;
    int categoryIndicatorAnimationMs = 300;
    EmojiCategory initialCategory = EmojiCategory::recent;
    bool recentTabShowsRecents = true;
    bool extraTab = false;
    QRgb categoryBarBackground = 0;
    QRgb categoryIndicator = 0;
    QRgb selectedCategoryIcon = 0;
    QRgb categoryIcon = 0;
    QRgb categoryDivider = 0;
    QList<CategoryTab> categories;

    // Bottom action bar and search bar
    bool bottomActionBarShown = false;
    QRgb searchBarBackground = 0;
    QRgb searchBarButtonIcon = 0;
    QString searchHint = QStringLiteral("Search"); // the same in every language

    bool operator==(const EmojiPickerConfig&) const = default;
};

EmojiPickerConfig emojiPickerConfig(const AppTheme& theme, const Translations& texts, qreal keyboardHeight);
