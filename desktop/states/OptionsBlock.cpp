/*
 * Moves the options between their owners and one flat array of ints, where the slot number alone
 * decides which owner a value belongs to. Capture reads the owners into the array, Apply writes it
 * back, and Reset changes only the array, so defaults reach the owners at the next Apply. Some
 * slots hold a stored value inverted or split into bits, and both directions must convert them the
 * same way. The default-browser word from Capture has to be handed to Apply, which registers only
 * the bits that differ from it.
 */
#include "desktop/states/OptionsBlock.h"

namespace {

using Value = IOptionsOwners::Value;
namespace os = optionslot;

const QString settingsSection = QStringLiteral("Settings");
const QString exportSection = QStringLiteral("Settings\\Export_Import");
const QString hideRecorderEntry = QStringLiteral("Hide Recorder Start Dialog");
const QString checkLanguageEntry = QStringLiteral("Check TB Language");
const QString ownPopupEntry = QStringLiteral("IE Own Popup Window");
// The export and import switches of slots 34..37 as the exchange reads them.
const std::array<QString, 4> exportEntries { QStringLiteral("Confirm Delete Template"),
    QStringLiteral("Export Wizard Mode"), QStringLiteral("Confirm Cancel Wizard"),
    QStringLiteral("Confirm Update Import Settings") };

// Entry i belongs to slot 69 + i. Capture and Apply both index this table, so its order must
// follow the slots.
constexpr std::array<Value, 4> desktopSwitches { Value::PromptInaccessible, Value::SelectNewCabinet,
    Value::SwitchNewDrawer, Value::SwitchNewSection };

bool isPlainSwitch(int slot)
{
    return (slot >= 0 && slot <= os::closePopupWindow) || slot == os::cleanupHistoryWarning
        || slot == os::disableFiltersWithBar || slot == os::enableFiltersWithBar
        || (slot >= os::movingHomeSection && slot <= os::invalidHistoryAction);
}

int on(bool b)
{
    return b ? 1 : 0;
}

} // namespace

// The spans point into static tables and stay valid after the call. Slot 64 gives single[4], which
// is type 7; slot 63 has a 0 as filler in that table and is answered from the two-type list
// instead. A slot outside 60..68 gives an empty span.
std::span<const int> archiveTypesOfSlot(int slot)
{
    // .zip, .cab, .arj, .lha with .lzh, .tar, .rar, .jar, .ear, .war.
    static constexpr int single[] = { 1, 2, 3, 0, 7, 6, 8, 9, 10 };
    static constexpr int lha[] = { 4, 5 };
    if (slot < os::archiveFirst || slot > os::archiveFirst + 8)
        return {};
    if (slot == 63)
        return lha;
    return { &single[slot - os::archiveFirst], 1 };
}

void CaptureOptionsBlock(IOptionsOwners &owners, OptionsBlock &b, pf::u32 *capturedBrowser)
{
    b.fill(0);
    for (int slot = 0; slot < os::count; ++slot)
        if (isPlainSwitch(slot) || slot == os::shortcutReassignment || slot == os::confirmHistoryReset)
            b[size_t(slot)] = owners.programSwitch(slot);
    for (int i = 0; i < 3; ++i)
        b[size_t(os::pageTabConfirmFirst + i)] = owners.pageTabConfirm(i);
    // Has to come before the two reads below, which would otherwise miss what the refresh brings
    // in.
    owners.refreshFeedSettings();
    b[os::feedConfirmFirst] = owners.feedConfirm(0);
    b[os::feedConfirmFirst + 1] = owners.feedConfirm(1);
    b[os::openFiles] = owners.value(Value::OpenFiles);
    b[os::hideRecorderDialog] = owners.profileInt(settingsSection, hideRecorderEntry, 0);
    b[os::checkToolbarLanguage] = owners.programSwitch(os::checkToolbarLanguage);
    b[os::shellFirst] = owners.shellSetting(1);
    // The slot holds the opposite of the stored setting: 0 becomes 1 and any other value becomes
    // 0. The unreadable mark -1 is kept apart, since inverting it would give 0 and Apply would
    // then write a setting nobody could read.
    const int pretty = owners.shellSetting(2);
    b[os::shellFirst + 1] = pretty == -1 ? -1 : on(pretty == 0);
    b[os::shellFirst + 2] = owners.shellSetting(3);
    b[os::shellFirst + 3] = owners.shellSetting(4);
    b[os::archiveWatching] = on(owners.archiveWatching());
    for (int slot = os::archiveFirst; slot < os::archiveFirst + 9; ++slot) {
        // Slot 63 is read from its first type alone, while Apply sets both of its types.
        const std::span<const int> types = archiveTypesOfSlot(slot);
        b[size_t(slot)] = on(!types.empty() && owners.archiveTypeShown(types.front()));
    }
    for (int i = 0; i < 4; ++i)
        b[size_t(os::desktopSwitchFirst + i)] = owners.value(desktopSwitches[size_t(i)]);
    // One slot per bit, in the order of folderSearchBits and not of bit value: a word of 18 (16 +
    // 2) sets slots 74 and 75.
    const pf::u32 order = pf::u32(owners.value(Value::FolderSearchOrder));
    for (int i = 0; i < 5; ++i)
        b[size_t(os::searchOrderFirst + i)] = on(order & folderSearchBits[size_t(i)]);
    b[os::ownPopupWindow] = owners.profileInt(settingsSection, ownPopupEntry, 1);
    b[os::scriptErrors] = on(!(owners.previewerSettings() & previewerScriptErrorsOff));
    b[os::externalLinksPopup] = owners.value(Value::ExternalLinksInPopup);
    // The word as read is kept as the baseline Apply compares with.
    const pf::u32 browser = owners.defaultBrowserState(defaultBrowserMask);
    if (capturedBrowser)
        *capturedBrowser = browser;
    for (int i = 0; i < 7; ++i)
        b[size_t(os::browserFirst + i)] = on(browser & defaultBrowserBits[size_t(i)]);
    b[os::addressBarMode] = owners.value(Value::AddressBarMode);
    // The second panel's switches follow the first's 13: panel 1, switch 0 is slot 89 + 13 = 102.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < os::panelSlots; ++i)
            b[size_t(os::firstPanel + p * os::panelSlots + i)] = owners.panelSwitch(p, i);
}

