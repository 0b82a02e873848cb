// The options tree, its nodes and the options block: the ten nodes sorted
// under "* Desktop Settings", the two root records, the block's capture and
// apply against a table of owners, the page defaults, the password rule and
// the save choices, and a node's visit of the properties dialog (remembered
// tab, Apply only of changed pages, Undo).

#include "tests/support/GTestQt.h"

#include "tests/support/LeBytes.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/objects/ObjectTypes.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/OptionRules.h"
#include "desktop/states/OptionsBlock.h"
#include "desktop/states/OptionsTree.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "desktop/states/ZRO_GraphicsManager.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

#include <map>
#include <set>

namespace {

namespace os = optionslot;
using Value = IOptionsOwners::Value;

// Owners that keep every value and record what was written.
class FakeOwners : public IOptionsOwners
{
public:
    std::map<int, int> switches;
    std::array<int, 3> pageConfirms { 1, 1, 1 };
    std::array<int, 2> feeds { 1, 1 };
    int feedRefreshes = 0, feedHandOvers = 0;
    std::map<Value, int> values { { Value::OpenFiles, 1 }, { Value::PromptInaccessible, 1 },
        { Value::SelectNewCabinet, 1 }, { Value::SwitchNewDrawer, 0 }, { Value::SwitchNewSection, 0 },
        { Value::FolderSearchOrder, 0x1F }, { Value::ExternalLinksInPopup, 0 }, { Value::AddressBarMode, 1 },
        { Value::UserLinksInPopup, 0 }, { Value::ZoomPercent, 100 }, { Value::KeepPreviousZoom, 0 } };
    int addressRefreshes = 0;
    std::map<QString, int> profile;
    QStringList profileWrites;
    std::array<int, 5> shell { 0, 1, 0, 1, 0 };
    std::array<int, 5> shellWrites {};
    std::set<int> archiveTypes;
    bool watching = false;
    int shellRefreshes = 0, pumped = 0;
    pf::u32 previewer = 0;
    int firstPanelRedraws = 0;
    pf::u32 browser = 0;
    std::vector<std::pair<pf::u32, pf::u32>> registered;
    std::array<std::array<int, 13>, 2> panels {};
    std::array<int, 2> captionRefreshes {};

    int programSwitch(int slot) const override
    {
        const auto it = switches.find(slot);
        return it == switches.end() ? 1 : it->second;
    }
    void setProgramSwitch(int slot, int value) override { switches[slot] = value; }
    int pageTabConfirm(int i) const override { return pageConfirms[size_t(i)]; }
    void setPageTabConfirm(int i, int value) override { pageConfirms[size_t(i)] = value; }
    void refreshFeedSettings() override { ++feedRefreshes; }
    int feedConfirm(int i) const override { return feeds[size_t(i)]; }
    void setFeedConfirms(int a, int b) override
    {
        feeds = { a, b };
        ++feedHandOvers;
    }
    int value(Value which) const override { return values.at(which); }
    void setValue(Value which, int value) override { values[which] = value; }
    void refreshAddressBarMode() override { ++addressRefreshes; }
    int profileInt(const QString &section, const QString &entry, int fallback) const override
    {
        const auto it = profile.find(section + QLatin1Char('|') + entry);
        return it == profile.end() ? fallback : it->second;
    }
    void setProfileInt(const QString &section, const QString &entry, int value) override
    {
        profile[section + QLatin1Char('|') + entry] = value;
        profileWrites.append(entry);
    }
    int shellSetting(int n) const override { return shell[size_t(n)]; }
    void setShellSetting(int n, int value) override
    {
        shell[size_t(n)] = value;
        ++shellWrites[size_t(n)];
    }
    bool archiveTypeShown(int type) const override { return archiveTypes.count(type) != 0; }
    bool setArchiveTypeShown(int type, bool shown) override
    {
        if (shown == archiveTypeShown(type))
            return false;
        shown ? void(archiveTypes.insert(type)) : void(archiveTypes.erase(type));
        return true;
    }
    bool archiveWatching() const override { return watching; }
    bool setArchiveWatching(bool on) override
    {
        const bool changed = on != watching;
        watching = on;
        return changed;
    }
    void refreshShellFolders() override { ++shellRefreshes; }
    void pumpMessages(int n) override { pumped += n; }
    pf::u32 previewerSettings() const override { return previewer; }
    void setPreviewerSettings(pf::u32 word) override { previewer = word; }
    void redrawFirstPanel() override { ++firstPanelRedraws; }
    pf::u32 defaultBrowserState(pf::u32 mask) const override { return browser & mask; }
    void registerDefaultBrowser(pf::u32 word, pf::u32 changed) override
    {
        browser = word;
        registered.emplace_back(word, changed);
    }
    int panelSwitch(int panel, int i) const override { return panels[size_t(panel)][size_t(i)]; }
    void setPanelSwitch(int panel, int i, int value) override { panels[size_t(panel)][size_t(i)] = value; }
    void refreshPanelCaptions(int panel) override { ++captionRefreshes[size_t(panel)]; }

    bool historyOn = true;
    int historyLength = 50;
    std::array<pf::i32, 31> events {};
    int historyClears = 0, historyResets = 0;
    bool historyEnabled() const override { return historyOn; }
    void setHistoryEnabled(bool on) override { historyOn = on; }
    int historySize() const override { return historyLength; }
    void setHistorySize(int size) override { historyLength = size; }
    std::array<pf::i32, 31> historyEvents() const override { return events; }
    void setHistoryEvents(const std::array<pf::i32, 31> &e) override
    {
        events = e;
        ++historyClears;
    }
    void resetHistory() override { ++historyResets; }

    std::array<int, 2> startModes { 0, 0 };
    CGuid startup;
    int panelStartMode(int panel) const override { return startModes[size_t(panel)]; }
    void setPanelStartMode(int panel, int mode) override { startModes[size_t(panel)] = mode; }
    CGuid startupState() const override { return startup; }
    void setStartupState(const CGuid &state) override { startup = state; }
    std::vector<std::pair<QString, CGuid>> states() const override { return {}; }

    bool isProtected = false;
    QString password;
    int passwordWrites = 0;
    bool desktopProtected() const override { return isProtected; }
    void setDesktopPassword(const QString &p) override
    {
        password = p;
        isProtected = !p.isEmpty();
        ++passwordWrites;
    }

