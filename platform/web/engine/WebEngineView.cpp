// The bridge's QtWebEngine implementation.

#include "platform/web/EngineEntry_p.h"
#include "platform/web/WebProfile.h"
#include "platform/web/WebView.h"
#include "platform/web/engine/BridgeScript_p.h"
#include "platform/web/engine/SignInDialog_p.h"

#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <unistd.h>

#include <cstdio>

Q_LOGGING_CATEGORY(lcWeb, "vr.platform.web")

namespace pf::web {

namespace {

// One entry of the program's own mirror of the cookie store. The store tells of changes by signal
// and has no list to read, so deleteCookies() and cookieCount() work from these entries.
struct SeenCookie
{
    QNetworkCookie cookie;
    // When the store added it; invalid for one it held before any page
    // of the program loaded (read back from its folder).
    QDateTime added;
};

// What all views share: the folders, the one profile, the cookie mirror and whether a page has
// begun to load. The folders are read once, when sharedProfile() makes the profile.
struct ProfileState
{
    QString storage, cache;
    QWebEngineProfile *profile = nullptr;
    std::vector<SeenCookie> cookies;
    // Set by the first loadStarted of any view and never reset; it tells cookies read back from
    // disk from those that came while pages ran.
    bool pageLoaded = false;
};

ProfileState &profileState()
{
    static ProfileState state;
    return state;
}

// The engine's sandbox refuses to run for root and takes the whole program
// down with it; Chromium-based programs turn it off there. Read by the engine
// when its first profile is made.
void allowEngineForRoot()
{
    static constexpr char kSwitch[] = "QTWEBENGINE_DISABLE_SANDBOX";
    // A variable that is already set is left alone, whatever its value, so the user's own choice
    // wins.
    if (geteuid() != 0 || qEnvironmentVariableIsSet(kSwitch))
        return;
    qputenv(kSwitch, "1");
    std::fputs("Running as root: the web engine's sandbox is turned off.\n", stderr);
}

// Makes the profile at the first call and returns the same one afterwards. The order matters: the
// root switch is set before the profile exists, the folders before its cookies are read, and the
// cookie handlers are connected before the stored cookies are asked for.
QWebEngineProfile *sharedProfile()
{
    ProfileState &s = profileState();
    if (s.profile)
        return s.profile;
    allowEngineForRoot();
    // A folder given through setProfileFolders() wins; an empty one falls back to the shell's
    // special folder.
    const QString storage
        = s.storage.isEmpty() ? pf::shell::specialFolderPath(pf::shell::csidl::COOKIES, true) : s.storage;
    const QString cache
        = s.cache.isEmpty() ? pf::shell::specialFolderPath(pf::shell::csidl::INTERNET_CACHE, true) : s.cache;
    // Lives as long as the program: views of it may outlive any owner.
    s.profile = new QWebEngineProfile(QStringLiteral("Velunor"));
    if (!storage.isEmpty()) {
        QDir().mkpath(storage);
        s.profile->setPersistentStoragePath(storage);
    }
    if (!cache.isEmpty()) {
        QDir().mkpath(cache);
        s.profile->setCachePath(cache);
    }
    s.profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    // The cookies it holds and when each came, for removing those of a
    // session.
    QWebEngineCookieStore *store = s.profile->cookieStore();
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, [](const QNetworkCookie &cookie) {
        ProfileState &st = profileState();
        // A cookie set again under the same name, domain and path replaces its entry, so the
        // mirror holds one entry per cookie, with the latest time.
        std::erase_if(st.cookies, [&](const SeenCookie &c) { return c.cookie.hasSameIdentifier(cookie); });
        // Before the first page load the time stays invalid, which deleteCookies() takes to mean
        // older than any session.
        st.cookies.push_back({ cookie, st.pageLoaded ? QDateTime::currentDateTimeUtc() : QDateTime() });
    });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, [](const QNetworkCookie &cookie) {
        std::erase_if(
            profileState().cookies, [&](const SeenCookie &c) { return c.cookie.hasSameIdentifier(cookie); });
    });
    // The stored cookies come back through cookieAdded, so a handler connected after this call
    // could miss them.
    store->loadAllCookies();
    return s.profile;
}

NavigationType navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationType::Link;
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationType::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationType::Form;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationType::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationType::Redirect;
    default:
        return NavigationType::Other;
    }
}

// A value outside the listed ones gives NoWebAction, which canEdit() tests for before it asks for
// the action.
QWebEnginePage::WebAction webAction(EditAction action)
{
    switch (action) {
    case EditAction::Cut:
        return QWebEnginePage::Cut;
    case EditAction::Copy:
        return QWebEnginePage::Copy;
    case EditAction::Paste:
        return QWebEnginePage::Paste;
    case EditAction::Undo:
        return QWebEnginePage::Undo;
    case EditAction::Redo:
        return QWebEnginePage::Redo;
    case EditAction::SelectAll:
        return QWebEnginePage::SelectAll;
    case EditAction::ClearSelection:
        return QWebEnginePage::Unselect;
    }
    return QWebEnginePage::NoWebAction;
}

