/*
 * Builds the widgets of one panel, wires them to it, and takes them down in a fixed order. Frames
 * come first, because the tab controls, page bars and filter bar are created inside them; the drop
 * handlers come last, since they are given the finished tab models and bars. At run time drops go
 * through openDropped into a page's previewer or the panel's navigation, and focus changes go
 * through paneOf to the panel's activation calls. Section windows are made, refreshed and deleted
 * here too, though the set keeps no list of them: the caller holds the SectionViewWindows record
 * and passes it back.
 */
#include "desktop/panels/ui/PanelWindowSet.h"
#include "desktop/content/ContentServices.h"

#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/ui/PanelDragDrop.h"

#include "desktop/content/ZRO_Section.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/panels/ui/DlgClosePageTabs.h"
#include "desktop/panels/ui/PanelTabControl.h"
#include "desktop/panels/ui/WndViewFrame.h"
#include "desktop/panels/ui/Wnd_PreviewFrame.h"
#include "desktop/search/ui/CtrlFilterBar.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The position in this table is the frame index used throughout: 0 tree, 1 list, 2 preview. paneOf
// and focusPane translate between index and pane id through it, so its order must match m_frames.
constexpr int paneIds[3] = { IPanelWindows::TreePane, IPanelWindows::ListPane, IPanelWindows::PreviewPane };

// The stand-in content of a section: its name and its link.
QLabel *makeSectionLabel(CZR_PanelView *view, bool withLink)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("sectionView"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(8);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setFocusPolicy(Qt::StrongFocus);
    // With a link the text is the name, an empty line and the location; updateSectionWindows
    // builds the same form, so the two must change together.
    const QString name = view->sectionName();
    label->setText(withLink ? name + QStringLiteral("\n\n") + view->GetLocationText() : name);
    return label;
}

// The list pane window of a section view: every page's window fills it.
class CViewPageHost final : public QWidget
{
public:
    CViewPageHost() { setObjectName(QStringLiteral("sectionPages")); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        layoutPages();
    }
    bool event(QEvent *event) override
    {
        // A widget moved in by setParent is complete when ChildAdded arrives. One built with this
        // host as parent is still inside its constructor then, so ChildPolished lays it out again
        // once it is a full widget.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            layoutPages();
        return QWidget::event(event);
    }

private:
    void layoutPages()
    {
        // Hidden pages are sized as well, so a page shown later already fills the host. Children
        // that are windows of their own, such as dialogs, keep their geometry.
        for (QObject *child : children())
            if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
                w->setGeometry(rect());
    }
};

// Gives the icon as one pixmap of 32 or 16 pixels, or an invalid QVariant when the system has none
// for the path. The provider is static, so it is built once, on the first call.
QVariant fileIcon(const QString &path, bool large)
{
    static QFileIconProvider provider;
    const QIcon icon = provider.icon(QFileInfo(path));
    const int size = large ? 32 : 16;
    return icon.isNull() ? QVariant() : QVariant::fromValue(QIcon(icon.pixmap(size, size)));
}

} // namespace

