/*
 * Runs a link folder's view window in one of two presentations: the link list, or web mode, which
 * is a headline pane for feeds and containers and a previewer page for other types.
 * CreateViewWindowImpl builds the window and picks the first presentation; SwitchToWebMode and
 * SwitchToListMode change it later. m_webMode tells what is in force, while flagWebMode in
 * m_settings can be set for a folder that has no page to show. The previewer is lent by the host
 * or created here, and is offered to the host when the window goes. The last functions choose the
 * view class for a folder and serve CLinkViews.
 */
#include "links/views/SV_Folder.h"

#include "links/core/LinkDataObjects.h"
#include "platform/dnd/ui/DragDrop.h"

#include "desktop/controls/FileDialogEx.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/LoginInterfaces.h"
#include "interfaces/PreviewerInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksExchange.h"
#include "links/core/NodeObj.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Folder.h"
#include "links/core/SF_Play.h"
#include "links/core/SF_Top.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/feeds/ui/HeadlineListCtrl.h"
#include "links/feeds/ui/Wnd_HtmlView.h"
#include "links/views/LinkContextMenu.h"
#include "links/views/LinkViewCommands.h"
#include "links/views/SV_Play.h"
#include "links/views/SV_Top.h"
#include "platform/com/ClassRegistry.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr pf::u32 kChildStyle = 0x40000000; // WS_CHILD
constexpr char kBlankPage[] = "about:blank";

// Types whose view has no link list.
bool hasNoList(pf::u16 type)
{
    // For these types SwitchToListMode does nothing and the web mode command is disabled.
    return type == 65 || type == 66 || type == 74;
}

// Types whose web presentation is the headline pane.
bool showsHeadlines(pf::u16 type)
{
    return links::isFeedType(type) || links::isContainerType(type);
}

// The view window's size and focus go to the view.
class ViewWindowEvents final : public QObject
{
public:
    // The parent owns the filter. The view passes its window, so the callbacks, which hold the
    // view's pointer, end with that window.
    ViewWindowEvents(std::function<void()> resized, std::function<void()> focused, QObject *parent)
        : QObject(parent)
        , m_resized(std::move(resized))
        , m_focused(std::move(focused))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        else if (event->type() == QEvent::FocusIn)
            m_focused();
        // False lets the window handle the event as well; the filter only listens.
        return false;
    }

private:
    std::function<void()> m_resized;
    std::function<void()> m_focused;
};

} // namespace

// The seven interfaces of one previewer object; ready when all were had.
struct CSV_Folder::Previewer
{
    // CreatePreviewer fixes the order: IPreviewer in slot 0, then its table of six in slots 1 to
    // 6. window() reads slot 1 and options() slot 3, so reordering that table means changing these
    // accessors too.
    std::array<pf::ComPtr<pf::IUnknown>, 7> interfaces {};
    bool ready = false;
    IPreviewer *previewer() const { return static_cast<IPreviewer *>(interfaces[0].get()); }
    IPreviewerWindow *window() const { return static_cast<IPreviewerWindow *>(interfaces[1].get()); }
    IPreviewerOptions *options() const { return static_cast<IPreviewerOptions *>(interfaces[3].get()); }
    void releaseAll()
    {
        for (pf::ComPtr<pf::IUnknown> &i : interfaces)
            i = nullptr;
        ready = false;
    }
    ~Previewer() { releaseAll(); }
};

CSV_Folder::CSV_Folder(CSF_Node *folder)
    : CSV_View(folder)
{
}

CSV_Folder::~CSV_Folder()
{
    // Covers a view that goes without DestroyViewWindow; after that call there is nothing left to
    // release. The previewer is not offered to the host here.
    ReleasePreviewer();
}

QString CSV_Folder::pageLocation() const
{
    return StripJavascript(m_folder->m_strLocation);
}

