#pragma once
// The Login Manager's list page in the Desktop Manager's properties dialog
// and the modal "Login Properties" sheet (General and Fields) it opens for
// one login. Both work on an ILoginBook.
//
// Controls are found by objectName = control id; the list page's commands
// are QActions named by their command id on its toolbar.
//
// Threading: the UI thread. Questions and the sheet run through
// pf::ui::execModal, so tests answer them.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/web/LoginStore.h"
#include "platform/ui/PropertySheet.h"

class CCtrlPasswordEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace loginpages {
enum : int {
    ID_LOGIN_INSERT = 51290,
    ID_LOGIN_DELETE = 51291,
    ID_LOGIN_PROPERTIES = 51292,
    ID_LOGIN_RESET_ON = 51293,
};
// The Login Manager's list page in the Desktop Manager's properties dialog
// (CZRO_LoginManager::setPagesFactory).
void RegisterLoginPages();
} // namespace loginpages

// Asks for the password of a protected login; true with the password (left
// as it was for an unprotected one), false after telling the user.
bool CheckLoginPassword(QWidget *owner, ILoginBook &store, const QUuid &id, QString &password);
// Runs the sheet for the record, which the pages change in place.
bool ShowLoginProperties(QWidget *owner, ILoginBook &store, LoginRecord *record);
// Removes a login after the questions the user is owed.
bool RemoveLogin(QWidget *owner, ILoginBook &store, const QUuid &id);
bool ResetLoginOn(ILoginBook &store, const QUuid &id);

class CLoginListPage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 27127, IDC_LIST = 2220 };
    explicit CLoginListPage(ILoginBook *store);

    void Refresh(bool save = false);
    void OnCommand(int id);
    void OnKickIdle() override;
    QTreeWidget *list() const { return m_list; }
    QAction *action(int id) const;
    const QList<LoginRecord> &records() const { return m_records; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillRow(QTreeWidgetItem *item, const LoginRecord &record) const;
    int selectedIndex() const;
    void fitScriptColumn();

    ILoginBook *m_store;
    QToolBar *m_toolbar = nullptr;
    QTreeWidget *m_list = nullptr;
    QList<LoginRecord> m_records;
    bool m_noRefresh = false;
};

class CLoginGeneralPage : public pf::ui::PropertyPage
{
public:
    enum {
        IDD = 123,
        IDC_NAME = 6621,
        IDC_SCRIPT = 6622,
        IDC_VISIBLE = 6624,
        IDC_SILENT = 6625,
        IDC_PASSWORD_STATE = 6627,
        IDC_REMOVE_PASSWORD = 6628,
        IDC_CHANGE_PASSWORD = 6629,
        IDC_REMOVE_LOGOUT = 6630,
        IDC_LOGOUT_STATE = 6631,
    };
    CLoginGeneralPage(ILoginBook &store, LoginRecord &record, const QString &password);

    void OnInitDialog() override;
    bool OnApply(bool closing) override;

    const QString &password() const { return m_password; }
    bool protectedAtStart() const { return m_protectedAtStart; }

private:
    void changed();
    void removeLogout();
    void removePassword();
    void changePassword();
    void showPasswordState();
    void error(const QString &text);

    ILoginBook &m_store;
    LoginRecord &m_record;
    QString m_startName;
    QString m_password;
    QString m_newPassword;
    bool m_silent = false, m_silentAtStart = false;
    bool m_protected = false, m_protectedAtStart = false;
    bool m_logoutAttached = false;
    bool m_changed = false, m_initialised = false;
    QLineEdit *m_name = nullptr;
    QComboBox *m_script = nullptr;
    QRadioButton *m_visibleButton = nullptr, *m_silentButton = nullptr;
    QLabel *m_passwordState = nullptr, *m_logoutState = nullptr;
    QPushButton *m_removePassword = nullptr, *m_removeLogout = nullptr;
};

class CLoginFieldsPage : public pf::ui::PropertyPage
{
public:
    enum {
        IDD = 124,
        IDC_FIRST_NAME = 6641,
        IDC_FIRST_TYPE = 6642,
        IDC_FIRST_VALUE = 6643,
        IDC_NEXT_NAME = 6644,
        IDC_NEXT_TYPE = 6645,
        IDC_NEXT_VALUE = 6646,
        IDC_INDEX = 6647,
        IDC_FORMS = 6648,
    };
    CLoginFieldsPage(ILoginBook &store, const QUuid &id, CLoginGeneralPage *general);

    void OnInitDialog() override;
    bool OnApply(bool closing) override;
    const QList<LoginForm> &forms() const { return m_forms; }

private:
    struct FieldRow
    {
        QLineEdit *name, *type;
        CCtrlPasswordEdit *value;
    };
    void showField(const FieldRow &row, int index);
    void showFields();
    void storePending();
    void edited();

    ILoginBook &m_store;
    QUuid m_id;
    CLoginGeneralPage *m_general;
    QList<LoginForm> m_forms;
    bool m_loaded = false;
    int m_form = -1;
    int m_next = 2;
    bool m_changed = false, m_initialised = false, m_showing = false;
    FieldRow m_first {}, m_second {};
    QSpinBox *m_index = nullptr;
    QComboBox *m_formsCombo = nullptr;
};
