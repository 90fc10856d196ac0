/*
 * Holds the load state and the data of one user for QML bindings. A card starts as Loading, its
 * owner reports progress through the three setters, and the properties other than userId share the
 * changed() signal.
 */
#pragma once

#include "domain/users/entities/user_entity.h"

#include <QObject>

// One user as the user card shows it: loading, the user, or a failed load.
class UserCard : public QObject {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(double userId READ userId CONSTANT)
    Q_PROPERTY(QString fullName READ fullName NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
public:
    enum Kind { Loading, Loaded, Failed };
    Q_ENUM(Kind)

    explicit UserCard(qint64 userId, QObject* parent = nullptr);

    int kind() const { return m_kind; }
    double userId() const { return double(m_userId); }
    QString fullName() const { return m_user.fullName; }
    QString email() const { return m_user.email; }
    // A user without an avatar gives an empty string.
    QString avatarUrl() const { return m_user.avatarUrl.value_or(QString()); }

    void setLoading();
    void setUser(const UserEntity& user);
    void setFailed();

Q_SIGNALS:
    void changed();

private:
    qint64 m_userId;
    Kind m_kind = Loading;
    // Default values until the first setUser(); setLoading() and setFailed() leave it as it was.
    UserEntity m_user;
};
