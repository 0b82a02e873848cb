/*
 * Connects one panel to its tree, filter, preview and tab helpers, adding its own steps around the
 * common panel's handling of notices, loading and shutdown. Settings are the state most of the
 * code shares: captions read them, storing and loading pass them through the archive, and the tab
 * keys take the current row from them. Order matters at both ends of the panel's life: the base
 * loads before trees and filters are brought up to date, and those helpers let go before the base
 * shuts down.
 */
#include "desktop/panels/ZR_PanelApp.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelLooks.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelView.h"
#include "platform/com/ClassRegistry.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

namespace {
// One pointer shared by every panel in the process. While it is null, sections get the common
// panel's view.
CZR_PanelApp::SectionViewMaker s_sectionViewMaker = nullptr;
} // namespace

// Passes a notice to the trees first and to the common panel last, so the trees have taken the
// change before the base reacts. Without trees the base still gets it.
void CZR_PanelApp::OnObjectNotify(
    CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count)
{
    // May be null, which is why both uses below test it.
    IPanelTrees *trees = m_trees.panelTrees();
    if (trees)
        trees->OnObjectTreeChange(cabinet, code, object, other, count);
    // The tree panes are refreshed for the cabinet shown.
    if (code == 19 && trees && (!cabinet || cabinet == this->cabinet()))
        trees->FillTreeRoots();
    CZR_Panel::OnObjectNotify(cabinet, code, object, other, count);
}

// The base goes first because the tree update and the filter settings work on the panel it has
// loaded.
void CZR_PanelApp::OnLoaded()
{
    CZR_Panel::OnLoaded();
    m_trees.UpdateTrees();
    m_filters.ApplyFilterSettings();
}

void CZR_PanelApp::setSectionViewMaker(SectionViewMaker maker)
{
    s_sectionViewMaker = maker;
}

// Offers the section to the installed maker first. A null answer is a refusal, not an error, and
// falls through to the common view; so does a panel built without an engine.
CZR_PanelView *CZR_PanelApp::MakeSectionView(CZRO_Section *section)
{
    if (s_sectionViewMaker && m_engine)
        if (CZR_PanelView *view = s_sectionViewMaker(this, m_engine, section))
            return view;
    return CZR_Panel::MakeSectionView(section);
}

// The services are kept as a pointer to the caller's object, so that object must outlive the
// panel. The engine may be null; MakeSectionView checks for it.
CZR_PanelApp::CZR_PanelApp(IPanelOwner *owner, CShellBrowserEngine *engine, const DesktopServices &services)
    : CZR_Panel(owner)
    , m_engine(engine)
    , m_services(&services)
{
}

// The owner may be half gone here: Shutdown and Reset gave the filters'
// uses back; filters that outlive the panel are cleared unnotified.
CZR_PanelApp::~CZR_PanelApp()
{
    // Runs in the destructor's body, while the helper members and the base are still alive; they
    // are destroyed only after it.
    m_trees.DropTrees();
}

bool CZR_PanelApp::CreateInSplitter(void *)
{
    // The windows come when the program attaches them (AttachWindows).
    m_looks->CreateSmallImages();
    // A previewer library whose previewer cannot be made fails the panel
    // (its creator tells the user); without the library the panes show no
    // previews, as the start's system check has said.
    if (pf::com::ClassRegistry::instance().isRegistered(CLSID_PreviewerObject)
        && !m_preview->EnsureOwnPreviewer())
        return false;
    return true;
}

// The base shuts down last because the steps before it still work with the panel's views and
// settings.
void CZR_PanelApp::Shutdown()
{
    // The trees leave the views before the views' windows go.
    TakeBackTrees();
    // The filters keep no user that is about to go; the stored choice stays.
    TakeBackFilterBar();
    // Copies, not references: they must be taken before the release and written back after it, so
    // that whatever the release does to these two fields does not last.
    const CGuid group = m_settings.filterGroupGuid, filter = m_settings.filterGuid;
    m_filters.ReleaseFilterUsers();
    m_settings.filterGroupGuid = group;
    m_settings.filterGuid = filter;
    CZR_Panel::Shutdown();
}

bool CZR_PanelApp::HasFocus() const
{
    // Before any windows are attached the answer is false; pane 0 stands for no focused pane.
    return m_windows && m_windows->focusedPane() != 0;
}

// Translates a view index into its pane constant, so view 1 activates ListPane. An index outside 0
// to 2 is ignored.
void CZR_PanelApp::NoteActiveView(int view)
{
    static constexpr int panes[3] = { TreePane, ListPane, PreviewPane };
    if (view >= 0 && view < 3)
        OnPaneActivated(panes[view], true);
}