bool CSV_Folder::CreateViewWindowImpl(const pf::shell::FolderSettings *settings,
    pf::shell::IShellBrowser *browser, const QRect &rect, QWidget **out)
{
    if (settings)
        m_settings = *settings;
    // Without settings the view starts in web mode.
    m_webMode = !settings || (m_settings.flags & linkview::flagWebMode);
    m_browser = pf::ComPtr<pf::shell::IShellBrowser>(browser);
    ResetStatusBar();
    // The parent comes from the browser or, without one, from *out, which is then read as input
    // before the new window is stored in it. A caller that passes no browser must therefore set
    // *out first.
    QWidget *parent = nullptr;
    if (browser)
        browser->GetWindow(&parent);
    else if (out)
        parent = *out;
    auto *window = new QWidget(parent);
    window->setObjectName(QStringLiteral("135"));
    window->setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_window = window;
    // The context object of the delayed page opening below: once it is destroyed, Qt no longer
    // runs that call.
    m_windowGuard = std::make_unique<QObject>();
    window->installEventFilter(new ViewWindowEvents([this] { fitPreviewer(); },
        [this] {
            if (m_browser)
                m_browser->OnViewWindowActive(this);
            OnActivate(2);
            if (m_list && !m_webMode)
                shownList()->setFocus(Qt::OtherFocusReason);
            else if (QWidget *page = previewerWindow())
                page->setFocus(Qt::OtherFocusReason);
        },
        window));
    if (out)
        *out = window;
    window->setGeometry(rect);

    const pf::u16 type = m_folder->type() & 0xFF;
    const bool empty = pageLocation().isEmpty();
    // The list comes first when web mode is off or there is no page to show. A type 0 link with an
    // empty location, opened in web mode, still gets the list, and m_webMode is then cleared
    // below. Containers go to their headline pane whatever the setting says.
    const bool listFirst = (!m_webMode || empty) && !links::isContainerType(type) && !hasNoList(type);
    if (listFirst) {
        CreateListWindow();
        FillList();
        RestoreViewState();
        m_webMode = false;
    }
    // A previewer that outlived an earlier window moves into this one.
    if (m_previewer && m_previewer->ready)
        m_previewer->window()->SetParent(window);
    MergeToolbar();
    window->show();
    if (listFirst) {
        if (QWidget *page = previewerWindow())
            page->hide();
        UpdateToolbarButtons();
        return true;
    }
    if (showsHeadlines(type)) {
        SwitchToWebMode();
    } else {
        // The page opens once the window shows.
        AddRef();
        QTimer::singleShot(0, m_windowGuard.get(), [this] {
            // Asked again because the view may have changed to the list between the posting and
            // this call.
            if (m_webMode)
                SwitchToWebMode();
            Release();
        });
    }
    return true;
}

pf::HResult CSV_Folder::DestroyViewWindow()
{
    // A page still opening gets its waiting events first.
    while (m_navigating && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    RemoveViewMenus();
    // Holds the previewer while ReleasePreviewer drops the view's own references, so that it can
    // still be handed to the host afterwards.
    const pf::ComPtr<pf::IUnknown> kept(GetPreviewer());
    ReleasePreviewer();
    ReturnPreviewer(kept.get());
    m_windowGuard.reset();
    DestroyHeadlinePane();
    DeselectAll();
    DestroyListWindow();
    if (m_window)
        delete m_window.data();
    // Cleared after the steps above, because ReturnPreviewer finds the host through it.
    m_browser = nullptr;
    return pf::S_OK;
}

pf::HResult CSV_Folder::TranslateAccelerator(QKeyEvent *key)
{
    if (!m_webMode)
        return CSV_View::TranslateAccelerator(key);
    // In web mode the page's own keys stay with the page's window; the
    // headline list takes Tab (to the page), Delete and Ctrl+A.
    if (m_headlines && key && m_headlines->hasFocus()) {
        if (key->key() == Qt::Key_Tab && m_page) {
            m_page->setFocus(Qt::TabFocusReason);
            return pf::S_OK;
        }
        if (key->key() == Qt::Key_Delete) {
            RunHeadlineCommand(257);
            return pf::S_OK;
        }
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            RunHeadlineCommand(263);
            return pf::S_OK;
        }
    }
    return pf::S_FALSE;
}

pf::IUnknown *CSV_Folder::GetPreviewer()
{
    // A borrowed pointer, null until all seven interfaces are there; a caller that keeps it past
    // ReleasePreviewer needs a reference of its own.
    return m_previewer && m_previewer->ready ? m_previewer->previewer() : nullptr;
}

QWidget *CSV_Folder::previewerWindow() const
{
    return m_previewer && m_previewer->ready ? m_previewer->window()->GetWindow() : nullptr;
}

int CSV_Folder::CanShowWebMode()
{
    // Goes by type alone. Whether there is a location to show is tested separately, in SetWebMode
    // and SwitchToWebMode.
    switch (m_folder->type() & 0xFF) {
    case 0:
    case 1:
    case 9:
    case 10:
    case 64:
    case 65:
    case 74:
        return 1;
    default:
        return 0;
    }
}

