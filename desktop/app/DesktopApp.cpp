#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopAppGroups_p.h"
#include "desktop/app/StartWizardSite.h"
#include "platform/net/dialup/NetworkConnections.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/DlgNewDesktop.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/EmptyDesktopDocument.h"
#include "desktop/app/IDesktopRequests.h"
#include "desktop/app/PortableSettings.h"
#include "desktop/app/SettingsLocations.h"
#include "desktop/app/SplashWindow.h"
#include "desktop/app/StatePageSource.h"
#include "desktop/app/SystemCheck.h"
#include "desktop/app/WorkingCopies.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/aliases/AliasManagerUi.h"
#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/SkinEditor.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DesktopPrompts.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/MailSender.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/file/DesktopPassword.h"
#include "desktop/looks/ui/PageSource.h"
#include "desktop/looks/ui/TabPreview.h"
#include "desktop/manager/DesktopOptionsBridge.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "desktop/manager/ProfileSettings.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/requests/DesktopRequests.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/ui/DP_SearchManagerOptions.h"
#include "desktop/search/ui/FilterPages.h"
#include "desktop/search/ui/editors/FilterEditors.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_GraphicsManager.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/OptionPages.h"
#include "desktop/states/ui/StateManagerPages.h"
#include "desktop/states/ui/StatePages.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ui/ShortcutPages.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "desktop/toolbars/ui/UrlHistoryPopup.h"
#include "desktop/toolbars/ui/UserCommandsPage.h"
#include "desktop/toolbars/ui/pages/ToolbarPages.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/ui/LoginPages.h"
#include "desktop/web/ui/PopupPages.h"
#include "desktop/web/ui/QXHToolbarRASConnectButton.h"
#include "desktop/web/ui/RssPages.h"
#include "desktop/wizard/DlgDefaultBrowser.h"
#include "desktop/wizard/browser/DefaultBrowser.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Archive.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SystemVersion.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/StartWizard.h"
#include "strings/States.h"
#include "strings/VrDesktop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcDesktopApp, "vr.desktop.app")

using namespace pf;
using namespace pf::ui;

namespace {

CDesktopApp *g_app = nullptr;

// How often the main frame tries the close again while browser windows are
// still going.
constexpr int kBrowserWindowsCloseRetryMs = 500;

// A state's pages: the Description page of every object (not for the
// current desktop, whose name is its kind's), then the state's own.
class CStateObjectEditor final : public CModelPagesEditor
{
public:
    CStateObjectEditor(CZR_ObjectManagerWindow *window, CZRO_DesktopState *state)
        : CModelPagesEditor(window, state)
        , m_description(!state->isCurrentDesktop())
    {
        setUndoMenu(true);
    }
    void CreatePages(CCtrlTab2DDlg *dialog) override
    {
        if (m_description)
            CObjectEditor::CreatePages(dialog);
        CModelPagesEditor::CreatePages(dialog);
    }
    bool ApplyPage(CCtrlTab2DDlgPage *page) override
    {
        return CObjectEditor::ApplyPage(page) || CModelPagesEditor::ApplyPage(page);
    }
    bool SaveEditState() override
    {
        CObjectEditor::SaveEditState();
        return CModelPagesEditor::SaveEditState();
    }
    void RestoreEditState() override
    {
        CObjectEditor::RestoreEditState();
        CModelPagesEditor::RestoreEditState();
    }
    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift) override
    {
        return CModelPagesEditor::OnObjectKey(message, key, ctrl, shift)
            || m_object->OnTreeKey(message, key,
                (ctrl ? CZRO_DesktopState::treeKeyCtrl : 0u)
                    | (shift ? CZRO_DesktopState::treeKeyShift : 0u));
    }

    void ShowContextMenu(QWidget *owner, QPoint global) override
    {
        auto *state = static_cast<CZRO_DesktopState *>(m_object);
        pf::ui::Menu menu;
        const CCtrlTab2DDlg *d = pagesDialog();
        state->FillContextMenu(menu, d && d->IsModified());
        const pf::u32 chosen = trackMenu(owner, menu, global);
        if (chosen == CZRO_DesktopState::treeUndoChanges)
            undoChanges();
        else if (chosen && !state->RunTreeCommand(CZRO_DesktopState::TreeCommand(chosen)))
            pf::ui::messageBeep(pf::ui::MB_OK);
    }

private:
    bool m_description;
};

// The State Manager's pages: Return in the States page's list chooses the
// state in the tree, it does not press OK.
class CStateManagerEditor final : public CModelPagesEditor
{
public:
    CStateManagerEditor(CZR_ObjectManagerWindow *window, CZRO_StateManager *manager)
        : CModelPagesEditor(window, manager)
        , m_manager(manager)
    {
        setUndoMenu(true);
    }
    bool AllowDefaultReturn() override
    {
        const auto *pages = dynamic_cast<CStateManagerPages *>(m_manager->pages());
        const QWidget *list = pages && pages->statesPage() ? pages->statesPage()->list() : nullptr;
        return !(list && list->hasFocus()) && CModelPagesEditor::AllowDefaultReturn();
    }

    // Alt+Ins a new state from the live desktop, U (with or without Alt)
    // brings the deleted state back; Insert alone beeps.
    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift) override
    {
        if (CModelPagesEditor::OnObjectKey(message, key, ctrl, shift))
            return true;
        const bool alt = message == pf::ui::WM_SYSKEYDOWN;
        if (ctrl || shift || (!alt && message != pf::ui::WM_KEYDOWN))
            return false;
        bool done = false;
        if (key == pf::ui::vk::INSERT)
            done = alt && newState();
        else if (key == 'U')
            done = restoreState();
        else
            return false;
        if (!done)
            pf::ui::messageBeep(pf::ui::MB_OK);
        return true;
    }

    void ShowContextMenu(QWidget *owner, QPoint global) override
    {
        namespace mf = pf::ui::mf;
        pf::ui::Menu menu;
        const auto add = [&menu](pf::u32 id, int text, bool enabled) {
            menu.append(enabled ? mf::STRING : mf::STRING | mf::GRAYED, id, pf::StringTable::text(text));
        };
        const CCtrlTab2DDlg *d = pagesDialog();
        add(CmdNew, IDS_MENU_NEW_STATE, true);
        add(CmdSort, IDS_MENU_SORT_STATES, true);
        menu.appendSeparator();
        add(CmdRestore, IDS_MENU_RESTORE_STATE, m_manager->holdsRemovedState());
        menu.appendSeparator();
        add(CmdUndo, IDS_MENU_UNDO_CHANGES, d && d->IsModified());
        switch (trackMenu(owner, menu, global)) {
        case CmdNew:
            newState();
            break;
        case CmdSort:
            m_manager->SortStates();
            if (m_window)
                m_window->SortChildren(m_manager);
            break;
        case CmdRestore:
            restoreState();
            break;
        case CmdUndo:
            undoChanges();
            break;
        default:
            break;
        }
    }

private:
    enum : pf::u32 { CmdNew = 1, CmdSort, CmdRestore, CmdUndo };

    // Selected in the tree with its name in edit.
    bool newState()
    {
        CZRO_DesktopState *state = m_manager->NewState(INSERT_LAST, nullptr);
        // Selecting the state gives the window another editor: only the
        // window is used afterwards.
        CZR_ObjectManagerWindow *window = m_window;
        if (state && window) {
            window->SelectObject(state, false);
            window->EditLabel(state);
        }
        return state != nullptr;
    }
    bool restoreState() { return m_manager->UndoRemoveChild(m_window); }

    CZRO_StateManager *m_manager;
};

} // namespace

