#pragma once
// CSV_Folder, the view of the link folders (links, feeds, containers, news
// queries and their feed-side twins). It shows its node's children in the
// link list, or, in web mode, the node's page through a previewer of the
// viewer library inside the view window. The previewer comes from the
// host's site when it lends one, else it is made by class.
//
// Threading: the view window's thread only.

#include "links/views/SV_View.h"

#include <vector>

class CHeadlineListCtrl;
class CRSS_Feed;
class CRSS_Item;
class CWnd_HtmlView;
struct HeadlineDateCache;
struct HeadlinePageLink;
class IPreviewer;
class IPreviewerWindow;
class QSplitter;
class QUrl;
namespace pf::ui {
class Menu;
}
namespace pf::ipc {
enum class RequestResult;
}

class CSV_Folder : public CSV_View
{
public:
    explicit CSV_Folder(CSF_Node *folder);

    pf::HResult TranslateAccelerator(QKeyEvent *key) override;
    pf::HResult DestroyViewWindow() override;

    // ILinkView
    pf::IUnknown *GetPreviewer() override;
    pf::u16 SetWebMode(pf::u16 request) override;
    int CanShowWebMode() override;

    // IViewCommands: the WEB Mode command besides the base's.
    bool isCommandEnabled(pf::u32 id) override;
    pf::HResult MergeViewMenus(pf::u32 state) override;
    bool isCommandChecked(pf::u32 id) override;

    void OnCommand(pf::u32 command) override;
    void NavigatePage() override;
    void ToggleWebMode();
    void SwitchToWebMode();
    void SwitchToListMode();
    // Feeds and containers count their headlines in the status bar.
    void SetStatusText(int kind, const QString &text = {}) override;
    // Tells the host that the view switched between list and page.
    void ReportViewChanged();
    bool pageShown() const { return m_pageShown; }
    bool webMode() const { return m_webMode; }
    // The previewer's window while there is one.
    QWidget *previewerWindow() const;

    // --- the headline pane of feeds, news queries and containers in web
    // mode (SV_FolderHeadlines.cpp): the list above, the page below.
    CHeadlineListCtrl *headlineList() const { return m_headlines; }
    CWnd_HtmlView *headlinePage() const { return m_page; }
    void BuildHeadlinePane();
    void DestroyHeadlinePane();
    void FillHeadlines();
    void RefillHeadlines() override;
    QWidget *HeadlineWindow() const override;
    QWidget *HeadlineDropWindow() const override;
    // A drag of the selected headlines (copy or move).
    void DragSelectedHeadlines();
    // "Copy To..." and "Move To...": the headlines go to the container the
    // user chooses.
    void CopyOrMoveHeadlines(const std::vector<CRSS_Item *> &headlines, bool move);
    // The link in a new page of the desktop's browser; 1 when it went there.
    int OpenInHostBrowser(const QString &link);
    void RedrawHeadlines() override;
    void OnHeadlinesChanged() override;
    pf::IUnknown *ViewIdentity() override { return static_cast<pf::shell::IShellView *>(this); }
    bool HeadlineSelectionState(int *selected, int *important, int *read) override;
    int RunViewHeadlineCommand(int command) override { return RunHeadlineCommand(command); }
    // After the store changed: rows updated, gone ones deleted, new ones on
    // top, the selection kept.
    void UpdateHeadlines();
    // Feeds: selects the rows of that title; 1 when one matched.
    int SelectHeadline(const QString &title);
    bool SelectHeadlineBySummary(const QString &summary) override { return SelectHeadline(summary) != 0; }
    void SaveHeadlineColumns();
    void LoadHeadlineColumns();
    int OnHeadlineListEvent(int event, qint64 value, qint64 extra);
    void ShowSelectedHeadline(int row);
    // The selected headlines (or the given ones); 1 when the command was handled.
    int RunHeadlineCommand(int command, std::vector<CRSS_Item *> *headlines = nullptr);
    std::vector<CRSS_Item *> GetSelectedHeadlines() const;
    // The context menu of the list (3028 feeds, 3042 containers; on a
    // headline or the background), thinned by the headlines it is for.
    std::unique_ptr<pf::ui::Menu> HeadlineMenu(bool onItem) const;
    // Shows it at the screen point (or runs a fixed command); the command's answer.
    int HeadlineContextMenu(CRSS_Item *hit, const QPoint &at, int fixedCommand);
    void SelectHeadlinesByState(int command);
    void InvertHeadlineSelection();
    // The link as text, "FileContents" and "FileGroupDescriptor" on the clipboard.
    static void CopyHeadlineLink(const QString &link, const QString &title);
    // The link and title to the desktop's request receiver (a new section).
    static pf::ipc::RequestResult SendLinkAsSection(const QString &link, const QString &title);
    // The registry key of the column settings.
    static QString headlineColumnsKey();

protected:
    ~CSV_Folder() override;
    bool CreateViewWindowImpl(const pf::shell::FolderSettings *settings, pf::shell::IShellBrowser *browser,
        const QRect &rect, QWidget **out) override;

    // The node's location before any "javascript:" part (the page web mode
    // shows).
    virtual QString pageLocation() const;
    // Shows the previewer's window as it is (no page is opened).
    void ShowPreviewerWindow();
    // Whether web mode has shown its page (a later entry only shows the
    // previewer again).
    void setPageShown(bool shown) { m_pageShown = shown; }
    // Opens the blank page, so that the previewer's web page exists; false
    // when the previewer shows no web page.
    bool ShowBlankPage();

private:
    struct Previewer;
    bool CreatePreviewer();
    // A made previewer's set-up before its window is made; false fails the
    // creation.
    virtual bool PreparePreviewer(pf::IUnknown *previewer)
    {
        Q_UNUSED(previewer);
        return true;
    }
    // Hands the previewer to the host that may lend it again.
    void ReturnPreviewer(pf::IUnknown *previewer);
    void ReleasePreviewer();
    void ShowNodePage();
    void ShowLoginPage();
    void UpdateToolbarButtons();
    void fitPreviewer();

    int InsertHeadlineRow(
        CRSS_Item *item, const QString &fallbackDate, bool top, HeadlineDateCache *dates = nullptr);
    void UpdateHeadlineRow(
        int row, CRSS_Item *item, const QString &fallbackDate, HeadlineDateCache *dates = nullptr);
    CRSS_Feed *headlineStore(bool create);
    QString fallbackDate(const CRSS_Feed *store) const;
    void writeHeadlinePage(CRSS_Feed *store, CRSS_Item *item);
    // How the page and the open command read a headline's link here.
    HeadlinePageLink headlineLink() const;
    bool mayOpenHeadlineLink(const QUrl &target) const;
    void openLater(const QString &link);
    void markHeadlinesChanged(CRSS_Feed *store);
    int OnPageEvent(int event, const QString &address);
    void showNoLink();

    std::unique_ptr<Previewer> m_previewer;
    QSplitter *m_split = nullptr;
    CHeadlineListCtrl *m_headlines = nullptr;
    CWnd_HtmlView *m_page = nullptr;
    bool m_pageShown = false;
    bool m_navigating = false;
    std::unique_ptr<QObject> m_windowGuard;
};

// The text of a headline command in the views' menus ("" for another id).
QString HeadlineCommandText(int id);
