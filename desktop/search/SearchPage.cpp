/*
 * Runs a search page's search on a worker thread and answers what the user does with the results.
 * Search checks the criteria, lets the host prepare a job, waits while SearchRun carries it out,
 * and replaces m_results only when the job succeeded. The double click, menu and selection methods
 * then work on those results by index: they choose a command from the result's kind and state, and
 * the host carries it out. Host, manager and view are plain pointers that may be null, so each use
 * tests them first.
 */
#include "desktop/search/SearchPage.h"

#include "desktop/objects/ObjectTypes.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/ZR_TextMatcher.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/Logging.h"
#include "platform/core/UiThread.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Search.h"
#include "strings/VrDesktop.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <thread>

Q_LOGGING_CATEGORY(lcSearch, "vr.desktop.search")

using namespace pf;

// Defined here so that the header needs no thread include. The constructor and destructor of
// SearchRun must therefore stay in this file too, where the unique_ptr sees the complete type.
struct SearchRun::Worker
{
    std::thread thread;
};

SearchRun::SearchRun() = default;

// The cancel word is set before the join, so a job that polls it ends early instead of holding up
// the caller. Without the join, destroying a joinable std::thread would end the program.
SearchRun::~SearchRun()
{
    cancel();
    join();
}

void SearchRun::start(SearchJob job)
{
    m_job = std::move(job);
    m_done.store(false);
    m_worker = std::make_unique<Worker>();
    // The worker writes into this object through the captured pointer, so the SearchRun must stay
    // in place and alive until it is joined.
    m_worker->thread = std::thread([this] {
        HResult status = E_FAIL;
        try {
            status = m_job ? m_job(m_cancel, m_results) : E_FAIL;
        } catch (const std::exception &e) {
            // An exception leaving a thread function would end the program; here it becomes a
            // failed status that Search reports like any other.
            qCWarning(lcSearch) << "the search stopped:" << e.what();
            status = E_FAIL;
        }
        m_status = status;
        // Stored last, with release order: whoever sees isDone() return true also sees the
        // finished status and results. Setting it earlier would let the waiter read them half
        // written.
        m_done.store(true, std::memory_order_release);
    });
}

void SearchRun::join()
{
    // The joinable test lets a second call do nothing; Search joins, and the destructor then joins
    // again.
    if (m_worker && m_worker->thread.joinable())
        m_worker->thread.join();
}

CSearchPage::CSearchPage(ISearchHost *host, CZRO_SearchManager *manager, IUserPrompts &prompts)
    : m_host(host)
    , m_manager(manager)
    , m_prompts(prompts)
{
}

CSearchPage::~CSearchPage() = default;

void CSearchPage::Release()
{
    // The count starts at 1, which belongs to whoever created the page. After the delete no member
    // may be touched.
    if (--m_refs == 0)
        delete this;
}

void CSearchPage::SetStatusWindow(std::function<void(const QString &)> status)
{
    // The old receiver is blanked before it is dropped, since the page cannot reach it afterwards.
    // A new receiver gets the current summary at once.
    if (!status && m_status)
        m_status(QString());
    m_status = std::move(status);
    UpdateStatusText();
}

void CSearchPage::UpdateStatusText()
{
    if (m_status)
        m_status(searchStatusText(m_results.get(), m_view ? m_view->SelectedCount() : 0));
}

int CSearchPage::maxRows() const
{
    // Without a manager the limit is the one a default Options carries.
    return m_manager ? m_manager->options().maxHits : CZRO_SearchManager::Options().maxHits;
}

void CSearchPage::warn(int textId, int captionId, const QStringList &fields)
{
    UserPrompt prompt;
    prompt.textId = textId;
    prompt.text = pf::loadString(textId, fields);
    prompt.captionId = captionId;
    prompt.caption = pf::loadString(captionId);
    m_prompts.warning(prompt);
}

void CSearchPage::tell(int textId, const QStringList &fields)
{
    UserPrompt prompt;
    prompt.textId = textId;
    prompt.text = pf::loadString(textId, fields);
    prompt.captionId = IDS_SEARCH_WARNING;
    prompt.caption = pf::loadString(IDS_SEARCH_WARNING);
    m_prompts.information(prompt);
}

SearchCriteria CSearchPage::StartCriteria(int kind) const
{
    SearchCriteria criteria;
    // Remembered criteria are used only when the manager keeps settings. An explicit kind wins
    // over the remembered one, while the other criteria still come from the manager.
    if (m_manager && m_manager->options().keepSettings) {
        m_manager->GetCriteria(criteria);
        if (kind == 0)
            kind = criteria.kind;
    }
    // Also catches a kind still 0 because nothing was remembered, and a remembered value out of
    // range.
    if (kind <= 0 || kind > SearchCriteria::Headlines)
        kind = SearchCriteria::DesktopObjects;
    criteria.kind = kind;
    return criteria;
}