void CDesktopApp::bindContent(ContentServices &content)
{
    content.desktopLoading = [this] { return m_session.isLoading(); };
    content.modalScope = [this](bool open) { open ? m_session.enter() : m_session.leave(); };
    content.saveIfModified = [this] { SaveDesktopIfModified(1); };
}

CDesktopApp::CDesktopApp(const QStringList &arguments, std::unique_ptr<IDesktopDocument> document,
    DesktopAppEnvironment environment)
    : m_portable(*this)
    , m_arguments(arguments)
    , m_bDocumentGiven(document != nullptr)
    , m_env(std::move(environment))
    , m_wizardSite(std::make_unique<StartWizardSite>(*this))
    , m_placement({ .frame = [this] { return m_pMainFrame.data(); },
          .manager = [] { return GetDesktopManager(); },
          .documentView = [this] { return m_document ? m_document->ViewRecord() : QByteArray(); } })
    , m_monitor({ .frame = [this] { return static_cast<QWidget *>(m_pMainFrame.data()); },
          .mayShowWindow = [this] { return m_bDesktopShown || m_bStarting; } })
    , m_session(*this, m_placement, m_monitor, *m_wizardSite, m_env.autosaveMinuteMs)
    , m_instanceRequests(std::make_unique<InstanceRequests>(*this))
    , m_settingsSetup(std::make_unique<SettingsSetup>(*this))
    , m_startup(std::make_unique<Startup>(*this))
{
    m_document = document ? std::move(document) : std::make_unique<CEmptyDesktopDocument>();
    g_app = this;
    // Without the library the panels show no previews; the system check says why.
    if (m_viewLibrary.load(u"VrView.dll"))
        m_getPreviewerInstance = m_viewLibrary.function<GetPreviewerInstanceFunction>("GetPreviewerInstance");
    // Over the splash, the progress window or the main window, as the
    // program's own messages are.
    m_prompts = std::make_unique<CDesktopPrompts>([this]() -> QWidget * {
        if (QWidget *splash = CSplashWindow::current())
            return splash;
        if (m_monitor.dialog() && m_monitor.dialog()->isVisible())
            return m_monitor.dialog();
        return m_pMainFrame && m_pMainFrame->isVisible() ? m_pMainFrame.data() : nullptr;
    });
    InstallAliasManagerUi();
    CSkinEditor::Register();
    RegisterShortcutPages();
    popuppages::RegisterPopupPages();
    rsspages::RegisterRssPages();
    loginpages::RegisterLoginPages();
    RegisterRasConnectButton();
    RegisterToolbarPages();
    RegisterFilterPages();
    RegisterFilterEditors();
    RegisterSearchManagerPage();
    RegisterUrlHistoryPopup();
    RegisterUserCommandsPage();
    RegisterOptionPages(prompts());
    RegisterGraphicsPages();
    CStatePages::Register(
        [] {
            CZRO_DesktopManager *dm = GetDesktopManager();
            return dm ? dm->managers().stateManager() : nullptr;
        },
        [] { return true; });
    CStateManagerPages::Register();
    RegisterStatePageSource();
    CDesktopOptionsBridge::setSwitchOwner(
        optionslot::shortcutReassignment, &CShortcutsPage::askBeforeReassigning());
    CDesktopOptionsBridge::setSwitchOwner(
        optionslot::resetAllShortcuts, &CShortcutsPage::askBeforeResettingAll());
    CDesktopOptionsBridge::setSwitchOwner(
        optionslot::undoInDesktopManager, &CZR_ObjectManagerWindow::s_askBeforeDiscarding);
    CTabPreview::Register([] { return GetPanelSkinManager(); });
    static const bool shortcutEditor = [] {
        addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
            if (auto *manager = dynamic_cast<CZRO_StateManager *>(object))
                return std::unique_ptr<CObjectEditor>(std::make_unique<CStateManagerEditor>(window, manager));
            auto *state = dynamic_cast<CZRO_DesktopState *>(object);
            return state ? std::unique_ptr<CObjectEditor>(std::make_unique<CStateObjectEditor>(window, state))
                         : nullptr;
        });
        addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
            if (!dynamic_cast<CZRO_ShortcutManager *>(object) && !dynamic_cast<CZRO_ToolbarManager *>(object)
                && !dynamic_cast<COptionNode *>(object))
                return std::unique_ptr<CObjectEditor>();
            auto editor = std::make_unique<CModelPagesEditor>(window, object);
            editor->setUndoMenu(true);
            return std::unique_ptr<CObjectEditor>(std::move(editor));
        });
        // The Export/Import Manager shows its two template lists, the
        // Search Manager its options, the Graphics Manager the stores' pages,
        // the web tools' managers theirs.
        addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
            return dynamic_cast<CZRO_ExportImportManager *>(object)
                    || dynamic_cast<CZRO_SearchManager *>(object)
                    || dynamic_cast<CZRO_GraphicsManager *>(object)
                    || dynamic_cast<CZRO_LoginManager *>(object) || dynamic_cast<CZRO_PopupManager *>(object)
                    || dynamic_cast<CZRO_RSSManager *>(object)
                ? std::unique_ptr<CObjectEditor>(std::make_unique<CModelPagesEditor>(window, object))
                : nullptr;
        });
        return true;
    }();
    Q_UNUSED(shortcutEditor);
    SetMailOwnerWindow([this]() -> QWidget * { return m_pMainFrame.data(); });
    m_placement.SetDefaultWindowRect();
    // Idle work: once each time the event queue runs empty.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            static bool inIdle = false;
            if (inIdle)
                return;
            inIdle = true;
            int count = 0;
            while (OnIdle(count++) && count < 16) { }
            inIdle = false;
        });
    }
}

CDesktopApp::~CDesktopApp()
{
    if (g_app == this)
        Registry::program().setDamageHandler({});
    if (!m_bClosed)
        CloseDesktop(true);
    m_monitor.destroyMonitor(true);
    delete m_pMainFrame.data();
    if (g_app == this) {
        // The registry the namespace was handed may end with the program.
        if (pf::shell::registry() == &Registry::program())
            pf::shell::setRegistry(nullptr);
        g_app = nullptr;
        if (ContentServices *content = m_document ? m_document->content() : nullptr) {
            content->modalScope = {};
            content->saveIfModified = {};
        }
    }
}

CDesktopApp *CDesktopApp::instance()
{
    return g_app;
}

Profile &CDesktopApp::profile() const
{
    return Profile::program();
}

namespace {
// SIGTERM and SIGHUP (logout, shutdown, kill) end the program as the end of
// a session does; the handler only wakes the event loop.
int g_endSignalPipe[2] = { -1, -1 };
bool g_endRequested = false;

void onEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_endSignalPipe[1], &byte, 1);
}

std::unique_ptr<QSocketNotifier> watchEndSignals()
{
    if (g_endSignalPipe[0] < 0 && ::pipe2(g_endSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    struct sigaction action
    {
    };
    action.sa_handler = &onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    auto notifier = std::make_unique<QSocketNotifier>(g_endSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(g_endSignalPipe[0], buffer, sizeof buffer) > 0) { }
        qCInfo(lcDesktopApp) << "ending on a signal, as a session ends";
        g_endRequested = true;
        // Every event loop ends; ExitInstance then saves what changed and
        // removes the working copy.
        QCoreApplication::exit(0);
    });
    return notifier;
}
} // namespace

