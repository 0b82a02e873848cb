/*
 * Holds the library's one process-wide state and runs its life from start to end. InitModule
 * builds the root, the watcher, the feed services and the clipboard formats; SetLinkServices then
 * adds the borrowed dialogs and views; ExitModule takes it apart in a fixed order. Clients enter
 * through GetLinkClassObject, whose factory hands out the one shared root, or a menu made by the
 * views. The count of live objects and the attached host together decide whether the library may
 * unload. The accessors of handed-in services throw until SetLinkServices has run, while the host
 * accessors answer null or false.
 */
#include "links/core/LinkLibrary.h"

#include "links/core/LinkPaths.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/FeedServices.h"

#include "interfaces/IHostBrowser.h"
#include "interfaces/LoginInterfaces.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkModule.h"
#include "links/core/LinksLogging.h"
#include "links/core/SF_Top.h"
#include "links/core/ShellChangeWatcher.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The class factory of the one class: every instance is the root.
class CLinkClassFactory final : public pf::IClassFactory, public pf::RefCounted
{
public:
    CLinkClassFactory()
        : pf::RefCounted(0)
    {
        // A factory counts as a live object, so CanUnloadNow refuses while a client still holds
        // one.
        DllAddRef();
    }
    ~CLinkClassFactory() override { DllRelease(); }

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(
            this, iid, out, { pf::interfaceEntry<pf::IClassFactory>(pf::IID_IClassFactory, this) });
    }
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    // Creates nothing for most interfaces: the shared root is asked for iid, so two calls reach
    // the same object. Only IShellExtInit goes to the views for a menu.
    pf::HResult CreateInstance(pf::IUnknown *outer, const pf::Guid &iid, void **out) override
    {
        if (!out)
            return pf::E_INVALIDARG;
        *out = nullptr;
        if (outer)
            return pf::CLASS_E_NOAGGREGATION;
        if (iid == pf::shell::IID_IShellExtInit) {
            // No exception leaves the factory: a library started without
            // its views has no menu to give.
            ILinkViews *views = linkLibrary().views;
            return views ? views->createRootMenu(iid, out) : pf::E_UNEXPECTED;
        }
        CSF_Top *root = linkLibrary().g_pRoot;
        if (!root)
            return pf::E_OUTOFMEMORY;
        return root->QueryInterface(iid, out);
    }
    pf::HResult LockServer(bool) override { return pf::E_NOTIMPL; }
};

// "%" addresses expand through the attached desktop's resolver.
class CHostPlaceholderPaths final : public IPlaceholderPaths
{
public:
    bool expandPath(const QString &path, QString *out, int size) override
    {
        return ExpandPathPlaceholders(path, out, size);
    }
};

IPlaceholderPaths &hostPlaceholderPaths()
{
    // Never destroyed: a detached link check may still download while the
    // process ends.
    static auto *paths = new CHostPlaceholderPaths;
    return *paths;
}

} // namespace

LinkLibraryState::LinkLibraryState() = default;
LinkLibraryState::~LinkLibraryState() = default;

LinkLibraryState &linkLibrary()
{
    static LinkLibraryState state;
    return state;
}

// Each part is made only where it is missing, so a second call changes nothing, and a call after
// ExitModule builds the root, watcher and feed services anew. A failed root allocation returns
// before the later parts are made.
bool InitModule()
{
    LinkLibraryState &lib = linkLibrary();
    if (!lib.g_pRoot) {
        auto *root = new (std::nothrow) CSF_Top();
        if (!root)
            return false;
        // The module's own reference, which ExitModule adopts and drops.
        root->AddRef();
        lib.g_pRoot = root;
    }
    if (!lib.g_pShellNotify)
        lib.g_pShellNotify = new CShellChangeWatcher();
    if (!lib.feedServices)
        lib.feedServices = std::make_unique<FeedServices>();
    LinkFormats &f = lib.formats;
    // A zero shellIdList means nothing is registered yet. ExitModule leaves the formats alone, so
    // a restarted library keeps the same ids.
    if (!f.shellIdList) {
        f.shellIdList = pf::dnd::registerFormat(QStringLiteral("Shell IDList Array"));
        f.folderFormat = pf::dnd::registerFormat(QStringLiteral("VrLink:FolderFormat"));
        f.pasteSucceeded = pf::dnd::registerFormat(QStringLiteral("VrLink:Paste Succeeded"));
        f.headlines = pf::dnd::registerFormat(QStringLiteral("VrLink:HeadlinesFormat"));
        f.fileGroupDescriptor = pf::dnd::registerFormat(QStringLiteral("FileGroupDescriptor"));
        f.fileContents = pf::dnd::registerFormat(QStringLiteral("FileContents"));
        f.folderContents = pf::dnd::registerFormat(QStringLiteral("VrLink:FolderContents"));
    }
    // The image lists are the views'; the login store is made when first
    // needed, once the host allows it (CreateLoginManager).
    return true;
}

void ExitModule()
{
    LinkLibraryState &lib = linkLibrary();
    if (lib.g_pRoot) {
        // The host is detached while g_pRoot is still set. The pointer is then nulled before the
        // reference is released, so code run by that release finds no root.
        lib.g_pRoot->AttachHost(nullptr, 0);
        // The module's reference, dropped once the root is no longer reachable.
        const auto root = pf::ComPtr<CSF_Top>::adopt(std::exchange(lib.g_pRoot, nullptr));
    }
    // Every download ends and every feed is let go before the watcher goes.
    lib.feedServices.reset();
    if (lib.g_pShellNotify) {
        lib.g_pShellNotify->Shutdown();
        delete lib.g_pShellNotify;
        lib.g_pShellNotify = nullptr;
    }
    // The borrowed pointers are cleared only after the feed services have ended, so work finishing
    // there can still reach its prompts.
    lib.feedPrompts = nullptr;
    lib.wizards = nullptr;
    lib.feedChoices = nullptr;
    lib.sheets = nullptr;
    lib.fileDialogs = nullptr;
    lib.views = nullptr;
    lib.loginStore = nullptr;
}

