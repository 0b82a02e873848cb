// Opening what the user typed or chose: the address bar's text, outside
// paths, user-tool links, files in the panel by the open-files policy; the
// help file, the tip of the day and the status bar switch.
//
// Addresses are POSIX: only an absolute path or a file: URL names a file or
// folder, nothing reads the current folder, and no slash is turned into a
// backslash. Files, mailto: and web addresses that leave the program go to
// the desktop's opener as one argument; a program is never run by us.

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPaths.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace {

constexpr int openFlagNoNewWindow = 4;

bool hasExtension(const QString &path, std::initializer_list<const char *> extensions)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const char *e : extensions)
        if (suffix.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isWebDocument(const QString &path)
{
    return hasExtension(path, { "url", "htm", "html", "mht" });
}

} // namespace

namespace desktopaddress {

// A program: the four extensions, an executable file, or a script or
// program by its MIME type (FAT sticks mark every file executable, so the
// bit alone does not decide for a document).
bool isProgram(const QString &path)
{
    if (hasExtension(path, { "exe", "com", "bat", "cmd" }))
        return true;
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path);
    for (const char *name : { "application/x-executable", "application/x-sharedlib",
             "application/x-shellscript", "application/x-pie-executable", "text/x-python", "text/x-python3",
             "application/x-perl", "application/x-ms-dos-executable", "application/x-desktop" })
        if (type.inherits(QLatin1String(name)))
            return true;
    const QFileInfo info(path);
    return info.isExecutable() && type.inherits(QStringLiteral("application/octet-stream"));
}

// The file as one file: URL for the desktop's opener.
QString openerTarget(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

} // namespace desktopaddress

void CZRO_DesktopManager::OpenAddress(const QString &given, int mode)
{
    IDesktopAddressEdit &edit = m_wiring.addressBar();
    struct OpeningFlag
    {
        explicit OpeningFlag(CZRO_DesktopManager &dm)
            : m_dm(dm)
            , m_outer(!dm.m_addressBar.m_openingAddress)
        {
            m_dm.addressBar().m_openingAddress = true;
        }
        ~OpeningFlag()
        {
            if (!m_outer)
                return;
            m_dm.addressBar().m_openingAddress = false;
            // The box dropped its icon on Enter: the place shown comes back
            // with its icon even when the address named the same place.
            if (m_reshow) {
                m_dm.addressBar().m_addressStale = true;
                m_dm.StartAddressBarTimer(m_dm.GetActivePanel());
            }
        }
        CZRO_DesktopManager &m_dm;
        const bool m_outer;
        bool m_reshow = false;
    } opening(*this);
    const QString text = !given.isNull() ? given.trimmed() : edit.addressText().trimmed();
    if (text.isEmpty())
        return;
    opening.m_reshow = true;
    CZR_PanelApp *panel = GetActivePanel();
    auto refuse = [&](int messageId, const QString &message) {
        // The refused text stays in the box to be mended.
        opening.m_reshow = false;
        prompts().error({ .text = message,
            .textId = messageId,
            .caption = pf::StringTable::text(IDS_ADDRESS_BAR_ERROR),
            .captionId = IDS_ADDRESS_BAR_ERROR });
        edit.selectAddress();
    };
    // A placeholder path: "%NAME%..." with the second "%" at the third
    // character or later.
    if (text.startsWith(QLatin1Char('%')) && text.indexOf(QLatin1Char('%'), 2) >= 2) {
        QString expanded;
        CZR_PathResolver *resolver = GetPathResolver();
        if (!resolver || resolver->ExpandPath(text, &expanded, 2048) != pf::S_OK || expanded.isEmpty()
            || !QFileInfo::exists(expanded)) {
            refuse(IDS_ADDRESS_BAD_PLACEHOLDER, pf::StringTable::text(IDS_ADDRESS_BAD_PLACEHOLDER));
            return;
        }
        if (panel)
            OpenAddress(expanded, 2);
        return;
    }
    if (text.startsWith(QLatin1String("\\\\"))) {
        // A Windows network path names nothing here.
        refuse(IDS_CANNOT_FIND_ITEM,
            pf::StringTable::text(IDS_CANNOT_FIND_ITEM).replace(QLatin1String("%s"), text));
        return;
    }
    const QString path = panelpaths::normalFolder(text);
    const QFileInfo info(path);
    if (!path.isEmpty() && info.exists()) {
        if (info.isDir() || m_managers.content().shell->IsArchiveFile(path)) {
            if (panel)
                panel->LocateFolder(
                    path, m_panelSide.commandHost()->searchOptions(), CZR_PanelApp::browseDefault);
            return;
        }
        if (!OpenFileInPanel(path, 2))
            m_wiring.opener().openWithDesktop(desktopaddress::openerTarget(path));
        return;
    }
    if (!path.isEmpty()) {
        // An absolute path that does not exist.
        refuse(IDS_CANNOT_FIND_ITEM,
            pf::StringTable::text(IDS_CANNOT_FIND_ITEM).replace(QLatin1String("%s"), text));
        return;
    }
    // The folder shown, or one of its folders, by its display name (the
    // shell's Internet folder stands for the engine's web item).
    if (panel && panel->activeView() && panel->activeView()->BrowseToNamedItem(text))
        return;
    if (edit.addressTyped()) {
        if (m_managers.m_urlHistory)
            m_managers.m_urlHistory->AddUrl(text);
        edit.clearAddressTyped();
    }
    if (panel)
        panel->OpenLink(text, GetPanelOpenFlags() & ~openFlagNoNewWindow, mode, -1);
}

