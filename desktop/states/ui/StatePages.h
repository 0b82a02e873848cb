#pragma once
// The pages of a desktop state in the object manager's properties dialog:
// "Options" (option tree, option sets, shortcuts, state type), "Main
// Window", "Splitter" (the view layout with its sample panes) and, per
// panel, the two tab pages. A page fills itself from the state when it is
// first shown and whenever the state reloads it; each change the user makes
// goes to the dialog (OnDataChanged), which hands the page back to the state
// (store) at once. Controls are found by their ids (objectName).
//
// A page greys the controls whose option values are off, except for
// "* Current Desktop", whose pages act on the live desktop.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/IStatePages.h"
#include "desktop/states/StateOptions.h"
#include "desktop/states/StatePageRules.h"
#include "desktop/text/Guid.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QFrame>
#include <QIcon>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CCtrlCheckTree;
class CCtrlXPDropEditWithIcon;
class IStateShellSource;
class CQXHCheckListBox;
class CShortcutKeyCtrl;
class CZRO_DesktopState;
class CZRO_StateManager;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QAction;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidgetItem;
struct PanelStateRecord;

// What the panel pages list of the desktop: its cabinets with their drawers
// and sections, the panel skins and the filters. The program answers over
// the Desktop Manager's stores; tests give a table.
class IStatePageSource
{
public:
    struct Item
    {
        CGuid id;
        QString name;
        QIcon icon = {}; // the object's small icon; none for a plain entry
    };
    virtual ~IStatePageSource() = default;
    virtual std::vector<Item> cabinets() const = 0;
    virtual std::vector<Item> drawers(const CGuid &cabinet) const = 0;
    virtual std::vector<Item> sections(const CGuid &cabinet, const CGuid &drawer) const = 0;
    virtual bool sectionAccessible(const CGuid &cabinet, const CGuid &drawer, const CGuid &section) const = 0;
    // The folder the section links to; null for a section without one.
    virtual pf::shell::IdList sectionFolder(
        const CGuid &cabinet, const CGuid &drawer, const CGuid &section) const = 0;
    // The drawer the live panel shows when it shows the cabinet; null
    // otherwise.
    virtual CGuid liveDrawer(int panel, const CGuid &cabinet) const = 0;
    virtual std::vector<Item> skins() const = 0;
    // The cabinet's own skin; null for none.
    virtual CGuid cabinetSkin(const CGuid &cabinet) const = 0;
    virtual std::vector<Item> filters() const = 0;
    virtual std::vector<Item> filterGroups() const = 0;
    virtual std::vector<Item> groupFilters(const CGuid &group) const = 0;
    // 0 when the expression is accepted (cleaned in place), else the id of
    // the message that says why not.
    virtual unsigned checkFilterText(QString &text) const = 0;
    // The filter expressions recently typed (the filter bar's history).
    virtual QStringList filterExpressions() const { return {}; }
};

// What the pages share: the state, the panel they edit (-1 none), the
// quiet fill, the option tests and the snapshot buttons.
class CStatePage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    CStatePage(int templateId, CZRO_DesktopState *state, int panel);
    CZRO_DesktopState *state() const { return m_state; }
    int panel() const { return m_panel; }
    // The state's values into the controls (nothing before the page exists).
    void load();
    // The controls' values into the state.
    virtual void store() = 0;

protected:
    bool OnInitDialog() override;
    virtual void build() = 0;
    virtual void fill() = 0;
    // Reports a change unless the page is filling.
    void changed();
    bool isCurrentDesktop() const;
    bool isOptionSet() const;
    // A main value (0..7) or one of the page's panel values is on; always
    // true for the current desktop.
    bool mainOn(int index) const;
    bool panelOn(int r) const;
    PanelStateRecord &record() const;
    // A snapshot button taking the mask from the live desktop.
    QToolButton *snapshotButton(int id, const QString &tip, unsigned mask);
    QComboBox *combo(int id, const QStringList &items);

    CZRO_DesktopState *m_state;
    int m_panel;
    bool m_loading = false;
    bool m_built = false;
};

