#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/SearchPages.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DlgProgressPane.h"

#include "desktop/app/StatusBarParts.h"

#include "desktop/browser/ui/DesktopVerbs.h"
#include "desktop/browser/ui/DialogFolderPicker.h"
#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/PanelTrees.h"
#include "desktop/browser/ui/StateShellSource.h"
#include "desktop/manager/PreviewerManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelTabs.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ui/PaneDragLoop.h"

#include "desktop/file/DesktopStreamMask.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/RecorderRecordingAccess.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportLaterPages.h"
#include "desktop/exchange/ui/TemplateListPages.h"
#include "desktop/panels/ui/CtrlPageBar.h"
#include "desktop/panels/ui/DesktopSplitterWindow.h"
#include "desktop/panels/ui/PanelTabControl.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "desktop/web/recorder/WebRecorderBinding.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MessageBox.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopCommandUi.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/IShellEngineHost.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/IDesktopSectionService.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/SampleTabHost.h"
#include "desktop/manager/DesktopKeyFilter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "interfaces/IPathResolver.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/bars/ToolBar.h"

#include <QDataStream>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace {
using D = CZRO_DesktopManager;
constexpr unsigned clearAll = D::ClearFilters | D::ClearCabinets | D::ClearTemplates | D::ClearGraphics
    | D::ClearSkins | D::ClearStates | D::ClearToolbars | D::ClearShortcuts;
} // namespace

CDesktopManagerDocument::CDesktopManagerDocument(
    CDesktopApp *app, QWidget *frame, const DesktopServices &services)
    : CDesktopManagerDocument(app, frame, [app, frame, &services](const DesktopCommandHooks &hooks) {
        return std::make_unique<CZRO_DesktopManager>(app, frame, services, hooks);
    })
{
}

CDesktopManagerDocument::CDesktopManagerDocument(CDesktopApp *app, QWidget *frame, const ManagerMaker &make)
    : CDesktopManagerDocument(std::make_unique<CDesktopCommandUi>(app), frame, make)
{
}

CDesktopManagerDocument::CDesktopManagerDocument(
    std::unique_ptr<CDesktopCommandUi> ui, QWidget *frame, const ManagerMaker &make)
    : CDesktopManagerDocument(make(ui->hooks()), frame)
{
    m_commandUi = std::move(ui);
    m_commandUi->serve(m_manager.get());
    if (auto *mainFrame = qobject_cast<CZR_MainFrame *>(frame); mainFrame && m_manager->application())
        m_keyFilter = InstallDesktopCommandUi(*m_commandUi, m_manager.get(), mainFrame);
}