    int mode = 0, minutes = 10, autosaveWrites = 0;
    bool confirm = true;
    QString templates;
    QString homePage = QStringLiteral("about:blank"), searchPage = QStringLiteral("http://127.0.0.1/find");
    int autosaveMode() const override { return mode; }
    int autosaveMinutes() const override { return minutes; }
    void setAutosave(int m, int n) override
    {
        autosaveWrites += (m != mode || n != minutes) ? 1 : 0;
        mode = m;
        minutes = n;
    }
    bool confirmSaving() const override { return confirm; }
    void setConfirmSaving(bool c) override { confirm = c; }
    QString templatesPath() const override { return templates; }
    void setTemplatesPath(const QString &path) override { templates = path; }
    QString webPageAddress(bool search) const override { return search ? searchPage : homePage; }
    void setWebPageAddresses(const QString &home, const QString &search) override
    {
        homePage = home;
        searchPage = search;
    }

    ICleanupUi::Choice cleanup;
    int cleanupConfirm = 1;
    std::pair<ICleanupUi::Choice, int> cleanupSettings() const override
    {
        return { cleanup, cleanupConfirm };
    }
    void setCleanupSettings(const ICleanupUi::Choice &c, int confirm) override
    {
        cleanup = c;
        cleanupConfirm = confirm;
    }

    SplitterValues splitter;
    int splitterWrites = 0;
    SplitterValues splitterValues() const override { return splitter; }
    void setSplitterValues(const SplitterValues &v) override
    {
        splitter = v;
        ++splitterWrites;
    }
    DragDropValues drops;
    DragDropValues dragDropValues() const override { return drops; }
    void setDragDropValues(const DragDropValues &v) override { drops = v; }
    int queue = 0, queueWrites = 0;
    std::pair<int, int> limits { 30, 30 };
    int limitWrites = 0;
    int listViewQueueSize() const override { return queue; }
    void setListViewQueueSize(int size) override
    {
        queue = size;
        ++queueWrites;
    }
    std::pair<int, int> tabTextLimits() const override { return limits; }
    void setTabTextLimits(int drawer, int section) override
    {
        limits = { drawer, section };
        ++limitWrites;
    }
    PageTabValues pageTabs;
    int pageBarRefreshes = 0;
    PageTabValues pageTabValues() const override { return pageTabs; }
    void setPageTabValues(const PageTabValues &v) override { pageTabs = v; }
    void refreshPageBars() override { ++pageBarRefreshes; }
    PreviewValues preview;
    PreviewValues previewValues() const override { return preview; }
    void setPreviewValues(const PreviewValues &v) override { preview = v; }
    ViewerValues viewerSetup;
    std::vector<std::pair<bool, bool>> viewerWrites;
    ViewerValues viewerValues() const override { return viewerSetup; }
    void setViewerValues(const ViewerValues &v, bool extensions, bool order) override
    {
        viewerSetup = v;
        viewerWrites.emplace_back(extensions, order);
    }
};

QByteArray store(pf::Serializable &object)
{
    pf::MemFile f;
    pf::Archive ar(&f, pf::Archive::store);
    object.Serialize(ar);
    ar.Close();
    return f.Detach();
}

void load(pf::Serializable &object, const QByteArray &bytes)
{
    pf::MemFile f;
    f.Attach(bytes);
    pf::Archive ar(&f, pf::Archive::load);
    object.Serialize(ar);
}

} // namespace

// ---- the tree

TEST(OptionsTree, TheTenNodesStandSortedByNameWhateverTheirOrderOfMaking)
{
    FakeOwners owners;
    CZRO_DesktopSettings parent { vrtest::unpromptedServices() };
    CZRO_DesktopSettings settings { vrtest::unpromptedServices() };
    EXPECT_FALSE(settings.BuildOptionsTree(&parent, nullptr));
    EXPECT_FALSE(settings.BuildOptionsTree(nullptr, &owners));
    ASSERT_TRUE(settings.BuildOptionsTree(&parent, &owners));
    EXPECT_EQ(settings.parentObject(), &parent);
    QStringList names;
    QList<int> codes, images;
    for (CZRO_BaseObject *child : settings.children()) {
        names.append(child->GetName());
        codes.append(child->GetTypeCode());
        images.append(child->GetImageIndex(false));
        EXPECT_EQ(static_cast<COptionNode *>(child)->owners(), &owners);
    }
    EXPECT_EQ(names,
        QStringList({ "Advanced", "Drag&Drop", "History", "Internet", "Load&Save", "Options", "Password",
            "Splitter", "Startup", "Viewer" }));
    EXPECT_EQ(codes, QList<int>({ 41, 36, 38, 44, 40, 37, 45, 35, 42, 39 }));
    EXPECT_EQ(images, QList<int>({ 31, 26, 28, 34, 30, 27, 35, 25, 32, 29 }));
    EXPECT_EQ(settings.GetName(), QStringLiteral("* Desktop Settings"));
    EXPECT_EQ(settings.GetImageIndex(false), 9);
    // Built again, the tree holds ten nodes, not twenty.
    ASSERT_TRUE(settings.BuildOptionsTree(&parent, &owners));
    EXPECT_EQ(settings.children().size(), 10u);
}

