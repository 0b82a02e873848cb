// The preview pane of a panel: the item selected in the list pane loads
// into the panel's own previewer at once or after the delay, the pane is
// cleared by the clear mode, and the previewer's site answers.

#include "desktop/panels/PanelPreview.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreviewerSite.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// A preview page's new windows always open in browser windows (0x10000000),
// with the source kind of a forced or an automatic request.
constexpr std::uint32_t kNewWindowUserRoute = 0x10000008;
constexpr std::uint32_t kNewWindowPageRoute = 0x10000010;

// Without a host the default PreviewSettings apply, so callers can read the settings without
// testing the host first.
IPanelCommandHost::PreviewSettings settingsOf(IPanelCommandHost *h)
{
    return h ? h->previewSettings() : IPanelCommandHost::PreviewSettings();
}

} // namespace

// The site stores the panel's address and calls nothing on it here, so this object can be made
// while the panel itself is still being constructed.
CPanelPreview::CPanelPreview(CZR_Panel &panel)
    : m_panel(panel)
    , m_site(std::make_unique<CZR_Panel::PreviewerSite>(&panel))
{
}

// Defined in this file because the header sees PreviewerSite as an incomplete type, and unique_ptr
// needs the whole class to delete the site.
CPanelPreview::~CPanelPreview() = default;

IPreviewerSite *CPanelPreview::site()
{
    return m_site.get();
}

// Creates nothing, unlike EnsureOwnPreviewer, and the previewer it returns may still be without a
// window.
IPreviewer *CPanelPreview::ownPreviewer() const
{
    return m_panel.m_previewer.previewer();
}

// Changes the flag alone. GetPaneWnd and HidePane also deal with the content, the timer and the
// previewer's activation when they change it.
void CPanelPreview::setPaneShown(bool shown)
{
    m_panel.m_previewPaneShown = shown;
}

bool CPanelPreview::isPaneShown() const
{
    return m_panel.m_previewPaneShown;
}

// A valid link is reused, so repeated calls give the same previewer. Site and window are not set
// here; CreatePreviewer adds both.
IPreviewer *CPanelPreview::EnsureOwnPreviewer()
{
    CPreviewerLink &own = m_panel.m_previewer;
    if (!own.isValid() && !own.Create())
        return nullptr;
    return own.previewer();
}

// Completes the own previewer in a fixed order: object, site, window, viewers, and then its place
// as the active preview. True also means that it was complete before the call.
bool CPanelPreview::CreatePreviewer()
{
    // A previewer that EnsureOwnPreviewer made without a window fails this test and is completed
    // below. One that has its window is left alone, and m_activePreview keeps its value.
    IPreviewer *own = ownPreviewer();
    if (own && previewer_ops::Window(own))
        return true;
    own = EnsureOwnPreviewer();
    if (!own) {
        qCWarning(lcDesktopCore) << "the preview pane has no previewer";
        return false;
    }
    IPreviewFrame *frame = m_panel.m_previewFrame;
    // The site goes in first, and a refused site skips the window. Without a frame the window is
    // requested with a null parent.
    if (!pf::succeeded(own->SetSite(site()))
        || !previewer_ops::CreateWindow(own, frame ? frame->frameWindow() : nullptr, 0x4000)) {
        qCWarning(lcDesktopCore) << "the preview pane's previewer refused its site or window";
        // Dropping the link lets the next call begin with a new object instead of one that is half
        // set up.
        m_panel.m_previewer.reset();
        return false;
    }
    // Settings read from the desktop file listed its viewers already.
    if (own->GetViewerCount() == 0)
        m_panel.ConfigurePreviewer();
    // Set last, so a failure above leaves the former active preview in place.
    m_panel.m_activePreview = own;
    return true;
}

// Passes the own previewer to the overload, where it cannot copy from itself and so gets the
// default viewers.
void CZR_Panel::ConfigurePreviewer()
{
    ConfigurePreviewer(m_previewer.previewer());
}