pf::u16 CSV_Folder::SetWebMode(pf::u16 request)
{
    // Any nonzero request means web mode. Nothing happens before the window exists or when the
    // mode is already the wanted one.
    if (m_window && (request != 0) != m_webMode) {
        if (request) {
            m_settings.flags |= linkview::flagWebMode;
            // A location of kind 0 keeps the list although the flag above is already set, so the
            // result is the mode in force and can be 0 after a request of 1.
            if (GetLocationKind(pageLocation()) != 0)
                SwitchToWebMode();
        } else {
            SwitchToListMode();
        }
    }
    return m_webMode ? 1 : 0;
}

bool CSV_Folder::isCommandEnabled(pf::u32 id)
{
    if (id == linkcmd::webMode)
        return !pageLocation().isEmpty() && !hasNoList(m_folder->type() & 0xFF);
    return CSV_View::isCommandEnabled(id);
}

bool CSV_Folder::isCommandChecked(pf::u32 id)
{
    if (id == linkcmd::webMode)
        return m_webMode && !m_list;
    return CSV_View::isCommandChecked(id);
}

void CSV_Folder::OnCommand(pf::u32 command)
{
    if (command == linkcmd::webMode) {
        ToggleWebMode();
        return;
    }
    // The mode is tested too, because SwitchToListMode hides the headline pane and does not
    // destroy it; a hidden pane must not take the list's commands.
    if (m_headlines && m_webMode && RunHeadlineCommand(int(command)))
        return;
    CSV_View::OnCommand(command);
}

void CSV_Folder::ToggleWebMode()
{
    if (m_settings.flags & linkview::flagWebMode)
        SwitchToListMode();
    else
        SwitchToWebMode();
}

void CSV_Folder::SwitchToWebMode()
{
    const pf::u16 type = m_folder->type() & 0xFF;
    // With no location there is no page, so the wish is noted in the flag and the list stays.
    // Containers pass, since their pane does not need a location.
    if (!links::isContainerType(type) && pageLocation().isEmpty()) {
        m_settings.flags |= linkview::flagWebMode;
        return;
    }
    if (showsHeadlines(type)) {
        DeselectAll();
        DestroyListWindow();
        BuildHeadlinePane();
        m_webMode = true;
        m_settings.flags |= linkview::flagWebMode;
        UpdateToolbarButtons();
        OnActivate(2);
        return;
    }
    SetStatusText(3);
    // The previewer is made before the list is destroyed, so a failure leaves the user with the
    // list still in place.
    if (!(m_previewer && m_previewer->ready) && !CreatePreviewer()) {
        UpdateToolbarButtons();
        return;
    }
    DeselectAll();
    DestroyListWindow();
    // Must be set before NavigatePage: ShowNodePage and ShowLoginPage return at once when the view
    // is not in web mode.
    m_webMode = true;
    m_settings.flags |= linkview::flagWebMode;
    ReportViewChanged();
    // A page shown earlier was only hidden by SwitchToListMode; it comes back as it was, without
    // loading again.
    if (m_pageShown) {
        m_previewer->window()->Show(show_command::Show);
    } else {
        NavigatePage();
    }
    fitPreviewer();
    UpdateToolbarButtons();
    OnActivate(2);
}

void CSV_Folder::SwitchToListMode()
{
    const pf::u16 type = m_folder->type() & 0xFF;
    if (hasNoList(type))
        return;
    // Hidden and not released, so a later return to web mode can reuse both the previewer and its
    // page.
    if (QWidget *page = previewerWindow(); page && page->isVisible())
        m_previewer->window()->Show(show_command::Hide);
    if (m_split)
        m_split->hide();
    m_webMode = false;
    m_settings.flags &= ~linkview::flagWebMode;
    // An existing list is kept with its rows and state.
    if (!m_list) {
        CreateListWindow();
        FillList();
        RestoreViewState();
    }
    // The window passes the focus on through its event filter, which picks the list because
    // m_webMode is already false here.
    if (m_window)
        m_window->setFocus(Qt::OtherFocusReason);
    UpdateToolbarButtons();
    ReportViewChanged();
}

