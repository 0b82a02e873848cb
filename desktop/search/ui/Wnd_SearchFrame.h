#pragma once
// The window of a search page: the search pane docked on the left, the
// result view of the last search on the right and the summary line under
// it. It holds the page (one reference) for as long as it lives, is the
// page's view and shows "Search in Progress" while a search runs.
//
// Threading: the user-interface thread.

#include "desktop/search/SearchPage.h"
#include "desktop/search/headlines/SearchHeadlines.h"
#include "platform/com/ComPtr.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CSearchHeadlineView;
class ICopyHeadlinesHost;
class CSearchTasksPane;
class QLabel;
class QTreeWidget;
class QTimer;
class QTreeWidgetItem;
class QVBoxLayout;

namespace pf::web {
class WebView;
}

class CWnd_SearchFrame : public QWidget, public ISearchPageView
{
    Q_OBJECT
public:
    CWnd_SearchFrame(CSearchPage *page, QWidget *parent = nullptr);
    ~CWnd_SearchFrame() override;

    // Starts on the kind (0: the remembered one) with the Search Manager's
    // remembered criteria when it keeps them.
    void start(int kind, const QString &text);

    CSearchTasksPane *pane() const { return m_pane; }
    CSearchPage *page() const { return m_page.get(); }
    // The kind-1/2 result list (control id 0xE900), or null.
    QTreeWidget *resultList() const { return m_list; }
    // The kind-3 headline list, or null, and the page's copy of the headlines.
    QTreeWidget *headlineList() const { return m_headlines; }
    // The selected headline's page under the list, or null.
    CSearchHeadlineView *headlineView() const { return m_headlineView; }
    CSearchFeed &feed() { return m_feed; }
    // A headline command (headlinecmd) on the headlines given, else on the
    // selection, focused first.
    void runHeadlineCommand(unsigned command, const std::vector<CSearchHeadline *> *given = nullptr);
    QString statusText() const;

    // ISearchPageView
    void ShowResults(const SearchResultBlock &results, int maxRows) override;
    std::vector<bool> PaneGroupStates() const override;
    int SelectedCount() const override;
    int CurrentResult() const override { return currentResult(); }
    bool RunOnSelectedHeadlines(bool goTo) override;
    // What a drag of the selected headlines (focused first) carries and the
    // effects it allows; null without a selected headline.
    pf::ComPtr<pf::dnd::IDataObject> headlineDragData(pf::u32 *effects) const;

    // The row's index into the results (-1: the placeholder or none).
    static int resultIndexOf(const QTreeWidgetItem *item);
    // The focused selected row's result, or -1.
    int currentResult() const;
    // The first selected row's result (the menu's and double click's), or -1.
    int firstSelectedResult() const;
    // The view of a new browser window the host gives a headline page's
    // new-window request; null when it gave none (`refused`: it said no).
    pf::web::WebView *newBrowserWindow(bool *refused);

    // Who shows "Copy Headlines" and copies into the chosen container, and
    // the tree's root there (none: the command does nothing).
    void setCopyHeadlinesHost(std::shared_ptr<ICopyHeadlinesHost> host, const pf::shell::IdList &root)
    {
        m_copyHost = std::move(host);
        m_copyRoot = root;
    }

    // How long the dialog stays hidden and how often it looks (tests).
    static void setProgressTiming(int tickMs, int hiddenTicks);
    // Told true while a search runs and false after it (the program holds
    // off its autosave and other commands meanwhile).
    static void setBusyHook(std::function<void(bool)> hook);
    // The headline rows' text colours by state, read as rows are made:
    // current, old, new and important, as colour words (0x00BBGGRR; -1 the
    // list's own colour). None: the list's colour throughout.
    using HeadlineColours = std::array<pf::u32, 4>;
    static void setHeadlineColoursHook(std::function<HeadlineColours()> hook);

private:
    void clearResults();
    void fillObjectOrFolderList(const SearchResultBlock &results, int maxRows);
    void showResultMenu(const QPoint &global);
    void fillHeadlineView(const SearchResultBlock &results, int maxRows);
    // The rows again from the page's copy, the focus on the headline given
    // (none: the one that had it), which is shown when it inherited it.
    void refreshHeadlineRows(const CSearchHeadline *focus = nullptr, bool inherited = false);
    CSearchHeadline *focusedHeadline() const;
    // The row's headline as the page below; with markRead an unread one
    // becomes read.
    void showHeadline(QTreeWidgetItem *item, bool markRead);
    // A new row of the headline, and a row's texts, state picture, font
    // and colour again where they changed; with a charset the location
    // shows as "<charset>location".
    void addHeadlineRow(QTreeWidgetItem *item, CSearchHeadline &headline);
    void updateHeadlineRow(
        QTreeWidgetItem *item, const CSearchHeadline &headline, const QString &charset = {});
    // The selection as last reported, a change of it, and the report once
    // it settled.
    void notePendingSelection();
    void headlineSelectionChanged();
    void selectionSettled();
    std::vector<CSearchHeadline *> chosenHeadlines() const;
    // The headlines through the mail dialogs.
    void mailHeadlines(const std::vector<CSearchHeadline *> &chosen);
    void showHeadlineMenu(const QPoint &global);

    const pf::ComPtr<CSearchPage> m_page;
    CSearchTasksPane *m_pane;
    QWidget *m_client;
    QVBoxLayout *m_clientLayout;
    QWidget *m_view = nullptr;
    QTreeWidget *m_list = nullptr;
    QTreeWidget *m_headlines = nullptr;
    // The rows are being made again: a new current row is no choice.
    bool m_refilling = false;
    // The colours as the rows were last made.
    HeadlineColours m_colours { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };
    CSearchHeadlineView *m_headlineView = nullptr;
    QTimer *m_settle = nullptr;
    const CSearchHeadline *m_pendingItem = nullptr;
    int m_pendingCount = 0;
    std::shared_ptr<ICopyHeadlinesHost> m_copyHost;
    pf::shell::IdList m_copyRoot;
    CSearchFeed m_feed;
    QLabel *m_status;
};
