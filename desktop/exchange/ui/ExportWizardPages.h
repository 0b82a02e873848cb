#pragma once
// The export wizard's opening pages, each named by its dialog id: the
// welcome page (720), the export file type (27121), novice or expert mode
// (740), the template to start from (27021) and the choice of an instant
// export (27092). They keep the manager's settings and working template in
// step and answer the id of the page Next and Back lead to.
//
// Threading: the UI thread.

#include "desktop/exchange/ui/ExchangePageBase.h"
#include "desktop/text/Guid.h"

#include <QIcon>
#include <QStringList>

#include <memory>
#include <vector>

class CCtrlOXTreeEx;
class CZRO_BaseObject;
class CExpImpNode;
class CExportTemplate;
class CGuid;
class QButtonGroup;
class QVBoxLayout;
class QCheckBox;
class QTreeWidgetItem;
class QLabel;
class QListWidget;
class QToolBar;

// The dialog ids of the export wizard's pages.
namespace ExportPage {
enum : int {
    Start = 720,
    SelFileType = 27121,
    SelWizardMode = 740,
    SelTemplate = 27021,
    SelInstantExport = 27092,
    SelCabinets = 726,
    SelCabinetsURL = 27133,
    SelFiles = 27024,
    SelSkins = 27025,
    SelFilterGroups = 27027,
    SelFilters = 27026,
    SelImages = 27028,
    ExpTotal = 742,
    Expert = 721,
    DestFile = 739,
    Finish = 741,
};
}

class CWP_E_01_Start : public CWP_StartPage
{
public:
    CWP_E_01_Start();
    void OnInitDialog() override;
};

class CWP_E_01a_SelFileType : public CWP_E_Common
{
public:
    enum { IDC_LIST = 6582, IDC_DESCRIPTION = 6583, IDC_LIST_LABEL = 6584, IDC_DESCRIPTION_LABEL = 6585 };
    CWP_E_01a_SelFileType();
    void OnInitDialog() override;
    int OnWizardNext() override;
    QListWidget *list() const { return m_list; }
    int currentType() const { return m_type; }

private:
    void OnSelChange();
    QListWidget *m_list = nullptr;
    QLabel *m_description = nullptr;
    QStringList m_descriptions;
    int m_type = -1;
};

class CWP_E_02_SelWizardMode : public CWP_E_Common
{
public:
    enum { IDC_NOVICE = 5391, IDC_EXPERT = 5392 };
    CWP_E_02_SelWizardMode();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    QButtonGroup *m_group = nullptr;
    int m_shown = 0;
};

class CWP_E_03_SelTemplate : public CWP_E_Common
{
public:
    enum { IDC_LIST = 5561 };
    CWP_E_03_SelTemplate();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    CCtrlOXTreeEx *list() const { return m_list; }

private:
    void FillList();
    CCtrlOXTreeEx *m_list = nullptr;
    int m_index = -2;
};

class CWP_E_04_SelInstantExport : public CWP_E_Common
{
public:
    enum { IDC_START = 5842, IDC_GO_ON = 5843 };
    CWP_E_04_SelInstantExport();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;

private:
    int value() const;
    QButtonGroup *m_group = nullptr;
};

// The cabinets, drawers and sections to export: a three-state check tree
// over the page's copy of the working template's selection tree, whose
// sections show or hide by the kind of their link (a hidden section is
// disabled and not exported). The state of a row is its rule code (2 none,
// 3 all, 10 mixed); the template takes the tree when the page is left.
class CWP_E_04_SelCabinets : public CWP_E_Common
{
public:
    enum {
        IDC_TREE = 5361,
        IDC_TREE_LABEL = 5387,
        IDC_SHOW_LABEL = 5368,
        ID_SELECT_ALL = 51173,
        ID_DESELECT_ALL = 51174
    };
    // The check boxes of link kinds 1 to 8.
    static constexpr int boxIds[8] = { 5362, 5363, 5364, 5365, 5366, 5367, 5371, 5372 };

    explicit CWP_E_04_SelCabinets(int dialogId = ExportPage::SelCabinets);
    ~CWP_E_04_SelCabinets() override;
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnCtrlKey(int key) override;

    CCtrlOXTreeEx *tree() const { return m_tree; }
    // The chosen sections of the page's copy of the tree.
    int chosenSections() const;
    // The row's rule code (2, 3 or 10).
    static int stateOf(const QTreeWidgetItem *item);
    static CExpImpNode *nodeOf(const QTreeWidgetItem *item);
    // A click on the row's state picture, or Space on it.
    void ToggleRow(QTreeWidgetItem *item);
    void SelectAll(bool check);
    // The boxes read anew, sections shown or hidden, states refreshed.
    void OnShowBox();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // What differs on the section page: the option numbers of its show
    // flags, the flag an option gives for the type, the controls, a
    // section's visibility and its row.
    virtual QList<int> options() const;
    virtual bool optionFlag(int option) const;
    virtual void buildPage();
    virtual void readBoxes();
    virtual void showFlags();
    virtual void enableBoxes();
    virtual void writeOptions(CExportTemplate &t);
    virtual bool sectionShown(const CExpImpNode &node) const;
    virtual void decorate(QTreeWidgetItem *item, const CExpImpNode &node);
    void FillTree();
    void flagsFromTemplate();