TEST(OptionsTree, RootRecordsEndAtVersionZeroAndKeepTheirNamesFromTheTable)
{
    struct Row
    {
        const char *what;
        std::function<std::unique_ptr<CManagerObject>()> make;
        const char *name;
    };
    const Row rows[] = {
        { "desktop settings",
            [] { return std::make_unique<CZRO_DesktopSettings>(vrtest::unpromptedServices()); },
            "* Desktop Settings" },
        { "graphics manager",
            [] { return std::make_unique<CZRO_GraphicsManager>(vrtest::unpromptedServices()); },
            "Graphics Manager" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<CManagerObject> object = row.make();
        object->SetName(QStringLiteral("Renamed"), true);
        const QByteArray bytes = store(*object);
        // Version 1, then the base record as the base writes it.
        CZRO_BaseObject plain;
        plain.SetName(QStringLiteral("Renamed"), true);
        plain.setObjectGuid(object->objectGuid());
        EXPECT_EQ(bytes, vrtest::LeBytes().u8(1).raw(store(plain)).bytes());
        std::unique_ptr<CManagerObject> back = row.make();
        load(*back, bytes);
        EXPECT_EQ(back->GetName(), QString::fromLatin1(row.name));
        EXPECT_EQ(back->objectGuid(), object->objectGuid());
        // Version 0 is the whole record and changes nothing.
        std::unique_ptr<CManagerObject> zero = row.make();
        const CGuid guid = zero->objectGuid();
        load(*zero, vrtest::LeBytes().u8(0).bytes());
        EXPECT_EQ(zero->objectGuid(), guid);
        EXPECT_EQ(zero->GetName(), QString::fromLatin1(row.name));
    }
}

// The Graphics Manager is changed while a store holds unsaved changes, and
// its Apply has the desktop redraw only after the icon store changed.
TEST(OptionsTree, TheGraphicsManagerAnswersForTheStoresChanges)
{
    struct Row
    {
        const char *what;
        unsigned unsaved;
        bool modified, redrawn;
    };
    const Row rows[] = {
        { "nothing changed", 0, false, false },
        { "icons changed", CZRO_GraphicsManager::iconsChanged, true, true },
        { "bitmaps changed", CZRO_GraphicsManager::bitmapsChanged, true, false },
        { "both changed", CZRO_GraphicsManager::iconsChanged | CZRO_GraphicsManager::bitmapsChanged, true,
            true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        CZRO_GraphicsManager node { vrtest::unpromptedServices() };
        node.ClearModified(true);
        int redraws = 0;
        node.setUnsavedChanges([&row] { return row.unsaved; });
        node.setRedraw([&redraws] { ++redraws; });
        EXPECT_EQ(node.IsModified(false), row.modified);
        EXPECT_TRUE(node.SaveEditState(0));
        EXPECT_EQ(redraws, row.redrawn ? 1 : 0);
    }
}

// ---- the options block

TEST(OptionsBlockRules, CaptureReadsEachSlotGroupFromItsOwner)
{
    FakeOwners o;
    o.values[Value::FolderSearchOrder] = 1 | 2 | 8; // slots 73, 75, 77
    o.shell = { 0, 2, 0, 1, -1 }; // 58 cannot be read
    o.archiveTypes = { 1, 4, 10 };
    o.previewer = previewerScriptErrorsOff;
    o.browser = 0x10000000u | 0x04 | 0x20 | 0x40; // 0x40 is outside the mask
    o.panels[1][12] = 7;
    o.profile[QStringLiteral("Settings|Hide Recorder Start Dialog")] = 1;
    OptionsBlock b;
    pf::u32 captured = 0;
    CaptureOptionsBlock(o, b, &captured);
    EXPECT_EQ(captured, 0x10000024u);
    struct Row
    {
        int slot, value;
    };
    const Row rows[] = { { 73, 1 }, { 74, 0 }, { 75, 1 }, { 76, 0 }, { 77, 1 }, { 55, 2 },
        { 56, 1 } /* pretty path 0: capitals allowed */, { 57, 1 }, { 58, -1 }, { 60, 1 }, { 61, 0 },
        { 63, 1 }, { 68, 1 }, { 79, 0 }, { 81, 1 }, { 82, 0 }, { 83, 0 }, { 84, 1 }, { 85, 0 }, { 86, 0 },
        { 87, 1 }, { 49, 1 }, { 78, 1 }, { 114, 7 }, { 88, 1 }, { 71, 0 } };
    for (const Row &row : rows)
        EXPECT_EQ(b[size_t(row.slot)], row.value) << "slot " << row.slot;
    EXPECT_EQ(o.feedRefreshes, 1);
    o.shell[2] = -1;
    CaptureOptionsBlock(o, b, &captured);
    EXPECT_EQ(b[56], -1) << "an unreadable setting is not inverted";
}

TEST(OptionsBlockRules, ApplyWritesEachSlotGroupToItsOwner)
{
    FakeOwners o;
    OptionsBlock b;
    pf::u32 captured = 0;
    CaptureOptionsBlock(o, b, &captured);
    // Search order 2 and 5 only; LHA shown; capitals not allowed; script
    // errors hidden; HTML and the prompt registered.
    for (int s = 73; s <= 77; ++s)
        b[size_t(s)] = 0;
    b[74] = b[77] = 1;
    b[63] = 1;
    b[56] = 0;
    b[79] = 0;
    b[81] = b[82] = 1;
    b[2] = 0;
    b[104] = 0;
    ApplyOptionsBlock(o, b, &captured);
    EXPECT_EQ(o.values[Value::FolderSearchOrder], 16 | 8);
    EXPECT_EQ(o.archiveTypes, (std::set<int> { 4, 5 }));
    EXPECT_EQ(o.shellRefreshes, 1);
    EXPECT_EQ(o.pumped, 200);
    EXPECT_EQ(o.shell[2], 1) << "pretty path, inverted";
    EXPECT_EQ(o.previewer, previewerScriptErrorsOff);
    EXPECT_EQ(o.firstPanelRedraws, 1);
    ASSERT_EQ(o.registered.size(), 1u);
    EXPECT_EQ(o.registered[0], std::make_pair(0x10000001u, 0x10000001u));
    EXPECT_EQ(captured, 0x10000001u);
    EXPECT_EQ(o.switches[2], 0);
    EXPECT_EQ(o.panels[1][2], 0);
    EXPECT_EQ(o.captionRefreshes, (std::array<int, 2> { 1, 1 }));
    EXPECT_EQ(o.feedHandOvers, 0) << "unchanged feed switches are not handed on";
    // The export and import values go out every time; the toolbar language
    // check only when it changed.
    EXPECT_EQ(o.profileWrites.count(QStringLiteral("Confirm Delete Template")), 1);
    EXPECT_EQ(o.profileWrites.count(QStringLiteral("Check TB Language")), 0);
    o.profileWrites.clear();
    b[54] = 0;
    ApplyOptionsBlock(o, b, &captured);
    EXPECT_EQ(o.profileWrites.count(QStringLiteral("Confirm Update Import Settings")), 1);
    EXPECT_EQ(o.profileWrites.count(QStringLiteral("Check TB Language")), 1);
    EXPECT_EQ(o.registered.size(), 1u) << "unchanged browser slots register nothing";
    EXPECT_EQ(o.shellRefreshes, 1) << "no archive change, no refresh";
}

TEST(OptionsBlockRules, ASettingThatCouldNotBeReadIsNeverWrittenBack)
{
    for (int unreadable = 1; unreadable <= 4; ++unreadable) {
        SCOPED_TRACE(unreadable);
        FakeOwners o;
        o.shell[size_t(unreadable)] = -1;
        OptionsBlock b;
        pf::u32 captured = 0;
        CaptureOptionsBlock(o, b, &captured);
        ApplyOptionsBlock(o, b, &captured);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(o.shellWrites[size_t(n)], n == unreadable ? 0 : 1) << n;
        EXPECT_EQ(o.shell[size_t(unreadable)], -1);
    }
}

TEST(OptionsBlockRules, RestoreDefaultsKeepsTheRecorderSwitch)
{
    OptionsBlock b;
    b.fill(5);
    b[49] = 1;
    ResetOptionsBlock(b);
    EXPECT_EQ(b[49], 1);
    for (int slot : { 56, 58, 59, 60, 61, 63, 68, 71, 72, 92, 105 })
        EXPECT_EQ(b[size_t(slot)], 0) << slot;
    for (int slot : { 0, 21, 31, 55, 57, 69, 70, 73, 78, 87, 88, 101, 114 })
        EXPECT_EQ(b[size_t(slot)], 1) << slot;
    b[49] = 0;
    ResetOptionsBlock(b);
    EXPECT_EQ(b[49], 0);
}

TEST(OptionsBlockRules, EveryItemOfThePageHasItsTextsAndOneSlotOfTheBlock)
{
    std::map<int, int> radioSlots;
    for (const OptionsTreeItem &item : optionsTreeItems()) {
        EXPECT_GE(item.slot, 0);
        EXPECT_LT(item.slot, os::count);
        EXPECT_FALSE(pf::StringTable::text(item.labelId()).isEmpty()) << item.index;
        EXPECT_FALSE(pf::StringTable::text(item.descriptionId()).isEmpty()) << item.index;
        EXPECT_LT(item.group, int(optionsTreeGroups().size()));
        if (item.radioCount)
            ++radioSlots[item.slot];
    }
    // Radio groups: hidden files (3), address bar (2), opening files (4).
    EXPECT_EQ(radioSlots, (std::map<int, int> { { 46, 4 }, { 55, 3 }, { 88, 2 } }));
    for (const OptionsTreeGroup &group : optionsTreeGroups())
        EXPECT_FALSE(pf::StringTable::text(group.labelId).isEmpty());
}

// ---- rules shared with other dialogs

TEST(OptionRulesTest, ThePasswordEntryTellsTheFirstRuleItBreaks)
{
    struct Row
    {
        const char *password, *confirmation;
        int message; // 0: accepted
    };
    const Row rows[] = { { "secret", "secreT", IDS_PASSWORD_DIFFERS }, { "", "", IDS_PASSWORD_MISSING },
        { "secret", "", IDS_PASSWORD_DIFFERS }, { "abcd", "abcd", IDS_PASSWORD_LENGTH },
        { "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", IDS_PASSWORD_LENGTH }, { "abcde", "abcde", 0 },
        { "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", 0 }, { "äöüßé", "äöüßé", 0 } };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.password);
        RecordingPrompts prompts;
        const bool ok = ValidatePasswordEntry(
            prompts, nullptr, QString::fromUtf8(row.password), QString::fromUtf8(row.confirmation));
        EXPECT_EQ(ok, row.message == 0);
        EXPECT_EQ(prompts.textIds(), row.message ? QList<int> { row.message } : QList<int> {});
    }
}

