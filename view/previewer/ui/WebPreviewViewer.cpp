#include "view/previewer/ui/WebPreviewViewer.h"

#include "desktop/web/browser/BrowserRules.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "interfaces/ILinkItemAccess.h"
#include "interfaces/RecorderInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/net/UrlZone.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Mail.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/DomSnapshot.h"
#include "platform/web/dom/Encodings.h"
#include "strings/VrView.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/PreviewerModule.h"
#include "view/previewer/ViewFunctions.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/WebViewerRules.h"
#include "view/previewer/ui/VV_DlgPgInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

// Site events.
constexpr int kEventBeforeNavigate = 1;
constexpr int kEventDocumentComplete = 2;
constexpr int kEventProgress = 3;
constexpr int kEventWindowGone = 4;
// Toolbar buttons (the web command of each) and their enable message.
constexpr pf::u32 kEnableButton = 1025;
constexpr int kButtonBack = 0, kButtonForward = 1, kButtonRefresh = 3, kButtonHome = 4, kButtonTextSize = 7;
constexpr int kBusyFrames = 8;
constexpr int kBusyIntervalMs = 250;
constexpr int kControlId = 59649;
constexpr int kMenuEncoding = 1;
// Host notices of the recording session beyond the base's.
constexpr int kNoticeNavigateComplete = 252;
constexpr int kNoticeHistoryMove = 100;
constexpr int kNoticeMoved = 3;

namespace cmd {
constexpr int Back = 0, Forward = 1, Stop = 2, Refresh = 3, Home = 4, Search = 5, Favorites = 6, TextSize = 7,
              Print = 8, PageInfo = 40, InternetOptions = 41, SaveAs = 42, PageSetup = 43, PrintPreview = 44,
              Properties = 45, Smallest = 46, Largest = 50, AddFavorite = 51, OrganizeFavorites = 52,
              Find = 55, ViewSource = 56, SelectAll = 57, Cut = 60, Copy = 61, Paste = 62, Undo = 64,
              Redo = 65, EditSelectAll = 66, ClearSelection = 67, MailPage = 68, MailLink = 69,
              DiscoverFeed = 70, SubMenu = 80;
} // namespace cmd

QString unescapeSpaces(QString text)
{
    return text.replace(QLatin1String("%20"), QLatin1String(" "));
}

bool isBlank(const QString &url)
{
    return url.isEmpty() || url.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
}

// What the previewer calls the page's address: local files by their path.
QString addressOf(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    return unescapeSpaces(url.toString());
}

// Cut, copy, paste, undo, redo, select all and clear selection.
bool isEditCommand(int id)
{
    return (id >= cmd::Cut && id <= cmd::Paste) || (id >= cmd::Undo && id <= cmd::ClearSelection);
}

pf::web::EditAction editActionOf(int id)
{
    switch (id) {
    case cmd::Cut:
        return pf::web::EditAction::Cut;
    case cmd::Copy:
        return pf::web::EditAction::Copy;
    case cmd::Paste:
        return pf::web::EditAction::Paste;
    case cmd::Undo:
        return pf::web::EditAction::Undo;
    case cmd::Redo:
        return pf::web::EditAction::Redo;
    case cmd::ClearSelection:
        return pf::web::EditAction::ClearSelection;
    default:
        return pf::web::EditAction::SelectAll;
    }
}

// A text as a script's string literal.
QString jsString(const QString &text)
{
    const QByteArray json = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

std::unique_ptr<CWebViewer> makeWebViewer()
{
    return std::make_unique<CPV_WEBBrowser>();
}

} // namespace

void installWebViewer()
{
    setWebViewerMaker(&makeWebViewer);
}

int showPageInformation(CPreviewer *owner, const PageInformationRecord &record)
{
    pf::web::WebView *page = nullptr;
    pf::IUnknown *object = record.browser ? record.browser : static_cast<IPreviewer *>(owner);
    void *p = nullptr;
    if (object && pf::succeeded(object->QueryInterface(IID_IWebView, &p)) && p) {
        auto web = pf::ComPtr<IWebView>::adopt(static_cast<IWebView *>(p));
        web->GetBrowser(&page);
    }
    // The host's channel to the user lives as long as its program, so it
    // outlasts a modeless dialog.
    return CVV_DlgPgInfo::ShowPageInfo(
        page, owner ? owner->HostPrompts() : nullptr, record.parent, record.modal != 0);
}

// --- the page ---------------------------------------------------------------

CPV_WebView::CPV_WebView(CPV_WEBBrowser *viewer, QWidget *parent)
    : CVelunorHTMLView(parent)
    , m_viewer(viewer)
{
    setObjectName(QStringLiteral("VrView:WebView"));
    setProperty("vrWindowClass", QByteArrayLiteral("VrView:WebView"));
    previewer_module::incrementObjectCount();
    if (QWidget *input = browser()->inputWidget())
        input->installEventFilter(this);
    browser()->installEventFilter(this);
}

CPV_WebView::~CPV_WebView()
{
    if (m_viewer)
        m_viewer->pageEvents().onViewDestroyed();
    previewer_module::decrementObjectCount();
}

pf::HResult CPV_WebView::QueryInterface(const pf::Guid &iid, void **out)
{
    const pf::HResult r = CVelunorHTMLView::QueryInterface(iid, out);
    if (r == pf::S_OK || !m_viewer || !m_viewer->owner())
        return r;
    // Every previewer interface is reachable from the page's hook.
    return m_viewer->owner()->QueryInterface(iid, out);
}

pf::HResult CPV_WebView::SetDownloadControl(std::uint32_t flags, std::uint32_t value)
{
    if (!(flags & 0x3))
        return pf::S_OK;
    if (!m_viewer || !m_viewer->owner())
        return pf::E_FAIL;
    CPreviewer *owner = m_viewer->owner();
    std::array<pf::u32, 12> block {};
    block[0] = 0x7E0;
    if (pf::HResult r = owner->GetWebOptions(block.data()); pf::failed(r))
        return r;
    block[web_options::Images] = (value & 0x10) ? 1 : 0;
    block[web_options::Videos] = (value & 0x20) ? 1 : 0;
    block[web_options::Sounds] = (value & 0x40) ? 1 : 0;
    if (flags & 0x2)
        block[0] |= web_options::kApplyNow;
    return owner->SetWebOptions(block.data());
}

bool CPV_WebView::OnBeforeNavigate2(const QUrl &url)
{
    if (m_viewer && !m_viewer->pageEvents().onBeforeNavigate(url))
        return false;
    return CVelunorHTMLView::OnBeforeNavigate2(url);
}

void CPV_WebView::OnProgressChange(int progress, int maximum)
{
    CVelunorHTMLView::OnProgressChange(progress, maximum);
    if (m_viewer)
        m_viewer->pageEvents().onProgress(progress, maximum);
}

void CPV_WebView::OnDocumentComplete(const QUrl &url, bool mainFrame)
{
    if (!mainFrame) {
        CVelunorHTMLView::OnDocumentComplete(url, mainFrame);
        return;
    }
    if (m_viewer)
        m_viewer->pageEvents().onDocumentComplete(url, mainFrame);
}

void CPV_WebView::OnDownloadBegin()
{
    if (m_viewer)
        m_viewer->pageEvents().onDownloadBegin();
}