int CDesktopApp::run(int argc, char **argv, DesktopAppEnvironment environment)
{
    // "--help" and a switch the program does not know end here, before any
    // window, settings or file is touched.
    {
        QStringList given;
        for (int i = 1; i < argc; ++i)
            given << QString::fromLocal8Bit(argv[i]);
        QString unknown;
        switch (CDesktopCommandLine::checkArguments(given, &unknown)) {
        case CDesktopCommandLine::Check::Help:
            std::fputs(CDesktopCommandLine::usage().toLocal8Bit().constData(), stdout);
            return 0;
        case CDesktopCommandLine::Check::Unknown:
            std::fprintf(stderr, "vrdesktop: unknown switch \"%s\"\n%s", unknown.toLocal8Bit().constData(),
                CDesktopCommandLine::usage().toLocal8Bit().constData());
            return 2;
        case CDesktopCommandLine::Check::Start:
            break;
        }
    }
    QApplication qapp(argc, argv);
    const std::unique_ptr<QSocketNotifier> endSignals = watchEndSignals();
    QApplication::setOrganizationName(QStringLiteral("Corvana"));
    QApplication::setApplicationName(QStringLiteral("Velunor Desktop"));
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    CDesktopApp app(args, {}, std::move(environment));
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    // The program ends when its main window has closed.
    app.mainFrame()->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(app.mainFrame(), &QObject::destroyed, &qapp, &QCoreApplication::quit);
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &app, [&app](QSessionManager &manager) {
        if (app.mainFrame() && !app.mainFrame()->QueryEndSession())
            manager.cancel();
    });
    // A signal during start-up ends the program as soon as it has started.
    if (!g_endRequested)
        QApplication::exec();
    return app.ExitInstance();
}

// ---- start-up ----

