/*
 * Builds, rebuilds, clears and destroys the managers that make up an open desktop, and answers
 * what panels and managers ask about it. CreateManagers sets up the hotkeys and histories, has
 * CreateDesktopObjects make the stores and managers, and makes the panels last; a failure takes
 * the pieces down again. The managers reach each other through raw pointers and callbacks bound
 * here, so the order of making and dropping matters. The free functions at the end follow one
 * current manager, in front of which an import can put its own stores.
 */
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelPageTabs.h"

#include "commands/CommandIds.h"
#include "interfaces/ILinkItemAccess.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ZR_LinkToolList.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/controls/core/RegHistoryEntries.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/looks/StoreControlLook.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/bars/ToolbarLooks.h"
#include "desktop/manager/DesktopOptionsBridge.h"
#include "desktop/manager/DesktopPanelCommandHost.h"
#include "desktop/manager/DesktopStateBridge.h"
#include "desktop/manager/DesktopToolbarContent.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/PreviewerManager.h"
#include "desktop/manager/ProfileSettings.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_GraphicsManager.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/IDialUpDialogs.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "desktop/web/ZR_RasManager.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/net/dialup/NetworkConnections.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// The constructor sets this to the newest manager. The destructor clears it only when it still
// points to the one that goes, so a manager made later keeps its place.
CZRO_DesktopManager *s_current = nullptr;

// The connect dialog of whatever dialogs the commands have now (a test may
// swap them after the manager was made).
class DialUpDialogsOfWiring final : public IDialUpDialogs
{
public:
    // Only the wiring is kept, and its dialogs are asked for at each call; a stored dialogs
    // pointer would go stale after a swap.
    explicit DialUpDialogsOfWiring(CDesktopManagerWiring &wiring)
        : m_wiring(wiring)
    {
    }
    bool connectDialog(DialUpChoice &choice, const std::function<bool(const QString &)> &settings) override
    {
        return m_wiring.dialogs().dialUpConnect(choice, settings);
    }

private:
    CDesktopManagerWiring &m_wiring;
};

// While these are set, GetIconStore, GetBitmapManager and GetPanelSkinManager answer them instead
// of the current desktop's own. They are borrowed: nothing here deletes them.
CZR_Images *s_importIcons = nullptr;
CZR_BMPManager *s_importBitmaps = nullptr;
CZRO_SkinManager *s_importSkins = nullptr;

using pf::ui::Accelerator;

constexpr pf::u8 V = Accelerator::VirtKey, C = Accelerator::Control, S = Accelerator::Shift,
                 A = Accelerator::Alt;
constexpr pf::u16 vkLeft = 0x25, vkRight = 0x27, vkHome = 0x24, vkF1 = 0x70, vkF5 = 0x74, vkAdd = 0x6B,
                  vkSubtract = 0x6D, vkMultiply = 0x6A;

// The keys a desktop starts with, and the ones both ClearManagers and the shortcut manager's reset
// go back to. The size is fixed in the header: a row too many does not compile, while a row too
// few leaves default entries at the end, so the count must change with the rows.
const Accelerator defaultTable[CDesktopKeys::defaultShortcutCount] = {
    { V | C | S, 'F', ID_ADD_POPUP_FILTER },
    { V | C, 'B', ID_DESKTOP_BACK },
    { V | C, 'W', ID_CLOSE_SECTION_VIEW },
    { V | A | S, 'W', ID_CLOSE_SECTION_VIEWS_SHOW_LIST },
    { V | C | A, 'S', ID_CLOSE_PAGE_TAB },
    { V | C | S, 'D', ID_DESKTOP_MANAGER },
    { V | C | S, 'E', ID_ENABLE_DISABLE_POPUP_KILLER },
    { V | C | S, 'X', ID_EXIT_VELUNOR_DESKTOP },
    { V | C, 'F', ID_DESKTOP_FORWARD },
    { V | A, vkLeft, ID_WEB_BACK },
    { V | A, vkRight, ID_WEB_FORWARD },
    { V | A, vkHome, ID_WEB_HOME },
    { V | A, 'N', ID_NEW_FOLDER },
    { V | C, 'N', ID_NEW_WEB_POPUP_WINDOW },
    { V | C, 'O', ID_WEB_OPEN },
    { V, vkF1, ID_VELUNOR_DESKTOP_HELP },
    { V | C, 'P', ID_WEB_PRINT },
    { V, vkF5, ID_REFRESH_SECTION_VIEW },
    { V | C, vkF5, ID_REFRESH_TV_LV_IN_BOTH_PANEL },
    { V | A, vkF5, ID_REFRESH_TV_LV },
    { V | C, 'S', ID_SAVE_DESKTOP },
    { V | C | S, 'A', ID_WEB_START_RECORDING },
    { V | C | S, 'S', ID_WEB_STOP_RECORDING },
    { V | C | S, 'W', ID_PAGE_TABS_ENABLE_DISABLE },
    { V | C, vkAdd, ID_WEB_ZOOM_IN_10_PERCENT },
    { V | C, vkSubtract, ID_WEB_ZOOM_OUT_10_PERCENT },
    { V | C, vkMultiply, ID_WEB_ACTUAL_SIZE_100_PERCENT },
};

// Reserved codes of the strip images, image i of each strip under code i.
constexpr int reservedStripCodes[] = {
    -511,
    -510,
    -509,
    -508,
    -507,
    -506,
    -505,
    -504,
    -503,
    -496,
    -495,
    -494,
    -493,
    -492,
    -491,
    -490,
    -489,
    -488,
    -487,
    -480,
    -479,
    -478,
    -477,
    -476,
    -475,
    -474,
    -473,
    -472,
    -471,
    -464,
    -463,
    -462,
    -461,
    -460,
    -459,
    -458,
    -457,
    -456,
    -448,
};
// The position in the table, not the code, chooses the picture: the codes have gaps, such as -503
// followed by -496. A row added or lost would give the later pictures wrong ids, which this count
// catches; two rows swapped would go unnoticed.
static_assert(std::size(reservedStripCodes) == 39);

// A picture of the program's resources and the code that reservedIconId turns into its id in the
// icon store.
struct BuiltInIcon
{
    int resource;
    int code;
};
constexpr BuiltInIcon namedIcons[] = { { 651, -20 }, { 652, -19 }, { 650, -18 } };
// The place in this table is the place in m_builtInIcons: entry 3, resource 681, gets the id of
// code -4 and is kept in m_builtInIcons[3].
constexpr BuiltInIcon numberedIcons[CDesktopManagerSet::builtInIconCount] = {
    { 837, -1 },
    { 838, -2 },
    { 839, -3 },
    { 681, -4 },
    { 677, -5 },
    { 678, -6 },
    { 679, -7 },
    { 680, -8 },
};

// Deletes a desktop object the owner holds and clears the pointer.
template <typename T> void dropOwned(T *&object)
{
    CZRO_BaseObject::deleteOwned(object);
    object = nullptr;
}

template <typename T> void dropPlain(T *&object)
{
    // For objects outside the CZRO_BaseObject tree. Deleting null does nothing, so the cleanup
    // paths may call this for something that was never made.
    delete object;
    object = nullptr;
}

// Empties a manager's objects before deleting it.
template <typename T> void clearAndDrop(T *&manager)
{
    if (manager)
        manager->Clear(nullptr);
    dropOwned(manager);
}

// The bitmap store stops being the current one before it goes.
void dropBitmapStore(CZR_BMPManager *&store)
{
    if (!store)
        return;
    CZR_BMPManager::setCurrentStore(nullptr);
    dropPlain(store);
}

// CreateManagers gives up after its message.
struct CreateFailure
{
};

void showCreateError(const DesktopServices &services, int textId)
{
    const QString text = pf::StringTable::text(textId);
    qCWarning(lcDesktopCore).noquote() << text;
    services.prompts().error({ .text = text, .textId = textId });
}

} // namespace

// The services hold pointers to other members of this same store, so a copied or moved store would
// still point into the old one.
CDesktopContentStore::CDesktopContentStore()
{
    m_contentShell.setUi(&m_content.ui);
    m_content.shell = &m_contentShell;
    m_content.linkLibrary = &m_contentLibrary;
}

CDesktopManagerSet::CDesktopManagerSet(CZRO_DesktopManager &owner)
    : m_dm(owner)
{
}

ContentServices &CDesktopManagerSet::content()
{
    return m_dm.m_content;
}

const ContentServices &CDesktopManagerSet::content() const
{
    return m_dm.m_content;
}

// Defaulted here, where the full types behind the unique_ptr members are included. It deletes none
// of the raw manager pointers; deleteDesktopObjects and DestroyManagers do that.
CDesktopManagerSet::~CDesktopManagerSet() = default;

CDesktopPanelSide::CDesktopPanelSide(CZRO_DesktopManager &owner)
    : m_dm(owner)
{
}

CDesktopPanelSide::~CDesktopPanelSide() = default;

CZRO_DesktopManagerBase &CDesktopPanelSide::desktopManager() const
{
    return m_dm;
}

// NewPanel gives the panels this object as their owner, so a drag from a pane arrives here and is
// passed on to the manager.
pf::HResult CDesktopPanelSide::RunPaneDrag(const PaneDragRequest &request, pf::u32 *effect)
{
    return m_dm.RunPaneDrag(request, effect);
}

CDesktopStates::CDesktopStates(CZRO_DesktopManager &owner)
    : m_dm(owner)
{
}

CDesktopStates::~CDesktopStates() = default;