void CPV_WebView::OnDownloadComplete()
{
    if (m_viewer)
        m_viewer->pageEvents().onDownloadComplete();
    CVelunorHTMLView::OnDownloadComplete();
}

pf::web::WebView *CPV_WebView::OnNewWindow2(const pf::web::NewWindowRequest &request)
{
    return m_viewer ? m_viewer->pageEvents().onNewWindow(request) : nullptr;
}

void CPV_WebView::OnNavigateComplete2(const QUrl &url)
{
    if (m_viewer)
        m_viewer->pageEvents().onNavigateComplete(url);
}

void CPV_WebView::OnTitleChange(const QString &title)
{
    if (m_viewer)
        m_viewer->pageEvents().onTitle(title);
}

void CPV_WebView::OnStatusTextChange(const QString &text)
{
    if (m_viewer)
        m_viewer->pageEvents().onStatusText(text);
}

void CPV_WebView::OnCommandStateChange(int command, bool enable)
{
    if (m_viewer)
        m_viewer->pageEvents().onCommandState(command, enable);
}

void CPV_WebView::OnWindowClosing()
{
    // A page script closed its window: the site decides what follows.
    if (m_viewer && m_viewer->owner()) {
        if (IPreviewerSite *site = m_viewer->owner()->site())
            site->OnViewerEvent(m_viewer->owner(), kEventWindowGone, nullptr, 0, 0);
    }
}

void CPV_WebView::OnScriptError(const QString &)
{
    // Script errors are the page's own; the previewer shows none of them.
}

bool CPV_WebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The mouse's side buttons are the browser's application commands.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::BackButton)
            return OnAppCommand(1);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::ForwardButton)
            return OnAppCommand(2);
        if (mouse->button() == Qt::LeftButton) {
            m_shift = mouse->modifiers().testFlag(Qt::ShiftModifier);
            RecordUserAction(
                event->type() == QEvent::MouseButtonPress ? browserrules::kLeftDown : browserrules::kLeftUp,
                watched, mouse->globalPosition().toPoint());
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        m_shift = key->modifiers().testFlag(Qt::ShiftModifier);
        RecordUserAction(browserrules::kKeyDown, watched, {});
        if (key->key() == Qt::Key_Back)
            return OnAppCommand(1);
        if (key->key() == Qt::Key_Forward)
            return OnAppCommand(2);
        if (key->key() == Qt::Key_Refresh)
            return OnAppCommand(3);
        if (key->key() == Qt::Key_Stop)
            return OnAppCommand(4);
        break;
    }
    case QEvent::ChildAdded:
        // The engine makes its input widget when the first page shows.
        if (watched == browser()) {
            if (QWidget *input = browser()->inputWidget())
                input->installEventFilter(this);
        }
        break;
    default:
        break;
    }
    return CVelunorHTMLView::eventFilter(watched, event);
}

bool CPV_WebView::acceptNavigation(pf::web::WebView *view, const pf::web::NavigationRequest &request)
{
    if (m_viewer && request.mainFrame && request.type == pf::web::NavigationType::Link
        && m_viewer->opensLinksInNewWindows()) {
        // The link opens in a new window (the site's), or not at all.
        pf::web::NewWindowRequest window;
        window.url = request.url;
        window.userInitiated = request.userGesture;
        if (pf::web::WebView *page = m_viewer->pageEvents().onNewWindow(window))
            page->navigate(request.url);
        return false;
    }
    return CVelunorHTMLView::acceptNavigation(view, request);
}

void CPV_WebView::resizeEvent(QResizeEvent *event)
{
    CVelunorHTMLView::resizeEvent(event);
    if (m_viewer && m_viewer->overlayWindow())
        m_viewer->overlayWindow()->setGeometry(rect());
}

// --- the viewer -------------------------------------------------------------

CPV_WEBBrowser::CPV_WEBBrowser() = default;

CPV_WEBBrowser::~CPV_WEBBrowser()
{
    if (m_view) {
        m_view->viewerGone();
        m_view->hide();
        m_view->deleteLater();
    }
    delete m_overlay.data();
}

bool CPV_WEBBrowser::Create()
{
    if (m_created)
        return false;
    m_created = true;
    return true;
}

bool CPV_WEBBrowser::isCurrent() const
{
    return owner() && owner()->isCurrent(this);
}

IPreviewerSite *CPV_WEBBrowser::site() const
{
    return owner() ? owner()->site() : nullptr;
}

int CPV_WEBBrowser::CanShow(const QString &path, int *error)
{
    if (error)
        *error = 0;
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    if (info.suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0) {
        if (owner() && owner()->showsShortcutsAsFiles())
            return 2;
        const QString target = vrview::ReadUrlFromShortcutFile(path);
        return target.isEmpty() || target == path ? 2 : CanShow(target, error);
    }
    return web_rules::CanShowFileType(path);
}

bool CPV_WEBBrowser::createWindow()
{
    if (m_view)
        return true;
    QWidget *parent = frame() ? frame()->Widget() : nullptr;
    if (!parent)
        return false;
    m_view = new CPV_WebView(this, parent);
    m_view->setProperty("vrControlId", kControlId);
    // It fills the frame through every resize (a page tab's frame is made
    // before it has its size).
    m_view->setProperty("fillsFrame", true);
    m_view->setGeometry(parent->rect());
    m_view->browser()->setDownloadControl(owner() ? owner()->webOptions().downloadControl : 0x70u);
    m_view->browser()->setScriptErrorsShown(false);
    // Our page menu stands for the engine's own.
    m_view->browser()->setContextMenuHandler([this](const QPoint &at) { m_commands.pageContextMenu(at); });
    applyHostUi();
    m_panes.makeProgressBar(m_view);
    return true;
}

void CPV_WEBBrowser::navigateTo(const QString &target)
{
    m_popupCheck = false;
    m_view->Navigate2(target);
}