void CSV_Folder::SetStatusText(int kind, const QString &text)
{
    const pf::u16 type = m_folder->type() & 0xFF;
    pf::shell::IBrowserStatusBar *bar = m_browser ? m_browser->statusBar() : nullptr;
    // Only status kind 2 of a headline view in web mode is written here; everything else goes to
    // the base class.
    if (kind != 2 || !showsHeadlines(type) || !m_webMode || !bar) {
        CSV_View::SetStatusText(kind, text);
        return;
    }
    QString shown;
    if (m_headlines) {
        const int selected = int(m_headlines->selectedRowList().size());
        int fresh = 0, unread = 0, old = 0, important = 0;
        // A selection replaces the totals. With none, the counters are filled by the folder: for
        // total 40, fresh 3, unread 10, old 27 and important 2, a feed's text gets all five in
        // that order of fresh, unread, old, important, and a container's gets 40, 10 and 2.
        if (selected) {
            shown = links::formatNumbers(links::linkString(IDS_HEADLINES_SELECTED), { selected });
        } else {
            const int total = m_folder->GetFeedCounts(&fresh, &unread, &old, &important);
            shown = links::isContainerType(type)
                ? links::formatNumbers(
                    links::linkString(IDS_CONTAINER_HEADLINE_COUNTS), { total, unread, important })
                : links::formatNumbers(
                    links::linkString(IDS_FEED_HEADLINE_COUNTS), { total, fresh, unread, old, important });
        }
    }
    bar->setSimple(false);
    bar->setText(0, shown);
}

void CSV_Folder::ReportViewChanged()
{
    // The host's panel follows the presentation (its address, caption and
    // status bar); its answer does not matter.
    if (m_browser)
        if (const auto site = m_browser.queryInterface<IHostBrowser>(IID_IHostBrowser))
            site->Reserved();
}

void CSV_Folder::ShowPreviewerWindow()
{
    if (m_previewer && m_previewer->ready)
        m_previewer->window()->Show(show_command::Show);
}

void CSV_Folder::NavigatePage()
{
    const pf::u16 type = m_folder->type() & 0xFF;
    if (showsHeadlines(type)) {
        UpdateHeadlines();
        return;
    }
    if (type == 9) {
        ShowLoginPage();
        return;
    }
    ShowNodePage();
}

void CSV_Folder::ShowNodePage()
{
    if (!m_webMode || !previewerWindow())
        return;
    // Stays false until the previewer reports the page as shown, so after a failure the next
    // switch to web mode navigates again.
    m_pageShown = false;
    QString location = m_folder->m_strLocation;
    // A location that begins with a placeholder is expanded; if that fails it is used as stored.
    if (location.startsWith(u'%')) {
        QString expanded;
        if (ExpandPathPlaceholders(location, &expanded, 2048))
            location = expanded;
    }
    // The page request: the previewer runs the script once the page is
    // there; a location of an old record may still carry it.
    const QString script
        = m_folder->m_strScript.isEmpty() ? GetJavascriptPart(location) : m_folder->m_strScript;
    // Comes after the script was taken, because GetJavascriptPart reads the part that this line
    // removes.
    location = StripJavascript(location);
    // The request holds bare pointers into these arrays, so they must live until ShowWithFrames
    // has returned.
    const QByteArray address = location.toUtf8(), frames = m_folder->m_strFeedText.toUtf8(),
                     appended = script.toUtf8();
    ShowWithFramesRecord request;
    request.unused = 24; // the request's size
    request.address = address.constData();
    request.frameAddresses = frames.constData();
    request.appended = appended.constData();
    // DestroyViewWindow waits while this is set, so it has to be cleared as soon as the call
    // returns, whatever the result.
    m_navigating = true;
    int result = 0;
    const int shown = m_previewer->window()->ShowWithFrames(&request, &result);
    m_navigating = false;
    if (shown == show_result::Shown) {
        m_pageShown = true;
        m_previewer->window()->Show(show_command::Show);
    }
}

bool CSV_Folder::ShowBlankPage()
{
    if (!previewerWindow())
        return false;
    int result = 0;
    m_navigating = true;
    const int shown = m_previewer->window()->ShowFile(kBlankPage, &result);
    m_navigating = false;
    return shown == show_result::Shown;
}