// Gives a previewer its viewers, by copying the own previewer's options or, where that is not
// possible, by setting the defaults.
void CZR_Panel::ConfigurePreviewer(IPreviewer *previewer)
{
    if (!previewer)
        return;
    // A page's previewer takes the options of the panel's own, as the host
    // hands every previewer the options it keeps.
    IPreviewer *own = m_previewer.previewer();
    // An own previewer without viewers has nothing useful to copy, so the other one then gets the
    // defaults.
    if (own && previewer != own && own->GetViewerCount() > 0) {
        void *p = nullptr;
        if (pf::succeeded(previewer->QueryInterface(IID_IPreviewerOptions, &p))) {
            // QueryInterface has already added a reference; adopt takes that one over, and the
            // ComPtr releases it on both ways out.
            auto options = pf::ComPtr<IPreviewerOptions>::adopt(static_cast<IPreviewerOptions *>(p));
            if (pf::succeeded(options->CopyOptionsFrom(own)))
                return;
        }
    }
    // Reached for the own previewer, for one without the options interface and after a failed
    // copy.
    previewer_ops::SetDefaultViewers(previewer);
}

// The result tells whether there is an active preview, not whether the page changed.
// ShowPendingPreview reads m_activePreview after this call and not before it.
bool CZR_Panel::SelectFirstPreviewPage()
{
    if (!m_activePreview)
        return false;
    if (m_currentPreviewPage >= 0 && m_previewPageBar && m_previewPageBar->tabCount() > 0
        && m_previewPageBar->currentIndex() != 0)
        m_previewPageBar->SelectPage(0);
    return true;
}

// Stops the timer only when previews follow the selection. The pending path is kept.
void CZR_Panel::KillPreviewTimer()
{
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    if (settingsOf(h).onSelect && m_previewFrame)
        m_previewFrame->StopTimer();
}

// Returns true when a load was handed to the timer. False means that nothing was scheduled, and
// the pane may have been cleared by the clear mode; GetPaneWnd relies on this to decide about
// clearing.
bool CZR_Panel::UpdatePreview()
{
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    const IPanelCommandHost::PreviewSettings s = settingsOf(h);
    SelectFirstPreviewPage();
    // Dropped before the tests below, so a hidden pane or a closing host leaves no earlier item
    // for a later tick.
    m_pendingPreviewPath.clear();
    if (!m_previewPaneShown || (h && h->isClosing()))
        return false;
    if (m_listPaneUsed && m_activeView) {
        m_pendingPreviewPath = m_activeView->GetSelectedItemPath();
        // With nothing selected a timer still running for the previous item has no work left.
        if (m_pendingPreviewPath.isEmpty()) {
            if (m_previewFrame)
                m_previewFrame->StopTimer();
            m_pendingPreviewPath.clear();
        }
    }
    if (s.onSelect && !m_pendingPreviewPath.isEmpty()) {
        // A delay of 0 becomes 1 and 300 stays 300. Even an immediate preview is therefore loaded
        // by OnPreviewTimer and not inside this call.
        if (m_previewFrame)
            m_previewFrame->StartTimer(s.delay == 0 ? 1 : s.delay);
        m_pageTabs->refreshCaptions();
        return true;
    }
    QString location;
    const bool read = m_activePreview && pf::succeeded(previewer_ops::Location(m_activePreview, &location));
    const bool webPage = read && !location.left(2048).contains(QLatin1String("file://"));
    if (m_activePreview && (s.clearMode == 0 || (s.clearMode == 2 && !webPage))) {
        if (s.isBrowser)
            previewer_ops::Open(m_activePreview, QStringLiteral("about:blank"));
        else
            previewer_ops::Open(m_activePreview, QString());
        m_pageTabs->refreshCaptions();
    }
    return false;
}

// Each tick tries to load the pending item. The timer runs on until a load is finished and no
// newer item is waiting.
void CZR_Panel::OnPreviewTimer(IPreviewFrame *frame)
{
    // A tick from a frame other than the panel's current one is ignored.
    if (!frame || frame != m_previewFrame)
        return;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    // While previews are held the timer stays on and loads once they are not.
    if (settingsOf(h).suspended)
        return;
    // An item chosen while the last one loaded waits for the next tick.
    if (ShowPendingPreview() && m_pendingPreviewPath.isEmpty())
        frame->StopTimer();
}