// Installs the hooks through which states, menus and desktop objects reach this manager. The
// managers themselves come later, in CreateManagers, so each hook must cope with a manager that
// does not exist yet.
CZRO_DesktopManager::CZRO_DesktopManager(CDesktopApp *application, QWidget *mainFrame,
    const DesktopServices &services, const DesktopCommandHooks &commandHooks)
    : CZRO_DesktopManagerBase(application)
    , m_services(&services)
    , m_wiring(*this, commandHooks)
{
    m_mainFrame = mainFrame;
    m_typeCode = ObjectType::DesktopManager;
    m_states.m_stateBridge = std::make_unique<CDesktopStateBridge>(this);
    m_states.m_optionsBridge = std::make_unique<CDesktopOptionsBridge>(this);
    m_states.m_stateContext.desktop = m_states.m_stateBridge.get();
    m_states.m_stateContext.hotkeys = m_states.m_stateBridge.get();
    // This hook and the two after it look the toolbar manager up when they are called.
    // CreateDesktopObjects deletes it and makes a new one, so a pointer captured here would go
    // stale.
    m_states.m_stateContext.removeCommandFromToolbars = [this](unsigned command) {
        if (m_managers.m_toolbarManager)
            m_managers.m_toolbarManager->RemoveCommandFromToolbars(command);
    };
    m_states.m_stateContext.renameCommandButtons = [this](unsigned command, const QString &oldName,
                                                       const QString &newName) {
        if (m_managers.m_toolbarManager)
            m_managers.m_toolbarManager->commandButtons().RenameCommandButtons(command, oldName, newName);
    };
    m_states.m_stateContext.updateStateButtons = [this](unsigned command) {
        if (m_managers.m_toolbarManager)
            m_managers.m_toolbarManager->commandButtons().UpdateStateButtons(command);
    };
    m_name = pf::StringTable::text(IDS_DESKTOP_MANAGER);
    // This also shows the status bar through the frame, so it needs m_wiring, which the
    // initialiser list has already made. There is no splitter yet, and the method tests for that.
    ResetDesktopSettings(false);
    s_current = this;
    // Paths name this desktop's aliases.
    GetPathResolver()->setContentServices(&m_content);
    // New states reach this desktop.
    CZRO_DesktopState::setDefaultContext(&m_states.m_stateContext);
    // The menus' notice goes to whichever manager is current.
    pf::ui::setPopupMenuNotice([](bool open) {
        // The notice captures no manager, so it can stay installed after this one is gone; without
        // a current manager it does nothing.
        if (s_current)
            s_current->commandSupport().NotifyPopupMenu(open);
    });
    // Desktop objects count their icons in the store of the open desktop (or
    // of an import while one reads).
    CZRO_BaseObject::SetIconStoreAccessor(
        []() -> IObjectIconStore * { return s_current ? GetIconStore() : nullptr; });
    // The tab strips and the splitter draw from these stores.
    InstallStoreControlLook();
}

CZRO_DesktopManager::~CZRO_DesktopManager()
{
    // The retired previewers close now, a busy one after its wait at most.
    if (m_panelSide.m_previewerManager)
        m_panelSide.m_previewerManager->CloseAll([] { QCoreApplication::sendPostedEvents(); });
    // The panels go now, while what they call as they end still lives: their
    // owner (the panel side and its command host), this object's own answers,
    // the managers and the current Desktop Manager. The cabinets' change
    // notices no longer reach them.
    m_content.panels[0] = m_content.panels[1] = nullptr;
    DeletePanels();
    // A global left pointing at a deleted manager would be followed by every
    // object still counting its icon.
    if (s_current == this)
        s_current = nullptr;
    // Both defaults are taken back only if they are still this manager's. A manager made later has
    // put its own in place, and that one must stay.
    if (GetPathResolver()->contentServicesInUse() == &m_content)
        GetPathResolver()->setContentServices(nullptr);
    if (CZRO_DesktopState::defaultContext() == &m_states.m_stateContext)
        CZRO_DesktopState::setDefaultContext(nullptr);
    ContentServices &content = m_content;
    // The services are a member and are still there after this body, and their callbacks capture
    // this manager. They are emptied so that a cabinet deleted later cannot call into a
    // half-destroyed one.
    content.firstSkin = {};
    content.hasSkin = {};
    // The cabinets go after this body has run, with the skin manager gone.
    content.addSkinUser = {};
    content.removeSkinUser = {};
    content.mainWindow = nullptr;
    // Prompts that someone else has put into the services are left alone.
    if (content.prompts == &m_services->prompts())
        content.prompts = nullptr;
    content.setObjectManager = {};
    // After DestroyManagers both stores are already null. These two lines serve a manager that
    // ends without that call.
    dropPlain(m_managers.m_iconStore);
    dropBitmapStore(m_managers.m_bitmapManager);
}

// The cast lets the holder of a const manager reach the writable services; it is the same object
// that CDesktopManagerSet::content() gives.
ContentServices *CZRO_DesktopManager::ownContentServices() const
{
    return const_cast<ContentServices *>(&m_content);
}

// Called once the skin manager has its default skin and before the template and cabinet managers
// are made, so that they can already ask for skins. The callbacks look the skin manager up at each
// call and do nothing, or answer a null id or false, while there is none.
void CDesktopManagerSet::bindContentServices()
{
    ContentServices &s = content();
    CZRO_DesktopManager *dm = &m_dm;
    s.firstSkin = [dm] {
        // A null id together with true asks for the first skin. If there is no skin at all, the
        // answer is again a null id.
        const CZRO_BaseObject *skin = dm->FindSkin(CGuid(), true);
        return skin ? skin->objectGuid() : CGuid();
    };
    s.hasSkin = [dm](const CGuid &guid) { return dm->FindSkin(guid, false) != nullptr; };
    // A skin knows the cabinets that take its look, so it is not deleted under them.
    s.addSkinUser = [this](const CGuid &guid, CZRO_BaseObject *cabinet) {
        if (m_skinManager)
            m_skinManager->AddSkinUser(guid, cabinet);
    };
    s.removeSkinUser = [this](const CGuid &guid, CZRO_BaseObject *cabinet) {
        if (m_skinManager)
            m_skinManager->RemoveSkinUser(guid, cabinet);
    };
    s.mainWindow = m_dm.mainFrame();
    s.prompts = &m_dm.prompts();
    s.setObjectManager = [dm](CZR_ObjectManager *manager) { dm->commandSupport().setObjectManager(manager); };
}

// Called as the last step of CreateDesktopObjects, when the link, toolbar and cabinet managers
// that the callbacks lead to exist. The switches and callbacks are set before LoadSaveFile, so the
// load already works with them.
void CDesktopManagerSet::loadAliases()
{
    bool predefined = true, media = true, user = true;
    m_dm.GetAliasAutoReplace(&predefined, &media, &user);
    // A static switch of the path resolver, so it holds for the whole program, while the media and
    // user switches belong to this alias manager.
    CZR_PathResolver::SetUsePredefined(predefined);
    m_aliasManager->useMediaAliases = media;
    m_aliasManager->useUserAliases = user;
    CZRO_DesktopManager *dm = &m_dm;
    m_aliasManager->refreshAliasLinks
        = [dm](const QString &name, bool available) { dm->RefreshAliasLinks(name, available); };
    m_aliasManager->markLinksWithPath = [dm](const QString &source, const QString &target) {
        return dm->MarkLinksWithPath(source, target);
    };
    // The conversion options chosen on its pages stay set for the next start.
    m_aliasManager->saveAutoReplace
        = [dm](bool predefined, bool media, bool user) { dm->SetAliasAutoReplace(predefined, media, user); };
    m_aliasManager->forEachLinkWithPrefix
        = [dm](const QString &prefix, const std::function<void(const QString &)> &callback) {
              dm->ForEachLinkWithPrefix(prefix, callback);
          };
    m_aliasManager->LoadSaveFile(true);
}

// ---- links of the whole desktop

namespace {

// A placeholder or alias token compares without case, the rest of a path
// with case.
bool linkTextHasPrefix(const QString &text, const QString &prefix)
{
    // Unless both texts begin with a percent sign, this is a plain prefix test in which case
    // matters.
    if (!text.startsWith(QLatin1Char('%')) || !prefix.startsWith(QLatin1Char('%')))
        return text.startsWith(prefix);
    // For the prefix "%Docs%/Work" the closing sign is at 5, so head is 6. The text
    // "%docs%/Work/a" matches: its first 6 characters are equal without case and the next 5,
    // "/Work", exactly. "%docs%/work/a" does not match.
    const qsizetype close = prefix.indexOf(QLatin1Char('%'), 1);
    const qsizetype head = close < 0 ? prefix.size() : close + 1;
    // The length is tested first, so a text shorter than the prefix is refused. A prefix without a
    // closing percent sign is all head and is compared wholly without case; the remainder is then
    // empty.
    return text.size() >= prefix.size()
        && text.left(head).compare(prefix.left(head), Qt::CaseInsensitive) == 0
        && QStringView(text).mid(head, prefix.size() - head) == QStringView(prefix).mid(head);
}

} // namespace

