#pragma once

#include "features/chat/composer_upload_list_model.h"
#include "features/chat/editing_attachment_list_model.h"
#include "features/chat/mention_list_model.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <memory>

class ConversationCore;
class QQmlEngine;
class UploadPreviewStore;

// What the composer and the mention popup see of a conversation (direct or
// channel, through its core): its uploads, the attachments of the message under
// edit and the mention rows as list models, and its composer operations. In-memory image uploads preview through an image provider of
// this object's own, keyed by upload.
class ConversationComposer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ConversationCore* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(ComposerUploadListModel* uploads READ uploads CONSTANT)
    Q_PROPERTY(EditingAttachmentListModel* editingAttachments READ editingAttachments CONSTANT)
    Q_PROPERTY(MentionListModel* mentions READ mentions CONSTANT)
    Q_PROPERTY(bool showMentionPopup READ showMentionPopup NOTIFY stateChanged)
    Q_PROPERTY(bool isSuggestionsPending READ isSuggestionsPending NOTIFY stateChanged)
    Q_PROPERTY(int suggestionCount READ suggestionCount NOTIFY stateChanged)
    Q_PROPERTY(bool isEdited READ isEdited NOTIFY stateChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY stateChanged)
    // The base URL of the organization the conversation was opened in: its
    // attachments' server-relative links are on that server.
    Q_PROPERTY(QString organizationBaseUrl READ organizationBaseUrl NOTIFY stateChanged)

public:
    explicit ConversationComposer(QObject* parent = nullptr);
    ~ConversationComposer() override;

    ConversationCore* source() const { return m_source; }
    void setSource(ConversationCore* source);
    // Registers the preview provider (done by itself when QML creates it).
    void attachEngine(QQmlEngine* engine);
    QString previewProviderId() const { return m_providerId; }

    ComposerUploadListModel* uploads() const { return m_uploads; }
    EditingAttachmentListModel* editingAttachments() const { return m_editing; }
    MentionListModel* mentions() const { return m_mentions; }
    bool showMentionPopup() const;
    bool isSuggestionsPending() const;
    int suggestionCount() const;
    bool isEdited() const;
    bool isUploading() const;
    QString organizationBaseUrl() const;

    // The pickers; pickFinished() follows once they and their uploads end.
    Q_INVOKABLE void uploadFiles();
    Q_INVOKABLE void uploadImages();
    Q_INVOKABLE void cancelUpload(const QString& localId);
    Q_INVOKABLE void removeUploadedFile(const QString& localId);
    Q_INVOKABLE void removeEditingAttachment(const QString& key);
    // Opens, feeds or closes the mention popup for the caret.
    Q_INVOKABLE void followMention(const QString& text, int caret);
    // Hides the popup until the next "@" is typed.
    Q_INVOKABLE void closeMentionPopup();
    // The submit rule for this text and count of messages waiting to be quoted.
    Q_INVOKABLE bool sendAllowed(const QString& text, int waitingCount) const;
    Q_INVOKABLE bool submitEditAllowed(const QString& text, int waitingCount) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void sourceChanged();
    void stateChanged();
    void pickFinished();

private:
    void refresh();
    // The conversation while it lives.
    ConversationCore* conversation() const { return m_source.data(); }
    QString previewOf(const UploadFileEntity& file);

    QPointer<ConversationCore> m_source;
    QMetaObject::Connection m_follow;
    QMetaObject::Connection m_gone;
    ComposerUploadListModel* m_uploads;
    EditingAttachmentListModel* m_editing;
    MentionListModel* m_mentions;
    std::shared_ptr<UploadPreviewStore> m_previews;
    QHash<QString, QString> m_tokens;
    int m_nextToken = 0;
    QString m_providerId;
    QPointer<QQmlEngine> m_engine;
};
