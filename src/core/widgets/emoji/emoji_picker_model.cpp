/*
 * Filters the bundled emoji down to the rows a picker shows. The catalogue is joined with the name
 * table once, then optionally reduced to what the fonts can draw, and both lists are kept for the
 * whole process. A change of category, search text or display filter stores the new value, emits
 * its signal and then calls rebuild(), which selects the rows from source() and resets the model
 * only if they differ. Recent picks live in one list shared by all instances, while each instance
 * has its own rows.
 */
#include "core/widgets/emoji/emoji_picker_model.h"

#include "core/config/emoji/emoji_catalog.h"
#include "core/config/emoji/emoji_font_support.h"
#include "core/config/emoji/emoji_name_table.h"
#include "core/config/emoji/emoji_picker_config.h"
#include "core/config/theme/app_theme.h"
#include "i18n/translations.h"

namespace {

// Built once from a default theme and default translations, so the layout numbers stay the same
// for the whole process and the properties read from it can be CONSTANT.
const EmojiPickerConfig& layoutConfig()
{
    static const EmojiPickerConfig config = emojiPickerConfig(AppTheme(), Translations(), 0);
    return config;
}

// Recently picked emoji, newest first: one list for the process.
QStringList& recentEmoji()
{
    static QStringList recent;
    return recent;
}

// The font checks run over the whole catalogue once, on first use; the result is not refreshed if
// fonts are installed later.
const QList<EmojiPickerModel::Item>& displayableEmoji()
{
    static const QList<EmojiPickerModel::Item> items = [] {
        const EmojiFontSupport fonts;
        QList<EmojiPickerModel::Item> result;
        // Each item is copied, because its skin tones are trimmed below and the shared
        // namedEmoji() list must stay complete.
        for (EmojiPickerModel::Item item : EmojiPickerModel::namedEmoji()) {
            if (!fonts.canDisplay(item.emoji))
                continue;
            // An emoji stays listed when its plain form can be drawn, even if it loses some or all
            // of its variants.
            item.skinTones.removeIf([&](const QString& variant) { return !fonts.canDisplay(variant); });
            result.append(item);
        }
        return result;
    }();
    return items;
}

bool matches(const EmojiPickerModel::Item& item, const QString& text)
{
    return item.name.contains(text, Qt::CaseInsensitive) || item.longName.contains(text, Qt::CaseInsensitive);
}

} // namespace

EmojiPickerModel::EmojiPickerModel(QObject* parent) : QAbstractListModel(parent)
{
    m_onlyDisplayable = layoutConfig().onlyDisplayableEmoji;
    m_category = layoutConfig().initialCategory;
    rebuild();
}

// Takes neither the initial category nor the display filter from the configuration: the category
// starts as recent, so the rows stay empty until a listed emoji has been picked or a category or
// search is set.
EmojiPickerModel::EmojiPickerModel(QList<Item> items, QObject* parent)
    : QAbstractListModel(parent), m_fixed(true), m_fixedItems(std::move(items))
{
    rebuild();
}

const QList<EmojiPickerModel::Item>& EmojiPickerModel::namedEmoji()
{
    static const QList<Item> items = [] {
        const EmojiNameTable& names = EmojiNameTable::bundled();
        QList<Item> result;
        for (const EmojiEntry& entry : EmojiCatalog::bundled().all()) {
            // An emoji without a name in the table is dropped here, so it appears in no category,
            // search or recent list built from this source.
            const QString name = names.nameOf(entry.emoji);
            if (!name.isEmpty())
                result.append({entry.emoji, name, entry.name, entry.category, entry.skinTones});
        }
        return result;
    }();
    return items;
}

// A fixed list takes precedence over the display filter, so onlyDisplayable changes nothing for
// it.
const QList<EmojiPickerModel::Item>& EmojiPickerModel::source() const
{
    if (m_fixed)
        return m_fixedItems;
    return m_onlyDisplayable ? displayableEmoji() : namedEmoji();
}

// The outer loop runs over the recent picks, which keeps the rows newest first instead of in
// catalogue order. A pick that the current source lacks is skipped but stays in the shared list.
QList<EmojiPickerModel::Item> EmojiPickerModel::recentItems() const
{
    QList<Item> result;
    for (const QString& emoji : recentEmoji()) {
        for (const Item& item : source()) {
            if (item.emoji == emoji) {
                result.append(item);
                break;
            }
        }
    }
    return result;
}

