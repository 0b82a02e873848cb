#pragma once
// The import wizard's choices object by object: the wizard-mode page
// (27039), one selection page per kind the loaded file holds (cabinets
// 27038, skins 27052, filter groups 27053, filters 27054, images 27055,
// bitmaps 27056), the question about the expert page (27088) and the expert
// page (27058), whose seven tabs host the same selection pages (one list
// implementation, two hosts) and the summary.
//
// Every row shows whether the open desktop lacks the object (new), has it
// (existing) or has it elsewhere (moved: drawers and sections), and whether
// it comes in because a chosen object uses it (yellow, not clickable). The
// list pages write each choice into the working import template at once;
// the cabinet page edits its own copy of the selection tree and gives it
// back when it is left.
//
// Threading: the UI thread.

#include "desktop/exchange/ui/ExportLaterPages.h"
#include "desktop/exchange/ui/ExportSettingsPage.h"

#include <memory>
#include <vector>

class CCtrlImageListBoxBase;
class CExpImpNode;
struct CExpImpObjectEntry;
struct CExpImpStoreEntry;
class CImportTemplate;
class QHBoxLayout;

namespace pf::ui {
class Menu;
}

namespace ImportPage {
// The expert page's tab panels.
enum : int {
    PanelCabinets = 27059,
    PanelSkins = 27068,
    PanelFilterGroups = 27069,
    PanelFilters = 27076,
    PanelImages = 27077,
    PanelBitmaps = 27075,
    PanelSummary = 27074,
};
} // namespace ImportPage

class CWP_I_06_SelWizardMode : public CWP_E_RadioChoice
{
public:
    enum { IDC_NOVICE = 5931, IDC_EXPERT = 5933 };
    CWP_I_06_SelWizardMode();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
};

class CWP_I_16_AskShowExpertPage : public CWP_E_RadioChoice
{
public:
    enum { IDC_IMPORT = 6462, IDC_EXPERT = 6463 };
    CWP_I_16_AskShowExpertPage();
    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
};

// What the selection pages share: the show flags and their toolbar, select
// and deselect all visible rows, the tools menu choosing by class (new,
// existing, moved), the Ctrl keys and the page order.
class CWP_I_Selection : public CWP_E_Common
{
public:
    // The tools menu's commands.
    enum {
        ID_SELECT_NEW = 51204,
        ID_UNSELECT_NEW = 51205,
        ID_SELECT_EXISTING = 51206,
        ID_UNSELECT_EXISTING = 51207,
        ID_SELECT_MOVED = 51208,
        ID_UNSELECT_MOVED = 51209
    };
    // Classes of rows.
    enum Class { AnyClass = 1, NewClass = 2, ExistingClass = 3, MovedClass = 4 };
    struct Commands
    {
        int showNew, showExisting, showMoved, select, deselect, tools;
    };

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnCtrlKey(int key) override;

    const Commands &commands() const { return m_cmd; }
    // A toolbar or tools menu command.
    void OnCommand(int id);
    bool commandEnabled(int id) const;
    bool commandChecked(int id) const;
    // The tools menu with its items enabled by the visible rows' classes;
    // ShowToolsMenu pops it up below the tools button.
    std::unique_ptr<pf::ui::Menu> MakeToolsMenu();
    void ShowToolsMenu();
    // A click on the current row's check picture (Space).
    virtual void ToggleCurrent() = 0;