QString jsString(const QString &text)
{
    // A JSON string is a JavaScript string literal.
    const QByteArray json = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets, which are there because the document takes an array or object
    // and not a bare string. The text a"b becomes ["a\"b"], 8 characters, and the middle 6 are the
    // literal "a\"b" with its quotes.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

class EngineView;

// The page's own request filter: POSTs only to the sites allowed while a
// restriction holds. Called by the engine on the page's thread.
class PostGuard final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void setSites(const QList<QUrl> &sites) { m_sites = sites; }
    bool active() const { return !m_sites.isEmpty(); }
    // A site matches on scheme, host without regard to case, and port. A port left out counts as
    // the scheme's default, so an https address without a port matches one that spells out 443.
    bool allows(const QUrl &to) const
    {
        for (const QUrl &site : m_sites)
            if (site.scheme() == to.scheme() && site.host().compare(to.host(), Qt::CaseInsensitive) == 0
                && site.port(defaultPort(site)) == to.port(defaultPort(to)))
                return true;
        // Reached when no site matched: an empty list means no restriction and allows everything,
        // a filled list refuses.
        return m_sites.isEmpty();
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // Only POST is held back; a request with another method passes even while a restriction is
        // active.
        if (info.requestMethod() != "POST" || allows(info.requestUrl()))
            return;
        // The query is left out of the log, as it may carry values the user entered.
        qCInfo(lcWeb) << "a post to another site blocked:"
                      << info.requestUrl().toDisplayString(QUrl::RemoveQuery);
        info.block(true);
    }

private:
    // Every scheme but https counts as 80. That is enough here, since the ports are compared only
    // after the schemes were found equal.
    static int defaultPort(const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; }
    QList<QUrl> m_sites;
};

// Passes two engine callbacks on to its view: the decision about a navigation, and console lines,
// which are also the channel the bridge script uses to reach the program.
class EnginePage : public QWebEnginePage
{
public:
    EnginePage(QWebEngineProfile *profile, EngineView *view);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
        const QString &source) override;

private:
    // Not owned. The view deletes this page in its destructor, so the pointer holds for the page's
    // whole life.
    EngineView *m_view;
};