// "Options" (454): which components the state applies, its option set,
// its shortcuts and its type.
class CDP_State_Options final : public CStatePage
{
    Q_OBJECT
public:
    CDP_State_Options(CZRO_DesktopState *state, CZRO_StateManager *manager);
    void store() override;
    bool optionsChanged() const { return m_optionsChanged; }
    void clearOptionsChanged() { m_optionsChanged = false; }
    void OnKickIdle() override;
    bool DeactivatePage() override;

protected:
    void build() override;
    void fill() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event, const QObject *target);
    void fillTree();
    void fillAssigned();
    void fillOptionSets();
    void selectMatchingSet();
    void afterOptionsChange();
    void onCheck(QTreeWidgetItem *item, std::uint32_t *data);
    void selectAll(bool on);
    void onKeyTyped();
    void assign();
    void removeSelected();
    void removeAll();
    void newOptionSet();

    CZRO_StateManager *m_manager;
    CCtrlCheckTree *m_tree = nullptr;
    QComboBox *m_sets = nullptr;
    QComboBox *m_type = nullptr;
    QListWidget *m_assigned = nullptr;
    CShortcutKeyCtrl *m_key = nullptr;
    QLabel *m_assignedTo = nullptr;
    std::array<QToolButton *, 4> m_keyButtons {};
    QToolButton *m_newSet = nullptr;
    QPushButton *m_apply = nullptr;
    QToolButton *m_snapshot = nullptr;
    std::unique_ptr<StateOptions> m_copy;
    int m_type0 = 0;
    bool m_optionsChanged = false;
};

// "Main Window" (448): the window's state, place and size and which bars
// show.
class CDP_State_MainWindow final : public CStatePage
{
    Q_OBJECT
public:
    explicit CDP_State_MainWindow(CZRO_DesktopState *state);
    void store() override;
    // A bar was shown or hidden elsewhere.
    void OnToolbarShown(int barId, bool visible);
    void OnKickIdle() override;

protected:
    void build() override;
    void fill() override;

private:
    void fillToolbars();
    void enable();
    void editsLeft();
    void onToolbarCheck(int line, bool checked);
    QSize screenSize() const;

    QComboBox *m_show = nullptr;
    std::array<QSpinBox *, 4> m_edits {};
    CQXHCheckListBox *m_bars = nullptr;
    QToolButton *m_windowSnap = nullptr;
    QToolButton *m_barsSnap = nullptr;
    QRect m_rect;
    int m_showState = 1;
    bool m_selfShowing = false;
};

// One pane of the layout sample: the view it holds, drawn with the view's
// colour, icon and two-line text.
class CWnd_LayoutPaneSample final : public QFrame
{
    Q_OBJECT
public:
    explicit CWnd_LayoutPaneSample(QWidget *parent);
    void Set(pf::u32 view, bool oriented);
    pf::u32 view() const { return m_view; }
    // The drawn text's two lines joined by "-".
    QString text() const { return windowTitle(); }
    void setMarked(bool marked);
    // The maximized pane's text ends with " - Maximized".
    void setMaximizedMark(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retext();

    pf::u32 m_view = statepage::emptyPane;
    bool m_oriented = false;
    bool m_maximizedMark = false;
    bool m_marked = false;
    QString m_lines;
};

// "Splitter" (309): the layout of the view panes, edited on a sample.
class CDP_State_Layout final : public CStatePage
{
    Q_OBJECT
public:
    explicit CDP_State_Layout(CZRO_DesktopState *state);
    void store() override;
    bool IsLayoutComplete() const;
    bool layoutChanged() const { return m_layoutChanged; }
    void clearLayoutChanged() { m_layoutChanged = false; }
    // A drag of a view button onto the pane (0..3) under the cursor; -1
    // drops outside the panes.
    void dropView(pf::u32 view, int pane);
    int paneAt(QPoint pagePos) const;
    CWnd_LayoutPaneSample *pane(int index) const { return m_panes[size_t(index)]; }

protected:
    void build() override;
    void fill() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuildSample();
    void chooseLayout(int id);
    void setMaximized(int pane);
    void enable();
    void startDrag(QToolButton *button, pf::u32 view);

    QComboBox *m_captions = nullptr;
    std::array<QToolButton *, 8> m_layoutButtons {};
    std::array<QToolButton *, 6> m_viewButtons {};
    std::array<QLabel *, 2> m_panelLabels {};
    std::array<CWnd_LayoutPaneSample *, 4> m_panes {};
    QWidget *m_sample = nullptr;
    QToolButton *m_snapshot = nullptr;
    statepage::PaneViews m_views {};
    pf::i32 m_flags = 0;
    pf::i32 m_maximized = -1;
    int m_layoutId = 0;
    int m_dropTarget = -1;
    bool m_layoutChanged = false;
};

// "TreeView" and "ListView" (307): the look of a panel's tab strips, one
// strip type at a time.
class CDP_State_Tabs final : public CStatePage
{
    Q_OBJECT
public:
    CDP_State_Tabs(CZRO_DesktopState *state, int panel, int side, bool pageTabsEnabled);
    void store() override;
    int side() const { return m_side; }
    // The strip type the page shows and the one the state noted for it.
    int notedType() const { return m_noted; }
    void UpdatePreviewButton(bool shown);
    std::function<void(CDP_State_Tabs *page)> togglePreview;

protected:
    void build() override;
    void fill() override;

private:
    void enable();
    std::array<int, 3> options() const;

