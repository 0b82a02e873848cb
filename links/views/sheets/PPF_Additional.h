#pragma once
// CPPF_Additional: a bookmark's link and script once more (mirrored with the
// General page), its frames text and the recorded login to use. The login
// manager is not part of this system, so the login box is disabled and a
// bookmark stays type 0.
//
// Threading: the GUI thread.

#include "links/views/AutoCompleteEdit.h"
#include "platform/core/Guid.h"
#include "platform/ui/PropertySheet.h"

class CPPF_GeneralCommon;
class CPS_Folder_Common;
class CSF_Node;
class QComboBox;
class QLineEdit;
class QToolButton;

class CPPF_Additional : public pf::ui::PropertyPage
{
public:
    explicit CPPF_Additional(QWidget *parent = nullptr);

    CPS_Folder_Common *m_pSheet = nullptr;
    CPPF_GeneralCommon *m_pGeneral = nullptr;
    QString m_strFrames;
    pf::Guid m_guidLogin {};

    void SetLoginFromNode(const CSF_Node *node);
    // Returns 1; the login choice sets the type of the sheet and the page.
    bool ApplyChanges();

    QLineEdit *linkBox() const { return m_link; }
    QLineEdit *scriptBox() const { return m_script; }
    const CAutoCompleteEdit &linkCompletion() const { return m_completion; }

    void OnInitDialog() override;
    bool OnSetActive() override;

private:
    void OnBrowseFile();
    // The login store's logins, "<none>" first; disabled without a store.
    void FillLogins();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *m_link = nullptr;
    QLineEdit *m_script = nullptr;
    QLineEdit *m_frames = nullptr;
    QComboBox *m_login = nullptr;
    QToolButton *m_browse = nullptr;
    CAutoCompleteEdit m_completion;
    bool m_bInitialised = false;
};
