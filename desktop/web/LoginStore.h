#pragma once
// What the desktop's login pages ask of the store of recorded web logins and
// of the recorder that reads and re-encodes a login's recorded data; the
// Login Manager answers it over the store's ILoginStore and the recorder.
//
// Threading: the main thread only. A false result is a failed call.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class QWidget;

struct LoginRecord
{
    static constexpr int kindLogin = 1;
    static constexpr int kindWithLogout = 2;
    QUuid id;
    QString name;
    QString script;
    int kind = kindLogin;
    int on = 0;
    int refCount = 0;
};

// One field of a recorded login form; `number` is handed back unchanged.
struct LoginField
{
    int number = 0;
    QString name;
    QString type;
    QString value;
    int numeric = 0;
    bool modified = false;

    // "text", "password" and "textarea" hold text; other inputs a number.
    bool holdsText() const
    {
        return isPassword() || type.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0
            || type.compare(QLatin1String("textarea"), Qt::CaseInsensitive) == 0;
    }
    bool isPassword() const { return type.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0; }
};
using LoginForm = QList<LoginField>;

class ILoginBook
{
public:
    virtual ~ILoginBook() = default;

    virtual bool Refresh() = 0;
    // Every login in the store's order; empty when the store has none or fails.
    virtual QList<LoginRecord> GetLogins() = 0;
    // Fills the record whose id is set.
    virtual bool GetLogin(LoginRecord &record) = 0;
    virtual bool FindLoginByName(const QString &name) = 0;
    virtual bool RemoveLogin(const QUuid &id) = 0;
    virtual bool RemoveLogout(const QUuid &id) = 0;
    // Stores name, script and kind for the record's id.
    virtual bool UpdateLogin(const LoginRecord &record) = 0;
    virtual bool ResetLoginOn(const QUuid &id) = 0;
    virtual QStringList ScriptNames() = 0;

    // The recorder's reading of a login's data: protected, silent playback.
    virtual bool GetDataState(const QUuid &id, bool &isProtected, bool &silent) = 0;
    // Asks the user for the password of a protected login and checks it.
    virtual bool AskPassword(QWidget *owner, const QUuid &id, const QString &prompt, QString &password) = 0;
    // Re-encodes the recorded data with the new mode, protection and password.
    virtual bool Recode(const QUuid &id, bool silent, bool isProtected, const QString &oldPassword,
        const QString &newPassword)
        = 0;
    // The recorded forms, deciphered with the password.
    virtual bool LoadForms(const QUuid &id, const QString &password, QList<LoginForm> &forms) = 0;
    // Writes the forms back as the login's recorded data.
    virtual bool StoreForms(
        const QUuid &id, const QList<LoginForm> &forms, bool isProtected, const QString &password)
        = 0;
};