int CPV_WEBBrowser::ShowFile(const QString &path, int *error)
{
    QString target = vrview::BeginsWithScript(path) ? path : vrview::StripScriptPart(path);
    m_closing = false;
    if (error)
        *error = 0;
    const bool created = !m_view;
    if (!createWindow()) {
        if (error)
            *error = 0;
        return 1;
    }
    m_view->show();
    if (QFileInfo(path).suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
        target = vrview::ReadUrlFromShortcutFile(path);
    if (!target.isEmpty())
        navigateTo(target);
    if (created)
        m_view->show();
    if (!vrview::BeginsWithScript(path)) {
        m_current = target;
        if (owner())
            owner()->setCurrentAddress(target);
    }
    if (IPreviewerSite *s = site()) {
        const QString shown = m_current.isEmpty() ? path : m_current;
        s->SetAddress(owner(), shown.toUtf8().constData());
        s->SetTitle(owner(), "");
    }
    if (owner())
        m_current = owner()->currentAddress();
    SetupStatusBar();
    return 0;
}

void CPV_WEBBrowser::ExecMenuItem(int kind, int index)
{
    if (kind != kMenuEncoding || index < 1 || index > int(m_encodingIds.size()) || !m_view)
        return;
    m_view->ExecEncodingCommand(int(m_encodingIds[size_t(index - 1)]));
}

std::unique_ptr<pf::ui::Menu> CPV_WEBBrowser::GetMenu()
{
    using pf::ui::Menu;
    namespace mf = pf::ui::mf;
    auto popup = [](std::initializer_list<std::pair<int, const char *>> rows) {
        auto menu = std::make_unique<Menu>();
        for (const auto &[id, text] : rows) {
            if (id < 0)
                menu->appendSeparator();
            else
                menu->append(mf::STRING, pf::u32(id), QString::fromUtf8(text));
        }
        return menu;
    };
    auto menu = std::make_unique<Menu>();
    menu->append(mf::POPUP, cmd::SubMenu, QStringLiteral("&File"),
        popup({ { cmd::SaveAs, "Save &As..." }, { -1, nullptr }, { cmd::PageSetup, "Page Set&up..." },
            { cmd::Print, "&Print..." }, { cmd::PrintPreview, "Print Pre&view..." }, { -1, nullptr },
            { cmd::Properties, "Document Prope&rties" } }));
    menu->appendSeparator();
    auto view = std::make_unique<Menu>();
    view->append(mf::POPUP, cmd::SubMenu, QStringLiteral("G&o To"),
        popup({ { cmd::Back, "&Back" }, { cmd::Forward, "F&orward" }, { cmd::Home, "&Home" } }));
    view->appendSeparator();
    view->append(mf::STRING, cmd::Stop, QStringLiteral("Sto&p"));
    view->append(mf::STRING, cmd::Refresh, QStringLiteral("&Refresh"));
    view->append(mf::STRING, cmd::Search, QStringLiteral("&Search"));
    view->appendSeparator();
    view->append(mf::POPUP, cmd::SubMenu, QStringLiteral("Te&xt Size"),
        popup({ { 50, "Lar&gest" }, { 49, "&Larger" }, { 48, "&Medium" }, { 47, "&Smaller" },
            { 46, "Sm&allest" } }));
    menu->append(mf::POPUP, cmd::SubMenu, QStringLiteral("&View"), std::move(view));
    menu->appendSeparator();
    menu->append(mf::POPUP, cmd::SubMenu, QStringLiteral("&Edit"),
        popup({ { cmd::SelectAll, "Select &All" }, { -1, nullptr },
            { cmd::Find, "F&ind (on this Page)..." } }));
    menu->appendSeparator();
    menu->append(mf::STRING, cmd::ViewSource, QStringLiteral("View &Source"));
    menu->appendSeparator();
    menu->append(mf::STRING, cmd::PageInfo, QStringLiteral("Page &Info..."));
    menu->appendSeparator();
    menu->append(mf::STRING, cmd::DiscoverFeed, QStringLiteral("&Discover Feed..."));
    if (!m_refresh)
        menu->setFlags(cmd::Refresh, mf::GRAYED, mf::GRAYED);
    if (!m_back)
        menu->setFlags(cmd::Back, mf::GRAYED, mf::GRAYED);
    if (!m_forward)
        menu->setFlags(cmd::Forward, mf::GRAYED, mf::GRAYED);
    menu->setFlags(
        pf::u32(cmd::Smallest + m_textSize), mf::CHECKED | mf::RADIOCHECK, mf::CHECKED | mf::RADIOCHECK);
    return menu;
}

int CPV_WEBBrowser::Paint(QPainter *, const QRect &)
{
    if (!m_view)
        return 0;
    m_view->update();
    return 1;
}

bool CPV_WEBBrowser::QueryCommandState(int id, int *enabled, int *checked)
{
    int e = 1, c = 0;
    bool answered = true;
    switch (id) {
    case cmd::Back:
        e = m_back;
        break;
    case cmd::Forward:
        e = m_forward;
        break;
    case cmd::Refresh:
        e = m_refresh;
        break;
    case cmd::TextSize:
        e = m_textSizeAvailable;
        break;
    case cmd::Stop:
    case cmd::Home:
    case cmd::Search:
    case cmd::Favorites:
    case cmd::Print:
    case cmd::PageInfo:
    case cmd::InternetOptions:
    case cmd::SaveAs:
    case cmd::PageSetup:
    case cmd::PrintPreview:
    case cmd::Properties:
    case cmd::AddFavorite:
    case cmd::OrganizeFavorites:
    case cmd::Find:
    case cmd::ViewSource:
    case cmd::SelectAll:
        break;
    case cmd::MailPage:
    case cmd::MailLink:
    case cmd::DiscoverFeed:
        e = !isBlank(locationUrl());
        break;
    default:
        if (id >= cmd::Smallest && id <= cmd::Largest) {
            c = m_textSize == id - cmd::Smallest ? 2 : 0;
            break;
        }
        if (isEditCommand(id)) {
            e = m_view && m_view->browser()->canEdit(editActionOf(id));
            break;
        }
        answered = false;
        e = 1;
        break;
    }
    if (enabled)
        *enabled = e;
    if (checked)
        *checked = c;
    return answered;
}

std::unique_ptr<pf::ui::Menu> CPV_WEBBrowser::GetExtraMenu(int kind)
{
    if (kind != kMenuEncoding || !m_view)
        return nullptr;
    const QList<pf::web::EncodingItem> items = m_view->GetEncodingMenu();
    auto menu = std::make_unique<pf::ui::Menu>();
    for (const pf::web::EncodingItem &item : items) {
        menu->append(pf::ui::mf::STRING, pf::u32(item.id), QString::fromUtf8(item.label));
        if (item.id == pf::web::kEncodingAutoSelect)
            menu->appendSeparator();
    }
    m_encodingIds.clear();
    int counter = -1;
    vrview::NumberMenuCommands(menu.get(), &m_encodingIds, &counter);
    return menu;
}

bool CPV_WEBBrowser::QueryMenuItemState(int kind, int index, int *enabled, int *checked)
{
    if (kind != kMenuEncoding || index < 1 || index > int(m_encodingIds.size()) || !m_view)
        return false;
    unsigned state = 0;
    if (!m_view->LookupMenuState(int(m_encodingIds[size_t(index - 1)]), &state))
        return false;
    if (enabled)
        *enabled = 1;
    if (checked)
        *checked = (state & 0x8) ? 1 : 0;
    return true;
}

void CPV_WEBBrowser::Deactivate()
{
    if (!m_view)
        return;
    m_view->hide();
    if (!m_current.isEmpty()) {
        m_current = QStringLiteral("about:blank");
        m_view->browser()->navigate(QUrl(m_current));
    }
    if (frame())
        frame()->Invalidate();
}

int CPV_WEBBrowser::SetHomePage(const QString &text)
{
    m_home = text;
    return 1;
}

void CPV_WEBBrowser::Move(int x, int y, int width, int height, bool)
{
    if (!m_view || !m_created)
        return;
    m_view->setGeometry(x, y, width, height);
    if (IWebViewHost *host = m_view->host())
        host->Notify(kNoticeMoved, m_view->browser(),
            QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(width).arg(height), m_view, 0);
}

void CPV_WEBBrowser::ExecCommand(int id)
{
    switch (id) {
    case cmd::Back:
        if (m_back)
            GoBack();
        return;
    case cmd::Forward:
        if (m_forward)
            GoForward();
        return;
    case cmd::Stop:
        m_navigating = false;
        m_events.onProgress(0, 0);
        StopLoading(false);
        return;
    case cmd::Refresh:
        if (m_view)
            m_view->browser()->reload(3);
        return;
    case cmd::Home:
        m_commands.goHome();
        return;
    case cmd::Search:
        if (m_view) {
            // The host's search page; the browser windows' when it has none.
            const QString page = owner() ? owner()->HostWebPage(true) : QString();
            if (page.isEmpty())
                m_view->OnAppCommand(5);
            else
                m_view->Navigate2(page);
        }
        return;
    case cmd::TextSize:
        m_commands.runTextSizeMenu();
        return;
    case cmd::InternetOptions:
        vrview::ShowInternetOptions();
        return;
    case cmd::PageInfo:
        if (m_view && owner()) {
            PageInformationRecord record;
            record.parent = frame() ? frame()->Widget() : nullptr;
            owner()->ExecWebCommand(web_command::PageInformation, reinterpret_cast<qintptr>(&record));
        }
        return;
    default:
        break;
    }
    if (!m_view)
        return;
    pf::web::WebView *b = m_view->browser();
    if (isEditCommand(id)) {
        b->edit(editActionOf(id));
        return;
    }
    if (id >= cmd::Smallest && id <= cmd::Largest) {
        if (!m_textSizeAvailable)
            return;
        m_textSize = id - cmd::Smallest;
        b->setTextSize(m_textSize);
        return;
    }
    switch (id) {
    case cmd::SelectAll:
        b->edit(pf::web::EditAction::SelectAll);
        break;
    case cmd::ViewSource:
        b->navigate(QUrl(QStringLiteral("view-source:") + b->location().toString()));
        break;
    case cmd::Print:
        m_view->PrintPage(CVelunorHTMLView::PrintKind::Print, m_view);
        break;
    case cmd::PageSetup:
        m_view->PrintPage(CVelunorHTMLView::PrintKind::PageSetup, m_view);
        break;
    case cmd::PrintPreview:
        m_view->PrintPage(CVelunorHTMLView::PrintKind::Preview, m_view);
        break;
    case cmd::Properties:
        // The document's properties are its page information, from the
        // General page.
        CVV_DlgPgInfo::ShowPageInfo(
            b, owner() ? owner()->HostPrompts() : nullptr, m_view, true, CVV_DlgPgInfo::GeneralPage);
        break;
    case cmd::MailPage:
        m_commands.mailPage();
        break;
    case cmd::MailLink:
        if (!isBlank(locationUrl()))
            m_commands.sendMail(locationName(), QStringLiteral("\n%1\n").arg(locationUrl()), QString());
        break;
    case cmd::SaveAs: {
        const QString name
            = browserrules::FileTitle(locationName(), QStringLiteral("_")) + QStringLiteral(".htm");
        const QString path = pf::ui::saveFileName(
            m_view, QString(), name, QStringLiteral("Web Page, HTML only (*.htm *.html)"));
        if (!path.isEmpty() && !SaveWithBaseHref(path))
            pf::ui::messageBox(m_view, QStringLiteral("The page could not be saved as\n%1").arg(path),
                QString(), pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        break;
    }
    case cmd::Find: {
        QInputDialog ask(m_view);
        ask.setWindowTitle(QStringLiteral("Find"));
        ask.setLabelText(QStringLiteral("Find what:"));
        const bool ok = pf::ui::execModal(&ask) == QDialog::Accepted;
        const QString text = ask.textValue();
        if (ok && !text.isEmpty())
            b->findText(text);
        break;
    }
    case cmd::AddFavorite:
        m_commands.addFavorite();
        break;
    case cmd::OrganizeFavorites:
        vrview::OrganizeFavorites();
        break;
    case cmd::DiscoverFeed:
        m_commands.discoverFeed();
        break;
    default:
        break;
    }
}

// The page's links, one a line, handed to the links library's feed
// discovery (the root's command 40); failures end it without a message.
void CPV_WebPageCommands::discoverFeed()
{
    constexpr pf::u32 kDiscoverFeeds = 40;
    if (!m_viewer.owner())
        return;
    char *text = nullptr;
    if (pf::failed(m_viewer.owner()->GetLinkAddresses('\n', &text, 0)) || !text)
        return;
    pf::ComPtr<ILinkItemAccess> links;
    if (pf::succeeded(pf::com::ClassRegistry::instance().createInstance(
            pf::shell::CLSID_LinksRoot, IID_ILinkItemAccess, links))
        && links)
        links->DoCommand(kDiscoverFeeds, nullptr, pf::i64(reinterpret_cast<std::intptr_t>(text)));
    pf::shell::shellFree(text);
}

void CPV_WebPageCommands::mailPage()
{
    const QString url = m_viewer.locationUrl();
    if (isBlank(url) || !m_viewer.m_view)
        return;
    // A local page goes as it is; any other is saved first.
    QString attachment = m_viewer.m_current;
    if (attachment.isEmpty() || !QFileInfo(attachment).isFile()) {
        QString folder = pf::shell::specialFolderPath(pf::shell::csidl::INTERNET_CACHE, true);
        if (folder.isEmpty())
            folder = vrview::GetTempFolder();
        attachment = browserrules::MailPagePath(folder, m_viewer.locationName(), QStringLiteral("_"));
        QFile::remove(attachment);
        if (!m_viewer.SaveWithBaseHref(attachment))
            return;
    }
    sendMail(m_viewer.locationName(), QString(), attachment);
}

void CPV_WebPageCommands::sendMail(const QString &subject, const QString &note, const QString &attachment)
{
    QPointer<CPV_WebView> view = m_viewer.m_view;
    pf::shell::sendMailAsync({ subject, note, attachment }, [view] {
        pf::ui::messageBox(view, pf::loadString(IDS_MAIL_FAILED), pf::loadString(IDS_MAIL_FAILED_TITLE),
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
    });
}

bool CPV_WEBBrowser::opensLinksInNewWindows() const
{
    return owner() && (owner()->webOptions().uiFlags & web_options::kUiOpenNewWindow);
}

void CPV_WEBBrowser::applyHostUi()
{
    if (!m_view)
        return;
    const pf::u32 flags = owner() ? owner()->webOptions().uiFlags : 0;
    std::uint32_t look = 0;
    if (flags & web_options::kUiDialog)
        look |= pf::web::UiNoSelection;
    if (flags & web_options::kUiNoScroll)
        look |= pf::web::UiNoScrollBars;
    m_view->browser()->setHostUi(look);
}

void CPV_WebPageCommands::pageContextMenu(const QPoint &at)
{
    // The option read when the menu is asked for: off shows no menu at all.
    if (!m_viewer.m_view
        || (m_viewer.owner() && m_viewer.owner()->webOptions().values[web_options::ContextMenu] == 0))
        return;
    const std::unique_ptr<pf::ui::Menu> menu = m_viewer.GetMenu();
    const pf::u32 chosen = pf::ui::trackPopupMenu(*menu,
        pf::ui::tpm::RETURNCMD | pf::ui::tpm::NONOTIFY | pf::ui::tpm::RIGHTBUTTON, at.x(), at.y(),
        m_viewer.m_view);
    if (chosen != 0 && chosen != pf::u32(cmd::SubMenu))
        m_viewer.ExecCommand(int(chosen));
}

void CPV_WebPageCommands::addFavorite()
{
    const QString url = m_viewer.locationUrl();
    if (isBlank(url))
        return;
    QString title = m_viewer.locationName().replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
    if (title.isEmpty())
        title = url;
    title.replace(QLatin1Char(':'), QLatin1Char('_'));
    const QString folder = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
    // A taken name gets a number: no favourite is overwritten.
    const QString name = browserrules::FavoriteFileName(
        title, [&folder](const QString &n) { return QFileInfo::exists(folder + QLatin1Char('/') + n); });
    if (folder.isEmpty() || name.isEmpty())
        return;
    pf::fs::replaceFile(folder + QLatin1Char('/') + name, browserrules::InternetShortcutText(url));
}

namespace {

// The recording session the page reports to, when one is attached.
pf::ComPtr<IRecorderSession> attachedSession(CPV_WebView *view)
{
    return view ? pf::queryInterface<IRecorderSession>(view->host(), IID_IRecorderSession)
                : pf::ComPtr<IRecorderSession>();
}

} // namespace

void CPV_WebPageCommands::goHome()
{
    if (!m_viewer.m_home.isEmpty()) {
        if (m_viewer.locationUrl() != m_viewer.m_home) {
            int error = 0;
            m_viewer.ShowFile(m_viewer.m_home, &error);
        }
        return;
    }
    // A page that plays a recording goes home by playing it from the start.
    int state = 0;
    if (pf::ComPtr<IRecorderSession> session = attachedSession(m_viewer.m_view);
        session && pf::succeeded(session->GetState(&state)) && !(state & recorder_state::Recording)) {
        session->Play(m_viewer.m_view, 1);
        return;
    }
    if (m_viewer.m_view && m_viewer.locationUrl() != vrview::GetStartPage())
        m_viewer.m_view->OnAppCommand(7);
}

void CPV_WebPageCommands::runTextSizeMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    static const char *const names[] = { "Sm&allest", "&Smaller", "&Medium", "&Larger", "Lar&gest" };
    for (int i = 4; i >= 0; --i)
        menu->append(pf::ui::mf::STRING, pf::u32(cmd::Smallest + i), QString::fromUtf8(names[i]));
    menu->setFlags(pf::u32(cmd::Smallest + m_viewer.m_textSize), pf::ui::mf::CHECKED | pf::ui::mf::RADIOCHECK,
        pf::ui::mf::CHECKED | pf::ui::mf::RADIOCHECK);
    PreviewerRect r;
    if (IPreviewerSite *s = m_viewer.site())
        s->GetToolbarButtonRect(kButtonTextSize, &r);
    QWidget *ownerWindow = m_viewer.frame() ? m_viewer.frame()->Widget() : nullptr;
    const pf::u32 chosen = pf::ui::trackPopupMenu(
        *menu, pf::ui::tpm::RETURNCMD | pf::ui::tpm::NONOTIFY, r.left, r.bottom, ownerWindow);
    if (chosen != 0)
        m_viewer.ExecCommand(int(chosen));
}

void CPV_WEBBrowser::Serialize(CStateArchive &ar)
{
    std::array<pf::u32, 12> block = owner() ? owner()->webOptions().values : web_options::WebOptions().values;
    if (ar.IsStoring()) {
        ar << m_reserved;
        block[0] = web_options::kWholeBlock;
        const QByteArray bytes = web_options::encode(block);
        ar.Write(bytes.constData(), bytes.size());
        return;
    }
    pf::u32 reserved = 0;
    ar >> reserved;
    QByteArray bytes(web_options::kBlockSize, '\0');
    if (!ar.Read(bytes.data(), bytes.size()) || !web_options::decode(bytes, &block))
        return;
    m_reserved = reserved;
    block[0] = web_options::kWholeBlock;
    if (owner())
        owner()->SetWebOptions(block.data());
}

void CPV_WEBBrowser::LoadOldState(CStateArchive &ar)
{
    std::array<pf::u32, 12> block {};
    QByteArray bytes(web_options::kBlockSize, '\0');
    if (!ar.Read(bytes.data(), bytes.size()) || !web_options::decode(bytes, &block))
        return;
    if (owner())
        owner()->SetWebOptions(block.data());
}

void CPV_WEBBrowser::ContextMenu(QWidget *, int, int) { }

void CPV_WEBBrowser::Destroy()
{
    if (!m_created)
        return;
    if (m_view) {
        StopLoading(true);
        m_view->viewerGone();
        delete m_view.data();
    }
    m_created = false;
}

bool CPV_WEBBrowser::Close()
{
    if (!m_created)
        return false;
    if (!m_closing && m_view)
        m_view->browser()->stop();
    m_closing = true;
    if (!m_view)
        return false;
    m_view->hide();
    return true;
}

void CPV_WEBBrowser::ShowViewerWindow(int showCommand)
{
    if (m_view)
        m_view->setVisible(showCommand != 0);
}

// --- status bar -------------------------------------------------------------

CPV_WebStatusPanes::CPV_WebStatusPanes(CPV_WEBBrowser &viewer)
    : m_viewer(viewer)
{
    m_busy.setInterval(kBusyIntervalMs);
    QObject::connect(&m_busy, &QTimer::timeout, [this]() { busyTick(); });
}

CPV_WebStatusPanes::~CPV_WebStatusPanes()
{
    delete m_progress.data();
}

void CPV_WebStatusPanes::makeProgressBar(QWidget *view)
{
    m_progress = new QProgressBar(view);
    m_progress->setObjectName(QStringLiteral("WebViewerProgress"));
    m_progress->setRange(0, 100);
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->setGeometry(0, 0, 100, 5);
    m_progress->hide();
}

void CPV_WebStatusPanes::setBusy(bool on)
{
    if (on && !m_busy.isActive()) {
        m_busy.start();
    } else if (!on) {
        m_busy.stop();
        m_frameIndex = -1;
    }
}

void CPV_WebStatusPanes::busyTick()
{
    IPreviewerStatusBar *bar = m_viewer.isCurrent() ? m_viewer.statusBar() : nullptr;
    if (!bar)
        return;
    if (m_frameIndex < 0 || m_frameIndex >= kBusyFrames)
        m_frameIndex = 0;
    bar->SetIcon(0, QStringLiteral("busy:%1").arg(m_frameIndex));
    m_frameIndex = (m_frameIndex + 1) % kBusyFrames;
}

void CPV_WebStatusPanes::placeProgressBar(bool inBar)
{
    m_progressInBar = inBar;
    if (!m_progress)
        return;
    IPreviewerStatusBar *bar = m_viewer.statusBar();
    if (inBar && bar) {
        bar->SetPartWidget(1, m_progress);
        m_progress->show();
    } else {
        if (bar)
            bar->SetPartWidget(1, nullptr);
        m_progress->hide();
        if (m_viewer.m_view)
            m_progress->setParent(m_viewer.m_view);
    }
}

void CPV_WebStatusPanes::layout()
{
    IPreviewerStatusBar *bar = m_viewer.isCurrent() ? m_viewer.statusBar() : nullptr;
    if (!bar)
        return;
    bar->SetSimple(false);
    const int width = m_viewer.frame() && m_viewer.frame()->Widget()
        ? m_viewer.frame()->Widget()->window()->width()
        : 640;
    const QList<int> edges = browserrules::StatusPaneEdges(width, m_progressInBar);
    // The panes move when the progress comes or goes: no icon stays behind.
    if (m_partCount != int(edges.size()))
        for (int i = 1; i <= 4; ++i)
            bar->SetIcon(i, QString());
    bar->SetParts(std::vector<int>(edges.begin(), edges.end()));
    m_partCount = int(edges.size());
    const int padlockPart = m_progressInBar ? 2 : 1;
    // The padlock and the spare pane hold no text (the zone's may be left there).
    bar->SetText(padlockPart, QString());
    bar->SetText(padlockPart + 1, QString());
    const int zonePart = m_partCount - 1;
    m_texts = QStringList(m_partCount, QString());
    m_texts[0] = m_viewer.m_statusText;
    bar->SetText(0, m_viewer.m_statusText);
    bar->SetIcon(0,
        m_busy.isActive() ? QStringLiteral("busy:%1").arg(std::max(0, m_frameIndex))
                          : QStringLiteral("page"));
    const QString location = m_viewer.m_view ? m_viewer.m_view->browser()->location().toString() : QString();
    m_padlock = web_rules::ShowsPadlock(location);
    bar->SetIcon(padlockPart, m_padlock ? QStringLiteral("padlock") : QString());
    const int zone = location.isEmpty() ? -1 : pf::net::urlZone(location);
    const QString zoneText = pf::loadString(web_rules::ZoneStringId(zone));
    m_texts[zonePart] = zoneText;
    bar->SetText(zonePart, zoneText);
    bar->SetIcon(zonePart, QStringLiteral("zone:%1").arg(zone));
    if (m_progressInBar && m_progress)
        placeProgressBar(true);
}

void CPV_WebStatusPanes::release()
{
    IPreviewerStatusBar *bar = m_viewer.statusBar();
    if (m_progressInBar)
        placeProgressBar(false);
    if (!bar)
        return;
    bar->SetParts({ -1 });
    bar->SetIcon(0, QString());
    bar->SetText(0, QString());
}

void CPV_WEBBrowser::SetupStatusBar()
{
    m_panes.layout();
}

void CPV_WEBBrowser::ReleaseStatusBar()
{
    m_panes.release();
}

// --- page events --------------------------------------------------------------

void CPV_WebPageEvents::toolbarState(int command, bool enabled)
{
    IPreviewerSite *s = m_viewer.site();
    if (!s || !m_viewer.owner() || !m_viewer.owner()->notifiesSite())
        return;
    qintptr result = 0;
    s->SendToolbarMessage(kEnableButton, quintptr(command), enabled ? 1 : 0, &result);
}

bool CPV_WebPageEvents::popupAllowed(int check, const QString &a, const QString &b)
{
    IPreviewerSite *s = m_viewer.site();
    if (!s)
        return true;
    void *p = nullptr;
    if (pf::failed(s->QueryInterface(IID_IPopupBlocker, &p)) || !p)
        return true;
    auto blocker = pf::ComPtr<IPopupBlocker>::adopt(static_cast<IPopupBlocker *>(p));
    int allowed = 1;
    if (check == 0) {
        // The preview's page shows no bars of its own.
        allowed = blocker->CheckBars(a, b, true, true);
        if (allowed)
            allowed = blocker->CheckUrl(a, b);
    } else if (check == 1) {
        allowed = blocker->CheckTitle(a, b);
    } else {
        allowed = blocker->CheckUrl(a, b);
    }
    if (allowed)
        return true;
    m_viewer.m_closing = true;
    return s->OnViewerEvent(m_viewer.owner(), kEventWindowGone, nullptr, 0, 0) != 0;
}

bool CPV_WebPageEvents::onBeforeNavigate(const QUrl &url)
{
    if (m_viewer.m_closing)
        return true;
    if (m_viewer.m_popupCheck) {
        if (m_viewer.m_view->GetHostFlags() & 0x3)
            m_viewer.m_popupCheck = false;
        else if (!popupAllowed(0, m_viewer.locationName(), url.toString()))
            return true;
    }
    m_viewer.m_navigating = true;
    m_viewer.m_panes.setBusy(true);
    m_viewer.m_panes.layout();
    if (m_viewer.isCurrent()) {
        if (IPreviewerSite *s = m_viewer.site())
            s->OnViewerEvent(m_viewer.owner(), kEventBeforeNavigate, nullptr, 0, 0);
    }
    return true;
}

void CPV_WebPageEvents::onNavigateComplete(const QUrl &url)
{
    if (m_viewer.m_closing || !m_viewer.m_view)
        return;
    const QString address = addressOf(url);
    if (m_viewer.m_firstIsHome && m_viewer.m_home.isEmpty() && !address.isEmpty()) {
        m_viewer.m_home = address;
        m_viewer.m_firstIsHome = false;
    }
    m_viewer.m_navigating = false;
    if (m_viewer.owner())
        m_viewer.owner()->setCurrentAddress(isBlank(address) ? QString() : address);
    m_viewer.m_current = isBlank(address) ? m_viewer.m_current : address;
    if (m_viewer.isCurrent()) {
        if (IPreviewerSite *s = m_viewer.site())
            s->SetAddress(m_viewer.owner(), address.toUtf8().constData());
    }
    toolbarState(kButtonTextSize, m_viewer.m_textSizeAvailable);
    toolbarState(kButtonRefresh, m_viewer.m_refresh);
    m_viewer.m_view->setWindowTitle(isBlank(address) ? QString() : address);
    m_viewer.m_navCompleted = true;
    if (IWebViewHost *host = m_viewer.m_view->host())
        host->Notify(kNoticeNavigateComplete, m_viewer.m_view->browser(), address, nullptr, 0);
}

void CPV_WebPageEvents::takeSnapshot()
{
    QPointer<CPV_WebView> view = m_viewer.m_view;
    m_viewer.m_view->browser()->snapshot(pf::web::SnapLinks, [this, view](const QByteArray &json) {
        if (!view)
            return;
        pf::web::PageSnapshot snapshot;
        if (!pf::web::readSnapshot(json, &snapshot))
            return;
        m_viewer.m_contentType = snapshot.contentType;
        m_viewer.m_links.clear();
        for (const pf::web::SnapshotLink &link : snapshot.links)
            m_viewer.m_links.append(unescapeSpaces(link.href));
        // Text sizes apply only to HTML documents.
        m_viewer.m_textSizeAvailable = web_rules::TakesTextSize(m_viewer.m_contentType);
        if (m_viewer.m_textSizeAvailable && m_viewer.m_view->hasUserAction())
            m_viewer.m_view->browser()->setTextSize(m_viewer.m_textSize);
    });
}

void CPV_WebPageEvents::restoreFrames()
{
    if (!m_viewer.owner())
        return;
    const QStringList wanted = m_viewer.owner()->takeFrameLines();
    const QStringList have = m_viewer.frameAddresses();
    if (wanted.isEmpty() || wanted.size() != have.size())
        return;
    // Only frames of the page's own origin can be sent elsewhere; the
    // engine gives no handle on another site's frame.
    const QString page = m_viewer.locationUrl();
    QStringList script;
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted[i].compare(have[i], Qt::CaseInsensitive) == 0
            || !browserrules::SameOrigin(wanted[i], page))
            continue;
        script.append(QStringLiteral("try{var f=window.frames[%1];if(f)f.location.href=%2;}catch(e){}")
                          .arg(i)
                          .arg(jsString(wanted[i])));
    }
    if (!script.isEmpty())
        m_viewer.m_view->browser()->navigate(QUrl(QStringLiteral("javascript:") + script.join(QString())));
}

