#pragma once
// Drag and drop on a panel's two tab controls: drawer and section tabs are
// dragged (their own start square, the program's drag cursors) to another
// place of the cabinet or to the other panel, where they are moved or
// copied; files, folders and web addresses dropped on a tab become
// sections, or go into the folder of a section whose folder takes drops;
// resting over a tab switches to it once.
//
// A tab drag carries only the process's own object format: the dragged
// drawer or section travels in the process-wide state, so another instance
// of the program refuses it. Menus of a right-button drop open after the
// drop event has returned; the drop answers copy to the source unless a
// move was really done here.
// Ownership: made and owned by the panel's window set.
// Threading: the main thread only.

#include "desktop/controls/DropTargets.h"
#include "desktop/manager/DragFeedback.h"
#include "desktop/panels/TabDropRules.h"
#include "platform/shell/IdList.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class CCtrlPageBar;
class CCtrlPeTab2D;
class CPanelTabControl;
class CZR_Panel;
class CZRO_Cabinet;
class CZRO_Drawer;
class CZRO_Section;

namespace pf::ui {
class Menu;
}

class CPanelTabDragDrop final : public QObject, public IDropTargetCallback
{
public:
    CPanelTabDragDrop(CZR_Panel *panel, CPanelTabControl *treeTabs, CPanelTabControl *listTabs);
    ~CPanelTabDragDrop() override;

    // The drag of drawer `index` (kind 2) or section `index` of the current
    // drawer (kind 1). Runs Qt's drag loop.
    void BeginTabDrag(int index, int kind);
    static bool IsDraggingInternally();
    bool IsTabDropActive() const { return m_pane != 0; }