// Replaces the path prefix source by target in the pooled links, the user commands and the links
// library, and returns how many places changed. A null target, as opposed to an empty one, reaches
// the user commands as a null pointer and leaves the library untouched. An empty source changes
// nothing and gives 0.
int CZRO_DesktopManager::MarkLinksWithPath(const QString &source, const QString &target)
{
    if (!m_managers.m_linkManager || source.isEmpty())
        return 0;
    int count = 0;
    for (CZR_Link *link : m_managers.m_linkManager->pool()) {
        // The users are copied before the rewrite, so the loop below counts and marks those the
        // link had beforehand, whatever ReplacePrefix does to the link.
        const std::vector<ILinkUser *> users = link->users();
        if (!link->ReplacePrefix(source, target))
            continue;
        for (ILinkUser *user : users) {
            // Places are counted, not links: one changed link with three users adds 3. A user that
            // is not a desktop object is counted too, but has no changed flag to set.
            ++count;
            if (auto *object = dynamic_cast<CZRO_BaseObject *>(user))
                object->SetModified();
        }
    }
    // The user commands' paths follow the rewrite.
    if (m_managers.m_toolbarManager)
        count
            += m_managers.m_toolbarManager->RenameUserToolPaths(source, target.isNull() ? nullptr : &target);
    // The links library's nodes follow the rewrite too.
    if (!target.isNull())
        if (const pf::ComPtr<ILinkItemAccess> links = m_wiring.linksItemAccess()) {
            // On success the result code is itself the number of nodes changed, so it is added to
            // the count; a failure code must not be. The temporary UTF-8 arrays live until the
            // call has returned.
            const pf::HResult r
                = links->ReplaceLocationPrefix(source.toUtf8().constData(), target.toUtf8().constData());
            if (!pf::failed(r))
                count += int(r);
        }
    return count;
}

void CZRO_DesktopManager::ForEachLinkWithPrefix(
    const QString &prefix, const std::function<void(const QString &)> &callback) const
{
    if (!m_managers.m_linkManager || !callback)
        return;
    for (CZR_Link *link : m_managers.m_linkManager->pool()) {
        const QString text = link->targetText();
        if (!linkTextHasPrefix(text, prefix))
            continue;
        // Called once for each user of the link, so a caller that counts the calls gets places, as
        // MarkLinksWithPath does. A link with two users gives the same text twice.
        for (int i = 0; i < link->userCount(); ++i)
            callback(text);
    }
    if (m_managers.m_toolbarManager)
        m_managers.m_toolbarManager->EnumUserToolsUnderPath(prefix, callback);
    // The links library's own links are counted too.
    if (const pf::ComPtr<ILinkItemAccess> links = m_wiring.linksItemAccess()) {
        // The library takes a plain function pointer, which only a lambda without captures can
        // become, so the address of the callback travels in the data argument.
        auto call = [](const char *location, void *data) {
            (*static_cast<const std::function<void(const QString &)> *>(data))(QString::fromUtf8(location));
        };
        links->EnumLocations(
            prefix.toUtf8().constData(), call, const_cast<void *>(static_cast<const void *>(&callback)));
    }
}

pf::ComPtr<ILinkItemAccess> CDesktopManagerWiring::linksItemAccess() const
{
    // Null when the program has given no links library; the callers test for that and skip the
    // library's part.
    return m_linksLibrary.root ? m_linksLibrary.root() : pf::ComPtr<ILinkItemAccess>();
}

pf::shell::IdList CDesktopManagerWiring::linksRootList() const
{
    return m_linksLibrary.rootList ? m_linksLibrary.rootList() : pf::shell::IdList();
}

// Tells the cabinets' views that the links through this alias must be looked at again. The second
// argument is not used: an alias that appeared and one that went away are handled alike.
void CZRO_DesktopManager::RefreshAliasLinks(const QString &aliasName, bool)
{
    if (!m_managers.m_cabinetManager || aliasName.isEmpty())
        return;
    // The alias Docs gives the token "%Docs%", percent signs included, so an alias DocsOld is not
    // taken for it.
    const QString token = QLatin1Char('%') + aliasName + QLatin1Char('%');
    if (m_managers.m_toolbarManager)
        m_managers.m_toolbarManager->ResolveUserToolsUnderPath(token);
    // Only the holders are told; each panel asks the state of what it
    // shows, so no probe runs here for cabinets no panel shows.
    for (CZRO_BaseObject *c : m_managers.m_cabinetManager->children()) {
        // The cast relies on the cabinet manager having only cabinets as children. Two levels
        // below, the sections are told apart with dynamic_cast, because other kinds of objects may
        // be there.
        auto *cabinet = static_cast<CZRO_Cabinet *>(c);
        for (CZRO_BaseObject *d : cabinet->children())
            for (CZRO_BaseObject *s : d->children()) {
                auto *section = dynamic_cast<CZRO_Section *>(s);
                const CZR_Link *link = section ? section->link() : nullptr;
                // The token compares without case, so a link stored as "%docs%/a" is found for the
                // alias Docs. A section without a link is skipped.
                if (link && linkTextHasPrefix(link->targetText(), token))
                    cabinet->NotifyViews(13, d, qintptr(section), 0);
            }
    }
}

CZRO_CabinetManager *CZRO_DesktopManager::NewCabinetManager()
{
    return new CZRO_CabinetManager(*m_services);
}

pf::IUserPrompts &CZRO_DesktopManager::prompts() const
{
    return m_services->prompts();
}

// Takes the new manager from empty to a working desktop, in the order in which the parts need each
// other: hotkeys and histories, the desktop objects, the parts built on those, and the panels. On
// failure it answers false, with the panels and the helper objects made here deleted and their
// pointers null again. When the base class refuses, nothing has been made here yet.
bool CZRO_DesktopManager::CreateManagers(QWidget *mainFrame, CShellBrowserEngine *engine, int panelCount)
{
    if (!CZRO_DesktopManagerBase::CreateManagers(mainFrame, engine, panelCount))
        return false;
    // Shows the message that belongs to the failed step, then jumps to the common cleanup at the
    // end. Each step therefore needs only its own text.
    auto check = [this](bool ok, int textId) {
        if (!ok) {
            showCreateError(*m_services, textId);
            throw CreateFailure();
        }
    };
    try {
        m_keys.m_hotkeys.setReleaseBinding([this](pf::u8 fVirt, pf::u16 key, pf::u16 cmd) {
            return m_keys.ReleaseKeyBinding(fVirt, key, cmd);
        });
        check(m_keys.m_hotkeys.Init(mainFrame, defaultTable, CDesktopKeys::defaultShortcutCount),
            IDS_ERROR_CREATING_SHORTKEYS_OBJECT_PROGRAM);
        m_keys.m_hotkeys.BuildAccelerators(true);
        m_managers.m_stateHistory = new CZRO_StateHistory;
        check(m_managers.m_stateHistory->Attach(this, &m_states.m_stateContext),
            IDS_ERROR_CREATING_HISTORY_OBJECT_PROGRAM);
        m_managers.m_urlHistory = new CUrlHistoryDropDown;
        check(m_managers.m_urlHistory->Load(), IDS_ERROR_CREATING_URL_HISTORY_OBJECT);
        // The constructor has already filled m_values through ResetDesktopSettings, so the limit
        // here is 30 unless it was changed since.
        m_managers.m_urlHistory->SetMaxCount(m_values.urlHistorySize);
        check(CreateDesktopObjects(), IDS_ERROR_CREATING_DESKTOP_OBJECTS_PROGRAM);
        // Made after CreateDesktopObjects, because its callbacks load the built-in pictures into
        // the icon and bitmap stores made there.
        m_managers.m_graphicsManager = new CZRO_GraphicsManager(*m_services);
        check(m_managers.m_graphicsManager->Attach(this,
                  [this] {
                      LoadBuiltInIcons();
                      ResetBitmaps();
                  }),
            IDS_ERROR_CREATING_GRAPHICS_OBJECTS_PROGRAM);
        // The stores are looked up at each use. CreateDesktopObjects can delete them and make new
        // ones while this manager stays.
        m_managers.m_graphicsManager->setStores(
            [this] { return std::pair(m_managers.m_iconStore, m_managers.m_bitmapManager); });
        m_managers.m_graphicsManager->setUnsavedChanges([this] {
            unsigned changed = 0;
            if (m_managers.m_iconStore && m_managers.m_iconStore->HasUnsavedEdits())
                changed |= CZRO_GraphicsManager::iconsChanged;
            if (m_managers.m_bitmapManager && m_managers.m_bitmapManager->HasUnsavedEdits())
                changed |= CZRO_GraphicsManager::bitmapsChanged;
            return changed;
        });
        m_managers.m_graphicsManager->setRedraw([this] { RedrawImages(); });
        m_managers.m_desktopSettings = new CZRO_DesktopSettings(*m_services);
        check(m_managers.m_desktopSettings->BuildOptionsTree(this, m_states.m_optionsBridge.get()),
            IDS_ERROR_CREATING_DESKTOP_SETTINGS_OBJECT);
        m_managers.m_currentDesktop = new CZRO_DesktopState(nullptr, CZRO_DesktopState::currentDesktopKind);
        check(m_managers.m_currentDesktop->Attach(this, &m_states.m_stateContext),
            IDS_ERROR_CREATING_CURRENT_DESKTOP_OBJECT);
        // At the first creation the state manager was made before the current desktop and was
        // given null, so it is told now. When the desktop objects are remade later,
        // CreateDesktopObjects passes the existing one itself.
        if (m_managers.m_stateManager)
            m_managers.m_stateManager->setCurrentDesktop(m_managers.m_currentDesktop);
        m_managers.m_filterHistory = std::make_unique<CRegHistoryEntries>(
            QStringLiteral("Filters History"), QStringLiteral("Filter%d"), &profile());
        check(m_managers.m_filterHistory->SetMaxCount(m_values.filterHistorySize),
            IDS_ERROR_CREATING_FILTER_HISTORY_OBJECT);
        // Read only now, when the limit on the number of entries has been set.
        m_managers.m_filterHistory->ReadList();
        // Without an owner the page options are unusable; that ends creation
        // without a message of its own.
        m_managers.m_pageOptions = std::make_unique<CPageOptions>();
        if (!m_managers.m_pageOptions->Init(this))
            throw CreateFailure();

        // The previewer pool, dial-up connection, drag images and Find menu
        // belong to window and shell parts a headless desktop does not have.
        m_panelCount = panelCount == 2 ? 2 : 1;
        // Every count other than 2 gives one panel. The second pointer then stays null, which is
        // why the code that walks both panels tests each one.
        m_firstPanel = NewPanel(engine);
        check(m_firstPanel->CreateInSplitter(&m_splitterState), IDS_ERROR_CREATING_FIRST_PANEL_PROGRAM);
        if (m_panelCount == 2) {
            m_secondPanel = NewPanel(engine);
            check(m_secondPanel->CreateInSplitter(&m_splitterState), IDS_ERROR_CREATING_SECOND_PANEL_PROGRAM);
        }
        // The cabinets' change notices reach both panels.
        m_content.panels[0] = m_firstPanel;
        m_content.panels[1] = m_secondPanel;
        SortManagers();
        return true;
    } catch (const CreateFailure &) {
    } catch (const std::exception &e) {
        qCWarning(lcDesktopCore) << "creating the desktop failed:" << e.what();
    }
    // Reached only after a failure. A CreateFailure needs no handling of its own, since its
    // message, where there is one, has been shown; another exception has just been logged. The
    // panels go first, each shut down before it is deleted, as they use the objects dropped after
    // them.
    if (m_secondPanel) {
        m_secondPanel->Shutdown();
        dropPlain(m_secondPanel);
    }
    if (m_firstPanel) {
        m_firstPanel->Shutdown();
        dropPlain(m_firstPanel);
    }
    dropPlain(m_managers.m_urlHistory);
    dropOwned(m_managers.m_stateHistory);
    dropOwned(m_managers.m_graphicsManager);
    dropOwned(m_managers.m_desktopSettings);
    dropOwned(m_managers.m_currentDesktop);
    m_managers.m_filterHistory.reset();
    m_managers.m_pageOptions.reset();
    return false;
}