void CPV_WebPageEvents::onDocumentComplete(const QUrl &url, bool mainFrame)
{
    if (m_viewer.m_closing || !m_viewer.m_view)
        return;
    m_viewer.m_panes.setBusy(false);
    const QString completed = unescapeSpaces(url.toString());
    if (m_viewer.owner() && m_viewer.owner()->notifiesSite() && m_viewer.isCurrent()) {
        if (IPreviewerSite *s = m_viewer.site())
            s->AddressCompleted(m_viewer.owner(), completed.toUtf8().constData());
    }
    onProgress(0, 0);
    restoreFrames();
    const QString location = m_viewer.locationUrl();
    if (location.compare(m_viewer.m_lastShown, Qt::CaseInsensitive) != 0)
        m_viewer.m_lastShown = location;
    takeSnapshot();
    m_viewer.m_view->baseDocumentComplete(url, mainFrame);
    if (m_viewer.isCurrent()) {
        if (IPreviewerSite *s = m_viewer.site())
            s->OnViewerEvent(
                m_viewer.owner(), kEventDocumentComplete, url.toString().toUtf8().constData(), 0, 0);
    }
    m_viewer.m_popupCheck = false;
    if (!isBlank(location))
        m_viewer.SetZoom(0);
}

void CPV_WebPageEvents::onDownloadBegin()
{
    if (m_viewer.m_closing)
        return;
    m_viewer.m_panes.setBusy(true);
    m_viewer.m_percent = 0;
    m_viewer.m_refresh = true;
    toolbarState(kButtonRefresh, true);
}