CPanelWindowSet::CPanelWindowSet(CZR_Panel *panel, QWidget *parent)
    : m_panel(panel)
{
    CPanelPageTabs::setFileIcons(fileIcon);
    for (int i = 0; i < 3; ++i) {
        // The third frame is the preview kind and is kept twice: typed in m_previewFrame and as
        // m_frames[2]. Both point to one widget, which the destructor deletes through m_frames.
        CWndViewFrame *frame
            = i == 2 ? (m_previewFrame = new CWnd_PreviewFrame(panel, parent)) : new CWndViewFrame(parent);
        pf::ui::setControlId(frame, paneIds[i]);
        frame->hide();
        frame->resize(200, 200);
        m_frames[i] = frame;
    }
    m_treeTabs = std::make_unique<CPanelTabControl>(0x2000, m_frames[0]);
    m_listTabs = std::make_unique<CPanelTabControl>(0x3000, m_frames[1]);
    m_frames[0]->SetView(m_treeTabs->control());
    m_frames[1]->SetView(m_listTabs->control());
    m_treeTabs->ShowRowStrip(false);
    m_treeTabs->ShowTabStrip(false);

    m_listPageBar = new CCtrlPageBar;
    m_listPageBar->Create(m_frames[1], 102);
    m_frames[1]->SetEdgeBar(m_listPageBar);

    m_previewPageBar = new CCtrlPageBar;
    m_previewPageBar->Create(m_frames[2], 101);
    m_previewFrame->AttachPageBar(m_previewPageBar, true);

    // The filter bar of the panel's file lists, lent to the active view.
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel)) {
        // Exists only when the panel is a CZR_PanelApp; otherwise m_filterBar stays null. The bar
        // starts as a child of the list frame but may be lent elsewhere and die with another
        // parent, so m_filterBarAlive is what tells whether the raw pointer may still be used.
        m_filterBar = new CCtrlFilterBar(m_frames[1]);
        m_filterBarAlive = m_filterBar;
        m_filterBar->setCallback(
            [app](int code, qintptr value, qintptr extra) { app->OnFilterBarEvent(code, value, extra); });
        app->filters().setFilterBar(m_filterBar);
        app->filters().ApplyFilterSettings();
    }

    m_tabDrops = std::make_unique<CPanelTabDragDrop>(panel, m_treeTabs.get(), m_listTabs.get());
    m_listPageDrops = std::make_unique<CPageBarDropTarget>(m_listPageBar);
    m_previewPageDrops = std::make_unique<CPageBarDropTarget>(m_previewPageBar);
    // A file or address dropped on a page bar opens in a new page, or in
    // the page it was dropped on.
    const auto opener = [this](int pane) {
        // The pane is captured by value, so each bar's drops keep their own pane although both
        // share openDropped.
        return
            [this, pane](const QString &target, bool newPage, int page, const QString &script,
                const QString &frames) { return openDropped(pane, target, newPage, page, script, frames); };
    };
    m_listPageDrops->setPageOpener(opener(CZR_Panel::ListPane));
    m_previewPageDrops->setPageOpener(opener(CZR_Panel::PreviewPane));
    // Nothing is dropped while the desktop file is read.
    const auto loading = [panel] {
        const ContentServices &content = panel->content();
        // desktopLoading is an optional callback; when it is not set the panel counts as not
        // loading and drops are accepted.
        return content.desktopLoading && content.desktopLoading();
    };
    m_tabDrops->options().busy = loading;
    // The Desktop Manager's drag-over settings, as they stand when a drag comes in.
    m_tabDrops->options().refresh = [panel](CPanelTabDragDrop::Options &o) {
        // Without an owner the delay and the sectionsAtEnd choice keep the values already in the
        // options; the dialog setting below is read either way.
        if (IPanelOwner *owner = panel->owner()) {
            const IPanelOwner::DragOverSettings s = owner->dragOverSettings();
            o.hoverDelayMs = s.tabDelayMs;
            o.sectionsAtEnd = s.sectionsAtEnd;
        }
        o.customizeDroppedSection = CZR_PanelApp::s_newSectionDialogOnDrop;
    };
    // Asked anew at each use, so a changed setting applies without rebuilding the bars. A panel
    // without an owner gets the default delay.
    const auto tabDelay = [panel] {
        IPanelOwner *owner = panel->owner();
        return owner ? owner->dragOverSettings().tabDelayMs : tabdrop::kDefaultHoverDelayMs;
    };
    m_listPageDrops->hoverDelay = tabDelay;
    m_previewPageDrops->hoverDelay = tabDelay;
    m_tabDrops->options().dragPageAddress = &GetDragPageAddress;
    m_listPageDrops->busy = loading;
    m_previewPageDrops->busy = loading;

    // This connection has no receiver object that would end it, so the handle is kept and the
    // destructor must disconnect it; the lambda captures this.
    m_focusConnection = QObject::connect(
        qApp, &QApplication::focusChanged, [this](QWidget *old, QWidget *now) { onFocusChanged(old, now); });
}

