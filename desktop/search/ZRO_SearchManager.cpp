/*
 * Keeps the search options, the criteria of the last search and the state of the search pane, and
 * carries them between the options page, the desktop file and the search panels. Options and
 * criteria from a page or a file pass through clamped() before they reach the members. While the
 * properties dialog is open a change only sets m_optionsChanged; SaveEditState then reads the page
 * and hands its values to ApplyOptions, which tells the count hook and marks the desktop modified.
 * The page factory and the remembered tab are shared by all managers of the process.
 */
#include "desktop/search/ZRO_SearchManager.h"

#include "commands/CommandIds.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/serial/Archive.h"

#include <algorithm>

namespace {

// First byte of a record. The reader takes 0 as an empty record and reads any other value in the
// one layout it knows, so a new layout needs its own branch there.
constexpr pf::u8 storedFormat = 1;

} // namespace

namespace {

CZRO_SearchManager::OptionsPageFactory &optionsPageFactory()
{
    // Built on the first call, so a factory can be set during static initialisation too.
    static CZRO_SearchManager::OptionsPageFactory factory;
    return factory;
}

// The properties dialog's row and tab last shown, shared by every Search
// Manager of the run; a tab of -1 opens on the first one.
struct RememberedTab
{
    int row = 0, tab = 0;
};
RememberedTab &remembered()
{
    static RememberedTab r;
    return r;
}

} // namespace

void CZRO_SearchManager::setOptionsPageFactory(OptionsPageFactory factory)
{
    optionsPageFactory() = std::move(factory);
}

std::pair<int, int> CZRO_SearchManager::rememberedTab()
{
    return { remembered().row, remembered().tab };
}

void CZRO_SearchManager::OnTreeItemsGone()
{
    // Only the tab is marked; CreatePropertyPages sees the negative value and puts row and tab
    // back to 0.
    remembered().tab = -1;
}

void CZRO_SearchManager::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *)
{
    // A manager has one page at a time: a second call while it exists changes nothing, and without
    // a factory the manager goes without a page.
    if (m_page || !optionsPageFactory())
        return;
    m_page = optionsPageFactory()(this, dialog);
    if (!m_page)
        return;
    m_page->setValues(m_options);
    m_optionsChanged = false;
    if (remembered().tab < 0)
        remembered() = {};
    if (dialog)
        m_page->openOnTab(dialog, remembered().row, remembered().tab);
}

bool CZRO_SearchManager::OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated)
{
    return notifyOwnPages(m_page.get(), dialog, page, activated);
}

bool CZRO_SearchManager::ApplyPage(CCtrlTab2DDlgPage *page)
{
    if (!m_page || !m_page->isOwnPage(page))
        return CManagerObject::ApplyPage(page);
    // The page's values are not read yet; the flag makes SaveEditState fetch them.
    m_optionsChanged = true;
    return true;
}

bool CZRO_SearchManager::SaveEditState(int)
{
    if (!m_optionsChanged)
        return true;
    if (m_page) {
        // ApplyOptions clamps, so the page is filled again from m_options: 5000 hits typed in are
        // kept, and then shown, as 2000.
        ApplyOptions(m_page->values());
        m_page->setValues(m_options);
    }
    m_optionsChanged = false;
    return true;
}

void CZRO_SearchManager::RestoreEditState(CZR_ObjectManager *)
{
    if (m_page)
        m_page->setValues(m_options);
    m_optionsChanged = false;
}

// The order matters: save while the page can still be read, ask for the active tab while the pages
// are in the dialog, then remove the pages and destroy the object.
void CZRO_SearchManager::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    // Whatever was changed and not cancelled is taken as the page goes.
    SaveEditState(0);
    if (!m_page)
        return;
    if (dialog && !pagesRemoved) {
        int row = -1, tab = -1;
        m_page->activeTab(dialog, &row, &tab);
        // No active row (-1) is remembered as row 0, tab 0; row 1 with tab -1 becomes row 1, tab
        // 0. No negative tab is stored here, which keeps -1 free as the mark of OnTreeItemsGone.
        remembered() = { std::max(row, 0), row < 0 ? 0 : std::max(tab, 0) };
        // The strip the shown page hid comes back.
        if (row >= 0)
            OnPageNotify(dialog, m_page->page(), false);
    }
    // Without a dialog the pages count as removed already.
    removeOwnPages(m_page.get(), dialog, pagesRemoved || !dialog);
    m_page.reset();
}