HResult CSearchPage::Search(const SearchCriteria &criteria)
{
    // The wait below pumps messages, so the user can ask for another search during a run; that
    // second call ends here.
    if (m_running)
        return E_FAIL;
    if (criteria.text.isEmpty() && criteria.needsText()) {
        warn(IDS_SEARCH_NEEDS_TERM, IDS_VELUNOR_DESKTOP_WARNING);
        return E_INVALIDARG;
    }
    // A query the matcher cannot use would match by its signed words alone
    // (or by nothing): say so and search nothing.
    if (!criteria.text.isEmpty()) {
        const ComPtr<CZR_TextMatcher> probe(new CZR_TextMatcher);
        if (probe->SetQuery(criteria.text.constData()) != S_OK) {
            warn(IDS_SEARCH_BAD_QUERY, IDS_VELUNOR_DESKTOP_WARNING, { criteria.textString() });
            return E_INVALIDARG;
        }
    }
    if (m_manager) {
        // Stored before the run, so criteria whose search fails are remembered as well, while
        // those refused above are not.
        m_manager->SetCriteria(criteria);
        if (m_view) {
            CZRO_SearchManager::PaneStates states {};
            const std::vector<bool> groups = m_view->PaneGroupStates();
            // The two lengths may differ: surplus groups are dropped, and states without a group
            // stay 0.
            for (std::size_t i = 0; i < groups.size() && i < states.size(); ++i)
                states[i] = groups[i] ? 1 : 0;
            m_manager->SetPaneState(states);
        }
    }
    // The host is asked on this thread, before the worker exists. An empty job leaves the status
    // at E_FAIL and ends in the failure warning below.
    SearchJob job = m_host ? m_host->PrepareSearch(criteria) : SearchJob();
    HResult status = E_FAIL;
    SearchResultBlock found;
    if (job) {
        m_running = true;
        SearchRun run;
        run.start(std::move(job));
        if (m_waiter)
            m_waiter(run);
        else
            pf::waitPumping([&run] { return run.isDone(); }, -1);
        // A waiter that returned early still waits for the worker.
        run.join();
        m_running = false;
        status = run.status();
        found = run.takeResults();
        // Set from the criteria, whatever the job wrote, because the later commands choose their
        // branch by this kind.
        found.kind = criteria.kind;
    }
    if (failed(status)) {
        qCWarning(lcSearch) << "search failed:" << Qt::hex << pf::u32(status);
        warn(IDS_SEARCH_FAILED, IDS_SEARCH_WARNING);
        return status;
    }
    // Reached only on success, so a failed run leaves the earlier results in place. The view is
    // given the block held here, not the local one that has been moved from.
    m_results = std::make_unique<SearchResultBlock>(std::move(found));
    if (m_view)
        m_view->ShowResults(*m_results, maxRows());
    UpdateStatusText();
    if (m_results->kind == SearchCriteria::Headlines && m_results->missingFeedFiles > 0)
        tell(IDS_SEARCH_MISSING_FEED_FILES, { QString::number(m_results->missingFeedFiles) });
    // The block keeps every hit and only the list is limited: with a limit of 200 and 250 hits,
    // m_results still counts 250.
    if (maxRows() < m_results->count())
        tell(IDS_SEARCH_TOO_MANY_HITS);
    return status;
}

HResult CSearchPage::RemoveFromHost()
{
    return m_host ? m_host->RemovePage(this) : E_FAIL;
}

// The index runs through four lists in turn, less the length of each one passed. Index 10 becomes
// 2 in the days, so 3 days; 17 becomes 0 in the months, so 1 month; 26 becomes 4 in the years, so
// 5 years. A changed list length must be changed in its test and subtraction too.
QDateTime searchAgeStart(const QDateTime &now, int ageIndex)
{
    static constexpr int hours[] = { 1, 2, 3, 4, 5, 6, 12, 18 };
    static constexpr int days[] = { 1, 2, 3, 4, 5, 6, 7, 14, 21 };
    static constexpr int months[] = { 1, 2, 3, 6, 9 };
    int i = ageIndex;
    if (i < 0)
        return now;
    if (i < 8)
        return now.addSecs(-qint64(hours[i]) * 3600);
    i -= 8;
    if (i < 9)
        return now.addDays(-days[i]);
    i -= 9;
    // QDate moves a day the target month lacks to its last day.
    if (i < 5)
        return now.addMonths(-months[i]);
    i -= 5;
    if (i < 5)
        return now.addYears(-(i + 1));
    return now;
}

// ---- the result lists of kinds 1 and 2

