#pragma once
// The object behind one search page tab: it runs a search on a worker while
// the "Search in Progress" wait shows, keeps the page's results and writes
// the status summary. The windows (the frame with its criteria pane and
// the result lists) hang on it through ISearchPageView; the panel that
// shows the tab is its ISearchHost.
//
// A run: the criteria are checked on the user-interface thread (an empty
// text where the kind needs one, a query the matcher cannot use: a warning
// and nothing runs), the host prepares the job there (whatever it must read
// of the desktop), the job runs on a worker, and the page waits through its
// waiter (the modal dialog; headless: a pumping wait). The run's end is its
// own flag, so a search that answers E_INVALIDARG still ends the wait; the
// cancel word is an atomic the job polls. A failed run says so and keeps
// the previous results and their view.
//
// Ownership: reference counted; the page holds its host until its end.
// Messages go through the IUserPrompts given at construction.
// Threading: the user-interface thread, except SearchRun's worker side.

#include "desktop/search/SearchCriteria.h"
#include "desktop/text/Guid.h"
#include "platform/com/IUnknown.h"
#include "platform/core/HResult.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class CZRO_SearchManager;
class CSearchPage;
class QWidget;

namespace pf {
class IUserPrompts;
}

// The work of one search, prepared on the user-interface thread and run on
// the worker: it fills `out` and polls `cancel` (non-zero: stop soon).
using SearchJob = std::function<pf::HResult(const std::atomic<int> &cancel, SearchResultBlock &out)>;

// The commands of the result lists' menus (kinds 1 and 2).
namespace searchcmd {
inline constexpr unsigned OpenObjectLink = 51308;
inline constexpr unsigned ObjectProperties = 51309;
inline constexpr unsigned SelectObject = 51310;
inline constexpr unsigned OpenFolderLink = 51311;
inline constexpr unsigned FolderProperties = 51312;
inline constexpr unsigned SelectFolder = 51313;
inline constexpr unsigned GoToHeadlineLocation = 51314;
// The pane's caption button.
inline constexpr unsigned MinimizePane = 50187;
inline constexpr unsigned RestorePane = 50188;
// The pane's own menu.
inline constexpr unsigned StartSearch = 51315;
inline constexpr unsigned ClosePage = 51316;
} // namespace searchcmd

// What a result list needs to know of one result.
struct SearchResultInfo
{
    // Kind 1: the object is still there; kind 2: the folder binds.
    bool exists = false;
    // Kind 1: the object's type (9, 11, 19); kind 2: the links library's
    // folder type (0: the folder has no folder interface).
    int type = 0;
    // Kind 2: the folder's link text is not empty.
    bool hasLink = false;
    // The row's texts: kind 1 cabinet, drawer, section, link; kind 2 the
    // folder's parsing name and link text.
    QStringList cells;
    // Kind 1: the icon-store icon beside each cell (a null id: none).
    std::vector<CGuid> icons;
};

class ISearchHost
{
public:
    virtual ~ISearchHost() = default;
    // The job for these criteria (empty: the search cannot run here; the
    // run fails with E_FAIL).
    virtual SearchJob PrepareSearch(const SearchCriteria &criteria) = 0;
    // Closes the page's tab; its result.
    virtual pf::HResult RemovePage(CSearchPage *page) = 0;
    // One result of kind 1 or 2, looked up now.
    virtual SearchResultInfo DescribeResult(const SearchResultBlock &results, int index) const { return {}; }
    // Runs a result command (searchcmd) on the result; true when done.
    virtual bool RunResultCommand(unsigned command, const SearchResultBlock &results, int index)
    {
        return false;
    }
    // Whether "open" can go ahead for the result (no message shown).
    virtual bool CanOpenResult(const SearchResultBlock &results, int index) const { return false; }
    // A headline's web link opened in the panel's browser; true when it did.
    virtual bool OpenWebLink(const QString &url) { return false; }
    // A new web browser window for a page that asks for one (held in
    // `window`, released by the caller): S_OK with the window; another
    // success code when the panel refused it (nothing opens); a failure
    // when none could be had.
    virtual pf::HResult OpenBrowserWindow(pf::IUnknown **window)
    {
        *window = nullptr;
        return pf::E_NOTIMPL;
    }
    // How a headline's location shows: "Section: cabinet/drawer/section" for
    // the feed folder of a desktop section, else empty (the location as it is).
    virtual QString HeadlineLocationText(const QString &location) const { return {}; }
    // The links library's folder at a headline's location ("Velunor
    // Bookmark\A\B") shown in the panel's tree and list; with a summary,
    // that headline then selected in the folder's headline list. True when
    // the folder was shown.
    virtual bool ShowHeadlineLocation(const QString &location, const QString &summary) { return false; }
    // A headline's web link added as a folder of the links library's root
    // (through its add sheet, owned by `owner`) or as a section of the
    // panel; true when it went ahead.
    virtual bool AddLinkAsFolder(const QString &url, const QString &title, QWidget *owner) { return false; }
    virtual bool AddLinkAsSection(const QString &url, const QString &title) { return false; }
};

