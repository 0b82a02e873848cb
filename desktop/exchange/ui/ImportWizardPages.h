#pragma once
// The import wizard's road from a file to the desktop: the welcome page
// (738), the file page (27037: folders and ".zrx"/".tmx" files with the
// chosen file's description and counts), the loading page (27040), the
// choice of an instant import (27087) and the finish page (27062), which
// runs the import in a progress pane on the page. RegisterImportWizard
// gives a manager the sheet.
//
// Threading: the UI thread.

#include "desktop/exchange/ui/ExportLaterPages.h"

class CCtrlXPDropEditWithIcon;
class CImportTemplate;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace ImportPage {
enum : int {
    Start = 738,
    ImportFile = 27037,
    LoadFile = 27040,
    SelTemplate = 27043,
    SelInstantImport = 27087,
    SelWizardMode = 27039,
    SelCabinets = 27038,
    SelSkins = 27052,
    SelFilterGroups = 27053,
    SelFilters = 27054,
    SelImages = 27055,
    SelBitmaps = 27056,
    ImportTotal = 27057,
    AskShowExpert = 27088,
    Expert = 27058,
    Finish = 27062,
};
}

class CWP_I_01_Start : public CWP_StartPage
{
public:
    CWP_I_01_Start();
    void OnInitDialog() override;
};

class CWP_I_02_ImportFile : public CWP_E_Common
{
public:
    enum {
        IDC_FILES = 5821,
        IDC_DESCRIPTION = 5822,
        IDC_CONTENTS = 5823,
        IDC_FOLDER = 5824,
        IDC_DESCRIPTION_LABEL = 5825,
        IDC_CONTENTS_LABEL = 5826,
        ID_UP = 51178
    };
    CWP_I_02_ImportFile();
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override { return ImportPage::Start; }

    QTreeWidget *files() const { return m_files; }
    QTreeWidget *contents() const { return m_contents; }
    QString folder() const { return m_strFolder; }
    // Opens the folder (the current one stays when it cannot be read).
    void ChangeFolder(const QString &folder);
    void UpOneLevel();
    // The folder tree under the folder edit (its drop button, Space); a
    // chosen folder becomes the current one.
    void DropFolderTree();
    // The row's file or folder chosen, as a click on it does.
    void ShowRow(int row);
    CCtrlXPDropEditWithIcon *folderEdit() const { return m_folder; }

    QString m_strFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QString &select);
    void openRow(int row);
    QString m_strFolder;
    void showFolder();
    CCtrlXPDropEditWithIcon *m_folder = nullptr;
    QTreeWidget *m_files = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QTreeWidget *m_contents = nullptr;
    QAction *m_up = nullptr;
};

class CWP_I_03_LoadFile : public CWP_E_RunPage
{
public:
    enum { IDC_TITLE = 5901, IDC_STATUS = 5902 };
    CWP_I_03_LoadFile();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override { return ImportPage::SelTemplate; }
    int OnWizardBack() override { return ImportPage::ImportFile; }
    // Loads the working template's file unless it was loaded last.
    void Load();

private:
    QString m_strLoaded;
};

class CWP_I_15_ImportTotal;

class CWP_I_04_SelTemplate : public CWP_TemplateCommands
{
public:
    enum {
        IDC_HEADER_BAND = 5941,
        IDC_LABEL = 5942,
        IDC_LIST = 5943,
        ID_PROPERTIES = ImportTemplateCommand::Properties,
        ID_REMOVE = ImportTemplateCommand::Remove,
        ID_CREATE = ImportTemplateCommand::Create
    };
    CWP_I_04_SelTemplate();
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override { return ImportPage::ImportFile; }
    bool OnCtrlKey(int key) override;
    CCtrlOXTreeEx *list() const { return m_list; }
    bool commandEnabled(int id) const override;
    void OnCommand(int id) override;
    CWP_I_15_ImportTotal *m_pTotalPage = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void updateBar();
    // The selected row's template (-1 the default settings, -2 none).
    int chosen() const;
    CCtrlOXTreeEx *m_list = nullptr;
    int m_nTemplate = -1;
};

class CWP_I_15_ImportTotal : public CWP_E_Common
{
public:
    enum {
        IDC_HEADER_BAND = 5881,
        IDC_LABEL = 5882,
        IDC_LIST = 5883,
        IDC_NOTHING = 5884,
        IDC_GO_BACK = 5885,
        // The same on the expert page's tab (no header, no going back).
        IDC_PANEL_LABEL = 6251,
        IDC_PANEL_LIST = 6252,
        IDC_PANEL_NOTHING = 6253
    };
    CWP_I_15_ImportTotal();
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    CCtrlOXTreeEx *list() const { return m_list; }
    int total() const { return m_total; }
    void FillSummary();
    // Set by the template and instant-import pages before they jump here.
    int m_nNextPage = 0;
    int m_nBackPage = 0;
    // Hosted on the expert page's tab: no header, its own ids, no buttons.
    bool m_bPanel = false;

private:
    CCtrlOXTreeEx *m_list = nullptr;
    QLabel *m_nothing = nullptr;
    QLabel *m_goBack = nullptr;
    int m_total = 0;
};

class CWP_I_05_SelInstantImport : public CWP_E_RadioChoice
{
public:
    enum { IDC_START = 5862, IDC_REFINE = 5863 };
    CWP_I_05_SelInstantImport();
    void OnInitDialog() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    CWP_I_15_ImportTotal *m_pTotalPage = nullptr;
};

class CWP_I_17_Finish : public CWP_E_RunPage
{
public:
    enum { IDC_TITLE = 5801, IDC_STATUS = 5802, IDC_TASK = 5803 };
    CWP_I_17_Finish();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    void RunImport();

protected:
    void Run() override { RunImport(); }
    // Finish closes only after a successful import.
    bool mayClose() const override { return m_bSucceeded && !m_running; }

private:
    bool m_bSucceeded = false;
};

// The novice selection pages run one per kind the loaded file holds, in the
// order cabinets, skins, filter groups, filters, images, bitmaps: the page
// after the given one (the summary after the last), and the one before it
// (the wizard-mode page before the first).
int NextSelectionPage(const CImportTemplate &t, int page);
int PreviousSelectionPage(const CImportTemplate &t, int page);

// Gives the manager the import wizard's sheet, its loading and finish
// pages showing the pane.
void RegisterImportWizard(CZRO_ExportImportManager &manager, CWP_E_RunPage::PaneFactory pane = {});
