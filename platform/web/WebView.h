#pragma once
// The web view bridge: one web page in a widget, with the events and
// methods the desktop's views, the previewer and the recorder use. This
// header names no engine type; the one implementation (QtWebEngine) is made
// by createWebView, so the engine's headers stay in platform/web.
//
// Threading: the user-interface thread only. The engine reaches the page
// only asynchronously: calls into the page take a callback that runs later on
// this thread (never inside the call); a view destroyed first drops it. The
// cached getters answer at once from what the last events said.
//
// Events, per navigation of the main frame: beforeNavigate (the client may
// refuse), loadStarted, loadProgress (0-100), titleChanged / urlChanged as
// they come, documentCompleted for each sub-frame that runs the bridge, then
// documentCompleted of the main frame (mainFrame true) and loadFinished.
// Bridge events from every frame arrive through console lines carrying a
// per-view random token; lines without it are the page's own and never
// become events.

#include <QIcon>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>

QT_BEGIN_NAMESPACE
class QJsonObject;
class QPageLayout;
class QPageRanges;
class QPrinter;
QT_END_NAMESPACE

namespace pf::web {

class WebView;

enum class NavigationType { Link, Typed, Form, BackForward, Reload, Redirect, Other };

struct NavigationRequest
{
    QUrl url;
    NavigationType type = NavigationType::Other;
    bool mainFrame = true;
    // Only for the main frame; sub-frame navigations are always taken.
    bool userGesture = false;
};

// A page asks for a new window.
struct NewWindowRequest
{
    QUrl url;
    // Requested position and size; a missing value is -2.
    int left = -2, top = -2, width = -2, height = -2;
    // The request followed a user action (the "user forced" flag).
    bool userInitiated = false;
    // A pop-up with every bar hidden (window.open with features).
    bool dialog = false;
    bool background = false;
    // A plain click on a link that names a target of its own ("_blank"),
    // not a window asked for by keys or script.
    bool linkTarget = false;
};

// Download-control flags (a view starts with Images | Videos | Sounds).
enum DownloadControl : std::uint32_t {
    DlImages = 0x10,
    DlVideos = 0x20,
    DlSounds = 0x40,
    DlNoScripts = 0x80,
    DlNoJava = 0x100,
    DlNoActiveX = 0x200,
    DlDownloadOnly = 0x800,
};

// The host's look of its pages.
enum HostUi : std::uint32_t {
    UiNoSelection = 0x1, // the text cannot be selected
    UiNoScrollBars = 0x8,
};

// The client decides what a page may do; without one every navigation is
// taken and every new window refused.
class WebViewClient
{
public:
    virtual bool acceptNavigation(WebView *view, const NavigationRequest &request) = 0;
    // A view to open the new window's page in (the caller keeps it), or null
    // to refuse.
    virtual WebView *createWindow(WebView *view, const NewWindowRequest &request) = 0;

protected:
    ~WebViewClient() = default;
};

enum class EditAction { Cut, Copy, Paste, Undo, Redo, SelectAll, ClearSelection };

class WebView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setClient(WebViewClient *client) = 0;

    // Navigation. Post data makes a POST; headers are "Name: value" pairs.
    virtual void navigate(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers = {},
        const QByteArray &postData = {})
        = 0;
    // Shows the text as a document at the base address.
    virtual void setHtml(const QString &html, const QUrl &base) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    // Level 3 bypasses the cache.
    virtual void reload(int level = 1) = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    // The titles of the history entries behind (back) or ahead, nearest
    // first.
    virtual QStringList historyTitles(bool back) const = 0;
    // Travels `steps` entries (negative: back); false when out of range.
    virtual bool goRelative(int steps) = 0;

    virtual void edit(EditAction action) = 0;
    virtual bool canEdit(EditAction action) const = 0;
    virtual void findText(const QString &text, bool backward = false) = 0;

    // Text size 0-4 (smallest to largest) as zoom factors.
    virtual void setTextSize(int size) = 0;
    virtual int textSize() const = 0;
    static double zoomFactorForTextSize(int size);
    // The body's CSS zoom as text ("150%"; empty when none), and setting it.
    virtual void cssZoom(std::function<void(const QString &)> done) = 0;
    virtual void setCssZoom(const QString &zoom, std::function<void(bool)> done) = 0;

