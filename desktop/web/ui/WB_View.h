#pragma once
// The view of an internal browser window: applies a pop-up's requested look
// on its first navigation, asks the pop-up blocker about new windows, titles,
// addresses and bars, keeps the status bar (text, progress, secure-page
// lock, security zone) and runs the page commands (navigation, printing,
// editing, text size, zoom, encoding, favourites, mail).
//
// Threading: the main thread only.

#include "desktop/web/view/VelunorHTMLView.h"

class CWB_MainFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;

class CWB_View : public CVelunorHTMLView
{
    Q_OBJECT
public:
    explicit CWB_View(CWB_MainFrame *frame);
    ~CWB_View() override;

    bool OnCommandId(int id);
    // Enabled and checked states of a page command.
    struct CommandState
    {
        bool known = false, enabled = false, checked = false;
    };
    CommandState OnUpdateCommandId(int id) const;
    void FillHistoryMenu(QMenu *menu, bool back);
    void FillEncodingMenu(QMenu *menu);
    void SetStatusBar(QStatusBar *bar);
    void PrepareClose();
    void NavigateTo(const QString &address);
    QString GetPageTitle() const { return m_strTitle; }
    QString location() const;
    void Navigate2(
        const QString &url, const QByteArray &headers = {}, const QByteArray &postData = {}) override;

    void setPopupChecks(bool on) { m_bPopupChecks = on; }
    bool popupChecks() const { return m_bPopupChecks; }
    bool isClosing() const { return m_bClosing; }
    int zoom() const { return m_nZoom; }
    // The zoom applied to the page body ("%d%%"); 0 the desktop's default.
    void ApplyZoom(int percent);
    // The requested look of the first navigation (a pop-up's).
    void setRequestedLook(const pf::web::NewWindowRequest &request)
    {
        m_look = request;
        m_bHasLook = true;
    }
    // The zone pane's text and the status text.
    QString zoneText() const;
    QString statusText() const { return m_strStatus; }
    // Adds the page to the Favorites folder; the file written or empty.
    QString AddToFavorites();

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

private:
    void firstNavigation(const QUrl &going);
    void placeFrame(const pf::web::NewWindowRequest &look);
    void OnGeometryRequest(const QRect &geometry);
    void blockWindow();
    void UpdateStatusBar();
    void sendPage(bool asLink);
    bool SavePageWithBase(const QString &path, const QString &html);
    void printPage(int id);
    void showPageInformation();

    CWB_MainFrame *m_frame;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_lockLabel = nullptr;
    QLabel *m_spareLabel = nullptr;
    QLabel *m_zoneLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_bBack = false, m_bForward = false, m_bRefresh = true;
    bool m_bProgressShown = false;
    bool m_bClosing = false;
    bool m_bFirstNavigation = true;
    bool m_bPopupChecks = false;
    bool m_bHasLook = false;
    bool m_bLoading = false;
    bool m_bLastBack = true;
    pf::web::NewWindowRequest m_look;
    QString m_strStatus, m_strTitle, m_strLastUrl;
    int m_nZoom = -1;
};