    // Hosted on the expert page's tab: no header, no page order.
    bool m_bPanel = false;

protected:
    CWP_I_Selection(int dialogId, const Commands &commands);
    CImportTemplate *itmpl() const;
    // The header (on a page), then the label with the toolbar at its right;
    // answers the body for the page's lists.
    QVBoxLayout *buildFrame(const QString &header, int labelId, const QString &label);
    // The page's tooltips: those of CWP_E_Common, and each option box's the
    // whole string of its id.
    void applySelectionTips();
    // The template's options into the page (OnSetActive) and the rows anew.
    virtual void readOptions() { }
    virtual void refreshRows() = 0;
    virtual void applyShow() = 0;
    // Whether select and deselect all have rows to act on.
    virtual bool anyVisible() const = 0;
    // The visible rows of a class (new, existing, moved).
    virtual int countVisible(Class c) const = 0;
    // Sets or clears the choice of the visible rows of the class.
    virtual void chooseVisible(Class c, bool on) = 0;
    // Whether the Ctrl keys and Space count with the focus where it is.
    virtual bool keysHere() const { return true; }
    void updateBar();
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool rowVisible(bool exists, bool moved) const;
    // A control's id on the page or on the expert page's tab.
    int idHere(int pageId, int panelId) const { return m_bPanel ? panelId : pageId; }

    Commands m_cmd;
    bool m_bShowNew = true;
    bool m_bShowExisting = true;
    bool m_bShowMoved = true;
    QToolBar *m_bar = nullptr;
    // The control Space acts on (null: any control).
    QWidget *m_spaceTarget = nullptr;
};

// The cabinets, drawers and sections of the file as a tree with the import
// method of each node; sections show or hide by the kind of their link.
class CWP_I_09_SelCabinets : public CWP_I_Selection
{
public:
    enum {
        IDC_TREE = 6042,
        IDC_TREE_LABEL = 6043,
        IDC_SHOW_LABEL = 6044,
        IDC_LEGEND_LABEL = 6053,
        ID_SHOW_NEW = 51195,
        ID_SHOW_EXISTING = 51196,
        ID_SHOW_MOVED = 51197,
        ID_SELECT = 51198,
        ID_DESELECT = 51199,
        ID_TOOLS = 51200
    };
    // The check boxes of link types 1 to 8.
    static constexpr int boxIds[8] = { 6045, 6046, 6047, 6048, 6049, 6051, 6052, 6062 };
    // Import rules of the method texts.
    static int actionOfText(const QString &text);
    // The object picture's index of a node (1-9).
    static int pictureOf(const CExpImpNode &node);

    CWP_I_09_SelCabinets();
    ~CWP_I_09_SelCabinets() override;
    void OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardBack() override;
    void ToggleCurrent() override;

    CCtrlOXTreeEx *tree() const { return m_tree; }
    static CExpImpNode *nodeOf(const QTreeWidgetItem *item);
    // The row's rule code (1-11).
    static int stateOf(const QTreeWidgetItem *item);
    // The method texts a row's cell offers (empty: not editable).
    static QStringList methodsOf(const QTreeWidgetItem *item);
    void ToggleRow(QTreeWidgetItem *item);
    // A method text chosen in the row's cell.
    void OnMethodChosen(QTreeWidgetItem *item, const QString &text);
    // The link-type boxes read anew.
    void OnLinkTypeCheck();

protected:
    void refreshRows() override;
    void applyShow() override;
    bool anyVisible() const override;
    int countVisible(Class c) const override;
    void chooseVisible(Class c, bool on) override;
    bool keysHere() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTree();
    void insertChildren(const CExpImpNode &node, QTreeWidgetItem *item);
    bool sectionFilter(QTreeWidgetItem *item);
    void refreshStates(QTreeWidgetItem *item);
    void refreshMethods(QTreeWidgetItem *item);
    void readBoxes();
    void showBoxes();

    std::unique_ptr<CExpImpNode> m_copy;
    CCtrlOXTreeEx *m_tree = nullptr;
    QCheckBox *m_boxes[8] = {};
    bool m_types[8] = { true, true, true, true, true, true, true, true };
    QString m_strTreeFile;
};