// Returns true when this item needs no further tick, which includes having nothing to show, a
// hidden pane and a closing host. False asks OnPreviewTimer to keep the timer running and try
// again.
bool CZR_Panel::ShowPendingPreview()
{
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    if (m_pendingPreviewPath.isEmpty() || !m_previewPaneShown) {
        m_pendingPreviewPath.clear();
        return true;
    }
    if (h && h->isClosing()) {
        m_pendingPreviewPath.clear();
        return true;
    }
    // Open may let other events run. A tick arriving during a load stops here, and the path it
    // would have shown stays pending.
    if (m_previewLoading)
        return false;
    // From here on every way out has to switch the host's loading state off again.
    if (h)
        h->setPreviewLoading(true);
    SelectFirstPreviewPage();
    // The path is still pending at this point, so a later tick can show it once there is an active
    // preview.
    if (!m_activePreview) {
        if (h)
            h->setPreviewLoading(false);
        return false;
    }
    IPreviewer *previewer = m_activePreview;
    previewer_ops::WebCommand(previewer, 4662, 1);
    // The path is copied and the member cleared before Open. If B is selected while A loads, B
    // lands in the empty member, is not wiped afterwards, and makes OnPreviewTimer keep the timer
    // on.
    const QString path = m_pendingPreviewPath;
    m_previewNavigated = false;
    m_pendingPreviewPath.clear();
    m_previewLoading = true;
    // A web page's previewer keeps the address it was asked for itself.
    if (!path.isEmpty())
        previewer_ops::Open(previewer, path);
    if (h)
        h->setPreviewLoading(false);
    m_pageTabs->refreshCaptions();
    if (m_activePane == PreviewPane)
        m_pageTabs->requestCaptionUpdate();
    // Reset after the captions are refreshed, so a nested tick during that work is turned away as
    // well.
    m_previewLoading = false;
    return true;
}

// Empties the pane whatever the clear mode says. A timer that is still running finds no pending
// path at its next tick and is stopped there.
void CZR_Panel::ClearPreview()
{
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    if (m_activePreview) {
        // In browser mode the empty page is requested by its address, otherwise by an empty path.
        if (settingsOf(h).isBrowser)
            previewer_ops::Open(m_activePreview, QStringLiteral("about:blank"));
        else
            previewer_ops::Open(m_activePreview, QString());
    }
    m_pendingPreviewPath.clear();
    m_pageTabs->refreshCaptions();
    m_pageTabs->requestCaptionUpdate();
}

// Returns the window of a pane. Only a request to show pane 2 while it is hidden does more: it
// marks the pane shown, activates the previewer and settles the content.
QWidget *CZR_Panel::GetPaneWnd(int view, bool show)
{
    if (show && view == 2 && !m_previewPaneShown) {
        IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
        const IPanelCommandHost::PreviewSettings s = settingsOf(h);
        // Set before UpdatePreview, which gives up at once while the pane counts as hidden.
        m_previewPaneShown = true;
        if (m_activePreview)
            previewer_ops::Activate(m_activePreview, true);
        if (s.onSelect) {
            // False means that no item is on its way, so old content would stay visible; it is
            // cleared unless the settings keep it.
            if (!UpdatePreview() && !s.keepContent)
                ClearPreview();
        } else if (!s.keepContent) {
            ClearPreview();
        }
    }
    // The splitter shows the frame when it takes it into a cell.
    return GetViewWindow(view);
}

// Panes 0 and 1 need no work and report success, and numbers above 2 or below 0 are refused.
// Hiding pane 2 ends its pending load, its status bar binding and its activation.
bool CZR_Panel::HidePane(int view)
{
    if (view == 0 || view == 1)
        return true;
    if (view != 2)
        return false;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    // With keepContent the document stays loaded, and GetPaneWnd likewise leaves it when the pane
    // is shown again.
    if (m_activePreview && !settingsOf(h).keepContent)
        previewer_ops::Open(m_activePreview, QString());
    if (m_windows)
        m_windows->setFrameTitle(2, QString());
    m_pendingPreviewPath.clear();
    if (m_previewFrame)
        m_previewFrame->StopTimer();
    // Forgetting the bound previewer matters as much as detaching it: BindPreviewFrame skips a
    // previewer that it believes is still bound.
    if (m_boundPreview) {
        previewer_ops::AttachStatusBar(m_boundPreview, nullptr);
        m_boundPreview = nullptr;
    }
    m_previewPaneShown = false;
    if (m_activePreview)
        previewer_ops::Activate(m_activePreview, false);
    return true;
}

// Ties the status bar to the active preview and returns true only when the binding changed.
// Another pane being active, or the same previewer being bound already, gives false.
bool CZR_Panel::BindPreviewFrame()
{
    if (m_activePane != PreviewPane || !m_activePreview || m_activePreview == m_boundPreview)
        return false;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    // The former previewer lets go of the status bar first, so two previewers do not write to it
    // at once.
    if (m_boundPreview)
        previewer_ops::AttachStatusBar(m_boundPreview, nullptr);
    m_boundPreview = m_activePreview;
    previewer_ops::AttachStatusBar(m_boundPreview, h ? h->previewerStatusWindow() : nullptr);
    return true;
}