CPanelWindowSet::~CPanelWindowSet()
{
    // Must come first: deleting a widget that has the focus makes Qt report a focus change, which
    // would otherwise run onFocusChanged on a set that is half gone.
    QObject::disconnect(m_focusConnection);
    // The bar is taken back from the view it was lent to only if it still exists and the app still
    // uses this one. A bar the app got from elsewhere is left in place.
    if (auto *app = dynamic_cast<CZR_PanelApp *>(m_panel);
        app && m_filterBarAlive && app->filterBar() == m_filterBar) {
        app->TakeBackFilterBar();
        app->filters().setFilterBar(nullptr);
    }
    // The drop handlers were given raw pointers to the tab models and page bars, so they go before
    // both.
    m_tabDrops.reset();
    m_listPageDrops.reset();
    m_previewPageDrops.reset();
    // The tab models go before their controls' frames.
    m_treeTabs.reset();
    m_listTabs.reset();
    // A frame already deleted by its Qt parent reads as null in its QPointer, and deleting null
    // does nothing.
    for (auto &frame : m_frames)
        delete frame.data();
}

// Opens a dropped target and returns whether it was taken. In the preview pane a drop on a page
// needs that page's previewer and fails without one. In the list pane a drop on a page falls back
// to navigation when there is no view, no link or no positive page number: page 3 with a link
// opens in page 3 and selects it, while page 0 navigates. Navigation counts as success when its
// result is 0 or more.
bool CPanelWindowSet::openDropped(
    int pane, const QString &target, bool newPage, int page, const QString &script, const QString &frames)
{
    if (target.isEmpty())
        return false;
    if (pane == CZR_Panel::PreviewPane && !newPage) {
        // The preview pane's own page of that tab shows it.
        CPreviewerLink *link = m_panel->GetPreviewPageLink(page);
        if (!link || !link->previewer())
            return false;
        // The longer call is used only when there is a script or frames text to carry; note that
        // it takes frames before script, the reverse of this method's own parameters.
        if (!script.isEmpty() || !frames.isEmpty())
            previewer_ops::ShowWithFrames(link->previewer(), target, frames, script);
        else
            previewer_ops::Open(link->previewer(), target);
        if (m_previewPageBar)
            m_previewPageBar->SelectPage(page);
        return true;
    }
    if (pane == CZR_Panel::PreviewPane)
        return m_panel->Navigate(CZR_Panel::NavigateAddress, target, pane, script, frames) >= 0;
    CZR_PanelView *view = m_panel->pageView();
    if (!newPage && view && page > 0) {
        if (CPreviewerLink *link = view->GetPageLink(page)) {
            // A link's further texts travel in the navigation record.
            if (!script.isEmpty() || !frames.isEmpty())
                previewer_ops::ShowWithFrames(link->previewer(), target, frames, script);
            else
                previewer_ops::Open(link->previewer(), target);
            view->SelectPage(page);
            // The page may have been current already: its caption names what it shows now.
            m_panel->UpdatePaneCaptions();
            return true;
        }
    }
    return m_panel->Navigate(CZR_Panel::NavigateAddress, target, CZR_Panel::ListPane, script, frames) >= 0;
}

IPageBar *CPanelWindowSet::pageBar(int id)
{
    return id == 101 ? static_cast<IPageBar *>(m_previewPageBar) : id == 102 ? m_listPageBar : nullptr;
}

IPreviewFrame *CPanelWindowSet::previewFrame()
{
    return m_previewFrame;
}

void CPanelWindowSet::setFilterBarLook(const CBackgroundSettings &look)
{
    // Tests the guarded pointer but passes the raw one, which would dangle once the bar's parent
    // had deleted it.
    if (m_filterBarAlive)
        CCtrlPageBar::ApplyBarLook(m_filterBar, look);
}

bool CPanelWindowSet::choosePagesToClose(const PageList &pages)
{
    IPanelCommandHost *host = m_panel && m_panel->owner() ? m_panel->owner()->commandHost() : nullptr;
    QWidget *list = frame(1);
    CDlgClosePageTabs dialog(list ? list->window() : nullptr, pages, host ? host->pageOptions() : nullptr);
    // Only a dialog result of 1 means go ahead; any other result reports false.
    return dialog.DoModal() == 1;
}

QWidget *CPanelWindowSet::previewerWindow() const
{
    IPreviewer *own = m_panel->preview().ownPreviewer();
    return own ? previewer_ops::Window(own) : nullptr;
}

CPanelTabsModel *CPanelWindowSet::treeTabs()
{
    return m_treeTabs.get();
}

CPanelTabsModel *CPanelWindowSet::listTabs()
{
    return m_listTabs.get();
}

QWidget *CPanelWindowSet::frame(int index) const
{
    return index >= 0 && index < 3 ? m_frames[index].data() : nullptr;
}