// Skins, filter groups and filters: one row per entry of the template's
// list of the kind, with the desktop's use count and the import method.
class CWP_I_ObjectList : public CWP_I_Selection
{
public:
    CCtrlOXTreeEx *list() const { return m_list; }
    // The row's rule code (2-9).
    int stateOf(int row) const;
    // Whether the entry comes in because chosen objects use it.
    virtual bool automatic(int entry) const = 0;
    void ToggleRow(int row);
    void ToggleCurrent() override;
    void OnInitDialog() override;

protected:
    struct Shape
    {
        QString header;
        int labelId;
        QString label;
        int listId;
        QStringList columns; // the name, (the count), the method
        int newPicture, existingPicture;
        int kindChanged;
    };
    CWP_I_ObjectList(int dialogId, const Commands &commands, Shape shape);
    virtual int entryCount() const = 0;
    virtual const CExpImpObjectEntry &entry(int index) const = 0;
    virtual bool chosen(int entry) const = 0;
    virtual void choose(int entry, bool on) = 0;
    virtual int usedCount(int) const { return -1; }
    // Option boxes below the list; the members list of the groups page.
    virtual void buildExtras(QVBoxLayout *) { }
    virtual void rowSelected(int) { }
    bool exists(int index) const;
    void refreshRows() override;
    void applyShow() override;
    bool anyVisible() const override;
    int countVisible(Class c) const override;
    void chooseVisible(Class c, bool on) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QCheckBox *optionBox(int id, const QString &text, const std::function<void(bool)> &clicked);

    Shape m_shape;
    CCtrlOXTreeEx *m_list = nullptr;
    QHBoxLayout *m_listRow = nullptr;
};

class CWP_I_10_SelSkins : public CWP_I_ObjectList
{
public:
    enum { IDC_LABEL = 6161, IDC_LIST = 6162, IDC_ASSOCIATED = 6164, IDC_NO_REPLACE = 6165 };
    CWP_I_10_SelSkins();
    bool automatic(int entry) const override;

protected:
    int entryCount() const override;
    const CExpImpObjectEntry &entry(int index) const override;
    bool chosen(int entry) const override;
    void choose(int entry, bool on) override;
    int usedCount(int entry) const override;
    void buildExtras(QVBoxLayout *body) override;
    void readOptions() override;

private:
    QCheckBox *m_associated = nullptr;
    QCheckBox *m_noReplace = nullptr;
};

class CWP_I_11_SelFilterGroups : public CWP_I_ObjectList
{
public:
    enum { IDC_LABEL = 6101, IDC_GROUPS = 6104, IDC_FILTERS = 6105, IDC_FILTERS_LABEL = 6106 };
    CWP_I_11_SelFilterGroups();
    bool automatic(int) const override { return false; }
    CCtrlOXTreeEx *filterList() const { return m_filters; }

protected:
    int entryCount() const override;
    const CExpImpObjectEntry &entry(int index) const override;
    bool chosen(int entry) const override;
    void choose(int entry, bool on) override;
    void buildExtras(QVBoxLayout *body) override;
    void rowSelected(int entry) override;

private:
    CCtrlOXTreeEx *m_filters = nullptr;
    int m_shownGroup = -1;
};

class CWP_I_12_SelFilters : public CWP_I_ObjectList
{
public:
    enum { IDC_LABEL = 6122, IDC_LIST = 6123, IDC_NO_REPLACE = 6124 };
    CWP_I_12_SelFilters();
    bool automatic(int entry) const override;

protected:
    int entryCount() const override;
    const CExpImpObjectEntry &entry(int index) const override;
    bool chosen(int entry) const override;
    void choose(int entry, bool on) override;
    int usedCount(int entry) const override;
    void buildExtras(QVBoxLayout *body) override;
    void readOptions() override;

private:
    QCheckBox *m_noReplace = nullptr;
};