void CSV_Folder::ShowLoginPage()
{
    if (!m_webMode || !previewerWindow())
        return;
    m_pageShown = false;
    // A null login id skips the store altogether, and both cases lead to the blank page.
    // m_pageShown stays false there, so the next switch to web mode tries again.
    ILoginStore *store = m_folder->m_guidLogin.isNull() ? nullptr : CreateLoginManager();
    if (!store) {
        // A login link without the store or without its login opens blank.
        int result = 0;
        m_navigating = true;
        m_previewer->window()->ShowFile(kBlankPage, &result);
        m_navigating = false;
        m_previewer->window()->Show(show_command::Show);
        return;
    }
    void *raw = nullptr;
    // When the store has no such login object, the link opens as an ordinary page.
    if (pf::failed(store->GetLoginObject(IID_ILoginPlayer, m_folder->m_guidLogin.bytes().data(), &raw))
        || !raw) {
        ShowNodePage();
        return;
    }
    // adopt takes over the reference that GetLoginObject handed out, without adding another.
    auto player = pf::ComPtr<ILoginPlayer>::adopt(static_cast<ILoginPlayer *>(raw));
    m_navigating = true;
    // The previewer makes its web page when it first shows one.
    pf::IUnknown *previewer = GetPreviewer();
    const bool blank = ShowBlankPage();
    auto service = pf::queryInterface<IRecorderService>(previewer, IID_IRecorderService);
    auto view = pf::queryInterface<IWebView>(previewer, IID_IWebView);
    // A blank page alone does not count as shown; the login must also have been played into it
    // successfully.
    if (blank && service && view && pf::succeeded(player->Play(view.get(), service.get(), 0)))
        m_pageShown = true;
    m_navigating = false;
    m_previewer->window()->Show(show_command::Show);
}