// What the engine asks of the desktop: links follow a renamed item, and its
// warnings reach the user through the Desktop Manager's message host.
class CDesktopManagerDocument::EngineHost : public IShellEngineHost
{
public:
    explicit EngineHost(CDesktopManagerDocument &document)
        : m_document(document)
    {
    }
    QString WebViewLocationText() const override
    {
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        return manager ? manager->keys().rememberedWebViewText() : QString();
    }
    bool IsPortableInstall() const override
    {
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        return manager && manager->services().isPortableMode();
    }
    void UpdateLinksAfterRename(const pf::u8 *oldList, const pf::u8 *newList) override
    {
        if (CZRO_DesktopManager *manager = m_document.m_manager.get())
            if (CZRO_LinkManager *links = manager->managers().linkManager())
                links->RebaseLinks(oldList, newList);
    }
    // The panels' folder views read their folders again.
    void RefreshPanelViews() override
    {
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        for (CZR_PanelApp *panel :
            { manager ? manager->firstPanel() : nullptr, manager ? manager->secondPanel() : nullptr }) {
            CPanelTabsModel *tabs = panel ? panel->treeTabs() : nullptr;
            for (int row = 0; tabs && row < tabs->RowCount(); ++row)
                for (int tab = 0; tab < tabs->TabCount(row); ++tab)
                    if (auto *view = dynamic_cast<CFolderPanelView *>(tabs->TabView(row, tab)))
                        view->RefreshHostedView();
        }
    }
    void MenuTracking(bool on) override
    {
        if (CZRO_DesktopManager *manager = m_document.m_manager.get())
            manager->commandSupport().NotifyPopupMenu(on);
    }
    QString ShowUrlHistory(QWidget *window) override
    {
        return ShowUrlHistoryUnder(m_document.m_manager.get(), window);
    }
    // The Toolbar Manager builds its shell-derived menus (favourites, folders,
    // the links library) anew each time one opens: none is kept to go stale.
    void InvalidateShellMenus() override { }
    bool HasSection(const QString &category, const QString &guidText) override
    {
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        CZRO_CabinetManager *cabinets = manager ? manager->GetCabinetManager() : nullptr;
        return cabinets && cabinets->SectionExists(category, guidText);
    }
    pf::HResult QueryDesktopService(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid == IID_IPathResolver) {
            *out = static_cast<IPathResolver *>(GetPathResolver(true));
            return *out ? pf::S_OK : pf::E_NOINTERFACE;
        }
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        // The libraries inside the desktop tell the user through its channel.
        if (iid == pf::IID_IUserPrompts) {
            *out = manager ? &manager->prompts() : nullptr;
            return *out ? pf::S_OK : pf::E_NOINTERFACE;
        }
        if (iid == IID_IDesktopSectionService) {
            CZRO_CabinetManager *cabinets = manager ? manager->GetCabinetManager() : nullptr;
            const pf::HResult r = cabinets ? cabinets->QueryInterface(iid, out) : pf::E_NOINTERFACE;
            return pf::failed(r) ? pf::E_NOINTERFACE : r;
        }
        if (iid == IID_ILinkLibraryHost) {
            pf::IUnknown *host = nullptr;
            const pf::HResult r = CreateLinkLibraryHost(nullptr, &host);
            *out = host;
            return r;
        }
        return pf::E_NOINTERFACE;
    }
    pf::HResult CreateLinkLibraryHost(pf::IStorage *root, pf::IUnknown **out) override
    {
        *out = nullptr;
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        IPanelCommandHost *commands = manager ? manager->panelSide().commandHost() : nullptr;
        const CZR_LinkLibraryHost::Application *application
            = commands ? commands->linkLibraryApplication() : nullptr;
        // Without a desktop open in the program only a given storage can be
        // written; a desktop not yet saved has a host without storage.
        if (!root && (!application || !manager->application()))
            return pf::E_NOINTERFACE;
        auto *host = new (std::nothrow) CZR_LinkLibraryHost(application);
        if (!host)
            return pf::E_NOINTERFACE;
        if (root)
            host->SetStorage(root);
        void *library = nullptr;
        if (pf::failed(host->QueryInterface(IID_ILinkLibraryHost, &library))) {
            delete host;
            return pf::E_NOINTERFACE;
        }
        *out = static_cast<ILinkLibraryHost *>(library);
        return pf::S_OK;
    }
    pf::HResult ForwardNewWindow(bool firstPanel, pf::IUnknown **out, pf::u32 *flags) override
    {
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        CZR_PanelApp *panel = !manager ? nullptr
            : firstPanel               ? manager->firstPanel()
                                       : manager->GetActivePanel();
        if (!panel) {
            if (out)
                *out = nullptr;
            return pf::E_FAIL;
        }
        return pf::HResult(panel->preview().ForwardNewWindow(out, flags));
    }
    void ShowWarning(const QString &text, const QString &title) override
    {
        CZRO_DesktopManager *manager = m_document.m_manager.get();
        if (manager)
            manager->prompts().error({ .text = text, .caption = title });
    }

private:
    CDesktopManagerDocument &m_document;
};