TEST(OptionRulesTest, SaveChoicesMapBothWays)
{
    struct Row
    {
        int mode;
        bool confirm;
        int choice;
    };
    const Row rows[] = { { 0, true, 0 }, { 0, false, 1 }, { 1, true, 2 }, { 2, false, 3 }, { 7, true, 0 } };
    for (const Row &row : rows)
        EXPECT_EQ(GetSaveOption(row.mode, row.confirm), row.choice) << row.mode << row.confirm;
    const Row back[] = { { 0, true, 0 }, { 0, false, 1 }, { 1, false, 2 }, { 2, false, 3 } };
    for (const Row &row : back) {
        int mode = -1;
        bool confirm = true;
        SplitSaveOption(row.choice, &mode, &confirm);
        EXPECT_EQ(mode, row.mode) << row.choice;
        EXPECT_EQ(confirm, row.confirm) << row.choice;
    }
}

// ---- a node's visit of the dialog

namespace {

struct FakePages : IOptionPages
{
    struct Shared
    {
        int row = 0, tab = 0;
        int loads = 0, reads = 0, removes = 0;
        bool changed = false, refuse = false;
        std::vector<std::tuple<bool, bool, bool>> strips;
        std::vector<std::function<void()>> closers;
        std::vector<std::pair<int, int>> opened;
    };
    explicit FakePages(Shared *s)
        : s(s)
    {
    }
    bool insert(CCtrlTab2DDlg *) override { return true; }
    bool owns(const CCtrlTab2DDlgPage *page) const override { return page == ownPage(); }
    void load() override
    {
        ++s->loads;
        s->changed = false;
    }
    bool read() override
    {
        ++s->reads;
        return !s->refuse;
    }
    bool changed() const override { return s->changed; }
    void activeTab(CCtrlTab2DDlg *, int *row, int *tab) const override
    {
        *row = s->row;
        *tab = s->tab;
    }
    void openOnTab(CCtrlTab2DDlg *, int row, int tab) override
    {
        s->opened.emplace_back(row, tab);
        s->row = row;
        s->tab = tab;
    }
    void showStrips(CCtrlTab2DDlg *, bool tabStrip, bool rowStrip, bool show) override
    {
        s->strips.emplace_back(tabStrip, rowStrip, show);
    }
    void removeAll(CCtrlTab2DDlg *) override { ++s->removes; }
    void whenClosed(CCtrlTab2DDlg *, std::function<void()> gone) override
    {
        s->closers.push_back(std::move(gone));
    }
    static CCtrlTab2DDlgPage *ownPage() { return reinterpret_cast<CCtrlTab2DDlgPage *>(0x10); }
    Shared *s;
};

CCtrlTab2DDlg *fakeDialog(int n)
{
    return reinterpret_cast<CCtrlTab2DDlg *>(quintptr(0x1000 * n));
}

class OptionNodeVisit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        COptionNode::setPagesFactory([this](COptionNode *) { return std::make_unique<FakePages>(&shared); });
        node.setOwners(&owners);
    }
    void TearDown() override
    {
        // The dialogs close, so that the class forgets its tab for the next test.
        node.ReleasePropertyPages(nullptr, false);
        for (auto &gone : shared.closers)
            gone();
        COptionNode::setPagesFactory({});
    }
    FakeOwners owners;
    FakePages::Shared shared;
    CZRO_OptionsNode node { vrtest::unpromptedServices() };
};

} // namespace

