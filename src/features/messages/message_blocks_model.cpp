/*
 * Presents one message's body as list rows, one for each block. Source and message id together
 * pick a row of the message list; a change of either, or changed data in the source, leads to
 * refresh(), which takes the row's body and resets the model only if that body is another object.
 * The body and its document are held here, so data() never goes back to the source.
 */
#include "features/messages/message_blocks_model.h"

#include <QUrl>

MessageBlocksModel::MessageBlocksModel(QObject* parent) : QAbstractListModel(parent) {}

int MessageBlocksModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant MessageBlocksModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The index check above bounds the row by count(), which is 0 without a document, so the
    // document exists here.
    const MessageBlock& block = m_document->blocks.at(index.row());
    switch (role) {
    case KindRole: return int(block.kind);
    case TextRole: return block.text;
    case ImageUrlRole: return block.imageUrl;
    case ThumbnailUrlRole: return block.thumbnailUrl;
    // A size that is not known reaches QML as -1.
    case ImageWidthRole: return block.width.value_or(-1);
    case ImageHeightRole: return block.height.value_or(-1);
    case HrefRole: return block.href;
    case IsUploadRole: return block.isUpload;
    case QuoteHeaderRole: return block.quoteHeader;
    case ForeignHostRole: return block.isForeign ? QUrl(block.thumbnailUrl).host() : QString();
    default: return {};
    }
}

QHash<int, QByteArray> MessageBlocksModel::roleNames() const
{
    return {{KindRole, "kind"},           {TextRole, "text"},
            {ImageUrlRole, "imageUrl"},   {ThumbnailUrlRole, "thumbnailUrl"},
            {ImageWidthRole, "imageWidth"}, {ImageHeightRole, "imageHeight"},
            {HrefRole, "href"},           {IsUploadRole, "isUpload"},
            {QuoteHeaderRole, "quoteHeader"}, {ForeignHostRole, "foreignHost"}};
}

void MessageBlocksModel::setSource(MessageListModel* source)
{
    if (source == m_source)
        return;
    // Without this the former source would go on triggering refreshes after the switch.
    disconnect(m_connection);
    m_source = source;
    if (source)
        m_connection = connect(source, &QAbstractItemModel::dataChanged, this, [this] { refresh(); });
    Q_EMIT sourceChanged();
    refresh();
}

void MessageBlocksModel::setMessageId(double id)
{
    // QML passes ids as doubles, which hold whole numbers exactly up to 2^53.
    if (qint64(id) == m_messageId)
        return;
    m_messageId = qint64(id);
    Q_EMIT sourceChanged();
    refresh();
}

void MessageBlocksModel::refresh()
{
    const MessageListRow* row = m_source ? m_source->rowOf(m_messageId) : nullptr;
    std::shared_ptr<const LazyMessageDocument> body = row ? row->body : nullptr;
    // Bodies compare by address. A change that leaves the body alone, such as a selection mark,
    // therefore causes no reset.
    if (body == m_body)
        return;
    // Has to be read before the document is replaced, as count() is taken from it.
    const int before = count();
    beginResetModel(); // a new body: the message was edited
    m_body = std::move(body);
    // Shown from here on: the body is converted now, once.
    m_document = m_body ? m_body->document() : nullptr;
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
}