// One web view: an engine widget with a page of its own on the shared profile. Calls into the
// document go out as script through callBridge(); answers return as the script's result, or later
// as console lines that begin with the token. connectPage() turns the engine's signals into those
// of WebView and keeps the ready state, frame list and history flags up to date.
class EngineView : public WebView
{
public:
    // The token is two random 64-bit numbers in base 36, new for each view. It marks a console
    // line as the bridge's, so that ordinary page output is not taken for an event.
    explicit EngineView(QWidget *parent)
        : WebView(parent)
        , m_view(new QWebEngineView(this))
        , m_token(QString::number(QRandomGenerator::system()->generate64(), 36)
              + QString::number(QRandomGenerator::system()->generate64(), 36))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        // Focus given to this outer widget goes on to the engine's widget, which handles the keys.
        setFocusProxy(m_view);
        m_page = new EnginePage(sharedProfile(), this);
        // The scripts run at document creation, so they must be in the page's collection before
        // the first load; a document already made would not get them.
        installScripts();
        m_view->setPage(m_page);
        applyDownloadControl();
        connectPage();
        // This signal comes only under the custom policy that setContextMenuHandler() sets. The
        // point is in the widget's coordinates, and the handler gets it as a screen position.
        connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            if (m_contextMenu)
                m_contextMenu(m_view->mapToGlobal(at));
        });
    }

    ~EngineView() override
    {
        // The page goes before the view so that no signal reaches a half-gone
        // object; the answers the page still owes (it calls them as it goes)
        // are dropped, as their askers are being destroyed too.
        m_closing = true;
        // Cuts the signal connections that end in this view. Results of scripts come through
        // callbacks instead of signals, so those are stopped by m_closing, which is set first.
        m_page->disconnect(this);
        delete m_view;
        // The page was made with a profile but no parent, so it has to be deleted here by hand.
        delete m_page;
    }

    QWebEnginePage *page() const { return m_page; }
    WebViewClient *client() const { return m_client; }

    // Bridge lines, from any frame.
    void onConsoleLine(const QString &message, const QString &source, int level, int line)
    {
        const QString prefix = m_token + QLatin1Char(' ');
        if (message.startsWith(prefix)) {
            const QJsonObject data
                = QJsonDocument::fromJson(QStringView(message).mid(prefix.size()).toUtf8()).object();
            const QString kind = data.value(QLatin1String("event")).toString();
            // A line with the token but no event name is dropped without being shown as a script
            // error. Broken JSON ends here too, because it parses to an empty object.
            if (kind.isEmpty())
                return;
            const bool top = data.value(QLatin1String("top")).toBool();
            const QString url = data.value(QLatin1String("url")).toString();
            if (!top && kind == QLatin1String("load")) {
                // Several frames may show the same address; it is listed once, while the signal
                // below goes out for each load.
                if (!m_frames.contains(url))
                    m_frames.append(url);
                Q_EMIT documentCompleted(QUrl(url), false);
            }
            // Never lowers the state: a ready event that arrives after loadFinished set 4 leaves
            // it at 4.
            if (top && kind == QLatin1String("ready"))
                m_readyState = qMax(m_readyState, 3);
            if (kind == QLatin1String("answer")) {
                // Taking the entry out makes each answer count once. An id that is unknown or has
                // already timed out gives an empty function and is ignored.
                const auto done = m_frameAnswers.take(data.value(QLatin1String("id")).toString());
                if (done)
                    done(data.value(QLatin1String("result")).toString().toUtf8());
                return;
            }
            // Load and ready events are passed on as well; answers are not, as they belong to one
            // caller.
            Q_EMIT bridgeEvent(kind, data, top);
            return;
        }
        // Of the page's own console output only errors go further, and only while they are wanted;
        // the rest is discarded.
        if (level == QWebEnginePage::ErrorMessageLevel && m_scriptErrorsShown)
            Q_EMIT scriptError(message, line, source);
    }

    // WebView
    void setClient(WebViewClient *client) override { m_client = client; }

    void navigate(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers,
        const QByteArray &postData) override
    {
        // With neither headers nor a body the plain load is enough; otherwise the body decides the
        // method, so headers alone make a GET and any posted data makes a POST.
        if (headers.isEmpty() && postData.isEmpty()) {
            m_page->load(url);
            return;
        }
        QWebEngineHttpRequest request(
            url, postData.isEmpty() ? QWebEngineHttpRequest::Get : QWebEngineHttpRequest::Post);
        for (const auto &[name, value] : headers)
            request.setHeader(name, value);
        if (!postData.isEmpty())
            request.setPostData(postData);
        m_page->load(request);
    }

    // There are three ways to an answer: an empty one for a refused call, the script's own result,
    // or a later line from a frame when the result names a pending id.
    void recorderCall(const QString &function, const QByteArray &jsonArguments,
        std::function<void(const QByteArray &)> done) override
    {
        // The arguments are JSON written by our own code, so the script text
        // holds data only; the function name is checked against the bridge's.
        static const QStringList known { QStringLiteral("formInfo"), QStringLiteral("applyFill"),
            QStringLiteral("clickHtml"), QStringLiteral("submitForm"), QStringLiteral("links"),
            QStringLiteral("clickAt"), QStringLiteral("navigateFrame"), QStringLiteral("forms"),
            QStringLiteral("openWindow") };
        // An unknown function or arguments that do not parse never reach the page. The empty
        // answer is sent from the event loop, so done is not called before this method has
        // returned.
        if (!known.contains(function) || QJsonDocument::fromJson(jsonArguments).isNull()) {
            if (done)
                QTimer::singleShot(0, this, [done]() { done({}); });
            return;
        }
        QPointer<EngineView> self(this);
        // Both places are filled by one arg() call, so a %1 or %2 inside the arguments stays as
        // data and is not replaced in turn.
        callBridge(
            QStringLiteral("recorderCall(%1, %2)").arg(jsString(function), QString::fromUtf8(jsonArguments)),
            [self, done](const QVariant &v) {
                const QByteArray answer = v.toString().toUtf8();
                // A frame of another site answers later, over the bridge.
                const QJsonValue pending
                    = QJsonDocument::fromJson(answer).object().value(QLatin1String("pending"));
                // A string under "pending" is the id the frame will answer with. For
                // {"pending":"7"} the caller is stored under "7" and this interim reply is not
                // handed to it.
                if (self && pending.isString()) {
                    self->awaitFrameAnswer(pending.toString(), done);
                    return;
                }
                if (done)
                    done(answer);
            });
    }

    void setHtml(const QString &html, const QUrl &base) override { m_page->setHtml(html, base); }
    void back() override { m_page->triggerAction(QWebEnginePage::Back); }
    void forward() override { m_page->triggerAction(QWebEnginePage::Forward); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    // True only while a restriction is in force and the address is outside it. The page asks this
    // about redirects of its main frame.
    bool redirectLeavesPostSites(const QUrl &url) const
    {
        return m_postGuard && m_postGuard->active() && !m_postGuard->allows(url);
    }
    void restrictPostsTo(const QList<QUrl> &sites) override
    {
        // The filter is made and installed at the first call; later calls only swap the list. An
        // empty list leaves it installed but lets every post through.
        if (!m_postGuard) {
            m_postGuard = new PostGuard(this);
            m_page->setUrlRequestInterceptor(m_postGuard);
        }
        m_postGuard->setSites(sites);
    }
    void reload(int level) override
    {
        // Levels 3 and up fetch everything anew; lower ones may be served from the cache.
        m_page->triggerAction(level >= 3 ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
    }
    bool canGoBack() const override { return m_page->history()->canGoBack(); }
    bool canGoForward() const override { return m_page->history()->canGoForward(); }

    QStringList historyTitles(bool back) const override
    {
        QStringList titles;
        const QList<QWebEngineHistoryItem> items
            = back ? m_page->history()->backItems(256) : m_page->history()->forwardItems(256);
        // An entry without a title is listed by its address, so the list has no blank lines and
        // its positions match the history.
        for (const QWebEngineHistoryItem &item : items)
            titles.append(item.title().isEmpty() ? item.url().toString() : item.title());
        // Back entries come oldest first. Turned round, the nearest comes first, as it does in the
        // forward list.
        if (back)
            std::reverse(titles.begin(), titles.end());
        return titles;
    }

    bool goRelative(int steps) override
    {
        QWebEngineHistory *history = m_page->history();
        // With 5 entries and the current one at index 3, steps of -2 lead to index 1, while 2
        // leads to 5, which equals the count and is refused. Zero steps are refused too.
        const int target = history->currentItemIndex() + steps;
        if (steps == 0 || target < 0 || target >= history->count())
            return false;
        history->goToItem(history->itemAt(target));
        return true;
    }

    void edit(EditAction action) override { m_page->triggerAction(webAction(action)); }
    bool canEdit(EditAction action) const override
    {
        const QWebEnginePage::WebAction a = webAction(action);
        return a != QWebEnginePage::NoWebAction && m_page->action(a)->isEnabled();
    }
    void findText(const QString &text, bool backward) override
    {
        m_page->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
    }

    void setTextSize(int size) override
    {
        // Sizes outside 0 to 4 are clamped: 7 is kept as 4, and textSize() reports 4.
        m_textSize = qBound(0, size, 4);
        m_page->setZoomFactor(zoomFactorForTextSize(m_textSize));
    }
    int textSize() const override { return m_textSize; }

    // The callback is called without a check, so it must not be empty; the same holds for
    // snapshot(), while most other calls here accept an empty one.
    void cssZoom(std::function<void(const QString &)> done) override
    {
        callBridge(QStringLiteral("cssZoom()"), [done](const QVariant &v) { done(v.toString()); });
    }
    void setCssZoom(const QString &zoom, std::function<void(bool)> done) override
    {
        callBridge(QStringLiteral("setCssZoom(%1)").arg(jsString(zoom)), [done](const QVariant &v) {
            if (done)
                done(v.toBool());
        });
    }

    void print(QPrinter *printer, std::function<void(bool)> done) override
    {
        // Drops the connection of a print that is still under way. Otherwise its callback would
        // also fire on the result of this one; as it is, the earlier caller gets no answer.
        QObject::disconnect(m_printConnection);
        // The connection removes itself at the first result, so done is called at most once for
        // each print.
        m_printConnection = connect(m_view, &QWebEngineView::printFinished, this, [this, done](bool ok) {
            QObject::disconnect(m_printConnection);
            if (done)
                done(ok);
        });
        // This only starts the work, so the printer has to stay alive until the result comes.
        m_view->print(printer);
    }
    void printToPdf(const QString &path, const QPageLayout &layout, const QPageRanges &ranges,
        std::function<void(bool)> done) override
    {
        // The same single-use arrangement as in print(), but on the page's signal, with a
        // connection of its own so that printing and PDF output do not cancel each other.
        QObject::disconnect(m_pdfConnection);
        m_pdfConnection = connect(
            m_page, &QWebEnginePage::pdfPrintingFinished, this, [this, done](const QString &, bool ok) {
                QObject::disconnect(m_pdfConnection);
                if (done)
                    done(ok);
            });
        m_page->printToPdf(path, layout, ranges);
    }
    void toHtml(std::function<void(const QString &)> done) override
    {
        QPointer<EngineView> self(this);
        m_page->toHtml([self, done](const QString &html) {
            // The page answers what it still owes as it is destroyed.
            if (self && !self->m_closing && done)
                done(html);
        });
    }

    void setDownloadControl(std::uint32_t flags) override
    {
        m_downloadControl = flags;
        applyDownloadControl();
    }
    std::uint32_t downloadControl() const override { return m_downloadControl; }
    void setDefaultEncoding(const QString &encoding) override
    {
        m_page->settings()->setDefaultTextEncoding(encoding);
    }
    QString defaultEncoding() const override { return m_page->settings()->defaultTextEncoding(); }
    void setScriptErrorsShown(bool shown) override { m_scriptErrorsShown = shown; }
    void setHostUi(std::uint32_t flags) override
    {
        // Unchanged flags end here, which spares the page a needless change of scripts.
        if (flags == m_hostUi)
            return;
        m_hostUi = flags;
        m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, (flags & UiNoScrollBars) == 0);
        // Documents to come take the style from the script, the one shown now
        // from the call.
        const QString name = QStringLiteral("vr-no-select");
        // Clears out the script of an earlier call, so that at most one by this name is in the
        // collection, and none once the flag is off.
        for (const QWebEngineScript &old : m_page->scripts().find(name))
            m_page->scripts().remove(old);
        if (flags & UiNoSelection) {
            QWebEngineScript script;
            script.setName(name);
            script.setWorldId(QWebEngineScript::ApplicationWorld);
            // By this point the document has its root element, which the script needs to hang its
            // style on.
            script.setInjectionPoint(QWebEngineScript::DocumentReady);
            script.setRunsOnSubFrames(true);
            script.setSourceCode(noSelectionScript(true));
            m_page->scripts().insert(script);
        }
        m_page->runJavaScript(
            noSelectionScript((flags & UiNoSelection) != 0), QWebEngineScript::ApplicationWorld);
    }
    std::uint32_t hostUi() const override { return m_hostUi; }
    void setContextMenuHandler(std::function<void(const QPoint &)> handler) override
    {
        m_contextMenu = std::move(handler);
        // An empty handler restores the default policy, and with it the engine's own menu.
        m_view->setContextMenuPolicy(m_contextMenu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    }

    void snapshot(unsigned kinds, std::function<void(const QByteArray &)> done) override
    {
        callBridge(QStringLiteral("snapshot(%1)").arg(kinds),
            [done](const QVariant &v) { done(v.toString().toUtf8()); });
    }
    void fill(const QList<QPair<int, QString>> &values, std::function<void(int)> done) override
    {
        // The values travel as a JSON list such as [{"index":2,"value":"x"}], so quotes and line
        // breaks in them cannot end the script text early.
        QJsonArray list;
        for (const auto &[index, value] : values)
            list.append(QJsonObject { { QLatin1String("index"), index }, { QLatin1String("value"), value } });
        callBridge(QStringLiteral("fill(0, %1)")
                       .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))),
            [done](const QVariant &v) {
                if (done)
                    done(v.toInt());
            });
    }
    void submit(int form, std::function<void(bool)> done) override
    {
        callBridge(QStringLiteral("submit(%1)").arg(form), boolAnswer(done));
    }
    void click(int index, std::function<void(bool)> done) override
    {
        callBridge(QStringLiteral("click(%1)").arg(index), boolAnswer(done));
    }
    void setInput(const QString &name, const QString &value, std::function<void(bool)> done) override
    {
        callBridge(QStringLiteral("setInput(%1, %2)").arg(jsString(name), jsString(value)), boolAnswer(done));
    }

    QUrl location() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }
    int readyState() const override { return m_readyState; }
    QIcon siteIcon() const override { return m_page->icon(); }
    QStringList frameAddresses() const override { return m_frames; }
    // Once a page is shown, the engine's inner widget takes the input and is the view's focus
    // proxy; before that there is none and the view itself is returned.
    QWidget *inputWidget() const override { return m_view->focusProxy() ? m_view->focusProxy() : m_view; }