CZRO_SearchManager::CZRO_SearchManager(const DesktopServices &services)
    : CManagerObject(ObjectType::SearchManager, services)
{
    ResetDefaults();
}

// Defined here, where ISearchOptionsPage is a complete type, because the unique_ptr needs that to
// delete the page.
CZRO_SearchManager::~CZRO_SearchManager() = default;

// Sets the members only; neither SetModified nor the count hook is called.
void CZRO_SearchManager::ResetDefaults()
{
    m_options = Options();
    m_criteria = SearchCriteria();
    m_paneStates.fill(0);
}

int CZRO_SearchManager::ResetSettings(CProgressSink *progress)
{
    CManagerObject::ResetSettings(progress);
    ResetDefaults();
    return 1;
}

CZRO_SearchManager::Options CZRO_SearchManager::clamped(Options o)
{
    // Any nonzero flag counts as 1. The two numbers move to the nearest bound, so 0 searches
    // becomes 1 and 25 becomes 10.
    o.movePages = o.movePages ? 1 : 0;
    o.simultaneousSearches = std::clamp(o.simultaneousSearches, MinSearches, MaxSearches);
    o.maxHits = std::clamp(o.maxHits, MinHits, MaxHits);
    o.openFirst = o.openFirst ? 1 : 0;
    o.keepSettings = o.keepSettings ? 1 : 0;
    return o;
}

SearchCriteria CZRO_SearchManager::clamped(SearchCriteria c)
{
    // An unknown kind or age falls back to the first value, not to the nearest: age 27 becomes 0,
    // while a folderDateKind of 9 becomes 2.
    if (c.kind < SearchCriteria::DesktopObjects || c.kind > SearchCriteria::Headlines)
        c.kind = SearchCriteria::DesktopObjects;
    if (c.age < 0 || c.age >= AgeCount)
        c.age = 0;
    c.folderDateKind = std::clamp(c.folderDateKind, 0, 2);
    c.folderDateCompare = std::clamp(c.folderDateCompare, 0, 2);
    c.postedCompare = std::clamp(c.postedCompare, 0, 3);
    c.ageCompare = std::clamp(c.ageCompare, 0, 1);
    c.dateMode = std::clamp(c.dateMode, 0, 2);
    c.includeSubfolders = c.includeSubfolders ? 1 : 0;
    c.unreadOnly = c.unreadOnly ? 1 : 0;
    c.setText(c.textString());
    return c;
}

// Both halves must keep the same field order. No length precedes the criteria block; the reader
// takes StoredSize bytes, so toStored has to deliver exactly that many.
void CZRO_SearchManager::Serialize(pf::Archive &ar)
{
    // The base's name and GUID are not part of the record.
    if (ar.IsStoring()) {
        ar << storedFormat;
        ar << m_options.movePages << m_options.simultaneousSearches << m_options.maxHits
           << m_options.openFirst << m_options.keepSettings;
        // The cabinet is cleared on a copy, so the running manager keeps its own while the file
        // gets none.
        SearchCriteria stored = m_criteria;
        stored.cabinet = pf::Guid();
        const QByteArray bytes = stored.toStored();
        ar.Write(bytes.constData(), pf::u32(bytes.size()));
        ar << pf::i32(PaneStateCount);
        for (pf::i32 state : m_paneStates)
            ar << state;
        return;
    }
    pf::u8 format = 0;
    ar >> format;
    if (format == 0)
        return;
    Options options;
    ar >> options.movePages >> options.simultaneousSearches >> options.maxHits >> options.openFirst
        >> options.keepSettings;
    const QByteArray bytes = ar.readBytes(SearchCriteria::StoredSize);
    // The stored count is read only to get past it. The loop fills PaneStateCount values, so that
    // constant is part of the record's layout.
    pf::i32 ignored = 0;
    ar >> ignored;
    PaneStates states {};
    for (pf::i32 &state : states)
        ar >> state;
    // Only a record read whole is taken.
    m_options = clamped(options);
    m_criteria = clamped(SearchCriteria::fromStored(bytes));
    m_criteria.cabinet = pf::Guid();
    m_criteria.cancelWord = 0;
    m_paneStates = states;
}