    virtual void print(QPrinter *printer, std::function<void(bool)> done) = 0;
    // The page as a PDF of text on the layout's paper, margins and
    // orientation (empty ranges: every page).
    virtual void printToPdf(const QString &path, const QPageLayout &layout, const QPageRanges &ranges,
        std::function<void(bool)> done)
        = 0;
    // The document as the DOM now holds it.
    virtual void toHtml(std::function<void(const QString &)> done) = 0;

    virtual void setDownloadControl(std::uint32_t flags) = 0;
    virtual std::uint32_t downloadControl() const = 0;
    virtual void setDefaultEncoding(const QString &encoding) = 0;
    virtual QString defaultEncoding() const = 0;
    // Script errors become scriptError signals only when shown.
    virtual void setScriptErrorsShown(bool shown) = 0;
    // The host's look of its pages (HostUi flags); the page shown takes a
    // change at once, scroll bars with its next load.
    virtual void setHostUi(std::uint32_t flags) = 0;
    virtual std::uint32_t hostUi() const = 0;
    // The page's context menu: without a handler the engine's own; with one
    // the handler is called with the global point instead.
    virtual void setContextMenuHandler(std::function<void(const QPoint &global)> handler) = 0;

    // The DOM bridge of the main frame. The answers are JSON (DomSnapshot.h
    // reads them); a page that is gone or refuses answers an empty text.
    virtual void snapshot(unsigned kinds, std::function<void(const QByteArray &)> done) = 0;
    // Sets values by document-order element index: [{index, value}].
    virtual void fill(const QList<QPair<int, QString>> &values, std::function<void(int filled)> done) = 0;
    virtual void submit(int form, std::function<void(bool)> done) = 0;
    virtual void click(int index, std::function<void(bool)> done) = 0;
    virtual void setInput(const QString &name, const QString &value, std::function<void(bool)> done) = 0;
    // The recorder's page calls (forms, formInfo, applyFill, clickHtml,
    // submitForm, links, clickAt, navigateFrame, openWindow) with a JSON array of arguments; frames
    // are reached by path, same-origin ones only. The answer is the call's
    // result as JSON text, empty when the page is gone or refuses.
    virtual void recorderCall(const QString &function, const QByteArray &jsonArguments,
        std::function<void(const QByteArray &)> done)
        = 0;
    // While the list is not empty, a POST request of the page (a redirected
    // one too) goes only to these sites (scheme, host, port); others are
    // blocked. What a filled-in login sends cannot be led elsewhere.
    virtual void restrictPostsTo(const QList<QUrl> &sites) = 0;

    // Cached getters.
    virtual QUrl location() const = 0;
    virtual QString title() const = 0;
    // 0 uninitialised, 1 loading, 3 interactive, 4 complete.
    virtual int readyState() const = 0;
    virtual QIcon siteIcon() const = 0;
    // Addresses of the sub-frames that reported through the bridge.
    virtual QStringList frameAddresses() const = 0;
    // The widget that gets the page's input events (for event filters).
    virtual QWidget *inputWidget() const = 0;

Q_SIGNALS:
    void loadStarted();
    void loadProgress(int percent);
    void loadFinished(bool ok);
    void documentCompleted(const QUrl &url, bool mainFrame);
    void urlChanged(const QUrl &url);
    void titleChanged(const QString &title);
    void statusTextChanged(const QString &text);
    void iconChanged(const QIcon &icon);
    // Back or forward became possible or impossible.
    void historyChanged();
    void windowCloseRequested();
    void geometryChangeRequested(const QRect &geometry);
    void scriptError(const QString &message, int line, const QString &source);
    // A bridge event ("click", "keydown", "contextmenu", "blur", "submit",
    // "ready", "load") of any frame with its data.
    void bridgeEvent(const QString &kind, const QJsonObject &data, bool mainFrame);
};

// Makes the engine's view. The first call loads the engine and sets up the
// persistent profile "Velunor" (WebProfile.h).
WebView *createWebView(QWidget *parent = nullptr);
// Readies a top-level window, before it is first shown, for the pages it may
// hold later: the engine's view composes its window on the GPU, and a window
// switched to that when its first view comes is made anew, which a window
// manager places at its normal size (a maximised window leaves maximised).
// A hidden child of the kind the engine's view is makes the window that way
// from its start (where the platform composes so); the engine is not loaded.
void prepareWindowForPages(QWidget *window);
// True once the engine is loaded: the first view, or the first profile call
// that needs the engine, loads it.
bool engineLoaded();

// The web engine's version text ("Qt WebEngine 6.4.2, Chromium 102...") and
// its number alone ("6.4.2").
QString engineVersion();
QString engineVersionNumber();

} // namespace pf::web
