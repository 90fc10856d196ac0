#pragma once

#include "features/messages/message_list_model.h"

#include <QAbstractListModel>
#include <QPointer>

// The body blocks of one message of a message list (rich text, images,
// videos, file tiles, spoilers), converted once per body when first shown.
class MessageBlocksModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(MessageListModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double messageId READ messageId WRITE setMessageId NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TextRole,
        ImageUrlRole,
        ThumbnailUrlRole,
        ImageWidthRole,
        ImageHeightRole,
        HrefRole,
        IsUploadRole,
        QuoteHeaderRole,
        // An image of another origin: its host ("" for every other block).
        ForeignHostRole,
    };
    Q_ENUM(Role)
    // MessageBlock::Kind as QML compares it.
    enum Kind { RichText, Image, Video, FileTile, SpoilerHeader, Spoiler, Empty, Quote };
    Q_ENUM(Kind)

    explicit MessageBlocksModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MessageListModel* source() const { return m_source; }
    void setSource(MessageListModel* source);
    double messageId() const { return double(m_messageId); }
    void setMessageId(double id);
    int count() const { return m_document ? int(m_document->blocks.size()) : 0; }

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

private:
    void refresh();

    QPointer<MessageListModel> m_source;
    QMetaObject::Connection m_connection;
    qint64 m_messageId = -1;
    std::shared_ptr<const LazyMessageDocument> m_body;
    std::shared_ptr<const MessageDocument> m_document;
};