// Takes each manager out of this object's children and puts it back in sorted order. It runs after
// the managers are made and after one is remade, since a new manager is attached without regard to
// its place.
void CZRO_DesktopManager::SortManagers()
{
    CZRO_BaseObject *managers[] = { m_managers.m_filterManager, m_managers.m_linkManager,
        m_managers.m_skinManager, m_managers.m_templateManager, m_managers.m_cabinetManager,
        m_managers.m_stateManager, m_managers.m_toolbarManager, m_managers.m_shortcutManager,
        m_managers.m_exportImportManager, m_managers.m_aliasManager, m_managers.m_popupManager,
        m_managers.m_loginManager, m_managers.m_rssManager, m_managers.m_searchManager,
        m_managers.m_graphicsManager, m_managers.m_desktopSettings, m_managers.m_currentDesktop };
    for (CZRO_BaseObject *manager : managers) {
        // A manager that was not made, or that hangs under another parent, is left as it is.
        if (manager && manager->parentObject() == this) {
            // Removed without being deleted: the same pointer is added again on the next line and
            // stays in use by the other managers.
            RemoveChild(manager, false);
            AddChild(manager, INSERT_SORTED);
        }
    }
}

bool CDesktopManagerWiring::LinkFolderOf(const pf::u8 *list, pf::u32 *kind, QString *target) const
{
    // The namespace's own calls of the content, which the engine answers.
    CContentShell *shell = m_dm.managers().content().shell;
    if (!list || !kind || !target || !shell || !shell->IsUnderLinkLibrary(list))
        return false;
    *kind = shell->LinkFolderKind(list);
    // By now *kind has been written, so on this way out it is 0; *target is filled only when the
    // answer is true.
    if (*kind == 0)
        return false;
    *target = shell->LinkFolderLocation(list);
    return true;
}

// Brings one kind of object back to its initial state while the desktop stays open. Filters and
// cabinets are emptied and given their default again, and their managers stay; only the template
// manager is really replaced. A kind not listed here succeeds without doing anything.
bool CZRO_DesktopManager::RecreateManager(int kind)
{
    try {
        switch (kind) {
        case RecreateFilters:
            // Empty again but for the All filter every desktop has.
            ClearManagers(ClearFilters, nullptr);
            if (!m_managers.m_filterManager)
                return false;
            break;
        case RecreateCabinets:
            // Recreated with its default cabinet: a desktop always has one.
            ClearManagers(ClearCabinets, nullptr);
            if (!m_managers.m_cabinetManager || !m_managers.m_cabinetManager->CreateDefaultCabinet())
                return false;
            break;
        case RecreateTemplates:
            // The skin manager holds a pointer to the template manager's skin, so it lets go
            // before that skin is deleted. bindSkinTemplate gives it the new one.
            if (m_managers.m_skinManager)
                m_managers.m_skinManager->SetSkinTemplate(nullptr);
            clearAndDrop(m_managers.m_templateManager);
            m_managers.m_templateManager = new CZRO_TemplateManager(*m_services);
            m_managers.m_templateManager->setContentServices(&m_content);
            // The services still point to the deleted template manager until this line. It comes
            // before Init, so that what Init calls already finds the new one.
            m_content.templates = m_managers.m_templateManager;
            if (!m_managers.m_templateManager->Init(this, this))
                return false;
            m_managers.bindSkinTemplate();
            break;
        default:
            return true;
        }
    } catch (const std::exception &e) {
        qCWarning(lcDesktopCore) << "recreating manager" << kind << "failed:" << e.what();
        return false;
    }
    SortManagers();
    return true;
}

// The shortcut, tool and web managers go in this order both when the desktop
// objects are remade and when the managers are destroyed.
void CDesktopManagerSet::dropToolAndWebManagers()
{
    dropOwned(m_shortcutManager);
    // The link manager holds the tool list without owning it, so it is told to forget it before
    // the list is deleted.
    if (m_linkManager)
        m_linkManager->setToolList(nullptr);
    dropPlain(m_linkTools);
    dropOwned(m_exportImportManager);
    // The alias manager is shut down while it is still whole, and only then deleted.
    if (m_aliasManager)
        m_aliasManager->Shutdown();
    dropOwned(m_aliasManager);
    dropPopupManager();
    dropOwned(m_loginManager);
    dropOwned(m_rssManager);
    dropOwned(m_searchManager);
    dropPlain(m_internetCleanup);
    // The RAS manager hears that the desktop closes before it is destroyed.
    if (m_rasManager)
        m_rasManager->OnDesktopClose();
    m_rasManager.reset();
}

void CDesktopManagerSet::dropPopupManager()
{
    // The blocker is one setting for the whole program. It is taken away only when it is this
    // desktop's own, so that a blocker installed by another desktop stays in force.
    if (m_popupManager && popupBlocker() == m_popupManager->blocker())
        setPopupBlocker(nullptr);
    dropOwned(m_popupManager);
}

// New skins made without a source copy the Template Manager's skin template.
void CDesktopManagerSet::bindSkinTemplate()
{
    // Without a template manager, or when its template is not a CZRO_Skin, the skin manager gets
    // null and so has no template to copy.
    if (m_skinManager)
        m_skinManager->SetSkinTemplate(
            m_templateManager ? dynamic_cast<const CZRO_Skin *>(m_templateManager->skinTemplate()) : nullptr);
}

// Users go before what they use: the cabinets before the skin manager, whose skins keep count of
// them, and both before the link manager. The two picture stores go last, because desktop objects
// count their icons in the store. Pointers that are already null are allowed, as on the first
// creation.
void CDesktopManagerSet::deleteDesktopObjects()
{
    clearAndDrop(m_stateManager);
    clearAndDrop(m_toolbarManager);
    dropToolAndWebManagers();
    clearAndDrop(m_templateManager);
    clearAndDrop(m_cabinetManager);
    clearAndDrop(m_skinManager);
    dropOwned(m_linkManager);
    clearAndDrop(m_filterManager);
    dropBitmapStore(m_bitmapManager);
    dropPlain(m_iconStore);
}

