#pragma once
// The web viewer (type 1): pages in the web engine inside a previewer's
// frame. CPV_WEBBrowser is the viewer the previewer drives; its page is a
// CPV_WebView, the program's HTML view with the viewer's event handling,
// which lives in the frame window (the frame may delete it first).
//
// The viewer reports the page to the previewer's site (address, title,
// status text, progress, document events), keeps the command states the
// host asks for, owns the status-bar panes while it is current, screens
// pages the host opened as pop-ups, and hands new-window requests to the
// site.
// Threading: the UI thread only.

#include "desktop/web/view/VelunorHTMLView.h"
#include "interfaces/PreviewerInterfaces.h"
#include "view/previewer/ViewerWindows.h"
#include "view/previewer/WebViewer.h"

#include <QPointer>
#include <QTimer>

class CPV_WEBBrowser;
class QProgressBar;

void installWebViewer();
// The page-information dialog for a previewer's page (web command 4672).
int showPageInformation(CPreviewer *owner, const PageInformationRecord &record);

class CPV_WebView final : public CVelunorHTMLView
{
    Q_OBJECT
public:
    CPV_WebView(CPV_WEBBrowser *viewer, QWidget *parent);
    ~CPV_WebView() override;
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::HResult SetDownloadControl(std::uint32_t flags, std::uint32_t value) override;
    void viewerGone() { m_viewer = nullptr; }
    // The host hears that the page opened a window it follows into.
    void noticeNewWindow() { notifyHost(WebNoticeNewWindow); }
    // The state of the Shift key at the last user action.
    bool shiftAtAction() const { return m_shift; }
    // The program view's document-complete handling (the session's and the
    // listener's notices).
    void baseDocumentComplete(const QUrl &url, bool mainFrame)
    {
        CVelunorHTMLView::OnDocumentComplete(url, mainFrame);
    }

protected:
    bool OnBeforeNavigate2(const QUrl &url) override;
    void OnProgressChange(int progress, int maximum) override;
    void OnDocumentComplete(const QUrl &url, bool mainFrame) override;
    void OnDownloadBegin() override;
    void OnDownloadComplete() override;
    pf::web::WebView *OnNewWindow2(const pf::web::NewWindowRequest &request) override;
    void OnNavigateComplete2(const QUrl &url) override;
    void OnTitleChange(const QString &title) override;
    void OnStatusTextChange(const QString &text) override;
    void OnCommandStateChange(int command, bool enable) override;
    void OnWindowClosing() override;
    void OnScriptError(const QString &message) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool acceptNavigation(pf::web::WebView *view, const pf::web::NavigationRequest &request) override;

private:
    CPV_WEBBrowser *m_viewer;
    bool m_shift = false;
};

// The viewer's panes in the previewer's status bar while it is current: the
// status text, the busy animation, the progress bar in the second pane while
// a page loads, the padlock and the zone.
class CPV_WebStatusPanes
{
public:
    explicit CPV_WebStatusPanes(CPV_WEBBrowser &viewer);
    ~CPV_WebStatusPanes();
    CPV_WebStatusPanes(const CPV_WebStatusPanes &) = delete;
    CPV_WebStatusPanes &operator=(const CPV_WebStatusPanes &) = delete;

    // The progress bar lives in the page's view until a load shows it.
    void makeProgressBar(QWidget *view);
    // Lays the panes out and fills them (SetupStatusBar), or gives them back.
    void layout();
    void release();
    void setBusy(bool on);
    void placeProgressBar(bool inBar);

    // The status texts as layout() writes them (parts 0 to last), and
    // whether the padlock shows.
    QStringList statusTexts() const { return m_texts; }
    bool padlockShown() const { return m_padlock; }
    bool progressInStatusBar() const { return m_progressInBar; }
    bool busyAnimating() const { return m_busy.isActive(); }

private:
    friend class CPV_WebPageEvents;
    void busyTick();

    CPV_WEBBrowser &m_viewer;
    QPointer<QProgressBar> m_progress;
    QTimer m_busy;
    int m_frameIndex = -1;
    int m_partCount = 0;
    QStringList m_texts;
    bool m_padlock = false, m_progressInBar = false;
};

// The page's events as its viewer takes them: the site's notices, the
// pop-up checks, the toolbar states, the links and the frames a finished
// page keeps. It works on its viewer's state, which owns it.
class CPV_WebPageEvents
{
public:
    explicit CPV_WebPageEvents(CPV_WEBBrowser &viewer)
        : m_viewer(viewer)
    {
    }
    bool onBeforeNavigate(const QUrl &url);
    void onNavigateComplete(const QUrl &url);
    void onDocumentComplete(const QUrl &url, bool mainFrame);
    void onDownloadBegin();
    void onDownloadComplete();
    void onProgress(int progress, int maximum);
    void onTitle(const QString &title);
    void onStatusText(const QString &text);
    void onCommandState(int command, bool enable);
    pf::web::WebView *onNewWindow(const pf::web::NewWindowRequest &request);
    void onViewDestroyed();

private:
    void pageReadyIfComplete();
    void toolbarState(int command, bool enabled);
    bool popupAllowed(int check, const QString &a, const QString &b);
    void takeSnapshot();
    void restoreFrames();

