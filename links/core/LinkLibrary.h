#pragma once
// The links library's module-wide state beside the floor's LinkModule
//: the live-object count behind DllCanUnloadNow, the root
// folder object that every instance of the class is, the host flags, the
// feed display settings block, the shell change watcher, and the host's
// module (the floor's LinkModule over the prompts the host hands in) while a
// host is attached.
//
// InitModule makes the root and the watcher; ExitModule ends them. The
// library's own load (VrLinkModule.cpp) calls both; tests call them too.
// Threading: the thread that loaded the library.

#include "platform/com/ComPtr.h"
#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <atomic>
#include <memory>

class CSF_Top;
class CShellChangeWatcher;
class FeedHost;
struct FeedServices;
class IFeedPrompts;
class ILinkFeedChoices;
class ILinkFileDialogs;
class ILinkSheets;
class ILinkViews;
class ILinkWizards;
class LinkModule;
class IHostBrowser;

// The library's clipboard formats, registered at start in this order.
struct LinkFormats
{
    pf::u32 shellIdList = 0; // "Shell IDList Array"
    pf::u32 folderFormat = 0; // "VrLink:FolderFormat"
    pf::u32 pasteSucceeded = 0; // "VrLink:Paste Succeeded" (in-process only)
    pf::u32 headlines = 0; // "VrLink:HeadlinesFormat"
    pf::u32 fileGroupDescriptor = 0; // "FileGroupDescriptor"
    pf::u32 fileContents = 0; // "FileContents"
    pf::u32 folderContents = 0; // "VrLink:FolderContents"
};

class ILoginStore;

struct LinkLibraryState
{
    std::atomic<int> g_nObjects { 0 };
    CSF_Top *g_pRoot = nullptr;
    CShellChangeWatcher *g_pShellNotify = nullptr;
    bool g_bReadOnly = false;
    bool g_bPortable = false;
    bool g_bLoginManagerAllowed = false;
    bool g_bFeedsEnabled = false;
    bool g_bOpmlExport = false;
    pf::u32 displaySettings[80] = {};
    LinkFormats formats;
    // The floor's module while a host is attached (messages go to its prompts).
    std::unique_ptr<LinkModule> hostModule;
    // The dialogs, wizards and sheets handed in by SetLinkServices (null before).
    IFeedPrompts *feedPrompts = nullptr;
    ILinkWizards *wizards = nullptr;
    ILinkFeedChoices *feedChoices = nullptr;
    ILinkSheets *sheets = nullptr;
    ILinkFileDialogs *fileDialogs = nullptr;
    ILinkViews *views = nullptr;
    // The login store, made once when the host allows it (null: none).
    pf::ComPtr<ILoginStore> loginStore;
    // The feed download and removal services while the library is started
    // (null before InitModule and after ExitModule).
    std::unique_ptr<FeedServices> feedServices;

    LinkLibraryState();
    ~LinkLibraryState();
};

LinkLibraryState &linkLibrary();

// The login store, created when first needed while the host allows it;
// null when it cannot be had. Kept until ExitModule.
ILoginStore *CreateLoginManager();
// A node that carries a login enters (use) or leaves (forget) the tree.
void TellLoginUse(const pf::Guid &login, bool use);

// Start and end of the library (idempotent).
bool InitModule();
void ExitModule();
// Hands the started library its feed dialogs, its wizards, the feed
// commands' dialogs, the node sheets, the tree operations' file dialogs and
// the views library's parts (the module at load, a test its fakes); the
// caller keeps them alive until ExitModule, which lets them go.
void SetLinkServices(IFeedPrompts &prompts, ILinkWizards &wizards, ILinkFeedChoices &feedChoices,
    ILinkSheets &sheets, ILinkFileDialogs &fileDialogs, ILinkViews &views);
// The feed layer's host: the handed-in prompts and the attached desktop's
// "%" paths. Both throw std::logic_error when nothing was handed in: a
// library started without its services fails where it first needs them.
FeedHost LinkFeedHost();
// The handed-in services; each throws std::logic_error when nothing was
// handed in.
ILinkWizards &LinkWizards();
ILinkFeedChoices &LinkFeedChoices();
ILinkSheets &LinkSheets();
ILinkFileDialogs &LinkFileDialogs();
ILinkViews &LinkViews();
// Every COM object of the library counts itself (DllRelease lowers).
void DllAddRef();
void DllRelease();
// S_OK when no host is attached and no object but the root lives; else S_FALSE.
pf::HResult CanUnloadNow();
// The class factory of {D6BD9E90-...} asked for iid; CLASS_E_CLASSNOTAVAILABLE
// for any other class.
pf::HResult GetLinkClassObject(const pf::Guid &clsid, const pf::Guid &iid, void **out);

bool IsHostAttached();
IHostBrowser *HostBrowser();
// Copies host-flag bits 0 to 4 into the module flags.
void SetHostFlags(pf::u32 flags);

// To the attached host's OnChangeNotify, else to the shell/notify bus.
int AnnounceShellChange(pf::u32 events, pf::u32 flags, const pf::u8 *list1, const pf::u8 *list2);

// The links root item under the desktop (PLATFORM.md 7.2).
pf::shell::IdList LinksRootIdList();
