#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QQuickTextDocument;

// A text with a collapsed caret, offsets in UTF-16 units.
struct ComposerEdit {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int caret MEMBER caret)
public:
    QString text;
    int caret = 0;

    bool operator==(const ComposerEdit&) const = default;
};

// The mention being typed at the caret: where its match starts and ends,
// the length of the whitespace before "@" and the name typed so far.
struct MentionQuery {
    int start = 0;
    int end = 0;
    int leadLength = 0;
    QString query;

    bool operator==(const MentionQuery&) const = default;
};

// What a dropped file becomes.
enum class DropKind { imageFromPath, imageFromBytes, skipped, file };

// The composer's text operations over (text, selection start, selection
// end). A negative end marks a field without a valid selection. Every
// result is a new text and a collapsed caret; nothing here keeps state, so
// the toolbar, the context menu and the screens share one set of rules.
class ComposerController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Wraps the selection in prefix and suffix, or puts both at the
    // insertion point with the caret between them. A format is always added.
    static ComposerEdit inlineFormat(const QString& text, int start, int end, const QString& prefix,
                                     const QString& suffix);
    // A spoiler block around the selection, or an empty one whose caret
    // stands on its empty line.
    static ComposerEdit buildSpoilerInsertion(const QString& text, int start, int end);
    // The selection becomes "\n"; without a valid selection it is appended.
    static ComposerEdit newline(const QString& text, int start, int end);
    // Pasted text replaces the selection; without a valid one it is appended.
    static ComposerEdit insertText(const QString& text, int start, int end, const QString& inserted);

    // The first match of "(^|\s)@([a-zA-Z0-9_]+)?" that ends at the caret.
    static std::optional<MentionQuery> mentionAt(const QString& text, int caret);
    // Whether the popup follows the caret: a caret above 0 ending a match.
    static std::optional<MentionQuery> openMentionAt(const QString& text, int caret);
    // "@**Full Name**" in place of the typed mention (then a space and the
    // caret at the very end), or at the caret when none is typed there.
    static ComposerEdit insertMention(const QString& text, int caret, const QString& fullName);

    // Sending is allowed with text or finished uploads, or with messages
    // waiting to be quoted.
    static bool sendAllowed(bool hasText, bool hasUploads, bool uploading, bool hasWaiting);
    static bool submitEditAllowed(bool sendAllowed, bool isEdited);
    // bytesSent / total clamped to 0..1; none when either is unknown or the
    // total is not positive.
    static std::optional<double> computeProgress(std::optional<qint64> bytesSent, std::optional<qint64> total);
    static DropKind classifyDrop(const QString& name, const std::optional<QString>& path,
                                 const std::optional<QByteArray>& bytes);

    Q_INVOKABLE ComposerEdit format(const QString& text, int start, int end, const QString& prefix,
                                    const QString& suffix) const
    {
        return inlineFormat(text, start, end, prefix, suffix);
    }
    Q_INVOKABLE ComposerEdit spoiler(const QString& text, int start, int end) const
    {
        return buildSpoilerInsertion(text, start, end);
    }
    Q_INVOKABLE ComposerEdit newLine(const QString& text, int start, int end) const
    {
        return newline(text, start, end);
    }
    Q_INVOKABLE ComposerEdit paste(const QString& text, int start, int end, const QString& inserted) const
    {
        return insertText(text, start, end, inserted);
    }
    Q_INVOKABLE ComposerEdit mention(const QString& text, int caret, const QString& fullName) const
    {
        return insertMention(text, caret, fullName);
    }
    // The popup's query at the caret, or none (undefined) when it is closed.
    Q_INVOKABLE QVariant mentionQuery(const QString& text, int caret) const;
    // Replaces [from, to) of the field's text as one user edit: the field's
    // undo takes it back in one step, as it would typing.
    Q_INVOKABLE void replaceRange(QQuickTextDocument* document, int from, int to, const QString& replacement) const;
    Q_INVOKABLE QString fileSize(double bytes) const;
    // -1 when there is no progress to show.
    Q_INVOKABLE double progress(double bytesSent, double total) const;
};