// Makes the stores and managers that hold a desktop's content, and answers false with all of them
// dropped again when one that must exist fails. It can run on an open desktop: the old set is
// deleted first, so from here on no earlier pointer to one of these managers may be used.
bool CZRO_DesktopManager::CreateDesktopObjects()
{
    m_managers.deleteDesktopObjects();
    // Attach failures of the managers that must exist.
    auto must = [](bool ok) {
        if (!ok)
            throw pf::MemoryException();
    };
    try {
        // The icon store comes before the managers, since desktop objects count their icons in it
        // as soon as they take one.
        m_managers.m_iconStore = new CZR_Images;
        must(m_managers.m_iconStore->Create(16, 16, 32, 32, 33, 0, 10));
        must(LoadBuiltInIcons());
        m_managers.m_bitmapManager = new CZR_BMPManager(*m_services);
        // The bitmap manager keeps its last folder among the desktop's settings.
        m_managers.m_bitmapManager->SetProfileSection(profilesettings::settingsSection);
        must(m_managers.m_bitmapManager->InitLastPath());
        // Users are counted on request instead of being tracked. The callback may come before
        // there are toolbars or panels, and CountBitmapUsers allows for that.
        m_managers.m_bitmapManager->SetUseCountCallback(
            [this](const CGuid &id, int value1, int value2) { return CountBitmapUsers(id, value1, value2); });
        // The picture look draws with a picture of the store.
        m_managers.m_bitmapManager->SetReplacedCallback(&toolbarlooks::ReplaceBitmapOfCurrentLook);
        CZR_BMPManager::setCurrentStore(m_managers.m_bitmapManager);
        m_managers.m_filterManager = new CZRO_FilterManager(*m_services);
        must(m_managers.m_filterManager->Attach(this));
        m_managers.m_linkManager = new CZRO_LinkManager(*m_services);
        m_managers.m_linkManager->setContentServices(&m_content);
        // The services point to the new link manager before its Init, so a call made through them
        // during Init does not reach a deleted one. The template, cabinet and alias managers below
        // are published in the same way.
        m_content.linkManager = m_managers.m_linkManager;
        must(m_managers.m_linkManager->Init(this));
        m_managers.m_skinManager = new CZRO_SkinManager(*m_services);
        must(m_managers.m_skinManager->EnsureDefaultSkin(this));
        m_managers.bindContentServices();
        m_managers.m_templateManager = new CZRO_TemplateManager(*m_services);
        m_managers.m_templateManager->setContentServices(&m_content);
        m_content.templates = m_managers.m_templateManager;
        must(m_managers.m_templateManager->Init(this, this));
        m_managers.bindSkinTemplate();
        m_managers.m_cabinetManager = NewCabinetManager();
        m_managers.m_cabinetManager->setContentServices(&m_content);
        m_content.cabinets = m_managers.m_cabinetManager;
        // A manager that is already a child of this desktop is accepted even when AttachToParent
        // answers false.
        must(m_managers.m_cabinetManager->AttachToParent(this)
            || m_managers.m_cabinetManager->parentObject() == this);
        m_managers.m_stateManager = new CZRO_StateManager(*m_services);
        m_managers.m_stateManager->setContext(&m_states.m_stateContext);
        m_managers.m_stateManager->setCurrentDesktop(m_managers.m_currentDesktop);
        must(m_managers.m_stateManager->Attach(this));
        m_managers.m_toolbarManager = new CZRO_ToolbarManager(*m_services);
        must(m_managers.m_toolbarManager->Attach(this));
        // The toolbar content is made once and kept when the desktop objects are remade; each new
        // toolbar manager is given the same one.
        if (!m_managers.m_toolbarContent)
            m_managers.m_toolbarContent = std::make_unique<CDesktopToolbarContent>(this);
        m_managers.m_toolbarManager->setContent(m_managers.m_toolbarContent.get());
        // A shell view's command posted to the frame, as its menus run them.
        m_managers.m_toolbarManager->postFrameCommand
            = [this](unsigned id) { m_wiring.frame().postCommand(id, 0); };
        m_managers.m_shortcutManager = new CZRO_ShortcutManager(*m_services);
        m_managers.m_shortcutManager->setHotkeys(&m_keys.m_hotkeys, [this] {
            // The states' shortcuts leave the table and come back after it.
            if (m_managers.m_stateManager)
                m_managers.m_stateManager->ReleaseAllShortcuts();
            // The result is kept until the states have their shortcuts back, so they return even
            // when the default table could not be set.
            const bool reset
                = m_keys.m_hotkeys.SetShortcuts(defaultTable, CDesktopKeys::defaultShortcutCount);
            if (m_managers.m_stateManager)
                m_managers.m_stateManager->RegisterAllShortcuts();
            return reset;
        });
        must(m_managers.m_shortcutManager->Attach(this));
        // The user commands take their ids from this range. ReleaseKeyBinding tests the same range
        // to recognise them, so the two must stay equal.
        m_managers.m_linkTools = new CZR_LinkToolList(ID_USER_COMMAND_FIRST, ID_USER_COMMAND_LAST);
        must(m_managers.m_linkTools->Attach(this));
        m_managers.m_linkTools->countButtons = [this](int command) {
            return m_managers.m_toolbarManager
                ? m_managers.m_toolbarManager->CountCommandButtons(unsigned(command))
                : 0;
        };
        m_managers.m_linkTools->removeButtons = [this](int command) {
            if (m_managers.m_toolbarManager)
                m_managers.m_toolbarManager->RemoveCommandFromToolbars(unsigned(command));
        };
        if (m_managers.m_linkManager)
            m_managers.m_linkManager->setToolList(m_managers.m_linkTools);
        m_managers.m_exportImportManager = new CZRO_ExportImportManager(*m_services);
        must(m_managers.m_exportImportManager->Attach(this));
        // The export and import manager keeps these pointers, so all of these managers and stores
        // must be made by now. RecreateManager empties the filter and cabinet managers instead of
        // replacing them, which keeps the pointers valid.
        m_managers.m_exportImportManager->setDesktop({ m_managers.m_cabinetManager, m_managers.m_skinManager,
            m_managers.m_filterManager, m_managers.m_iconStore, m_managers.m_bitmapManager, SetImportStores,
            [this](bool busy) { return m_wiring.application().setBusy(busy); },
            [this] {
                m_panelSide.RefreshObjectBars();
                m_wiring.application().saveIfModified();
            },
            [this](const pf::u8 *list, pf::u32 *kind, QString *target) {
                return m_wiring.LinkFolderOf(list, kind, target);
            },
            [this](QWidget *anchor, const QString &current, int height, pf::u32 flags) {
                return m_wiring.dialogs().folderTreeDropDown(anchor, current, height, flags);
            } });
        m_managers.m_aliasManager = new CZRO_AliasManager(*m_services);
        m_managers.m_aliasManager->setContentServices(&m_content);
        m_content.aliases = m_managers.m_aliasManager;
        must(m_managers.m_aliasManager->Init(this));
        m_managers.m_popupManager = new CZRO_PopupManager(*m_services);
        if (!m_managers.m_popupManager->Attach(this))
            throw pf::UserException();
        // Every web view of the program asks the open desktop's blocker.
        setPopupBlocker(m_managers.m_popupManager->blocker());
        // For managers a desktop can do without: one that cannot attach is deleted and its pointer
        // left null, and creation goes on. Code that uses the login, RSS or search manager must
        // therefore test the pointer.
        auto mayFail = [this](auto *&manager, auto *made) {
            if (made->Attach(this)) {
                manager = made;
            } else {
                CZRO_BaseObject::deleteOwned(made);
                manager = nullptr;
            }
        };
        mayFail(m_managers.m_loginManager, new CZRO_LoginManager(*m_services));
        if (m_managers.m_loginManager)
            m_managers.m_linkManager->setLoginStore(m_managers.m_loginManager->loginStore());
        mayFail(m_managers.m_rssManager, new CZRO_RSSManager(*m_services));
        mayFail(m_managers.m_searchManager, new CZRO_SearchManager(*m_services));
        if (m_managers.m_searchManager) {
            // At the first creation the search manager exists before the panels do, so the hook
            // looks both panels up when it is called and skips a missing one.
            m_managers.m_searchManager->setSearchCountHook([this](int count) {
                for (CZR_PanelApp *panel : { m_firstPanel, m_secondPanel })
                    if (panel)
                        panel->pageTabs().SetSearchPageLimit(count);
            });
            // The page opens in the panel that commands go to. Without such a panel, or when the
            // page gets a negative index, the answer is false.
            m_managers.m_searchManager->setOpenPageHook([this] {
                CZR_PanelApp *panel = m_commandSupport.commandPanel();
                return panel && panel->OpenSearchPage(QString(), 0) >= 0;
            });
        }
        // The RAS manager keeps a pointer to these dialogs. deleteDesktopObjects has already
        // dropped the old RAS manager, so replacing the old dialogs here leaves nothing pointing
        // to them.
        m_managers.m_dialUpDialogs = std::make_unique<DialUpDialogsOfWiring>(m_wiring);
        m_managers.m_rasManager = std::make_unique<CZR_RasManager>(
            prompts(), profile(), m_managers.m_dialUpDialogs.get(), m_services->networkConnections());
        m_managers.m_rasManager->Start();
        m_managers.m_internetCleanup = new CInternetCleanup;
        // Init answers 0 for success, unlike the Attach and Init calls above, which answer true.
        if (m_managers.m_internetCleanup->Init() != 0)
            throw pf::UserException();
        m_managers.loadAliases();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopCore) << "creating the desktop objects failed:" << e.what();
    }
    // Everything made here, in reverse order.
    dropPlain(m_managers.m_internetCleanup);
    m_managers.m_rasManager.reset();
    dropOwned(m_managers.m_searchManager);
    dropOwned(m_managers.m_rssManager);
    dropOwned(m_managers.m_loginManager);
    m_managers.dropPopupManager();
    dropOwned(m_managers.m_aliasManager);
    dropOwned(m_managers.m_exportImportManager);
    if (m_managers.m_linkManager)
        m_managers.m_linkManager->setToolList(nullptr);
    dropPlain(m_managers.m_linkTools);
    dropOwned(m_managers.m_shortcutManager);
    dropOwned(m_managers.m_toolbarManager);
    dropOwned(m_managers.m_stateManager);
    dropOwned(m_managers.m_cabinetManager);
    dropOwned(m_managers.m_templateManager);
    dropOwned(m_managers.m_skinManager);
    dropOwned(m_managers.m_linkManager);
    dropOwned(m_managers.m_filterManager);
    CZR_BMPManager::setCurrentStore(nullptr);
    dropPlain(m_managers.m_bitmapManager);
    dropPlain(m_managers.m_iconStore);
    return false;
}

