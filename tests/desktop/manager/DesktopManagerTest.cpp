// The Desktop Manager: what creation makes and in which order the tree shows
// it, the accessors during an import, clearing, the modified test, the
// built-in images, the base record and the static data record, clearing the
// panels and the reset of the desktop settings.

#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/FakePreviewer.h"
#include "tests/support/HookedCommandUi.h"
#include "tests/support/TestCommandUi.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/file/DesktopStreamMask.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/DesktopOptionsBridge.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/registry/Profile.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/strings/StringTable.h"

#include <QtEndian>
#include <algorithm>
#include <functional>
#include <vector>

using namespace mgrtest;

namespace {

// The names are compared as one ordered list, so a missing manager, an extra one and a wrong place
// all fail. The two names with a leading asterisk sort before the letters. The last check looks at
// the class-wide bitmap store pointer, which creation has to set to this desktop's own store.
TEST(DesktopManager, Create_MakesEveryManagerAndSortsTheChildren)
{
    auto dm = makeDesktop(2);
    EXPECT_EQ(GetDesktopManager(), dm.get());
    EXPECT_EQ(dm->GetTypeCode(), 7);
    EXPECT_EQ(dm->GetName(), QStringLiteral("Desktop Manager"));
    QStringList names;
    for (CZRO_BaseObject *child : dm->children())
        names << child->GetName();
    const QStringList expected = { QStringLiteral("* Current Desktop"), QStringLiteral("* Desktop Settings"),
        QStringLiteral("Alias Manager"), QStringLiteral("Cabinet Manager"),
        QStringLiteral("Export/Import Manager"), QStringLiteral("Filter Manager"),
        QStringLiteral("Graphics Manager"), QStringLiteral("Link Manager"), QStringLiteral("Login Manager"),
        QStringLiteral("Popup Manager"), QStringLiteral("RSS Manager"), QStringLiteral("Search Manager"),
        QStringLiteral("Shortcut Manager"), QStringLiteral("Skin Manager"), QStringLiteral("State Manager"),
        QStringLiteral("Template Manager"), QStringLiteral("Toolbar Manager") };
    EXPECT_EQ(names, expected);
    EXPECT_NE(dm->secondPanel(), nullptr);
    EXPECT_EQ(dm->cabinetCount(), 1) << "the default cabinet";
    EXPECT_EQ(dm->managers().skinManager()->children().size(), 1u) << "the default skin";
    EXPECT_EQ(dm->keys().hotkeys().shortcuts().size(), 27u);
    EXPECT_EQ(CZR_BMPManager::currentStore(), dm->managers().bitmapManager());
}

// The Duzeved Oruzoza cannot be made: the desktop objects fail, the user is
// told, and what creation made is gone again.
class FailingDesktop : private WithTestCommandUi, public CZRO_DesktopManager
{
public:
    // WithTestCommandUi is the first base class, so `commandUi` is built before the Desktop
    // Manager base that takes its hooks. Swapping the bases would hand out hooks of an object that
    // does not exist yet.
    explicit FailingDesktop(const DesktopServices &services = vrtest::unpromptedServices())
        : CZRO_DesktopManager(nullptr, nullptr, services, commandUi.hooks())
    {
    }
    // The managers go while the object is still a FailingDesktop, so virtual calls made on the way
    // can still reach its overrides.
    ~FailingDesktop() override { DestroyManagers(); }

protected:
    // The exception starts the failure path: CreateManagers has to catch it, report it and return
    // false instead of letting it through to the test.
    CZRO_CabinetManager *NewCabinetManager() override { throw pf::MemoryException(); }
};

TEST(DesktopManager, FailedCreation_ShowsItsMessageAndUndoesWhatWasMade)
{
    TestDesktopServices services;
    // `services` is declared before the desktop and so outlives it. The desktop keeps using these
    // services, also while it is being destroyed.
    FailingDesktop dm(services);
    EXPECT_FALSE(dm.CreateManagers(nullptr, nullptr, 2));
    EXPECT_EQ(services.recorder.texts(),
        QStringList { QStringLiteral("Error by creating Desktop Objects!\nProgram will be terminated!") });
    EXPECT_EQ(services.recorder.last().style, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
    EXPECT_NE(services.recorder.last().textId, 0);
    // The object stays alive after the failure, so the undoing can be seen from outside: no child
    // is left, the manager pointers read null, and the class-wide bitmap store no longer points
    // into this desktop.
    EXPECT_TRUE(dm.children().empty());
    EXPECT_EQ(dm.iconStore(), nullptr);
    EXPECT_EQ(dm.managers().filterManager(), nullptr);
    EXPECT_EQ(dm.managers().stateHistory(), nullptr);
    EXPECT_EQ(dm.firstPanel(), nullptr);
    EXPECT_EQ(CZR_BMPManager::currentStore(), nullptr);
}

// The previewer library's factory: a previewer is refused while `refuse`
// says so; registered for one test.
class RefusingPreviewerFactory final : public pf::IClassFactory
{
public:
    // Building the factory registers it for the previewer class and the destructor takes it out
    // again, so its scope is the time in which previewer requests reach it. `refuse` is asked anew
    // at each request and may change its answer.
    explicit RefusingPreviewerFactory(std::function<bool()> refuse)
        : m_refuse(std::move(refuse))
    {
        pf::com::ClassRegistry::instance().registerClass(CLSID_PreviewerObject, this);
    }
    ~RefusingPreviewerFactory()
    {
        pf::com::ClassRegistry::instance().unregisterClass(CLSID_PreviewerObject, this);
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        // Just the two interfaces that the class implements are granted. Otherwise the out pointer
        // is set to null before the error is returned, as COM callers expect.
        if (iid != pf::IID_IUnknown && iid != pf::IID_IClassFactory) {
            *out = nullptr;
            return pf::E_NOINTERFACE;
        }
        *out = static_cast<pf::IClassFactory *>(this);
        return pf::S_OK;
    }
    // The counts are fixed because the factory is a local variable of the test. Its scope ends it,
    // so no Release may delete it.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    // The out pointer is null on the refused path. Otherwise the method holds a reference of its
    // own around QueryInterface: if the interface is granted, the caller's reference keeps the
    // previewer alive after Release, and if not, Release drops the last one.
    pf::HResult CreateInstance(pf::IUnknown *, const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (m_refuse && m_refuse())
            return pf::E_OUTOFMEMORY;
        auto *previewer = new vrtest::FakePreviewerBase;
        previewer->AddRef();
        const pf::HResult r = previewer->QueryInterface(iid, out);
        previewer->Release();
        return r;
    }
    pf::HResult LockServer(bool) override { return pf::S_OK; }

private:
    std::function<bool()> m_refuse;
};

// A panel whose previewer cannot be made fails the creation with that
// panel's message; a library that makes both lets the desktop be made.
TEST(DesktopManager, FailedCreation_APanelsPreviewerThatCannotBeMade)
{
    struct Case
    {
        const char *name;
        // Refused from the moment the panel exists (the managers before it
        // ask the class for their own services).
        CZR_PanelApp *(CZRO_DesktopManager::*panel)() const;
        // The expected messages also say how the case ends: an empty list means that creation
        // succeeds.
        QStringList told;
    };
    const Case cases[] = {
        { "first", &CZRO_DesktopManager::firstPanel,
            { QStringLiteral("Error by creating First Panel!\nProgram will be terminated!") } },
        { "second", &CZRO_DesktopManager::secondPanel,
            { QStringLiteral("Error by creating Second Panel!\nProgram will be terminated!") } },
        { "none", nullptr, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDesktopServices services;
        TestCommandUi windows;
        CZRO_DesktopManager dm(nullptr, nullptr, services, windows.hooks());
        // The lambda reads the current case through a member pointer and refuses as soon as that
        // panel's pointer is set. In the "second" case the first panel still gets its previewer,
        // because secondPanel() is null at that time. With a null member pointer nothing is
        // refused.
        RefusingPreviewerFactory factory([&] { return c.panel && (dm.*c.panel)() != nullptr; });
        EXPECT_EQ(dm.CreateManagers(nullptr, nullptr, 2), c.told.isEmpty());
        EXPECT_EQ(services.recorder.texts(), c.told);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(services.recorder.last().style, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
            // Both pointers must be null in both failing cases. In the "second" case this means
            // that a first panel already complete is taken down again.
            EXPECT_EQ(dm.firstPanel(), nullptr);
            EXPECT_EQ(dm.secondPanel(), nullptr);
        } else {
            ASSERT_NE(dm.secondPanel(), nullptr);
            EXPECT_NE(dm.firstPanel()->preview().ownPreviewer(), nullptr);
            EXPECT_NE(dm.secondPanel()->preview().ownPreviewer(), nullptr);
        }
        // The factory was declared after `dm` and unregisters first at the end of the scope.
        // Destroying the managers here keeps their end inside the time the factory is registered.
        dm.DestroyManagers();
    }
}

// The comparisons are by address: each part must hold the very services or prompts object that was
// passed in, since an equal copy would not collect the messages in this recorder.
TEST(DesktopManager, GivenServices_TakeItsMessagesAndReachItsManagers)
{
    TestDesktopServices services;
    {
        // The inner scope ends the failed desktop before the next one is made, so the two never
        // exist side by side. Its single message stays in the recorder, which belongs to
        // `services`.
        FailingDesktop dm(services);
        EXPECT_FALSE(dm.CreateManagers(nullptr, nullptr, 2));
    }
    EXPECT_EQ(services.recorder.asked.size(), 1);
    pf::IUserPrompts *own = &services.recorder;

    TestCommandUi windows;
    CZRO_DesktopManager made(nullptr, nullptr, services, windows.hooks());
    ASSERT_TRUE(made.CreateManagers(nullptr, nullptr, 2));
    EXPECT_EQ(&made.prompts(), own);
    // The cast brings the test's derived services to the DesktopServices type that the manager
    // returns, so both addresses refer to the same base part.
    EXPECT_EQ(&made.managers().filterManager()->services(), static_cast<const DesktopServices *>(&services));
    EXPECT_EQ(&made.managers().popupManager()->prompts(), own);
    EXPECT_EQ(&made.firstPanel()->services(), static_cast<const DesktopServices *>(&services));
    EXPECT_EQ(&made.GetCabinetManager()->prompts(), own);
    EXPECT_EQ(&made.managers().templateManager()->prompts(), own);
    EXPECT_EQ(&made.managers().linkManager()->prompts(), own);
    EXPECT_EQ(&made.managers().aliasManager()->prompts(), own);
    made.DestroyManagers();
}

// With one panel secondPanel() is null, so whatever walks over the panels has to allow for that.
// OnDesktopReady and SetPanelHistorySize are called to run such code. A history size of 0 is
// accepted as given and not replaced by a default.
TEST(DesktopManager, OnePanel_LeavesTheSecondOut)
{
    auto dm = makeDesktop(1);
    EXPECT_EQ(dm->panelCount(), 1);
    EXPECT_EQ(dm->secondPanel(), nullptr);
    EXPECT_TRUE(dm->OnDesktopReady());
    dm->SetPanelHistorySize(0);
    EXPECT_EQ(dm->firstPanel()->historySize(), 0);
}

TEST(DesktopManager, APortableProgramTellsThePanelsPreviewersSo)
{
    // The previewer keeps its own settings beside the program when told it
    // does not run from an installation.
    for (const bool portable : { false, true }) {
        SCOPED_TRACE(portable);
        TestDesktopServices services;
        services.portable = portable;
        // The flag is set before the desktop is made, because the panels and their previewers come
        // into being inside makeDesktop. Both panels are asked, and a portable program has to
        // answer 0.
        auto dm = makeDesktop(2, services);
        for (CZR_PanelApp *panel : { dm->firstPanel(), dm->secondPanel() })
            EXPECT_EQ(panel->preview().site()->IsStandardInstallation(), portable ? 0 : 1);
    }
}

TEST(DesktopManager, Destroy_ClearsEveryPointerAndTheBitmapStore)
{
    auto dm = makeDesktop();
    // Destroying the managers leaves the Desktop Manager object itself usable, so its accessors
    // can still be asked and must give null. The global pointer is a separate step: it is checked
    // after the object is deleted.
    dm->DestroyManagers();
    EXPECT_EQ(dm->GetCabinetManager(), nullptr);
    EXPECT_EQ(dm->iconStore(), nullptr);
    EXPECT_EQ(dm->managers().rssManager(), nullptr);
    EXPECT_TRUE(dm->children().empty());
    EXPECT_EQ(CZR_BMPManager::currentStore(), nullptr);
    dm.reset();
    EXPECT_EQ(GetDesktopManager(), nullptr);
}

// What a panel found of its owner as it ended.
struct PanelEnd
{
    bool current = false; // the program's Desktop Manager was still its own
    bool whole = false; // the owner's Desktop Manager was still the derived object
    int number = 0; // the owner's number for the panel
    bool commandHost = false;
};

// This panel does its work in its destructor. It asks its owner the questions a real panel might
// ask as it goes and stores the answers in a vector that belongs to the test.
class EndingPanel : public CZR_PanelApp
{
public:
    EndingPanel(IPanelOwner *owner, const CZRO_DesktopManager *dm, std::vector<PanelEnd> *ends)
        : CZR_PanelApp(owner, nullptr, dm->services())
        , m_dm(dm)
        , m_ends(ends)
    {
    }
    ~EndingPanel() override
    {
        PanelEnd end;
        end.current = GetDesktopManager() == m_dm;
        // The downcast holds because EndingPanelsDesktop::NewPanel passes its panel side as the
        // owner. Using this class with another owner would make it invalid.
        const CZRO_DesktopManagerBase &base = static_cast<CDesktopPanelSide *>(owner())->desktopManager();
        // While a base class destructor runs, the object's dynamic type is that base. The cast
        // therefore gives null once the CZRO_DesktopManager part has ended, and `whole` stays true
        // just for panels that end before that.
        end.whole = dynamic_cast<const CZRO_DesktopManager *>(&base) == m_dm;
        end.number = owner()->panelNumber(this);
        end.commandHost = owner()->commandHost() != nullptr;
        m_ends->push_back(end);
    }

private:
    const CZRO_DesktopManager *m_dm;
    // The panel has its own pointer to the results. It must not go through the EndingPanelsDesktop
    // object, whose derived part is already gone when a base destructor deletes the panels.
    std::vector<PanelEnd> *m_ends;
};

class EndingPanelsDesktop : public TestDesktopManager
{
public:
    explicit EndingPanelsDesktop(std::vector<PanelEnd> *ends)
        : m_ends(ends)
    {
    }

protected:
    // Each panel of this desktop is made here, so both record their end. The panel side is passed
    // as owner, and the browser engine argument is not used.
    CZR_PanelApp *NewPanel(CShellBrowserEngine *) override
    {
        return new EndingPanel(&panelSide(), this, m_ends);
    }

private:
    std::vector<PanelEnd> *m_ends;
};

// The panels end while their owner and the Desktop Manager's own parts still
// live: a panel that calls its owner as it goes reaches the whole object.
TEST(DesktopManager, Deletion_ThePanelsEndWhileTheirOwnerIsWhole)
{
    // The vector is declared before the desktop, so it is still there when the panels write to it
    // during deletion.
    std::vector<PanelEnd> ends;
    auto dm = std::make_unique<EndingPanelsDesktop>(&ends);
    ASSERT_TRUE(dm->CreateManagers(nullptr, nullptr, 2));
    // DestroyManagers is deliberately not called first. This checks the plain deletion path, in
    // which the destructors alone must end the panels early enough.
    dm.reset();
    ASSERT_EQ(ends.size(), 2u);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ends[i].current);
        EXPECT_TRUE(ends[i].whole);
        // The vector is in order of ending, so entry 0 must be panel 1 and entry 1 panel 2. The
        // owner must also still be able to number a panel that is in its destructor.
        EXPECT_EQ(ends[i].number, int(i) + 1) << "the first panel goes first";
        EXPECT_TRUE(ends[i].commandHost);
    }
}

// The page options live from creation to DestroyManagers, owned by the
// Desktop Manager, with their defaults and a list of open pages of their own.
TEST(DesktopManager, PageOptions_MadeWithTheManagersAndGoneWithThem)
{
    auto dm = makeDesktop();
    CPageOptions *options = dm->managers().pageOptions();
    ASSERT_NE(options, nullptr);
    // The global accessor and the desktop's own must give the same object. After DestroyManagers
    // both must be null, or code using the global one would hold a dead pointer.
    EXPECT_EQ(GetPageOptions(), options);
    EXPECT_EQ(options->desktopManager, dm.get());
    EXPECT_EQ(options->openPages.maxCount(), 100);
    EXPECT_EQ(options->maxPageTabs, 10);
    EXPECT_EQ(options->maxTabTextLength, 16);
    dm->DestroyManagers();
    EXPECT_EQ(dm->managers().pageOptions(), nullptr);
    EXPECT_EQ(GetPageOptions(), nullptr);
}

TEST(DesktopManager, ImportStores_ReplaceOnlyTheImportAccessors)
{
    auto dm = makeDesktop();
    CZR_Images icons;
    CZR_BMPManager bitmaps { vrtest::unpromptedServices() };
    CZRO_SkinManager skins { vrtest::unpromptedServices() };
    // The three stores are local variables and no part of the desktop. While they are set, the
    // general accessors return them, but GetDesktopIconStore keeps returning the desktop's own
    // store, so code that needs the live desktop can still reach it during an import.
    SetImportStores(&icons, &bitmaps, &skins);
    EXPECT_EQ(GetIconStore(), &icons);
    EXPECT_EQ(GetBitmapManager(), &bitmaps);
    EXPECT_EQ(GetPanelSkinManager(), &skins);
    EXPECT_EQ(GetDesktopIconStore(), dm->iconStore());
    // Nulls end the import and turn the accessors back to the desktop. This has to happen before
    // the local stores go out of scope.
    SetImportStores(nullptr, nullptr, nullptr);
    EXPECT_EQ(GetIconStore(), dm->iconStore());
    EXPECT_EQ(GetPanelSkinManager(), dm->managers().skinManager());
}

TEST(DesktopManager, ClearManagers_AlwaysResetsIconIdsAndHistory)
{
    auto dm = makeDesktop();
    EXPECT_EQ(dm->managers().builtInIcon(0), CDesktopManagerSet::reservedIconId(-1));
    // Size and flag are moved away from their defaults, 50 and 1, so that the reset shows. Without
    // this the checks below would pass even if nothing were done.
    dm->managers().stateHistory()->SetMaxEntries(70);
    dm->managers().stateHistory()->eventFlags[3] = 0;
    // Flags of 0 select no manager, which leaves the cabinet in place. The icon ids and the state
    // history are reset regardless of the flags.
    EXPECT_EQ(dm->ClearManagers(0, nullptr), 1);
    for (int i = 0; i < CDesktopManagerSet::builtInIconCount; ++i)
        EXPECT_EQ(dm->managers().builtInIcon(i), CGuid());
    EXPECT_EQ(dm->managers().stateHistory()->maxEntries(), 50);
    EXPECT_EQ(dm->managers().stateHistory()->eventFlags[3], 1);
    EXPECT_EQ(dm->managers().stateHistory()->eventFlags[27], 0x10001);
    EXPECT_EQ(dm->managers().stateHistory()->entryCount(), 1)
        << "the history starts again at the live desktop";
    EXPECT_EQ(dm->cabinetCount(), 1) << "flags 0 leave the managers";

    // The image is removed by hand so that its return proves a reload. Had it stayed in the store,
    // the check after the graphics clear would say little.
    dm->iconStore()->RemoveImage(CDesktopManagerSet::reservedIconId(-8));
    dm->ClearManagers(CZRO_DesktopManager::ClearCabinets | CZRO_DesktopManager::ClearGraphics, nullptr);
    EXPECT_EQ(dm->cabinetCount(), 0);
    EXPECT_GE(dm->iconStore()->GetImageIndex(CDesktopManagerSet::reservedIconId(-8)), 0)
        << "the graphics clear loads the built-in images again";
    // The images are back in the store but the desktop's ids stay null. Code that runs after a
    // clear must not rely on builtInIcon until the ids are set again.
    EXPECT_EQ(dm->managers().builtInIcon(7), CGuid()) << "the ids are zeroed after every clear";
}

TEST(DesktopManager, IsDesktopModified_AsksEachManager)
{
    auto dm = makeDesktop();
    // Making a desktop may leave change marks behind. The recursive clear gives a known start, and
    // the first check confirms that it reaches what IsDesktopModified asks.
    dm->ClearModified(true);
    EXPECT_FALSE(dm->IsDesktopModified());
    dm->cabinet(0)->SetModified();
    EXPECT_TRUE(dm->IsDesktopModified()) << "recursive for the Duzeved Oruzoza";
    dm->ClearModified(true);
    ASSERT_FALSE(dm->IsDesktopModified()) << "the built-in pictures are nobody's edit";
    // The stores' changes are the Graphics Manager's; their use counts are not.
    const CGuid used = dm->iconStore()->GetGroupImage(nullptr, 0);
    // Counting a use changes the store's data but is not an edit by the user. If it counted as
    // one, merely showing an icon could make the desktop ask to be saved.
    ASSERT_GE(dm->iconStore()->AddIconRef(used), 0);
    EXPECT_FALSE(dm->IsDesktopModified()) << "a use count";
    dm->iconStore()->SetModified(true);
    EXPECT_TRUE(dm->IsDesktopModified()) << "the icon store";
    // Each mark is taken back before the next one is set. The answer is a single yes for the whole
    // desktop, so a mark left standing would hide a source that is not asked.
    dm->iconStore()->SetModified(false);
    dm->managers().bitmapManager()->SetModified(true);
    EXPECT_TRUE(dm->IsDesktopModified()) << "the bitmap store";
    dm->managers().bitmapManager()->SetModified(false);
    ASSERT_FALSE(dm->IsDesktopModified());
    dm->managers().rssManager()->SetModified();
    EXPECT_TRUE(dm->IsDesktopModified());
    dm->ClearModified(true);
    ASSERT_FALSE(dm->IsDesktopModified());
    dm->managers().toolbarManager()->SetUserToolsModified(true);
    EXPECT_TRUE(dm->IsDesktopModified()) << "a user tool changed on its page";
}

TEST(DesktopManager, ReservedIcons_AreLeftAloneOnceTheLastOneExists)
{
    auto dm = makeDesktop();
    CZR_Images *icons = dm->iconStore();
    // The count is 50 images in a new desktop, written as the sum of its three groups. Adding a
    // built-in image means changing this sum.
    EXPECT_EQ(icons->GetImageCount(), 39 + 3 + 8);
    // Id -448 serves as the sign that the set is loaded. With -511 gone but -448 present,
    // EnsureReservedIcons reports success and restores nothing.
    icons->RemoveImage(CDesktopManagerSet::reservedIconId(-511));
    EXPECT_TRUE(dm->EnsureReservedIcons());
    EXPECT_LT(icons->GetImageIndex(CDesktopManagerSet::reservedIconId(-511)), 0);
    // Once the sign is missing too, the images are loaded again, and the -511 removed earlier
    // comes back with them.
    icons->RemoveImage(CDesktopManagerSet::reservedIconId(-448));
    EXPECT_TRUE(dm->EnsureReservedIcons());
    EXPECT_GE(icons->GetImageIndex(CDesktopManagerSet::reservedIconId(-511)), 0);
    const CGuid id = CDesktopManagerSet::reservedIconId(-448);
    // The id holds the number in two's complement with the low byte first: -448 is FFFFFE40 in
    // hex, so the bytes begin 40, FE. These bytes identify the images, so changing the layout
    // would break every stored reference to them.
    const pf::u8 *bytes = id.toGuid().data();
    EXPECT_EQ(bytes[0], 0x40);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(bytes[15], 0xFF);
}

TEST(DesktopManager, FindCabinet_NullGuidOnAnEmptyManagerIsNull)
{
    auto dm = makeDesktop();
    // With true as second argument a null id falls back to the first cabinet. After the cabinets
    // are cleared there is none to fall back to, and the result must be null, not an access to an
    // empty list.
    EXPECT_EQ(dm->FindCabinet(CGuid(), true), dm->cabinet(0));
    EXPECT_EQ(dm->FindCabinet(dm->cabinet(0)->objectGuid(), false), dm->cabinet(0));
    dm->ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    EXPECT_EQ(dm->FindCabinet(CGuid(), true), nullptr);
}

// The qualified call skips virtual dispatch, so the bytes are the base class record alone, without
// what a derived Serialize might add. The archive is closed before the bytes are taken, so nothing
// is left in its buffer.
QByteArray storeRecord(CZRO_DesktopManager &dm)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    dm.CZRO_DesktopManagerBase::Serialize(ar);
    ar.Close();
    return file.Detach();
}