private:
    // Adapts a yes-or-no callback to a script result. The null that callBridge() yields for a
    // document without the bridge becomes false.
    static std::function<void(const QVariant &)> boolAnswer(std::function<void(bool)> done)
    {
        return [done](const QVariant &v) {
            if (done)
                done(v.toBool());
        };
    }

    // A frame's answer to a call posted to it; none after the wait gives an
    // empty answer (the frame went, or left the site).
    void awaitFrameAnswer(const QString &id, std::function<void(const QByteArray &)> done)
    {
        // An empty callback is replaced by one that does nothing, so the entry taken out later can
        // be called like any other.
        m_frameAnswers.insert(
            id, done ? done : [](const QByteArray &) {});
        // After 10 seconds the entry is taken out and answered with empty bytes. If the frame
        // answered earlier, the entry is gone and nothing happens, so a caller is answered once.
        // The timer is tied to this view and ends with it.
        QTimer::singleShot(kFrameAnswerWaitMs, this, [this, id]() {
            if (const auto late = m_frameAnswers.take(id))
                late({});
        });
    }

    // Calls into the main frame's bridge; the answer comes later, dropped
    // when the view is gone.
    void callBridge(const QString &call, std::function<void(const QVariant &)> done)
    {
        QPointer<EngineView> self(this);
        // A document without the bridge gives null instead of a script error; the callers then see
        // an empty text, false or 0. The call must be written as script by the caller, with texts
        // put through jsString().
        m_page->runJavaScript(QStringLiteral("window.__vrBridge ? window.__vrBridge.%1 : null").arg(call),
            QWebEngineScript::ApplicationWorld, [self, done](const QVariant &v) {
                // The weak pointer is tested before m_closing is read, since the answer may come
                // after the view is gone.
                if (self && !self->m_closing && done)
                    done(v);
            });
    }

    // The script may run more than once in a document, injected and called directly. It finds its
    // style element by id, adds it only when it is missing, and removes it when selection is
    // allowed again.
    static QString noSelectionScript(bool on)
    {
        return QStringLiteral("(function(){var s=document.getElementById('vr-no-select');"
                              "if(%1){if(!s&&document.documentElement){s=document.createElement('style');"
                              "s.id='vr-no-select';s.textContent='*{-webkit-user-select:none!important;"
                              "user-select:none!important}';document.documentElement.appendChild(s);}}"
                              "else if(s){s.remove();}})();")
            .arg(on ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // The worlds decide who can see what: callBridge() looks for the bridge in the application
    // world, apart from the page's own globals, whereas the external object has to be in the main
    // world for page scripts to find it.
    void installScripts()
    {
        QWebEngineScript bridge;
        bridge.setName(QStringLiteral("vr-bridge"));
        bridge.setWorldId(QWebEngineScript::ApplicationWorld);
        // At document creation the script is in place before the page's own scripts run, so it can
        // hear events from the start.
        bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
        bridge.setRunsOnSubFrames(true);
        bridge.setSourceCode(bridgeScript(m_token));
        m_page->scripts().insert(bridge);

        QWebEngineScript external;
        external.setName(QStringLiteral("vr-external"));
        external.setWorldId(QWebEngineScript::MainWorld);
        external.setInjectionPoint(QWebEngineScript::DocumentCreation);
        external.setRunsOnSubFrames(true);
        external.setSourceCode(externalScript());
        m_page->scripts().insert(external);
    }

    // Translates the flags into page settings; it runs once from the constructor with the default
    // flags and again at each change. The flags named DlNo work the other way round: a set bit
    // turns the feature off.
    void applyDownloadControl()
    {
        QWebEngineSettings *s = m_page->settings();
        s->setAttribute(QWebEngineSettings::AutoLoadImages, (m_downloadControl & DlImages) != 0);
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, (m_downloadControl & DlNoScripts) == 0);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, (m_downloadControl & DlNoActiveX) == 0);
        // Playback waits for a click only when neither videos nor sounds are allowed; either bit
        // alone lets it start by itself.
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
            (m_downloadControl & (DlVideos | DlSounds)) == 0);
        // Lets a script's request for a window through to newWindowRequested, where the client
        // decides.
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    }

    void connectPage()
    {
        connect(m_page, &QWebEnginePage::loadStarted, this, [this]() {
            // From here on new cookies get a time; those seen earlier count as held from before.
            profileState().pageLoaded = true;
            m_readyState = 1;
            m_frames.clear();
            Q_EMIT loadStarted();
        });
        connect(m_page, &QWebEnginePage::loadProgress, this, &WebView::loadProgress);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            // Set after a failed load too; the success goes only into loadFinished.
            m_readyState = 4;
            // The sign-in round is over once a load ends, so a later request for the same site and
            // realm is not shown as a refusal.
            m_signInKey.clear();
            // The entry a navigation adds may come after its address changed.
            updateHistory();
            Q_EMIT documentCompleted(m_page->url(), true);
            Q_EMIT loadFinished(ok);
        });
        connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
            Q_EMIT urlChanged(url);
            updateHistory();
        });
        connect(m_page, &QWebEnginePage::titleChanged, this, &WebView::titleChanged);
        // A renderer that crashed or was killed leaves an empty view: say what
        // happened there; the next navigation starts a new renderer.
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                // A normal end needs no notice, and neither does one caused by the view's own
                // destruction.
                if (status == QWebEnginePage::NormalTerminationStatus || m_closing)
                    return;
                qCWarning(lcWeb) << "the page's renderer ended, status" << int(status) << "exit code"
                                 << exitCode;
                const QUrl lost = m_page->url();
                const QString title = m_page->title();
                // The replacement is put off to the event loop, so no new content is loaded from
                // within the engine's signal. The address and title are copied first, while they
                // still belong to the lost page.
                QTimer::singleShot(0, this, [this, lost, title]() { showRendererGone(lost, title); });
            });
        // Without an answer the engine retries with no name until it gives
        // up; a cancel leaves the site's own 401 or 407 page.
        connect(m_page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *auth) { signIn(url, auth, false); });
        connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &, QAuthenticator *auth, const QString &proxyHost) {
                // The engine names only the proxy's host, while signIn() takes an address, so one
                // is built around it. The http scheme is just a carrier: the dialog leaves out its
                // unencrypted note for proxies.
                QUrl proxy;
                proxy.setScheme(QStringLiteral("http"));
                proxy.setHost(proxyHost);
                signIn(proxy, auth, true);
            });
        // A page whose answer broke off leaves an empty document: say so.
        connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || m_closing)
                return;
            qCInfo(lcWeb) << "the page failed:" << info.errorCode() << info.errorString();
            // Other failures are only logged here; the notice is for answers that began and then
            // broke off.
            if (!isCutOff(info.errorCode()))
                return;
            const QUrl lost = info.url();
            QTimer::singleShot(0, this, [this, lost]() { showCutOff(lost); });
        });
        connect(m_page, &QWebEnginePage::linkHovered, this, &WebView::statusTextChanged);
        connect(m_page, &QWebEnginePage::iconChanged, this, &WebView::iconChanged);
        connect(m_page, &QWebEnginePage::windowCloseRequested, this, &WebView::windowCloseRequested);
        connect(m_page, &QWebEnginePage::geometryChangeRequested, this, &WebView::geometryChangeRequested);
        connect(
            m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
                NewWindowRequest r;
                r.url = request.requestedUrl();
                const QRect g = request.requestedGeometry();
                // A geometry counts only if both width and height are positive; otherwise the
                // request keeps its default fields.
                if (g.width() > 0 && g.height() > 0) {
                    r.left = g.x();
                    r.top = g.y();
                    r.width = g.width();
                    r.height = g.height();
                }
                r.userInitiated = request.isUserInitiated();
                // At most one of the next three is true; a request for an ordinary new window
                // leaves them all false.
                r.dialog = request.destination() == QWebEngineNewWindowRequest::InNewDialog;
                r.background = request.destination() == QWebEngineNewWindowRequest::InNewBackgroundTab;
                r.linkTarget = request.destination() == QWebEngineNewWindowRequest::InNewTab;
                WebView *target = m_client ? m_client->createWindow(this, r) : nullptr;
                // Only a view of this engine has a page to open the request in. A null from the
                // client, or from having no client, fails the cast and nothing is opened.
                if (auto *engine = dynamic_cast<EngineView *>(target)) {
                    request.openIn(engine->page());
                    // Whoever shows the new window sizes it, whichever page asked.
                    if (g.width() > 0 && g.height() > 0)
                        emit engine->geometryChangeRequested(g);
                }
            });
    }

    // Called from within the engine's signal, which reads the authenticator when this returns.
    // That is why the dialog is modal: the name and password must be filled in by then.
    void signIn(const QUrl &site, QAuthenticator *auth, bool proxy)
    {
        SignInRequest request;
        request.site = site;
        request.realm = auth->realm();
        request.proxy = proxy;
        // The engine asks again for the same site and realm only when the
        // answer given was refused.
        const QString key = (proxy ? QStringLiteral("proxy ") : QString())
            + site.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString()
            + QLatin1Char(' ') + request.realm;
        // The first request for a realm differs from the stored key, so the dialog opens plain.
        // The same key again marks a refusal and offers the last name. A cleared key matches
        // nothing, because a built key contains at least a space.
        if (key == m_signInKey) {
            request.refused = true;
            request.user = m_signInUser;
        }
        QString user, password;
        // The closing test comes first, so no dialog opens during destruction. A cancel clears the
        // key, and the next request starts afresh.
        if (m_closing || !askSignIn(this, request, &user, &password)) {
            m_signInKey.clear();
            *auth = QAuthenticator();
            return;
        }
        // Remembered only after the user gave an answer; this is what lets the next request be
        // recognised as a refusal.
        m_signInKey = key;
        m_signInUser = user;
        auth->setUser(user);
        auth->setPassword(password);
    }

    // The network errors of an answer that ended before all of it came.
    static bool isCutOff(int code)
    {
        static constexpr int kContentLengthMismatch = -354, kIncompleteChunkedEncoding = -355;
        return code == kContentLengthMismatch || code == kIncompleteChunkedEncoding;
    }

    void showCutOff(const QUrl &lost)
    {
        // One form is fully encoded for the link, the other readable for the text. Both are
        // escaped, since an ampersand or angle bracket in an address would otherwise be read as
        // markup.
        const QString address = lost.toString(QUrl::FullyEncoded).toHtmlEscaped();
        const QString shown = lost.toDisplayString().toHtmlEscaped();
        // Title and text use the readable form, the link the encoded one. With the lost address as
        // the base, the notice stands under the address that failed.
        m_page->setHtml(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
                                       "<h2>The page was cut off</h2>"
                                       "<p>The connection to %1 closed before the whole page came.</p>"
                                       "<p><a href=\"%2\">Try again</a></p></body></html>")
                            .arg(shown, address),
            lost);
    }

    // The page keeps its address and title (a page tab named after it keeps
    // its name) and offers to load it again.
    void showRendererGone(const QUrl &lost, const QString &title)
    {
        // An invalid address or a data one, as set by setHtml(), gives nothing to load again. The
        // notice then speaks of "the page", has no link and stands under about:blank.
        const bool known = lost.isValid() && lost.scheme() != QLatin1String("data");
        const QString address = lost.toString(QUrl::FullyEncoded).toHtmlEscaped();
        const QString shown = known ? lost.toDisplayString().toHtmlEscaped() : QStringLiteral("the page");
        QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>"
                                      "<h2>This page could not be shown</h2>"
                                      "<p>The process that showed %2 ended unexpectedly.</p>")
                           .arg((title.isEmpty() ? shown : title.toHtmlEscaped()), shown);
        if (known)
            html += QStringLiteral("<p><a href=\"%1\">Try again</a></p>").arg(address);
        m_page->setHtml(
            html + QStringLiteral("</body></html>"), known ? lost : QUrl(QStringLiteral("about:blank")));
    }

    // Called after an address change and again after a load, because the history entry may come
    // later than the address.
    void updateHistory()
    {
        const bool back = canGoBack(), forward = canGoForward();
        // Compares with the state last announced, so listeners hear of real changes only.
        if (back != m_back || forward != m_forward) {
            m_back = back;
            m_forward = forward;
            Q_EMIT historyChanged();
        }
    }

    QWebEngineView *m_view;
    EnginePage *m_page = nullptr;
    // Null until restrictPostsTo() is first called, so a view without a restriction has no filter;
    // owned by this view.
    PostGuard *m_postGuard = nullptr;
    // Built into the bridge script when it is installed, so it must stay the same for the view's
    // whole life.
    const QString m_token;
    static constexpr int kFrameAnswerWaitMs = 10000;
    // Callers waiting for a frame, by id. An entry leaves by its answer or by the timeout,
    // whichever is first.
    QHash<QString, std::function<void(const QByteArray &)>> m_frameAnswers;
    // Not owned and may be null; without a client every navigation that reaches it is accepted and
    // requests for new windows are not met.
    WebViewClient *m_client = nullptr;
    std::uint32_t m_downloadControl = DlImages | DlVideos | DlSounds;
    int m_textSize = 2;
    bool m_closing = false; // in the destructor: late answers are dropped
    // 0 before any load, 1 when one starts, 3 at the top frame's ready event and 4 when the load
    // has finished.
    int m_readyState = 0;
    bool m_scriptErrorsShown = false;
    std::uint32_t m_hostUi = 0;
    std::function<void(const QPoint &)> m_contextMenu;
    bool m_back = false, m_forward = false;
    // Addresses of the subframes loaded so far, without duplicates; emptied when the next load
    // starts.
    QStringList m_frames;
    QMetaObject::Connection m_printConnection, m_pdfConnection;
    // The site and realm last answered, and the name given.
    QString m_signInKey, m_signInUser;
};

