#pragma once
// The export wizard's pages after the cabinets: images (27028), bitmaps
// (27029), the summary (742), the destination file list (27093), the two
// questions about keeping the choices as a template (27079, 27030) and
// about the expert page (27080), the RSS channel texts (27131), the
// destination of each export file type (739, 27122, 27132) and the finish
// page (741), which runs the export in a progress pane on the page.
// RegisterExportWizard gives a manager the sheet of all the pages.
//
// Threading: the UI thread.

#include "desktop/exchange/ui/ExportWizardPages.h"

#include <QPair>
#include <QPointer>

#include <functional>

class CCtrlBitmapListBox;
class CCtrlEditList;
class CCtrlImageListBox;
class CCtrlPasswordEdit;
class CProgressSink;
class QComboBox;
class QLineEdit;
struct ImageListItem;

namespace ExportPage {
enum : int {
    SelBitmaps = 27029,
    DestFileList = 27093,
    AskSaveTemplate = 27079,
    SaveTemplate = 27030,
    AskShowExpert = 27080,
    RssHeader = 27131,
    DestLibFile = 27122,
    DestRssFile = 27132,
};
}

class CWP_E_09_SelImages : public CWP_E_Common
{
public:
    enum {
        IDC_GROUPS_LABEL = 5662,
        IDC_IMAGES_LABEL = 5663,
        IDC_GROUPS = 5664,
        IDC_IMAGES = 5665,
        IDC_USED = 5666,
        ID_SELECT_ALL = 51149,
        ID_DESELECT_ALL = 51150,
        ID_SMALL = 51151,
        ID_LARGE = 51152
    };
    CWP_E_09_SelImages();
    ~CWP_E_09_SelImages() override;
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override { return ExportPage::SelBitmaps; }
    int OnWizardBack() override { return ExportPage::SelFilters; }
    bool OnCtrlKey(int key) override;

    CCtrlImageListBox *images() const { return m_images; }
    CCtrlOXTreeEx *groups() const { return m_groups; }
    // The picture the state box shows for a row (1 none, 2 chosen, 4 used).
    int pictureOf(int row) const;
    CGuid uidOf(int row) const
    {
        return row >= 0 && row < int(m_uids.size()) ? m_uids[size_t(row)] : CGuid();
    }
    void ToggleRow(int row);
    void SelectAll(bool select);
    void SetLarge(bool large);
    bool large() const { return m_large; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showGroup(int group);
    void refresh();
    CCtrlOXTreeEx *m_groups = nullptr;
    CCtrlImageListBox *m_images = nullptr;
    QCheckBox *m_used = nullptr;
    std::vector<std::unique_ptr<ImageListItem>> m_items;
    std::vector<CGuid> m_uids;
    int m_group = -1;
    bool m_large = false;
};

class CWP_E_10_SelBitmaps : public CWP_E_Common
{
public:
    enum { IDC_LABEL = 5582, IDC_LIST = 5583, ID_SELECT_ALL = 51149, ID_DESELECT_ALL = 51150 };
    CWP_E_10_SelBitmaps();
    ~CWP_E_10_SelBitmaps() override;
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override { return ExportPage::ExpTotal; }
    int OnWizardBack() override { return ExportPage::SelImages; }
    bool OnCtrlKey(int key) override;