CDesktopManagerDocument::CDesktopManagerDocument(std::unique_ptr<CZRO_DesktopManager> manager, QWidget *frame)
    : m_manager(std::move(manager))
{
    // The content's windows and the program's state, before any manager is made.
    ContentServices &content = m_manager->managers().content();
    fillInstalledContentUi(content.ui);
    content.shell->setVerbHandler(m_manager->services().verbHandler());
    if (CDesktopApp *app = m_manager->application())
        app->bindContent(content);
    createEngine(frame);
    if (!m_manager->CreateManagers(frame, m_engine.get(), 2)) {
        m_manager.reset();
        if (m_engine) {
            m_engine->Shutdown();
            m_engine.reset();
        }
        throw std::runtime_error("the Desktop Manager could not create its managers");
    }
    // The desktop's export and import wizards, with the program's progress pane on their run pages.
    if (CZRO_ExportImportManager *exchange = m_manager->managers().exportImportManager())
        RegisterExchangePages(*exchange, [](QWidget *page) {
            auto *pane = new CDlgProgressPane(page, false);
            pane->setBackgroundColor(Qt::white);
            return ExportProgressPane { pane, pane };
        });
    // The links library inside the desktop, as far as the engine attached it.
    m_manager->wiring().setLinksLibraryHooks({ [this]() -> pf::ComPtr<ILinkItemAccess> {
                                                  const pf::ComPtr<ILinkFolder> root
                                                      = m_engine && m_engine->links().linksAttached()
                                                      ? m_engine->links().LinksRootFolder()
                                                      : pf::ComPtr<ILinkFolder>();
                                                  pf::ComPtr<ILinkItemAccess> access;
                                                  if (root)
                                                      root.queryInterface(IID_ILinkItemAccess, access);
                                                  return access;
                                              },
        [this] { return m_engine && m_engine->links().LinksDataModified(); },
        [this] { return m_engine ? m_engine->options().StartFolderPidl() : pf::shell::IdList(); } });
    if (CZRO_PopupManager *popups = m_manager->managers().popupManager())
        popups->setKillSound([] { pf::ui::messageBeep(0); });
    // The web login recorder: the binding the browser's and the panels'
    // commands use, a recording stored in the desktop through the engine's
    // host; the Recording page reaches the recorder through a previewer,
    // made when the page first asks.
    m_recorderBinding = std::make_unique<CWebRecorderBinding>(m_manager->prompts(), [this]() {
        void *host = nullptr;
        if (!m_engine || pf::failed(m_engine->QueryInterface(IID_IHostBrowser2, &host)) || !host)
            return pf::ComPtr<pf::IUnknown>();
        return pf::ComPtr<pf::IUnknown>::adopt(static_cast<pf::IUnknown *>(host));
    });
    setWebRecorderBinding(m_recorderBinding.get());
    m_recordingAccess = makeRecorderRecordingAccess([this]() {
        pf::ComPtr<IPreviewer> previewer
            = m_manager->panelSide().previewerManager().CreatePreviewer(nullptr, {}, nullptr);
        return pf::ComPtr<pf::IUnknown>(previewer.get());
    });
    setRecordingAccess(m_recordingAccess.get());
    // The feed options travel as one block to and from the links library.
    if (CZRO_RSSManager *feeds = m_manager->managers().rssManager()) {
        feeds->setPortable(m_engine && m_engine->hostBrowser().IsLocalInstall() != pf::HResult(1));
        feeds->setPathExpander([](const QString &text) {
            QString path;
            CZR_PathResolver *resolver = GetPathResolver();
            if (!resolver || pf::failed(resolver->ExpandPath(text, &path, 4096)))
                return text;
            // Folder texts are kept with backslashes; the disk wants slashes.
            return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
        });
        const auto root
            = [this] { return m_engine ? m_engine->links().LinksRootFolder() : pf::ComPtr<ILinkFolder>(); };
        feeds->setLinkHooks({ [root](pf::u32 *block) {
                                 const pf::ComPtr<ILinkFolder> links = root();
                                 return links && pf::succeeded(links->GetDisplaySettings(block));
                             },
            [root](const pf::u32 *block) {
                if (const pf::ComPtr<ILinkFolder> links = root())
                    links->SetDisplaySettings(block);
            },
            [root] {
                const pf::ComPtr<ILinkFolder> links = root();
                const pf::HResult asked = links
                    ? links->Command(linkfolder::commandHeadlineDeleteQuestion, nullptr, nullptr)
                    : pf::E_FAIL;
                return asked == pf::S_OK ? 1 : asked == pf::S_FALSE ? 0 : -1;
            },
            [root](bool ask) {
                pf::i32 value = ask ? 1 : 0;
                if (const pf::ComPtr<ILinkFolder> links = root())
                    links->Command(linkfolder::commandHeadlineDeleteQuestion, &value, nullptr);
            } });
    }
    // Drags out of the panes: the Desktop Manager's feedback over this frame.
    if (frame) {
        m_paneDrags = std::make_unique<CPaneDragLoop>(frame);
        m_manager->setPaneDragLoop(m_paneDrags.get());
    }
    // The frame's private messages: it counts the context menus open.
    m_manager->wiring().setFrameMessageHandler([this](unsigned message, quintptr wParam, qintptr) -> qintptr {
        if (message == CDesktopManagerWiring::frameMenuNotice)
            m_contextMenus = wParam ? m_contextMenus + 1 : std::max(0, m_contextMenus - 1);
        return 0;
    });
    // The File menu's shell items: the selection's menu of a panel's folder
    // view, its commands run by the engine over that view.
    QPointer<QWidget> owner(frame);
    m_manager->wiring().setPanelShellMenus({ [](CZR_PanelView *view) -> pf::shell::IShellView * {
                                                auto *folder = dynamic_cast<CFolderPanelView *>(view);
                                                return folder ? folder->shellView() : nullptr;
                                            },
        [this, owner](
            CZR_PanelView *view, pf::shell::IContextMenu *menu, unsigned id, unsigned first, unsigned last) {
            auto *folder = dynamic_cast<CFolderPanelView *>(view);
            return m_engine && folder && owner
                && m_engine->menus().RunMenuCommand(folder, owner.data(), menu, id, first, last, {}, false);
        } });
    // The desktop view: both panels in the main frame's splitter.
    if (auto *mainFrame = qobject_cast<CZR_MainFrame *>(frame)) {
        // The panels' tab controls paint with the skins' tab looks.
        CPanelTabControl::SetSkinAppearance(TabAppearanceFromSkin);
        CCtrlPageBar::SetBarAppearance(TabAppearanceFromSettings);
        m_desktopView = installDesktopView(m_manager.get(), mainFrame);
        if (m_desktopView)
            mainFrame->SetDesktopView(m_desktopView);
        QPointer<CZR_MainFrame> guard(mainFrame);
        m_manager->wiring().setStatusWindow([guard](int *width) -> pf::shell::IBrowserStatusBar * {
            if (!guard || !guard->statusParts())
                return nullptr;
            *width = guard->statusBar()->width();
            return guard->statusParts();
        });
    }
}