TEST_F(OptionNodeVisit, ApplyWritesOnlyAfterAPageChangedAndUndoCapturesAgain)
{
    node.CreatePropertyPages(fakeDialog(1), nullptr);
    EXPECT_EQ(shared.loads, 1);
    EXPECT_EQ(node.block()[2], 1);
    // Nothing changed: Apply writes nothing.
    owners.switches[2] = 0;
    EXPECT_TRUE(node.SaveEditState(0));
    EXPECT_EQ(node.block()[2], 1) << "no new capture without a change";
    // The page reports a change: Apply writes the block, captures again and
    // reloads the page.
    EXPECT_FALSE(node.ApplyPage(nullptr));
    EXPECT_TRUE(node.ApplyPage(FakePages::ownPage()));
    shared.changed = true;
    node.block()[3] = 0;
    EXPECT_TRUE(node.SaveEditState(0));
    EXPECT_EQ(owners.switches[3], 0);
    EXPECT_EQ(shared.loads, 2);
    EXPECT_FALSE(node.changed());
    EXPECT_TRUE(node.IsModified(false));
    // Undo throws the page's values away.
    node.ApplyPage(FakePages::ownPage());
    node.block()[4] = 0;
    node.RestoreEditState(nullptr);
    EXPECT_EQ(node.block()[4], 1);
    EXPECT_FALSE(node.changed());
    // A page that refuses its values keeps the node changed.
    node.ApplyPage(FakePages::ownPage());
    shared.changed = true;
    shared.refuse = true;
    EXPECT_FALSE(node.SaveEditState(0));
    EXPECT_TRUE(node.changed());
    shared.refuse = false;
    node.ReleasePropertyPages(fakeDialog(1), false);
    EXPECT_EQ(shared.removes, 1);
}

TEST_F(OptionNodeVisit, TheTabLastShownComesBackWhileADialogStaysOpen)
{
    node.CreatePropertyPages(fakeDialog(1), nullptr);
    EXPECT_TRUE(shared.opened.empty()) << "the dialog already shows (0, 0)";
    shared.row = 0;
    shared.tab = 2;
    node.ReleasePropertyPages(fakeDialog(1), false);
    EXPECT_EQ(node.remembered().tab, 2);
    shared.row = shared.tab = 0;
    node.CreatePropertyPages(fakeDialog(1), nullptr);
    EXPECT_EQ(shared.opened.back(), std::make_pair(0, 2));
    node.ReleasePropertyPages(fakeDialog(1), false);
    // The last dialog closes: the first tab again.
    for (auto &gone : std::exchange(shared.closers, {}))
        gone();
    EXPECT_EQ(node.remembered().tab, 0);
    EXPECT_EQ(node.remembered().openDialogs, 0);
}

TEST_F(OptionNodeVisit, ASinglePageNodeHidesBothStripsWhileItsPageShows)
{
    node.CreatePropertyPages(fakeDialog(1), nullptr);
    shared.strips.clear();
    node.OnPageNotify(fakeDialog(1), FakePages::ownPage(), true);
    node.OnPageNotify(fakeDialog(1), reinterpret_cast<CCtrlTab2DDlgPage *>(0x20), true);
    node.OnPageNotify(fakeDialog(1), FakePages::ownPage(), false);
    using S = std::tuple<bool, bool, bool>;
    EXPECT_EQ(shared.strips, (std::vector<S> { S { true, true, false }, S { true, true, true } }));
}

// ---- the History node

namespace {

// The History node over the fake owners in a dialog; Apply as the dialog
// runs it.
// A node opened on fake pages over fake owners; apply edits its copies and
// applies them as the dialog does.
template <class Node> struct NodeVisit
{
    FakeOwners owners;
    TestDesktopServices services;
    FakePages::Shared shared;
    std::unique_ptr<Node> node;
    bool applied = false;
    explicit NodeVisit(const std::function<void(FakeOwners &)> &setUp = {})
    {
        if (setUp)
            setUp(owners);
        COptionNode::setPagesFactory([this](COptionNode *) { return std::make_unique<FakePages>(&shared); });
        node = std::make_unique<Node>(services);
        node->setOwners(&owners);
        node->CreatePropertyPages(fakeDialog(3), nullptr);
    }
    ~NodeVisit()
    {
        node->ReleasePropertyPages(nullptr, false);
        for (auto &gone : shared.closers)
            gone();
        COptionNode::setPagesFactory({});
    }
    template <class Edit> void apply(const Edit &edit)
    {
        edit(node->copies());
        node->ApplyPage(FakePages::ownPage());
        shared.changed = true;
        applied = node->SaveEditState(0);
    }
};

struct HistoryVisit : NodeVisit<CZRO_HistoryOptions>
{
    RecordingPrompts &prompts = services.recorder;
    HistoryVisit()
        : NodeVisit([](FakeOwners &o) {
            for (int i = 0; i < 31; ++i)
                o.events[size_t(i)] = i < 26 ? 1 : 0x10001;
        })
    {
    }
};

} // namespace

