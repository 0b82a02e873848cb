#pragma once
// The options block: the 115 ints of the Options node's one page, each
// slot a program-wide switch or a value of another owner (the Desktop
// Manager, the page options, the shell engine, the first panel's previewer,
// the default-browser registration, the two panels, the profile). Capture
// fills the block from the owners; Apply writes it back in the owners'
// order of dependence. The owners are reached through IOptionsOwners, which
// the Desktop Manager implements, so the block runs on a fake as on the
// real desktop.
//
// Threading: the main thread only.

#include "desktop/states/InternetCleanup.h"
#include "desktop/text/Guid.h"
#include "platform/core/Types.h"
#include "platform/ui/menu/LogFont.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace optionslot {
constexpr int count = 115;
// 0..31 and 34..39: switches (confirmations, creation dialogs, aliases).
constexpr int deleteFilter = 0;
constexpr int deleteFilterGroup = 1;
constexpr int deleteSection = 2;
constexpr int deleteDrawer = 3;
constexpr int deleteCabinet = 4;
constexpr int deleteSkin = 5;
constexpr int deleteState = 6;
constexpr int deleteOptionSet = 7;
constexpr int undoInDesktopManager = 8;
constexpr int deleteToolbar = 9;
constexpr int resetToolbar = 10;
constexpr int resetAllToolbars = 11;
constexpr int hotImages = 12;
constexpr int toolbarStyle = 13;
constexpr int imageSize = 14;
constexpr int deleteUserCommand = 15;
constexpr int clearHistory = 16;
constexpr int reloadDesktop = 17;
constexpr int resetBasicCommands = 18;
constexpr int resetAllShortcuts = 19;
constexpr int resetRecentCommands = 20;
constexpr int userCommandSyntax = 21;
constexpr int addUserCommandDialog = 22;
constexpr int addSectionDialog = 23;
constexpr int closeSectionView = 24;
constexpr int closeDrawerSectionViews = 25;
constexpr int closeAllSectionViews = 26;
constexpr int closeSelectedSectionViews = 27;
constexpr int removeMediaAlias = 28;
constexpr int removeUserAlias = 29;
constexpr int convertPathToAlias = 30;
constexpr int shortcutReassignment = 32;
constexpr int confirmHistoryReset = 33;
constexpr int deleteExportTemplate = 34;
constexpr int syncExportTemplate = 35;
constexpr int cancelExportWizard = 36;
constexpr int syncImportSettings = 37;
constexpr int removePopupEntry = 38;
constexpr int closePopupWindow = 39;
constexpr int pageTabConfirmFirst = 40; // 40..42
constexpr int cleanupHistoryWarning = 43;
constexpr int feedConfirmFirst = 44; // 44, 45
constexpr int openFiles = 46;
constexpr int disableFiltersWithBar = 47;
constexpr int enableFiltersWithBar = 48;
constexpr int hideRecorderDialog = 49;
constexpr int movingHomeSection = 50;
constexpr int filterBarNotShown = 51;
constexpr int filtersNotActivated = 52;
constexpr int invalidHistoryAction = 53;
constexpr int checkToolbarLanguage = 54;
constexpr int shellFirst = 55; // 55..58: shell settings 1..4 (56 inverted)
constexpr int archiveWatching = 59;
constexpr int archiveFirst = 60; // 60..68
constexpr int desktopSwitchFirst = 69; // 69..72
constexpr int searchOrderFirst = 73; // 73..77
constexpr int ownPopupWindow = 78;
constexpr int scriptErrors = 79;
constexpr int externalLinksPopup = 80;
constexpr int browserFirst = 81; // 81..87
constexpr int addressBarMode = 88;
constexpr int firstPanel = 89; // 89..101, then 102..114 for the second
constexpr int panelSlots = 13;
} // namespace optionslot

using OptionsBlock = std::array<pf::i32, optionslot::count>;

// The bits of the default-browser word that slots 81..87 carry, in order.
inline constexpr std::array<pf::u32, 7> defaultBrowserBits { 0x10000000u, 0x01, 0x02, 0x04, 0x08, 0x10,
    0x20 };
inline constexpr pf::u32 defaultBrowserMask = 0x1000003Fu;
// The search-order word's bits of slots 73..77.
inline constexpr std::array<pf::u32, 5> folderSearchBits { 1, 16, 2, 4, 8 };
// The previewer settings word's bit that hides script errors.
inline constexpr pf::u32 previewerScriptErrorsOff = 0x02;

// The desktop splitter's settings the Splitter node moves.
struct SplitterValues
{
    int barWidth = 7;
    int margin = 2;
    int border = 2; // 0 none, 1 lowered, 2 raised
    int captionIcons = 0;
    int captionHeightFromFont = 1;
    int fixedCaptionHeight = 17;
    // The positions the bars return to on a double click, in percent.
    int percentX = 50;
    int percentY = 50;
    std::optional<pf::ui::LogFont> captionFont; // none: the stock font
    bool operator==(const SplitterValues &) const = default;
};