namespace {

PreviewerRect clientOf(QWidget *window)
{
    return window ? PreviewerRect { 0, 0, window->width(), window->height() } : PreviewerRect {};
}

} // namespace

void CDesktopManagerDocument::createEngine(QWidget *frame)
{
    // The engine's count starts at 0; this reference is the creator's.
    pf::ComPtr<CShellBrowserEngine> engine(new CShellBrowserEngine);
    m_engineHost = std::make_unique<EngineHost>(*this);
    engine->setHost(m_engineHost.get());
    engine->setVerbHandler(m_manager->services().verbHandler());
    InstallBrowserPrompts(engine.get());
    engine->uiHooks().setPreviewerHooks(
        { [this](QWidget *window, IPreviewerSite *site, pf::IUnknown **out) -> pf::HResult {
             if (!m_manager)
                 return pf::E_FAIL;
             // The look-up names the web view the window lies in.
             m_manager->RememberWebViewText(window);
             pf::ComPtr<IPreviewer> made = m_manager->GetPreviewerForWindow(window, clientOf(window), site);
             if (!made)
                 return pf::E_FAIL;
             *out = made.detach();
             return pf::S_OK;
         },
            [this](pf::IUnknown *object) {
                void *p = nullptr;
                if (m_manager && pf::succeeded(object->QueryInterface(IID_IPreviewer, &p)))
                    m_manager->ReleasePreviewer(pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(p)));
            } });
    // The links library's open operation: the active panel (else the first)
    // shows the item.
    engine->uiHooks().setOpenItem(
        [this](const pf::u8 *absolute, pf::IUnknown **view, pf::IUnknown **folder) -> pf::HResult {
            CZR_PanelApp *panel = m_manager ? m_manager->GetActivePanel() : nullptr;
            if (!panel && m_manager)
                panel = m_manager->firstPanel();
            pf::ComPtr<pf::IUnknown> shown;
            if (!panel || !panel->search().ShowLinkFolder(absolute, view ? &shown : nullptr))
                return pf::E_FAIL;
            if (view)
                *view = shown.detach();
            if (folder) {
                auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
                void *bound = nullptr;
                if (desktop
                    && pf::succeeded(desktop->BindToObject(absolute, pf::shell::IID_IShellFolder, &bound)))
                    *folder = static_cast<pf::shell::IShellFolder *>(bound);
            }
            return pf::S_OK;
        });
    InstallBrowserIconSource(engine.get());
    InstallFolderPanelViews();
    InstallPanelTrees();
    InstallFolderDropDown(engine.get());
    InstallSearchPages();
    // Without the engine nothing can browse or open files: the start ends.
    if (!engine->Create(frame))
        throw NamespaceInitError("the shell-namespace engine could not be made");
    m_engine = std::move(engine);
    InstallDialogFolderPicker(m_manager->managers().content().ui, m_engine.get());
    InstallStateShellSource(m_engine.get());
    // The sections reach the links library's root through the engine's client.
    m_manager->managers().content().linkLibrary->SetClient(m_engine->links().linkClient());
}