// The counterpart of storeRecord, with the same qualified call. An exception from a record that is
// too short passes through to the caller, and Close is then not reached.
void loadRecord(CZRO_DesktopManager &dm, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    dm.CZRO_DesktopManagerBase::Serialize(ar);
    ar.Close();
}

TEST(DesktopManagerRecord, RoundTripsEverySetting)
{
    auto dm = makeDesktop();
    // Each setting gets a value of its own, so two settings swapped between writing and reading
    // are noticed. By this rule setting 12, at index 11, holds 111, which is 6f in hex, and
    // setting 13 holds 112, which is 70.
    for (int s = 0; s < CZRO_DesktopManagerBase::baseSettingCount; ++s)
        dm->setBaseSetting(CZRO_DesktopManagerBase::BaseSetting(s), 100 + s);
    const QByteArray bytes = storeRecord(*dm);
    EXPECT_EQ(pf::u8(bytes[0]), 5);
    auto other = makeDesktop();
    loadRecord(*other, bytes);
    for (int s = 0; s < CZRO_DesktopManagerBase::baseSettingCount; ++s)
        EXPECT_EQ(other->baseSetting(CZRO_DesktopManagerBase::BaseSetting(s)), 100 + s) << s;
    // Settings 12 and 13 close the record.
    EXPECT_EQ(bytes.right(8), QByteArray::fromHex("6f00000070000000"));
    // The flag that marks a running Serialize must be down again after a load. The short record
    // test checks the same for a load that throws.
    EXPECT_FALSE(other->IsSerializing());
}

