#pragma once

#include "core/config/emoji/emoji_category.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

// The emoji an emoji picker shows: only those the server has a name for,
// and (unless told otherwise) only those an installed font can draw. Without
// a search it lists one category of the bar, the first being the recently
// picked emoji; a search lists every emoji whose short or English name
// contains the text. Layout numbers come from the program's picker settings.
class EmojiPickerModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool onlyDisplayable READ onlyDisplayable WRITE setOnlyDisplayable NOTIFY onlyDisplayableChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int columns READ columns CONSTANT)
    Q_PROPERTY(qreal emojiSizeMax READ emojiSizeMax CONSTANT)
    Q_PROPERTY(qreal categoryBarHeight READ categoryBarHeight CONSTANT)
    Q_PROPERTY(QList<int> categories READ categories CONSTANT)
public:
    enum Role { EmojiRole = Qt::UserRole + 1, NameRole, HasSkinTonesRole };
    Q_ENUM(Role)

    struct Item {
        QString emoji;
        QString name;     // the server's short name
        QString longName; // the English name, searched too
        EmojiCategory category = EmojiCategory::smileys;
        QStringList skinTones; // the variants of one tone, light to dark
        bool operator==(const Item&) const = default;
    };

    explicit EmojiPickerModel(QObject* parent = nullptr);
    // A fixed list, for tests.
    EmojiPickerModel(QList<Item> items, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int category() const { return int(m_category); }
    void setCategory(int category);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    bool onlyDisplayable() const { return m_onlyDisplayable; }
    void setOnlyDisplayable(bool only);
    int count() const { return int(m_rows.size()); }
    int columns() const;
    qreal emojiSizeMax() const;
    qreal categoryBarHeight() const;
    QList<int> categories() const;

    // Puts a picked emoji first among the recent ones (shared by every
    // picker of the process, at most the configured number, not stored).
    Q_INVOKABLE void recordPick(const QString& emoji);
    // The icon name of a category tab (an asset, tinted by the view).
    Q_INVOKABLE QString categoryIcon(int category) const;
    // The emoji of a row and its skin-tone variants, the plain one first;
    // only the plain one when it has none.
    Q_INVOKABLE QStringList skinTonesAt(int row) const;
    Q_INVOKABLE QString emojiAt(int row) const;
    Q_INVOKABLE QString nameAt(int row) const;

    // Every named emoji of the bundled data, in the catalogue's order.
    static const QList<Item>& namedEmoji();

Q_SIGNALS:
    void categoryChanged();
    void searchTextChanged();
    void onlyDisplayableChanged();
    void countChanged();

private:
    const QList<Item>& source() const;
    void rebuild();
    QList<Item> recentItems() const;

    bool m_fixed = false;
    QList<Item> m_fixedItems;
    EmojiCategory m_category = EmojiCategory::recent;
    QString m_searchText;
    bool m_onlyDisplayable = true;
    QList<Item> m_rows;
};