CDesktopManagerDocument::~CDesktopManagerDocument()
{
    QObject::disconnect(m_statusBarGone);
    if (m_keyFilter) {
        m_keyFilter->detach();
        delete m_keyFilter.data();
    }
    if (m_desktopView)
        m_desktopView->DetachManager();
    if (m_recorderBinding) {
        m_recorderBinding->CancelRecording(false);
        if (webRecorderBinding() == m_recorderBinding.get())
            setWebRecorderBinding(nullptr);
    }
    if (recordingAccess() == m_recordingAccess.get())
        setRecordingAccess(nullptr);
    m_recordingAccess.reset();
    if (m_manager) {
        m_manager->setPaneDragLoop(nullptr);
        m_manager->DestroyManagers();
    }
    if (m_engine) {
        if (m_manager)
            InstallDialogFolderPicker(m_manager->managers().content().ui, nullptr);
        InstallStateShellSource(nullptr);
        CContentLinkLibrary *library = m_manager ? m_manager->managers().content().linkLibrary : nullptr;
        if (library && library->client() == m_engine->links().linkClient())
            library->SetClient(nullptr);
        m_engine->watch().StopWatching(true);
        m_engine->Shutdown();
        // The panels' trees let go of the engine as the manager goes, so the
        // manager (and what was made after it) goes first, in member order.
        m_paneDrags.reset();
        m_recordingAccess.reset();
        m_recorderBinding.reset();
        m_manager.reset();
        m_engine.reset();
    }
}