// The bytes one part of the record writes on its own.
template <typename Write> QByteArray bytesOf(Write write)
{
    // Each part is written to a fresh archive, so the bytes can be joined by hand to the expected
    // record. This works as long as a part does not depend on what was written to the archive
    // before it.
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

// Builds the four bytes of a value with the lowest first, without using the archive that is under
// test. For example 112 gives 70 00 00 00. The cast to unsigned makes the shifts well defined for
// negative values as well.
QByteArray int32(int value)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((pf::u32(value) >> (8 * i)) & 0xFF);
    return b;
}

// A round trip would not notice a change made alike to writing and reading. This test builds the
// record from its parts in a fixed order and so protects files that are already stored.
TEST(DesktopManagerRecord, GoldenVector_EveryItemInItsPlace)
{
    using S = CZRO_DesktopManagerBase;
    for (const int panels : { 1, 2 }) {
        SCOPED_TRACE(panels);
        auto dm = makeDesktop(panels);
        for (int s = 0; s < S::baseSettingCount; ++s)
            dm->setBaseSetting(S::BaseSetting(s), 100 + s);
        dm->splitterState().PercentX = 40;
        const QByteArray record = storeRecord(*dm);

        // Settings by their numbers (1-based), in the record's order.
        auto setting = [](int number) { return int32(100 + number - 1); };
        QByteArray expected;
        expected += char(5);
        expected += bytesOf([&](pf::Archive &ar) { dm->CZRO_BaseObject::Serialize(ar); });
        expected += bytesOf([&](pf::Archive &ar) { dm->splitterState().Serialize(ar, nullptr); });
        // The number of panels stands before the panels, so a reader knows whether one or two
        // panel blocks follow. With one panel the second block is left out altogether and not
        // written empty.
        expected += int32(panels);
        expected += bytesOf([&](pf::Archive &ar) { dm->firstPanel()->Serialize(ar); });
        if (panels == 2)
            expected += bytesOf([&](pf::Archive &ar) { dm->secondPanel()->Serialize(ar); });
        // The order is not numerical: setting 14 follows 1, setting 7 comes before 6, and setting
        // 2 ends the run. Sorting this list, or the code that writes it, would make existing
        // records unreadable.
        for (int number : { 1, 14, 15, 16, 17, 18, 3, 4, 5, 7, 6, 8, 2 })
            expected += setting(number);
        // From here on the items are ones that shorter, older records may lack. A version 2
        // record, for instance, ends after setting 9, so new items belong at the end.
        expected += setting(9);
        expected += setting(10);
        expected += setting(11);
        expected += setting(12) + setting(13);
        // Comparing hex text makes a failure readable, since the first differing digit leads to
        // the item at that place.
        EXPECT_EQ(record.toHex().toStdString(), expected.toHex().toStdString());
    }
}

