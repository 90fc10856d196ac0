#pragma once

#include <QObject>
#include <QString>

// What the sign-in screens, the link screen and the add-organization dialog
// need beyond the authorization holder: the field rules, the system clipboard
// and the public server's address. Reaches QML as the `SignInForms`
// singleton, one per engine.
class SignInFormSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString publicServerUrl READ publicServerUrl CONSTANT)
public:
    explicit SignInFormSupport(QObject* parent = nullptr);

    QString publicServerUrl() const;

    Q_INVOKABLE bool isValidOrganizationLink(const QString& text) const;
    // The e-mail field's message; "" when the text is a valid address.
    Q_INVOKABLE QString emailError(const QString& text) const;
    // The clipboard's plain text, trimmed; "" when empty or unreadable.
    Q_INVOKABLE QString clipboardText() const;
    // Leaves the clipboard empty (a pasted login code is not kept there).
    Q_INVOKABLE void clearClipboard() const;
};
