#pragma once

#include <QObject>
#include <QString>

// The create and folder dialogs' field checks, for QML, in the current
// language. A maximum below 0 means none is known: no limit then.
class DialogChecks : public QObject {
    Q_OBJECT
public:
    explicit DialogChecks(QObject* parent = nullptr);

    // "" when the name passes.
    Q_INVOKABLE QString topicNameError(const QString& text, double maxLength) const;
    // The channel dialog's fields: "" when they pass.
    Q_INVOKABLE QString channelNameError(const QString& text, double maxLength) const;
    Q_INVOKABLE QString channelDescriptionError(const QString& text, double maxLength) const;
    // The name the topic opens under: the server trims topics.
    Q_INVOKABLE QString submittedTopicName(const QString& text) const { return text.trimmed(); }
};