TEST(DesktopManagerRecord, SplitterLayoutReadBackWithoutItsMaximisedPane)
{
    auto dm = makeDesktop();
    dm->splitterState().PercentX = 35;
    dm->splitterState().PercentY = 65;
    // The percentages are values to be restored, while the maximised pane is a passing state. Pane
    // 3 is set here, and the loaded desktop must still report -1, meaning none.
    dm->splitterState().MaximizedPane = 3;
    const QByteArray bytes = storeRecord(*dm);
    auto other = makeDesktop();
    loadRecord(*other, bytes);
    EXPECT_EQ(other->splitterState().MaximizedPane, -1) << "a maximised pane is not restored";
    EXPECT_EQ(other->splitterState().PercentX, 35);
    EXPECT_EQ(other->splitterState().PercentY, 65);
}

TEST(DesktopManagerRecord, VersionZeroLeavesEverySetting)
{
    auto dm = makeDesktop();
    // The record is a single zero byte. Version 0 promises no items, so the load has to stop after
    // the version byte; reading on would run past the end and throw.
    dm->setBaseSetting(CZRO_DesktopManagerBase::WebZoomPercent, 150);
    loadRecord(*dm, QByteArray(1, '\0'));
    EXPECT_EQ(dm->baseSetting(CZRO_DesktopManagerBase::WebZoomPercent), 150);
}

TEST(DesktopManagerRecord, OlderVersionsReadTheirItemsOnly)
{
    auto dm = makeDesktop();
    dm->setBaseSetting(CZRO_DesktopManagerBase::BaseSetting9, 9);
    dm->setBaseSetting(CZRO_DesktopManagerBase::WebZoomPercent, 120);
    // A current record is turned into a version 2 one by lowering its version byte and cutting off
    // its last 16 bytes. This is possible because later items were added at the end.
    QByteArray bytes = storeRecord(*dm);
    bytes[0] = 2; // items 2 to 7
    bytes.chop(4 * 4); // settings 10, 11, 12 and 13
    auto other = makeDesktop();
    // The value 77 differs from the 120 that was stored. Its survival shows that the reader left
    // the setting alone and took neither the stored value nor a default.
    other->setBaseSetting(CZRO_DesktopManagerBase::WebZoomPercent, 77);
    loadRecord(*other, bytes);
    EXPECT_EQ(other->baseSetting(CZRO_DesktopManagerBase::BaseSetting9), 9);
    EXPECT_EQ(other->baseSetting(CZRO_DesktopManagerBase::WebZoomPercent), 77);
}

