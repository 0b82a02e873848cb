#pragma once
// The wizard that creates an account on the news-search service: a welcome
// page, the account data with its checks, and a finish page that sends
// "hpe.createUser" on a worker and shows the outcome. The caller runs it
// modally and reads the five strings only when m_bCreated is 1; the wizard
// stores nothing itself.
//
// The worker never touches widgets: it gets a copy of the account data, and
// its progress and its end come back as queued calls. Cancel while it runs
// only asks (the call looks at the flag before each step and while it waits
// for the reply); the cancelled view follows when the worker has ended,
// whatever the service answered.

#include "desktop/controls/WP_PropertySheetEx.h"

#include <QString>

#include <atomic>
#include <thread>

// The account page's checks: letters and digits, at most 32; and 0 for a
// good password or the message (36051 different, 36052 length or signs).
bool CheckAccountUserId(const QString &id);
int CheckAccountPassword(const QString &password, const QString &confirmation);

class CPPAW_Start;
class CPPAW_Account;
class CPPAW_Finish;

class CPS_AccountWiz : public CWP_PropertySheetEx
{
public:
    CPS_AccountWiz(const QString &caption, QWidget *parent);
    ~CPS_AccountWiz() override;

    // Set by Back, cleared by Next: the pages check only when left forward.
    bool m_bBack = false;
    bool m_bCancelRequested = false;
    bool m_bCancelPending = false;
    bool m_bFinished = false;
    bool m_bCreated = false;
    QString m_sUserId;
    QString m_sPassword;
    QString m_sUserName;
    QString m_sUserEmail;
    QString m_sLanguage;
    // The shown text of the chosen language.
    QString m_sLanguageText;

    CPPAW_Start *startPage() const { return m_start; }
    CPPAW_Account *accountPage() const { return m_account; }
    CPPAW_Finish *finishPage() const { return m_finish; }
    bool isCreating() const;

    // The first Cancel while the account is being created asks the worker
    // to stop; true when the request was taken (the wizard stays open).
    bool CancelCreation();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    CPPAW_Start *m_start;
    CPPAW_Account *m_account;
    CPPAW_Finish *m_finish;
};