    int m_type = 0;
    // By option number (1 to 10).
    bool m_show[11] = {};
    CCtrlOXTreeEx *m_tree = nullptr;

private:
    void addRows(QTreeWidgetItem *row, const CExpImpNode &node);
    bool visibilityPass(QTreeWidgetItem *parent);
    void hideEmpty();
    void refreshStates(QTreeWidgetItem *row);
    void refreshAll();

    std::unique_ptr<CExpImpNode> m_copy;
    QCheckBox *m_boxes[8] = {};
};

// The sections of library, RSS and OPML exports: only sections whose links
// lead to the Internet or to feeds, with the link in a second column; four
// toolbar toggles choose the kinds (export files only).
class CWP_E_04a_SelCabinetsURL : public CWP_E_04_SelCabinets
{
public:
    enum {
        IDC_TREE = 2433,
        IDC_LABEL = 2432,
        ID_INTERNET = 51301,
        ID_LINK_FOLDERS = 51302,
        ID_FEEDS = 51303,
        ID_FEED_FOLDERS = 51304,
        ID_SELECT_ALL = 51305,
        ID_DESELECT_ALL = 51306
    };
    CWP_E_04a_SelCabinetsURL();
    // The text of a section row's "Link" column.
    static QString linkText(const CExpImpNode &node);

protected:
    QList<int> options() const override;
    bool optionFlag(int option) const override;
    void buildPage() override;
    void readBoxes() override;
    void showFlags() override;
    void enableBoxes() override { }
    void writeOptions(CExportTemplate &t) override;
    bool sectionShown(const CExpImpNode &node) const override;
    void decorate(QTreeWidgetItem *item, const CExpImpNode &node) override;

private:
    void toggle(int option);
    QToolBar *m_bar = nullptr;
};

// The pages that list one kind of object with a state picture each: rule
// code 2 not chosen, 3 chosen, 5 exported anyway because chosen objects
// use it (a click changes nothing there, and select all keeps it yellow).
class CWP_E_ObjectList : public CWP_E_Common
{
public:
    enum { ID_SELECT_ALL = 51147, ID_DESELECT_ALL = 51148 };

    CCtrlOXTreeEx *list() const { return m_list; }
    int rowCount() const;
    // The row's rule code.
    int stateOf(int row) const;
    void ToggleRow(int row);
    void SelectAll(bool select);
    bool OnSetActive() override;
    bool OnCtrlKey(int key) override;

protected:
    CWP_E_ObjectList(int dialogId);
    // Builds the header, the label, the toolbar and the list with columns.
    QVBoxLayout *buildList(
        const QString &header, int labelId, const QString &label, int listId, const QStringList &columns);
    // A row for the object, with its icon when the icon store knows it.
    void addRow(const CZRO_BaseObject *object, const QStringList &texts);
    // The object's small icon from the desktop's icon store (none unknown).
    QIcon objectIcon(const CZRO_BaseObject *object) const;
    void refreshStates();
    virtual bool chosen(const CGuid &uid) const = 0;
    virtual bool marked(const CGuid &) const { return false; }
    virtual void choose(const CGuid &uid, bool on) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    CCtrlOXTreeEx *m_list = nullptr;
    std::vector<CGuid> m_uids;
};

class CWP_E_06_SelSkins : public CWP_E_ObjectList
{
public:
    enum { IDC_LABEL = 5702, IDC_LIST = 5703, IDC_USED = 5704 };
    CWP_E_06_SelSkins();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override { return ExportPage::SelCabinets; }

protected:
    bool chosen(const CGuid &uid) const override;
    bool marked(const CGuid &uid) const override;
    void choose(const CGuid &uid, bool on) override;

private:
    QCheckBox *m_used = nullptr;
};

class CWP_E_07_SelFilterGroups : public CWP_E_ObjectList
{
public:
    enum { IDC_GROUPS_LABEL = 5622, IDC_FILTERS_LABEL = 5623, IDC_GROUPS = 5624, IDC_FILTERS = 5625 };
    CWP_E_07_SelFilterGroups();
    void OnInitDialog() override;
    int OnWizardNext() override { return ExportPage::SelFilters; }
    int OnWizardBack() override { return ExportPage::SelSkins; }
    CCtrlOXTreeEx *filterList() const { return m_filters; }

protected:
    bool chosen(const CGuid &uid) const override;
    void choose(const CGuid &uid, bool on) override;

private:
    void showFiltersOf(int row);
    CCtrlOXTreeEx *m_filters = nullptr;
};

class CWP_E_08_SelFilters : public CWP_E_ObjectList
{
public:
    enum { IDC_LABEL = 5642, IDC_LIST = 5643 };
    CWP_E_08_SelFilters();
    void OnInitDialog() override;
    int OnWizardNext() override { return ExportPage::SelImages; }
    int OnWizardBack() override;

protected:
    bool chosen(const CGuid &uid) const override;
    bool marked(const CGuid &uid) const override;
    void choose(const CGuid &uid, bool on) override;
};

// The files and folders page: its header only (no page leads to it).
class CWP_E_05_SelFiles : public CWP_E_Common
{
public:
    CWP_E_05_SelFiles();
    void OnInitDialog() override;
    int OnWizardNext() override { return ExportPage::SelSkins; }
    int OnWizardBack() override { return ExportPage::SelCabinets; }
};