void CDesktopManagerDocument::SerializeNameSpace(pf::Archive &archive)
{
    if (m_engine)
        m_engine->options().SerializeBrowserOptions(archive);
}

void CDesktopManagerDocument::ResetNameSpace()
{
    if (m_engine)
        m_engine->options().ResetBrowserOptions();
}

ContentServices *CDesktopManagerDocument::content()
{
    return m_manager ? &m_manager->managers().content() : nullptr;
}

std::function<std::unique_ptr<IDesktopDocument>(CDesktopApp *app, CZR_MainFrame *frame)>
CDesktopManagerDocument::programFactory()
{
    return [](CDesktopApp *app, CZR_MainFrame *frame) -> std::unique_ptr<IDesktopDocument> {
        return std::make_unique<CDesktopManagerDocument>(app, frame, *app);
    };
}

int CDesktopManagerDocument::StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool verify)
{
    auto *file = dynamic_cast<CDesktopFileStorage *>(root);
    if (!file)
        return 0;
    if (loading && bit == streammask::Cabinets)
        m_manager->ClearManagers(D::ClearCabinets, nullptr);
    // The read replaces the store's images; the ids of the built-in icons
    // are set here (a reset zeroes them), the images come from the file.
    if (loading && bit == streammask::Icons)
        m_manager->LoadBuiltInIcons();
    // The application's progress window, when one is up, shows the stream's
    // progress and takes the user's Cancel.
    const int result
        = m_manager->streams().Stream(bit, file, loading, verify, m_manager->services().progressSink());
    if (loading && bit == streammask::Icons && result == 1) {
        // A store read without images gets the built-in ones; one with
        // images keeps them (a fill would empty it first) and gets the
        // reserved images when they are missing.
        CZR_Images *store = m_manager->iconStore();
        if (store && store->GetImageCount() == 0)
            m_manager->LoadBuiltInIcons();
        else
            m_manager->EnsureReservedIcons();
    }
    return result;
}

bool CDesktopManagerDocument::IsObjectManagerOpen() const
{
    return m_manager->IsObjectManagerOpen();
}

void CDesktopManagerDocument::CloseObjectManager()
{
    if (CZR_ObjectManager *window
        = m_manager->IsObjectManagerOpen() ? m_manager->GetObjectManager() : nullptr)
        window->CloseWindow();
}

void CDesktopManagerDocument::OnActivateApp(bool active)
{
    m_manager->OnActivateApp(active);
}

QString CDesktopManagerDocument::CommandText(unsigned id) const
{
    return m_manager->commandSupport().GetCommandText(id);
}

void CDesktopManagerDocument::FocusActivePane()
{
    m_manager->FocusActivePane();
}

void CDesktopManagerDocument::OnDesktopReady(CZR_MainFrame *frame)
{
    if (frame && !m_manager->GetStatusBar()) {
        QStatusBar *bar = frame->statusBar();
        m_manager->panelSide().SetStatusBar(bar);
        CZRO_DesktopManager *manager = m_manager.get();
        m_statusBarGone = QObject::connect(bar, &QObject::destroyed, [manager, bar] {
            if (manager->GetStatusBar() == bar)
                manager->panelSide().SetStatusBar(nullptr);
        });
    }
    // The bars take their images and the logo before the panels show.
    m_manager->RefreshToolbars();
    // The panels show their cabinets once every stream is read.
    m_manager->panelSide().ShowPanels();
    m_manager->SelectStartupState();
    // The removable media are followed once the desktop shows.
    if (CZRO_AliasManager *aliases = m_manager->managers().aliasManager())
        aliases->Start();
    // The folders the desktop has met follow the disk from now on.
    if (m_engine) {
        m_engine->watch().StartWatching();
        // The links library reads its tree from the file now open: a tree
        // of the desktop before is dropped with the old attachment.
        if (m_engine->links().linksAttached())
            m_engine->links().AttachLinksRoot(false);
        // The feed options of this desktop reach the library before it reads.
        if (CZRO_RSSManager *feeds = m_manager->managers().rssManager())
            feeds->PushLinkSettings();
        m_engine->links().AttachLinksRoot(true);
    }
}