void CPV_WebPageEvents::onDownloadComplete()
{
    if (!m_viewer.m_view)
        return;
    if (m_viewer.m_closing) {
        // Stopped to be closed: nothing is shown any more, but the load is
        // over, so the previewer is no longer busy and may go.
        m_viewer.m_percent = 100;
        return;
    }
    if (m_viewer.m_popupCheck && !popupAllowed(2, m_viewer.locationName(), m_viewer.locationUrl()))
        return;
    const QString location = unescapeSpaces(addressOf(m_viewer.m_view->browser()->location()));
    m_viewer.m_refresh = !QFileInfo(location).isFile();
    if (m_viewer.owner() && m_viewer.owner()->notifiesSite()) {
        if (!m_viewer.m_navigating && m_viewer.isCurrent()) {
            if (IPreviewerSite *s = m_viewer.site()) {
                s->SetAddress(m_viewer.owner(), location.toUtf8().constData());
                s->AddressCompleted(m_viewer.owner(), location.toUtf8().constData());
            }
        }
        toolbarState(kButtonRefresh, m_viewer.m_refresh);
        toolbarState(kButtonHome, location != m_viewer.m_home);
        m_viewer.m_textSizeAvailable = web_rules::TextSizeByExtension(location);
        toolbarState(kButtonTextSize, m_viewer.m_textSizeAvailable);
    }
    m_viewer.m_percent = 100;
    onProgress(0, 0);
    if (location.compare(m_viewer.m_lastShown, Qt::CaseInsensitive) != 0)
        m_viewer.m_lastShown = location;
}