    CPV_WEBBrowser &m_viewer;
};

// The page commands of the viewer's menus that work on the page as a whole:
// home, the text-size menu, the page's context menu, the favourite, the
// feed discovery and mailing the page or its address.
class CPV_WebPageCommands
{
public:
    explicit CPV_WebPageCommands(CPV_WEBBrowser &viewer)
        : m_viewer(viewer)
    {
    }
    void goHome();
    void runTextSizeMenu();
    void pageContextMenu(const QPoint &at);
    void addFavorite();
    void discoverFeed();
    void mailPage();
    void sendMail(const QString &subject, const QString &note, const QString &attachment);

private:
    CPV_WEBBrowser &m_viewer;
};

class CPV_WEBBrowser final : public CWebViewer
{
public:
    CPV_WEBBrowser();
    ~CPV_WEBBrowser() override;

    // The viewer contract.
    bool Create() override;
    int CanShow(const QString &path, int *error) override;
    int ShowFile(const QString &path, int *error) override;
    void ExecMenuItem(int kind, int index) override;
    std::unique_ptr<pf::ui::Menu> GetMenu() override;
    int Paint(QPainter *painter, const QRect &update) override;
    bool QueryCommandState(int id, int *enabled, int *checked) override;
    std::unique_ptr<pf::ui::Menu> GetExtraMenu(int kind) override;
    bool QueryMenuItemState(int kind, int index, int *enabled, int *checked) override;
    void Deactivate() override;
    int SetHomePage(const QString &text) override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    void ExecCommand(int id) override;
    void Serialize(CStateArchive &ar) override;
    void LoadOldState(CStateArchive &ar) override;
    void ContextMenu(QWidget *window, int x, int y) override;
    void Destroy() override;
    bool Close() override;
    void ReleaseStatusBar() override;
    void SetupStatusBar() override;
    void ShowViewerWindow(int showCommand) override;

    // The previewer's browser operations.
    bool SetZoom(int percent) override;
    int zoomPercent() const override { return m_zoom; }
    bool canGoBack() const override { return m_back; }
    bool canGoForward() const override { return m_forward; }
    void GoBack() override;
    void GoForward() override;
    void StopLoading(bool closing) override;
    void Refresh() override;
    bool SaveWithBaseHref(const QString &path) override;
    bool hasBrowser() const override { return m_view; }
    int readyState() const override;
    int progressPercent() const override { return m_percent; }
    QString locationUrl() const override;
    QString locationName() const override;
    QString pageTitle() const override { return m_title; }
    QStringList frameAddresses() const override;
    QStringList linkAddresses() const override { return m_links; }
    QStringList historyTitles() const override;
    int historyIndex() const override;
    bool GoHistory(int delta) override;
    void ApplyDownloadControl(bool refresh) override;
    bool SetOverlayWindow(QWidget *window) override;
    QWidget *overlayWindow() const override { return m_overlay; }
    void SetFirstAddressIsHome(bool on) override { m_firstIsHome = on; }
    void SetPopupCheck(bool on) override { m_popupCheck = on; }
    void RunScriptAddress(const QString &script) override;
    pf::HResult QueryWebInterface(const pf::Guid &iid, void **out) override;

    CPV_WebView *view() const { return m_view; }
    QString currentAddress() const { return m_current; }
    int textSize() const { return m_textSize; }
    bool isClosing() const { return m_closing; }
    bool textSizeAvailable() const { return m_textSizeAvailable; }
    // The web options send every link of the page to a new window.
    bool opensLinksInNewWindows() const;
    const CPV_WebStatusPanes &statusPanes() const { return m_panes; }

    // The page's events (from its view).
    CPV_WebPageEvents &pageEvents() { return m_events; }

private:
    friend class CPV_WebPageEvents;
    friend class CPV_WebStatusPanes;
    friend class CPV_WebPageCommands;
    bool createWindow();
    bool isCurrent() const;
    IPreviewerSite *site() const;
    void navigateTo(const QString &target);
    void applyHostUi();

    QPointer<CPV_WebView> m_view;
    QPointer<QWidget> m_overlay;
    QString m_current, m_title, m_statusText, m_home, m_lastShown, m_contentType;
    QStringList m_links;
    bool m_back = false, m_forward = false, m_refresh = false, m_textSizeAvailable = true;
    bool m_firstIsHome = false, m_closing = false, m_navCompleted = false, m_navigating = false;
    bool m_popupCheck = false;
    int m_textSize = 2;
    int m_zoom = -1;
    int m_percent = 100; // nothing loads before the first page
    pf::u32 m_reserved = 0;
    std::vector<pf::u32> m_encodingIds;
    CPV_WebStatusPanes m_panes { *this };
    CPV_WebPageEvents m_events { *this };
    CPV_WebPageCommands m_commands { *this };
};
