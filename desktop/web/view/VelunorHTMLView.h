#pragma once
// The base of the program's web views: one page of the web view bridge with
// the IWebView face through which a host (the recorder, the login manager)
// or a listener attaches, the notices they get about navigation, the record
// of the user's last click or key press (which tells user-initiated pop-ups
// from automatic ones), application commands (mouse side buttons, media
// keys) and the encoding menu.
//
// The engine's events arrive as the virtual On... operations, in navigation
// order: OnBeforeNavigate2 (false refuses), OnDownloadBegin, OnProgressChange,
// OnTitleChange / OnNavigateComplete2, OnDocumentComplete for each frame
// (main frame last), OnDownloadComplete.
//
// Threading: the main thread only. The IWebView count does not keep the
// view alive: a view inside a window goes with the window; a parentless one
// is deleted (later) when its count returns to 0.

#include "desktop/web/browser/BrowserRules.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/Encodings.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class CVelunorHTMLView : public QWidget, public IWebView, protected pf::web::WebViewClient
{
    Q_OBJECT
public:
    explicit CVelunorHTMLView(QWidget *parent = nullptr);
    ~CVelunorHTMLView() override;

    // IUnknown
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    // IWebView
    pf::HResult SetListener(IWebViewListener *listener) override;
    pf::HResult SetHost(IWebViewHost *host) override;
    pf::HResult GetBrowser(pf::web::WebView **browser) override;
    QWidget *GetWindow() override { return this; }
    pf::HResult GetHost(IWebViewHost **host) override;
    pf::HResult SetDownloadControl(std::uint32_t flags, std::uint32_t value) override;
    pf::HResult AdviseListener(IWebViewListener *listener) override;
    pf::HResult UnadviseListener(IWebViewListener *listener) override;

    pf::web::WebView *browser() const { return m_browser; }
    IWebViewHost *host() const { return m_host.get(); }
    IWebViewListener *listener() const { return m_listener.get(); }
    std::uint32_t downloadControl() const { return m_downloadControl; }

    // Every navigation the program starts goes through here: notice 100 to
    // the host, then the page loads.
    virtual void Navigate2(
        const QString &url, const QByteArray &headers = {}, const QByteArray &postData = {});

    // From the input hooks: 256 key down, 513 left press, 514 left release
    // at a screen point in a window of the view.
    void RecordUserAction(int message, const void *window, QPoint point);
    void MarkScriptWindowRequest() { m_bScriptRequest = true; }
    bool hasUserAction() const { return m_action.mark; }
    bool hasScriptRequest() const { return m_bScriptRequest; }
    // Milliseconds since the last recorded user action.
    qint64 userActionAgeMs() const;
    void ClearActionMarks();
    // The host's flags masked with 0x3; 0 without host.
    std::uint32_t GetHostFlags() const;
    // Application commands: 1 back, 2 forward, 3 refresh, 4 stop, 5 search,
    // 7 home. True when handled.
    bool OnAppCommand(int command);
    // Print, page setup and print preview of the page, owned by `owner`;
    // every view prints with the one page setup.
    enum class PrintKind { Print, PageSetup, Preview };
    void PrintPage(PrintKind kind, QWidget *owner);
    // A PDF file is being written (the page must stay until it is done).
    bool isWritingPdf() const { return m_writingPdf; }

    // The encoding menu: Auto-Select and the encodings, with their states
    // (0x8 checked) kept for LookupMenuState.
    QList<pf::web::EncodingItem> GetEncodingMenu();
    bool LookupMenuState(int id, unsigned *state) const;
    void ExecEncodingCommand(int id);

    // The program-wide clock of user actions (milliseconds).
    static qint64 actionClockMs();

Q_SIGNALS:
    // Notices the host got (tests and the recorder's binding look at them).
    void hostNotified(int code, const QString &text);
    // A PDF file printed from the page is written (or failed).
    void pdfWritten(bool ok);

protected:
    virtual bool OnBeforeNavigate2(const QUrl &url);
    virtual void OnProgressChange(int progress, int maximum);
    virtual void OnDocumentComplete(const QUrl &url, bool mainFrame);
    virtual void OnDownloadBegin() { }
    virtual void OnDownloadComplete();
    // A page asks for a new window: the view to open it in, or null.
    virtual pf::web::WebView *OnNewWindow2(const pf::web::NewWindowRequest &request);
    virtual void OnNavigateComplete2(const QUrl &) { }
    virtual void OnTitleChange(const QString &) { }
    virtual void OnStatusTextChange(const QString &) { }
    // 1 forward, 2 back.
    virtual void OnCommandStateChange(int, bool) { }
    virtual void OnWindowClosing() { }
    virtual void OnScriptError(const QString &) { }

    void notifyHost(int code, const QString &text = {}, QWidget *window = nullptr);
    bool m_bNavigating = false;

    // WebViewClient
    bool acceptNavigation(pf::web::WebView *view, const pf::web::NavigationRequest &request) override;
    pf::web::WebView *createWindow(pf::web::WebView *view, const pf::web::NewWindowRequest &request) override;

private:
    void onDelayedComplete();

    pf::web::WebView *m_browser;
    pf::u32 m_cRef = 0;
    browserrules::UserAction m_action;
    bool m_bScriptRequest = false;
    pf::ComPtr<IWebViewHost> m_host;
    pf::ComPtr<IWebViewListener> m_listener;
    std::uint32_t m_downloadControl = 0x70;
    QHash<int, unsigned> m_menuStates;
    // The encoding the page was read in (the engine's), once it loaded.
    QString m_pageEncoding;
    bool m_writingPdf = false;
    QString m_pendingUrl;
    bool m_destroying = false;
    bool m_historyMove = false; // a back or forward is under way
    int m_historyBase = 0; // entries behind the last page complete
    QTimer m_completeTimer; // 5001
};
