/*
 * Handles drags of drawer and section tabs, and of outside links and files, over the panel's tab
 * strips and over page bars. The strips' event filter starts a tab drag, whose object travels in
 * one process-wide state while the data object only marks it. OnDragOver gathers facts, settles
 * effect and mark, and lets the hover tracker select or scroll; OnDrop repeats it, then picks the
 * drop routine. Menus and tab moves are posted to run after the drop returns, so what they need is
 * copied before clearHover. Page bars have a simpler target that opens pages.
 */
#include "desktop/panels/ui/PanelDragDrop.h"

#include "commands/CommandIds.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/LinkFolderContents.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlSftTab.h"
#include "desktop/manager/DesktopPanelSide.h"
#include "desktop/manager/ZRO_DesktopManagerBase.h"
#include "desktop/panels/DroppedLinks.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelNewObjects.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/panels/ui/PanelTabControl.h"
#include "desktop/panels/ui/TabDragSource.h"
#include "desktop/search/headlines/SearchHeadlines.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/HeadlinePage.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DragLook.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/ui/tabs/ui/TabStrip.h"
#include "strings/PanelDrops.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <optional>

using namespace pf::dnd;
using namespace tabdrop;
using pf::StringTable;

namespace {

// The process-wide state of one tab drag.
struct TabDragState
{
    // Compared with the target panel's cabinet to tell a move within one cabinet from one between
    // two.
    CZRO_Cabinet *sourceCabinet = nullptr;
    // BeginTabDrag sets either this or section; one of them being non-null is what marks a tab
    // drag as running.
    CZRO_Drawer *drawer = nullptr;
    CZRO_Section *section = nullptr;
    // The effect OnDragOver last answered. OnDrop takes it as the settled one, and clearHover sets
    // it to zero.
    u32 lastEffect = 0;
    int hoverInsertPosition = -1;
    // The row whose drawer receives a dropped section; it need not be the current row.
    int hoverDrawerIndex = -1;
};

// One state serves all instances, so a tab dragged from one panel is known to the drop target of
// another panel in this process.
TabDragState &drag()
{
    static TabDragState state;
    return state;
}

constexpr int kStartSquare = 10;
constexpr u32 kScrollMark = 0x80000000u;

// Gives -1 when either object is null, so callers need no check of their own.
int indexOf(const CZRO_BaseObject *parent, const CZRO_BaseObject *child)
{
    return parent && child ? parent->IndexOfChild(child) : -1;
}

} // namespace

u32 CPanelTabDragDrop::objectFormat()
{
    static const u32 format = registerFormat(processFormatName(QStringLiteral("ZR_ObjectFormat%lx")));
    return format;
}

CPanelTabDragDrop::CPanelTabDragDrop(CZR_Panel *panel, CPanelTabControl *treeTabs, CPanelTabControl *listTabs)
    : m_panel(panel)
    , m_treeTabs(treeTabs)
    , m_listTabs(listTabs)
    , m_clock(monotonicTicks)
{
    CPanelTabControl *both[] = { treeTabs, listTabs };
    for (int i = 0; i < 2; ++i) {
        if (!both[i] || !both[i]->control())
            continue;
        auto *target = new CCallbackDropTarget;
        m_targets[i] = pf::ComPtr<CCallbackDropTarget>(target);
        target->Register(both[i]->control(), this);
        // The mouse events reach the strips, not the control around them. Only strips that exist
        // now are found, so the control must have built them before this constructor runs.
        for (auto *strip : both[i]->control()->findChildren<pf::ui::TabStrip *>())
            strip->installEventFilter(this);
    }
    // A page's item added as a section is dropped as on the tabs.
    setSectionDropper(m_panel, [this](IDataObject *data, u32 keys) {
        if (busy())
            return;
        if (m_options.refresh)
            m_options.refresh(m_options);
        dropOutside(data, keys, m_hover.hitKind(), m_hover.index());
    });
}

CPanelTabDragDrop::~CPanelTabDragDrop()
{
    // The stored callback captures this object and the drop targets call back into it, so both
    // ties are cut before the members go.
    setSectionDropper(m_panel, {});
    for (auto &t : m_targets)
        if (t)
            t->Revoke();
}

bool CPanelTabDragDrop::IsDraggingInternally()
{
    return drag().drawer || drag().section;
}

void CPanelTabDragDrop::beginDragStateForTest(
    CZRO_Cabinet *cabinet, CZRO_Drawer *drawer, CZRO_Section *section)
{
    drag() = {};
    drag().sourceCabinet = cabinet;
    drag().drawer = drawer;
    drag().section = section;
}

void CPanelTabDragDrop::endDragStateForTest()
{
    drag() = {};
}

// ---- the drag source