void CDesktopApp::SettingsSetup::tellSettingsDamage()
{
    const QStringList reports = std::exchange(m_damage, {});
    for (const QString &report : reports)
        m_app.messageText(report, MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
}

bool CDesktopApp::SettingsSetup::prepareSettingsLocation()
{
    if (m_app.m_commandLine.hasIniSwitch()) {
        if (m_app.m_commandLine.hasSwitchError()) {
            CDlgWarningQuestion dlg(CSplashWindow::current());
            dlg.m_strMessage = m_app.m_commandLine.iniPathOrError();
            dlg.SetOptions(true, true, IDS_VELUNOR_DESKTOP_ERROR);
            dlg.DoModal();
            return false;
        }
        return ReadPortableIni(m_app.m_commandLine.iniPathOrError());
    }
    if (!m_app.m_bPortable) {
        // Settings set aside as damaged make this look like a first start:
        // the user hears of it before the first start's questions.
        Registry::program().keyExists(RegistryRoot::CurrentUser, CSettingsLocations::applicationKey(false));
        tellSettingsDamage();
        CSettingsLocations::PrepareDefaultEnvironment(
            Registry::program(), m_app.m_bPortable, m_app.prompts());
    } else {
        // A portable run without settings file keeps its alias file beside
        // the program, as one with a settings file naming none does: nothing
        // goes into the host's data folder.
        CZRO_AliasManager::SetDefaultFilePath(
            m_app.m_portable.programFolder() + QStringLiteral("/Aliases.zra"));
    }
    tellSettingsDamage();
    return true;
}

bool CDesktopApp::SettingsSetup::ReadPortableIni(const QString &path)
{
    CPortableSettings ini;
    QString failure;
    const bool ok = ini.read(
        path, [this](const QString &file) { return m_app.CheckDesktopFile(file, nullptr, false); },
        &CSettingsLocations::ExpandPathPlaceholders, CDesktopCommandLine::systemUserName(),
        CDesktopCommandLine::systemComputerName(), &failure);
    if (!ok) {
        if (!failure.isEmpty()) {
            CDlgWarningQuestion dlg(CSplashWindow::current());
            dlg.m_strMessage = failure;
            dlg.SetOptions(true, true, IDS_VELUNOR_DESKTOP_ERROR);
            dlg.DoModal();
        }
        return false;
    }
    m_app.m_session.setWorkingCopiesOff(ini.readOnly);
    if (!ini.templateFolder.isEmpty()) {
        m_app.m_strTemplatesPath = ini.templateFolder;
        profilesettings::templatesPath.write(m_app.profile(), ini.templateFolder);
    }
    if (!ini.desktopFile.isEmpty())
        m_app.addToRecentList(ini.desktopFile);
    // The alias file: the portable settings' path, else beside the program.
    const QString aliasFolder = ini.aliasPath.isEmpty() ? CSettingsLocations::programFolder() : ini.aliasPath;
    CZRO_AliasManager::SetDefaultFilePath(!ini.aliasPath.isEmpty() && !QFileInfo(ini.aliasPath).isDir()
            ? ini.aliasPath
            : aliasFolder + QStringLiteral("/Aliases.zra"));
    return true;
}

void CDesktopApp::SettingsSetup::readSettings()
{
    Profile &p = m_app.profile();
    const int minutes = profilesettings::autosaveMinutes.read(p);
    m_app.m_session.autosave().set(profilesettings::autosave.read(p),
        minutes <= 0 ? profilesettings::autosaveMinutes.defaultValue : minutes);
    const QString empty = QStringLiteral("~Empty~");
    const QString templates = profilesettings::templatesPath.read(p, empty);
    if (templates == empty) {
        const QString beside = CSettingsLocations::programFolder() + QStringLiteral("/Templates");
        if (QFileInfo(beside).isDir()) {
            m_app.m_strTemplatesPath = beside;
            profilesettings::templatesPath.write(p, beside);
        } else {
            m_app.m_strTemplatesPath.clear();
        }
    } else if (m_app.m_strTemplatesPath.isEmpty()) {
        m_app.m_strTemplatesPath = templates;
    }
}

void CDesktopApp::SetTemplatesPath(const QString &path)
{
    if (path == m_strTemplatesPath)
        return;
    m_strTemplatesPath = path;
    profilesettings::templatesPath.write(profile(), path);
}

QString CDesktopApp::GetDataFolder() const
{
    return CSettingsLocations::GetDataFolder(m_bPortable);
}

bool CDesktopApp::IsFirstStart()
{
    if (m_nFirstStart < 0)
        m_nFirstStart = CSettingsLocations::IsFirstStart(Registry::program(), m_bPortable) ? 1 : 0;
    return m_nFirstStart == 1;
}

bool CDesktopApp::InitInstance()
{
    if (m_startup->startInstance())
        return true;
    // A start that ends leaves the channel to the next one.
    m_instance.reset();
    return false;
}

bool CDesktopApp::Startup::startInstance()
{
    // The shell library's version, read once before anything asks for it.
    // No shell icon set-up, OLE filter or component registration is needed
    // on this system.
    ReadShellVersion();
    // A damaged settings file is set aside and read as empty; the user is
    // told where the old one is (shown once the start can show messages).
    Registry::program().setDamageHandler(
        [this](const QString &message) { m_app.m_settingsSetup->noteDamage(message); });
    // The namespace lists the folders the program's libraries register.
    pf::shell::setRegistry(&Registry::program());
    // Folders the archive library makes it announces itself, on the change
    // bus every module of the process shares.
    m_app.m_commandLine.Parse(CDesktopCommandLine::joinArguments(m_app.m_arguments));
    // Portable mode from -m, or the program folder on a removable or CD-ROM
    // volume.
    if (!m_app.m_env.portableFolder.isEmpty())
        m_app.m_portable.setProgramFolder(m_app.m_env.portableFolder);
    m_app.m_portable.SetPortableFlags(m_app.m_commandLine.GetOption(CDesktopCommandLine::Portable));
    m_app.m_bPortable = m_app.m_portable.isPortableMode();
    if (m_app.m_commandLine.GetOption(CDesktopCommandLine::RedirectCookies))
        m_app.m_portable.RedirectCookiesFolder();
    if (m_app.m_commandLine.GetOption(CDesktopCommandLine::RedirectFavourites))
        m_app.m_portable.RedirectFavoritesFolder();
    if (!m_app.m_instanceRequests->checkSingleInstance())
        return false;
    // Path placeholders expand where they are read
    // (CSettingsLocations::ExpandPathPlaceholders).
    if (!m_app.CheckKeyContainer())
        return false;
    if (m_app.m_env.systemIntegration) {
        m_app.m_portable.m_hooks.owner = CSplashWindow::current();
        m_app.m_portable.m_hooks.integrationState
            = [](unsigned mask) { return DefaultBrowser(Profile::program()).GetDefaultBrowserState(mask); };
        m_app.m_portable.m_hooks.setIntegration = [](unsigned set, unsigned touch, const QString &program) {
            DefaultBrowser(Profile::program()).SetDefaultBrowser(set, touch, program);
        };
        if (!m_app.m_portable.SetupPortableEnvironment(
                m_app.m_commandLine.GetOption(CDesktopCommandLine::Portable),
                m_app.m_commandLine.GetOption(CDesktopCommandLine::AutoGiven),
                m_app.m_commandLine.GetOption(CDesktopCommandLine::AutoValue)))
            return false;
    }
    // A FALSE check has shown its dialog already; nothing else follows.
    if (!RunSystemCheck(false, true))
        return false;
    const QString appName = CSettingsLocations::applicationName(m_app.m_bPortable);
    QCoreApplication::setApplicationName(appName);
    Profile::replaceProgram(
        std::make_unique<Profile>(Registry::program(), QStringLiteral("Corvana"), appName));
    CSplashWindow::EnableSplash(m_app.m_env.splashAllowed);
    if (!m_app.m_settingsSetup->prepareSettingsLocation())
        return false;
    // Before a desktop is chosen: what the last session could not save.
    m_app.m_session.tellUnsavedChanges();
    // Without a settings file the start wizard sees the proposed file before
    // the profile settings are read; it checks no streams here.
    if (!m_app.m_commandLine.hasIniSwitch() && !chooseQuietStartDesktop())
        return false;
    m_app.m_settingsSetup->readSettings();
    // The user tools: their command range and the filter of the dialog
    // that picks a tool's program.
    if (!pf::ui::BarKit::instance().userTools())
        pf::ui::BarKit::instance().setUserToolsManager(std::make_unique<CQXHUserToolsManager>());
    pf::ui::BarKit::instance().userTools()->fileFilter = pf::loadString(IDS_USER_TOOL_PROGRAM_FILTER);
    if (m_app.m_env.systemIntegration)
        m_app.m_integration.RegisterFileTypes();
    m_app.m_settingsSetup->readPasswordSettings();
    // The splash stays up while the desktop loads; no extra pause.
    CSplashWindow::SetStatusText(
        pf::loadString(m_app.m_bPortable ? IDS_LAUNCHING_PORTABLE_VERSION : IDS_LAUNCHING_LOCAL_VERSION));
    CSplashWindow::ShowSplash(nullptr);
    QCoreApplication::processEvents();
    pf::u32 mask = maskAll;
    if (!chooseStartFile(&mask))
        return false;
    if (!m_app.m_wizardSite->pendingNewDesktop().isEmpty()) {
        m_app.m_session.setCurrentFile({});
        mask = maskAll;
    }
    m_app.m_strDataFolder = m_app.GetDataFolder();
    m_app.m_session.setCurrentFolder(m_app.m_session.currentFile().isEmpty()
            ? m_app.m_strDataFolder
            : QFileInfo(m_app.m_session.currentFile()).absolutePath());
    if (QFileInfo(m_app.m_session.currentFolder()).isDir())
        QDir::setCurrent(m_app.m_session.currentFolder());
    if (m_app.m_session.currentFile().isEmpty())
        m_app.m_session.setTitle(pf::loadString(IDS_UNTITLED));
    if (!m_app.m_session.currentFile().isEmpty() && (mask & maskApplication)) {
        m_app.ReadApplicationSettings(m_app.m_session.currentFile(), true);
        m_app.m_placement.fitToScreen();
    }
    try {
        m_app.m_pMainFrame = new CZR_MainFrame(&m_app);
        m_app.m_pMainFrame->setGeometry(m_app.m_placement.windowRect().toQRect());
    } catch (const std::exception &) {
        m_app.message(IDS_ERROR_CREATING_FRAME_WINDOW_APPLICATION, {}, MB_OK | MB_ICONSTOP);
        return false;
    }
    // The offer to become the default browser; tests that are not about it
    // answer it themselves or leave the user's file types alone.
    if (m_app.m_env.systemIntegration || m_app.m_env.defaultBrowserQuestion)
        askDefaultBrowser();
    m_app.m_strViewsFile = QDir(m_app.m_strDataFolder).filePath(QStringLiteral("VRAViews.zrv"));
    m_app.m_bStarting = true;
    if (!BuildDesktop(mask)) {
        m_app.CloseDesktop(true);
        delete m_app.m_pMainFrame.data();
        m_app.m_bStarting = false;
        return false;
    }
    ShowDesktop();
    m_app.m_settingsSetup->tellSettingsDamage();
    m_app.m_session.autosave().start();
    m_app.m_bStarting = false;
    return true;
}

bool CDesktopApp::Startup::BuildDesktop(pf::u32 mask)
{
    bool created = false;
    if (!m_app.m_monitor.createMonitor(IDS_LOADING_VELUNOR_DESKTOP, &created)) {
        m_app.message(IDS_ERROR_CREATING_MONITOR_WINDOW_APPLICATION, {}, MB_OK | MB_ICONSTOP);
        return false;
    }
    // The Desktop Manager with its managers, made for this frame.
    if (!m_app.m_bDocumentGiven && m_app.m_env.documentFactory) {
        try {
            if (auto document = m_app.m_env.documentFactory(&m_app, m_app.m_pMainFrame))
                m_app.m_document = std::move(document);
        } catch (const NamespaceInitError &e) {
            qCWarning(lcDesktopApp) << "creating the desktop failed:" << e.what();
            m_app.message(IDS_ERROR_INITIALIZING_NAMESPACE_APPLICATION, {}, MB_OK | MB_ICONSTOP);
            m_app.m_monitor.destroyMonitor(created);
            return false;
        } catch (const std::exception &e) {
            qCWarning(lcDesktopApp) << "creating the desktop failed:" << e.what();
            m_app.m_monitor.destroyMonitor(created);
            return false;
        }
    }
    bool ok = false;
    try {
        ok = loadStartDesktop(mask);
    } catch (const std::exception &e) {
        // What is half read cannot be trusted: the program ends, leaving
        // the desktop file as it was.
        qCWarning(lcDesktopApp) << "building the desktop failed:" << e.what();
        m_app.SetBusy(false);
        m_app.m_session.closeWorkingCopy();
        m_app.messageText(
            pf::loadString(IDS_ERROR_READING_EXPLORER_DATA), MB_OK | MB_ICONSTOP, IDS_VELUNOR_DESKTOP_ERROR);
        ok = false;
    }
    m_app.m_monitor.destroyMonitor(created);
    return ok;
}

// Until a desktop is up or the user gives up.
bool CDesktopApp::Startup::loadStartDesktop(pf::u32 mask)
{
    bool ok = false;
    for (;;) {
        int result = 0;
        QString reason;
        if (!m_app.m_session.currentFile().isEmpty()) {
            m_app.SetBusy(true);
            // What killed sessions left beside this desktop goes first; the
            // user learns that their unsaved changes went with them.
            if (m_app.m_bStarting && !workingcopies::removeLeftOvers(m_app.m_session.currentFile()).isEmpty())
                m_app.message(IDS_SESSION_ENDED_ABNORMALLY, { m_app.m_session.currentFile() },
                    MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
            QString copy;
            if (m_app.m_session.MakeWorkingCopy(m_app.m_session.currentFile(), &copy, true, false, {})) {
                m_app.m_session.setWorkingCopy(copy);
                m_app.m_session.setReadOnlyUse(copy == m_app.m_session.currentFile());
                m_app.m_session.fileLock().unlock();
                if (!m_app.m_session.isReadOnlyUse()
                    && m_app.m_session.fileLock().tryLock(m_app.m_session.currentFile()) != 0) {
                    m_app.message(IDS_OPEN_FAILED_EMPTY_DESKTOP, { m_app.m_session.currentFile() },
                        MB_OK | MB_ICONSTOP);
                    result = -5;
                } else {
                    result = m_app.m_session.LoadDesktopFile(copy, m_app.m_session.currentFile(), mask, true);
                }
            } else {
                // Why the desktop cannot be opened, as the copy's message says.
                reason = desktopapp::text(IDS_ERROR_CREATING_DESKTOP_FILE_COPY, { copy });
            }
            m_app.SetBusy(false);
            if (result == 1) {
                m_app.addToRecentList(m_app.m_session.currentFile());
                m_app.m_session.setTitle(QFileInfo(m_app.m_session.currentFile()).completeBaseName());
            } else {
                m_app.m_session.closeWorkingCopy();
            }
        } else {
            result = m_app.NewDesktop(true) ? 1 : 0;
        }
        if (result == 1) {
            ok = true;
            break;
        }
        if (reason.isEmpty()) {
            if (result == -3)
                reason = pf::loadString(IDS_LOADING_CANCELED);
            else if (result == -9)
                reason = pf::loadString(IDS_DESKTOP_FILE_READ_ONLY_LOADING);
            else
                reason = m_app.m_session.lastError() > 0
                    ? pf::systemErrorText(u32(m_app.m_session.lastError()))
                    : pf::loadString(IDS_UNKNOWN_ERROR);
        }
        if (m_app.m_session.currentFile().isEmpty())
            break; // even an empty desktop could not be made
        // The file passed its checks but did not load: the wizard must show
        // so that the user picks another one or sets up a new desktop.
        qCWarning(lcDesktopApp) << "loading" << m_app.m_session.currentFile() << "failed:" << reason;
        CStartWizard wizard(*m_app.m_wizardSite, Registry::program(), CSplashWindow::current());
        m_app.m_bWizardMustShow = true;
        const bool chosen = runStartWizard(wizard, m_app.m_session.currentFile(), true, 0, reason);
        m_app.m_bWizardMustShow = false;
        if (!chosen)
            break;
        if (!m_app.m_wizardSite->pendingNewDesktop().isEmpty())
            m_app.m_session.setCurrentFile({});
        else
            m_app.m_session.setCurrentFile(wizard.desktopFile());
        mask = maskAll;
    }
    return ok;
}

void CDesktopApp::Startup::ShowDesktop()
{
    m_app.m_pMainFrame->activateWindow();
    m_app.m_document->OnDesktopReady(m_app.m_pMainFrame);
    if (m_app.m_document->LoadChangedData() && !m_app.m_session.currentFile().isEmpty())
        m_app.SaveDesktopFile({}, true, true);
    m_app.m_placement.StartTracking();
    CSplashWindow::CloseSplash();
    if (m_app.m_placement.isMaximised())
        m_app.m_pMainFrame->showMaximized();
    else
        m_app.m_pMainFrame->show();
    if (m_app.m_placement.isFullScreen())
        m_app.m_pMainFrame->SetFullScreen(true);
    m_app.m_pMainFrame->activateWindow();
    m_app.FinishStartup();
}

void CDesktopApp::FinishStartup()
{
    m_bDesktopShown = true;
    // The start-up's own layout passes are no history of the user's.
    if (auto *desktop = dynamic_cast<CDesktopManagerDocument *>(m_document.get());
        desktop && desktop->manager())
        desktop->manager()->RestartHistory();
    updateTitle();
    // What the command line named besides the start desktop.
    const QString rest = m_commandLine.GetFileArgument();
    m_commandLine.setFileArgument({});
    if (!rest.isEmpty()) {
        const QString text = pf::ipc::joinCommandLine({ rest });
        if (m_instance) {
            if (m_instance->block().writeText(text) == pf::ipc::SharedBlock::WriteResult::Written)
                OnProcessParam(1);
            else
                qCWarning(lcDesktopApp) << "the command line's rest does not fit the request block";
        } else {
            m_instanceRequests->processCommandText(text, 1);
        }
    }
    // A first start, or a portable environment made just now, offers the
    // links library's import and the desktop wizard once.
    if (!m_bFirstStartWizardsOffered
        && ((!m_bPortable && IsFirstStart()) || m_portable.freshPortableSettings())) {
        m_bFirstStartWizardsOffered = true;
        if (m_env.firstStartWizardRunner)
            m_env.firstStartWizardRunner(*m_document);
        else
            m_document->RunFirstStartWizards();
    }
    if (m_bTipPending) {
        m_bTipPending = false;
        // The tip of the day, not forced, when the program has its tips.
        auto *desktop = dynamic_cast<CDesktopManagerDocument *>(m_document.get());
        if (desktop && desktop->manager()
            && QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("VDTips.tip")))
                   .isFile())
            desktop->manager()->ShowTipOfTheDay(false);
    }
    emit desktopShown();
}

