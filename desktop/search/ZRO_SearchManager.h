#pragma once
// The Search Manager: the search options (moving search pages with the
// selection, how many search pages a panel keeps, the most hits a list
// shows, where a new search page goes, keeping the last criteria), the
// criteria of the last search and the collapsed groups of the search pane.
// Its record is the desktop file's "ZR Search Manager" stream; values read
// from a file are brought into their ranges, so a damaged stream cannot
// make a list of two billion rows or a page of kind 9.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"
#include "desktop/search/SearchCriteria.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

class CProgressSink;
class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class ISearchOptionsPage;

class CZRO_SearchManager : public CManagerObject
{
public:
    static constexpr int PaneStateCount = 11;
    using PaneStates = std::array<pf::i32, PaneStateCount>;

    // The five options of the options page.
    struct Options
    {
        pf::i32 movePages = 1;
        pf::i32 simultaneousSearches = 4;
        pf::i32 maxHits = 500;
        pf::i32 openFirst = 0;
        pf::i32 keepSettings = 1;
        friend bool operator==(const Options &, const Options &) = default;
    };
    // The ranges a loaded or entered value is kept within.
    static constexpr int MinSearches = 1, MaxSearches = 10;
    static constexpr int MinHits = 10, MaxHits = 2000;
    static constexpr int AgeCount = 27;

    explicit CZRO_SearchManager(const DesktopServices &services);
    ~CZRO_SearchManager() override;

    using OptionsPageFactory = std::function<std::unique_ptr<ISearchOptionsPage>(
        CZRO_SearchManager *manager, CCtrlTab2DDlg *dialog)>;
    // The widget layer's maker of the options page (none headless).
    static void setOptionsPageFactory(OptionsPageFactory factory);

    int GetImageIndex(bool) const override { return 38; }
    // The options page in its "Options" row, opened on the row and tab last
    // shown; the tab strip hides while it shows. A change on it is only
    // noted; Apply (and the page going) takes its values, Cancel shows the
    // kept values again.
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool SaveEditState(int reserved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    // The row and tab the properties dialog opens on, for every Search
    // Manager of the run; forgotten (the first tab again) once no Search
    // Manager is left in an object-manager tree.
    static std::pair<int, int> rememberedTab();
    static void OnTreeItemsGone();
    ISearchOptionsPage *optionsPage() const { return m_page.get(); }
    void Serialize(pf::Archive &ar) override;
    int ResetSettings(CProgressSink *progress) override;
    void ResetDefaults();

    const Options &options() const { return m_options; }
    // Takes options from the options page (brought into range); a changed
    // simultaneous count goes to the panels through the count hook. Marks
    // the desktop modified when anything changed; true then.
    bool ApplyOptions(const Options &options);
    // Who hears of a new simultaneous search count (the Desktop Manager's
    // two panels).
    void setSearchCountHook(std::function<void(int)> hook) { m_countHook = std::move(hook); }
    // Opens a search page in the command's panel ("Desktop Search"); true
    // when one opened.
    void setOpenPageHook(std::function<bool()> hook) { m_openPageHook = std::move(hook); }
    bool RunCommand(unsigned id, qintptr lParam) override;
    bool CanRunCommand(unsigned id) const override;

    // The remembered criteria into `out` (which the caller cleared): kind,
    // the reserved word, text and all three groups; no start folders; the
    // words the manager does not keep stay as the caller had them.
    void GetCriteria(SearchCriteria &out) const;
    // Remembers kind, the reserved word and the group of that kind only
    // (never the text or a start folder or the cancel word); marks the
    // desktop modified.
    void SetCriteria(const SearchCriteria &criteria);
    const SearchCriteria &rememberedCriteria() const { return m_criteria; }

    void SetPaneState(const PaneStates &states);
    const PaneStates &GetPaneState() const { return m_paneStates; }
    bool optionsChanged() const { return m_optionsChanged; }
    void setOptionsChanged(bool changed) { m_optionsChanged = changed; }

    // A value from a file or a page within its range.
    static Options clamped(Options options);
    static SearchCriteria clamped(SearchCriteria criteria);

private:
    Options m_options;
    SearchCriteria m_criteria;
    PaneStates m_paneStates {};
    bool m_optionsChanged = false;
    std::function<void(int)> m_countHook;
    std::function<bool()> m_openPageHook;
    std::unique_ptr<ISearchOptionsPage> m_page;
};

// The options page "Search Manager - Options" in the properties dialog; the
// widget layer makes it (and puts it into the dialog).
class ISearchOptionsPage : public IManagerPages
{
public:
    virtual CCtrlTab2DDlgPage *page() const = 0;
    // The controls show the options; the options the controls show.
    virtual void setValues(const CZRO_SearchManager::Options &options) = 0;
    virtual CZRO_SearchManager::Options values() const = 0;
    // The dialog's shown row and tab (-1 for none), and showing one (set
    // for the first showing while the dialog has no window yet).
    virtual void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const = 0;
    virtual void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) = 0;
};