void CPanelTabDragDrop::BeginTabDrag(int index, int kind)
{
    CZRO_Cabinet *cabinet = m_panel->cabinet();
    if (!cabinet || IsDraggingInternally())
        return;
    auto data = pf::ComPtr<IDataObject>(new DataObject);
    // The four bytes carry nothing: tabDragOffered asks only whether the format is present, and
    // the dragged object is read from drag().
    static_cast<DataObject *>(data.get())->setBlock(objectFormat(), QByteArray(4, '\0'));
    drag() = {};
    // Kind 2 is a drawer tab, where index is a row. For a section tab, index counts within the
    // current row's drawer.
    if (kind == 2) {
        drag().drawer = dynamic_cast<CZRO_Drawer *>(m_treeTabs->RowDrawer(index));
    } else {
        auto *row = dynamic_cast<CZRO_Drawer *>(m_treeTabs->RowDrawer(m_treeTabs->CurRow()));
        drag().section = row ? row->sectionAt(index) : nullptr;
    }
    // A row without a drawer, or an index without a section, leaves both pointers null, and no
    // drag starts.
    if (!IsDraggingInternally())
        return;
    drag().sourceCabinet = cabinet;
    CTabDragSource &source = CTabDragSource::instance();
    source.setCursorSet(0);
    source.OnBeginDrag();
    u32 effect = 0;
    // This returns only when the drag has ended, so OnDragOver and OnDrop run inside the call. The
    // state is wiped right after it, which is why OnDrop hands its posted work a copy.
    DoDragDrop(data.get(), &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect,
        m_pressStrip ? m_pressStrip.data() : m_treeTabs->control(), source.look());
    drag() = {};
}

