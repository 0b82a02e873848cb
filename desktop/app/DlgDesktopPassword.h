#pragma once
// The Desktop Password dialog (template 27111): the message naming the file,
// a masked edit and "Use this password next time".
//
// Threading: the main thread. Shown through pf::ui::execModal, so tests
// answer it.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgDesktopPassword : public QDialog
{
public:
    // Control ids (objectName).
    static constexpr int IDC_PASSWORD = 1023;
    static constexpr int IDC_USE_NEXT_TIME = 2305;

    explicit CDlgDesktopPassword(QWidget *parent = nullptr);

    // Fills the controls from the members and runs the dialog; QDialog's
    // result. On Accepted the password (never empty) and the use-next-time
    // state are the user's.
    int DoModal();

    QString m_strPassword;
    QString m_strFileName;
    // Empty: the template's text; "%s" takes the file name.
    QString m_strMessageFormat;
    bool m_bHideNextTime = false;
    bool m_bUseNextTime = false;

private:
    QLabel *m_message = nullptr;
    QLineEdit *m_edit = nullptr;
    QCheckBox *m_useNextTime = nullptr;
    QPushButton *m_ok = nullptr;
};