bool CDesktopManagerDocument::HasLinksLibrary() const
{
    return m_engine && !m_engine->options().StartFolderPidl().isNull();
}

void CDesktopManagerDocument::RunFirstStartWizards()
{
    if (HasLinksLibrary()) {
        if (const pf::ComPtr<ILinkFolder> root = m_engine->links().LinksRootFolder())
            root->RunImportExportWizard(linkfolder::wizardFirstStart);
    }
    m_manager->RunDesktopWizard();
}

pf::HResult CDesktopManagerDocument::SaveLinksData(pf::IStorage *root, bool force)
{
    return m_engine ? m_engine->links().SaveLinksData(root, force) : pf::HResult(1);
}

bool CDesktopManagerDocument::PrepareCloseCleanup()
{
    return m_manager->states().PrepareCloseCleanup();
}

void CDesktopManagerDocument::RunCloseCleanup(CProgressSink *window)
{
    m_manager->states().RunCloseCleanup(window);
}

void CDesktopManagerDocument::OnDesktopSaved()
{
    m_manager->ClearModified(true);
    m_manager->wiring().SetLinksDataChanged(false);
    if (CInternetCleanup *cleanup = m_manager->managers().internetCleanup())
        cleanup->SetChanged(false);
}

void CDesktopManagerDocument::ResetData(pf::u32 bit)
{
    m_manager->streams().ResetStream(bit);
}

void CDesktopManagerDocument::ResetDesktop()
{
    m_manager->ResetDesktop(nullptr);
}

void CDesktopManagerDocument::ResetDesktopSettings(bool keepLayout)
{
    m_manager->ResetDesktopSettings(keepLayout);
}

bool CDesktopManagerDocument::ResetToEmptyDesktop()
{
    m_manager->ClearManagers(clearAll, nullptr);
    if (CZRO_LoginManager *logins = m_manager->managers().loginManager())
        logins->ClearLogins();
    // The cleared section templates get their default link back, else every
    // new section of the empty desktop starts without content.
    if (CZRO_TemplateManager *templates = m_manager->managers().templateManager())
        templates->LinkSectionTemplatesToDesktop();
    // The empty desktop has the default skin a new Desktop Manager starts
    // with: without it no skin is listed and no look is ever painted.
    if (CZRO_SkinManager *skins = m_manager->managers().skinManager())
        skins->EnsureDefaultSkin(nullptr);
    if (CZRO_CabinetManager *cabinets = m_manager->GetCabinetManager())
        cabinets->CreateDefaultCabinet();
    return true;
}

void CDesktopManagerDocument::SerializeDesktop(pf::Archive &archive)
{
    m_manager->Serialize(archive);
}

bool CDesktopManagerDocument::IsDesktopModified() const
{
    return m_manager->IsDesktopModified();
}

QByteArray CDesktopManagerDocument::ViewRecord() const
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    for (int i = 0; i < m_manager->panelCount(); ++i) {
        const CZR_PanelApp *panel = m_manager->paneLayout().panelAt(i);
        if (!panel)
            continue;
        const CZR_PanelSettings &s = panel->settings();
        out << s.cabinetGuid.Format() << s.currentRow << s.currentTab;
    }
    if (const CZRO_ToolbarManager *toolbars = m_manager->managers().toolbarManager())
        for (const pf::ui::ToolBar *bar : toolbars->barSet().bars())
            out << bar->controlId() << bar->isVisible();
    return record;
}

bool CDesktopManagerDocument::OnCommand(int id, int code)
{
    return m_manager->OnCommand(unsigned(id), unsigned(code));
}