void CPanelWindowSet::setFrameTitle(int index, const QString &title)
{
    if (CWndViewFrame *f = index >= 0 && index < 3 ? m_frames[index].data() : nullptr)
        f->SetTitle(title);
}

QString CPanelWindowSet::frameTitle(int index) const
{
    const CWndViewFrame *f = index >= 0 && index < 3 ? m_frames[index].data() : nullptr;
    return f ? f->windowTitle() : QString();
}

// Gives the pane id, not the frame index, of the frame that is or contains the window, and 0 for
// null or a widget outside all three. isAncestorOf stops at window borders, so a dialog parented
// to a frame belongs to no pane.
int CPanelWindowSet::paneOf(const QWidget *window) const
{
    for (int i = 0; i < 3; ++i)
        if (window && m_frames[i] && (window == m_frames[i] || m_frames[i]->isAncestorOf(window)))
            return paneIds[i];
    return 0;
}

int CPanelWindowSet::focusedPane() const
{
    return paneOf(QApplication::focusWidget());
}

void CPanelWindowSet::focusPane(int pane)
{
    // Skips a frame that is hidden or already holds the focus, so the child widget that has it
    // does not lose it to the frame.
    for (int i = 0; i < 3; ++i)
        if (paneIds[i] == pane && m_frames[i] && m_frames[i]->isVisible() && !m_frames[i]->hasFocusInside())
            m_frames[i]->setFocus(Qt::OtherFocusReason);
}

void CPanelWindowSet::onFocusChanged(QWidget *old, QWidget *now)
{
    // Equal ids mean a move inside one pane, or between two widgets outside every pane; neither
    // concerns the panel. A nonzero from also proves that old is not null, which the window
    // comparison below relies on.
    const int from = paneOf(old);
    const int to = paneOf(now);
    if (from == to)
        return;
    // The focus going to another window (a dialog, another program) leaves
    // the pane active, as a window's active view stays while the window is
    // inactive: coming back to it then changes nothing either.
    if (from && !to && (!now || now->window() != old->window()))
        return;
    // The pane being left is reported before the one entered: from tree to list the panel hears
    // tree false, then list true. Moving to a widget of the same window outside the panes sends
    // only the first.
    if (from)
        m_panel->OnPaneActivated(from, false);
    if (to)
        m_panel->OnPaneActivated(to, true);
}

// Fills the gaps in the given windows with labels and wraps the list window in a page host. In the
// result, list is the host and content is the section's own window inside it, so code that wants
// the section's window must use content.
SectionViewWindows CPanelWindowSet::createSectionWindows(
    CZR_PanelView *view, const SectionViewWindows &content)
{
    SectionViewWindows windows = content;
    if (!windows.tree)
        windows.tree = makeSectionLabel(view, false);
    QWidget *own = windows.list ? windows.list : makeSectionLabel(view, true);
    auto *host = new CViewPageHost;
    own->setParent(host);
    // setParent hides a widget, so it has to be shown again to appear along with its host.
    own->show();
    windows.list = host;
    windows.content = own;
    return windows;
}

void CPanelWindowSet::updateSectionWindows(CZR_PanelView *view, const SectionViewWindows &windows)
{
    // The cast lets only labels through, so a section window of another class keeps what it shows.
    if (auto *tree = qobject_cast<QLabel *>(windows.tree))
        tree->setText(view->sectionName());
    if (auto *list = qobject_cast<QLabel *>(windows.content))
        list->setText(view->sectionName() + QStringLiteral("\n\n") + view->GetLocationText());
}

void CPanelWindowSet::movePageWindow(QWidget *window, QWidget *host)
{
    // A page already in the host is left alone, so it is not hidden needlessly. A page that does
    // move ends up hidden, and showing it is the caller's task.
    if (!window || !host || window->parentWidget() == host)
        return;
    window->hide();
    window->setParent(host);
}

void CPanelWindowSet::destroySectionWindows(const SectionViewWindows &windows)
{
    // content is not deleted here because it is a child of the list host and goes with it, as do
    // page windows still parented there; deleting it afterwards would free it twice.
    delete windows.tree;
    delete windows.list;
}

bool CPanelWindowSet::isTabDropActive() const
{
    return m_tabDrops && m_tabDrops->IsTabDropActive();
}