// A press on a tab is remembered, a move far enough from it starts the drag, and a release forgets
// it. The press itself goes on to the strip, so clicking still selects tabs; only the move that
// began a drag and a held menu event are swallowed.
bool CPanelTabDragDrop::eventFilter(QObject *watched, QEvent *event)
{
    auto *strip = qobject_cast<pf::ui::TabStrip *>(watched);
    if (!strip)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Cleared first, so a press beside the tabs or with another button can't leave an older
        // press ready to start a drag.
        m_pressStrip = nullptr;
        m_menuHeld = false;
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            break;
        auto *control = qobject_cast<CCtrlPeTab2D *>(strip->parentWidget());
        if (!control)
            break;
        int tab = -1, area = 0;
        control->HitTest(strip->mapTo(control, mouse->position().toPoint()), &tab, &area);
        // The 4096 bit is an extra flag on the hit code. Without the mask a flagged drawer tab
        // would not equal HitDrawerTab and could not be dragged.
        area &= ~4096;
        if (tab < 0 || (area != HitDrawerTab && area != HitSectionTab))
            break;
        m_pressStrip = strip;
        m_pressAt = mouse->position().toPoint();
        m_pressIndex = tab;
        m_pressKind = area == HitDrawerTab ? 2 : 1;
        m_pressButton = mouse->button();
        break;
    }
    case QEvent::ContextMenu: {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        // Held while the right button may still start a drag; shown at the release.
        if (m_menuReplay || menu->reason() != QContextMenuEvent::Mouse || m_pressStrip != strip
            || m_pressButton != Qt::RightButton)
            break;
        m_menuHeld = true;
        m_menuAt = menu->pos();
        m_menuGlobal = menu->globalPos();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The button must still be down: a release that went to another window would otherwise let
        // a later plain move start a drag.
        if (m_pressStrip != strip || !(mouse->buttons() & m_pressButton))
            break;
        // Both distances are tested on their own: a move by (10, -10) is still a click, one by
        // (11, 0) begins the drag.
        const QPoint d = mouse->position().toPoint() - m_pressAt;
        // The drag begins once the pointer leaves the square around the press.
        if (qAbs(d.x()) <= kStartSquare && qAbs(d.y()) <= kStartSquare)
            break;
        const int index = m_pressIndex, kind = m_pressKind;
        m_menuHeld = false;
        BeginTabDrag(index, kind);
        // Cleared only now because BeginTabDrag uses the strip as the drag's source widget.
        m_pressStrip = nullptr;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Read before the two members are reset, since the reset would lose the held menu.
        const bool show = m_menuHeld && m_pressStrip == strip;
        m_pressStrip = nullptr;
        m_menuHeld = false;
        if (show) {
            // No drag came of it: the menu the press asked for, once the release is handled.
            QTimer::singleShot(
                0, this, [this, held = QPointer<QWidget>(strip), at = m_menuAt, global = m_menuGlobal] {
                    // The strip may be destroyed between the release and this call.
                    if (!held)
                        return;
                    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, global);
                    // The flag lets the repeated event through the filter above; without it the
                    // event could be held again instead of opening the menu.
                    m_menuReplay = true;
                    QApplication::sendEvent(held, &menu);
                    m_menuReplay = false;
                });
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// ---- the drop target

CPanelTabControl *CPanelTabDragDrop::tabsOf(QWidget *window) const
{
    for (CPanelTabControl *t : { m_treeTabs, m_listTabs })
        if (t && t->control() && (t->control() == window || t->control()->isAncestorOf(window)))
            return t;
    return nullptr;
}

CCtrlPeTab2D *CPanelTabDragDrop::controlOfPane() const
{
    CPanelTabControl *t = m_pane == CZR_Panel::TreePane ? m_treeTabs : m_listTabs;
    return t ? t->control() : nullptr;
}

bool CPanelTabDragDrop::tabDragOffered(IDataObject *data) const
{
    // Both tests are needed: the state alone doesn't prove that this data belongs to the tab drag,
    // and the format alone gives no object to move.
    return data && IsDraggingInternally() && DataObjectHasFormat(objectFormat(), data);
}

// A missing drawer, section or link answers false, so the tab is then treated as an ordinary
// section tab.
bool CPanelTabDragDrop::folderTakesDrops(int row, int tab) const
{
    auto *drawer = dynamic_cast<CZRO_Drawer *>(m_treeTabs->RowDrawer(row));
    CZRO_Section *section = drawer ? drawer->sectionAt(tab) : nullptr;
    CZR_Link *link = section ? section->link() : nullptr;
    if (!link)
        return false;
    // The links library's folders: a container node, or a link of that kind.
    return (link->kind() & LinkKind::RssContainer) || section->libraryKind() == 11;
}

// Gathers what TabDragOverEffect needs to decide, without changing any state. The index is kept
// only for hits on a drawer or section tab; over a scroll arrow or empty strip it is -1, whatever
// the hit test left in it.
TabDragFacts CPanelTabDragDrop::factsAt(CCtrlPeTab2D *control, const QPoint &local, u32 keyState, u32 allowed,
    int *index, int *kind, int *insert) const
{
    TabDragFacts f;
    int tab = -1, area = HitElsewhere;
    control->HitTest(local, &tab, &area);
    area &= ~4096;
    // Two separate questions are asked of the control: the hit test tells what lies under the
    // pointer, the drop index where a tab let go here would be inserted.
    int dropArea = 0;
    *insert = control->GetDropIndex(local, &dropArea);
    *kind = area;
    *index = (area == HitDrawerTab || area == HitSectionTab) ? tab : -1;
    f.hitKind = area;
    f.index = *index;
    f.insertPosition = *insert;
    f.keyState = keyState;
    f.allowedEffects = allowed;
    f.currentRow = m_treeTabs->CurRow();
    f.currentTab = m_treeTabs->CurTab();
    f.sectionsAtEnd = m_options.sectionsAtEnd;
    CZRO_Cabinet *cabinet = m_panel->cabinet();
    const TabDragState &s = drag();
    f.sameCabinet = s.sourceCabinet == cabinet;
    if (s.drawer) {
        f.dragged = Dragged::Drawer;
        f.sourceCount = s.sourceCabinet ? int(s.sourceCabinet->children().size()) : 0;
        f.sourceIndex = indexOf(s.sourceCabinet, s.drawer);
    } else if (s.section) {
        f.dragged = Dragged::Section;
        CZRO_Drawer *own = s.section->drawer();
        f.sourceCount = own ? int(own->children().size()) : 0;
        f.sourceIndex = indexOf(own, s.section);
        // A row number means something only inside this panel's cabinet, so a section from another
        // cabinet gets -1.
        f.sourceRow = f.sameCabinet ? indexOf(cabinet, own) : -1;
        f.homeSection = s.section->isHome();
    }
    if (area == HitDrawerTab)
        f.hoveredDrawerSections = m_treeTabs->TabCount(*index);
    // These facts matter only for outside data: whether the hovered section has a view with
    // windows, and whether its folder takes the drop itself.
    if (area == HitSectionTab && f.dragged == Dragged::Outside) {
        const CZR_PanelView *view = m_treeTabs->TabView(f.currentRow, *index);
        f.hoveredViewExists = view && view->hasWindows();
        f.hoveredFolderTakesDrops = folderTakesDrops(f.currentRow, *index);
    }
    return f;
}

HResult CPanelTabDragDrop::OnDragEnter(
    QWidget *window, IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    // The keys are remembered from the drag's start and move because at the drop the mouse button
    // is already up, and the drop's own key state no longer tells left from right.
    m_dragKeys = keyState;
    if (busy()) {
        *effect = DROPEFFECT_NONE;
        return pf::S_OK;
    }
    if (m_options.refresh)
        m_options.refresh(m_options);
    CPanelTabControl *tabs = tabsOf(window);
    // The pane chosen here stays for the whole visit: OnDragOver ignores its window argument and
    // finds the control through m_pane.
    m_pane = tabs == m_treeTabs ? CZR_Panel::TreePane : tabs == m_listTabs ? CZR_Panel::ListPane : 0;
    if (m_pane)
        tellDesktopManager(true);
    return OnDragOver(window, data, keyState, screen, effect);
}

// The argument is unused: the answer comes from the owner's hover tracker and the tree tabs'
// current row and tab, so it follows the last OnDragOver.
int CPanelTabDragDrop::TabDropKind::DropKindFor(int)
{
    const tabdrop::CTabHoverTracker &h = m_owner->m_hover;
    CPanelTabsModel *tabs = m_owner->m_treeTabs;
    return GetTabHoverFeedback(h.hitKind(), h.index(), tabs->CurRow(), tabs->CurTab(), h.armed());
}

namespace {

// The desktop's panels answer to its panel side; other owners have no drags to tell.
CZRO_DesktopManagerBase *desktopManagerOf(const CZR_Panel *panel)
{
    auto *side = dynamic_cast<CDesktopPanelSide *>(panel->owner());
    return side ? &side->desktopManager() : nullptr;
}

} // namespace

void CPanelTabDragDrop::tellDesktopManager(bool target)
{
    CZRO_DesktopManagerBase *dm = desktopManagerOf(m_panel);
    if (!dm)
        return;
    // On the way out the kind is withdrawn only while it is still the registered one, as another
    // target may have put its own in place meanwhile.
    if (target)
        dm->SetDragDropKind(&m_dropKind);
    else if (dm->dragFeedback().dropTarget() == &m_dropKind)
        dm->ClearDropTarget(nullptr);
}

void CPanelTabDragDrop::endPaneDragPicture()
{
    CZRO_DesktopManagerBase *dm = desktopManagerOf(m_panel);
    if (dm && dm->IsDragging())
        dm->HideDragImage();
}

// Takes back what hovering has shown or stored, in both strips. The order matters: the Desktop
// Manager is told and the control found while m_pane is still set. The dragged drawer or section
// stays in the state, because the pointer may leave and come back during the same drag.
void CPanelTabDragDrop::clearHover()
{
    if (m_pane)
        tellDesktopManager(false);
    m_hover.Reset();
    if (CCtrlPeTab2D *control = controlOfPane()) {
        control->ShowDropMarker(-1, false);
        control->ShowDropMarker(-1, true);
    }
    m_pane = 0;
    drag().lastEffect = 0;
    drag().hoverDrawerIndex = -1;
    drag().hoverInsertPosition = -1;
}

void CPanelTabDragDrop::OnDragLeave(QWidget *)
{
    if (busy())
        return;
    clearHover();
}

HResult CPanelTabDragDrop::OnDragOver(QWidget *, IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    // The effect is both input and output: it arrives as the set the source allows and leaves as
    // the one answer, so it is read before being overwritten.
    const u32 allowed = *effect;
    *effect = DROPEFFECT_NONE;
    CCtrlPeTab2D *control = controlOfPane();
    if (busy() || !control)
        return pf::S_OK;
    const bool tabDrag = tabDragOffered(data);
    const QPoint local = control->mapFromGlobal(screen);
    int index = -1, kind = HitElsewhere, insert = -1;
    TabDragFacts facts = factsAt(control, local, keyState, allowed, &index, &kind, &insert);
    // factsAt fills the dragged kind from the shared state without looking at the data, so data
    // that isn't the running tab drag is set back to an outside drop here.
    if (!tabDrag)
        facts.dragged = Dragged::Outside;
    const TabDragAnswer a = TabDragOverEffect(facts);
    TabDragState &s = drag();
    // The marker is touched only when its place changes, which spares a repaint on every mouse
    // move. With no mark to show it is hidden each time, even if the position is the same.
    if (a.insertPosition != s.hoverInsertPosition || !a.showMark) {
        s.hoverInsertPosition = a.insertPosition;
        control->ShowDropMarker(a.showMark ? a.insertPosition : -1, !a.markInRowStrip);
    }
    // Kept with the insert position for dropTab, which has no pointer position to work from.
    s.hoverDrawerIndex = a.drawerRow;
    u32 answer = a.effect;
    // The rules above judge only the place; outside data must also be of a kind that can become a
    // section.
    if (!tabDrag && !CanAcceptDrop(data, false))
        answer = DROPEFFECT_NONE;
    s.lastEffect = answer;
    *effect = answer;

    // The tracker gets the place and the time on every call and answers with a step once the
    // pointer has rested long enough. The callback asks the panel whether the current tab may be
    // left. The facts were taken before the step, so a tab selected below counts from the next
    // call on.
    const CTabHoverTracker::Step step
        = m_hover.Over(index, kind, local.x(), local.y(), m_clock(), m_options.hoverDelayMs, facts.dragged,
            facts.currentRow, facts.currentTab, [this, row = facts.currentRow](int tab) {
                return m_panel->OnTabChanging(m_treeTabs, row, tab, true);
            });
    switch (step.action) {
    case CTabHoverTracker::Action::SelectDrawer:
        m_panel->SelectTab(step.index, -1, true, true);
        break;
    case CTabHoverTracker::Action::SelectSection:
        m_panel->SelectTab(facts.currentRow, step.index, true, false);
        break;
    case CTabHoverTracker::Action::ScrollStrip:
        // The first argument picks the strip, the second the direction: HitTabScrollBack gives
        // true and false, HitRowScrollOn gives false and true.
        control->ScrollStripByOne(step.hitKind == HitTabScrollBack || step.hitKind == HitTabScrollOn,
            step.hitKind == HitRowScrollOn || step.hitKind == HitTabScrollOn);
        break;
    case CTabHoverTracker::Action::None:
        break;
    }
    return pf::S_OK;
}

u32 CPanelTabDragDrop::runMenu(const pf::ui::Menu &menu, QPoint screen)
{
    if (m_menu)
        return m_menu(menu, screen);
    QWidget *owner = controlOfPane();
    return pf::ui::trackPopupMenu(menu, 258, screen.x(), screen.y(), owner);
}

HResult CPanelTabDragDrop::OnDrop(
    QWidget *window, IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    const u32 allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (busy()) {
        m_pane = 0;
        drag().lastEffect = 0;
        return pf::S_OK;
    }
    // The last DragOver at the drop point settles the place and the effect.
    u32 over = allowed;
    OnDragOver(window, data, keyState, screen, &over);
    // Taken from the keys stored by OnDragEnter, not from keyState, which at the drop no longer
    // shows the button.
    const bool rightButton = m_dragKeys & MK_RBUTTON;
    if (tabDragOffered(data)) {
        // Copied before clearHover, which resets the effect, the insert position and the drawer
        // row that dropTab reads.
        const TabDragState settled = drag();
        if (!rightButton) {
            *effect = settled.lastEffect;
            clearHover();
            if (*effect)
                QTimer::singleShot(0, this, [this, settled] {
                    // By now the shared state has been cleared, so the copy is put back for the
                    // time of dropTab and removed again; left in place it would look like a
                    // running drag and block the next one.
                    drag() = settled;
                    dropTab(settled.lastEffect);
                    drag() = {};
                });
            // The source deletes nothing: the move is done here.
            if (*effect == DROPEFFECT_MOVE)
                *effect = DROPEFFECT_COPY;
            return pf::S_OK;
        }
        clearHover();
        // The menu opens once the drop has returned to the drag loop.
        QTimer::singleShot(0, this, [this, settled, screen] {
            pf::ui::Menu menu;
            menu.append(pf::ui::mf::STRING, ID_TAB_MOVE_HERE, StringTable::text(IDS_TAB_MOVE_HERE));
            menu.append(pf::ui::mf::STRING, ID_TAB_COPY_HERE, StringTable::text(IDS_TAB_COPY_HERE));
            menu.appendSeparator();
            menu.append(pf::ui::mf::STRING, ID_TAB_DROP_CANCEL, StringTable::text(IDS_TAB_DROP_CANCEL));
            menu.setDefaultItem(settled.lastEffect == DROPEFFECT_MOVE ? ID_TAB_MOVE_HERE : ID_TAB_COPY_HERE);
            const u32 chosen = runMenu(menu, screen);
            // Cancel and a menu closed without a choice both give 0, and then nothing is moved or
            // copied.
            const u32 e = chosen == ID_TAB_MOVE_HERE ? DROPEFFECT_MOVE
                : chosen == ID_TAB_COPY_HERE         ? DROPEFFECT_COPY
                                                     : 0;
            if (!e)
                return;
            drag() = settled;
            dropTab(e);
            drag() = {};
        });
        *effect = DROPEFFECT_COPY;
        return pf::S_OK;
    }
    // A section that shows a folder gets the first chance, whatever effect the hover settled on.
    // If no drop target can be had for the folder, the code goes on and tries to add a new
    // section.
    if (m_hover.hitKind() == HitSectionTab && m_hover.index() >= 0
        && folderTakesDrops(m_treeTabs->CurRow(), m_hover.index())) {
        const bool done = dropIntoFolder(data, keyState, screen, effect);
        clearHover();
        if (done)
            return pf::S_OK;
    }
    // Read before clearHover sets it to zero. Zero means the hover refused this place, and the
    // drop is refused with it.
    const u32 settled = drag().lastEffect;
    if (!settled || !CanAcceptDrop(data, false)) {
        clearHover();
        return pf::S_OK;
    }
    if (rightButton) {
        // Hold the data for the menu after the drop.
        pf::ComPtr<IDataObject> held(data);
        // Hit kind and index are copied because clearHover resets the tracker long before the menu
        // is answered.
        const int kind = m_hover.hitKind(), index = m_hover.index();
        clearHover();
        QTimer::singleShot(0, this, [this, held, keyState, screen, kind, index] {
            pf::ui::Menu menu;
            menu.append(pf::ui::mf::STRING, 1, StringTable::text(IDS_DROP_NEW_SECTION));
            menu.appendSeparator();
            menu.append(pf::ui::mf::STRING, 0x7FFF, StringTable::text(IDS_DROP_CANCEL));
            menu.setDefaultItem(1);
            if (runMenu(menu, screen) != 1)
                return;
            // The right-button flag is put back into the keys, since dropOutside uses it to open
            // the customize dialog.
            dropOutside(held.get(), keyState | MK_RBUTTON, kind, index);
        });
        *effect = DROPEFFECT_COPY;
        return pf::S_OK;
    }
    dropOutside(data, keyState, m_hover.hitKind(), m_hover.index());
    clearHover();
    *effect = DROPEFFECT_COPY;
    return pf::S_OK;
}

void CPanelTabDragDrop::dropTab(u32 effect)
{
    const TabDragState &s = drag();
    CZRO_Cabinet *cabinet = m_panel->cabinet();
    if (!cabinet || !effect)
        return;
    // The position counts from 1 and names the child it refers to. With four drawers, 3 passes
    // children()[2], while 0 or 5 lies outside the range and gives INSERT_FIRST.
    const int p = s.hoverInsertPosition;
    QWidget *window = controlOfPane();
    if (s.drawer && s.sourceCabinet) {
        const ChildPosition at = p < 1 || p > int(cabinet->children().size())
            ? ChildPosition(INSERT_FIRST)
            : ChildPosition(cabinet->children().at(size_t(p - 1)));
        if (effect == DROPEFFECT_MOVE)
            s.sourceCabinet->MoveDrawer(s.drawer, cabinet, at, window);
        else
            s.sourceCabinet->CopyDrawer(s.drawer, cabinet, at, 0, nullptr, window);
        return;
    }
    if (!s.section)
        return;
    // The target is the drawer under the pointer at the drop, which can differ from the one shown,
    // for example when a section is let go on another drawer's tab.
    auto *target = dynamic_cast<CZRO_Drawer *>(m_treeTabs->RowDrawer(s.hoverDrawerIndex));
    CZRO_Drawer *own = s.section->drawer();
    if (!target || !own)
        return;
    ChildPosition at = INSERT_FIRST;
    if (p >= 1 && p <= int(target->children().size()))
        at = ChildPosition(target->children().at(size_t(p - 1)));
    if (effect == DROPEFFECT_MOVE)
        own->MoveSection(s.section, target, at, window);
    else
        own->CopySection(s.section, target, at, 0, nullptr, window);
}

// Hands the data to the folder's own drop target. False means no such target was reached and
// nothing was dropped, so the caller may try another way; true means the target had its turn.
bool CPanelTabDragDrop::dropIntoFolder(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    auto *drawer = dynamic_cast<CZRO_Drawer *>(m_treeTabs->RowDrawer(m_treeTabs->CurRow()));
    CZRO_Section *section = drawer ? drawer->sectionAt(m_hover.index()) : nullptr;
    if (!section)
        return false;
    pf::shell::IdList folder;
    CZR_Link *link = section->link();
    // A feed container gets its folder from the m_sectionFolder callback; without one the list
    // stays null and the function gives up. Other links supply their own item list.
    if (link && (link->kind() & LinkKind::RssContainer)) {
        if (m_sectionFolder)
            folder = m_sectionFolder(section);
    } else if (link) {
        folder = link->GetItemIdList(false, true);
    }
    if (folder.isNull() || folder.isEmpty())
        return false;
    // The folder's own drop target, through its parent.
    auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    pf::ComPtr<pf::shell::IShellFolder> parent = desktop;
    // A folder directly under the desktop has an empty parent list, and the desktop folder itself
    // then serves as the parent. Deeper folders need their parent bound first.
    const pf::shell::IdList parentList = folder.parent();
    if (!parentList.isEmpty()) {
        void *raw = nullptr;
        if (!desktop
            || pf::failed(desktop->BindToObject(parentList.data(), pf::shell::IID_IShellFolder, &raw)))
            return false;
        parent = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(raw));
    }
    // GetUIObjectOf takes an item relative to the folder it is called on, so only the last part of
    // the list is passed.
    const pf::shell::IdList last = folder.last();
    const pf::u8 *items[] = { last.data() };
    void *raw = nullptr;
    if (!parent || pf::failed(parent->GetUIObjectOf(controlOfPane(), 1, items, IID_IDropTarget, &raw))
        || !raw)
        return false;
    auto target = pf::ComPtr<IDropTarget>::adopt(static_cast<IDropTarget *>(raw));
    const u32 allowed = *effect ? *effect : (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    // Each call overwrites e with the target's answer, so it is set back to the allowed set before
    // the next one. Otherwise DragOver and Drop would be offered only what the call before had
    // chosen.
    u32 e = allowed;
    target->DragEnter(data, m_dragKeys, screen, &e);
    e = allowed;
    target->DragOver(m_dragKeys, screen, &e);
    e = allowed;
    const pf::HResult r = target->Drop(data, m_dragKeys | kScrollMark, screen, &e);
    target->DragLeave();
    Q_UNUSED(keyState);
    *effect = pf::succeeded(r) ? e : DROPEFFECT_NONE;
    // A failed Drop also returns true, with no effect: the folder has handled the data, and adding
    // a section on top would be a second drop.
    return true;
}

void CPanelTabDragDrop::dropOutside(IDataObject *data, u32 keyState, int kind, int index)
{
    if (!m_panel->cabinet())
        return;
    // A window may open for the new section: the pane drag's picture goes first.
    endPaneDragPicture();
    // Only a hit on a drawer tab names another drawer; every other place means the current row.
    const int drawer = kind == HitDrawerTab ? index : m_treeTabs->CurRow();
    // A drop on section tab 4 inserts at 4. On a drawer tab it is -1 with sectionsAtEnd and 0
    // without; elsewhere it stays -1.
    int position = -1;
    if (kind == HitSectionTab)
        position = index;
    else if (kind == HitDrawerTab)
        position = m_options.sectionsAtEnd ? -1 : 0;
    const bool dialog = m_options.customizeDroppedSection || (keyState & MK_SHIFT) || (keyState & MK_RBUTTON);
    // A shell item is tried before link text, so data offering both becomes a section for the
    // item.
    pf::shell::IdList item = GetDroppedItemPidl(data);
    if (!item.isNull()) {
        // A file-system item is taken by its path again, so it is the disk's own list.
        if (const auto path = pf::shell::pathOfList(item.data())) {
            // A file the links library takes as a feed becomes a text link with its path.
            const QString text = QString::fromUtf8(*path);
            CContentLinkLibrary *library = m_panel->content().linkLibrary;
            if (library && QFileInfo(text).isFile() && library->ClassifyAddress(text) == 2) {
                AddSectionFromUrl(m_panel, drawer, position, text, QString(), QString(), 0, dialog);
                return;
            }
            // If the path can't be turned into a list, the dropped item's own list is used
            // unchanged.
            const pf::shell::IdList parsed = pf::shell::listFromPath(*path);
            if (!parsed.isNull())
                item = parsed;
        }
        AddSectionFromItem(m_panel, drawer, position, item.data(), dialog);
        return;
    }
    QString title, address, script;
    const QString from = m_options.dragPageAddress ? m_options.dragPageAddress() : QString();
    if (GetDroppedLinkText(
            data, [this](const QString &a) { return m_panel->content().linkLibrary->GetAddressTitle(a); },
            from, &title, &address, &script))
        AddSectionFromUrl(m_panel, drawer, position, address, title, script, 0, dialog);
}

// ---- page bars

CPageBarDropTarget::CPageBarDropTarget(CCtrlPageBar *bar)
    : m_bar(bar)
    , m_clock(monotonicTicks)
{
    if (!bar)
        return;
    auto *target = new CCallbackDropTarget;
    m_target = pf::ComPtr<CCallbackDropTarget>(target);
    target->Register(bar, this);
}

CPageBarDropTarget::~CPageBarDropTarget()
{
    if (m_target)
        m_target->Revoke();
}

// Gives the page under a screen point, or -1 beside the tabs and over the scroll arrows. The hit
// kind tells those apart and may be left out, as OnDrop does.
int CPageBarDropTarget::pageAt(QPoint screen, int *hitKind) const
{
    CCtrlSftTab *strip = m_bar ? m_bar->strip() : nullptr;
    if (hitKind)
        *hitKind = HitElsewhere;
    if (!strip)
        return -1;
    int t = -1;
    switch (strip->TestHit(strip->mapFromGlobal(screen), &t)) {
    case pf::ui::TabStrip::hitTab:
        if (hitKind)
            *hitKind = HitSectionTab;
        return t;
    case pf::ui::TabStrip::hitScrollFirst:
        if (hitKind)
            *hitKind = HitPageScrollBack;
        return -1;
    case pf::ui::TabStrip::hitScrollSecond:
        if (hitKind)
            *hitKind = HitPageScrollOn;
        return -1;
    default:
        return -1;
    }
}

HResult CPageBarDropTarget::OnDragEnter(
    QWidget *window, IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    m_dragKeys = keyState;
    m_hover.Reset();
    // The delay is read once as the drag enters, so a changed setting takes effect with the next
    // drag.
    if (hoverDelay)
        hoverDelayMs = hoverDelay();
    return OnDragOver(window, data, keyState, screen, effect);
}

void CPageBarDropTarget::OnDragLeave(QWidget *)
{
    m_hover.Reset();
    m_dragKeys = 0;
}

HResult CPageBarDropTarget::OnDragOver(QWidget *, IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    const u32 allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (busy && busy())
        return pf::S_OK;
    int kind = HitElsewhere;
    const int page = pageAt(screen, &kind);
    *effect = PageBarAcceptsData(data) ? PageBarDropEffect(page >= 0, allowed, keyState) : DROPEFFECT_NONE;
    // Resting over a page tab selects it once; over a scroll arrow the bar
    // steps once.
    const QPoint local = m_bar ? m_bar->mapFromGlobal(screen) : screen;
    // Pages are selected without asking, unlike the panel's tabs, so the callback agrees to each
    // one.
    const CTabHoverTracker::Step step = m_hover.Over(page, kind, local.x(), local.y(), m_clock(),
        hoverDelayMs, Dragged::Outside, -1, -2, [](int) { return true; });
    if (step.action == CTabHoverTracker::Action::SelectSection && m_bar)
        m_bar->SelectPage(step.index);
    if (step.action == CTabHoverTracker::Action::ScrollStrip && m_bar && m_bar->strip())
        m_bar->strip()->ScrollByOne(step.hitKind == HitPageScrollOn);
    return pf::S_OK;
}

// The formats are tried in order and the first that fits ends the search: headlines, link text, a
// links folder's contents, then a shell item with a file-system path. An item without such a path
// opens nothing.
void CPageBarDropTarget::open(IDataObject *data, bool newPage, int page)
{
    if (!m_open)
        return;
    // Headlines show their own document, not the page they link to.
    if (openHeadlines(data, newPage, page))
        return;
    QString title, address, script;
    if (GetDroppedLinkText(data, {}, QString(), &title, &address, &script)) {
        m_open(address, newPage, page, {}, {});
        return;
    }
    const u32 contents = registerFormat(QStringLiteral("VrLink:FolderContents"));
    QByteArray block;
    QList<LinkFolderItem> items;
    if (GetDataObjectData(data, contents, &block) && readLinkFolderContents(block, &items)) {
        for (const LinkFolderItem &item : items)
            if (item.kind == linkkind::Link && !item.location.isEmpty())
                m_open(ExpandDroppedAddress(item.location), newPage, page, item.script, item.sixth);
        return;
    }
    const pf::shell::IdList item = GetDroppedItemPidl(data);
    if (const auto path = item.isNull() ? std::nullopt : pf::shell::pathOfList(item.data()))
        m_open(QString::fromUtf8(*path), newPage, page, {}, {});
}

bool CPageBarDropTarget::openHeadlines(IDataObject *data, bool newPage, int page)
{
    QByteArray text;
    if (!GetDataObjectData(data, registerFormat(QStringLiteral("VrLink:HeadlinesFormat")), &text))
        return false;
    // The block may go on after a terminating zero byte, and the parser must see only the text
    // before it.
    if (const qsizetype end = text.indexOf('\0'); end >= 0)
        text.truncate(end);
    CRSS_Feed dropped;
    if (text.isEmpty() || dropped.ParseText(text) != FeedOk || dropped.m_items.empty())
        return false;
    // The folder is made at the first headline drop and kept as a member, because the opened pages
    // load from files in it. QTemporaryDir deletes it when this object goes.
    if (!m_documents)
        m_documents
            = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vr-headlines-XXXXXX"));
    if (!m_documents->isValid())
        return false;
    // The documents are written as UTF-8 and say so.
    dropped.m_encoding = QStringLiteral("UTF-8");
    bool shown = false;
    for (const auto &item : dropped.m_items) {
        if (!item)
            continue;
        QString document = FillHeadlinePage(headlines::headlinePageTemplate(), dropped, *item, {});
        // The page takes the headline's title.
        document.replace(QStringLiteral("<title>Velunor Headline</title>"),
            QStringLiteral("<title>%1</title>").arg(item->GetSummary(5).toHtmlEscaped()));
        // The counter runs on across drops, so a later drop doesn't reuse the name of a page that
        // may still be shown; NewOnly would refuse an existing file.
        QFile file(m_documents->filePath(QStringLiteral("headline-%1.html").arg(++m_documentCount)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(document.toUtf8()) < 0)
            continue;
        // Closed first, so that the whole document is on disk before a page loads it.
        file.close();
        // m_open stands on the left so that it runs for each headline; with shown first, the
        // operator would skip the rest after one success.
        shown = m_open(file.fileName(), newPage, page, {}, {}) || shown;
    }
    return shown;
}

HResult CPageBarDropTarget::OnDrop(QWidget *, IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    const u32 allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if ((busy && busy()) || !PageBarAcceptsData(data))
        return pf::S_OK;
    const int page = pageAt(screen);
    const bool ctrl = keyState & MK_CONTROL;
    // Ctrl over page 2 still asks for a new page and passes 2 along; without Ctrl, page 2 itself
    // shows the address.
    const bool newPage = ctrl || page < 0;
    if (m_dragKeys & MK_RBUTTON) {
        // The menu runs after this function has returned, so a counted reference keeps the data
        // alive until then.
        pf::ComPtr<IDataObject> held(data);
        QTimer::singleShot(0, this, [this, held, screen, page, newPage] {
            pf::ui::Menu menu;
            menu.append(pf::ui::mf::STRING, ID_PAGE_DROP_NEW, StringTable::text(IDS_PAGE_DROP_NEW));
            menu.append(pf::ui::mf::STRING, ID_PAGE_DROP_SHOW, StringTable::text(IDS_PAGE_DROP_SHOW));
            menu.append(pf::ui::mf::STRING, ID_PAGE_DROP_CANCEL, StringTable::text(IDS_PAGE_DROP_CANCEL));
            menu.setDefaultItem(newPage ? ID_PAGE_DROP_NEW : ID_PAGE_DROP_SHOW);
            const u32 chosen = m_menu ? m_menu(menu, screen)
                                      : pf::ui::trackPopupMenu(menu, 258, screen.x(), screen.y(), m_bar);
            // Showing in place needs a page: a drop beside the tabs has -1 and falls back to the
            // bar's current page.
            if (chosen == ID_PAGE_DROP_NEW || chosen == ID_PAGE_DROP_SHOW)
                open(held.get(), chosen == ID_PAGE_DROP_NEW,
                    page >= 0 ? page : (m_bar ? m_bar->currentIndex() : -1));
        });
        *effect = allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : DROPEFFECT_LINK;
        return pf::S_OK;
    }
    open(data, newPage, page);
    // What happened, not what the hover offered: a new page is a copy, a shown one a link.
    *effect = newPage ? DROPEFFECT_COPY : DROPEFFECT_LINK;
    return pf::S_OK;
}