TEST(DesktopManagerRecord, ShortRecordIsAnArchiveError)
{
    auto dm = makeDesktop();
    QByteArray bytes = storeRecord(*dm);
    // Cutting three bytes leaves one byte of the last four-byte setting, so the load fails at the
    // very last item, after the others have been read.
    bytes.chop(3);
    auto other = makeDesktop();
    EXPECT_THROW(loadRecord(*other, bytes), pf::ArchiveException);
    // The flag must be cleared on the way out through an exception too. Otherwise the desktop
    // would believe for good that it is still being serialized.
    EXPECT_FALSE(other->IsSerializing());
}

TEST(DesktopManagerStaticData, RoundTripsAndFixesFiveValues)
{
    auto dm = makeDesktop();
    auto &d = dm->values().staticData;
    // Values from different blocks of the record are changed, so a block that is shifted or
    // skipped shows. The last two are chosen to be corrected on the way: 3 must come back as 14,
    // and 9 as 1.
    d.classValues[7] = 44;
    d.toolbarManager[12] = 1212;
    d.advancedOptions[1] = 81;
    d.panelP7 = 3;
    d.browserB6b = 9;
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        dm->SerializeStaticData(ar, nullptr);
        ar.Close();
    }
    // The size fixes the layout even for values that are not compared one by one. The terms below
    // are 1 + 68 + 1 + 124 + 60 + 56, together 310 bytes.
    const QByteArray bytes = file.Detach();
    // Version, 10 + 2 + 1 + 1 + 3 values, block version and 31, 2 + 13, then
    // 1 + 3 + 2 + 1 + 3 + 2 + 2 values of versions 2 to 8.
    EXPECT_EQ(bytes.size(), 1 + 4 * 17 + 1 + 4 * 31 + 4 * 15 + 4 * 14);
    auto other = makeDesktop();
    pf::MemFile in;
    in.Attach(bytes);
    pf::Archive ar(&in, pf::Archive::load);
    other->SerializeStaticData(ar, nullptr);
    EXPECT_EQ(other->values().staticData.classValues[7], 44);
    EXPECT_EQ(other->values().staticData.toolbarManager[12], 1212);
    EXPECT_EQ(other->values().staticData.advancedOptions[1], 81);
    // These two do not come back as they were stored. A change that makes the round trip exact for
    // them would alter what the loaded desktop works with.
    EXPECT_EQ(other->values().staticData.panelP7, 14);
    EXPECT_EQ(other->values().staticData.browserB6b, 1);
}

// The "Don't show this dialog again" answers that the record keeps: each
// switch is written at its place, as 0 when off and 1 when on, and a loaded
// record sets it again. Before, the record kept fixed numbers and every
// start asked again.
TEST(DesktopManagerStaticData, CarriesTheClassWideSwitches)
{
    auto dm = makeDesktop();
    StateContext &states = dm->states().stateContext();
    // The object manager's question before an undo belongs to its window,
    // which registers it as the program does.
    bool askBeforeUndo = true;
    // The bridge is given the address of a local variable and uses it for both storing and
    // loading, so it has to be withdrawn before this test ends.
    CDesktopOptionsBridge::setSwitchOwner(optionslot::undoInDesktopManager, &askBeforeUndo);
    struct Row
    {
        const char *name;
        bool *flag;
        int at; // byte offset of its value in the record
    };
    // The version byte, the ten class values, the panel's two, the option,
    // the history options and sizes, the block's version and 31 values.
    constexpr int cabinetSecond = 1 + 4 * 17 + 1 + 4 * 31;
    // Class value i stands at 1 + 4 * i, because one version byte comes first: the undo switch at
    // index 6 is at byte 25. Index 7 has no row here. The home hints follow the block of 31 values
    // at 1 + 68 + 1 + 124 = 194.
    const Row rows[] = {
        { "filter", &CZRO_Filter::confirmDeleteSwitch(), 1 },
        { "filter group", &CZRO_FilterGroup::confirmDeleteSwitch(), 1 + 4 * 1 },
        { "section", &CZRO_Section::confirmDeleteSwitch(), 1 + 4 * 2 },
        { "drawer", &CZRO_Drawer::confirmDeleteSwitch(), 1 + 4 * 3 },
        { "cabinet", &CZRO_Cabinet::confirmDeleteSwitch(), 1 + 4 * 4 },
        { "skin", &CZRO_Skin::confirmDeleteSwitch(), 1 + 4 * 5 },
        { "undo", &askBeforeUndo, 1 + 4 * 6 },
        { "state", &states.confirmStateDelete, 1 + 4 * 8 },
        { "option set", &states.confirmOptionSetDelete, 1 + 4 * 9 },
        { "home hints", &dm->managers().content().homeHints, cabinetSecond },
    };
    auto allOn = [&rows] {
        for (const Row &r : rows)
            *r.flag = true;
    };
    // One switch is off per pass and the others are on. A switch written to a neighbour's place
    // then shows up twice, as a 1 where 0 belongs and as a 0 where 1 belongs.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        allOn();
        *row.flag = false;
        pf::MemFile file;
        {
            pf::Archive ar(&file, pf::Archive::store);
            dm->SerializeStaticData(ar, nullptr);
            ar.Close();
        }
        const QByteArray bytes = file.Detach();
        for (const Row &r : rows)
            EXPECT_EQ(qFromLittleEndian<pf::i32>(bytes.constData() + r.at), r.flag == row.flag ? 0 : 1)
                << r.name;
        // The switches are all turned on before loading, so the one found off afterwards can have
        // got its value only from the record. The load goes into the same desktop, since most of
        // the flags are class-wide anyway.
        allOn();
        pf::MemFile in;
        in.Attach(bytes);
        pf::Archive ar(&in, pf::Archive::load);
        dm->SerializeStaticData(ar, nullptr);
        for (const Row &r : rows)
            EXPECT_EQ(*r.flag, r.flag != row.flag) << r.name;
    }
    // Class-wide switches outlive this desktop, so they are turned on again for the tests that
    // follow. Then the pointer to the local switch is withdrawn.
    allOn();
    CDesktopOptionsBridge::setSwitchOwner(optionslot::undoInDesktopManager, nullptr);
}

TEST(DesktopManagerStaticData, AHugeUrlHistorySizeIsIgnored)
{
    auto dm = makeDesktop();
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        dm->SerializeStaticData(ar, nullptr);
        ar.Close();
    }
    QByteArray bytes = file.Detach();
    // Version, 12 values, then the option, history options, history switch,
    // history size and the URL history size.
    constexpr int at = 1 + 4 * 16;
    // The offset is 65, as 16 values of four bytes follow the version byte. Finding the default of
    // 30 there proves that the offset is right; if the layout moves, the test stops here instead
    // of patching some other value.
    ASSERT_EQ(qFromLittleEndian<pf::i32>(bytes.constData() + at), 30);
    for (pf::i32 size : { 0x7FFFFFFF, 1001, -5, 45 }) {
        SCOPED_TRACE(size);
        // The same four bytes are overwritten in each round, so one stored record serves for all
        // sizes. A size that is refused leaves the new desktop's default of 30, and the load still
        // goes through; 45 is taken over.
        qToLittleEndian<pf::i32>(size, bytes.data() + at);
        auto other = makeDesktop();
        pf::MemFile in;
        in.Attach(bytes);
        pf::Archive ar(&in, pf::Archive::load);
        other->SerializeStaticData(ar, nullptr);
        EXPECT_EQ(other->values().urlHistorySize, size == 45 ? 45 : 30);
    }
}

struct AliasCase
{
    bool first, second, third;
    // The number expected in the profile for this combination of flags.
    int stored;
};

class AliasAutoReplace : public ::testing::TestWithParam<AliasCase>
{
};