bool CZRO_SearchManager::ApplyOptions(const Options &options)
{
    const Options next = clamped(options);
    m_optionsChanged = false;
    // Compared after clamping: 15 searches entered while 10 is kept is no change, and the desktop
    // stays unmodified.
    if (next == m_options)
        return false;
    // Worked out before m_options is replaced. The hook runs afterwards, so a hook that asks
    // options() sees the new count.
    const bool countChanged = next.simultaneousSearches != m_options.simultaneousSearches;
    m_options = next;
    if (countChanged && m_countHook)
        m_countHook(m_options.simultaneousSearches);
    SetModified();
    return true;
}

namespace {

// The three groups, each copied as a whole (never the start folders).
void copyObjectGroup(const SearchCriteria &from, SearchCriteria &to)
{
    to.cabinet = from.cabinet;
    to.objectKinds = from.objectKinds;
    to.objectFields = from.objectFields;
}

void copyFolderGroup(const SearchCriteria &from, SearchCriteria &to)
{
    // The target's start folder is emptied rather than left as it was.
    to.folderStart = {};
    to.folderTypes = from.folderTypes;
    to.folderFields = from.folderFields;
    to.folderDateKind = from.folderDateKind;
    to.folderDateCompare = from.folderDateCompare;
    to.folderDate1 = from.folderDate1;
    to.folderDate2 = from.folderDate2;
}

void copyHeadlineGroup(const SearchCriteria &from, SearchCriteria &to)
{
    to.headlineStart = {};
    to.includeSubfolders = from.includeSubfolders;
    to.headlineFolders = from.headlineFolders;
    to.headlineFields = from.headlineFields;
    to.unreadOnly = from.unreadOnly;
    to.postedCompare = from.postedCompare;
    to.ageCompare = from.ageCompare;
    to.age = from.age;
    to.dateMode = from.dateMode;
    to.posted1 = from.posted1;
    to.posted2 = from.posted2;
}

} // namespace

void CZRO_SearchManager::GetCriteria(SearchCriteria &out) const
{
    out.kind = m_criteria.kind;
    out.reserved4 = m_criteria.reserved4;
    out.text = m_criteria.text;
    copyObjectGroup(m_criteria, out);
    copyFolderGroup(m_criteria, out);
    copyHeadlineGroup(m_criteria, out);
    out.cancelWord = m_criteria.cancelWord;
}

void CZRO_SearchManager::SetCriteria(const SearchCriteria &c)
{
    m_criteria.kind = c.kind;
    m_criteria.reserved4 = c.reserved4;
    // Only the group of this kind is replaced, so a headline search leaves the remembered object
    // and folder choices alone.
    switch (c.kind) {
    case SearchCriteria::DesktopObjects:
        copyObjectGroup(c, m_criteria);
        break;
    case SearchCriteria::BookmarkFolders:
        copyFolderGroup(c, m_criteria);
        break;
    case SearchCriteria::Headlines:
        // The cancel word belongs to a run, not to the remembered criteria.
        copyHeadlineGroup(c, m_criteria);
        break;
    default:
        break;
    }
    SetModified();
}

bool CZRO_SearchManager::RunCommand(unsigned id, qintptr lParam)
{
    // Without a hook, or when the hook opens nothing, the answer is false; the command is not
    // passed on to the base.
    if (id == ID_DESKTOP_SEARCH)
        return m_openPageHook && m_openPageHook();
    return CManagerObject::RunCommand(id, lParam);
}

bool CZRO_SearchManager::CanRunCommand(unsigned id) const
{
    // Tests only that a hook is set, since calling it would open a page.
    if (id == ID_DESKTOP_SEARCH)
        return bool(m_openPageHook);
    return CManagerObject::CanRunCommand(id);
}

void CZRO_SearchManager::SetPaneState(const PaneStates &states)
{
    m_paneStates = states;
    // The flag is shared with the options page, so ApplyOptions and RestoreEditState clear it as
    // well. The desktop is not marked modified here.
    m_optionsChanged = true;
}