    CCtrlBitmapListBox *list() const { return m_list; }
    // 1 none, 2 chosen, 4 used by an exported skin.
    int pictureOf(int row) const;
    void ToggleRow(int row);
    void SelectAll(bool select);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void refresh();
    CCtrlBitmapListBox *m_list = nullptr;
    std::vector<std::unique_ptr<ImageListItem>> m_items;
    std::vector<CGuid> m_uids;
};

class CWP_E_11_ExpTotal : public CWP_E_Common
{
public:
    enum { IDC_LIST = 5322, IDC_LABEL = 5323, IDC_NOTHING = 5324, IDC_GO_BACK = 5325 };
    CWP_E_11_ExpTotal();
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    CCtrlOXTreeEx *list() const { return m_list; }
    int total() const { return m_total; }

private:
    CCtrlCaptionStatic *m_header = nullptr;
    CCtrlOXTreeEx *m_list = nullptr;
    QLabel *m_nothing = nullptr;
    QLabel *m_goBack = nullptr;
    int m_type = -1;
    int m_total = 0;
};

class CWP_E_12_DestFileList : public CWP_E_Common
{
public:
    enum { IDC_LIST = 2220, IDC_LABEL = 2221 };
    CWP_E_12_DestFileList();
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnQueryCancel() override;
    int OnWizardNext() override { return ExportPage::AskSaveTemplate; }
    int OnWizardBack() override { return ExportPage::ExpTotal; }
    CCtrlEditList *list() const { return m_list; }
    // 1 a folder path or a missing folder, 2 a new file, 3 an existing one.
    static int pathState(const QString &path);
    // The edit of a row ended with its text: ".zrx" added to an absolute
    // file path without it, the row's picture set.
    void OnEndEdit(int row);

private:
    void store();
    // A cell editor's browse button: a save dialog in the browse folder.
    bool browseCell(QString &text);
    CCtrlEditList *m_list = nullptr;
    QString m_folder;
    bool m_filling = false;
};

// A page of one radio choice, 0 or 1, kept while the wizard runs.
class CWP_E_RadioChoice : public CWP_E_Common
{
public:
    int value() const;
    void setValue(int value);
    bool OnSetActive() override;

protected:
    CWP_E_RadioChoice(int dialogId);
    // The header, the two radio buttons and notes below them.
    void buildChoice(const QString &header, int firstId, const QString &first, int secondId,
        const QString &second, const QList<QPair<int, QString>> &notes = {});
    QButtonGroup *m_group = nullptr;
    int m_value = 0;
};

class CWP_E_12_AskSaveTemplate : public CWP_E_RadioChoice
{
public:
    enum { IDC_SAVE = 6262, IDC_DONT_SAVE = 6263 };
    CWP_E_12_AskSaveTemplate();
    void OnInitDialog() override;
    int OnWizardNext() override;
    int OnWizardBack() override { return ExportPage::DestFileList; }
};

class CWP_E_13_SaveTemplate : public CWP_TemplateCommands
{
public:
    enum {
        IDC_NAME = 5564,
        IDC_MODIFIED = 5563,
        ID_PROPERTIES = 51156,
        ID_UPDATE = 51157,
        ID_NEW = 51158,
        // The expert page's empty-settings command, not on this page.
        ID_EMPTY = 51160
    };
    CWP_E_13_SaveTemplate();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override { return ExportPage::AskShowExpert; }
    int OnWizardBack() override { return ExportPage::AskSaveTemplate; }
    bool OnCtrlKey(int key) override;
    void OnCommand(int id) override;
    bool commandEnabled(int id) const override;

private:
    void showState();
    QLineEdit *m_name = nullptr;
    QLabel *m_modified = nullptr;
    int m_index = -1;
};

class CWP_E_14_AskShowExpertPage : public CWP_E_RadioChoice
{
public:
    enum { IDC_PROCEED = 6392, IDC_EXPERT = 6393 };
    CWP_E_14_AskShowExpertPage();
    void OnInitDialog() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    CWP_E_12_AskSaveTemplate *m_askSave = nullptr;
};

class CWP_E_15a_RSSHeader : public CWP_E_Common
{
public:
    enum {
        IDC_TITLE = 2306,
        IDC_LINK = 2308,
        IDC_DESCRIPTION = 2418,
        IDC_LANGUAGE = 2304,
        IDC_COPYRIGHT = 2413,
        IDC_WEBMASTER = 2414,
        IDC_CATEGORY = 2425,
        IDC_FRAME = 2417
    };
    CWP_E_15a_RSSHeader();
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override { return ExportPage::DestRssFile; }
    int OnWizardBack() override { return ExportPage::ExpTotal; }

private:
    void validate();
    QString text(int field) const;
    QLineEdit *m_edits[7] = {};
    QComboBox *m_language = nullptr;
};

// Where the export goes: the export file (739), the library file (27122)
// or the RSS or OPML document (27132). The checks run when the page is
// left with Next; Back never asks anything.
class CWP_E_16_Dest : public CWP_E_Common
{
public:
    enum Kind { ExportFile, LibraryFile, FeedFile };
    // The ids of the export and library pages; the feed page's differ.
    enum {
        IDC_DESCRIPTION = 5303,
        IDC_LIST_OPTION = 5309,
        IDC_PROTECT = 2305,
        IDC_PASSWORD = 2306,
        IDC_CONFIRM = 2308,
        ID_BROWSE = 51142
    };
    struct Ids
    {
        int frame, save, mail, path, name;
    };

    explicit CWP_E_16_Dest(Kind kind);
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnCtrlKey(int key) override;