TEST_P(AliasAutoReplace, StoresTheFlagsAsBits)
{
    const AliasCase &c = GetParam();
    vrtest::TempDir dir;
    // The registry is kept in a temporary folder, so the test neither reads nor changes the
    // settings of the machine it runs on.
    pf::Registry registry(dir.path());
    pf::Profile profile(registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    auto dm = makeDesktop();
    dm->setProfile(&profile);
    dm->SetAliasAutoReplace(c.first, c.second, c.third);
    // The default of -1 is no possible combination of flags, so an entry that was never written
    // cannot pass for the stored 0.
    EXPECT_EQ(profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Alias Auto Replace"), -1),
        c.stored);
    // The variables start as the opposite of what is expected. A getter that left one of them
    // untouched would fail, even where the right answer is false.
    bool a = !c.first, b = !c.second, t = !c.third;
    dm->GetAliasAutoReplace(&a, &b, &t);
    EXPECT_EQ(a, c.first);
    EXPECT_EQ(b, c.second);
    EXPECT_EQ(t, c.third);
}

// The second flag alone gives 2, the first and third together 5, and the three together 7. The
// case with no flag set checks that a 0 is really written.
INSTANTIATE_TEST_SUITE_P(Flags, AliasAutoReplace,
    ::testing::Values(AliasCase { false, false, false, 0 }, AliasCase { true, true, true, 7 },
        AliasCase { true, false, true, 5 }, AliasCase { false, true, false, 2 }));

// Applying the alias pages keeps the three conversion options in the profile.
TEST(DesktopManagerProfile, AliasOptionsApplied_AreStoredForTheNextStart)
{
    vrtest::TempDir dir;
    pf::Registry registry(dir.path());
    pf::Profile profile(registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    TestDesktopManager dm;
    dm.setProfile(&profile);
    ASSERT_TRUE(dm.CreateManagers(nullptr, nullptr, 2));
    CZRO_AliasManager *aliases = dm.managers().aliasManager();
    ASSERT_NE(aliases, nullptr);
    aliases->useMediaAliases = false;
    aliases->SaveEditState(0);
    aliases->useMediaAliases = true;
    EXPECT_EQ(profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Alias Auto Replace"), -1),
        CZR_PathResolver::usePredefined() ? 5 : 4);
}

// The filter bar's recent expressions go into the profile when the desktop
// ends and come back with the next one, newest first, each once, at most 40.
TEST(DesktopManagerProfile, FilterHistory_StaysFromOneDesktopToTheNext)
{
    vrtest::TempDir dir;
    pf::Registry registry(dir.path());
    pf::Profile profile(registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    const QString section = QStringLiteral("Filters History");
    {
        TestDesktopManager dm;
        dm.setProfile(&profile);
        ASSERT_TRUE(dm.CreateManagers(nullptr, nullptr, 2));
        IPanelCommandHost *host = dm.panelSide().commandHost();
        // The third text equals the first except for case. The older spelling is removed and the
        // new one goes to the front, which leaves two entries: *.TXT, then *.doc.
        for (const char *text : { "*.txt", "*.doc", "*.TXT" })
            host->addFilterHistory(QString::fromLatin1(text));
        EXPECT_EQ(host->filterHistory(), QStringList({ QStringLiteral("*.TXT"), QStringLiteral("*.doc") }));
    }
    // The desktop of the inner scope has ended by now, and that is when the list was written. The
    // keys count from 1, newest first, and there is no third entry because there were two
    // expressions.
    EXPECT_EQ(profile.GetProfileString(section, QStringLiteral("Filter1")), QStringLiteral("*.TXT"));
    EXPECT_EQ(profile.GetProfileString(section, QStringLiteral("Filter2")), QStringLiteral("*.doc"));
    EXPECT_EQ(profile.GetProfileString(section, QStringLiteral("Filter3")), QString());

    TestDesktopManager dm;
    // The profile is set before the managers are made, because the history is read during
    // creation. A profile set later would leave the list empty here.
    dm.setProfile(&profile);
    ASSERT_TRUE(dm.CreateManagers(nullptr, nullptr, 2));
    IPanelCommandHost *host = dm.panelSide().commandHost();
    EXPECT_EQ(host->filterHistory(), QStringList({ QStringLiteral("*.TXT"), QStringLiteral("*.doc") }));
    // With the two loaded entries this makes 47, and the limit is 40. The oldest seven drop out,
    // namely *.doc, *.TXT and f0 to f4, so f5 is the last one kept.
    for (int i = 0; i < 45; ++i)
        host->addFilterHistory(QStringLiteral("f%1").arg(i));
    const QStringList kept = host->filterHistory();
    ASSERT_EQ(kept.size(), 40);
    EXPECT_EQ(kept.front(), QStringLiteral("f44"));
    EXPECT_EQ(kept.back(), QStringLiteral("f5"));
}

} // namespace

namespace {
// Also records the cleared line.
class LineSink : public RecordingSink
{
public:
    // An empty text is how the line gets cleared. It is recorded under a marker of its own, so the
    // test can see that the clearing happened and that it came after the message.
    void SetAction(const Text &text) override
    {
        if (text.isEmpty())
            actions << QStringLiteral("<cleared>");
        else
            RecordingSink::SetAction(text);
    }
};
} // namespace

TEST(DesktopManager, ClearPanels_TellsTheSinkAndClearsTheLineAfterwards)
{
    auto dm = makeDesktop();
    LineSink sink;
    // The qualified call runs the base class version alone. The sink records the number of the
    // text, and the words behind that number are checked separately against the string table.
    dm->CZRO_DesktopManagerBase::ClearPanels(&sink);
    EXPECT_EQ(sink.actions, (QStringList { QStringLiteral("52252"), QStringLiteral("<cleared>") }));
    EXPECT_EQ(pf::loadString(52252), QStringLiteral("Cleaning Panels..."));
    dm->CZRO_DesktopManagerBase::ClearPanels(nullptr); // without a sink: no crash
}

TEST(DesktopManager, ClearStates_TellsTheSinkAndClearsTheLineAfterwards)
{
    auto dm = makeDesktop();
    CZRO_StateManager *states = dm->managers().stateManager();
    ASSERT_NE(states, nullptr);
    // A state is added first so that there is something to clear and the count of 0 afterwards
    // means something.
    ASSERT_NE(states->NewState(INSERT_LAST, nullptr), nullptr);
    LineSink sink;
    states->ClearStates(&sink);
    EXPECT_EQ(states->stateCount(), 0);
    EXPECT_EQ(sink.actions, (QStringList { QStringLiteral("52356"), QStringLiteral("<cleared>") }));
    EXPECT_EQ(pf::loadString(52356), QStringLiteral("Clearing States..."));
}

// What a state's command is called where a key is assigned to it: the
// state's name, and with the prefix State "name"; other ids are no state's.
TEST(DesktopManager, StateCommandText_NamesTheStateWithOrWithoutThePrefix)
{
    auto dm = makeDesktop();
    CZRO_StateManager *states = dm->managers().stateManager();
    ASSERT_NE(states, nullptr);
    CZRO_DesktopState *state = states->NewState(INSERT_LAST, nullptr);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->SetName(QStringLiteral("Small"), true));
    // The id is taken from the state itself, since it is assigned when the state is made. The id
    // 33123 in the table stands for a command that belongs to no state.
    const unsigned command = state->GetCommandId();
    const struct
    {
        unsigned id;
        bool prefix;
        bool known;
        QString text;
    } cases[] = {
        { command, true, true, QStringLiteral("State \"Small\"") },
        { command, false, true, QStringLiteral("Small") },
        { 33123, true, false, QString() },
    };
    for (const auto &c : cases) {
        // The text starts with old content. For an unknown id the call must return false and also
        // empty the text, so a caller that ignores the result does not show a stale name.
        QString text = QStringLiteral("left over");
        EXPECT_EQ(dm->commandSupport().GetStateCommandText(c.id, c.prefix, &text), c.known) << c.id;
        EXPECT_EQ(text, c.text) << c.id << c.prefix;
    }
}

TEST(DesktopManager, ResetDesktopSettings_GivesTheDefaults)
{
    using S = CZRO_DesktopManagerBase;
    for (const bool keepLayout : { true, false }) {
        SCOPED_TRACE(keepLayout ? "keep layout" : "new layout");
        auto dm = makeDesktop();
        // The value -7 appears nowhere in the table of defaults below, so each setting that the
        // reset misses is reported with its number.
        for (int s = 0; s < S::baseSettingCount; ++s)
            dm->setBaseSetting(S::BaseSetting(s), -7);
        SplitterState &sp = dm->splitterState();
        sp.MaximizedPane = 2;
        sp.PercentX = 80;
        sp.PercentY = 10;
        sp.KeepProportions = 0;
        sp.ShowCaptions = 0;
        sp.BarWidth = 20;
        sp.CaptionFont = pf::ui::LogFont {};
        // Cell 1 is filled as a trace. The default layout does not use this cell, so whether it is
        // still filled afterwards tells if the old layout was kept or a new one was made.
        sp.panes[1] = SplitterPane {};
        dm->SetUrlHistorySize(1, 2);

        dm->ResetDesktopSettings(keepLayout);
        // The defaults are listed in the order of the enum, one for each of the 18 settings. The
        // failure message counts from 1, so index 6, with 1000, is reported as setting 7.
        const int base[] = { 1, 1, 0, 0, 1, 0, 1000, 1, 1, 2, 1, 100, 0, 500, 500, 18, 1, 10 };
        for (int s = 0; s < S::baseSettingCount; ++s)
            EXPECT_EQ(dm->baseSetting(S::BaseSetting(s)), base[s]) << "setting " << s + 1;
        // The splitter values are reset in both passes. Keeping the layout concerns the cells and
        // their panes, not the percentages, the captions or the bar width.
        EXPECT_EQ(sp.MaximizedPane, -1);
        EXPECT_EQ(sp.PercentX, 30);
        EXPECT_EQ(sp.PercentY, 50);
        EXPECT_EQ(sp.KeepProportions, 1);
        EXPECT_EQ(sp.ShowCaptions, 1);
        EXPECT_EQ(sp.BarWidth, SplitterState().BarWidth);
        EXPECT_FALSE(sp.CaptionFont.has_value());
        EXPECT_EQ(dm->values().urlPopupWidth, 200);
        EXPECT_EQ(dm->values().urlPopupHeight, 250);
        EXPECT_EQ(dm->values().objectManagerValues[0], -1);
        EXPECT_EQ(dm->values().objectManagerValues[1], -1);
        EXPECT_EQ(dm->values().objectManagerMode, 1);
        EXPECT_EQ(dm->values().rememberMode, 0);
        EXPECT_EQ(dm->values().homePage, QStringLiteral("about:blank"));
        EXPECT_FALSE(dm->values().searchPage.isEmpty());
        EXPECT_EQ(dm->GetActivePanel(), nullptr);
        EXPECT_TRUE(dm->values().statusBarShown);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dm->values().storedSwitches[i], 1);
        // The value 31 has the five lowest bits set, so a reset turns on each of those flags.
        EXPECT_EQ(dm->GetPanelOpenFlags(), 31);
        EXPECT_EQ(dm->values().pathSwitches[0], 1);
        EXPECT_EQ(dm->values().pathSwitches[1], 1);
        EXPECT_EQ(dm->values().storedValue, 0);
        EXPECT_EQ(dm->values().filterHistorySize, 40);
        EXPECT_TRUE(dm->values().historyEnabled);
        EXPECT_EQ(dm->values().historySize, 50);
        EXPECT_EQ(dm->values().urlHistorySize, 30);
        const auto &options = dm->values().programOptions;
        // Of the first 43 options 42 are on and one is off. The counts do not say which one is
        // off; the last three entries hold numbers and are checked one by one.
        EXPECT_EQ(std::count(options.begin(), options.begin() + 43, 1), 42);
        EXPECT_EQ(std::count(options.begin(), options.begin() + 43, 0), 1);
        EXPECT_EQ(options[43], 14);
        EXPECT_EQ(options[44], 255);
        EXPECT_EQ(options[45], 15);
        // The cell layout: the tree top left, the list bottom right.
        EXPECT_EQ(sp.panes[1].has_value(), keepLayout) << "the layout is kept or made anew";
        if (!keepLayout) {
            // Cells 0 and 3 are in use, and the two cells between them are marked with -1. The
            // panes must agree with the table: present in 0 and 3, absent in 1 and 2, which also
            // removes the trace set above.
            EXPECT_EQ(dm->paneLayout().paneTable().entries,
                (std::array<PaneEntry, 4> {
                    PaneEntry { 0, 0 }, PaneEntry { 0, -1 }, PaneEntry { 0, -1 }, PaneEntry { 1, 0 } }));
            EXPECT_TRUE(sp.panes[0].has_value());
            EXPECT_FALSE(sp.panes[2].has_value());
            EXPECT_TRUE(sp.panes[3].has_value());
        }
    }
}