void ApplyOptionsBlock(IOptionsOwners &owners, const OptionsBlock &b, pf::u32 *capturedBrowser)
{
    // Slots 32 and 33 are left out here and written further down, after the feed confirmations.
    for (int slot = 0; slot <= os::closePopupWindow; ++slot)
        if (slot != os::shortcutReassignment && slot != os::confirmHistoryReset)
            owners.setProgramSwitch(slot, b[size_t(slot)]);
    // Slots 34..37 went to the program switches above and go to the profile here as well, where
    // the exchange reads them.
    for (int i = 0; i < 4; ++i)
        owners.setProfileInt(exportSection, exportEntries[size_t(i)], b[size_t(34 + i)]);
    for (int i = 0; i < 3; ++i)
        owners.setPageTabConfirm(i, b[size_t(os::pageTabConfirmFirst + i)]);
    owners.setProgramSwitch(os::cleanupHistoryWarning, b[os::cleanupHistoryWarning]);
    // The setter takes both values together, so a change in either one sends the pair, and no
    // change sends nothing.
    const int deleteHeadline = b[os::feedConfirmFirst], removeOld = b[os::feedConfirmFirst + 1];
    if (deleteHeadline != owners.feedConfirm(0) || removeOld != owners.feedConfirm(1))
        owners.setFeedConfirms(deleteHeadline, removeOld);
    owners.setProgramSwitch(os::shortcutReassignment, b[os::shortcutReassignment]);
    owners.setProgramSwitch(os::confirmHistoryReset, b[os::confirmHistoryReset]);
    owners.setValue(Value::OpenFiles, b[os::openFiles]);
    owners.setProgramSwitch(os::disableFiltersWithBar, b[os::disableFiltersWithBar]);
    owners.setProgramSwitch(os::enableFiltersWithBar, b[os::enableFiltersWithBar]);
    if (owners.profileInt(settingsSection, hideRecorderEntry, 0) != b[os::hideRecorderDialog])
        owners.setProfileInt(settingsSection, hideRecorderEntry, b[os::hideRecorderDialog]);
    for (int slot = os::movingHomeSection; slot <= os::invalidHistoryAction; ++slot)
        owners.setProgramSwitch(slot, b[size_t(slot)]);
    // The switch and its profile entry are written together, and only when the switch differs from
    // the block.
    if (owners.programSwitch(os::checkToolbarLanguage) != b[os::checkToolbarLanguage]) {
        owners.setProgramSwitch(os::checkToolbarLanguage, b[os::checkToolbarLanguage]);
        owners.setProfileInt(settingsSection, checkLanguageEntry, b[os::checkToolbarLanguage]);
    }
    // A setting that could not be read (-1) is not written back.
    if (b[os::shellFirst] != -1)
        owners.setShellSetting(1, b[os::shellFirst]);
    if (b[os::shellFirst + 1] != -1)
        owners.setShellSetting(2, on(b[os::shellFirst + 1] == 0));
    if (b[os::shellFirst + 2] != -1)
        owners.setShellSetting(3, b[os::shellFirst + 2]);
    if (b[os::shellFirst + 3] != -1)
        owners.setShellSetting(4, b[os::shellFirst + 3]);
    for (int i = 0; i < 4; ++i)
        owners.setValue(desktopSwitches[size_t(i)], b[size_t(os::desktopSwitchFirst + i)]);
    // The refresh follows the new value, and is skipped when the mode stays the same.
    if (owners.value(Value::AddressBarMode) != b[os::addressBarMode]) {
        owners.setValue(Value::AddressBarMode, b[os::addressBarMode]);
        owners.refreshAddressBarMode();
    }
    // Built from zero, so the word written holds just the five bits: slots 74 and 75 set give 16 |
    // 2 = 18.
    pf::u32 order = 0;
    for (int i = 0; i < 5; ++i)
        if (b[size_t(os::searchOrderFirst + i)])
            order |= folderSearchBits[size_t(i)];
    owners.setValue(Value::FolderSearchOrder, int(order));
    if (owners.profileInt(settingsSection, ownPopupEntry, 1) != b[os::ownPopupWindow])
        owners.setProfileInt(settingsSection, ownPopupEntry, b[os::ownPopupWindow]);
    // The slot means errors shown, the bit means errors hidden, hence the negation. The other bits
    // of the word are carried over, and the panel is redrawn only when this one flips.
    const pf::u32 preview = owners.previewerSettings();
    if (on(!(preview & previewerScriptErrorsOff)) != on(b[os::scriptErrors] != 0)) {
        owners.setPreviewerSettings(
            b[os::scriptErrors] ? preview & ~previewerScriptErrorsOff : preview | previewerScriptErrorsOff);
        owners.redrawFirstPanel();
    }
    owners.setValue(Value::ExternalLinksInPopup, b[os::externalLinksPopup]);
    pf::u32 browser = 0;
    for (int i = 0; i < 7; ++i)
        if (b[size_t(os::browserFirst + i)])
            browser |= defaultBrowserBits[size_t(i)];
    // Without a captured word the new one is compared with itself and nothing is registered.
    // Otherwise the XOR picks the changed bits: captured 0x03 and new 0x05 give 0x06.
    const pf::u32 captured = capturedBrowser ? *capturedBrowser : browser;
    if (browser != captured)
        owners.registerDefaultBrowser(browser, browser ^ captured);
    // The new word becomes the baseline, so applying the same block again registers nothing.
    if (capturedBrowser)
        *capturedBrowser = browser;
    // The captions are refreshed once the eleven caption switches are in place; the last two
    // switches are set after that.
    for (int p = 0; p < 2; ++p) {
        const int base = os::firstPanel + p * os::panelSlots;
        for (int i = 0; i < 11; ++i)
            owners.setPanelSwitch(p, i, b[size_t(base + i)]);
        owners.refreshPanelCaptions(p);
        owners.setPanelSwitch(p, 11, b[size_t(base + 11)]);
        owners.setPanelSwitch(p, 12, b[size_t(base + 12)]);
    }
    // The setter stands left of || so that it runs for each type even when changed is already
    // true; the other way round, the first change would stop the later writes.
    bool changed = false;
    for (int slot = os::archiveFirst; slot < os::archiveFirst + 9; ++slot)
        for (int type : archiveTypesOfSlot(slot))
            if (type)
                changed = owners.setArchiveTypeShown(type, b[size_t(slot)] != 0) || changed;
    changed = owners.setArchiveWatching(b[os::archiveWatching] != 0) || changed;
    // Refreshing and running waiting events happen once, after the archive settings are all
    // written, and not at all when none changed.
    if (changed) {
        owners.refreshShellFolders();
        owners.pumpMessages(200);
    }
}

void ResetOptionsBlock(OptionsBlock &b)
{
    // Saved before the fill overwrites it, and put back last.
    const pf::i32 keep = b[os::hideRecorderDialog];
    b.fill(1);
    // Slots 92 and 105 are the same switch, number 3, of the two panels. Slot 56 is inverted, so
    // its 0 makes Apply write 1 to shell setting 2.
    for (int slot : { 56, 58, 59, 71, 72, 92, 105 })
        b[size_t(slot)] = 0;
    for (int slot = os::archiveFirst; slot < os::archiveFirst + 9; ++slot)
        b[size_t(slot)] = 0;
    b[os::hideRecorderDialog] = keep;
}