// The Drag&Drop node's values: the mouse-over times before a drawer or
// section tab is selected and before a tree item expands, the expand flags
// (16 on the expand button, 2 on the folder icon, 4 on its label) and where
// a dropped section goes (0 first, 1 last).
struct DragDropValues
{
    static constexpr int onButton = 0x10, onIcon = 0x02, onLabel = 0x04;
    int tabDelay = 500;
    int treeDelay = 500;
    int expandFlags = onButton | onIcon;
    int dropPosition = 1;
    bool operator==(const DragDropValues &) const = default;
};

// The page-tab settings of the page options, in the pages' order.
struct PageTabValues
{
    // Next to the current tab, switch to a new tab, state icons, site icons,
    // kept on another folder, closed when hidden by hand, closed when hidden
    // with the filter bar, most tabs, longest text.
    std::array<int, 9> settings {};
    // A new tab for: a typed address, a link command, an outside shortcut,
    // an automatic pop-up, the pop-up command, "Create new Web Popup
    // window", a web search, a history link.
    std::array<int, 8> newTabs {};
    // The actions of a double click, Ctrl + left click, a middle click and
    // Ctrl + right click.
    std::array<int, 4> mouse {};
    bool operator==(const PageTabValues &) const = default;
};

// How a panel's preview window follows the file list: shown at once on
// selection, after the delay, only while the preview window is selected,
// typed addresses shown (0 never, 1 when selected, 2 also when no browser
// is open in the list), cleared on deselection (0 always, 1 never, 2 unless
// it shows a web site), the file kept open while the window is hidden.
struct PreviewValues
{
    int automatic = 1;
    int delay = 1000;
    int onlySelected = 0;
    int asBrowser = 1;
    int clearMode = 2;
    int keepOpen = 1;
    bool operator==(const PreviewValues &) const = default;
};

// The first panel's previewer as the Viewer node's pages see it: its
// available viewers in id order (1, 2, 4 ... 64) with their names, their
// standard file types and the extensions registered with each (without
// the leading dot), the ids in use in the order they are tried, and
// whether Internet shortcuts show as text.
struct ViewerEntry
{
    int id = 0;
    QString name;
    QString fileTypes;
    QStringList extensions;
    bool operator==(const ViewerEntry &) const = default;
};
struct ViewerValues
{
    std::vector<ViewerEntry> viewers;
    std::vector<int> order;
    int urlAsText = 0;
    bool operator==(const ViewerValues &) const = default;
    const ViewerEntry *viewer(int id) const
    {
        for (const ViewerEntry &v : viewers)
            if (v.id == id)
                return &v;
        return nullptr;
    }
};
// The viewer that always stays in use.
inline constexpr int webPageViewer = 1;

class IOptionsOwners
{
public:
    enum class Value {
        OpenFiles, // slot 46
        PromptInaccessible, // 69..72
        SelectNewCabinet,
        SwitchNewDrawer,
        SwitchNewSection,
        FolderSearchOrder, // the word of 73..77
        ExternalLinksInPopup, // 80
        AddressBarMode, // 88
        UserLinksInPopup, // web links of user commands in a new pop-up window
        ZoomPercent, // the web pages' default zoom
        KeepPreviousZoom, // new pages take the zoom of the last one
    };

    virtual ~IOptionsOwners() = default;
    // A program-wide switch by its slot.
    virtual int programSwitch(int slot) const = 0;
    virtual void setProgramSwitch(int slot, int value) = 0;
    // The page options' three confirmations (slots 40..42 as 0..2).
    virtual int pageTabConfirm(int i) const = 0;
    virtual void setPageTabConfirm(int i, int value) = 0;
    // The feeds' two confirmations: brought up to date from the links
    // library before they are read; both stored and handed on together.
    virtual void refreshFeedSettings() = 0;
    virtual int feedConfirm(int i) const = 0;
    virtual void setFeedConfirms(int deleteHeadline, int removeOld) = 0;
    virtual int value(Value which) const = 0;
    virtual void setValue(Value which, int value) = 0;
    // What depends on the address bar's mode shows it again.
    virtual void refreshAddressBarMode() = 0;
    // Profile integers of the program.
    virtual int profileInt(const QString &section, const QString &entry, int fallback) const = 0;
    virtual void setProfileInt(const QString &section, const QString &entry, int value) = 0;
    // The file browser's view settings 1..4 (hidden files, pretty names,
    // known extensions, attribute column); -1 when one cannot be read.
    virtual int shellSetting(int n) const = 0;
    virtual void setShellSetting(int n, int value) = 0;
    // Archive types the shell engine shows as folders (1..10) and its
    // watching of archive files; the setters answer whether anything changed.
    virtual bool archiveTypeShown(int type) const = 0;
    virtual bool setArchiveTypeShown(int type, bool shown) = 0;
    virtual bool archiveWatching() const = 0;
    virtual bool setArchiveWatching(bool on) = 0;
    virtual void refreshShellFolders() = 0;
    // Lets up to n waiting events run.
    virtual void pumpMessages(int n) = 0;
    // The first panel's previewer settings word.
    virtual pf::u32 previewerSettings() const = 0;
    virtual void setPreviewerSettings(pf::u32 word) = 0;
    virtual void redrawFirstPanel() = 0;
    virtual pf::u32 defaultBrowserState(pf::u32 mask) const = 0;
    // Registers the types of the word's changed bits.
    virtual void registerDefaultBrowser(pf::u32 word, pf::u32 changed) = 0;
    // A panel's thirteen switches: the eleven caption switches, "synchronize
    // list types" and one more.
    virtual int panelSwitch(int panel, int i) const = 0;
    virtual void setPanelSwitch(int panel, int i, int value) = 0;
    virtual void refreshPanelCaptions(int panel) = 0;

