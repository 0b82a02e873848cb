#pragma once
// The Password node's page (27112, "Password Protection"): whether the
// desktop file is protected and, to set a new password, the password twice.
// The edits start empty: the stored password is never shown.
//
// Control ids (objectName): 6901 the protect box, 6902 the password, 6903
// the confirmation.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"

class QCheckBox;
class CCtrlPasswordEdit;

class CDP_Options_Password : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27112;
    enum : int { IDC_PROTECT = 7001, IDC_PASSWORD = 7002, IDC_CONFIRM = 7004, IDC_NOTE = 7005 };

    explicit CDP_Options_Password(CZRO_PasswordOptions::Copies *copies);
    void LoadFromCopies();

protected:
    bool OnInitDialog() override;

private:
    void enable();

    CZRO_PasswordOptions::Copies *m_copies;
    QCheckBox *m_protect = nullptr;
    CCtrlPasswordEdit *m_password = nullptr;
    CCtrlPasswordEdit *m_confirm = nullptr;
    bool m_filling = false;
};