// Takes the managers down when the desktop closes. They are deleted without a Clear first, unlike
// in deleteDesktopObjects. The page options go before the rest because they were set up with this
// manager as their owner.
void CZRO_DesktopManager::DestroyManagers()
{
    m_managers.m_pageOptions.reset();
    CZRO_DesktopManagerBase::DestroyManagers();
    dropOwned(m_managers.m_cabinetManager);
    dropOwned(m_managers.m_templateManager);
    dropOwned(m_managers.m_skinManager);
    dropOwned(m_managers.m_filterManager);
    dropOwned(m_managers.m_desktopSettings);
    dropOwned(m_managers.m_currentDesktop);
    dropOwned(m_managers.m_stateManager);
    dropOwned(m_managers.m_toolbarManager);
    // The link manager must still exist here, so that it can let go of the tool list; that is why
    // it is dropped only afterwards.
    m_managers.dropToolAndWebManagers();
    dropOwned(m_managers.m_graphicsManager);
    dropOwned(m_managers.m_linkManager);
    // The filter and address histories are written just before they are dropped. The cleanup after
    // a failed creation drops them without writing.
    if (m_managers.m_filterHistory)
        m_managers.m_filterHistory->WriteList();
    m_managers.m_filterHistory.reset();
    dropOwned(m_managers.m_stateHistory);
    if (m_managers.m_urlHistory)
        m_managers.m_urlHistory->Save();
    dropPlain(m_managers.m_urlHistory);
    // The hotkeys let go of the main window only after the state and shortcut managers, which use
    // the table, are gone.
    m_keys.m_hotkeys.Detach();
    dropPlain(m_managers.m_iconStore);
    dropBitmapStore(m_managers.m_bitmapManager);
}

// Empties the managers chosen by the flags but keeps the managers themselves. Whatever the flags
// are, the remembered built-in icon ids are also set to null and the state history is emptied,
// since its entries belong to the content before the call. The answer is 1 when the history was
// cleared, and 0 when that failed or there is no history.
int CZRO_DesktopManager::ClearManagers(unsigned flags, CProgressSink *progress)
{
    if ((flags & ClearFilters) && m_managers.m_filterManager) {
        m_managers.m_filterManager->Clear(progress);
        // The manager stays, so its All filter comes back.
        m_managers.m_filterManager->CreateDefaultFilter();
    }
    if ((flags & ClearCabinets) && m_managers.m_cabinetManager) {
        // The panels let go of the cabinets before they are deleted.
        for (CZR_PanelApp *panel : { m_firstPanel, m_secondPanel })
            if (panel)
                panel->CloseCabinet();
        m_managers.m_cabinetManager->Clear(progress);
    }
    if ((flags & ClearTemplates) && m_managers.m_templateManager)
        m_managers.m_templateManager->Clear(progress);
    if ((flags & ClearSkins) && m_managers.m_skinManager)
        m_managers.m_skinManager->Clear(progress);
    if ((flags & ClearStates) && m_managers.m_stateManager)
        m_managers.m_stateManager->Clear(progress);
    if ((flags & ClearToolbars) && m_managers.m_toolbarManager)
        m_managers.m_toolbarManager->Clear(progress);
    if (flags & ClearShortcuts) {
        // In force at once, as after a load: a Cancel before any key or
        // Apply goes back to them.
        m_keys.m_hotkeys.SetShortcuts(defaultTable, CDesktopKeys::defaultShortcutCount);
        m_keys.m_hotkeys.BuildAccelerators(true);
    }
    if ((flags & ClearGraphics) && m_managers.m_graphicsManager)
        m_managers.m_graphicsManager->Clear(progress);
    for (CGuid &id : m_managers.m_builtInIcons)
        id = CGuid();
    if (!m_managers.m_stateHistory)
        return 0;
    m_managers.m_stateHistory->ResetEventFlags();
    const int result = m_managers.m_stateHistory->Clear(false) ? 1 : 0;
    m_managers.m_stateHistory->SetMaxEntries(50);
    return result;
}

// Answers true at the first part that reports a change. Most managers are asked together with
// their children, the RSS and search managers only for themselves. The link manager is not asked:
// MarkLinksWithPath marks the desktop objects that use a changed link. The settings object is left
// to IsDesktopSettingsModified.
bool CZRO_DesktopManager::IsDesktopModified() const
{
    const CZRO_BaseObject *recursive[] = { m_managers.m_filterManager, m_managers.m_skinManager,
        m_managers.m_cabinetManager, m_managers.m_templateManager, m_managers.m_stateManager,
        m_managers.m_graphicsManager, m_managers.m_toolbarManager, m_managers.m_shortcutManager,
        m_managers.m_exportImportManager, m_managers.m_popupManager, m_managers.m_loginManager };
    for (const CZRO_BaseObject *manager : recursive) {
        if (manager && manager->IsModified(true))
            return true;
    }
    if (m_managers.m_rssManager && m_managers.m_rssManager->IsModified(false))
        return true;
    if (m_managers.m_searchManager && m_managers.m_searchManager->IsModified(false))
        return true;
    // The user tools ("ZR UserTools") keep their own changed flag.
    if (m_managers.m_toolbarManager && m_managers.m_toolbarManager->IsUserToolsModified())
        return true;
    if (m_managers.m_internetCleanup && m_managers.m_internetCleanup->IsChanged())
        return true;
    // Last the namespace engine's: the links library's tree.
    return m_wiring.m_linksDataChanged
        || (m_wiring.m_linksLibrary.modified && m_wiring.m_linksLibrary.modified());
}

bool CZRO_DesktopManager::IsDesktopSettingsModified() const
{
    return m_managers.m_desktopSettings && m_managers.m_desktopSettings->IsModified(true);
}

// Makes a fixed id from a negative code: the code's four bytes, lowest first, followed by twelve
// bytes of 0xFF. Code -20 is 0xFFFFFFEC and gives EC FF FF FF and then only FF; code -448 gives 40
// FE FF FF. The shifts make the order the same on every machine, so the ids are stable.
CGuid CDesktopManagerSet::reservedIconId(int code)
{
    pf::u8 bytes[16];
    std::memset(bytes, 0xFF, sizeof bytes);
    const pf::u32 word = pf::u32(code);
    for (int i = 0; i < 4; ++i)
        bytes[i] = pf::u8(word >> (8 * i));
    return CGuid(pf::Guid::fromBytes(bytes));
}

qintptr CDesktopManagerWiring::SendToMainFrame(unsigned message, quintptr wParam, qintptr lParam)
{
    return m_frameMessage ? m_frameMessage(message, wParam, lParam) : 0;
}

void CDesktopCommandSupport::NotifyPopupMenu(bool open)
{
    m_dm.wiring().SendToMainFrame(CDesktopManagerWiring::frameMenuNotice, open ? 1 : 0, 0);
}

// Takes a key away from the command that holds it; false means the key stays where it is. Which
// way is used depends on the range of the command's id, because a state keeps its shortcut itself
// and not only in the hotkey table.
bool CDesktopKeys::ReleaseKeyBinding(pf::u8 fVirt, pf::u16 key, pf::u16 cmd)
{
    if (cmd >= ID_STATE_FIRST && cmd <= ID_STATE_LAST) {
        if (m_dm.managers().stateManager()
            && m_dm.managers().stateManager()->RemoveStateShortcut(fVirt, key, cmd))
            return true;
        // A state that is gone leaves its binding to no one.
        m_hotkeys.RemoveShortcut(fVirt, key, cmd);
        return true;
    }
    // User commands do not give up their keys here, so their binding stays in the table.
    if (cmd >= ID_USER_COMMAND_FIRST && cmd <= ID_USER_COMMAND_LAST)
        return false;
    return m_hotkeys.RemoveShortcut(fVirt, key, cmd);
}

const Accelerator *CDesktopKeys::defaultShortcuts()
{
    return defaultTable;
}

// Empties the icon store and fills it with the program's own pictures: the reserved strip, the
// named icons and the numbered ones. It serves a new desktop and the graphics manager's callback,
// and false means the store is incomplete.
bool CZRO_DesktopManager::LoadBuiltInIcons()
{
    if (!m_managers.m_iconStore)
        return false;
    m_managers.m_iconStore->Reset();
    if (!EnsureReservedIcons())
        return false;
    using Set = CDesktopManagerSet;
    // The results for the named icons are not looked at, so a missing one is passed over; a
    // numbered icon that cannot be added ends the load.
    for (const BuiltInIcon &icon : namedIcons)
        m_managers.m_iconStore->AddIcon(Set::reservedIconId(icon.code), icon.resource, icon.resource);
    for (int i = 0; i < Set::builtInIconCount; ++i) {
        CGuid &id = m_managers.m_builtInIcons[i];
        id = Set::reservedIconId(numberedIcons[i].code);
        if (!m_managers.m_iconStore->AddIcon(id, numberedIcons[i].resource, numberedIcons[i].resource)) {
            // The id of the failed icon becomes null, so that m_builtInIcons does not name a
            // picture that is not in the store. The ids set before it stay.
            id = CGuid();
            return false;
        }
    }
    // Filling the store counts as an edit there, but these are not the user's pictures, so its
    // flag is cleared. The desktop manager object itself is marked as changed.
    m_managers.m_iconStore->SetUnsavedEdits(false);
    SetModified();
    return true;
}

bool CZRO_DesktopManager::EnsureReservedIcons()
{
    if (!m_managers.m_iconStore)
        return false;
    // Code -448 is the last one of the strip, so its presence stands for the whole strip, and a
    // second call adds nothing.
    if (m_managers.m_iconStore->GetImageIndex(CDesktopManagerSet::reservedIconId(-448)) >= 0)
        return true;
    CGuid ids[std::size(reservedStripCodes)];
    // The reserved pictures are the program's, no edit of the user's.
    const bool edited = m_managers.m_iconStore->HasUnsavedEdits();
    for (size_t i = 0; i < std::size(reservedStripCodes); ++i) {
        // When only part of the strip is there, its images are removed first, so that each id is
        // added once and in the order of the strip.
        ids[i] = CDesktopManagerSet::reservedIconId(reservedStripCodes[i]);
        m_managers.m_iconStore->RemoveImage(ids[i]);
    }
    const bool added
        = m_managers.m_iconStore->AddImageStrip(int(std::size(ids)), ids, 854, 855, 0xFF00FF, false);
    // Put back whether or not the strip could be added, so that edits the user had made before are
    // still reported and no new ones appear.
    m_managers.m_iconStore->SetUnsavedEdits(edited);
    return added;
}