bool CZR_PanelApp::IsReady() const
{
    return true;
}

// Storing and loading must keep the same order, the byte first and then the record. A byte of 0 on
// loading means no record follows, and the current settings stay as they are; any other value is
// read as a record.
void CZR_PanelApp::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1);
        m_settings.Serialize(ar, m_object, m_previewer);
        return;
    }
    pf::u8 present = 0;
    ar >> present;
    if (present == 0)
        return;
    m_settings.Serialize(ar, m_object, m_previewer);
}

void CZR_PanelApp::Clear(CProgressSink *)
{
    Reset();
}

// Counts uses, not tab controls: a bitmap used once by the tree tabs and twice by the list tabs
// gives 3.
int CZR_PanelApp::CountBitmapUsers(const CGuid &bitmap, int, int) const
{
    // The tab controls paint with the skin's background bitmaps.
    int count = 0;
    // A default GUID names no bitmap, so unset entries in the skin lists must not count as uses of
    // it.
    if (bitmap == CGuid())
        return 0;
    for (const CPanelTabsModel *tabs : { treeTabs(), listTabs() })
        if (tabs && tabs->hasSkinLook())
            for (const CGuid &used : tabs->skinBitmaps())
                count += used == bitmap ? 1 : 0;
    return count;
}

void CZR_PanelApp::SetHistorySize(int entries)
{
    if (entries >= 0)
        m_historySize = entries;
}

// Builds the caption from left to right: number, pane prefix, cabinet, place, then item and filter
// for the list or the page for the preview. With full set, number and prefix are left out and the
// cabinet is always written. No cabinet or an unknown view gives an empty string.
QString CZR_PanelApp::GetPaneCaption(int view, bool full) const
{
    if (!m_cabinet || view < 0 || view > 2)
        return {};
    const CZR_PanelSettings &s = m_settings;
    const int number = m_owner ? m_owner->panelNumber(this) : 0;
    QString numberText = pf::StringTable::text(IDS_PANEL_NUMBER);
    numberText.replace(QLatin1String("%d"), QString::number(number));
    static constexpr int panes[3] = { TreePane, ListPane, PreviewPane };
    const bool showNumber[3]
        = { s.captionNumberTree != 0, s.captionNumberList != 0, s.captionNumberPreview != 0 };
    const bool showCabinet[3]
        = { s.captionCabinetTree != 0, s.captionCabinetList != 0, s.captionCabinetPreview != 0 };
    QString text;
    if (!full) {
        if (showNumber[view])
            text += numberText + QLatin1Char(' ');
        const QString prefix = m_cabinet->paneCaption(panes[view]);
        if (!prefix.isEmpty())
            text += prefix + QLatin1Char(' ');
    }
    bool cabinetWritten = false;
    if (showCabinet[view] || full) {
        text += m_cabinet->GetDisplayName();
        cabinetWritten = true;
    }
    if (view < 2) {
        const CPanelTabsModel *tabs = view == 0 ? m_treeTabs : m_listTabs;
        const bool showPath = view == 0 ? s.captionPathTree != 0 : s.captionPathList != 0;
        // The place is written when at least one of the pane's two strips is hidden, since visible
        // strips already show drawer and section. Setting full overrides the path setting but not
        // this condition.
        const bool stripHidden = view == 0 ? (!s.treeRowStripShown || !s.treeTabStripShown)
                                           : (!s.listRowStripShown || !s.listTabStripShown);
        if ((showPath || full) && stripHidden) {
            if (cabinetWritten)
                text += QStringLiteral(" / ");
            const PanelTabItem *row = tabs->RowItem(s.currentRow);
            const PanelTabItem *tab = tabs->TabItem(s.currentRow, s.currentTab);
            // With cabinet Work, drawer Mail and section Inbox, a full tree caption reads "Work /
            // Mail / Inbox". A drawer without a current section ends in "-".
            text += (row ? row->caption : QString()) + QStringLiteral(" / ")
                + (tab ? tab->caption : QStringLiteral("-"));
        }
        if (view == 1 && s.captionItemList) {
            if (!text.isEmpty())
                text += QStringLiteral(" - ");
            const QString item = m_activeView ? m_activeView->GetPresentItemText() : QString();
            text += item.isEmpty() ? pf::StringTable::text(IDS_NO_CONTENT) : item;
        }
        // The filter is named here while its bar is hidden, and only if filters are enabled and
        // the active view can filter. In quick filter mode the typed text takes precedence over
        // the chosen filter's name.
        if (view == 1 && s.captionFilter && !s.filterBarShown && s.filtersEnabled && m_activeView
            && m_activeView->SupportsFiltering()) {
            const CZRO_Filter *filter = m_filters.activeFilter();
            const QString shown = s.quickFilterMode ? s.quickFilterText
                : filter                            ? filter->GetDisplayName()
                                                    : QString();
            text += pf::StringTable::text(IDS_CAPTION_WITH_FILTER) + shown + QLatin1Char('"');
        }
        return text;
    }
    QString shown;
    if (m_activePreview) {
        // A web page shows its title; a page still without one, its location.
        QString location;
        QString title;
        // All the conditions must hold, location and title calls included; if one fails, the
        // content is treated as a file and its path is tried.
        const bool web = previewer_ops::ContentKind(m_activePreview) == 1
            && pf::succeeded(previewer_ops::Location(m_activePreview, &location)) && !location.isEmpty()
            && pf::succeeded(previewer_ops::Title(m_activePreview, &title));
        const QString pageText = web ? (title.isEmpty() ? location : title).left(260) : QString();
        const QString path = previewer_ops::Path(m_activePreview).left(260);
        if (web)
            shown = pageText;
        else if (!path.isEmpty())
            shown = QFileInfo::exists(path) ? path : pageText;
        else
            shown = pageText;
    }
    if (shown.isEmpty())
        shown = pf::StringTable::text(IDS_NOTHING_TO_PREVIEW);
    return text + QStringLiteral(" - ") + shown;
}