void CPV_WebPageEvents::onProgress(int progress, int maximum)
{
    if (m_viewer.m_closing)
        return;
    if (!m_viewer.isCurrent()) {
        if (m_viewer.m_panes.m_progressInBar)
            m_viewer.m_panes.placeProgressBar(false);
        return;
    }
    if (m_viewer.statusBar()) {
        if (progress == 0 && maximum == 0) {
            if (m_viewer.m_panes.m_progressInBar)
                m_viewer.m_panes.placeProgressBar(false);
            m_viewer.m_panes.setBusy(false);
            m_viewer.m_panes.layout();
            pageReadyIfComplete();
            return;
        }
        if (!m_viewer.m_panes.m_progressInBar && m_viewer.m_panes.m_progress) {
            m_viewer.m_panes.m_progressInBar = true;
            m_viewer.m_panes.layout();
        }
    } else if (progress == 0 && maximum == 0) {
        m_viewer.m_panes.m_progressInBar = false;
        pageReadyIfComplete();
        return;
    }
    const int percent = maximum != 0 && progress != -1 ? browserrules::ProgressPercent(progress, maximum) : 0;
    if (percent != m_viewer.m_percent) {
        m_viewer.m_percent = percent;
        if (m_viewer.m_panes.m_progress)
            m_viewer.m_panes.m_progress->setValue(percent);
        if (IPreviewerSite *s = m_viewer.site())
            s->OnViewerEvent(m_viewer.owner(), kEventProgress, QByteArray::number(percent).constData(), 0, 0);
    }
    pageReadyIfComplete();
}