// One running search: the worker, its end flag, its status and cancel word.
class SearchRun
{
public:
    SearchRun();
    ~SearchRun();
    SearchRun(const SearchRun &) = delete;
    SearchRun &operator=(const SearchRun &) = delete;

    void start(SearchJob job);
    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    void cancel() { m_cancel.store(1, std::memory_order_release); }
    bool isCancelled() const { return m_cancel.load(std::memory_order_acquire) != 0; }
    // After isDone(): the job's answer and its results.
    pf::HResult status() const { return m_status; }
    SearchResultBlock takeResults() { return std::move(m_results); }
    void join();

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    SearchJob m_job;
    std::atomic<bool> m_done { false };
    std::atomic<int> m_cancel { 0 };
    pf::HResult m_status = pf::E_FAIL;
    SearchResultBlock m_results;
};

// What the page's windows do for it.
class ISearchPageView
{
public:
    virtual ~ISearchPageView() = default;
    // The results changed: build their list (at most `maxRows` rows).
    virtual void ShowResults(const SearchResultBlock &results, int maxRows) = 0;
    // The collapsed flag of each of the pane's groups.
    virtual std::vector<bool> PaneGroupStates() const = 0;
    // The number of selected result rows (headlines count in the summary).
    virtual int SelectedCount() const { return 0; }
    // The focused selected row's result index, or -1.
    virtual int CurrentResult() const { return -1; }
    // Opens the selected headlines' links (focused first), or with goTo
    // shows a headline's location; false when no headline is selected.
    virtual bool RunOnSelectedHeadlines(bool goTo) { return false; }
};

class CSearchPage
{
public:
    // Waits until the run is done: the modal "Search in Progress" dialog,
    // or headless a pumping wait. Cancel goes to run.cancel().
    using Waiter = std::function<void(SearchRun &run)>;

    CSearchPage(ISearchHost *host, CZRO_SearchManager *manager, pf::IUserPrompts &prompts);
    ~CSearchPage();
    CSearchPage(const CSearchPage &) = delete;
    CSearchPage &operator=(const CSearchPage &) = delete;

    void AddRef() { ++m_refs; }
    void Release();
    int refCount() const { return m_refs; }

    void setView(ISearchPageView *view) { m_view = view; }
    void setWaiter(Waiter waiter) { m_waiter = std::move(waiter); }
    // Who shows the status summary (empty: none); the page writes it after
    // each change and an empty text when it is detached.
    void SetStatusWindow(std::function<void(const QString &)> status);
    void UpdateStatusText();

    // One search run; its HRESULT.
    pf::HResult Search(const SearchCriteria &criteria);
    pf::HResult RemoveFromHost();
    // The criteria a new page starts with, and its kind (0: the remembered
    // kind); criteria.kind gets the kind to show (1 to 3).
    SearchCriteria StartCriteria(int kind) const;

    const SearchResultBlock *results() const { return m_results.get(); }

    // ---- the result lists of kinds 1 and 2 (index: into the results)
    // The command a double click runs (0: none), after a warning where the
    // result cannot open as a page tab.
    unsigned OnResultDoubleClick(int index, bool shift);
    // The items of the result's menu in order (0: a separator); empty for
    // no menu.
    std::vector<unsigned> ResultMenu(int index) const;
    bool RunResultCommand(unsigned command, int index);
    bool IsOpenDisabled(int index) const;
    // "Open" and "Select" on the focused selected row: E_FAIL without one.
    pf::HResult OpenSelection();
    pf::HResult GoToSelection();
    bool IsSelectionOpenDisabled() const;
    // Sorting: kind 1 compares ignoring case, kind 2 exactly.
    static int CompareResults(int kind, const QString &a, const QString &b);
    int maxRows() const;
    CZRO_SearchManager *manager() const { return m_manager; }
    pf::IUserPrompts &prompts() const { return m_prompts; }
    ISearchHost *host() const { return m_host; }
    bool isRunning() const { return m_running; }

private:
    void warn(int textId, int captionId, const QStringList &fields = {});
    void tell(int textId, const QStringList &fields = {});

    int m_refs = 1;
    ISearchHost *m_host;
    CZRO_SearchManager *m_manager;
    pf::IUserPrompts &m_prompts;
    ISearchPageView *m_view = nullptr;
    Waiter m_waiter;
    std::function<void(const QString &)> m_status;
    std::unique_ptr<SearchResultBlock> m_results;
    bool m_running = false;
};

// The start of an "Item Age" condition: `now` minus the age of the pane's
// list (index 0 "1 Hour" .. 26 "5 Years"); months and years back from a
// day the target month lacks give its last day. `now` for a bad index.
QDateTime searchAgeStart(const QDateTime &now, int ageIndex);