EnginePage::EnginePage(QWebEngineProfile *profile, EngineView *view)
    : QWebEnginePage(profile)
    , m_view(view)
{
}

bool EnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // While posts are held to their sites, a redirect to another site is
    // not followed as it came (a 307 or 308 would send the posted values
    // there) but taken as a plain request of its address, as a 302 or 303
    // would be.
    if (type == NavigationTypeRedirect && isMainFrame && m_view->redirectLeavesPostSites(url)) {
        qCInfo(lcWeb) << "a redirect of a post to another site is taken without its values:"
                      << url.toDisplayString(QUrl::RemoveQuery);
        // The plain load starts from the event loop, after the redirect has been refused, and not
        // inside the engine's question about it. Tied to the page, it is dropped if the page goes
        // first.
        QTimer::singleShot(0, this, [this, url] { load(url); });
        return false;
    }
    WebViewClient *client = m_view->client();
    if (!client)
        return true;
    NavigationRequest request;
    request.url = url;
    request.type = navigationType(type);
    request.mainFrame = isMainFrame;
    // Derived from the kind of navigation alone: links, typed addresses and forms count, while
    // reloads, history moves and redirects do not.
    request.userGesture = type == NavigationTypeLinkClicked || type == NavigationTypeTyped
        || type == NavigationTypeFormSubmitted;
    return client->acceptNavigation(m_view, request);
}