bool CZRO_DesktopManager::ResetBitmaps()
{
    if (!m_managers.m_bitmapManager)
        return false;
    m_managers.m_bitmapManager->Clear();
    return m_managers.m_bitmapManager->CreateDefaultBitmap();
}

// Adds up the uses in the toolbars and in both panels. The bitmap store calls this through a
// callback set before toolbars and panels exist, so each part is tested and counts 0 while it is
// missing.
int CZRO_DesktopManager::CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const
{
    int count = m_managers.m_toolbarManager
        ? m_managers.m_toolbarManager->CountBitmapUsers(bitmap, value1, value2)
        : 0;
    if (m_firstPanel)
        count += m_firstPanel->CountBitmapUsers(bitmap, value1, value2);
    if (m_secondPanel)
        count += m_secondPanel->CountBitmapUsers(bitmap, value1, value2);
    return count;
}

// Asks the panels where the focus is now, while GetActivePanel answers the remembered panel. The
// two can differ, and this one is null when the focus is in neither panel.
CZR_PanelApp *CZRO_DesktopManager::GetFocusedPanel() const
{
    if (m_firstPanel && m_firstPanel->HasFocus())
        return m_firstPanel;
    if (m_secondPanel && m_secondPanel->HasFocus())
        return m_secondPanel;
    return nullptr;
}

bool CZRO_DesktopManager::IsNotSelecting() const
{
    return !m_selecting;
}
CZR_PanelApp *CZRO_DesktopManager::GetActivePanel() const
{
    return m_panelSide.m_activePanel;
}

int CZRO_DesktopManager::GetActivePanelIndex() const
{
    if (m_panelSide.m_activePanel && m_panelSide.m_activePanel == m_firstPanel)
        return 0;
    // The test for null matters with one panel: a null active panel would otherwise equal the
    // missing second panel and give 1 instead of -1.
    if (m_panelSide.m_activePanel && m_panelSide.m_activePanel == m_secondPanel)
        return 1;
    return -1;
}

int CZRO_DesktopManager::GetPanelOpenFlags() const
{
    return m_values.panelOpenFlags;
}

CZRO_Cabinet *CZRO_DesktopManager::FindCabinet(const CGuid &guid, bool firstWhenNull) const
{
    if (!m_managers.m_cabinetManager)
        return nullptr;
    // Only with the flag does a null id mean the first cabinet; without it the id is looked up
    // like any other. An empty manager gives null either way.
    if (guid.toGuid().isNull() && firstWhenNull)
        return static_cast<CZRO_Cabinet *>(m_managers.m_cabinetManager->GetChildAt(0));
    return static_cast<CZRO_Cabinet *>(m_managers.m_cabinetManager->FindChildByGuid(guid));
}

CZRO_Skin *CZRO_DesktopManager::FindSkin(const CGuid &guid, bool firstWhenNull) const
{
    if (!m_managers.m_skinManager)
        return nullptr;
    // The same rule as in FindCabinet. The services' firstSkin relies on it for cabinets without a
    // skin of their own choice.
    if (guid.toGuid().isNull() && firstWhenNull)
        return static_cast<CZRO_Skin *>(m_managers.m_skinManager->GetChildAt(0));
    return static_cast<CZRO_Skin *>(m_managers.m_skinManager->FindChildByGuid(guid));
}

// Returns the earlier setting, so that a caller that stops the recording for a while can put back
// what it found instead of simply turning it on.
bool CZRO_DesktopManager::SetHistoryRecording(bool on)
{
    const bool previous = m_states.m_historyRecording;
    m_states.m_historyRecording = on;
    return previous;
}

// Puts the desktop's settings back to those of a new desktop. With keepLayout the table of panes
// stays as it is, but the splitter's sizes, captions and bar positions are reset all the same. The
// constructor calls this too, so it may rely on no manager, panel or splitter.
void CZRO_DesktopManager::ResetDesktopSettings(bool keepLayout)
{
    CZRO_DesktopManagerBase::ResetDesktopSettings(keepLayout);
    // The splitter back to how it is made: captions and borders, no
    // maximised pane, bars at 30 and 50 percent kept as proportions.
    {
        // A default-made state supplies the values, so the defaults of these fields are kept in
        // one place, in SplitterState. They are copied one by one because the panes in
        // m_splitterState must not be overwritten here.
        const SplitterState made;
        SplitterState &sp = m_splitterState;
        sp.BarWidth = made.BarWidth;
        sp.BarHeight = made.BarHeight;
        sp.PaneBorderX = made.PaneBorderX;
        sp.PaneBorderY = made.PaneBorderY;
        sp.MarginX = made.MarginX;
        sp.MarginY = made.MarginY;
        sp.FixedCaptionHeight = made.FixedCaptionHeight;
        sp.CaptionEdge = made.CaptionEdge;
        sp.CaptionIcons = made.CaptionIcons;
        sp.CaptionHeightFromFont = made.CaptionHeightFromFont;
        sp.FrameStyle = made.FrameStyle;
        sp.MaximizedPane = -1;
        sp.PercentX = 30;
        sp.PercentY = 50;
        sp.KeepProportions = 1;
        sp.ShowCaptions = 1;
        sp.CaptionFont.reset();
    }
    m_values.urlPopupWidth = 200;
    m_values.urlPopupHeight = 250;
    m_values.dropDownWidth = 200;
    m_values.dropDownHeight = 250;
    m_values.objectManagerValues[0] = m_values.objectManagerValues[1] = -1;
    m_values.objectManagerMode = 1;
    m_values.rememberMode = 0;
    m_values.homePage = QStringLiteral("about:blank");
    m_values.searchPage = QStringLiteral("https://duckduckgo.com/");
    m_panelSide.m_activePanel = nullptr;
    m_values.addressBarMode = m_values.storedSwitches[1] = m_values.storedSwitches[2] = 1;
    m_values.openFilesPolicy = 1;
    m_values.promptInaccessible = true;
    m_values.panelOpenFlags = 31;
    m_values.pathSwitches[0] = m_values.pathSwitches[1] = 1;
    m_values.storedValue = 0;
    m_values.filterHistorySize = 40;
    m_values.historyEnabled = true;
    m_values.historySize = 50;
    m_values.urlHistorySize = 30;
    // The first 42 options, 0 to 41, are plain switches and start on. The entries from 42 on hold
    // other values and are set singly, so the loop must stop before them.
    for (int i = 0; i < 42; ++i)
        m_values.programOptions[i] = 1;
    m_values.programOptions[42] = 0;
    m_values.programOptions[43] = 14;
    m_values.programOptions[44] = 255;
    m_values.programOptions[45] = 15;
    if (!keepLayout) {
        m_paneLayout.m_paneTable.SetNewDefaults();
        // The splitter's panes are made to follow the pane table: an occupied cell 2, the left one
        // in the second row, gets a pane with cell 2, and an empty cell gets none. Were the two to
        // differ, the splitter would lay out a pane that has no content.
        for (int cell = 0; cell < 4; ++cell) {
            if (!m_paneLayout.m_paneTable[cell].occupied()) {
                m_splitterState.panes[cell].reset();
            } else {
                SplitterPane pane;
                pane.cell = cell;
                m_splitterState.panes[cell] = pane;
            }
        }
    }
    // An existing splitter takes the new state at once. Before there is one the state simply waits
    // in m_splitterState, which CreateManagers hands to the panels.
    if (m_paneLayout.m_splitter)
        m_paneLayout.m_splitter->TakeLayout(m_splitterState);
    m_values.statusBarShown = true;
    // The stored value and the frame are set together, so that the saved setting and what is on
    // the screen agree.
    m_wiring.frame().showStatusBar(true);
}

bool CZRO_DesktopManager::IsApplicationActive() const
{
    return m_applicationActive;
}
bool CZRO_DesktopManager::IsHistoryRecording() const
{
    return m_states.m_historyRecording;
}
bool CZRO_DesktopManager::IsToolbarCustomizing() const
{
    return m_managers.m_toolbarManager && m_managers.m_toolbarManager->customizing().IsCustomizing();
}
void CZRO_DesktopManager::SetSelecting(bool on)
{
    m_selecting = on;
}

void CZRO_DesktopManager::SetUrlHistorySize(int width, int height)
{
    m_values.urlPopupWidth = width;
    m_values.urlPopupHeight = height;
}

int CZRO_DesktopManager::GetImageIndex(bool) const
{
    return 1;
}

bool CZRO_DesktopManager::IsApplicationClosing() const
{
    return m_wiring.applicationClosing();
}

void CZRO_DesktopManager::CreatePropertyPages(CCtrlTab2DDlg *, CZRO_BaseObject *)
{
    // The Desktop Management window's editor of this kind builds the
    // children-list page (desktop/content/ui): the window is a widget.
}