// A search that is not blank overrides the category and looks through the whole source; the
// category is kept and applies again once the text is cleared.
void EmojiPickerModel::rebuild()
{
    QList<Item> rows;
    const QString text = m_searchText.trimmed();
    if (!text.isEmpty()) {
        for (const Item& item : source()) {
            if (matches(item, text))
                rows.append(item);
        }
    } else if (m_category == EmojiCategory::recent) {
        rows = recentItems();
    } else {
        for (const Item& item : source()) {
            if (item.category == m_category)
                rows.append(item);
        }
    }
    // Equal rows cause no reset, so views keep their state, for example when only a trailing blank
    // was added to the search text.
    if (rows == m_rows)
        return;
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel(); // a new category or search shows another list
    m_rows = std::move(rows);
    endResetModel();
    // Emitted after the reset has ended, so a handler that reads count or the rows sees the new
    // list.
    if (countChanges)
        Q_EMIT countChanged();
}

int EmojiPickerModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: no row has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmojiPickerModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid indexes, those of another model and rows past the end, so at() below
    // stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Item& item = m_rows.at(index.row());
    switch (role) {
    case EmojiRole:
    case Qt::DisplayRole:
        return item.emoji;
    case NameRole:
        return item.name;
    case HasSkinTonesRole:
        return !item.skinTones.isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> EmojiPickerModel::roleNames() const
{
    return {{EmojiRole, "emoji"}, {NameRole, "name"}, {HasSkinTonesRole, "hasSkinTones"}};
}

void EmojiPickerModel::setCategory(int category)
{
    // Numbers outside the enum's range are clamped to the nearest end before the comparison, so an
    // out-of-range value can equal the present category and change nothing.
    const auto value = EmojiCategory(qBound(int(EmojiCategory::recent), category, int(EmojiCategory::flags)));
    if (value == m_category)
        return;
    m_category = value;
    // The signal goes out before the rows are rebuilt: a direct handler still sees the old rows
    // here.
    Q_EMIT categoryChanged();
    rebuild();
}

void EmojiPickerModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    rebuild();
}

void EmojiPickerModel::setOnlyDisplayable(bool only)
{
    if (only == m_onlyDisplayable)
        return;
    m_onlyDisplayable = only;
    Q_EMIT onlyDisplayableChanged();
    rebuild();
}

int EmojiPickerModel::columns() const
{
    return layoutConfig().columns;
}

qreal EmojiPickerModel::emojiSizeMax() const
{
    return layoutConfig().emojiSizeMax;
}

qreal EmojiPickerModel::categoryBarHeight() const
{
    return layoutConfig().categoryBarHeight;
}

QList<int> EmojiPickerModel::categories() const
{
    QList<int> result;
    for (const EmojiPickerConfig::CategoryTab& tab : layoutConfig().categories)
        result.append(int(tab.category));
    return result;
}

void EmojiPickerModel::recordPick(const QString& emoji)
{
    QStringList& recent = recentEmoji();
    // Removing the emoji first keeps it unique in the list: with A, B, C recorded, picking C gives
    // C, A, B.
    recent.removeAll(emoji);
    recent.prepend(emoji);
    while (recent.size() > layoutConfig().recentsLimit)
        recent.removeLast();
    // Only this instance refreshes, and only while it shows the recent picks; other pickers take
    // up the new order at their next rebuild().
    if (m_category == EmojiCategory::recent && m_searchText.trimmed().isEmpty())
        rebuild();
}

QString EmojiPickerModel::categoryIcon(int category) const
{
    for (const EmojiPickerConfig::CategoryTab& tab : layoutConfig().categories) {
        if (int(tab.category) == category)
            return tab.icon;
    }
    return {};
}

QStringList EmojiPickerModel::skinTonesAt(int row) const
{
    // Rows come from the view as plain numbers, so they are checked here and in the two methods
    // below; one out of range gives an empty result.
    if (row < 0 || row >= m_rows.size())
        return {};
    return QStringList{m_rows.at(row).emoji} + m_rows.at(row).skinTones;
}

QString EmojiPickerModel::emojiAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).emoji : QString();
}

QString EmojiPickerModel::nameAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : QString();
}