bool CDesktopManagerDocument::UpdateFrameTitle()
{
    if (!m_manager)
        return false;
    m_manager->UpdateTitle();
    return true;
}

bool CDesktopManagerDocument::OnIdle(int)
{
    if (!m_manager)
        return false;
    // Every step is cheap when nothing changed: idle comes whenever the
    // event queue runs empty. In a nested loop (a modal dialog, a pop-up
    // menu, a command still running) the focus and the panels' menu context
    // are left as they are.
    const bool mainLoop = QThread::currentThread()->loopLevel() <= 1;
    if (mainLoop && !m_manager->GetActivePanel())
        m_manager->FocusActivePane();
    if (m_manager->IsObjectManagerOpen())
        if (CZR_ObjectManager *objects = m_manager->GetObjectManager())
            objects->OnIdle();
    if (CZRO_ToolbarManager *toolbars = m_manager->managers().toolbarManager())
        toolbars->OnIdleUpdate();
    if (mainLoop)
        for (CZR_PanelApp *panel : { m_manager->firstPanel(), m_manager->secondPanel() })
            if (panel)
                panel->OnMenuClosed();
    CPreviewerManager &previewers = m_manager->panelSide().previewerManager();
    previewers.CloseNextRetired(false);
    return previewers.retiredCount() > 0;
}

void CDesktopManagerDocument::RefreshAfterLoad()
{
    if (CZRO_ToolbarManager *toolbars = m_manager ? m_manager->managers().toolbarManager() : nullptr)
        toolbars->RefreshAfterLoad();
}

void CDesktopManagerDocument::OnApplicationClosing()
{
    if (m_manager)
        m_manager->wiring().setApplicationClosing(true);
}

// ---- requests of other processes

void CDesktopManagerDocument::OpenRequestedPath(const QString &path, bool external)
{
    if (external)
        m_manager->OpenExternalPath(path);
    else
        m_manager->OpenAddress(path, 2);
}

void CDesktopManagerDocument::ImportExchangeFile(const QString &path)
{
    if (CZRO_ExportImportManager *exchange = m_manager->managers().exportImportManager())
        exchange->RunImportWizard(path);
    else
        qCWarning(lcDesktopApp) << "no importer for" << path;
}

void CDesktopManagerDocument::AddLink(const QString &address, const QString &title, const QString &script,
    const QString &extraText, bool openProperties)
{
    constexpr int kWaitMs = 200;
    constexpr int kWaits = 150; // half a minute for a slow start
    CZR_PanelApp *panel = m_manager->GetActivePanel();
    if (!panel && m_linkWaits < kWaits) {
        ++m_linkWaits;
        QTimer::singleShot(kWaitMs, &m_requestContext,
            [=, this] { AddLink(address, title, script, extraText, openProperties); });
        return;
    }
    m_linkWaits = 0;
    if (!panel || !panel->AddLink(-1, -1, address, title, script, extraText, openProperties))
        qCWarning(lcDesktopApp) << "no section was made for" << address << (panel ? "" : "(no active panel)");
}

void CDesktopManagerDocument::AddLinksItem(
    int kind, const QString &title, const QString &address, const QString &pageAddress, QWidget *owner)
{
    // One add request at a time: a second one while the dialog shows is dropped.
    if (m_addingLinksItem)
        return;
    const pf::ComPtr<ILinkFolder> root
        = m_engine ? m_engine->links().LinksRootFolder() : pf::ComPtr<ILinkFolder>();
    if (!root) {
        qCWarning(lcDesktopApp) << "no links library takes" << address;
        return;
    }
    m_addingLinksItem = true;
    const QByteArray name = title.toUtf8(), text = address.toUtf8(), extra = pageAddress.toUtf8();
    root->AddItem(pf::u32(kind), name.constData(), text.constData(), extra.constData(), owner);
    m_addingLinksItem = false;
}