void CDesktopApp::updateTitle()
{
    if (m_document && m_document->UpdateFrameTitle())
        return;
    if (m_pMainFrame)
        m_pMainFrame->setWindowTitle(
            pf::StringTable::text(IDS_VELUNOR_DESKTOP_TITLE).replace(QLatin1String("%s"), m_session.title()));
}

// ---- idle, commands, busy ----

bool CDesktopApp::OnIdle(int count)
{
    bool more = false;
    if (!m_bClosed && m_document)
        more = m_document->OnIdle(count);
    if (m_bIdleCheckPending) {
        m_bIdleCheckPending = false;
        SaveDesktopIfModified(1);
    }
    return more;
}

bool CDesktopApp::RouteCommand(int id, int code)
{
    if (m_bBusy)
        return true;
    return m_document->OnCommand(id & 0xFFFF, code);
}

void CDesktopApp::SetBusy(bool busy)
{
    // Commands are swallowed while busy (RouteCommand); the window itself
    // stays enabled so that the monitor window's Cancel can be reached.
    m_bBusy = busy;
}

void CDesktopApp::MarkIdleCheck()
{
    if (m_session.reentrancy() == 0)
        m_bIdleCheckPending = true;
}

int CDesktopApp::GetLastFileError(bool clear)
{
    const int e = m_session.lastError();
    if (clear)
        m_session.setLastError(0);
    return e;
}