unsigned CSearchPage::OnResultDoubleClick(int index, bool shift)
{
    if (!m_results || !m_host || index < 0 || index >= m_results->count())
        return 0;
    // Looked up at the moment of the click, since the object or folder may have gone since the
    // search.
    const SearchResultInfo info = m_host->DescribeResult(*m_results, index);
    unsigned command = 0;
    bool refuse = false;
    if (m_results->kind == SearchCriteria::DesktopObjects) {
        if (!info.exists)
            return 0;
        if (shift)
            command = searchcmd::SelectObject;
        else if (info.type == ObjectType::Section)
            command = searchcmd::OpenObjectLink;
        else
            refuse = true;
    } else if (m_results->kind == SearchCriteria::BookmarkFolders) {
        // Selecting comes before the exists test, so a shift double click on a folder that no
        // longer binds still reaches the host. For desktop objects the test comes first.
        if (shift)
            command = searchcmd::SelectFolder;
        else if (!info.exists)
            return 0;
        else if (((info.type == 4 || info.type == 6) && !info.hasLink) || info.type == 8 || info.type == 11)
            refuse = true;
        else
            command = searchcmd::OpenFolderLink;
    }
    if (refuse) {
        tell(IDS_SEARCH_NOT_AS_PAGE_TAB);
        return 0;
    }
    if (command)
        RunResultCommand(command, index);
    // Names the command that was chosen; whether the host carried it out is not reported here.
    return command;
}

std::vector<unsigned> CSearchPage::ResultMenu(int index) const
{
    if (!m_results || !m_host || index < 0 || index >= m_results->count())
        return {};
    const SearchResultInfo info = m_host->DescribeResult(*m_results, index);
    if (!info.exists)
        return {};
    std::vector<unsigned> items;
    if (m_results->kind == SearchCriteria::DesktopObjects) {
        if (info.type == ObjectType::Section)
            items.push_back(searchcmd::OpenObjectLink);
        // Follows the open command when there is one, so a section's menu reads open, select,
        // separator, properties.
        items.insert(items.end(), { searchcmd::SelectObject, 0, searchcmd::ObjectProperties });
    } else if (m_results->kind == SearchCriteria::BookmarkFolders) {
        if (info.hasLink)
            items.push_back(searchcmd::OpenFolderLink);
        items.insert(items.end(), { searchcmd::SelectFolder, 0, searchcmd::FolderProperties });
    }
    return items;
}

bool CSearchPage::RunResultCommand(unsigned command, int index)
{
    if (!m_results || !m_host || index < 0 || index >= m_results->count())
        return false;
    return m_host->RunResultCommand(command, *m_results, index);
}

bool CSearchPage::IsOpenDisabled(int index) const
{
    // Without results, a host or a valid index, open counts as disabled. IsSelectionOpenDisabled
    // relies on this when it passes -1 for no selection.
    if (!m_results || !m_host || index < 0 || index >= m_results->count())
        return true;
    return !m_host->CanOpenResult(*m_results, index);
}

int CSearchPage::CompareResults(int kind, const QString &a, const QString &b)
{
    return QString::compare(
        a, b, kind == SearchCriteria::DesktopObjects ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

HResult CSearchPage::OpenSelection()
{
    // Headlines can be selected several at a time, so the view runs them itself; the other kinds
    // go through one current index.
    if (m_results && m_results->kind == SearchCriteria::Headlines)
        return m_view && m_view->RunOnSelectedHeadlines(false) ? S_OK : E_FAIL;
    const int index = m_view ? m_view->CurrentResult() : -1;
    if (!m_results || index < 0)
        return E_FAIL;
    RunResultCommand(m_results->kind == SearchCriteria::DesktopObjects ? searchcmd::OpenObjectLink
                                                                       : searchcmd::OpenFolderLink,
        index);
    // Says that a row was there to act on; the host's own answer is not passed on.
    return S_OK;
}

HResult CSearchPage::GoToSelection()
{
    if (m_results && m_results->kind == SearchCriteria::Headlines)
        return m_view && m_view->RunOnSelectedHeadlines(true) ? S_OK : E_FAIL;
    const int index = m_view ? m_view->CurrentResult() : -1;
    if (!m_results || index < 0)
        return E_FAIL;
    RunResultCommand(
        m_results->kind == SearchCriteria::DesktopObjects ? searchcmd::SelectObject : searchcmd::SelectFolder,
        index);
    return S_OK;
}

bool CSearchPage::IsSelectionOpenDisabled() const
{
    // For headlines a selection is enough to enable open; the links themselves are not examined
    // here.
    if (m_results && m_results->kind == SearchCriteria::Headlines)
        return !m_view || m_view->SelectedCount() == 0;
    return IsOpenDisabled(m_view ? m_view->CurrentResult() : -1);
}