TEST(HistoryNode, ChangesThatResetARunningHistoryAskFirst)
{
    struct Row
    {
        const char *what;
        std::function<void(CZRO_HistoryOptions::Copies &)> edit;
        int answer; // 0: no question expected
        bool applied;
    };
    const Row rows[] = {
        { "turned off, Yes", [](auto &c) { c.on = 0; }, pf::ui::IDYES, true },
        { "turned off, No", [](auto &c) { c.on = 0; }, pf::ui::IDNO, false },
        { "an event off, Yes", [](auto &c) { c.events[11] = 0; }, pf::ui::IDYES, true },
        { "only the size: no question", [](auto &c) { c.size = 120; }, 0, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        HistoryVisit v;
        if (row.answer)
            v.prompts.answer(IDS_HISTORY_RESET_QUESTION, row.answer);
        const FakeOwners before = v.owners;
        v.apply(row.edit);
        EXPECT_EQ(
            v.prompts.textIds(), row.answer ? QList<int> { IDS_HISTORY_RESET_QUESTION } : QList<int> {});
        EXPECT_EQ(v.owners.historyResets, row.applied ? 1 : 0);
        if (!row.applied) {
            EXPECT_EQ(v.owners.historyOn, before.historyOn);
            EXPECT_EQ(v.owners.events, before.events);
            EXPECT_EQ(v.node->copies().on, 1) << "the page shows the stored settings again";
        }
    }
}

TEST(HistoryNode, TheSizeStaysWithinWhatTheHistoryTakesAndTheSwitchSilencesTheQuestion)
{
    for (auto [typed, kept] : { std::pair { 1, 10 }, { 9, 10 }, { 10, 10 }, { 250, 250 }, { 300, 250 } }) {
        HistoryVisit v;
        v.apply([typed = typed](auto &c) { c.size = typed; });
        EXPECT_EQ(v.owners.historyLength, kept) << typed;
    }
    HistoryVisit v;
    v.prompts.answer(IDS_HISTORY_RESET_QUESTION, pf::ui::IDYES, true);
    v.apply([](auto &c) { c.on = 0; });
    EXPECT_EQ(v.owners.programSwitch(optionslot::confirmHistoryReset), 0);
    v.prompts.clear();
    v.apply([](auto &c) { c.on = 1; });
    v.apply([](auto &c) { c.events[2] = 0; });
    EXPECT_TRUE(v.prompts.asked.isEmpty());
    EXPECT_EQ(v.owners.historyClears, 1) << "new event flags clear the history";
}

// ---- the Password node

TEST(PasswordNode, ANewPasswordIsCheckedAndAnUntouchedEntryKeepsTheStoredOne)
{
    struct Row
    {
        const char *what;
        bool wasProtected;
        bool protect;
        const char *password, *confirmation;
        bool applied;
        int message;
        bool nowProtected;
        int writes;
    };
    const Row rows[] = {
        { "protected, nothing typed: kept", true, true, "", "", true, 0, true, 0 },
        { "a new password", false, true, "secret", "secret", true, 0, true, 1 },
        { "four characters refused", false, true, "abcd", "abcd", false, IDS_PASSWORD_LENGTH, false, 0 },
        { "no password", false, true, "", "", false, IDS_PASSWORD_MISSING, false, 0 },
        { "switched off forgets it", true, false, "", "", true, 0, false, 1 },
        { "off and never on: nothing", false, false, "", "", true, 0, false, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        FakeOwners owners;
        owners.isProtected = row.wasProtected;
        TestDesktopServices services;
        FakePages::Shared shared;
        COptionNode::setPagesFactory(
            [&shared](COptionNode *) { return std::make_unique<FakePages>(&shared); });
        CZRO_PasswordOptions node(services);
        node.setOwners(&owners);
        node.CreatePropertyPages(fakeDialog(4), nullptr);
        EXPECT_TRUE(node.copies().password.isEmpty()) << "the stored password is never shown";
        node.copies()
            = { row.protect, QString::fromLatin1(row.password), QString::fromLatin1(row.confirmation) };
        node.ApplyPage(FakePages::ownPage());
        shared.changed = true;
        EXPECT_EQ(node.SaveEditState(0), row.applied);
        EXPECT_EQ(services.recorder.textIds(), row.message ? QList<int> { row.message } : QList<int> {});
        EXPECT_EQ(owners.isProtected, row.nowProtected);
        EXPECT_EQ(owners.passwordWrites, row.writes);
        EXPECT_EQ(node.changed(), !row.applied) << "a refused entry keeps the node changed";
        shared.refuse = false;
        node.RestoreEditState(nullptr);
        node.ReleasePropertyPages(nullptr, false);
        for (auto &gone : shared.closers)
            gone();
        COptionNode::setPagesFactory({});
    }
}

// ---- the Load&Save node

TEST(LoadSaveNode, TheFourChoicesReachTheAutosaveAndTheQuestion)
{
    struct Row
    {
        int choice, minutes;
        int mode, keptMinutes;
        bool confirm;
    };
    const Row rows[] = { { 0, 10, 0, 10, true }, { 1, 10, 0, 10, false }, { 2, 10, 1, 10, false },
        { 3, 0, 2, 1, false }, { 3, 900, 2, 600, false } };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.choice);
        FakeOwners owners;
        TestDesktopServices services;
        FakePages::Shared shared;
        COptionNode::setPagesFactory(
            [&shared](COptionNode *) { return std::make_unique<FakePages>(&shared); });
        CZRO_LoadSaveOptions node(services);
        node.setOwners(&owners);
        node.CreatePropertyPages(fakeDialog(5), nullptr);
        EXPECT_EQ(node.copies().saveOption, 0);
        node.copies().saveOption = row.choice;
        node.copies().minutes = row.minutes;
        node.copies().templatesPath = QStringLiteral("/home/u/Templates");
        node.ApplyPage(FakePages::ownPage());
        shared.changed = true;
        EXPECT_TRUE(node.SaveEditState(0));
        EXPECT_EQ(owners.mode, row.mode);
        EXPECT_EQ(owners.minutes, row.keptMinutes);
        EXPECT_EQ(owners.confirm, row.confirm);
        EXPECT_EQ(owners.templates, QStringLiteral("/home/u/Templates")) << "the path keeps its slashes";
        node.ReleasePropertyPages(nullptr, false);
        for (auto &gone : shared.closers)
            gone();
        COptionNode::setPagesFactory({});
    }
}

// ---- the Internet node

TEST(InternetNode, OnlyTheChangedBrowserBoxesRegisterAndTheCleanupSettingsGoBack)
{
    FakeOwners owners;
    owners.browser = 0x10000000u | 0x04 | 0x10; // 0x10 has no box and is never touched
    TestDesktopServices services;
    FakePages::Shared shared;
    COptionNode::setPagesFactory([&shared](COptionNode *) { return std::make_unique<FakePages>(&shared); });
    CZRO_InternetOptions node(services);
    node.setOwners(&owners);
    node.CreatePropertyPages(fakeDialog(6), nullptr);
    EXPECT_EQ(node.copies().browser, (std::array<bool, 6> { true, false, false, true, false, false }));
    // The HTML box alone.
    node.copies().browser[1] = true;
    node.copies().cleanup.cookies = 1;
    node.copies().confirm = 0;
    node.ApplyPage(FakePages::ownPage());
    shared.changed = true;
    ASSERT_TRUE(node.SaveEditState(0));
    ASSERT_EQ(owners.registered.size(), 1u);
    EXPECT_EQ(owners.registered[0].second, 0x01u);
    EXPECT_EQ(owners.cleanup.cookies, 1);
    EXPECT_EQ(owners.cleanupConfirm, 0);
    // Nothing changed: nothing registered.
    node.ApplyPage(FakePages::ownPage());
    shared.changed = true;
    node.SaveEditState(0);
    EXPECT_EQ(owners.registered.size(), 1u);
    node.ReleasePropertyPages(nullptr, false);
    for (auto &gone : shared.closers)
        gone();
    COptionNode::setPagesFactory({});
}

// ---- the Splitter, Drag&Drop and Advanced nodes and the page-tab pages