// The engine's last progress comes before the load finishes; the (0, 0)
// sent at document complete is the first progress of the complete page.
void CPV_WebPageEvents::pageReadyIfComplete()
{
    if (m_viewer.m_navCompleted && m_viewer.readyState() == 4) {
        m_viewer.m_navCompleted = false;
        if (m_viewer.owner())
            m_viewer.owner()->PageReady(m_viewer.locationUrl());
    }
}

void CPV_WebPageEvents::onTitle(const QString &title)
{
    if (m_viewer.m_closing)
        return;
    m_viewer.m_title = title;
    if (m_viewer.m_popupCheck && !popupAllowed(1, title, m_viewer.locationUrl()))
        return;
    if (m_viewer.isCurrent()) {
        if (IPreviewerSite *s = m_viewer.site())
            s->SetTitle(m_viewer.owner(), title.toUtf8().constData());
    }
}

void CPV_WebPageEvents::onStatusText(const QString &text)
{
    if (m_viewer.m_closing)
        return;
    if (text != m_viewer.m_statusText) {
        m_viewer.m_statusText = text;
        m_viewer.m_panes.layout();
    }
    if (IPreviewerSite *s = m_viewer.site())
        s->StatusTextChanged(m_viewer.owner());
}

void CPV_WebPageEvents::onCommandState(int command, bool enable)
{
    if (m_viewer.m_closing)
        return;
    if (command == 1) {
        m_viewer.m_forward = enable;
        toolbarState(kButtonForward, enable);
    } else if (command == 2) {
        m_viewer.m_back = enable;
        toolbarState(kButtonBack, enable);
    }
}

