// The folder view as host of the previewers it shows in its list (a preview
// view's, a playing links view's, its pages'): where they are, their titles,
// their progress on the page tabs and their new windows; and a path or
// address opened inside the list.

#include "desktop/browser/ui/FolderPanelPreviewers.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/FolderPanelView.h"

#include "commands/CommandIds.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ShellTypes.h"

#include <QFileInfo>
#include <QUrl>

using namespace pf;

namespace {
// The command ids the host keeps for a previewer's menu commands (the
// first of them the history commands).
constexpr int kFirstPreviewerCommand = ID_WEB_BACK;
constexpr int kLastPreviewerCommand = ID_PREVIEWER_COMMAND_LAST;

// The report types of OnViewerEvent the view follows.
enum Report { Navigating = 1, Complete = 2, Progress = 3, CloseAsked = 4 };

// Page tab states.
constexpr int kStateIdle = 9;
constexpr int kStateComplete = 7;

// A "file:///" address is the local path it names.
QString localForm(const QString &text)
{
    if (text.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        return QUrl(text).toLocalFile();
    return text;
}
} // namespace

// The site of the view's previewers. Counted, as the previewers hold it;
// it reaches the view only while the view lives.
class CFolderViewSite final : public IPreviewerSite, public RefCounted
{
public:
    explicit CFolderViewSite(CFolderPanelView *view)
        : RefCounted(1)
        , m_view(view)
    {
    }
    void detach() { m_view = nullptr; }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // A page's own windows are screened by the desktop's pop-up blocker.
        if (out && iid == IID_IPopupBlocker) {
            IPopupBlocker *blocker = popupBlocker();
            blocker->AddRef();
            *out = blocker;
            return S_OK;
        }
        return queryInterfaceTable(static_cast<IPreviewerSite *>(this), iid, out,
            { interfaceEntry<IPreviewerSite>(IID_IPreviewerSite, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult Reserved3() override { return E_NOTIMPL; }
    HResult SetAddress(IPreviewer *previewer, const char *text) override
    {
        return m_view ? HResult(m_view->SetLocation(previewer, QString::fromUtf8(text ? text : ""))) : E_FAIL;
    }
    HResult AddressCompleted(IPreviewer *previewer, const char *text) override
    {
        IPreviewerSite *own = panelSite();
        return own ? own->AddressCompleted(previewer, text) : E_FAIL;
    }
    HResult StatusTextChanged(IPreviewer *) override { return E_NOTIMPL; }
    HResult SendToolbarMessage(u32, quintptr, qintptr, qintptr *) override { return E_NOTIMPL; }
    HResult GetHistoryCommandRange(int *first, int *last) override
    {
        if (first)
            *first = kFirstPreviewerCommand;
        if (last)
            *last = kLastPreviewerCommand;
        return S_OK;
    }
    HResult GetToolbarButtonRect(int, PreviewerRect *) override { return E_NOTIMPL; }
    HResult SetTitle(IPreviewer *previewer, const char *) override
    {
        if (m_view)
            m_view->TitleChanged(previewer);
        return S_OK;
    }
    HResult Reserved11() override { return E_NOTIMPL; }
    // A page wants a new window: the panel's routing opens it.
    HResult OpenNewWindow(IPreviewer *, IUnknown **browser, u32 *flags) override
    {
        CZR_Panel *owner = m_view ? m_view->panel() : nullptr;
        if (!owner) {
            if (browser)
                *browser = nullptr;
            return S_FALSE;
        }
        return owner->preview().ForwardNewWindow(browser, flags) == 0 ? S_OK : S_FALSE;
    }
    int IsStandardInstallation() override
    {
        IPreviewerSite *own = panelSite();
        return own ? own->IsStandardInstallation() : 1;
    }
    int OnViewerEvent(IPreviewer *previewer, int code, const char *text, int, int) override
    {
        return m_view ? m_view->ReportState(previewer, code, QString::fromUtf8(text ? text : "")) : 0;
    }
    HResult GetZoom(int *percent, int *keep) override
    {
        IPreviewerSite *own = panelSite();
        return own ? own->GetZoom(percent, keep) : E_FAIL;
    }

private:
    IPreviewerSite *panelSite() const
    {
        CZR_Panel *owner = m_view ? m_view->panel() : nullptr;
        return owner ? owner->preview().site() : nullptr;
    }

    CFolderPanelView *m_view;
};

IPreviewerSite *CFolderPanelPreviewers::site()
{
    if (!m_site)
        m_site = ComPtr<IPreviewerSite>::adopt(new CFolderViewSite(&m_folderView));
    return m_site.get();
}

IPreviewerSite *CFolderPanelView::PageSite() const
{
    return m_previewers->site();
}

int CFolderPanelPreviewers::pageStateOfReport(int type, int percent)
{
    switch (type) {
    case Navigating:
        return kStateIdle;
    case Complete:
        return kStateComplete;
    case Progress:
        if (percent <= 0)
            return kStateIdle;
        if (percent >= 100)
            return kStateComplete;
        return percent / 20 + 1;
    default:
        return -1;
    }
}

int CFolderPanelView::SetLocation(IPreviewer *previewer, const QString &given)
{
    const QString text = localForm(given);
    const int index = m_previewers->pageOfPreviewer(previewer);
    if (previewer && !text.isEmpty() && index > 0) {
        CPageRecord *page = pages()[size_t(index)].get();
        if (page->address != text) {
            page->address = text;
            if (IPageBar *bar = pageBar())
                bar->RefreshTab(index);
        }
    }
    const int current = currentPage();
    if (current >= 0 || !text.isEmpty()) {
        const bool currentOne = !previewer || index == current || (index == 0 && current <= 0);
        if (currentOne && !text.isEmpty() && text != m_location) {
            m_location = text;
            if (CZR_Panel *owner = panel())
                owner->OnViewPathChanged(this, text);
        }
        return 0;
    }
    m_location.clear();
    if (CZR_Panel *owner = panel())
        owner->OnViewChanged(this);
    return 1;
}

void CFolderPanelView::TitleChanged(IPreviewer *previewer)
{
    CZR_Panel *owner = panel();
    if (!owner)
        return;
    const int index = m_previewers->pageOfPreviewer(previewer);
    if (index > 0)
        owner->pageTabs().FollowPageTexts(previewer);
    if (index == currentPage() || (index == 0 && currentPage() <= 0))
        owner->OnViewChanged(this);
}

void CFolderPanelView::OnViewPreviewChanged()
{
    if (!HostedLinkView())
        return;
    bool playing = false;
    const ComPtr<IPreviewer> previewer = m_previewers->hostedPreviewer(&playing);
    if (playing && previewer && currentPage() <= 0) {
        // The folder page now shows the page: its address and title.
        QString location;
        if (previewer_ops::Location(previewer.get(), &location) == S_OK)
            SetLocation(previewer.get(), location);
        TitleChanged(previewer.get());
    } else if (CZR_Panel *owner = panel()) {
        // Back to the list: the folder's own name and place.
        owner->OnViewChanged(this);
    }
    UpdatePlayModeFlag();
}

int CFolderPanelView::ReportState(IPreviewer *previewer, int type, const QString &value)
{
    const int index = m_previewers->pageOfPreviewer(previewer);
    if (type == CloseAsked) {
        if (index <= 0)
            return 1;
        ClosePage(index);
        return 0;
    }
    if (type < Navigating || type > Progress)
        return 0;
    // A local file shown has no progress to show.
    if (!m_location.isEmpty() && QFileInfo::exists(m_location))
        return 0;
    m_previewers->setPageState(index, CFolderPanelPreviewers::pageStateOfReport(type, value.toInt()));
    return 0;
}

bool CFolderPanelView::OpenLocation(const QString &text)
{
    CZR_Panel *owner = panel();
    if (!owner || !m_engine)
        return false;
    // The current page's web page goes there.
    const int current = currentPage();
    if (owner->settings().pageTabsEnabled && current > 0) {
        CPreviewerLink *link = GetPageLink(current);
        IPreviewer *previewer = link ? link->previewer() : nullptr;
        QString location;
        if (previewer)
            previewer_ops::Location(previewer, &location);
        if (previewer && !location.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
            if (failed(previewer_ops::Navigate(previewer, text)))
                return false;
            pages()[size_t(current)]->address = text;
            m_location = text;
            return true;
        }
    }
    // A playing links view or a preview view shows it.
    bool playing = false;
    ComPtr<IPreviewer> hosted = m_previewers->hostedPreviewer(&playing);
    const bool previewView = HoldsWebPage();
    if (hosted && (playing || previewView)) {
        const QFileInfo file(text);
        const bool asFile = file.exists() || previewer_ops::ContentKind(hosted.get()) != viewer_type::WebPage;
        const HResult r
            = asFile ? previewer_ops::Open(hosted.get(), text) : previewer_ops::Navigate(hosted.get(), text);
        if (r != S_OK)
            return false;
        m_location = text;
        return true;
    }
    // The engine's web item in the tree, its preview view opening the text.
    const shell::IdList web = m_engine->options().GetSpecialFolderPidl(shell::csidl::INTERNET);
    if (web.isNull() || !m_trees->frontFolderTree()
        || failed(SelectPathInTree(web.data(), InSectionTree | InKindTree | InDesktopTree, m_treeKind, true)))
        return false;
    m_location = text;
    UpdateList(1, 1, CurrentTree);
    hosted = m_previewers->hostedPreviewer();
    if (!hosted || !HoldsWebPage())
        return false;
    return previewer_ops::Open(hosted.get(), text) == S_OK;
}

IPreviewer *CFolderPanelView::ShownPreviewer() const
{
    bool playing = false;
    const ComPtr<IPreviewer> hosted = m_previewers->hostedPreviewer(&playing);
    // The hosted view keeps its previewer: the pointer outlives this reference.
    return hosted && (playing || HoldsWebPage()) ? hosted.get() : nullptr;
}

pf::ComPtr<IPreviewer> CFolderPanelPreviewers::hostedPreviewer(bool *playing) const
{
    const CFolderPanelView &view = m_folderView;
    if (playing)
        *playing = false;
    if (auto holder = view.m_view.queryInterface<IPreviewerHolder>(IID_IPreviewerHolder)) {
        IPreviewer *previewer = nullptr;
        if (pf::succeeded(holder->GetPreviewer(&previewer)) && previewer)
            return pf::ComPtr<IPreviewer>::adopt(previewer);
        return {};
    }
    ILinkView *links = view.HostedLinkView();
    pf::IUnknown *object = links ? links->GetPreviewer() : nullptr;
    if (!object)
        return {};
    if (playing)
        *playing = links->GetViewState(linkview::webModeShown) == 1;
    void *p = nullptr;
    if (pf::failed(object->QueryInterface(IID_IPreviewer, &p)))
        return {};
    return pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(p));
}

void CFolderPanelPreviewers::detachPreviewerSite()
{
    if (m_site) {
        static_cast<CFolderViewSite *>(m_site.get())->detach();
        m_site = nullptr;
    }
}

int CFolderPanelPreviewers::pageOfPreviewer(IPreviewer *previewer) const
{
    if (!previewer)
        return -1;
    const int index = m_folderView.FindPageOfObject(previewer);
    if (index >= 0)
        return index;
    // The hosted view's previewer shows the folder page.
    const ComPtr<IPreviewer> hosted = hostedPreviewer();
    return hosted && hosted.get() == previewer ? 0 : -1;
}

void CFolderPanelPreviewers::setPageState(int index, int state)
{
    if (index < 0 || index >= m_folderView.GetPageCount())
        return;
    CPageRecord *page = m_folderView.pages()[size_t(index)].get();
    if (page->iconKind == state)
        return;
    // A page tab's own previewer goes through the panel, which starts the
    // site icon's load when the page is complete.
    IPreviewer *previewer = page->link.previewer();
    CZR_Panel *panel = m_folderView.panel();
    if (index > 0 && panel && previewer) {
        IPageBar *bar = m_folderView.pageBar();
        panel->UpdatePageIcon(previewer, state, &m_folderView.pages(),
            bar && bar->pages() == &m_folderView.pages() ? bar : nullptr);
        return;
    }
    page->iconKind = state;
    if (IPageBar *bar = m_folderView.pageBar()) {
        page->smallIcon = bar->kindIcon(state, false);
        page->largeIcon = bar->kindIcon(state, true);
        page->iconsOwned = false;
        bar->RefreshTab(index);
    }
}

bool CFolderPanelPreviewers::showSectionPage()
{
    CFolderPanelView &view = m_folderView;
    CZR_Link *link = view.section() ? view.section()->link() : nullptr;
    if (!link || link->kind() != LinkKind::Web || link->address().isEmpty())
        return false;
    // With the links library the web item is its root: its view plays the
    // page in place of its list.
    if (ILinkView *links = view.HostedLinkView(); links && !view.HoldsWebPage()) {
        if (links->GetViewState(linkview::webModeShown) != 1)
            links->SetWebMode(1);
        view.UpdatePlayModeFlag();
    }
    bool playing = false;
    const ComPtr<IPreviewer> hosted = hostedPreviewer(&playing);
    if (!hosted || !(playing || view.HoldsWebPage()))
        return false;
    const QString address = link->address();
    // A link that carries a recorded login replays it: the login's own
    // playback navigates.
    auto *app = dynamic_cast<CZR_PanelApp *>(view.panel());
    const pf::Guid login = link->loginId().toGuid();
    if (!login.isNull() && app && app->web().PlayLinkLogin(login.toQUuid(), hosted.get())) {
        view.m_location = address;
        return true;
    }
    const HResult r = link->frames().isEmpty() && link->script().isEmpty()
        ? previewer_ops::Open(hosted.get(), address)
        : previewer_ops::ShowWithFrames(hosted.get(), address, link->frames(), link->script());
    if (r != S_OK)
        return false;
    view.m_location = address;
    return true;
}