    const Ids &ids() const;
    bool opml() const { return m_opml; }
    // The page's own extension and those of the other kinds it cuts off.
    QString extension() const;
    QStringList foreignExtensions() const;
    // The name box's text made the page's name (folder checked, extension
    // mended); false when the folder does not exist.
    bool Normalize();
    QString fullPath() const { return m_fullPath; }
    QString exportFolder() const { return m_folder; }
    void OnBrowse();

private:
    void applyBoxes();
    void validate();
    bool checksOnLeaving();
    void takeFolder(const QString &folder);
    void refuse();
    QString nameText() const;

    Kind m_kind;
    bool m_opml = false;
    bool m_forward = false;
    bool m_normalizing = false;
    QString m_name;
    QString m_folder;
    QString m_fullPath;
    QString m_savedPasswords[2];
    QLineEdit *m_description = nullptr;
    QCheckBox *m_listOption = nullptr;
    QCheckBox *m_save = nullptr;
    QCheckBox *m_mail = nullptr;
    QLabel *m_path = nullptr;
    QComboBox *m_nameBox = nullptr;
    QCheckBox *m_protect = nullptr;
    CCtrlPasswordEdit *m_passwords[2] = {};
    QAction *m_browse = nullptr;
};

// The progress pane the finish page shows during a run: a widget on the
// page that is also the run's progress sink. The program supplies the real
// pane.
struct ExportProgressPane
{
    QWidget *widget = nullptr;
    CProgressSink *sink = nullptr;
};

// A start or finish page that runs a long step in the program's progress
// pane: the white page with its title, status line and task text; Finish
// posts the run (so the press returns first) and closes only when the page
// allows it; Cancel during the run asks the pane to stop and keeps the
// wizard.
class CWP_E_RunPage : public CWP_E_Common
{
public:
    using PaneFactory = std::function<ExportProgressPane(QWidget *parent)>;
    // The program's pane, handed in by the sheet that holds the page.
    void setPaneFactory(PaneFactory factory) { m_paneFactory = std::move(factory); }
    // The program's pane on the page, shown 20 pixels left of anchor's
    // corner (nothing without a factory); and the sheet of a run that
    // succeeded: only Finish, reading "Close", and Cancel off.
    ExportProgressPane ShowPane(QWidget *anchor, int below = 0);
    static void ShowClose(CWP_PropertySheetEx *sheet);

    bool OnKillActive() override;
    bool OnWizardFinish() override;
    bool OnQueryCancel() override;
    bool started() const { return m_started; }
    bool running() const { return m_running; }
    CProgressSink *sink() const { return m_pane.sink; }

protected:
    explicit CWP_E_RunPage(int dialogId);
    // The white page's lines; a task id of 0 makes no task text.
    void buildRunPage(int titleId, const QString &title, int statusId, const QString &status, int taskId,
        const QString &task);
    // The page's long step, posted by Finish.
    virtual void Run() { }
    // A finish page's run begins: Finish shown disabled, the pane where the
    // task text was (the text cleared) and the status saying it runs; false
    // without a manager or while a run goes on.
    bool beginRun(const QString &status);
    // The run ended with the result: the pane goes; a finished run leaves
    // only Close (true), a cancelled or failed one says so and offers Back.
    bool endRun(int result, const QString &cancelled, const QString &failed);
    // Back: the next Finish runs again.
    void rearm()
    {
        m_started = false;
        m_running = false;
    }
    virtual bool mayClose() const { return !m_running; }

    QLabel *m_status = nullptr;
    QLabel *m_task = nullptr;
    ExportProgressPane m_pane;
    bool m_started = false;
    bool m_running = false;

private:
    PaneFactory m_paneFactory;
};

class CWP_E_17_Finish : public CWP_E_RunPage
{
public:
    enum { IDC_TITLE = 5341, IDC_STATUS = 5342, IDC_TASK = 5343 };

    CWP_E_17_Finish();
    ~CWP_E_17_Finish() override;
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;

    bool done() const { return m_started; }
    // The description of what Finish will do.
    static QString TaskText(const CExportTemplate &t);
    // Runs the export now (what a press of Finish posts).
    void RunExport();

protected:
    void Run() override { RunExport(); }
};

// The wizard sheet "Import/Export Wizard" of the pages in their order, each
// given the manager and each run page the progress pane, shown modally;
// true when the user finished it.
bool RunExchangeWizard(CZRO_ExportImportManager &manager, const QList<CWP_E_Common *> &pages,
    const CWP_E_RunPage::PaneFactory &pane);

// Gives the manager the export wizard's sheet of every page, its finish
// page showing the pane.
void RegisterExportWizard(CZRO_ExportImportManager &manager, CWP_E_RunPage::PaneFactory pane = {});