pf::web::WebView *CPV_WebPageEvents::onNewWindow(const pf::web::NewWindowRequest &request)
{
    IPreviewerSite *s = m_viewer.site();
    if (!s || !m_viewer.m_view)
        return nullptr;
    m_viewer.m_view->setEnabled(false);
    web_rules::NewWindowInput in;
    in.closing = m_viewer.m_closing;
    in.forcedUser = m_viewer.m_view->hasScriptRequest() && request.userInitiated;
    in.userInput = m_viewer.m_view->hasUserAction();
    in.inputAgeMs = m_viewer.m_view->userActionAgeMs();
    in.shiftDown = m_viewer.m_view->shiftAtAction();
    in.readyState = m_viewer.readyState();
    in.recordingOrPlaying = (m_viewer.m_view->GetHostFlags() & 0x3) != 0;
    m_viewer.m_view->ClearActionMarks();
    pf::u32 kind = pf::u32(web_rules::NewWindowKind(in));
    pf::ComPtr<pf::IUnknown> object;
    const pf::HResult r = s->OpenNewWindow(m_viewer.owner(), object.put(), &kind);
    pf::web::WebView *page = nullptr;
    if (r >= 0 && object) {
        // The host's new window is a previewer: its web viewer takes the page.
        void *p = nullptr;
        if (pf::succeeded(object->QueryInterface(IID_IPreviewerBrowser, &p)) && p) {
            auto browser = pf::ComPtr<IPreviewerBrowser>::adopt(static_cast<IPreviewerBrowser *>(p));
            browser->ExecWebCommand(web_command::ShowWebViewer, 0);
            browser->ExecWebCommand(web_command::PopupCheck, 1);
        }
        void *w = nullptr;
        if (pf::succeeded(object->QueryInterface(IID_IWebView, &w)) && w) {
            auto web = pf::ComPtr<IWebView>::adopt(static_cast<IWebView *>(w));
            web->GetBrowser(&page);
            if (page)
                page->setDownloadControl(web_rules::NewWindowDownloadControl(
                    m_viewer.owner() ? m_viewer.owner()->webOptions().downloadControl : 0x70u,
                    in.readyState));
            // The session follows a complete page into its new window and
            // hears of it; the page callback follows as long as the page stays.
            if (r == 0 && m_viewer.m_view && m_viewer.m_view->host() && in.readyState == 4
                && !m_viewer.m_closing) {
                web->SetHost(m_viewer.m_view->host());
                m_viewer.m_view->noticeNewWindow();
            }
            if (r == 0 && m_viewer.m_view && m_viewer.m_view->listener() && !m_viewer.m_closing)
                web->SetListener(m_viewer.m_view->listener());
        }
    }
    object.reset();
    if (m_viewer.m_view)
        m_viewer.m_view->setEnabled(true);
    return r == 0 ? page : nullptr;
}

void CPV_WebPageEvents::onViewDestroyed()
{
    m_viewer.m_closing = true;
    m_viewer.m_panes.m_busy.stop();
    m_viewer.m_view = nullptr;
    if (IPreviewerSite *s = m_viewer.site())
        s->OnViewerEvent(m_viewer.owner(), kEventWindowGone, nullptr, 0, 0);
}

// --- browser operations -----------------------------------------------------

bool CPV_WEBBrowser::SetZoom(int percent)
{
    IPreviewerSite *s = site();
    const QString location = locationUrl();
    if (!s || !m_view || isBlank(location))
        return false;
    if (percent == 0) {
        int keep = 0;
        if (pf::failed(s->GetZoom(&percent, &keep)))
            return false;
        if (keep && m_zoom > 0)
            percent = m_zoom;
    }
    const QString text = web_rules::ZoomText(percent);
    QPointer<CPV_WebView> view = m_view;
    m_zoom = percent;
    m_view->browser()->cssZoom([this, view, text, percent](const QString &now) {
        if (!view || now == text || (now.isEmpty() && percent == 100))
            return;
        view->browser()->setCssZoom(text, [this, view, percent](bool ok) {
            if (view && ok)
                m_zoom = percent;
        });
    });
    return true;
}

void CPV_WEBBrowser::GoBack()
{
    if (m_view)
        m_view->browser()->back();
}

void CPV_WEBBrowser::GoForward()
{
    if (m_view)
        m_view->browser()->forward();
}

void CPV_WEBBrowser::StopLoading(bool closing)
{
    if (!m_closing && m_view) {
        m_view->browser()->stop();
        m_closing = closing;
    }
    if (pf::ComPtr<IRecorderSession> session = attachedSession(m_view))
        session->StopPlayback(0);
}

void CPV_WEBBrowser::Refresh()
{
    if (m_view)
        m_view->browser()->reload(1);
}

bool CPV_WEBBrowser::SaveWithBaseHref(const QString &path)
{
    if (path.isEmpty() || !m_view)
        return false;
    // The page is written to a temporary beside the target and put in its
    // place only when complete, so a failed save leaves the old file.
    const QString url = m_view->browser()->location().toString();
    QPointer<CPV_WebView> view = m_view;
    bool done = false, ok = false;
    m_view->browser()->toHtml([&](const QString &html) {
        done = true;
        if (!view)
            return;
        ok = pf::fs::replaceFile(path, browserrules::BaseHrefLine(url) + html.toUtf8()) == 0;
    });
    // The engine answers later: wait for it here, as the caller expects the
    // file when the command returns.
    while (!done && view)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return ok && QFileInfo::exists(path);
}

int CPV_WEBBrowser::readyState() const
{
    return m_view ? m_view->browser()->readyState() : 0;
}

QString CPV_WEBBrowser::locationUrl() const
{
    return m_view ? unescapeSpaces(m_view->browser()->location().toString()) : QString();
}

QString CPV_WEBBrowser::locationName() const
{
    if (!m_view)
        return QString();
    const QString title = m_view->browser()->title();
    return title.isEmpty() ? locationUrl() : title;
}

QStringList CPV_WEBBrowser::frameAddresses() const
{
    QStringList out;
    if (!m_view)
        return out;
    for (const QString &a : m_view->browser()->frameAddresses())
        out.append(unescapeSpaces(a));
    return out;
}

QStringList CPV_WEBBrowser::historyTitles() const
{
    if (!m_view)
        return {};
    pf::web::WebView *b = m_view->browser();
    QStringList back = b->historyTitles(true);
    std::reverse(back.begin(), back.end());
    return back + QStringList { b->title() } + b->historyTitles(false);
}

int CPV_WEBBrowser::historyIndex() const
{
    return m_view ? int(m_view->browser()->historyTitles(true).size()) : -1;
}

bool CPV_WEBBrowser::GoHistory(int delta)
{
    if (!m_view)
        return false;
    if (IWebViewHost *host = m_view->host())
        host->Notify(kNoticeHistoryMove, m_view->browser(), QString::number(delta), nullptr, 0);
    return m_view->browser()->goRelative(delta);
}

void CPV_WEBBrowser::ApplyDownloadControl(bool refresh)
{
    if (!m_view || !owner())
        return;
    m_view->browser()->setDownloadControl(owner()->webOptions().downloadControl);
    applyHostUi();
    if (refresh)
        m_view->browser()->reload(1);
}

bool CPV_WEBBrowser::SetOverlayWindow(QWidget *window)
{
    if (m_overlay && m_overlay != window)
        delete m_overlay.data();
    m_overlay = window;
    if (window && m_view) {
        window->setParent(m_view);
        window->setGeometry(m_view->rect());
        window->show();
    }
    if (IPreviewerSite *s = site()) {
        s->SetAddress(owner(), locationUrl().toUtf8().constData());
        s->SetTitle(owner(), locationName().toUtf8().constData());
        s->SetAddress(owner(), locationUrl().toUtf8().constData());
    }
    return true;
}

void CPV_WEBBrowser::RunScriptAddress(const QString &script)
{
    if (m_view)
        m_view->browser()->navigate(QUrl(script));
}

pf::HResult CPV_WEBBrowser::QueryWebInterface(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (!m_view)
        return pf::E_NOINTERFACE;
    if (iid == IID_IWebView) {
        *out = static_cast<IWebView *>(m_view.data());
        m_view->AddRef();
        return pf::S_OK;
    }
    return pf::E_NOINTERFACE;
}