    // IDropTargetCallback
    HResult OnDragEnter(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;
    void OnDragLeave(QWidget *window) override;
    HResult OnDragOver(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;
    HResult OnDrop(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;

    // Settings of the Desktop Manager the drops read.
    struct Options
    {
        int hoverDelayMs = tabdrop::kDefaultHoverDelayMs;
        bool sectionsAtEnd = true;
        // A dropped section opens its dialog (the program-wide option).
        bool customizeDroppedSection = false;
        // When set, brings the values above up to date as each drag comes in.
        std::function<void(Options &)> refresh;
        std::function<bool()> busy;
        // The page the drag began on (script links point there).
        std::function<QString()> dragPageAddress;
    };
    Options &options() { return m_options; }
    // Shows a drop menu at the screen point: the chosen id, 0 for none.
    using MenuRunner = std::function<u32(const pf::ui::Menu &menu, QPoint screen)>;
    void setMenuRunner(MenuRunner runner) { m_menu = std::move(runner); }
    // The folder a links-library section keeps its drops in (null: none).
    using SectionFolder = std::function<pf::shell::IdList(const CZRO_Section *section)>;
    void setSectionFolder(SectionFolder folder) { m_sectionFolder = std::move(folder); }
    // The clock in 100-ns units (tests step it).
    void setClock(std::function<pf::i64()> clock) { m_clock = std::move(clock); }

    // For tests: the state of a tab drag of this process, as BeginTabDrag
    // sets it before the drag loop runs, and its end.
    static void beginDragStateForTest(CZRO_Cabinet *cabinet, CZRO_Drawer *drawer, CZRO_Section *section);
    static void endDragStateForTest();
    // The format a tab drag of this process carries.
    static u32 objectFormat();
    const tabdrop::CTabHoverTracker &hover() const { return m_hover; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CPanelTabControl *tabsOf(QWidget *window) const;
    CCtrlPeTab2D *controlOfPane() const;
    bool tabDragOffered(pf::dnd::IDataObject *data) const;
    tabdrop::TabDragFacts factsAt(CCtrlPeTab2D *control, const QPoint &local, u32 keyState, u32 allowed,
        int *index, int *kind, int *insert) const;
    bool folderTakesDrops(int row, int tab) const;
    void clearHover();
    void dropTab(u32 effect);
    bool dropIntoFolder(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect);
    void dropOutside(pf::dnd::IDataObject *data, u32 keyState, int kind, int index);
    u32 runMenu(const pf::ui::Menu &menu, QPoint screen);
    bool busy() const { return m_options.busy && m_options.busy(); }
    // The Desktop Manager's own drags out of the panes: this panel is their
    // drop target while one is over the tabs (true), or no more.
    void tellDesktopManager(bool target);
    void endPaneDragPicture();

    // The picture the Desktop Manager's pane drag shows over the tabs.
    class TabDropKind final : public IDragDropKind
    {
    public:
        explicit TabDropKind(CPanelTabDragDrop *owner)
            : m_owner(owner)
        {
        }
        int DropKindFor(int dragSourceKind) override;

    private:
        CPanelTabDragDrop *m_owner;
    };

    CZR_Panel *m_panel;
    TabDropKind m_dropKind { this };
    CPanelTabControl *m_treeTabs;
    CPanelTabControl *m_listTabs;
    pf::ComPtr<CCallbackDropTarget> m_targets[2];
    Options m_options;
    MenuRunner m_menu;
    SectionFolder m_sectionFolder;
    std::function<pf::i64()> m_clock;
    tabdrop::CTabHoverTracker m_hover;
    int m_pane = 0;
    u32 m_dragKeys = 0;
    // The press that may start a tab drag.
    QPointer<QWidget> m_pressStrip;
    QPoint m_pressAt;
    int m_pressIndex = -1;
    int m_pressKind = 0;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    // A right press opens the tab's menu only when it ends without a drag
    // (X sends the menu event at the press): the held menu's points.
    bool m_menuHeld = false;
    bool m_menuReplay = false;
    QPoint m_menuAt;
    QPoint m_menuGlobal;
};

// Drops on a page bar: a file, a web address or links-library items open
// in a new page tab, or in the page tab under the pointer; resting over a
// page tab selects it once. A folder is refused.
class CPageBarDropTarget final : public QObject, public IDropTargetCallback
{
public:
    explicit CPageBarDropTarget(CCtrlPageBar *bar);
    ~CPageBarDropTarget() override;

    HResult OnDragEnter(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;
    void OnDragLeave(QWidget *window) override;
    HResult OnDragOver(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;
    HResult OnDrop(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;

    // Opens the target (a path or an address) in a new page (true) or in
    // the page at the index; a link's further texts go with it (its script
    // part, its frame lines); true when opened.
    using PageOpener = std::function<bool(
        const QString &target, bool newPage, int pageIndex, const QString &script, const QString &frames)>;
    void setPageOpener(PageOpener opener) { m_open = std::move(opener); }
    void setMenuRunner(CPanelTabDragDrop::MenuRunner runner) { m_menu = std::move(runner); }
    void setClock(std::function<pf::i64()> clock) { m_clock = std::move(clock); }
    int hoverDelayMs = tabdrop::kDefaultHoverDelayMs;
    // When set, gives the hover delay as each drag comes in.
    std::function<int()> hoverDelay;
    // While the desktop is busy a page bar takes nothing.
    std::function<bool()> busy;

private:
    // The page tab under the point (-1 none) and the hit kind: a page tab,
    // a scroll arrow or elsewhere.
    int pageAt(QPoint screen, int *hitKind = nullptr) const;
    void open(pf::dnd::IDataObject *data, bool newPage, int page);
    // Dropped headlines: each one's document in a page; false for other data.
    bool openHeadlines(pf::dnd::IDataObject *data, bool newPage, int page);

    QPointer<CCtrlPageBar> m_bar;
    pf::ComPtr<CCallbackDropTarget> m_target;
    PageOpener m_open;
    // Where dropped headlines' documents are written for their pages; gone
    // with the page bar.
    std::unique_ptr<QTemporaryDir> m_documents;
    int m_documentCount = 0;
    CPanelTabDragDrop::MenuRunner m_menu;
    std::function<pf::i64()> m_clock;
    tabdrop::CTabHoverTracker m_hover;
    u32 m_dragKeys = 0;
};
