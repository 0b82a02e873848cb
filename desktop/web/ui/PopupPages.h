#pragma once
// The Popup Manager's six pages in the Desktop Manager's properties dialog
// (General, the four filter lists, the Log) and its two small dialogs (add a
// filter, with the open pop-up windows; add a logged window to an exclusion
// list). The pages keep their own copies until the manager applies them.
//
// Controls are found by objectName = control id; commands are QActions named
// by their command id on each page's toolbar.
//
// Threading: the UI thread. The dialogs run through pf::ui::execModal, so
// tests answer them.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CZR_Panel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace popuppages {

// Command ids of the pages and dialogs.
enum : int {
    ID_LIST_ADD = 51238,
    ID_LIST_EDIT = 51239,
    ID_LIST_REMOVE = 51240,
    ID_LIST_UP = 51241,
    ID_LIST_DOWN = 51242,
    ID_LIST_TO_EXCLUSIONS = 51243,
    ID_LIST_TO_BLACK_LIST = 51245,
    ID_LIST_CLEAR = 51246,
    ID_LOG_ADD_EXCLUSION = 51247,
    ID_LOG_GOTO_FILTER = 51248,
    ID_LOG_COPY_URL = 51249,
    ID_LOG_SAVE = 51251,
    ID_LOG_CLEAR = 51252,
    ID_ADD_FILTER = 51253,
    ID_LOAD_FILTERS = 51254,
    ID_MERGE_FILTERS = 51255,
    ID_SAVE_FILTERS = 51256,
    ID_NEW_WINDOW = 51258,
    ID_SHOW_WINDOW = 51259,
    ID_KILL_WINDOW = 51260,
    ID_KILL_ALL = 51261,
};

// The file dialogs of the pages: the chosen path, empty on Cancel. `save`
// asks for a new file (with the overwrite prompt). Tests replace it.
using PathChooser = std::function<QString(
    QWidget *owner, bool save, const QString &filter, const QString &extension, const QString &folder)>;
void setPathChooser(PathChooser chooser);

// The shortcut the Shortcut Manager gives a command (the General page's
// list); none: empty.
void setShortcutText(std::function<QString(unsigned command)> text);

// Makes the manager's pages from now on, and runs its add-filter dialog.
void RegisterPopupPages();

} // namespace popuppages

class CDP_PopupFilterList;
class CPopupPages;

class CDP_PopupGeneral : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 27098, IDC_ENABLED = 6901, IDC_OPTIONS = 6902, IDC_COMMANDS = 6903 };
    explicit CDP_PopupGeneral(CZRO_PopupManager *manager);

    void fill(bool enabled, const PopupOptions &options);
    bool enabledChoice() const;
    const PopupOptions &options() const { return m_options; }
    QAction *action(int id) const;
    QTreeWidget *optionTree() const { return m_tree; }
    void OnCommand(int id);
    bool OnInitDialog() override;

private:
    CZRO_PopupManager *m_manager;
    PopupOptions m_options {};
    QComboBox *m_enabled = nullptr;
    QTreeWidget *m_tree = nullptr;
    QToolBar *m_toolbar = nullptr;
    bool m_filling = false;
};

class CDP_PopupFilterList : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 27099, IDC_CAPTION = 6911, IDC_LIST = 6912 };
    CDP_PopupFilterList(CZRO_PopupManager *manager, int kind);

    int kind() const { return m_kind; }
    void setCounterpart(CDP_PopupFilterList *page) { m_counterpart = page; }
    void fill(const PopupFilterList &entries);
    const PopupFilterList &entries() const { return m_entries; }
    // The unique rule: an entry equal ignoring case takes the new one's
    // place, else it is appended.
    void addUnique(const PopupFilterEntry &entry, bool select);
    void clearEntries();
    // Remembers the entry to select (from the last one); false when absent.
    bool goTo(const QString &pattern);
    QAction *action(int id) const;
    QTreeWidget *list() const { return m_list; }
    void OnCommand(int id);
    void OnKickIdle() override;
    bool OnInitDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild(int select);
    void markChanged();
    int current() const;
    void startEdit(int row);
    void endEdit(const QString &typed, bool cancelled);
    bool editing() const;

    CZRO_PopupManager *m_manager;
    int m_kind;
    PopupFilterList m_entries;
    int m_goTo = -1;
    int m_newRow = -1;
    CDP_PopupFilterList *m_counterpart = nullptr;
    QTreeWidget *m_list = nullptr;
    QToolBar *m_toolbar = nullptr;
    bool m_building = false;
    bool m_editing = false;
};