void EnginePage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString &message, int line, const QString &source)
{
    m_view->onConsoleLine(message, source, int(level), line);
}

WebView *createWebView(QWidget *parent)
{
    return new EngineView(parent);
}

QString engineVersion()
{
    return QStringLiteral("Qt WebEngine %1, Chromium %2")
        .arg(QString::fromLatin1(qWebEngineVersion()), QString::fromLatin1(qWebEngineChromiumVersion()));
}

QString engineVersionNumber()
{
    return QString::fromLatin1(qWebEngineVersion());
}

// Has an effect only before the profile is made, so it must come before the first view and before
// any cookie or cache call below, as those make the profile.
void setProfileFolders(const QString &storage, const QString &cache)
{
    profileState().storage = storage;
    profileState().cache = cache;
}

void clearHttpCache()
{
    sharedProfile()->clearHttpCache();
}

void deleteAllCookies()
{
    sharedProfile()->cookieStore()->deleteAllCookies();
}

// Making the profile is all it takes: that connects the cookie handlers and asks for the stored
// cookies. Called before the first page load, it lets stored cookies be recorded without a time.
void watchCookies()
{
    sharedProfile();
}

// Without a time it removes every cookie; with one, only those added later. Cookies held from
// before the first page load have no valid time and are then kept. Returns true if all chosen
// cookies left the mirror within the wait.
bool deleteCookies(const std::optional<QDateTime> &since, int waitMs)
{
    QWebEngineCookieStore *store = sharedProfile()->cookieStore();
    // Copies, because the mirror shrinks as the removals are reported while this list must stay
    // whole for counting.
    std::vector<QNetworkCookie> going;
    for (const SeenCookie &c : profileState().cookies)
        if (!since || (c.added.isValid() && c.added > *since))
            going.push_back(c.cookie);
    if (!since)
        store->deleteAllCookies();
    else
        for (const QNetworkCookie &cookie : going)
            store->deleteCookie(cookie);
    // The store removes them on its own thread and says so for each.
    const auto left = [&going] {
        // Counts the chosen cookies still in the mirror, by identifier. One that a page sets again
        // during the wait therefore counts as left.
        return std::count_if(going.begin(), going.end(), [](const QNetworkCookie &g) {
            const auto &seen = profileState().cookies;
            return std::any_of(
                seen.begin(), seen.end(), [&](const SeenCookie &c) { return c.cookie.hasSameIdentifier(g); });
        });
    };
    QElapsedTimer timer;
    timer.start();
    // The reports arrive through this thread's event loop, so it is run here in slices of 20 ms
    // while user input stays queued. A wait of 0 skips the loop and gives the state as it stands.
    while (left() > 0 && timer.elapsed() < waitMs)
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 20);
    return left() == 0;
}

// Reads the mirror and not the store, so it is 0 until the profile exists and follows changes only
// as their signals come in.
int cookieCount()
{
    return int(profileState().cookies.size());
}

void clearVisitedLinks()
{
    sharedProfile()->clearAllVisitedLinks();
}

// The functions are matched to the table's fields by position, so their order must follow the
// declaration of EngineEntry.
constexpr EngineEntry kEntry { createWebView, engineVersion, engineVersionNumber, setProfileFolders,
    clearHttpCache, deleteAllCookies, clearVisitedLinks, watchCookies, deleteCookies, cookieCount };

} // namespace

} // namespace pf::web

// The one way in from outside: everything above is local to this file and is reached through the
// table. It is a constant, so the pointer stays valid and must not be deleted.
const pf::web::EngineEntry *vr_web_engine_entry()
{
    return &pf::web::kEntry;
}