void CDesktopApp::BringMainFrameOnTop()
{
    if (m_pMainFrame)
        QTimer::singleShot(0, this, [this] { m_instanceRequests->bringMainFrameForward(); });
}

// ---- messages and the monitor window ----

CProgressSink *CDesktopApp::progressSink() const
{
    return m_monitor.dialog();
}

void CDesktopApp::StartWizardSite::takePendingNewDesktop(QString *file, QString *templatePath)
{
    if (m_pendingFile.isEmpty())
        return;
    *file = std::exchange(m_pendingFile, {});
    *templatePath = std::exchange(m_pendingTemplate, {});
}

CDesktopFileStorage *CDesktopApp::desktopContainer() const
{
    return m_session.storage();
}

pf::IUserPrompts &CDesktopApp::prompts() const
{
    return m_env.prompts ? *m_env.prompts : *m_prompts;
}

int CDesktopApp::showMessage(const QString &text, const QString &caption, unsigned style)
{
    return prompts().messageBox({ .text = text, .caption = caption, .style = style });
}

// ---- closing ----

bool CDesktopApp::ConfirmOpenWindows()
{
    IBrowserWindows *browsers = browserWindows();
    if (m_bCloseCheckDone)
        return !browsers || browsers->GetBrowserWindowCount() == 0;
    const auto warn = [this](const QString &text, bool question) {
        CDlgWarningQuestion dlg(m_pMainFrame);
        dlg.m_strMessage = text;
        if (question) {
            // A Yes/No question: SetOptions would leave only OK.
            dlg.m_bHideCheck = true;
            dlg.m_strTitle = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING);
        } else {
            dlg.SetOptions(true, false, IDS_VELUNOR_DESKTOP_WARNING);
        }
        return dlg.DoModal() == MessageDialogBase::IDOK;
    };
    // A browser window busy in a dialog of its own cannot be closed under it.
    if (const int busy = browsers ? browsers->QueryCloseBrowserWindows() : 0; busy > 0) {
        warn(desktopapp::text(IDS_POPUPS_WITH_DIALOGS_BEFORE_CLOSING, { QString::number(busy) }), false);
        return false;
    }
    int dialogs = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_pMainFrame && w != m_monitor.dialog() && w->isVisible() && qobject_cast<QDialog *>(w))
            ++dialogs;
    }
    const int popups = browsers ? browsers->GetBrowserWindowCount() : 0;
    if (dialogs > 0 || popups > 0) {
        QString text;
        if (popups == 0)
            text = desktopapp::text(IDS_OPEN_DIALOG_BOXES, { QString::number(dialogs) });
        else if (dialogs == 0)
            text = desktopapp::text(IDS_OPEN_POPUP_WEB_WINDOWS, { QString::number(popups) });
        else
            text = desktopapp::text(
                IDS_OPEN_DIALOGS_AND_POPUPS, { QString::number(dialogs), QString::number(popups) });
        if (!warn(text, true))
            return false;
    }
    m_bCloseCheckDone = true;
    if (browsers && !browsers->CloseAllBrowserWindows()) {
        // The main frame tries the close again until the last one has gone.
        if (m_pMainFrame)
            QTimer::singleShot(kBrowserWindowsCloseRetryMs, m_pMainFrame, &QWidget::close);
        return false;
    }
    return true;
}

bool CDesktopApp::PrepareToClose(bool forced)
{
    if (!m_document)
        return true;
    if (m_document->IsObjectManagerOpen()) {
        if (!forced) {
            messageText(desktopapp::text(IDS_CLOSE_DESKTOP_MANAGER_TRY_AGAIN, {}), MB_OK | MB_ICONEXCLAMATION,
                IDS_VELUNOR_DESKTOP_WARNING);
            return false;
        }
        m_document->CloseObjectManager();
    }
    if (!forced && !ConfirmOpenWindows())
        return false;
    if (forced) {
        // Nobody is asked: the browser windows go before their pages' engine.
        if (IBrowserWindows *browsers = browserWindows())
            browsers->CloseAllBrowserWindows();
    }
    if (m_monitor.dialog() && !forced) {
        m_monitor.dialog()->Cancel();
        return false;
    }
    // A forced close has nobody to answer a failed save's questions.
    m_session.setSessionEnding(forced);
    bool modified = !m_session.storage() || m_document->IsDesktopModified();
    bool all = true;
    bool skip = !modified;
    // Only the view changed (window, panels' places, bars): the settings
    // streams keep it, as a save after "No" would.
    if (!modified && !m_session.isReadOnlyUse() && !m_session.workingCopiesOff()
        && m_placement.viewChanged()) {
        all = false;
        skip = false;
    }
    if (modified && !forced && m_session.workingCopiesOff()) {
        // Desktops are used directly in this mode and saving writes nothing:
        // say so instead of offering a save that would not happen.
        QString text = desktopapp::text(IDS_READ_ONLY_PROCEED,
            { m_session.currentFile().isEmpty() ? m_session.title() : m_session.currentFile() });
        text = text.left(text.lastIndexOf(QLatin1Char('\n')));
        messageText(text, MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
        skip = true;
    } else if (modified && !forced && m_session.isReadOnlyUse() && m_session.storage()) {
        // A read-only desktop cannot be saved where it is: offer another file.
        const int answer = message(IDS_READ_ONLY_SAVE_ELSEWHERE, { m_session.currentFile() },
            MB_YESNOCANCEL | MB_ICONQUESTION, IDS_VELUNOR_DESKTOP_WARNING);
        if (answer == IDCANCEL)
            return false;
        skip = true;
        if (answer == IDYES && !SaveDesktopAs())
            return false;
    } else if (modified && !forced && m_document->AskBeforeSaving()
        && (m_session.autosave().mode() == 0 || m_session.currentFile().isEmpty())
        && m_session.IsStorageChecksummed()) {
        // An untitled desktop was never autosaved: ask before asking for a name.
        const int answer = message(IDS_SAVE_MODIFIED_DESKTOP, {}, MB_YESNOCANCEL | MB_ICONQUESTION,
            IDS_VELUNOR_DESKTOP_SAVE_DESKTOP);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDNO) {
            if (m_session.storage() && !m_session.isReadOnlyUse())
                all = false;
            else
                skip = true;
        }
    }
    const bool cleanup = m_document->PrepareCloseCleanup();
    if (m_pMainFrame)
        m_pMainFrame->hide();
    bool created = false;
    m_monitor.createMonitor(IDS_CLOSING_VELUNOR_DESKTOP, &created);
    if (!skip) {
        bool saved = SaveDesktopFile({}, all, true);
        while (!saved && !forced) {
            const int answer = message(IDS_SAVE_DESKTOP_DATA_DIFFERENT_FILE, {}, MB_YESNOCANCEL | MB_ICONSTOP,
                IDS_VELUNOR_DESKTOP_ERROR);
            if (answer == IDYES) {
                saved = SaveDesktopAs();
                continue;
            }
            if (answer == IDNO)
                break;
            m_monitor.destroyMonitor(created);
            if (m_pMainFrame)
                m_pMainFrame->show();
            return false;
        }
    }
    if (cleanup) {
        if (m_monitor.dialog())
            m_monitor.dialog()->SetOperation(pf::loadString(IDS_CLEANUP_PLEASE_WAIT));
        m_document->RunCloseCleanup(m_monitor.dialog());
    }
    // The window says the program is closing until it has ended.
    m_monitor.outliveFrame();
    m_bCloseConfirmed = true;
    m_document->OnApplicationClosing();
    return true;
}