TEST(SplitterNode, OnlyValuesWithinTheirRangesReachTheSampleAndTheDesktop)
{
    struct Row
    {
        const char *what;
        std::function<void(SplitterValues &)> edit;
        std::function<bool(const SplitterValues &)> kept;
    };
    const Row rows[] = {
        { "bar width 4 is not taken", [](auto &v) { v.barWidth = 4; },
            [](auto &v) { return v.barWidth == 7; } },
        { "bar width 5 is", [](auto &v) { v.barWidth = 5; }, [](auto &v) { return v.barWidth == 5; } },
        { "caption height 16 is not", [](auto &v) { v.fixedCaptionHeight = 16; },
            [](auto &v) { return v.fixedCaptionHeight == 17; } },
        { "caption height 100 is", [](auto &v) { v.fixedCaptionHeight = 100; },
            [](auto &v) { return v.fixedCaptionHeight == 100; } },
        { "position 101 is not", [](auto &v) { v.percentX = 101; },
            [](auto &v) { return v.percentX == 50; } },
        { "position 100 is", [](auto &v) { v.percentY = 100; }, [](auto &v) { return v.percentY == 100; } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Into the sample from the desktop...
        SplitterValues desktop;
        row.edit(desktop);
        SplitterValues sample;
        CZRO_SplitterOptions::copyInto(sample, desktop, true);
        EXPECT_TRUE(row.kept(sample));
        // ...and back.
        SplitterValues back;
        SplitterValues edited = back;
        row.edit(edited);
        CZRO_SplitterOptions::copyInto(back, edited, true);
        EXPECT_TRUE(row.kept(back));
    }
}

TEST(SplitterNode, ApplyLeavesTheCaptionHeightAndTheSampleKeepsWhatWasApplied)
{
    NodeVisit<CZRO_SplitterOptions> v([](FakeOwners &o) { o.splitter.fixedCaptionHeight = 30; });
    EXPECT_EQ(v.node->copies().fixedCaptionHeight, 30);
    pf::ui::LogFont font;
    font.height = -15;
    v.apply([&font](SplitterValues &c) {
        c.barWidth = 9;
        c.margin = 0;
        c.border = 1;
        c.captionIcons = 1;
        c.fixedCaptionHeight = 50;
        c.captionFont = font;
    });
    ASSERT_TRUE(v.applied);
    EXPECT_EQ(v.owners.splitterWrites, 1);
    EXPECT_EQ(v.owners.splitter.barWidth, 9);
    EXPECT_EQ(v.owners.splitter.margin, 0);
    EXPECT_EQ(v.owners.splitter.border, 1);
    EXPECT_EQ(v.owners.splitter.captionIcons, 1);
    EXPECT_EQ(v.owners.splitter.captionFont, font);
    EXPECT_EQ(v.owners.splitter.fixedCaptionHeight, 30) << "the caption height is not copied back";
    // The desktop changes behind the dialog: the sample is not taken again.
    v.owners.splitter.barWidth = 12;
    v.apply([](SplitterValues &) {});
    EXPECT_EQ(v.node->copies().barWidth, 9);
    EXPECT_EQ(v.owners.splitterWrites, 2);
}

TEST(DragDropNode, TheThreeBoxesAreTheExpandBitsAndOthersAreCleared)
{
    struct Row
    {
        int stored;
        std::array<int, 3> boxes; // button, icon, label
        int applied;
    };
    const Row rows[] = {
        { 0x12, { 1, 1, 0 }, 0x12 },
        { 0x04 | 0x100, { 0, 0, 1 }, 0x04 },
        { 0x16, { 1, 1, 1 }, 0x16 },
        { 0, { 0, 0, 0 }, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored);
        NodeVisit<CZRO_DragDropOptions> v([&row](FakeOwners &o) { o.drops = { 700, 900, row.stored, 0 }; });
        const auto &c = v.node->copies();
        EXPECT_EQ((std::array<int, 3> { c.onButton, c.onIcon, c.onLabel }), row.boxes);
        EXPECT_EQ(c.tabDelay, 700);
        EXPECT_EQ(c.treeDelay, 900);
        EXPECT_EQ(c.dropPosition, 0);
        v.apply([](CZRO_DragDropOptions::Copies &) {});
        EXPECT_EQ(v.owners.drops, (DragDropValues { 700, 900, row.applied, 0 }));
    }
    NodeVisit<CZRO_DragDropOptions> v;
    v.apply([](CZRO_DragDropOptions::Copies &c) {
        c.tabDelay = 5;
        c.treeDelay = 20000;
        c.dropPosition = 1;
    });
    EXPECT_EQ(v.owners.drops, (DragDropValues { 10, 10000, 0x12, 1 }));
}

TEST(AdvancedNode, TheQueueAndTheTabLimitsKeepTheirRanges)
{
    struct Row
    {
        int queue, drawer, section;
        int queueAfter, queueWrites;
        std::pair<int, int> limits;
        int limitWrites;
    };
    const Row rows[] = {
        { 0, 30, 30, 0, 0, { 30, 30 }, 0 },
        { 101, 30, 30, 100, 1, { 30, 30 }, 0 },
        { 14, 5, 40, 14, 1, { 30, 40 }, 1 },
        { 0, 256, 255, 0, 0, { 30, 255 }, 1 },
        { 0, 6, 6, 0, 0, { 6, 6 }, 1 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.queue << " " << row.drawer << " " << row.section);
        NodeVisit<CZRO_AdvancedOptions> v;
        EXPECT_EQ(v.node->copies().drawerLimit, 30);
        v.apply([&row](CZRO_AdvancedOptions::Copies &c) { c = { row.queue, row.drawer, row.section }; });
        EXPECT_EQ(v.owners.queue, row.queueAfter);
        EXPECT_EQ(v.owners.queueWrites, row.queueWrites);
        EXPECT_EQ(v.owners.limits, row.limits);
        EXPECT_EQ(v.owners.limitWrites, row.limitWrites);
    }
}

TEST(InternetNode, APageTabChangeRefreshesBothBarsOnceAndTheLimitsAreClamped)
{
    struct Row
    {
        const char *what;
        std::function<void(PageTabValues &)> edit;
        int refreshes;
        int tabs, length;
    };
    const Row rows[] = {
        { "nothing changed", [](auto &) {}, 0, 10, 16 },
        { "only a new-tab event", [](auto &p) { p.newTabs[6] = 0; }, 1, 10, 16 },
        { "a mouse action", [](auto &p) { p.mouse[2] = 4; }, 1, 10, 16 },
        { "one tab", [](auto &p) { p.settings[7] = 1; }, 1, 2, 16 },
        { "a hundred tabs", [](auto &p) { p.settings[7] = 100; }, 1, 64, 16 },
        { "text of 3", [](auto &p) { p.settings[8] = 3; }, 1, 10, 6 },
        { "text of 300", [](auto &p) { p.settings[8] = 300; }, 1, 10, 255 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        NodeVisit<CZRO_InternetOptions> v([](FakeOwners &o) {
            o.pageTabs.settings = { 0, 0, 1, 1, 1, 0, 0, 10, 16 };
            o.pageTabs.newTabs.fill(1);
        });
        EXPECT_EQ(v.node->copies().pageTabs, v.owners.pageTabs);
        v.apply([&row](CZRO_InternetOptions::Copies &c) { row.edit(c.pageTabs); });
        EXPECT_EQ(v.owners.pageBarRefreshes, row.refreshes);
        EXPECT_EQ(v.owners.pageTabs.settings[7], row.tabs);
        EXPECT_EQ(v.owners.pageTabs.settings[8], row.length);
    }
}

TEST(InternetNode, ThePopupAndZoomPagesReachTheirOwners)
{
    struct Row
    {
        const char *what;
        std::function<void(CZRO_InternetOptions::Copies &)> edit;
        pf::u32 previewer;
        int redraws;
        QStringList profileWrites;
        int zoom;
        const char *searchPage = "http://127.0.0.1/find";
    };
    const Row rows[] = {
        { "nothing changed", [](auto &) {}, 0x03, 0, {}, 100 },
        { "script errors shown", [](auto &c) { c.scriptErrors = 1; }, 0x01, 1, {}, 100 },
        { "a new pop-up shows the home page", [](auto &c) { c.popupContent = 1; }, 0x03, 0,
            { QStringLiteral("PopupWindowContent") }, 100 },
        { "zoom 5", [](auto &c) { c.zoomPercent = 5; }, 0x03, 0, {}, 10 },
        { "zoom 2000", [](auto &c) { c.zoomPercent = 2000; }, 0x03, 0, {}, 1000 },
        { "another search page", [](auto &c) { c.searchPage = QStringLiteral(" http://127.0.0.1/other "); },
            0x03, 0, {}, 100, "http://127.0.0.1/other" },
        { "no search page", [](auto &c) { c.searchPage.clear(); }, 0x03, 0, {}, 100, "about:blank" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        NodeVisit<CZRO_InternetOptions> v([](FakeOwners &o) { o.previewer = 0x03; });
        EXPECT_EQ(v.node->copies().scriptErrors, 0) << "bit 0x02 hides them";
        EXPECT_EQ(v.node->copies().popupContent, 0);
        EXPECT_EQ(v.node->copies().searchPage, QStringLiteral("http://127.0.0.1/find"))
            << "the page shows it";
        v.apply([&row](CZRO_InternetOptions::Copies &c) {
            c.externalInPopup = 1;
            row.edit(c);
        });
        EXPECT_EQ(v.owners.previewer, row.previewer);
        EXPECT_EQ(v.owners.firstPanelRedraws, row.redraws);
        EXPECT_EQ(v.owners.profileWrites, row.profileWrites);
        EXPECT_EQ(v.owners.values.at(Value::ZoomPercent), row.zoom);
        EXPECT_EQ(v.owners.values.at(Value::ExternalLinksInPopup), 1);
        EXPECT_EQ(v.owners.searchPage, QString::fromLatin1(row.searchPage));
        EXPECT_EQ(v.owners.homePage, QStringLiteral("about:blank"));
    }
}

TEST(ViewerNode, ThePreviewSettingsGoBackAndTheFirstPanelShowsThemOnce)
{
    NodeVisit<CZRO_ViewerOptions> v([](FakeOwners &o) { o.preview.delay = 400; });
    EXPECT_EQ(v.node->copies().delay, 400);
    v.apply([](PreviewValues &) {});
    EXPECT_EQ(v.owners.firstPanelRedraws, 0) << "nothing changed";
    v.apply([](PreviewValues &c) {
        c.delay = 20000;
        c.asBrowser = 2;
    });
    EXPECT_EQ(v.owners.preview.delay, 10000);
    EXPECT_EQ(v.owners.preview.asBrowser, 2);
    EXPECT_EQ(v.owners.firstPanelRedraws, 1);
}

TEST(OptionRulesTest, AnExtensionIsTrimmedAndRefusedWithAPathOrWildcardCharacter)
{
    struct Row
    {
        const char *typed;
        const char *taken;
        bool refused;
    };
    const Row rows[] = { { " txt ", "txt", false }, { "md", "md", false }, { ".htm", "", true },
        { "a/b", "", true }, { "a\\b", "", true }, { "x:y", "", true }, { "q?", "", true }, { "*", "", true },
        { "a|b", "", true }, { "<a>", "", true }, { "\"a\"", "", true } };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        bool refused = !row.refused;
        EXPECT_EQ(AcceptedExtension(QString::fromUtf8(row.typed), &refused), QString::fromUtf8(row.taken));
        EXPECT_EQ(refused, row.refused);
    }
}

TEST(ViewerNode, OnlyWhatChangedGoesToThePreviewerAndTheWebViewerStaysInUse)
{
    const auto setUp = [](FakeOwners &o) {
        o.viewerSetup.viewers = { { 1, QStringLiteral("Web"), {}, { QStringLiteral("htm") } },
            { 4, QStringLiteral("Documents"), {}, {} },
            { 64, QStringLiteral("Images"), {}, { QStringLiteral("png") } } };
        o.viewerSetup.order = { 1, 64 };
    };
    struct Row
    {
        const char *what;
        std::function<void(ViewerValues &)> edit;
        std::vector<std::pair<bool, bool>> writes;
        std::vector<int> order;
    };
    const Row rows[] = {
        { "nothing", [](auto &) {}, {}, { 1, 64 } },
        { "an extension", [](auto &v) { v.viewers[1].extensions << QStringLiteral("odt"); },
            { { true, false } }, { 1, 64 } },
        { "the order",
            [](auto &v) {
                v.order = { 64, 4, 1 };
            },
            { { false, true } }, { 64, 4, 1 } },
        { "the web viewer taken out: it comes back", [](auto &v) { v.order = { 64 }; }, {}, { 1, 64 } },
        { "shortcuts as text", [](auto &v) { v.urlAsText = 1; }, { { false, true } }, { 1, 64 } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        NodeVisit<CZRO_ViewerOptions> v(setUp);
        row.edit(v.node->viewers());
        v.apply([](PreviewValues &) {});
        EXPECT_EQ(v.owners.viewerWrites, row.writes);
        EXPECT_EQ(v.owners.viewerSetup.order, row.order);
        EXPECT_EQ(v.owners.firstPanelRedraws, row.writes.empty() ? 0 : 1);
    }
}