bool CSV_Folder::CreatePreviewer()
{
    // Needs the view's window as parent and refuses to replace a previewer that is ready.
    if (!m_window || (m_previewer && m_previewer->ready))
        return false;
    auto record = std::make_unique<Previewer>();
    pf::ComPtr<pf::IUnknown> lent;
    if (m_browser) {
        if (const auto site = m_browser.queryInterface<IHostBrowser>(IID_IHostBrowser)) {
            const pf::HResult r = site->GetPreviewer(m_window, lent.put());
            // A host that does not lend previewers (E_NOTIMPL) lets the view make its own.
            if (pf::failed(r) && r != pf::E_NOTIMPL)
                return false;
        }
    }
    void *first = nullptr;
    // Noted now because lent is cleared just below. A host that succeeds but hands out nothing
    // also leads to a previewer made here.
    const bool own = !lent;
    if (lent) {
        lent->QueryInterface(IID_IPreviewer, &first);
        lent = nullptr;
    } else {
        pf::com::ClassRegistry::instance().createInstance(
            CLSID_VelunorViewer, nullptr, IID_IPreviewer, &first);
    }
    if (!first)
        return false;
    record->interfaces[0] = pf::ComPtr<pf::IUnknown>::adopt(static_cast<IPreviewer *>(first));
    static const pf::Guid others[] = { IID_IPreviewerWindow, IID_IPreviewerCommands, IID_IPreviewerOptions,
        IID_IPreviewerAssociations, IID_IPreviewerBrowser, IID_IPreviewerMenus };
    // All six must be there: one missing interface ends the attempt, and the record releases what
    // it had gathered. Index 0 of the table fills slot 1.
    for (std::size_t i = 0; i < std::size(others); ++i) {
        void *p = nullptr;
        if (pf::failed(record->interfaces[0]->QueryInterface(others[i], &p)) || !p)
            return false;
        record->interfaces[i + 1] = pf::ComPtr<pf::IUnknown>::adopt(static_cast<pf::IUnknown *>(p));
    }
    record->ready = true;
    // The options are set only on a previewer made here; a lent one keeps what the host gave it.
    if (own) {
        // A previewer of its own lists no viewer yet: web mode shows pages.
        int types[] = { viewer_type::WebPage };
        PreviewerOptionsRecord options;
        record->options()->GetOptions(&options);
        options.viewerCount = 1;
        options.viewerTypes = types;
        record->options()->SetOptions(&options);
    }
    if (!PreparePreviewer(record->previewer()))
        return false;
    IPreviewerWindow *window = record->window();
    const QRect r = m_window->rect();
    // A lent previewer may already have a window, which is then moved under this view and sized to
    // it; otherwise one is created as a child.
    if (window->GetWindow()) {
        window->SetParent(m_window);
        window->Move(0, 0, r.width(), r.height(), true);
    } else {
        QWidget *focus = QApplication::focusWidget();
        const PreviewerRect rect { 0, 0, r.width(), r.height() };
        if (!window->Create(0, kChildStyle, rect, m_window, 1)) {
            // Keeps the object alive while the record drops its references, so that it can still
            // go to the host.
            const pf::ComPtr<pf::IUnknown> failed(record->previewer());
            record->releaseAll();
            ReturnPreviewer(failed.get());
            return false;
        }
        // Opening a page must not take the keyboard away from where the user was typing.
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    // From here the layout sizes the page, which is why fitPreviewer leaves it alone.
    if (QWidget *page = window->GetWindow(); page && m_window->layout())
        m_window->layout()->addWidget(page);
    // Stored last, so every failure above leaves m_previewer as it was.
    m_previewer = std::move(record);
    return true;
}

void CSV_Folder::ReleasePreviewer()
{
    if (!m_previewer)
        return;
    // The page's window has to be asked for before the reset, which takes away the interface that
    // knows it.
    if (QWidget *page = previewerWindow(); page && m_window && m_window->layout())
        m_window->layout()->removeWidget(page);
    m_previewer.reset();
    // The next previewer starts without a page and must navigate.
    m_pageShown = false;
}

void CSV_Folder::ReturnPreviewer(pf::IUnknown *previewer)
{
    // Without a host there is nobody to offer it to, and the caller's reference is the last thing
    // this view holds. Previewers made by the view are offered as well as lent ones.
    if (!previewer || !m_browser)
        return;
    if (const auto site = m_browser.queryInterface<IHostBrowser>(IID_IHostBrowser))
        site->RegisterPreviewer(previewer);
}

void CSV_Folder::fitPreviewer()
{
    // Runs at each resize of the window, but acts only on a page the layout does not manage.
    if (!m_window || !previewerWindow() || m_window->layout()->indexOf(previewerWindow()) >= 0)
        return;
    const QRect r = m_window->rect();
    m_previewer->window()->Move(0, 0, r.width(), r.height(), true);
}

void CSV_Folder::UpdateToolbarButtons()
{
    // The host's toolbar reads the WEB Mode button's state from
    // isCommandEnabled and isCommandChecked; it is told that the state
    // changed as the status text is.
    if (m_redraw == 0 && m_list)
        SetStatusText(2);
}

pf::HResult CreateLinkFolderView(CSF_Node *folder, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    CSV_Folder *view = nullptr;
    // The first matching cast wins, so the root and the playback folder are tested before the
    // plain folder. A null folder fails all three and gives E_NOINTERFACE.
    if (auto *root = dynamic_cast<CSF_Top *>(folder))
        view = new CSV_Top(root);
    else if (auto *playback = dynamic_cast<CSF_Play *>(folder))
        view = new CSV_Play(playback);
    else if (dynamic_cast<CSF_Folder *>(folder))
        view = new CSV_Folder(folder);
    else
        return pf::E_NOINTERFACE;
    return pf::answerNewObject(view, iid, out);
}

pf::HResult CreateLinkItemObject(
    CSF_Node *folder, pf::u32 count, const pf::u8 *const *items, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    // Tested before the menu is built, so a request for another interface creates no object.
    if (iid != pf::shell::IID_IContextMenu)
        return pf::E_NOINTERFACE;
    return pf::answerNewObject(new CI_ContextMenu(folder, count, items), iid, out);
}

CLinkViews::CLinkViews(ITreeProgressFactory *progress)
    : m_progress(progress ? progress : &TreeProgressDialogs())
{
}

pf::HResult CLinkViews::createFolderView(CSF_Node *folder, const pf::Guid &iid, void **out)
{
    return CreateLinkFolderView(folder, iid, out);
}

pf::HResult CLinkViews::createItemObject(
    CSF_Node *folder, pf::u32 count, const pf::u8 *const *items, const pf::Guid &iid, void **out)
{
    return CreateLinkItemObject(folder, count, items, iid, out);
}

pf::HResult CLinkViews::createRootMenu(const pf::Guid &iid, void **out)
{
    return CreateLinkRootMenu(iid, out);
}

pf::HResult CLinkViews::setClipboard(pf::dnd::IDataObject *object)
{
    return pf::dnd::OleSetClipboard(object);
}

pf::dnd::IDataObject *CLinkViews::clipboard()
{
    pf::dnd::IDataObject *object = nullptr;
    // Null when the clipboard cannot be read. The pointer is passed on bare, so a reference that
    // came with it is the caller's to release.
    return pf::succeeded(pf::dnd::OleGetClipboard(&object)) ? object : nullptr;
}

bool CLinkViews::clipboardHolds(pf::dnd::IDataObject *object)
{
    return pf::dnd::OleIsCurrentClipboard(object);
}