bool CDesktopApp::CloseDesktop(bool forced)
{
    m_session.enter();
    m_session.autosave().stop();
    if (!m_bClosed && m_document) {
        // Work the engine still has would run against a desktop gone.
        if (!forced && m_document->HasQueuedEngineWork()) {
            m_session.leave();
            return false;
        }
        m_bClosed = true;
        m_document->OnApplicationClosing();
        if (CDlgProgress *monitor = m_monitor.dialog()) {
            monitor->SetOperation(pf::loadString(IDS_WAIT));
            monitor->SetAction({});
        }
        m_document->ResetDesktop();
        m_session.setStorage({});
        m_session.closeWorkingCopy();
    }
    m_session.leave();
    return true;
}

int CDesktopApp::ExitInstance()
{
    if (!m_bClosed && m_document && m_pMainFrame) {
        PrepareToClose(true);
        CloseDesktop(true);
    }
    CSplashWindow::CloseSplash();
    // The closing window says what the last steps are doing.
    if (CDlgProgress *monitor = m_monitor.dialog()) {
        monitor->SetYield(false);
        monitor->SetAction(IDS_APPLICATION_UNLOAD_PROGRESS);
        monitor->SetInfo(IDS_WAIT);
        monitor->show();
        monitor->raise();
        QCoreApplication::processEvents();
    }
    // A portable run takes away what it wrote into the system and the
    // user's desktop.
    m_portable.CleanupPortableEnvironment();
    if (m_bPortable && m_integration.fileTypesRegisteredThisRun())
        m_integration.UnregisterFileTypes();
    m_monitor.destroyMonitor(true);
    // Deferred: the restart the main frame asks for when it closes the program to start it again (the main
    // frame's restart).
    return 0;
}

void CDesktopApp::Serialize(Archive &ar)
{
    m_placement.serializeApplication(ar);
}

CZR_MainFrame *CDesktopApp::mainFrame() const
{
    return m_pMainFrame;
}

// ---- one instance, requests of other processes ----

bool CDesktopApp::InstanceRequests::checkSingleInstance()
{
    if (m_app.m_env.instanceChannel == QLatin1String("-"))
        return true;
    if (m_app.m_env.instanceChannel.isEmpty()) {
        m_app.m_instance = ipc::makeDesktopInstanceManager();
    } else {
        m_app.m_instance = std::make_unique<ipc::InstanceManager>(
            m_app.m_env.instanceChannel, ipc::kDesktopInstanceName, ipc::kDesktopBlockSize);
    }
    // A relative path means this process's folder, which the running
    // instance does not share.
    QStringList handed = m_app.m_arguments;
    for (QString &a : handed) {
        if (!a.startsWith(QLatin1Char('-')) && QFileInfo(a).isRelative() && QFileInfo::exists(a))
            a = QFileInfo(a).absoluteFilePath();
    }
    const ipc::StartDecision decision
        = ipc::checkSingleInstance(*m_app.m_instance, ipc::joinCommandLine(handed));
    if (decision == ipc::StartDecision::ExitRefused && !m_app.m_instance->otherInstanceRuns()) {
        // Not another instance: the channel itself could not be had.
        m_app.message(IDS_INSTANCE_CHANNEL_FAILED, { m_app.m_instance->errorString() }, MB_OK | MB_ICONSTOP);
        m_app.m_instance.reset();
        return false;
    }
    if (decision != ipc::StartDecision::Start) {
        qCInfo(lcDesktopApp) << "another instance runs; this one ends" << int(decision);
        m_app.m_instance.reset();
        return false;
    }
    // Queued: a handler that asks runs an event loop, which must not sit
    // inside the channel's own notification.
    QObject::connect(
        m_app.m_instance.get(), &ipc::InstanceManager::messageReceived, &m_app,
        [this](const QString &name, qint64 wParam, qint64) { onMessage(name, wParam); },
        Qt::QueuedConnection);
    QObject::connect(m_app.m_instance.get(), &ipc::InstanceManager::activateRequested, &m_app,
        &CDesktopApp::BringMainFrameOnTop, Qt::QueuedConnection);
    return true;
}

void CDesktopApp::InstanceRequests::onMessage(const QString &name, qint64 wParam)
{
    if (name == ipc::ZR_PROCESSPARAM)
        m_app.OnProcessParam(wParam);
    else if (name == ipc::ZR_ADDURLTOVELUNORDESKTOP)
        m_app.OnDesktopAddUrl();
    else if (name == ipc::ZR_ADDURLTOVELUNORLINK)
        m_app.OnLinksAddUrl(int(wParam));
}

void CDesktopApp::InstanceRequests::processCommandText(const QString &text, qint64 wParam)
{
    CDesktopCommandLine line;
    line.Parse(text); // switches given this way are not acted on
    QString path = line.GetFileArgument();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (info.exists()) {
        path = info.canonicalFilePath();
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("zrd")) {
            bringMainFrameForward();
            if (m_app.message(IDS_SW_LOAD_DESKTOP, { path }, MB_OKCANCEL | MB_ICONEXCLAMATION,
                    IDS_VELUNOR_DESKTOP_WARNING)
                == IDOK)
                m_app.OpenDesktopFile(path, true, false, true, false);
            return;
        }
        if (suffix == QLatin1String("zrx")) {
            bringMainFrameForward();
            if (auto *requests = dynamic_cast<IDesktopRequests *>(m_app.m_document.get()))
                requests->ImportExchangeFile(path);
            else
                qCWarning(lcDesktopApp) << "no importer for" << path;
            return;
        }
    }
    if (wParam == 1)
        bringMainFrameForward();
    if (auto *requests = dynamic_cast<IDesktopRequests *>(m_app.m_document.get()))
        requests->OpenRequestedPath(path, wParam == 0);
    else
        qCWarning(lcDesktopApp) << "no handler opens" << path;
}

void CDesktopApp::InstanceRequests::bringMainFrameForward()
{
    // Before start-up shows it, the frame stays hidden.
    if (!m_app.m_pMainFrame || !m_app.m_bDesktopShown)
        return;
    if (m_app.m_pMainFrame->isMinimized())
        m_app.m_pMainFrame->showNormal();
    m_app.m_pMainFrame->BringToFront();
    // A question that is up stays above the frame it blocks; else the
    // frame looks frozen with the question hidden behind it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_app.m_pMainFrame) {
        modal->raise();
        modal->activateWindow();
    }
}

void CDesktopApp::OnProcessParam(qint64 wParam)
{
    if (!m_instance)
        return;
    if (!m_bDesktopShown || m_bBusy || m_session.isLoading() || m_session.reentrancy() != 0) {
        // Not ready yet: the request waits in the block and comes again.
        QPointer<ipc::InstanceManager> manager = m_instance.get();
        QTimer::singleShot(50, this, [manager, wParam] {
            if (manager)
                manager->repost(ipc::ZR_PROCESSPARAM, wParam);
        });
        return;
    }
    m_instanceRequests->processCommandText(m_instance->block().takeText(), wParam);
}