// The content kind is asked for last, after the pane and the pointer have been tested.
bool CPanelPreview::showsPreviewedPage() const
{
    return m_panel.m_activePane == CZR_Panel::PreviewPane && m_panel.m_activePreview
        && previewer_ops::ContentKind(m_panel.m_activePreview) == viewer_type::WebPage;
}

// A previewed web page gives its own address, cut to 260 characters. In other cases the text comes
// from the active view, or is empty without one.
QString CZR_Panel::GetCurrentLocation() const
{
    if (m_preview->showsPreviewedPage()) {
        QString location;
        previewer_ops::Location(m_activePreview, &location);
        return location.left(260);
    }
    return m_activeView ? m_activeView->GetLocationText() : QString();
}

QString CZR_Panel::GetLocationTitle() const
{
    QString title;
    // A page whose title is empty or cannot be read falls back to the section's name.
    if (m_preview->showsPreviewedPage() && pf::succeeded(previewer_ops::Title(m_activePreview, &title))
        && !title.isEmpty())
        return title;
    return m_activeView ? m_activeView->sectionName() : QString();
}

// ---- the site's answers

int CPanelPreview::OnLocationChanged(IPreviewer *previewer, const QString &path)
{
    CZR_Panel &p = m_panel;
    if (!p.m_activePreview)
        return 1;
    // Other previewers may report as well; their addresses must not replace the active one's path.
    if (previewer != p.m_activePreview)
        return 0;
    bool changed = false;
    if (!path.isEmpty()) {
        changed = p.m_previewPath != path;
        p.m_previewPath = path;
    } else {
        // An empty address clears the stored path. With /b pending and /a stored this is a change;
        // with nothing pending it is one if a path was stored; with both empty no caption update
        // is requested.
        changed = !p.m_pendingPreviewPath.isEmpty() ? p.m_pendingPreviewPath != p.m_previewPath
                                                    : !p.m_previewPath.isEmpty();
        p.m_previewPath.clear();
    }
    if (changed && p.m_activePane == CZR_Panel::PreviewPane)
        p.m_pageTabs->requestCaptionUpdate();
    return 0;
}

// Answers 0 when a browser window was opened, with its object in out, and 1 when the request is
// refused. Out is set to null first, so a refusal leaves no stale pointer.
int CPanelPreview::OnNewWindow(unsigned flags, pf::IUnknown **out)
{
    if (out)
        *out = nullptr;
    CPageOptions *options = m_panel.m_pageTabs->pageOptions();
    // Bit 0x100 marks a window asked for by a command and selects the setting for it; without the
    // bit the setting for automatic pop-ups decides.
    const bool wanted
        = options && ((flags & 0x100) ? options->newPageFromPopupCommand : options->newPageFromAutoPopup);
    // The limit applies only when page tabs are on and the setting wants a page. With a limit of
    // 10, the tenth locked page makes the next request fail with a message.
    if (m_panel.m_settings.pageTabsEnabled && wanted && m_panel.CountLockedPages() >= options->maxPageTabs) {
        m_panel.m_pageTabs->showError(IDS_PAGE_TAB_LIMIT);
        return 1;
    }
    // The internal browser's routing decides; the flags always ask for a
    // browser window, so it never answers with a page tab (2) here.
    IBrowserWindows *browsers = browserWindows();
    if (!browsers)
        return 1;
    int event = int(flags);
    const std::uint32_t route = (flags & 0x100) ? kNewWindowUserRoute : kNewWindowPageRoute;
    IPreviewer *active = m_panel.m_activePreview;
    QWidget *frame = active ? previewer_ops::Window(active) : nullptr;
    pf::ComPtr<pf::IUnknown> target;
    // Any answer but 1 is a refusal. A target filled in nevertheless is released by the ComPtr.
    if (browsers->OpenBrowserRequest(frame, 0, route, &event, target.put()) != 1)
        return 1;
    // Detach passes the reference on to the caller. Without out the ComPtr drops it on return.
    if (out)
        *out = target.detach();
    return 0;
}

void CZR_Panel::OnPanelActivated()
{
    // A pane taking the focus has activated the view already; a panel made
    // active without one (a command, a swap) activates it here, once.
    if (m_activeView && m_activePane && !m_activeView->isActive())
        m_activeView->Activate(true, m_activePane);
    // The previewer is activated only if its pane is the active one, while OnPanelDeactivated
    // switches it off whichever pane is active.
    if (m_previewPaneShown && m_activePreview && m_activePane == PreviewPane)
        previewer_ops::Activate(m_activePreview, true);
}