TEST(DesktopManager, ClosingProgram_IsToldToTheManagers)
{
    auto dm = makeDesktop();
    EXPECT_TRUE(dm->IsApplicationActive());
    dm->OnActivateApp(false);
    EXPECT_FALSE(dm->IsApplicationActive());
    dm->OnActivateApp(true);
    EXPECT_TRUE(dm->IsApplicationActive());
    EXPECT_FALSE(dm->IsApplicationClosing());
    // Closing is a flag of its own, apart from the active state tested before it, and it is set
    // through the wiring. The remaining checks cover the answers given with no page, view or menu
    // at hand.
    dm->wiring().setApplicationClosing(true);
    EXPECT_TRUE(dm->IsApplicationClosing());
    EXPECT_FALSE(dm->HasGeneralPage());
    EXPECT_EQ(dm->GetSelectedPanelView(), nullptr);
    EXPECT_EQ(dm->CZRO_DesktopManagerBase::QueryDragEnd(0), pf::HResult(0x40101));
    // The pointers passed are null, and the call has to answer with an error code instead of
    // reading through them.
    EXPECT_EQ(dm->OpenPanelStream(nullptr, {}, 0, nullptr), pf::E_POINTER);
    EXPECT_EQ(dm->InsertSharedMenus(nullptr, nullptr), pf::E_FAIL) << "no menu to fill";
}

// Kind 1 leaves the filters as a new desktop has them; a kind that names no
// manager changes nothing and succeeds.
TEST(DesktopManager, RecreateManager_FiltersAndKindsOfNoManager)
{
    auto dm = makeDesktop();
    CZRO_FilterManager *filters = dm->managers().filterManager();
    filters->AddFilter(QStringLiteral("Pictures"));
    filters->AddGroup(QStringLiteral("Media"));
    // The two are the built-in filter and "Pictures". The group is counted separately, so it does
    // not add to this number.
    ASSERT_EQ(filters->filterCount(), 2);
    EXPECT_TRUE(dm->RecreateManager(CZRO_DesktopManager::RecreateFilters));
    // The manager is fetched again from the desktop. After recreating, `filters` may point to an
    // object that no longer exists and must not be used.
    EXPECT_EQ(dm->managers().filterManager()->filterCount(), 1);
    EXPECT_TRUE(dm->managers().filterManager()->hasDefaultFilter());
    EXPECT_EQ(dm->managers().filterManager()->groupCount(), 0);
    const int cabinets = dm->cabinetCount();
    // For these kinds success means that there was nothing to do. The cabinet count shows that
    // such a call does not fall through to recreating another manager.
    for (int kind : { 0, 3, 8 }) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(dm->RecreateManager(kind));
        EXPECT_EQ(dm->cabinetCount(), cabinets);
    }
}