bool CZRO_DesktopManager::OpenFileInPanel(const QString &path, int mode)
{
    CZR_PanelApp *panel = GetActivePanel();
    if (path.isEmpty() || !QFileInfo::exists(path) || !panel)
        return false;
    if (desktopaddress::isProgram(path))
        return false;
    switch (m_values.openFilesPolicy) {
    case 1:
        return isWebDocument(path) && panel->OpenLink(path, GetPanelOpenFlags(), mode, -1);
    case 2:
        panel->OpenLink(path, GetPanelOpenFlags(), mode, -1);
        return true;
    case 3:
        return previewer_ops::CanShowFile(panel->preview().ownPreviewer(), path)
            && panel->OpenLink(path, GetPanelOpenFlags(), mode, -1);
    default:
        return false;
    }
}

void CZRO_DesktopManager::OpenExternalPath(const QString &path)
{
    CPageOptions *options = GetPageOptions();
    CZR_PanelApp *panel = GetActivePanel();
    if (options && options->newPageFromShortcut && panel
        && panel->Navigate(CZR_Panel::NavigateAddress, path, 0) > 0)
        return;
    // Outside web documents and relative paths open in a separate window.
    IBrowserWindows *browsers = browserWindows();
    if (m_values.pathSwitches[0] && browsers && (isWebDocument(path) || QFileInfo(path).isRelative())
        && browsers->OpenAddressWindow(path))
        return;
    m_wiring.frame().raiseFrame();
    OpenAddress(path, 3);
}

bool CDesktopAddressBar::newWebWindowsShowHome()
{
    return pf::Profile::program().GetProfileInt(
               CZRO_InternetOptions::popupContentSection(), CZRO_InternetOptions::popupContentEntry(), 0)
        == 1;
}

void CDesktopAddressBar::OnNewWebPopupWindow()
{
    CPageOptions *options = GetPageOptions();
    CZR_PanelApp *panel = m_dm.GetActivePanel();
    const CZR_Panel::NavigateKind start
        = newWebWindowsShowHome() ? CZR_Panel::NavigateHome : CZR_Panel::NavigateBlank;
    if (options && options->newPageFromNewPopupCommand && panel && panel->Navigate(start, {}, -1) > 0)
        return;
    if (IBrowserWindows *browsers = browserWindows())
        browsers->OpenNewBrowserWindow(true);
}