    int m_side;
    bool m_pageTabsEnabled;
    int m_noted = 0;
    statepage::TabPageValues m_values;
    statepage::TabLook m_look;
    QComboBox *m_type = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_position = nullptr;
    QComboBox *m_alignment = nullptr;
    QComboBox *m_size = nullptr;
    QComboBox *m_visibility = nullptr;
    QComboBox *m_tabs = nullptr;
    QLabel *m_tabsLabel = nullptr;
    QToolButton *m_preview = nullptr;
    QToolButton *m_snapshot = nullptr;
};

// "General" (308): the cabinet, drawer and section the panel shows and its
// skin.
class CDP_State_PanelGeneral final : public CStatePage
{
    Q_OBJECT
public:
    CDP_State_PanelGeneral(CZRO_DesktopState *state, int panel, const IStatePageSource *source);
    void store() override;
    // The skin the panel shows with these settings; null when none.
    CGuid activeSkin() const;

protected:
    void build() override;
    void fill() override;

private:
    void fillDrawers(bool keepStored);
    void fillSections(bool keepStored);
    void chooseCabinet(int index);
    void chooseDrawer(int index);
    void chooseSection(int index);
    void showActiveSkin();
    void enable();
    bool warn(const QString &text, bool question);

    const IStatePageSource *m_source;
    QComboBox *m_cabinet = nullptr;
    QComboBox *m_drawer = nullptr;
    QComboBox *m_section = nullptr;
    QComboBox *m_skin = nullptr;
    QComboBox *m_usage = nullptr;
    QLineEdit *m_active = nullptr;
    // The active skin's icon inside the field.
    QAction *m_activeIcon = nullptr;
    QToolButton *m_selectionSnap = nullptr;
    QToolButton *m_skinSnap = nullptr;
    CGuid m_cabinetId, m_drawerId, m_sectionId, m_skinId;
    int m_useCabinetSkin = 1;
    bool m_selectionChanged = false;
};

// "Selected" (449): the folder the panel's tree selects, the list view's
// type and mode, the item selected in the list and the action run on it.
class CDP_State_PanelSelection final : public CStatePage
{
    Q_OBJECT
public:
    // Action codes; 4 (rename) is never offered here.
    enum Action { NoAction = 0, Open = 1, Find = 2, Copy = 3, Properties = 5 };
    CDP_State_PanelSelection(
        CZRO_DesktopState *state, int panel, const IStatePageSource *source, const IStateShellSource *shell);
    void store() override;
    bool ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl) override;
    // The folder the section links to (null for none): the drop-down's root.
    const pf::shell::IdList &rootList() const { return m_root; }
    // The drop-down button of the folder field.
    void chooseFolder();
    void UpdateSnapshotButtons();

protected:
    void build() override;
    void fill() override;

private:
    void fillFolder();
    void fillItems();
    void fillActions();
    void enable();
    void chooseItem(int index);

    const IStatePageSource *m_source;
    const IStateShellSource *m_shell;
    pf::shell::IdList m_root, m_folder, m_item;
    int m_type = 0;
    int m_mode = 0;
    int m_action = 0;
    // The lists of the item combo's rows (null for the first entry and the
    // invalid marker).
    std::vector<pf::shell::IdList> m_itemLists;
    CCtrlXPDropEditWithIcon *m_folderField = nullptr;
    QComboBox *m_typeBox = nullptr;
    QComboBox *m_modeBox = nullptr;
    QComboBox *m_itemBox = nullptr;
    QComboBox *m_actionBox = nullptr;
    QLabel *m_actionLabel = nullptr;
    QToolButton *m_folderSnap = nullptr;
    QToolButton *m_listSnap = nullptr;
    QToolButton *m_selectionSnap = nullptr;
};

// "Filters" (468): the panel's filter bar.
class CDP_State_PanelFilters final : public CStatePage
{
    Q_OBJECT
public:
    CDP_State_PanelFilters(CZRO_DesktopState *state, int panel, const IStatePageSource *source);
    void store() override;

protected:
    void build() override;
    void fill() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillObjects();
    void fillActive();
    void enable();