ILoginStore *CreateLoginManager()
{
    LinkLibraryState &lib = linkLibrary();
    // A store once made is handed out even if the host flag is cleared later. A failed creation
    // leaves the pointer null, so the next call tries again.
    if (!lib.loginStore && lib.g_bLoginManagerAllowed) {
        pf::ComPtr<ILoginStore> store;
        if (pf::succeeded(createLoginStore(store)))
            lib.loginStore = std::move(store);
    }
    return lib.loginStore.get();
}

// A null login id returns early, so a node without a login never causes the store to be created.
// When no store can be had, the use goes unrecorded.
void TellLoginUse(const pf::Guid &login, bool use)
{
    if (login.isNull())
        return;
    if (ILoginStore *store = CreateLoginManager())
        use ? store->AddLoginUse(login.bytes().data()) : store->RemoveLoginUse(login.bytes().data());
}

void SetLinkServices(IFeedPrompts &prompts, ILinkWizards &wizards, ILinkFeedChoices &feedChoices,
    ILinkSheets &sheets, ILinkFileDialogs &fileDialogs, ILinkViews &views)
{
    LinkLibraryState &lib = linkLibrary();
    lib.feedPrompts = &prompts;
    lib.wizards = &wizards;
    lib.feedChoices = &feedChoices;
    lib.sheets = &sheets;
    lib.fileDialogs = &fileDialogs;
    lib.views = &views;
}

FeedHost LinkFeedHost()
{
    IFeedPrompts *prompts = linkLibrary().feedPrompts;
    if (!prompts)
        throw std::logic_error("the links library was started without its feed dialogs");
    return FeedHost(*prompts, hostPlaceholderPaths());
}

namespace {
// Turns a missing service into an exception that names it, so the accessors below can return plain
// references that callers need not test.
template <typename Service> Service &handedIn(Service *service, const char *what)
{
    if (!service)
        throw std::logic_error(std::string("the links library was started without its ") + what);
    return *service;
}
} // namespace

ILinkWizards &LinkWizards()
{
    return handedIn(linkLibrary().wizards, "wizards");
}

ILinkFeedChoices &LinkFeedChoices()
{
    return handedIn(linkLibrary().feedChoices, "feed dialogs");
}

ILinkSheets &LinkSheets()
{
    return handedIn(linkLibrary().sheets, "node sheets");
}

ILinkFileDialogs &LinkFileDialogs()
{
    return handedIn(linkLibrary().fileDialogs, "file dialogs");
}

ILinkViews &LinkViews()
{
    return handedIn(linkLibrary().views, "views");
}

void DllAddRef()
{
    ++linkLibrary().g_nObjects;
}

void DllRelease()
{
    --linkLibrary().g_nObjects;
}

pf::HResult CanUnloadNow()
{
    const LinkLibraryState &lib = linkLibrary();
    if (IsHostAttached())
        return pf::S_FALSE;
    const int objects = lib.g_nObjects.load();
    // The root counts as one object but must not keep the library loaded by itself. Root alone:
    // count 1, S_OK. Root and one factory: count 2, S_FALSE. After ExitModule g_pRoot is null, so
    // a root that a client still holds (count 1) gives S_FALSE.
    if (objects == 0 || (lib.g_pRoot && objects == 1))
        return pf::S_OK;
    return pf::S_FALSE;
}

pf::HResult GetLinkClassObject(const pf::Guid &clsid, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (clsid != CLSID_VelunorLink)
        return pf::CLASS_E_CLASSNOTAVAILABLE;
    return pf::answerNewObject(new (std::nothrow) CLinkClassFactory(), iid, out);
}

bool IsHostAttached()
{
    const LinkModule *module = linkLibrary().hostModule.get();
    // A module alone is not an attached host; its browser must be set as well.
    return module && module->g_pHostBrowser;
}

IHostBrowser *HostBrowser()
{
    const LinkModule *module = linkLibrary().hostModule.get();
    return module ? module->g_pHostBrowser : nullptr;
}

// Every call overwrites all five flags, so a clear bit switches its flag off. With 0x05, read-only
// and the login manager are on while portable, feeds and OPML export are off.
void SetHostFlags(pf::u32 flags)
{
    LinkLibraryState &lib = linkLibrary();
    lib.g_bReadOnly = flags & 0x01;
    lib.g_bPortable = flags & 0x02;
    lib.g_bLoginManagerAllowed = flags & 0x04;
    lib.g_bFeedsEnabled = flags & 0x08;
    lib.g_bOpmlExport = flags & 0x10;
}

int AnnounceShellChange(pf::u32 events, pf::u32 flags, const pf::u8 *list1, const pf::u8 *list2)
{
    // One receiver gets the change, never both. The flags reach only the bus, since the host's
    // call does not take them.
    if (IHostBrowser *browser = HostBrowser())
        browser->OnChangeNotify(events, list1, list2);
    else
        pf::shell::ChangeBus::instance().notify(events, list1, list2, flags);
    return 0;
}

pf::shell::IdList LinksRootIdList()
{
    return pf::shell::makeRootItem(CLSID_VelunorLink);
}