bool CZRO_DesktopManager::OpenLinkText(const QString &link, const QString &parameters)
{
    if (link.isNull())
        return false;
    const QString command = parameters.isEmpty() ? link : link + QLatin1Char(' ') + parameters;
    const bool script = command.left(6).compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
        || command.left(11).compare(QLatin1String("javascript:"), Qt::CaseInsensitive) == 0;
    CZR_PanelApp *panel = GetActivePanel();
    if (script) {
        // The active panel's web page runs it: its preview pane's previewer,
        // else the current page tab's.
        IPreviewer *previewer = panel ? panel->activePreview() : nullptr;
        if (!previewer && panel && panel->activeView()) {
            CZR_PanelView *view = panel->activeView();
            if (CPreviewerLink *page = view->GetPageLink(view->currentPage()))
                previewer = page->previewer();
        }
        if (previewer_ops::ContentKind(previewer) != viewer_type::WebPage) {
            qCInfo(lcDesktopCore).noquote() << "no web page runs" << link;
            return false;
        }
        void *p = nullptr;
        if (pf::failed(previewer->QueryInterface(IID_IPreviewerBrowser, &p)) || !p)
            return false;
        const auto web = pf::ComPtr<IPreviewerBrowser>::adopt(static_cast<IPreviewerBrowser *>(p));
        return pf::succeeded(web->Navigate(link.toUtf8().constData()));
    }
    CPageOptions *options = GetPageOptions();
    if (options && options->newPageFromLinkCommand && panel
        && panel->Navigate(CZR_Panel::NavigateAddress, link, 0) > 0)
        return true;
    IBrowserWindows *browsers = browserWindows();
    if (m_values.pathSwitches[1] && browsers && browsers->OpenAddressWindow(command))
        return true;
    return panel && panel->OpenLink(command, GetPanelOpenFlags(), 1, -1);
}

void CZRO_DesktopManager::ShowAddressFolderDropDown()
{
    CZR_PanelApp *panel = GetActivePanel();
    if (m_addressBar.m_dropDownOpen || !panel)
        return;
    // The folders of the active section, its shown folder chosen.
    const CZR_PanelView *view = panel->activeView();
    const QString root = view ? view->LinkFolder() : QString();
    const QString current = view ? view->CurrentFolder(CZR_Panel::ListPane) : QString();
    // It hangs from the address bar's edit (whose caller redraws the drop
    // button afterwards); without a shown address bar, from the list pane.
    QRect box;
    QWidget *anchor = m_wiring.addressBar().addressEdit(&box);
    if (!anchor)
        anchor = panel->GetViewWindow(1) ? panel->GetViewWindow(1) : panel->GetViewWindow(0);
    m_addressBar.m_dropDownOpen = true;
    const QString chosen = m_wiring.dialogs().folderDropDown(
        anchor, root, current, &m_values.dropDownWidth, &m_values.dropDownHeight);
    m_addressBar.m_dropDownOpen = false;
    if (!chosen.isEmpty())
        OpenAddress(chosen, 2);
}

void CZRO_DesktopManager::ShowHelp()
{
    QString name;
    pf::RegistryKey key;
    if (pf::Registry::program().openKey(pf::RegistryRoot::LocalMachine,
            QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings"), pf::RegistryAccess::Read, &key)
        == 0)
        key.readString(QStringLiteral("Help File"), &name);
    if (name.isEmpty())
        name = QStringLiteral("VDHelp.chm");
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name.left(260));
    if (QFileInfo::exists(path)) {
        m_wiring.opener().openWithDesktop(desktopaddress::openerTarget(path));
        return;
    }
    prompts().warning(
        { .text = pf::StringTable::text(IDS_HELP_FILE_NOT_FOUND).replace(QLatin1String("%s"), path),
            .textId = IDS_HELP_FILE_NOT_FOUND,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING });
}

void CZRO_DesktopManager::ShowTipOfTheDay(bool forced)
{
    ++m_commandSupport.m_modalCount;
    m_wiring.dialogs().tipOfTheDay(forced);
    --m_commandSupport.m_modalCount;
}

bool CZRO_DesktopManager::ShowControlBar(bool show)
{
    m_values.statusBarShown = show;
    m_wiring.frame().showStatusBar(show);
    return true;
}

void CZRO_DesktopManager::RefreshToolbars()
{
    if (m_managers.m_toolbarManager)
        m_managers.m_toolbarManager->RefreshBars();
}

void CZRO_DesktopManager::RedrawImages()
{
    RefreshToolbars();
    // Off and on again: the window and every child is painted anew.
    m_wiring.frame().setFrameUpdatesEnabled(false);
    m_wiring.frame().setFrameUpdatesEnabled(true);
}