    // The desktop history: recorded at all, its size, the 31 event flags
    // it records by; the flags set anew clear it, and a reset empties it
    // under its size.
    virtual bool historyEnabled() const = 0;
    virtual void setHistoryEnabled(bool on) = 0;
    virtual int historySize() const = 0;
    virtual void setHistorySize(int size) = 0;
    virtual std::array<pf::i32, 31> historyEvents() const = 0;
    virtual void setHistoryEvents(const std::array<pf::i32, 31> &events) = 0;
    virtual void resetHistory() = 0;

    // The start: each panel's start mode (0 its "Home" section, 1 the
    // section last selected), the state applied at start (null: none) and
    // the states to choose from (name, object GUID).
    virtual int panelStartMode(int panel) const = 0;
    virtual void setPanelStartMode(int panel, int mode) = 0;
    virtual CGuid startupState() const = 0;
    virtual void setStartupState(const CGuid &state) = 0;
    virtual std::vector<std::pair<QString, CGuid>> states() const = 0;

    // The desktop file's password: whether it is protected; a new password
    // protects it, an empty one ends the protection (the record is written
    // anew at the next save either way).
    virtual bool desktopProtected() const = 0;
    virtual void setDesktopPassword(const QString &password) = 0;

    // Saving: the application's autosave (0 off, 1 after a change, 2 every
    // few minutes) and its minutes, the question before saving on close,
    // the folder new desktops take their templates from.
    virtual int autosaveMode() const = 0;
    virtual int autosaveMinutes() const = 0;
    // Written and the timer restarted only when one changed.
    virtual void setAutosave(int mode, int minutes) = 0;
    virtual bool confirmSaving() const = 0;
    virtual void setConfirmSaving(bool confirm) = 0;
    virtual QString templatesPath() const = 0;
    virtual void setTemplatesPath(const QString &path) = 0;
    // The web views' home page and search page addresses (the desktop's).
    virtual QString webPageAddress(bool search) const = 0;
    virtual void setWebPageAddresses(const QString &home, const QString &search) = 0;

    // The Internet cleanup's seven settings (what, only new, confirm).
    virtual std::pair<ICleanupUi::Choice, int> cleanupSettings() const = 0;
    virtual void setCleanupSettings(const ICleanupUi::Choice &choice, int confirm) = 0;

    // The desktop splitter; the setter lays it out and paints it again as
    // far as something changed.
    virtual SplitterValues splitterValues() const = 0;
    virtual void setSplitterValues(const SplitterValues &values) = 0;
    virtual DragDropValues dragDropValues() const = 0;
    virtual void setDragDropValues(const DragDropValues &values) = 0;
    // The number of list views each panel keeps from recently visited
    // sections (0 none, up to 100).
    virtual int listViewQueueSize() const = 0;
    virtual void setListViewQueueSize(int size) = 0;
    // The longest drawer and section tab texts (6 to 255); the panels lay
    // their tabs out again when one changed.
    virtual std::pair<int, int> tabTextLimits() const = 0;
    virtual void setTabTextLimits(int drawer, int section) = 0;
    // The page-tab settings; the setter leaves the page bars as they are,
    // refreshPageBars shows both panels' bars again.
    virtual PageTabValues pageTabValues() const = 0;
    virtual void setPageTabValues(const PageTabValues &values) = 0;
    virtual void refreshPageBars() = 0;
    // The Desktop Manager's preview settings.
    virtual PreviewValues previewValues() const = 0;
    virtual void setPreviewValues(const PreviewValues &values) = 0;
    // The first panel's previewer (no viewers without one). Setting
    // registers every extension anew when `extensions`, and hands the order
    // and the shortcut switch over when `order`.
    virtual ViewerValues viewerValues() const = 0;
    virtual void setViewerValues(const ViewerValues &values, bool extensions, bool order) = 0;
};

// The archive type of a slot 60..68 (0 for none); slot 63 carries two.
std::span<const int> archiveTypesOfSlot(int slot);

// Fills the block from the owners; the default-browser word as read goes to
// *capturedBrowser.
void CaptureOptionsBlock(IOptionsOwners &owners, OptionsBlock &block, pf::u32 *capturedBrowser);
// Writes the block back; *capturedBrowser becomes the word registered.
void ApplyOptionsBlock(IOptionsOwners &owners, const OptionsBlock &block, pf::u32 *capturedBrowser);
// The page's defaults (slot 49 keeps its value).
void ResetOptionsBlock(OptionsBlock &block);