// Images and bitmaps: the file's pictures in a box with a check picture
// each; with several items selected a click acts on all of them.
class CWP_I_PictureList : public CWP_I_Selection
{
public:
    CCtrlImageListBoxBase *box() const { return m_box; }
    // The check picture the box shows for an item (1-8).
    int pictureOf(int item) const;
    CGuid uidOf(int item) const;
    void ToggleRow(int item);
    void ToggleCurrent() override;

protected:
    CWP_I_PictureList(int dialogId, const Commands &commands);
    ~CWP_I_PictureList() override;
    virtual CExpImpStoreEntry *entryOf(const CGuid &uid) const = 0;
    virtual void choose(const CGuid &uid, bool on) = 0;
    // The items the box shows now.
    virtual void fill() = 0;
    void addItem(const CGuid &uid, const CExpImpStoreEntry &entry);
    void clearItems();
    bool automaticItem(int item) const;
    void refreshRows() override;
    void applyShow() override { fill(); }
    bool anyVisible() const override;
    int countVisible(Class c) const override;
    void chooseVisible(Class c, bool on) override;
    void connectBox();

    CCtrlImageListBoxBase *m_box = nullptr;
    std::vector<std::unique_ptr<ImageListItem>> m_items;
    std::vector<CGuid> m_uids;
};

class CWP_I_13_SelImages : public CWP_I_PictureList
{
public:
    enum {
        IDC_GROUPS = 6144,
        IDC_IMAGES = 6145,
        IDC_NO_REPLACE = 6146,
        IDC_ASSOCIATED = 6147,
        IDC_GROUPS_LABEL = 6142,
        IDC_IMAGES_LABEL = 6143,
        // The same controls on the expert page's tab.
        IDC_PANEL_GROUPS_LABEL = 6201,
        IDC_PANEL_IMAGES_LABEL = 6202,
        IDC_PANEL_GROUPS = 6203,
        IDC_PANEL_IMAGES = 6204,
        IDC_PANEL_ASSOCIATED = 6205,
        IDC_PANEL_NO_REPLACE = 6206,
        ID_SMALL = 51229,
        ID_LARGE = 51230
    };
    CWP_I_13_SelImages();
    void OnInitDialog() override;
    CCtrlOXTreeEx *groups() const { return m_groups; }
    void SetLarge(bool large);
    bool large() const { return m_large; }

protected:
    CExpImpStoreEntry *entryOf(const CGuid &uid) const override;
    void choose(const CGuid &uid, bool on) override;
    void fill() override;
    void readOptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CCtrlOXTreeEx *m_groups = nullptr;
    QCheckBox *m_associated = nullptr;
    QCheckBox *m_noReplace = nullptr;
    int m_group = -1;
    bool m_large = false;
};

class CWP_I_14_SelBitmaps : public CWP_I_PictureList
{
public:
    enum {
        IDC_LABEL = 6082,
        IDC_LIST = 6083,
        IDC_NO_REPLACE = 6084,
        // The same controls on the expert page's tab.
        IDC_PANEL_LABEL = 6171,
        IDC_PANEL_LIST = 6172,
        IDC_PANEL_NO_REPLACE = 6173
    };
    CWP_I_14_SelBitmaps();
    void OnInitDialog() override;
    int OnWizardNext() override;

protected:
    CExpImpStoreEntry *entryOf(const CGuid &uid) const override;
    void choose(const CGuid &uid, bool on) override;
    void fill() override;
    void readOptions() override;

private:
    QCheckBox *m_noReplace = nullptr;
};

// Every choice at once: the template in use in a combo box with the
// template commands, and the seven tabs.
class CWP_I_16_Expert : public CWP_TemplateExpert
{
public:
    enum {
        IDC_HEADER_BAND = 5781,
        IDC_TEMPLATE = 5782,
        IDC_TABS = 5783,
        ID_PROPERTIES = ImportTemplateCommand::Properties,
        ID_REMOVE = ImportTemplateCommand::Remove,
        ID_CREATE = ImportTemplateCommand::Create
    };
    CWP_I_16_Expert();
    void OnInitDialog() override;
    bool OnCtrlKey(int key) override;
    bool commandEnabled(int id) const override;
    void OnCommand(int id) override;
    void OnTemplateChosen(int item) override;

protected:
    void refreshTabs() override;
    bool selectionChosen() const override;
};
