#pragma once
// The Popup Manager: the pop-up blocker every web view of the program asks
// before a window that a page opened by itself may live. It holds the on/off
// switch, nineteen options, four filter lists (black lists and exclusion
// lists for window titles and URLs) and the log of killed windows, and keeps
// them in the desktop file. It also writes and reads the lists as a small
// sectioned text file and writes the log as text.
//
// The blocker only answers live (1) or kill (0); closing the window is the
// asking view's job. A kill is logged and sounded before the answer.
//
// Ownership: the Desktop Manager owns the manager; blocker() lives as long
// as the manager and counts its references on the manager's own.
// Threading: the main thread only.
// Errors: Serialize throws pf::ArchiveException; the file operations answer
// false and tell the user through the manager's prompts.

#include "desktop/objects/ManagerObject.h"
#include "desktop/web/browser/WebViewInterfaces.h"

#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <vector>

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CProgressSink;

namespace popup {

// The options, in their stored order.
enum Option : int {
    SoundOnKill = 0,
    KillWhileLoading = 1,
    KillAfterClose = 2,
    KillAutomatic = 3,
    FilterByUrl = 4,
    FilterByTitle = 5,
    KillAllBarsHidden = 6,
    KillAnyBarHidden = 7,
    AlwaysShowToolbar = 13,
    AlwaysShowMenubar = 14,
    AlwaysShowAddressbar = 15,
    AlwaysShowStatusbar = 16,
    AlwaysResizable = 18,
    OptionCount = 19,
};

// Why a window was killed, as logged.
enum KillKind : int { ByBar = 1, ByTitle = 2, ByUrl = 3, OnLoad = 4, OnUnload = 5, AutoKilled = 6 };

// The events of CheckEvent.
enum Event : int { EventWhileLoading = 1, EventAfterClose = 2, EventAutomatic = 4 };

// The four lists, numbered as their pages are.
enum ListKind : int { UrlBlackList = 1, TitleBlackList = 2, UrlExclusions = 3, TitleExclusions = 4 };

// The add-filter choices.
enum FilterKind : int { TitleFilter = 0, UrlFilter = 1 };
enum FilterTarget : int { ToBlackList = 0, ToExclusions = 1 };

inline constexpr int maxLogRecords = 100;

} // namespace popup

struct PopupFilterEntry
{
    bool on = true;
    QString pattern;
    bool operator==(const PopupFilterEntry &) const = default;
};
using PopupFilterList = std::vector<PopupFilterEntry>;

struct PopupLogRecord
{
    pf::u16 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QString url;
    QString title;
    pf::i32 kind = 0;
    QString filter;
    bool operator==(const PopupLogRecord &) const = default;
};

using PopupOptions = std::array<pf::i32, popup::OptionCount>;

// The four lists as one value, in their stored order.
struct PopupLists
{
    PopupFilterList urlBlack, urlExclusions, titleBlack, titleExclusions;
    PopupFilterList &list(int kind);
    const PopupFilterList &list(int kind) const;
    bool operator==(const PopupLists &) const = default;
};

// The manager's six pages in the Desktop Manager's properties dialog; the
// UI makes them. While they are open the edits collect in the pages, and
// what the manager hands the lists goes to them first.
class IPopupPages : public IManagerPages
{
public:
    // An entry for a list page (kept unique there); false when the page is
    // not open.
    virtual bool offerEntry(int listKind, const PopupFilterEntry &entry) = 0;
    // Empties an open list page.
    virtual void clearList(int listKind) = 0;
    // A record added to the log while the Log page shows it.
    virtual void logRecordAdded(const PopupLogRecord &record) = 0;
    // The manager's state into the pages.
    virtual void fill() = 0;
    // The pages that changed into the manager (setEnabled, setOptions,
    // setList, setLogEnabled); their change marks are cleared.
    virtual void save() = 0;
    // hidesTabStrip: the General and Log pages, rows of one tab each;
    // removeFromDialog remembers the dialog's row and tab first.
    // Selects the pattern on the title (kind 2) or URL (kind 3) black list
    // page and shows that page; false when it is not there.
    virtual bool goToFilter(int kind, const QString &pattern) = 0;
};

class CZRO_PopupManager : public CManagerObject
{
public:
    static constexpr const char *versionText = "Popup Manager Ver.1.02";

    explicit CZRO_PopupManager(const DesktopServices &services);
    ~CZRO_PopupManager() override;

    // The interface handed to web views.
    IPopupBlocker *blocker();

    // Steps 2 to 7 of the stored record (the version text is the stream's).
    void Serialize(pf::Archive &ar) override;
    // Empties the lists and the log and restores the switches and options,
    // showing IDS_CLEANING_POPUP_MANAGER_SETTINGS; 1.
    int ResetSettings(CProgressSink *progress) override;
    int GetImageIndex(bool selected) const override;

