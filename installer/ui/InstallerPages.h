#pragma once
// The installer wizard's pages: the common base (header band, control tips,
// the engine) and the ten pages in their order. Each page writes the user's
// choices into the one engine at once; the progress page runs the work.
//
// Page order and dialog ids: 103 Start, 105 Drive, 104 Mode, 107 Start
// options, 108 Summary, 111 Action, 112 Delete, 113 Update, 109 Progress,
// 110 Finish. Next and Back answers are page indexes in that order.

#include "desktop/controls/WizardPage.h"
#include "installer/InstallEngine.h"

#include <QStringList>

class CCtrlCaptionStatic;
class CLogEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QTreeWidget;

namespace pf {
class IUserPrompts;
}

// The page index of a dialog id; -1 for an unknown one.
int installerPageIndex(int dialogId);

class CWP_Common : public WizardPage
{
public:
    CWP_Common(CInstallEngine *engine, int templateId);
    int templateId() const { return m_nTemplateId; }

protected:
    // The header band across the top (id `headerId`) with the template's
    // text, and the page's own layout below it.
    CCtrlCaptionStatic *makeHeader(int headerId, const QString &text);
    void OnInitDialog() override;
    bool OnQueryCancel() override { return true; }

    CInstallEngine *m_pEngine;
    int m_nTemplateId;
};

class CWP_01_Start : public CWP_Common
{
public:
    explicit CWP_01_Start(CInstallEngine *engine);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
};

class CWP_02_SelectDrive : public CWP_Common
{
public:
    explicit CWP_02_SelectDrive(CInstallEngine *engine);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void FillDrives();
    void UpdateDriveWarning();

private:
    void onSelEndOk(int index);

    QComboBox *m_drives = nullptr;
    QLabel *m_warning = nullptr;
    QStringList m_drivesList;
    QString m_strDrive;
};

class CWP_03_SelInstMode : public CWP_Common
{
public:
    CWP_03_SelInstMode(CInstallEngine *engine, pf::IUserPrompts &prompts);
    void OnInitDialog() override;
    int OnWizardNext() override;
    bool OnKillActive() override;

private:
    bool runChecks();

    pf::IUserPrompts &m_prompts;
    QRadioButton *m_install = nullptr;
    QRadioButton *m_modify = nullptr;
    bool m_bCheck = false;
};

class CWP_05_StartParam : public CWP_Common
{
public:
    explicit CWP_05_StartParam(CInstallEngine *engine);
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    QCheckBox *m_archive = nullptr;
};

class CWP_06_InstSummary : public CWP_Common
{
public:
    explicit CWP_06_InstSummary(CInstallEngine *engine);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    void FillSummary();

private:
    QTreeWidget *m_list = nullptr;
};

class CWP_21_SelAction : public CWP_Common
{
public:
    explicit CWP_21_SelAction(CInstallEngine *engine);
    void OnInitDialog() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    void FillActions();

private:
    void onSelChange();

    QListWidget *m_actions = nullptr;
    QLabel *m_description = nullptr;
    int m_nSelected = -1;
};

class CWP_22_DeleteRD : public CWP_Common
{
public:
    explicit CWP_22_DeleteRD(CInstallEngine *engine);
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    QLabel *m_path = nullptr;
};

class CWP_23_UpdateRD : public CWP_Common
{
public:
    explicit CWP_23_UpdateRD(CInstallEngine *engine);
    void OnInitDialog() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    QRadioButton *m_scope[3] {};
    int m_nSelected = -1;
};

class CWP_07_Progress : public CWP_Common, private IInstallProgress
{
public:
    explicit CWP_07_Progress(CInstallEngine *engine);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    bool OnKillActive() override;
    int OnWizardBack() override;
    // Runs the work for the current choices (the page's start message).
    void OnStart();

private:
    // What the worker reports, passed to the widgets on this thread.
    void setAction(const QString &text) override;
    void setMessage(const QString &text) override;
    void setRange(int low, int high) override;
    void setPosition(int position) override;
    void appendLine(const QString &text) override;
    void append(const QString &text) override;
    void clearLog() override;
    void onUiThread(std::function<void()> work);

    QLabel *m_action = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_bar = nullptr;
    CLogEdit *m_log = nullptr;
};

class CWP_08_Finish : public CWP_Common
{
public:
    explicit CWP_08_Finish(CInstallEngine *engine);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_more = nullptr;
    QCheckBox *m_shortcut = nullptr;
};