void CDesktopApp::OnDesktopAddUrl()
{
    if (!m_instance)
        return;
    const ipc::AddUrlRequest request = ipc::AddUrlRequest::fromBlockText(m_instance->block().takeText());
    const ipc::DesktopLink link = ipc::desktopLinkFromRequest(request);
    QPointer<QWidget> focus = QApplication::focusWidget();
    const bool focusInside = focus && m_pMainFrame && m_pMainFrame->isAncestorOf(focus);
    m_instanceRequests->bringMainFrameForward();
    m_addUrlQueue.push_back([this, link, focus, focusInside] {
        const bool properties = m_env.modifierQuery
            ? bool(m_env.modifierQuery() & Qt::ShiftModifier)
            : bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
        if (auto *requests = dynamic_cast<IDesktopRequests *>(m_document.get()))
            requests->AddLink(link.address, link.title, link.script, link.extraText, properties);
        else
            qCWarning(lcDesktopApp) << "no panel takes the link" << link.address;
        if (focusInside && focus)
            focus->setFocus();
    });
    runAddUrlQueue();
}

void CDesktopApp::OnLinksAddUrl(int kind)
{
    if (!m_instance)
        return;
    const ipc::AddUrlRequest item
        = ipc::linksItemFromRequest(ipc::AddUrlRequest::fromBlockText(m_instance->block().takeText()));
    m_instanceRequests->bringMainFrameForward();
    m_addUrlQueue.push_back([this, kind, item] {
        if (auto *requests = dynamic_cast<IDesktopRequests *>(m_document.get()))
            requests->AddLinksItem(kind, item.title, item.address, item.pageAddress, m_pMainFrame);
        else
            qCWarning(lcDesktopApp) << "no links library takes" << item.address;
    });
    runAddUrlQueue();
}

void CDesktopApp::runAddUrlQueue()
{
    // A request that comes while one runs (its work may wait for the network)
    // waits its turn instead of being dropped.
    if (m_bAddUrlRunning)
        return;
    m_bAddUrlRunning = true;
    SetBusy(true);
    while (!m_addUrlQueue.empty()) {
        const std::function<void()> next = std::move(m_addUrlQueue.front());
        m_addUrlQueue.pop_front();
        next();
    }
    SetBusy(false);
    m_bAddUrlRunning = false;
}

// ---- the start wizard ----

bool CDesktopApp::Startup::runStartWizard(CStartWizard &wizard, const QString &proposed, bool checkStreams,
    int reasonFlags, const QString &reasonText)
{
    if (m_app.m_env.startWizardRunner)
        return m_app.m_env.startWizardRunner(wizard, proposed, reasonFlags, reasonText);
    return wizard.Run(proposed, m_app.m_bPortable, checkStreams, reasonFlags, reasonText);
}

int CDesktopApp::StartWizardSite::CheckDesktopFile(const QString &path, unsigned streamMask)
{
    pf::u32 mask = streamMask;
    return m_app.CheckDesktopFile(path, &mask, false);
}

bool CDesktopApp::ReadPasswordFlag(const QString &path)
{
    return ::ReadPasswordFlag(path) != 0;
}

bool CDesktopApp::RunNewDesktopDialog(QString *newFile, QString *templatePath, QWidget *parent)
{
    // The name of the new file; its template is the one given, or the first
    // of the templates folder given, or none (a blank desktop).
    // A file proposed by name keeps its folder and name; otherwise (nothing,
    // or only a folder) the dialog starts in the data folder with a name
    // that is free there, so Save can be pressed at once.
    QString folder;
    QString name;
    const QFileInfo given(*newFile);
    if (!newFile->isEmpty() && !given.isDir()) {
        folder = given.absolutePath();
        while (!folder.isEmpty() && !QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
            folder = QFileInfo(folder).path();
        name = given.completeBaseName();
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString data = GetDataFolder();
        if (QFileInfo(data).isDir())
            folder = data;
        else if (!newFile->isEmpty() && given.isDir())
            folder = given.absoluteFilePath();
        else if (QFileInfo(m_session.currentFolder()).isDir())
            folder = m_session.currentFolder();
        else
            folder = QDir::homePath();
    }
    if (name.isEmpty()) {
        const QString base = QStringLiteral("My Desktop");
        name = base;
        for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".zrd"))); ++n)
            name = QStringLiteral("%1 %2").arg(base).arg(n);
    }
    QString templ = *templatePath;
    newFile->clear();
    templatePath->clear();
    CDlgNewDesktop dlg(parent);
    dlg.m_strFolder = folder;
    dlg.m_strName = name;
    // The dialog lists the templates of a folder; a template file given
    // stands for its folder.
    dlg.m_strTemplate = QFileInfo(templ).isFile() ? QFileInfo(templ).absolutePath() : templ;
    dlg.m_profile = &profile();
    dlg.checkTemplate = [this](const QString &path) {
        pf::u32 mask = 0;
        return CheckDesktopFile(path, &mask, false) == 0;
    };
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    *newFile = QFileInfo(dlg.GetNewDesktopPath()).absoluteFilePath();
    *templatePath = dlg.m_strTemplate;
    return true;
}

bool CDesktopApp::StartWizardSite::runNewDesktopDialog(QString *file, QString *templatePath)
{
    // The templates the user set up are offered unless one is given.
    if (templatePath->isEmpty())
        *templatePath = m_app.m_strTemplatesPath;
    return m_app.RunNewDesktopDialog(file, templatePath, m_app.m_pMainFrame.data());
}

void CDesktopApp::StartWizardSite::ShowSplash(bool show)
{
    // Hidden, not closed: the monitor window of a load lives in it.
    if (CSplashWindow *splash = CSplashWindow::current())
        splash->setVisible(show);
    else if (show)
        CSplashWindow::ShowSplash(nullptr);
}

bool CDesktopApp::StartWizardSite::IsShiftHeld()
{
    if (m_app.m_bWizardMustShow)
        return true;
    const Qt::KeyboardModifiers modifiers
        = m_app.m_env.modifierQuery ? m_app.m_env.modifierQuery() : QGuiApplication::queryKeyboardModifiers();
    return modifiers & Qt::ShiftModifier;
}

// ---- the default-browser offer ----

void CDesktopApp::Startup::askDefaultBrowser()
{
    DefaultBrowser browser(m_app.profile());
    browser.AskDefaultBrowser([this](bool *alwaysCheck) {
        if (m_app.m_env.defaultBrowserQuestion)
            return m_app.m_env.defaultBrowserQuestion(alwaysCheck);
        CDlgDefaultBrowser dlg;
        dlg.m_bAlwaysCheck = *alwaysCheck;
        // Below the splash; the splash stays above other windows, so it is out
        // of the way only where the screen's bottom pushes the dialog onto it.
        const CSplashWindow *splash = CSplashWindow::current();
        bool hidden = false;
        if (splash && splash->isVisible()) {
            dlg.m_splash = splash->frameGeometry();
            dlg.adjustSize();
            const QPoint at = CDlgDefaultBrowser::PositionBelowSplash(dlg.frameGeometry().size(),
                dlg.m_splash, splash->screen() ? splash->screen()->geometry() : dlg.m_splash);
            hidden = at.y() < dlg.m_splash.top() + dlg.m_splash.height();
        }
        if (hidden)
            m_app.m_wizardSite->ShowSplash(false);
        const int answer = dlg.DoModal();
        *alwaysCheck = dlg.m_bAlwaysCheck;
        if (hidden)
            m_app.m_wizardSite->ShowSplash(true);
        return answer;
    });
}

std::shared_ptr<pf::net::NetworkConnections> CDesktopApp::networkConnections() const
{
    return pf::net::NetworkConnections::onSystemBus();
}