class CDP_PopupLog : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 27100, IDC_ENABLED = 6923, IDC_LIST = 6921 };
    CDP_PopupLog(CZRO_PopupManager *manager, CPopupPages *pages);

    void fill(bool logEnabled);
    bool enabledChoice() const;
    void recordAdded(const PopupLogRecord &record);
    QAction *action(int id) const;
    QTreeWidget *list() const { return m_list; }
    void OnCommand(int id);
    void OnKickIdle() override;
    bool OnInitDialog() override;

private:
    // The record of the selected row (the row keeps its own copy: the log
    // may drop it meanwhile).
    std::optional<PopupLogRecord> selected() const;
    void addRow(const PopupLogRecord &record, bool first);

    CZRO_PopupManager *m_manager;
    CPopupPages *m_pages;
    QComboBox *m_enabled = nullptr;
    QTreeWidget *m_list = nullptr;
    QToolBar *m_toolbar = nullptr;
    bool m_filling = false;
};

// The add-filter dialog (27101) with the open pop-up windows, and without
// them the add-exclusion dialog (768) of the Log page.
class CDlgPopupAddFilter : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 27101,
        IDD_EXCLUSION = 768,
        IDC_WINDOWS = 6939,
        IDC_TITLE_KIND = 6931,
        IDC_URL_KIND = 6932,
        IDC_TITLE = 6933,
        IDC_URL = 6934,
        IDC_TARGET = 6935,
    };
    CDlgPopupAddFilter(CZRO_PopupManager *manager, bool withWindows, QWidget *parent = nullptr);

    // Set before DoModal, read after OK.
    int m_kind = popup::TitleFilter;
    int m_target = popup::ToBlackList;
    QString m_title;
    QString m_url;

    int DoModal();
    QString chosenText() const;
    QAction *action(int id) const;
    QTreeWidget *windows() const { return m_windows; }
    void OnCommand(int id);
    void FillWindows();

public slots:
    void accept() override;

private:
    void updateEnabling();
    void rowChosen();
    // The Desktop Manager's two panels (none without one).
    static std::array<CZR_Panel *, 2> dialogPanels();
    // True when a panel closed the page of the row.
    bool closePageOfRow(const QTreeWidgetItem *row);

    CZRO_PopupManager *m_manager;
    bool m_withWindows;
    QTreeWidget *m_windows = nullptr;
    // The previewers of the page rows, one reference each.
    std::vector<pf::ComPtr<IPreviewer>> m_pages;
    QToolBar *m_toolbar = nullptr;
    QRadioButton *m_titleKind = nullptr;
    QRadioButton *m_urlKind = nullptr;
    QLineEdit *m_titleEdit = nullptr;
    QLineEdit *m_urlEdit = nullptr;
    QComboBox *m_targetBox = nullptr;
    QPushButton *m_ok = nullptr;
};

class CPopupPages : public IPopupPages
{
public:
    CPopupPages(CZRO_PopupManager *manager, CCtrlTab2DDlg *dialog);
    ~CPopupPages() override;

    bool offerEntry(int listKind, const PopupFilterEntry &entry) override;
    void clearList(int listKind) override;
    void logRecordAdded(const PopupLogRecord &record) override;
    void fill() override;
    void save() override;
    bool isOwnPage(CCtrlTab2DDlgPage *page) const override;
    bool hidesTabStrip(CCtrlTab2DDlgPage *page) const override;
    void showTabStrip(CCtrlTab2DDlg *dialog, bool show) override;
    void removeFromDialog(CCtrlTab2DDlg *dialog) override;
    bool goToFilter(int kind, const QString &pattern) override;

    CDP_PopupGeneral *general() const { return m_general; }
    CDP_PopupFilterList *listPage(int kind) const;
    CDP_PopupLog *log() const { return m_log; }

private:
    CZRO_PopupManager *m_manager;
    CCtrlTab2DDlg *m_dialog;
    CDP_PopupGeneral *m_general;
    CDP_PopupFilterList *m_lists[4];
    CDP_PopupLog *m_log;
};
