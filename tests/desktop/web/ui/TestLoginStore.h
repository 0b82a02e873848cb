/*
 * Answers the login pages from a list of records and a map of per-login data, joined by the
 * record's id. A test seeds records with add(), sets their data and the password the user would
 * type, then runs the pages. Reads hand out copies, while updates find the record by id and change
 * it in place. The counters and the last stored forms show afterwards what the pages did.
 */
#pragma once
// A login store kept in memory: the one stand-in for the outside store of
// recorded logins, which this system cannot create. It records what the
// pages asked of it.

#include "desktop/web/LoginStore.h"

#include <QMap>

struct TestLoginStore final : ILoginBook
{
    struct Data
    {
        bool isProtected = false;
        bool silent = false;
        QString password;
        QList<LoginForm> forms;
    };
    QList<LoginRecord> logins;
    QMap<QUuid, Data> data;
    QStringList scripts;
    // What was asked.
    int passwordAsks = 0;
    QString typedPassword; // the user's answer to the password prompt
    QList<LoginForm> storedForms;
    int stores = 0;
    int recodes = 0;

    // The returned reference points into the list, so it must not be used after another add() or a
    // removal.
    LoginRecord &add(const QString &name, int on = 0, int refCount = 0, int kind = LoginRecord::kindLogin)
    {
        LoginRecord r;
        r.id = QUuid::createUuid();
        r.name = name;
        r.on = on;
        r.refCount = refCount;
        r.kind = kind;
        logins.append(r);
        // Looking up the new id creates its data entry: not protected, not silent, with an empty
        // password and no forms. GetDataState() fails for an id without one.
        data[r.id];
        return logins.last();
    }
    LoginRecord *find(const QUuid &id)
    {
        for (LoginRecord &r : logins)
            if (r.id == id)
                return &r;
        return nullptr;
    }

    bool Refresh() override { return true; }
    QList<LoginRecord> GetLogins() override { return logins; }
    bool GetLogin(LoginRecord &record) override
    {
        LoginRecord *r = find(record.id);
        if (r)
            record = *r;
        // The pointer becomes the result: null means false, and the caller's record is then left
        // as it was.
        return r;
    }
    bool FindLoginByName(const QString &name) override
    {
        for (const LoginRecord &r : logins)
            if (r.name == name)
                return true;
        return false;
    }
    bool RemoveLogin(const QUuid &id) override
    {
        for (qsizetype i = 0; i < logins.size(); ++i)
            if (logins[i].id == id) {
                logins.removeAt(i);
                return true;
            }
        return false;
    }
    bool RemoveLogout(const QUuid &id) override
    {
        LoginRecord *r = find(id);
        // An assignment, not a comparison: it turns the record into a plain login, and the
        // assigned value is the result. It reports success only as long as kindLogin is not zero.
        return r && (r->kind = LoginRecord::kindLogin);
    }
    bool UpdateLogin(const LoginRecord &record) override
    {
        LoginRecord *r = find(record.id);
        if (r) {
            // Only the name, script and kind are taken over; the stored on state and reference
            // count stay as they are.
            r->name = record.name;
            r->script = record.script;
            r->kind = record.kind;
        }
        return r;
    }
    bool ResetLoginOn(const QUuid &id) override
    {
        LoginRecord *r = find(id);
        // Sets the state to 0 and negates that value, so the result is true whenever the login
        // exists.
        return r && !(r->on = 0);
    }
    QStringList ScriptNames() override { return scripts; }
    bool GetDataState(const QUuid &id, bool &isProtected, bool &silent) override
    {
        if (!data.contains(id))
            return false;
        isProtected = data[id].isProtected;
        silent = data[id].silent;
        return true;
    }
    bool AskPassword(QWidget *, const QUuid &id, const QString &, QString &password) override
    {
        // Counted before the comparison, so wrong passwords count too. With nothing set, the empty
        // typed password matches a login that has none.
        ++passwordAsks;
        if (typedPassword != data[id].password)
            return false;
        password = typedPassword;
        return true;
    }
    bool Recode(const QUuid &id, bool silent, bool isProtected, const QString &oldPassword,
        const QString &newPassword) override
    {
        ++recodes;
        Data &d = data[id];
        if (d.isProtected && oldPassword != d.password)
            return false;
        // The values follow the member order of Data. Removing the protection also drops the
        // password, while the forms are carried over.
        d = { isProtected, silent, isProtected ? newPassword : QString(), d.forms };
        return true;
    }
    bool LoadForms(const QUuid &id, const QString &password, QList<LoginForm> &forms) override
    {
        const Data &d = data[id];
        if (d.isProtected && password != d.password)
            return false;
        forms = d.forms;
        return true;
    }
    bool StoreForms(const QUuid &id, const QList<LoginForm> &forms, bool, const QString &) override
    {
        ++stores;
        // Holds the latest forms stored for whichever login; the copy under the id is what
        // LoadForms() gives back.
        storedForms = forms;
        data[id].forms = forms;
        return true;
    }
};