// Opens the management window on root, or on the whole desktop when root is null. It answers null
// when a window is already open, since m_commandSupport keeps track of only one, or when the
// program has installed no such window.
CZRO_BaseObject *CZRO_DesktopManager::ShowObjectManager(CZRO_BaseObject *root, CZRO_BaseObject *select,
    int row, int tab, bool treeShown, bool modal, int titleId, bool newObject)
{
    const ContentServices &s = m_content;
    if (m_commandSupport.objectManager() || !s.ui.showObjectManager)
        return nullptr;
    CZRO_BaseObject *top = root ? root : this;
    QString title = pf::StringTable::text(IDS_VELUNOR_DESKTOP_MANAGEMENT);
    if (titleId)
        title += QStringLiteral(" - ") + pf::StringTable::text(titleId);
    // With the tree hidden, Enter and Escape close the window like a dialog. A root other than the
    // desktop also fixes the tree. A modal call for one cabinet with the tree shown gives
    // TreeShown, Modal and TreeFixed; a call without a root that is not modal gives TreeShown
    // alone.
    unsigned flags = 0;
    if (treeShown)
        flags |= omflag::TreeShown;
    else
        flags |= omflag::EnterCloses | omflag::EscapeCancels;
    if (modal)
        flags |= omflag::Modal;
    if (top != this)
        flags |= omflag::TreeFixed;
    if (newObject)
        flags |= omflag::NewObject;
    return s.ui.showObjectManager(s.mainWindow, top, select, row, tab, title, flags);
}

// Reached through the services' setObjectManager with the management window, or with null when it
// goes. Only a change from none to one counts as opening, and from one to none as closing; when
// one window replaces another, just the pointer changes.
void CDesktopCommandSupport::setObjectManager(CZR_ObjectManager *manager)
{
    const bool opening = manager && !m_objectManager;
    const bool closing = !manager && m_objectManager;
    // Done before the pointer is replaced, because the values may have to be taken from the window
    // that is closing.
    exchangeObjectManagerValues(closing ? m_objectManager : nullptr, opening ? manager : nullptr);
    m_objectManager = manager;
    if (opening)
        m_dm.paneLayout().objectManagerOpened();
    else if (closing) {
        // By now the pointer is null, so IsObjectManagerOpen already answers false while the
        // update asks, reloads or saves.
        m_dm.FinishDesktopUpdate();
        m_dm.values().rememberMode = 0;
    }
}

void CDesktopPaneLayout::objectManagerOpened()
{
    m_savedActiveCell = -1;
    if (m_splitter) {
        // The tracking is refreshed first, so that ActivePane answers for the moment the window
        // opens and not for an earlier one.
        m_splitter->RefreshFocusTracking();
        m_savedActiveCell = m_splitter->ActivePane();
    }
}

void CDesktopPaneLayout::refocusSavedPane()
{
    if (m_splitter) {
        // The pane the user left gets the focus back; without one, the
        // first pane shown.
        m_splitter->RefreshFocusTracking();
        const int saved = m_savedActiveCell;
        if (m_splitter->ActivePane() != saved) {
            // A saved cell that has become empty meanwhile is not activated, and no other is
            // chosen for it. Without a saved cell the lowest occupied one is taken: with cells 1
            // and 3 occupied and 3 active, that is cell 1.
            if (saved >= 0 && saved < 4) {
                if (m_paneTable[saved].occupied())
                    m_splitter->ActivatePane(saved);
            } else {
                for (int cell = 0; cell < 4; ++cell)
                    if (m_paneTable[cell].occupied()) {
                        m_splitter->ActivatePane(cell);
                        break;
                    }
            }
        }
    }
    // Forgotten after use, so that a later call does not go back to a pane saved for an earlier
    // window.
    m_savedActiveCell = -1;
}

void CZRO_DesktopManager::FinishDesktopUpdate()
{
    // The focus goes back to the panes before the toolbar manager may ask about a reload, and the
    // save comes last.
    m_paneLayout.refocusSavedPane();
    if (m_managers.m_toolbarManager && m_managers.m_toolbarManager->AskReloadAfterChanges())
        m_wiring.application().reloadDesktop();
    m_wiring.application().saveIfModified();
}

// The window that is registered as open comes first; the base class is asked only when there is
// none.
CZR_ObjectManager *CZRO_DesktopManager::GetObjectManager() const
{
    CZR_ObjectManager *open = m_commandSupport.objectManager();
    return open ? open : CZRO_DesktopManagerBase::GetObjectManager();
}

pf::HResult CZRO_DesktopManager::InsertSharedMenus(pf::ui::Menu *shared, pf::i32 *groupWidths)
{
    return m_managers.m_toolbarManager ? m_managers.m_toolbarManager->InsertMenus(shared, groupWidths)
                                       : pf::E_NOTIMPL;
}

pf::HResult CZRO_DesktopManager::RemoveSharedMenus(pf::ui::Menu *shared)
{
    return m_managers.m_toolbarManager ? m_managers.m_toolbarManager->RemoveMenus(shared) : pf::E_NOTIMPL;
}

pf::HResult CZRO_DesktopManager::SetSharedMenu(CZR_PanelApp *panel, pf::ui::Menu *shared, void *)
{
    // A panel in the background gets S_OK but its menu is not shown, so it cannot replace the menu
    // of the active panel.
    if (panel != m_panelSide.m_activePanel)
        return pf::S_OK;
    return m_managers.m_toolbarManager ? m_managers.m_toolbarManager->SetMenu(shared, nullptr, nullptr)
                                       : pf::E_NOTIMPL;
}

bool CZRO_DesktopManager::IsObjectManagerOpen() const
{
    return m_commandSupport.objectManager() != nullptr;
}

bool CZRO_DesktopManager::IsUrlHistoryOpen() const
{
    return m_managers.m_urlHistory && m_managers.m_urlHistory->isPopupOpen();
}

QWidget *CZRO_DesktopManager::GetStatusBar() const
{
    return m_panelSide.statusBar();
}

QWidget *CZRO_DesktopManager::GetSelectedPanelView() const
{
    // The second panel is taken whenever there is one, and otherwise the first; which panel is
    // active plays no part. The result is null when that panel has no view.
    CZR_PanelApp *panel = m_secondPanel ? m_secondPanel : m_firstPanel;
    CZR_PanelView *view = panel ? panel->activeView() : nullptr;
    return view ? view->listWindow() : nullptr;
}

CZRO_DesktopManager *GetDesktopManager()
{
    return s_current;
}
CPageOptions *GetPageOptions()
{
    return s_current ? s_current->managers().pageOptions() : nullptr;
}
// Needs a current manager unless an import has put its store in front, as the pointer is followed
// without a test. The same holds for the bitmap and skin functions below. Code that may run
// without a desktop must ask GetDesktopManager first.
CZR_Images *GetIconStore()
{
    return s_importIcons ? s_importIcons : s_current->iconStore();
}
CZR_BMPManager *GetBitmapManager()
{
    return s_importBitmaps ? s_importBitmaps : s_current->managers().bitmapManager();
}
CZRO_SkinManager *GetPanelSkinManager()
{
    return s_importSkins ? s_importSkins : s_current->managers().skinManager();
}
// Answers the open desktop's own store even while an import has its stores in front, for callers
// that must not see the imported icons.
CZR_Images *GetDesktopIconStore()
{
    return s_current->iconStore();
}

// The three stores are switched together, so that an imported object does not mix the import's
// icons with the desktop's skins. The caller keeps ownership and must pass nulls before deleting
// them; after that the functions above answer the open desktop's stores again.
void SetImportStores(CZR_Images *icons, CZR_BMPManager *bitmaps, CZRO_SkinManager *skins)
{
    s_importIcons = icons;
    s_importBitmaps = bitmaps;
    s_importSkins = skins;
}

// The panel side, not this manager, becomes the panel's owner, so it must outlive the panels; the
// destructor deletes them while it still exists.
CZR_PanelApp *CZRO_DesktopManager::NewPanel(CShellBrowserEngine *engine)
{
    return new CZR_PanelApp(&m_panelSide, engine, *m_services);
}

// Made at the first use. The main window is read at that moment only, so bindContentServices must
// have put it into the services before; otherwise retired previewers are not moved under it.
CPreviewerManager &CDesktopPanelSide::previewerManager()
{
    if (!m_previewerManager) {
        m_previewerManager = std::make_unique<CPreviewerManager>();
        m_previewerManager->SetMainWindow(m_dm.managers().content().mainWindow);
    }
    return *m_previewerManager;
}

// Makes a previewer that behaves like the one the user already has: it takes its options from the
// previewer of the panel in cell 0. The caller gets the only reference kept here and gives it back
// through ReleasePreviewer.
pf::ComPtr<IPreviewer> CZRO_DesktopManager::GetPreviewerForWindow(
    QWidget *window, const PreviewerRect &client, IPreviewerSite *site)
{
    pf::ComPtr<IPreviewer> made = m_panelSide.previewerManager().CreatePreviewer(window, client, site);
    if (!made)
        return {};
    CZR_PanelApp *first = m_paneLayout.panelAt(0);
    IPreviewer *model = first ? first->preview().ownPreviewer() : nullptr;
    if (model && model != made.get()) {
        pf::ComPtr<IPreviewerOptions> options;
        void *p = nullptr;
        // A previewer without the options interface is still returned; it just keeps the options
        // it was made with.
        if (pf::succeeded(made->QueryInterface(IID_IPreviewerOptions, &p)) && p) {
            options = pf::ComPtr<IPreviewerOptions>::adopt(static_cast<IPreviewerOptions *>(p));
            options->CopyOptionsFrom(model);
        }
    }
    // Looked at after the copying, since the copied options may have brought viewers with them.
    // The defaults are for a previewer that still has none, for example because there was no
    // model.
    if (made->GetViewerCount() == 0)
        previewer_ops::SetDefaultViewers(made.get());
    return made;
}

// The previewer is not closed here but moved to the retired queue, where it waits until it can be
// closed. Only a null pointer is refused.
pf::HResult CZRO_DesktopManager::ReleasePreviewer(pf::ComPtr<IPreviewer> previewer)
{
    if (!previewer)
        return pf::E_INVALIDARG;
    m_panelSide.previewerManager().RetirePreviewer(std::move(previewer));
    return pf::S_OK;
}