    // ---- state
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool logEnabled() const { return m_logEnabled; }
    void setLogEnabled(bool on);
    const PopupOptions &options() const { return m_options; }
    pf::i32 option(int index) const { return m_options[size_t(index)]; }
    void setOptions(const PopupOptions &options);
    static PopupOptions defaultOptions();
    const PopupLists &lists() const { return m_lists; }
    const PopupFilterList &list(int kind) const { return m_lists.list(kind); }
    void setList(int kind, const PopupFilterList &list);
    const std::deque<PopupLogRecord> &log() const { return m_log; }
    int addFilterKind() const { return m_addFilterKind; }
    int addFilterTarget() const { return m_addFilterTarget; }
    void setAddFilterChoice(int kind, int target);
    bool confirmRemoveEntry() const { return m_confirmRemoveEntry; }
    bool confirmClosePopup() const { return m_confirmClosePopup; }
    void setConfirmRemoveEntry(bool ask) { m_confirmRemoveEntry = ask; }
    void setConfirmClosePopup(bool ask) { m_confirmClosePopup = ask; }
    // The always-show option of a bar: 1 menu bar, 2 toolbar, 4 address bar,
    // 8 status bar; false for any other value.
    bool GetBarOverride(int bar) const;

    // ---- checks (1 live, 0 kill; a kill is recorded before the answer)
    int CheckEvent(int event, const QString &url = {});
    int CheckBars(const QString &title, const QString &url, bool anyBarHidden, bool allBarsHidden);
    int CheckTitle(const QString &title, const QString &url);
    int CheckUrl(const QString &title, const QString &url);
    bool IsExcluded(const QString &title, const QString &url) const;

    // ---- log
    // Appends a record with the local time unless logging is off, keeping
    // the last 100.
    void AddLogRecord(const QString &title, const QString &url, int kind, const QString &filter);
    // Asks IDS_CLEAR_LOG_QUESTION; on Yes empties the log. True when emptied.
    bool ClearLog();
    // The name the log shows for a kind ("by Bar" ... "Auto Killed"); an
    // unknown kind (only a damaged record gives one) shows its number.
    static QString killKindName(int kind);
    static QString formatLogTime(const PopupLogRecord &record);

    // ---- filters
    // The add-filter dialog's result: the text goes to the title or URL black
    // or exclusion list; an entry equal to it ignoring case is switched on,
    // else a new one appended. An open page of that list takes it instead.
    void AddFilter(int kind, int target, const QString &text);

    // ---- files (the pages choose the paths)
    // Applies open pages first, then writes the list file.
    bool ExportLists(const QString &path);
    // The question before lists are loaded in place of the current ones
    // (IDS_LOAD_FILTERS_QUESTION); true for Yes.
    bool AskReplaceLists();
    // Reads the whole file into new lists; only a good file changes anything
    // (with replace it takes the place of the lists, else it is appended).
    // A bad file is told with its line number and changes nothing.
    bool ImportLists(const QString &path, bool replace);
    bool ExportLog(const QString &path);

    // The list file's text, and the reader over bytes: the lists read, or
    // the 1-based number of the line that stopped it.
    static QByteArray listFileText(const PopupLists &lists);
    struct ListRead
    {
        bool ok = false;
        int badLine = 0;
        PopupLists lists;
    };
    static ListRead readListFile(const QString &path);
    static QByteArray logFileText(const std::deque<PopupLogRecord> &log);

    // ---- pages (the properties dialog's operations)
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool SaveEditState(int reserved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    IPopupPages *pages() const { return m_pages.get(); }
    bool pagesChanged() const { return m_pagesChanged; }
    bool GoToFilter(int kind, const QString &pattern);
    // The row and tab the pages open on next (row 0, tab 0 at first).
    static void rememberPosition(int row, int tab);
    static std::pair<int, int> rememberedPosition();

    // Runs the add-filter dialog and adds its result; true on OK.
    bool AddFilterDialog();
    // Commands: 32864 the add-filter dialog, 32865 the on/off switch.
    bool RunCommand(unsigned id, qintptr lParam) override;
    bool CanRunCommand(unsigned id) const override;

    // ---- hooks
    // The sound of a kill (the program beeps); none: silent.
    void setKillSound(std::function<void()> sound) { m_killSound = std::move(sound); }
    using PagesFactory = std::function<std::unique_ptr<IPopupPages>(CZRO_PopupManager *, CCtrlTab2DDlg *)>;
    static void setPagesFactory(PagesFactory factory);
    // The add-filter dialog: starts with *kind and *target, answers the text
    // and the choices; true on OK.
    using AddFilterRunner = std::function<bool(CZRO_PopupManager &, int *kind, int *target, QString *text)>;
    static void setAddFilterRunner(AddFilterRunner runner);

private:
    class Blocker;
    void setDefaults();
    void recordKill(const QString &title, const QString &url, int kind, const QString &filter);
    // The last entry of a list that is on and matches, or null.
    const PopupFilterEntry *lastMatch(int kind, const QString &text) const;
    // Every change of the lists drops the match keys.
    void listsChanged();
    void fileError(int textId, const QString &path, const QString &detail);

    std::unique_ptr<Blocker> m_blocker;
    bool m_enabled = true;
    bool m_logEnabled = true;
    PopupOptions m_options {};
    PopupLists m_lists;
    std::deque<PopupLogRecord> m_log;
    pf::i32 m_addFilterKind = popup::TitleFilter;
    pf::i32 m_addFilterTarget = popup::ToBlackList;
    bool m_confirmRemoveEntry = true;
    bool m_confirmClosePopup = true;
    std::function<void()> m_killSound;
    std::unique_ptr<IPopupPages> m_pages;
    bool m_pagesChanged = false;
    // Per list, each pattern's key: three characters a matching text holds.
    struct Prefilter
    {
        std::vector<quint64> keys;
        bool valid = false;
    };
    mutable std::array<Prefilter, 5> m_prefilters;
};