// Vertical keys change the row and return at once; horizontal ones pick a target tab that is
// selected at the end.
bool CZR_PanelApp::OnShiftAltKey(int key)
{
    if (key < 33 || key > 40)
        return false;
    const int row = m_settings.currentRow;
    if (row < 0 || row >= m_treeTabs->RowCount())
        return false;
    // Any active pane other than the tree, the preview included, moves the list's tabs.
    CPanelTabsModel *tabs = m_activePane == TreePane ? m_treeTabs : m_listTabs;
    const int tab = tabs->RowCurTab(row);
    const int count = tabs->TabCount(row);
    auto available = [this, row](int t) {
        // Availability is read from the tree tabs' views even when the list's tabs are moving.
        const CZR_PanelView *view = m_treeTabs->TabView(row, t);
        return view && view->CanShowContent();
    };
    // Searches from one index up to, but not including, the other. With 5 tabs and tab 3 current,
    // Left tries 2, 1, 0 and Right tries 4; -1 means none could show content. The same -1 serves
    // as the end bound when counting down.
    auto firstFrom = [&](int from, int to, int step) {
        for (int t = from; t != to; t += step)
            if (available(t))
                return t;
        return -1;
    };
    int target = -1;
    switch (key) {
    case 33: // Page Up
        if (row > 0)
            tabs->SelectRow(0);
        return true;
    case 34: // Page Down
        if (row < tabs->RowCount() - 1)
            tabs->SelectRow(tabs->RowCount() - 1);
        return true;
    case 38: // Up
        if (row > 0)
            tabs->SelectRow(row - 1);
        return true;
    case 40: // Down
        if (row < tabs->RowCount() - 1)
            tabs->SelectRow(row + 1);
        return true;
    case 36: // Home
        // Home looks only at tabs before the current one, and End below only at those after it, so
        // neither moves when no better tab is available. A negative tab means none is current, and
        // the whole row is searched.
        target = tab < 0 ? firstFrom(0, count, 1) : firstFrom(0, tab, 1);
        break;
    case 35: // End
        target = tab < 0 ? firstFrom(count - 1, -1, -1) : firstFrom(count - 1, tab, -1);
        break;
    case 37: // Left
        // The current tab's state is set from its view before the search moves on; without a
        // current tab there is nothing to set.
        if (tab >= 0)
            SetTabState(row, tab, available(tab));
        target = tab < 0 ? firstFrom(count - 1, -1, -1) : firstFrom(tab - 1, -1, -1);
        break;
    case 39: // Right
        target = tab < 0 ? firstFrom(0, count, 1) : firstFrom(tab + 1, count, 1);
        break;
    default:
        break;
    }
    // A target of -1 leaves the selection alone, yet the key still counts as handled.
    if (target >= 0 && target != tab)
        tabs->SelectTab(row, target, true);
    return true;
}