    const IStatePageSource *m_source;
    std::array<QComboBox *, 4> m_flags {};
    QComboBox *m_object = nullptr;
    QComboBox *m_active = nullptr;
    QComboBox *m_position = nullptr;
    QComboBox *m_expression = nullptr;
    std::array<QToolButton *, 3> m_folderButtons {};
    QToolButton *m_snapshot = nullptr;
    bool m_groups = false;
    CGuid m_group, m_filter, m_activeFilter;
    QString m_text;
};

// The Tab Preview: a skin sample beside the properties dialog showing a
// panel's skin with the tab settings the state records. Made by the
// program (setTabPreviewFactory); a tool window that never takes the focus.
class ITabPreview
{
public:
    virtual ~ITabPreview() = default;
    // The sample for the record's panel: kind 0 the tree view, 1 the list
    // view.
    virtual void update(const PanelStateRecord &record, int kind) = 0;
    virtual QWidget *window() = 0;
    // The sample's own Hide button was pressed.
    std::function<void()> closed;
};

// The pages of one state, as the state asks for them.
class CStatePages final : public IStatePages
{
public:
    CStatePages(CZRO_DesktopState *state, CZRO_StateManager *manager, bool pageTabsEnabled);
    ~CStatePages() override;

    void insert(CCtrlTab2DDlg *dialog) override;
    bool owns(const CCtrlTab2DDlgPage *page) const override;
    void load() override;
    bool apply(CCtrlTab2DDlgPage *page) override;
    bool hasLayoutPage() const override { return m_layout != nullptr; }
    bool layoutComplete() const override;
    bool layoutChanged() const override;
    bool optionsChanged() const override;
    void pageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const override;
    void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) override;
    void removeAll(CCtrlTab2DDlg *dialog) override;
    void toolbarShown(int barId, bool visible) override;

    CDP_State_Options *optionsPage() const { return m_options; }
    CDP_State_MainWindow *windowPage() const { return m_window; }
    CDP_State_Layout *layoutPage() const { return m_layout; }
    CDP_State_Tabs *tabsPage(int panel, int side) const { return m_tabs[size_t(panel * 2 + side)]; }
    CDP_State_PanelGeneral *generalPage(int panel) const { return m_general[size_t(panel)]; }
    CDP_State_PanelFilters *filtersPage(int panel) const { return m_filters[size_t(panel)]; }
    CDP_State_PanelSelection *selectionPage(int panel) const { return m_selection[size_t(panel)]; }
    // Where the panel pages find the desktop's objects (not owned; null:
    // the pages list nothing).
    static void setPageSource(const IStatePageSource *source);
    // The shell's answers for the Selected pages (not owned; null: they
    // list no folder and no item).
    static void setShellSource(const IStateShellSource *source);

    // The program's factory: the State Manager whose option sets the
    // Options page offers, and whether page tabs are on program-wide.
    static void Register(CZRO_StateManager *(*manager)(), bool (*pageTabsEnabled)());
    using TabPreviewFactory = std::function<std::unique_ptr<ITabPreview>(QWidget *owner)>;
    static void setTabPreviewFactory(TabPreviewFactory factory);

    // The preview for the Tabs page (null hides it). Where it stood is kept
    // in the profile's "State Sample Rect".
    void ShowTabPreview(CDP_State_Tabs *page);
    bool isPreviewShown() const;
    ITabPreview *preview() const { return m_preview.get(); }
    static constexpr const char *sampleRectValue = "State Sample Rect";

private:
    std::vector<QPointer<CStatePage>> all() const;
    QString panelName(int panel) const;
    void retitlePanelRows();

    CZRO_DesktopState *m_state;
    QPointer<CDP_State_Options> m_options;
    QPointer<CDP_State_MainWindow> m_window;
    QPointer<CDP_State_Layout> m_layout;
    std::array<QPointer<CDP_State_Tabs>, 4> m_tabs;
    std::array<QPointer<CDP_State_PanelGeneral>, 2> m_general;
    std::array<QPointer<CDP_State_PanelFilters>, 2> m_filters;
    std::array<QPointer<CDP_State_PanelSelection>, 2> m_selection;
    void updatePreview();

    std::array<int, 2> m_panelRows { -1, -1 };
    QPointer<CCtrlTab2DDlg> m_dialog;
    std::unique_ptr<ITabPreview> m_preview;
    QPointer<CDP_State_Tabs> m_previewPage;
    // The preview was shown when a page that is not a Tabs page came up.
    bool m_previewWanted = false;
};