TEST(DesktopManager, NewAndClearedDesktops_HoldExactlyTheAllFilter)
{
    auto dm = makeDesktop();
    CZRO_FilterManager *filters = dm->managers().filterManager();
    ASSERT_EQ(filters->filterCount(), 1);
    EXPECT_TRUE(filters->hasDefaultFilter());
    EXPECT_EQ(filters->groupCount(), 0);
    filters->AddFilter(QStringLiteral("Pictures"));
    filters->AddGroup(QStringLiteral("Media"));
    // Clearing empties the manager but keeps the object, so `filters` stays valid here, unlike
    // after RecreateManager. The built-in filter is put back as part of the clear.
    dm->ClearManagers(CZRO_DesktopManager::ClearFilters, nullptr);
    ASSERT_EQ(filters->filterCount(), 1);
    EXPECT_TRUE(filters->hasDefaultFilter());
    EXPECT_EQ(filters->groupCount(), 0);
}

TEST(DesktopManager, PartsNotRead_AreResetOrRecreated)
{
    auto dm = makeDesktop();
    // Filters: emptied, then the built-in filter "All".
    dm->ClearManagers(CZRO_DesktopManager::ClearFilters, nullptr);
    // The filters were just cleared, which already restores the built-in one. Resetting the stream
    // on top of that must still leave it there.
    dm->streams().ResetStream(streammask::Filters);
    EXPECT_TRUE(dm->managers().filterManager()->hasDefaultFilter());
    // Skins: the default skin.
    dm->ClearManagers(CZRO_DesktopManager::ClearSkins, nullptr);
    dm->streams().ResetStream(streammask::PanelSkins);
    EXPECT_EQ(dm->managers().skinManager()->children().size(), 1u);
    // Templates: a Template Manager made anew with its templates, and the
    // managers sorted by name again.
    CZRO_TemplateManager *before = dm->managers().templateManager();
    // The number is read before the reset, because the old manager is replaced and `before` must
    // not be used afterwards.
    const size_t templates = before->children().size();
    dm->streams().ResetStream(streammask::Templates);
    ASSERT_NE(dm->managers().templateManager(), nullptr);
    EXPECT_EQ(dm->managers().templateManager()->children().size(), templates);
    // The new manager has to be linked into the desktop as a child as well. It is added after the
    // others, which is why the order is checked next.
    EXPECT_EQ(dm->managers().templateManager()->parentObject(), dm.get());
    // Comparing each child with the one before it is enough to prove the whole order. The loop
    // starts at 1 so that index i - 1 exists.
    for (size_t i = 1; i < dm->children().size(); ++i)
        EXPECT_LE(dm->children()[i - 1]->CompareName(dm->children()[i]), 0) << i;
    // Cabinets: recreated with the default cabinet.
    dm->makeCabinets({ QStringLiteral("A"), QStringLiteral("B") });
    // Two named cabinets are made first, so a count of 1 can come only from recreating and not
    // from a reset that did nothing.
    dm->streams().ResetStream(streammask::Cabinets);
    EXPECT_EQ(dm->cabinetCount(), 1);
    // The stand-ins of the search and feed managers are told.
    const int search = dm->managers().searchManager()->resetCalls();
    // The counters are read first and compared as a difference, because creation or the earlier
    // steps may already have called the resets.
    const int feeds = dm->managers().rssManager()->resetCalls();
    dm->streams().ResetStream(streammask::SearchManager);
    dm->streams().ResetStream(streammask::ZozIvuravo);
    EXPECT_EQ(dm->managers().searchManager()->resetCalls(), search + 1);
    EXPECT_EQ(dm->managers().rssManager()->resetCalls(), feeds + 1);
    // The last two calls have no result to compare. They check that resetting these parts runs
    // through without an exception.
    dm->streams().ResetStream(streammask::ExportImport);
    dm->streams().ResetStream(streammask::PopupManager);
}

// A skin made without a source copies the Template Manager's skin template
// ("New Skin"), also after the templates were made again.
TEST(DesktopManagerSkins, ANewSkinWithoutASourceCopiesTheSkinTemplate)
{
    auto dm = makeDesktop();
    ASSERT_NE(dm->managers().skinManager(), nullptr);
    // The second pass makes the templates anew first. A Skin Manager that had kept a pointer to
    // the old template would then copy from an object that is gone.
    for (bool recreated : { false, true }) {
        SCOPED_TRACE(recreated);
        if (recreated) {
            ASSERT_TRUE(dm->RecreateManager(CZRO_DesktopManager::RecreateTemplates));
        }
        CZRO_Skin *made = dm->managers().skinManager()->NewSkin(INSERT_LAST, nullptr);
        ASSERT_NE(made, nullptr);
        // Only the beginning of the name is compared, because the second skin of the same desktop
        // may need a different ending. The copy must also lose the template mark of its source.
        EXPECT_TRUE(made->GetName().startsWith(pf::loadString(52167))) << made->GetName().toStdString();
        EXPECT_FALSE(made->IsTemplate());
    }
}

// The managers made again reach the user through the desktop's services,
// as the first ones did: a remade one asks the same prompts.
TEST(DesktopManagerRecreate, TheRemadeManagersKeepTheDesktopsServices)
{
    TestDesktopServices services;
    auto dm = makeDesktop(2, services);
    // The manager is looked up through the desktop at each call, since RecreateManager may have
    // replaced it. The default branch stands for the templates, the third kind in the loop.
    const auto servicesOf = [&](int kind) -> const DesktopServices * {
        switch (kind) {
        case CZRO_DesktopManager::RecreateFilters:
            return &dm->managers().filterManager()->services();
        case CZRO_DesktopManager::RecreateCabinets:
            return &dm->GetCabinetManager()->services();
        default:
            return &dm->managers().templateManager()->services();
        }
    };
    for (int kind : { int(CZRO_DesktopManager::RecreateFilters), int(CZRO_DesktopManager::RecreateCabinets),
             int(CZRO_DesktopManager::RecreateTemplates) }) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(dm->RecreateManager(kind));
        // The address must be that of the services given to makeDesktop. A manager remade with
        // other services would send its questions past the recorder.
        EXPECT_EQ(servicesOf(kind), &services);
    }
}

// Closing the Desktop Management window after bar settings that only a new
// build of the bars shows: the desktop is read again (the application saves
// it first); either way the save-if-changed step follows.
TEST(DesktopManagerWindowClosed, BarsBuiltWithOtherSettingsReloadTheDesktop)
{
    // The warnings are shared by the whole class and are held by reference. The old value is kept
    // and put back at the end, so later tests find it unchanged.
    CZRO_ToolbarManager::Warnings &warnings = CToolbarHooks::warnings();
    const bool ask = warnings.reload;
    warnings.reload = false;
    struct Row
    {
        bool barsChanged, otherRebar;
        int reloads;
    };
    // A reload takes both conditions: the bars were changed and their kind differs from the one
    // now shown. Either one alone must not reload.
    const Row rows[] = { { false, false, 0 }, { true, false, 0 }, { false, true, 0 }, { true, true, 1 } };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.barsChanged * 10 + r.otherRebar);
        auto dm = makeDesktop();
        int reloads = 0, saves = 0;
        HookedCommandUi hooks;
        hooks.on.reloadDesktop = [&] { ++reloads; };
        hooks.on.saveIfModified = [&] { ++saves; };
        // This object is declared after `hooks` and `dm`, so it is the first of the three to be
        // destroyed, while the other two still exist.
        KeepCommandHooks keep(dm->wiring());
        dm->wiring().setCommandHooks(hooks.hooks());
        CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
        ASSERT_NE(bars, nullptr);
        bars->m_bBarsChanged = r.barsChanged;
        // The wanted setting is derived from the bars as they are now, so the row means "differs"
        // or "same" whichever kind a new desktop starts with.
        bars->m_bUseReBar = r.otherRebar ? !bars->barSet().isRebarActive() : bars->barSet().isRebarActive();
        dm->FinishDesktopUpdate();
        EXPECT_EQ(reloads, r.reloads);
        // The saving step is expected once in each row, also after a reload. The hook merely
        // counts the call; whether there is anything to save is not decided here.
        EXPECT_EQ(saves, 1);
    }
    warnings.reload = ask;
}