void CZR_Panel::OnPanelDeactivated()
{
    if (m_activeView && m_activeView->isActive())
        m_activeView->Activate(false, m_activePane);
    if (m_previewPaneShown && m_activePreview)
        previewer_ops::Activate(m_activePreview, false);
}

void CZR_Panel::OnViewPathChanged(CZR_PanelView *view, const QString &)
{
    if (!view || view != m_activeView)
        return;
    // The status text belongs to the page just left. GetCurrentItemInfo would otherwise offer it
    // as a link of the new one.
    m_statusText.clear();
    m_pageTabs->requestCaptionUpdate();
}

void CZR_Panel::OnViewChanged(CZR_PanelView *view)
{
    if (view && view == m_activeView)
        m_pageTabs->refreshCaptions();
}

// Succeeds only with an object in out. In all failures past the argument test out is null.
pf::HResult CZR_Panel::GetListSelectionObject(pf::dnd::IDataObject **out) const
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (!m_listPaneUsed || !m_activeView)
        return pf::E_FAIL;
    const pf::HResult hr = m_activeView->GetSelectionDataObject(out);
    // A success code without an object is turned into E_FAIL, so callers need not test both.
    if (pf::failed(hr) || !*out) {
        *out = nullptr;
        return pf::E_FAIL;
    }
    return hr;
}

// Describes the current item for its text and icon, and returns what kind of text it is. Both
// pointers are written at once and must not be null.
int CZR_Panel::GetCurrentItemInfo(QString *text, QVariant *icon)
{
    text->clear();
    *icon = QVariant();
    // Names only: the extension picks the icon, the file need not exist.
    const auto iconOf = [](const QString &path) { return CPanelPageTabs::fileIcon(path, false); };
    // For a previewed page the known path comes first, then the item still waiting to load, then
    // the address the previewer reports.
    if (m_activePane == PreviewPane && m_activePreview && previewer_ops::ContentKind(m_activePreview) == 1) {
        if (!m_previewPath.isEmpty()) {
            *text = m_previewPath;
            *icon = iconOf(QStringLiteral("x~x~x~x~x.htm"));
        } else if (!m_pendingPreviewPath.isEmpty()) {
            *text = m_pendingPreviewPath;
            *icon = iconOf(m_pendingPreviewPath);
        } else {
            if (pf::failed(previewer_ops::Location(m_activePreview, text))) {
                text->clear();
                return ItemPlain;
            }
            *icon = iconOf(QStringLiteral("x~x~x~x~x.htm"));
        }
        // Only m_previewPath is looked up on disk. A pending path or a reported address is
        // answered as ItemAddress.
        return !m_previewPath.isEmpty() && QFileInfo::exists(m_previewPath) ? ItemPath : ItemAddress;
    }
    if (!m_activeView)
        return ItemPlain;
    // On POSIX a web address passes the relative test too, because it does not begin with a slash.
    // An absolute path does not.
    if (!m_statusText.isEmpty() && QDir::isRelativePath(m_statusText)
        && m_activeView->GetPageLink(m_activeView->currentPage())) {
        *text = m_statusText;
        *icon = iconOf(QStringLiteral("xxx.url"));
        // The text serves one call; the next one describes the view's own item again.
        m_statusText.clear();
        return ItemAddress;
    }
    return m_activeView->GetCurrentItemInfo(text, icon);
}

// True says that there was an object, not that its options were copied. A refused link or a
// missing options interface passes silently.
bool CZR_Panel::AttachPreviewer(IPreviewer *object)
{
    if (!object)
        return false;
    // The other previewer works as the panel's own does: its options.
    CPreviewerLink link;
    IPreviewer *own = m_previewer.previewer();
    if (link.Attach(object) && own && link.previewer() != own)
        if (const auto options
            = pf::queryInterface<IPreviewerOptions>(link.previewer(), IID_IPreviewerOptions))
            options->CopyOptionsFrom(own);
    return true;
}

// Attaches the status bar again even if the previewer is bound already, and leaves m_boundPreview
// alone. BindPreviewFrame is the one that changes the binding.
void CZR_Panel::UpdatePreviewStatusWindow()
{
    if (m_activePane != PreviewPane || !m_activePreview)
        return;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    previewer_ops::AttachStatusBar(m_activePreview, h ? h->previewerStatusWindow() : nullptr);
}

// Null flags count as 0. A request with 0x100 that is refused returns 1 and leaves 0 in the flags;
// an accepted one keeps them.
int CPanelPreview::ForwardNewWindow(pf::IUnknown **out, pf::u32 *flags)
{
    pf::ComPtr<pf::IUnknown> target;
    const int r = OnNewWindow(flags ? *flags : 0, target.put());
    if (out)
        *out = target.detach();
    if (r != 0 && flags)
        *flags = 0;
    return r;
}

pf::HResult CZR_Panel::PreviewerSite::AddressCompleted(IPreviewer *, const char *)
{
    // The viewer took over after an address typed for the preview pane: the
    // keys go back to the pane instead of the edit box.
    // The edit box took the focus from the preview pane: the pane is left
    // (no active pane) while the bar stays bound to it.
    CZR_Panel *panel = m_panel;
    // Pane 0 counts only while the address bar is still bound to the preview; otherwise the keys
    // would be pulled into a pane the user was not in.
    const bool previewActive
        = panel->m_activePane == PreviewPane || (panel->m_activePane == 0 && panel->m_addressBarOnPreview);
    if (!previewActive || !panel->m_windows)
        return pf::S_OK;
    IPanelCommandHost *h = panel->m_owner ? panel->m_owner->commandHost() : nullptr;
    // The focus moves only out of the address bar, so another control that has it by now keeps it.
    if (h && h->addressBarHasFocus())
        panel->m_windows->focusPane(PreviewPane);
    return pf::S_OK;
}

pf::HResult CZR_Panel::PreviewerSite::SetTitle(IPreviewer *previewer, const char *)
{
    // The tabs are told about every previewer, since a page that is not active has a caption too.
    // The rest concerns the active one.
    m_panel->m_pageTabs->FollowPageTexts(previewer);
    if (previewer && previewer == m_panel->m_activePreview) {
        if (m_panel->m_activePane == PreviewPane)
            m_panel->m_pageTabs->requestCaptionUpdate();
        m_panel->m_pageTabs->refreshCaptions();
    }
    return pf::S_OK;
}

int CZR_Panel::PreviewerSite::IsStandardInstallation()
{
    IPanelCommandHost *h = m_panel->m_owner ? m_panel->m_owner->commandHost() : nullptr;
    // Only a host that reports the portable edition gives 0. Without a host the answer is 1.
    return h && h->isPortableEdition() ? 0 : 1;
}

// Can be called twice: a null buffer asks for the size, and the second call copies. A page of 10
// bytes answers 11 to the first, 0 to a buffer of 10, and fills a buffer of 11.
int CZR_Panel::PreviewerSite::GetWebPage(int search, char *buffer, int size)
{
    // The desktop's pages, as its browser windows use them.
    IBrowserWindows *browsers = browserWindows();
    const QByteArray page = browsers ? browsers->WebPage(search != 0).toUtf8() : QByteArray();
    if (page.isEmpty())
        return 0;
    if (!buffer)
        return int(page.size()) + 1;
    if (size < page.size() + 1)
        return 0;
    // The extra byte is the zero that QByteArray keeps behind its data, so the copy is terminated.
    std::memcpy(buffer, page.constData(), size_t(page.size()) + 1);
    return int(page.size()) + 1;
}

pf::IUserPrompts *CZR_Panel::PreviewerSite::UserPrompts()
{
    IPanelCommandHost *h = m_panel->m_owner ? m_panel->m_owner->commandHost() : nullptr;
    return h ? &h->prompts() : nullptr;
}

int CZR_Panel::PreviewerSite::OnViewerEvent(IPreviewer *object, int code, const char *, int, int)
{
    IPanelCommandHost *h = m_panel->m_owner ? m_panel->m_owner->commandHost() : nullptr;
    // Only code 4 is answered, and not while the host is closing. The answer is 1 for the
    // previewer of the first preview page and 0 for others.
    if ((h && h->isClosing()) || code != 4)
        return 0;
    return !m_panel->m_previewPages.empty() && object
            && m_panel->m_previewPages.front()->link.previewer() == object
        ? 1
        : 0;
}

// Either pointer may be null. Without a host the default values are handed out, still with S_OK.
pf::HResult CZR_Panel::PreviewerSite::GetZoom(int *first, int *second)
{
    IPanelCommandHost *h = m_panel->m_owner ? m_panel->m_owner->commandHost() : nullptr;
    const IPanelCommandHost::ViewerValues v = h ? h->viewerValues() : IPanelCommandHost::ViewerValues();
    if (first)
        *first = v.first;
    if (second)
        *second = v.second;
    return pf::S_OK;
}
