/*
 * Shows web pages inside a CWB_MainFrame and connects the engine's events with the frame's bars,
 * status line and commands. The first navigation decides whether the window is shown at all: a
 * pop-up is put before the pop-up blocker, and only then are its bars, position and size set.
 * Further checks of address and title follow until the main page is complete; a refusal marks the
 * view as closing and asks the frame to close. Commands arrive through OnCommandId, and
 * OnUpdateCommandId tells their state from the same flags. Work that needs the page's HTML or zoom
 * finishes later in callbacks, which first test that the view still exists.
 */
#include "desktop/web/ui/WB_View.h"

#include "desktop/web/recorder/WebRecorderBinding.h"

#include "commands/CommandIds.h"
#include "desktop/controls/MailSender.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/Previewer.h"
#include "desktop/states/OptionsBlock.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "platform/dnd/ForeignData.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/net/UrlZone.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/web/dom/Encodings.h"
#include "strings/VrToolbars.h"
#include "strings/Web.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>

#include <QLabel>
#include <QLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <cstring>

Q_LOGGING_CATEGORY(lcWebBrowser, "vr.desktop.web")

using namespace browserrules;

namespace {

// A one-line text box titled after its command (the second part of the
// command's string), run through execModal.
QString askText(QWidget *parent, int command, const QString &start, bool *ok)
{
    // Part 1 of the command's string serves as title and, with a colon, as label: "a\nb\nc" gives
    // "b" and "b:". Cancel returns an empty text, so the caller needs the ok flag to tell it from
    // an empty entry.
    QInputDialog dialog(parent);
    const QString title = pf::StringTable::text(command).section(QLatin1Char('\n'), 1, 1);
    dialog.setWindowTitle(title);
    dialog.setLabelText(title + QLatin1Char(':'));
    dialog.setTextValue(start);
    *ok = pf::ui::execModal(&dialog) == QDialog::Accepted;
    return *ok ? dialog.textValue() : QString();
}

// The picture of a security zone: 0 My Computer, 1 Local Intranet, 2 Trusted
// sites, 3 Internet, 4 Restricted sites, else unknown.
QIcon zoneIcon(QStyle *style, int zone)
{
    switch (zone) {
    case 0:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case 1:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case 2:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    case 3:
        return QIcon::fromTheme(
            QStringLiteral("applications-internet"), style->standardIcon(QStyle::SP_DirLinkIcon));
    case 4:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
}

} // namespace

CWB_View::CWB_View(CWB_MainFrame *frame)
    : CVelunorHTMLView(frame)
    , m_frame(frame)
{
    setObjectName(QString::number(pf::ui::wid::FirstPane));
    // Eight frames of 250 ms make one full turn in two seconds.
    m_animation.setInterval(250);
    connect(&m_animation, &QTimer::timeout, this, [this] {
        m_animFrame = (m_animFrame + 1) % 8;
        showStatusIcon();
    });
    // Paired with RemoveHookedView in the destructor; the list must not keep a view that is gone.
    AddHookedView(this);
    // Every error comes to OnScriptError, which asks the options.
    if (browser()) {
        browser()->setScriptErrorsShown(true);
        // A pop-up's requested size, and the page's own resizeTo and moveTo.
        connect(browser(), &pf::web::WebView::geometryChangeRequested, this, &CWB_View::OnGeometryRequest);
    }
}

CWB_View::~CWB_View()
{
    RemoveHookedView(this);
}

QString CWB_View::location() const
{
    return browser()->location().toString();
}

void CWB_View::SetStatusBar(QStatusBar *bar)
{
    // Until a bar is set, the widget pointers are unset and UpdateStatusBar returns early. Calling
    // this again with another bar would put a new set of widgets into it and point the members
    // there.
    m_statusBar = bar;
    if (!bar)
        return;
    m_statusIcon = new QLabel(bar);
    m_statusIcon->setObjectName(QStringLiteral("pane0icon"));
    bar->addWidget(m_statusIcon);
    m_statusLabel = new QLabel(bar);
    m_statusLabel->setObjectName(QStringLiteral("pane0"));
    bar->addWidget(m_statusLabel, 1);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("100"));
    // The range matches the percentages that OnProgressChange puts in.
    m_progress->setRange(0, 100);
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->setFixedWidth(100);
    m_progress->hide();
    bar->addPermanentWidget(m_progress);
    m_lockLabel = new QLabel(bar);
    m_lockLabel->setObjectName(QStringLiteral("pane2"));
    m_lockLabel->setFixedWidth(25);
    bar->addPermanentWidget(m_lockLabel);
    m_spareLabel = new QLabel(bar);
    m_spareLabel->setObjectName(QStringLiteral("pane3"));
    m_spareLabel->setFixedWidth(25);
    bar->addPermanentWidget(m_spareLabel);
    m_zoneIcon = new QLabel(bar);
    m_zoneIcon->setObjectName(QStringLiteral("pane4icon"));
    bar->addPermanentWidget(m_zoneIcon);
    m_zoneLabel = new QLabel(bar);
    m_zoneLabel->setObjectName(QStringLiteral("pane4"));
    m_zoneLabel->setMinimumWidth(150);
    bar->addPermanentWidget(m_zoneLabel);
}

QString CWB_View::zoneText() const
{
    return m_zoneLabel ? m_zoneLabel->text() : QString();
}

// Rewrites the status bar from the view's fields, so a handler changes its field first and then
// calls this. It does nothing once the view is closing.
void CWB_View::UpdateStatusBar()
{
    if (m_bClosing || !m_statusBar)
        return;
    // A temporary message, such as a menu's status tip, covers the ordinary labels; clearing it
    // brings the status text back.
    m_statusBar->clearMessage();
    m_statusLabel->setText(m_strStatus);
    const QString url = location();
    m_lockLabel->setPixmap(url.toLower().contains(QLatin1String("https:"))
            ? style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16)
            : QPixmap());
    m_lockLabel->setToolTip(
        url.toLower().contains(QLatin1String("https:")) ? QStringLiteral("https") : QString());
    // An empty address has no zone: -1 gets the name that ZoneNameId gives for it and the question
    // mark picture.
    const int zone = url.isEmpty() ? -1 : pf::net::urlZone(url);
    m_zoneLabel->setText(pf::StringTable::text(ZoneNameId(zone)));
    m_zoneIcon->setPixmap(zoneIcon(style(), zone).pixmap(16));
    m_progress->setVisible(m_bProgressShown);
    SetLoadAnimation(m_bLoading);
    showStatusIcon();
}

void CWB_View::SetLoadAnimation(bool on)
{
    // A call that changes nothing returns here. UpdateStatusBar calls this on each refresh, and
    // without the test the arrow would jump back to its first frame every time.
    if (on == m_animation.isActive())
        return;
    if (on) {
        m_animFrame = 0;
        m_animation.start();
    } else {
        m_animation.stop();
        // A frame number of -1 means idle and makes showStatusIcon draw the plain page icon.
        m_animFrame = -1;
    }
    showStatusIcon();
}

void CWB_View::showStatusIcon()
{
    if (!m_statusIcon)
        return;
    if (m_animFrame < 0) {
        m_statusIcon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16));
        return;
    }
    // The frames: the reload arrow turned by an eighth each.
    QPixmap frame(16, 16);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the middle of the 16 pixel picture and the arrow is drawn from (-8, -8),
    // so it turns about its own centre. Frame 2, for example, is turned by 90 degrees.
    p.translate(8, 8);
    p.rotate(45.0 * m_animFrame);
    p.drawPixmap(-8, -8, style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16));
    p.end();
    m_statusIcon->setPixmap(frame);
}

void CWB_View::PrepareClose()
{
    // Set before stop(), so that events the stopping engine still sends find the flag and return
    // without touching the window.
    m_bClosing = true;
    browser()->stop();
}

void CWB_View::NavigateTo(const QString &address)
{
    if (address.isEmpty())
        return;
    Navigate2(address);
}

void CWB_View::Navigate2(const QString &url, const QByteArray &headers, const QByteArray &postData)
{
    CVelunorHTMLView::Navigate2(url, headers, postData);
    // The program chose the address: no pop-up checks.
    m_bPopupChecks = false;
}

// Refuses the window: the flag silences the view's further events and the frame is asked to close.
// The request is queued because this runs inside an engine callback, and closing leads to the
// deletion of this view.
void CWB_View::blockWindow()
{
    m_bClosing = true;
    QMetaObject::invokeMethod(m_frame, &CWB_MainFrame::RequestClose, Qt::QueuedConnection);
}

// Runs once, before the window is visible. It puts the pop-up before the blocker, then sets the
// bars, then the size and place, and shows the frame last. A refused window returns before
// ShowBars, so it closes without having appeared.
void CWB_View::firstNavigation(const QUrl &going)
{
    // Cleared at once, so a navigation that arrives while this runs does not come in a second
    // time.
    m_bFirstNavigation = false;
    if (GetHostFlags() & 0x3)
        m_bPopupChecks = false;
    const pf::web::NewWindowRequest &r = m_look;
    // A pop-up with every bar hidden wants none; an ordinary window all.
    const bool wantBars = !(m_bHasLook && r.dialog);
    const QString title = GetPageTitle();
    // Before its first page the window is nowhere yet: the log names where
    // it was going.
    const QString shown = location();
    const QString url = shown.isEmpty() || shown == QLatin1String("about:blank") ? going.toString() : shown;
    IPopupBlocker *blocker = popupBlocker();
    if (m_bPopupChecks
        && (!blocker->CheckBars(title, url, !wantBars, !wantBars) || !blocker->CheckUrl(title, url))) {
        blockWindow();
        return;
    }
    // Each bar has its own bit: 1 menu, 2 toolbar, 4 address, 8 status. A pop-up without bars
    // still gets those the blocker insists on: if only bit 4 is set, it shows the address bar
    // alone.
    const bool menu = wantBars || blocker->GetBarOverride(1);
    const bool toolbar = wantBars || blocker->GetBarOverride(2);
    const bool address = wantBars || blocker->GetBarOverride(4);
    const bool status = wantBars || blocker->GetBarOverride(8);
    // Comes before placeFrame, which measures the room the visible bars take.
    m_frame->ShowBars(menu, toolbar, address, status);
    if (m_bHasLook)
        placeFrame(r);
    // A host may want its windows kept hidden. The bars are set by now, so a later ActivateFrame
    // can still show the frame.
    if ((GetHostFlags() & 0x2) && host()) {
        std::uint32_t flags = 0;
        host()->GetFlags(&flags);
        if (flags & WebHostHiddenWindows)
            return;
    }
    m_frame->ActivateFrame();
}

// Called before each navigation; false stops it. An ordinary window is set up on its first address
// whatever that is. A pop-up with a requested look that starts at about:blank waits for its first
// real address, so that the blocker has something to judge.
bool CWB_View::OnBeforeNavigate2(const QUrl &url)
{
    if (m_bFirstNavigation && url.toString() != QLatin1String("about:blank"))
        firstNavigation(url);
    else if (m_bFirstNavigation && !m_bHasLook)
        firstNavigation(url);
    // firstNavigation may just have refused the window, which shows only in this flag.
    if (m_bClosing)
        return false;
    // Covers the later steps of a pop-up too, such as a harmless first address that leads on to a
    // blocked one.
    if (m_bPopupChecks && !popupBlocker()->CheckUrl(m_strTitle, url.toString())) {
        blockWindow();
        return false;
    }
    m_bLoading = true;
    UpdateStatusBar();
    return CVelunorHTMLView::OnBeforeNavigate2(url);
}

void CWB_View::OnProgressChange(int progress, int maximum)
{
    CVelunorHTMLView::OnProgressChange(progress, maximum);
    if (!m_statusBar || m_bClosing)
        return;
    // Zero of zero is the engine's sign that loading has ended: the progress bar goes and the
    // animation stops.
    if (progress == 0 && maximum == 0) {
        m_bProgressShown = false;
        m_bLoading = false;
    } else {
        m_bProgressShown = true;
        m_progress->setValue(ProgressPercent(progress, maximum));
    }
    UpdateStatusBar();
}

void CWB_View::OnDocumentComplete(const QUrl &url, bool mainFrame)
{
    if (m_bClosing)
        return;
    if (mainFrame) {
        m_frame->UpdateAddressIcon(url.toString());
        m_bLoading = false;
        UpdateStatusBar();
        // Once its main page is complete the pop-up is accepted, and later navigations are no
        // longer checked. A completed inner frame does not end the checks.
        m_bPopupChecks = false;
        m_strLastUrl = url.toString();
    }
    CVelunorHTMLView::OnDocumentComplete(url, mainFrame);
    // A new page comes without the zoom set on the one before, so it is applied again. The value 0
    // stands for the zoom chosen by the options.
    if (mainFrame && !url.isEmpty() && url.toString() != QLatin1String("about:blank"))
        ApplyZoom(0);
}

void CWB_View::OnDownloadBegin()
{
    // Refresh is possible again as soon as something loads; OnDownloadComplete takes it back for a
    // local file.
    m_bRefresh = true;
    m_bLoading = true;
    SetLoadAnimation(true);
}

void CWB_View::OnDownloadComplete()
{
    CVelunorHTMLView::OnDownloadComplete();
    if (m_bClosing)
        return;
    const QString url = location();
    // Checked once more against the address really reached, which can differ from the one the
    // navigation began with.
    if (m_bPopupChecks && !popupBlocker()->CheckUrl(m_strTitle, url)) {
        blockWindow();
        return;
    }
    // A local file that completed cannot be refreshed.
    const QUrl u(url);
    m_bRefresh = !(u.isLocalFile() && QFileInfo::exists(u.toLocalFile()));
    UpdateStatusBar();
}

// Moves and sizes the frame as a page asked. A position or size that was not given leaves the
// frame as it is.
void CWB_View::placeFrame(const pf::web::NewWindowRequest &r)
{
    const QRect screen = m_frame->screen() ? m_frame->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // A value of -2 in either coordinate means that no position was asked for. On a 1920 pixel
    // wide screen starting at 0, a left of 2500 becomes 1819 (1919 - 100) and a left of -50
    // becomes 0.
    if (r.left != -2 && r.top != -2) {
        // Kept on the screen: a position past its right or bottom edge
        // moves back so that the window's corner shows.
        const int x = qBound(screen.left(), r.left, qMax(screen.left(), screen.right() - 100));
        const int y = qBound(screen.top(), r.top, qMax(screen.top(), screen.bottom() - 100));
        m_frame->move(x, y);
    }
    if (r.width > 0 && r.height > 0) {
        // The bars' room around the view, once laid out.
        if (m_frame->layout())
            m_frame->layout()->activate();
        // The request means the page's area, not the window's. With a frame of 800 by 600 and a
        // view of 800 by 500 the bars take 0 by 100, so a request for 400 by 300 makes the frame
        // 400 by 400.
        const QSize chrome = m_frame->size() - size();
        m_frame->resize(QSize(std::abs(r.width), std::abs(r.height)) + chrome.expandedTo(QSize(0, 0)));
    }
    // The engine tells nothing of "resizable": pop-ups stay resizable.
}

// Handles sizes and positions sent by the engine. They are laid over a copy of m_look, so the
// other fields of the original request, such as the dialog flag, stay as they were.
void CWB_View::OnGeometryRequest(const QRect &geometry)
{
    pf::web::NewWindowRequest r = m_look;
    r.left = geometry.x();
    r.top = geometry.y();
    r.width = geometry.width();
    r.height = geometry.height();
    // Before the first page the window is placed with its bars.
    if (m_bFirstNavigation) {
        // Kept for firstNavigation, which places the window after its bars are set; sizing it now
        // would leave the bars out of the sum.
        m_look = r;
        m_bHasLook = true;
        return;
    }
    placeFrame(r);
}

// Decides on a window that a page wants to open and returns the view the engine shall load it
// into, or null to refuse. The new view is not navigated here: its first load arrives at its own
// OnBeforeNavigate2, which uses the checks and the look set below.
pf::web::WebView *CWB_View::OnNewWindow2(const pf::web::NewWindowRequest &request)
{
    const int readyState = browser()->readyState();
    const PopupEvent decided = DecideNewWindowEvent(
        GetHostFlags(), hasScriptRequest(), hasUserAction(), userActionAgeMs(), m_bClosing, readyState);
    // The marks of the user's click are used up by this decision, so the next request is judged
    // without them.
    ClearActionMarks();
    if (decided.checked
        && !popupBlocker()->CheckEvent(decided.event, request.url.toString(QUrl::FullyEncoded)))
        return nullptr;
    int none = 0;
    CWB_View *view = CreatePopupBrowserWindow(&none);
    if (!view) {
        // The engine has no window of its own: with our windows turned off
        // the page goes to the user's own browser.
        const QUrl &target = request.url;
        // Only web addresses are passed on to the user's browser; other schemes are dropped, and
        // so is a request made while this view closes.
        if (GetOwnPopupWindowSetting() == 0 && !m_bClosing
            && (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https")))
            pf::shell::openWithDesktop(target.toString(QUrl::FullyEncoded));
        return nullptr;
    }
    // Both are set before the view is returned, because its first navigation reads them to choose
    // bars, size and checks.
    view->setPopupChecks(decided.checked);
    view->setRequestedLook(request);
    if (host() && readyState == 4 && !m_bClosing) {
        std::uint32_t flags = 0;
        host()->GetFlags(&flags);
        // Both bits are needed, hence the comparison with the whole mask. The host hears of the
        // hidden window before the new view is given to it.
        if ((flags & 0x6) == 0x6)
            notifyHost(WebNoticeNewWindowHidden, {}, view->window());
        view->SetHost(host());
        notifyHost(WebNoticeNewWindow);
    }
    if (listener() && !m_bClosing)
        view->SetListener(listener());
    return view->browser();
}

void CWB_View::OnNavigateComplete2(const QUrl &url)
{
    // This names the view itself; the frame's title is set by OnTitleChange.
    setWindowTitle(url.toString());
    m_frame->UpdateAddressIcon(url.toString());
}

void CWB_View::OnTitleChange(const QString &title)
{
    if (m_bClosing)
        return;
    // Kept for the checks that follow and for the names proposed for favourites, saved pages and
    // mail.
    m_strTitle = title;
    m_frame->setWindowTitle(pf::StringTable::text(IDS_WEB_WINDOW_TITLE).replace(QLatin1String("%s"), title));
    if (m_bPopupChecks && !popupBlocker()->CheckTitle(title, location()))
        blockWindow();
}

void CWB_View::OnStatusTextChange(const QString &text)
{
    m_strStatus = text;
    UpdateStatusBar();
}

// Command 1 is forward and 2 is back; other numbers are ignored. Both the state of the buttons and
// the commands themselves rely on these two flags.
void CWB_View::OnCommandStateChange(int command, bool enable)
{
    if (command == 1)
        m_bForward = enable;
    else if (command == 2)
        m_bBack = enable;
}

void CWB_View::OnWindowClosing()
{
    // The page closed its window.
    QMetaObject::invokeMethod(m_frame, &CWB_MainFrame::RequestClose, Qt::QueuedConnection);
}

void CWB_View::OnScriptError(const QString &message)
{
    // The options' "show script errors" is the first panel's previewer's
    // bit; without the desktop's options none are shown.
    CZRO_DesktopManager *dm = GetDesktopManager();
    const IOptionsOwners *owners = dm ? dm->states().optionsOwners() : nullptr;
    // The bit means "off", so errors are shown when it is clear. A shown error takes the place of
    // the status text and lasts until the next one.
    if (!owners || (owners->previewerSettings() & previewerScriptErrorsOff))
        return;
    m_strStatus = message;
    UpdateStatusBar();
}

// Sets the page's zoom in percent; 0 takes the options' value, or the present zoom if the options
// say to keep it. With an option of 100 and a present zoom of 150, keeping gives 150 and not
// keeping gives 100.
void CWB_View::ApplyZoom(int percent)
{
    const QString url = location();
    if (url.isEmpty() || url == QLatin1String("about:blank"))
        return;
    if (percent == 0) {
        int zoom = 100;
        bool keep = false;
        if (CZRO_DesktopManager *manager = GetDesktopManager())
            manager->GetWebZoom(&zoom, &keep);
        if (keep && m_nZoom > 0)
            zoom = m_nZoom;
        percent = zoom > 0 ? zoom : 100;
    }
    const QString text = QStringLiteral("%1%").arg(percent);
    QPointer<CWB_View> self(this);
    // The answer comes later, when the view may be gone, hence the guarded pointer. An unset zoom
    // counts as 100%, so the page is not changed for nothing.
    browser()->cssZoom([self, percent, text](const QString &current) {
        if (!self)
            return;
        if (current == text || (current.isEmpty() && percent == 100)) {
            self->m_nZoom = percent;
            return;
        }
        self->browser()->setCssZoom(text, [self, percent](bool ok) {
            // Recorded only after the engine has accepted it, so m_nZoom remains the zoom really
            // in force for the next relative step.
            if (self && ok)
                self->m_nZoom = percent;
        });
    });
}

// Writes a shortcut file for the present page and returns its path, or an empty string after
// Cancel or a failure.
QString CWB_View::AddToFavorites()
{
    const QString folder = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
    // Read before the dialog opens, so the favourite points to the page the user saw even if it
    // moves on meanwhile.
    const QString url = location().left(2048);
    // The user names the favourite, as every browser asks; Cancel adds none.
    QInputDialog ask(m_frame);
    ask.setObjectName(QStringLiteral("addFavorite"));
    ask.setWindowTitle(QStringLiteral("Add Favorite"));
    ask.setLabelText(QStringLiteral("&Name:"));
    ask.setTextValue(m_strTitle.left(2048));
    if (pf::ui::execModal(&ask) != QDialog::Accepted)
        return {};
    // The name is made fit for a file, with a test for names already present in the folder; an
    // empty result is refused below.
    const QString name = FavoriteFileName(ask.textValue().trimmed(),
        [&](const QString &candidate) { return QFileInfo::exists(QDir(folder).filePath(candidate)); });
    if (folder.isEmpty() || name.isEmpty() || url.isEmpty()) {
        pf::ui::messageBox(m_frame, pf::StringTable::text(IDS_WEB_FAVORITE_REFUSED), m_frame->windowTitle(),
            pf::ui::MB_OK | pf::ui::MB_ICONWARNING);
        return {};
    }
    const QString path = QDir(folder).filePath(name);
    // The result is an errno value with 0 for success, and its text goes into the message.
    if (const int error = pf::fs::replaceFile(path, InternetShortcutText(url)); error != 0) {
        qCWarning(lcWebBrowser) << "cannot write the favourite" << path;
        pf::ui::messageBox(m_frame,
            QStringLiteral("The favourite could not be written to %1:\n%2")
                .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))),
            m_frame->windowTitle(), pf::ui::MB_OK | pf::ui::MB_ICONWARNING);
        return {};
    }
    return path;
}

bool CWB_View::SavePageWithBase(const QString &path, const QString &html)
{
    // The base line in front lets relative links and pictures in the saved copy still lead to the
    // site. The address is the one at the time of writing, not of the command.
    return pf::fs::replaceFile(path, BaseHrefLine(location()) + html.toUtf8()) == 0;
}

// Mails either the address as text or the page as an attached file. The page's HTML arrives later,
// so title and path are fixed beforehand.
void CWB_View::sendPage(bool asLink)
{
    const QString url = location();
    if (asLink) {
        SendMailAsync(m_strTitle, QStringLiteral("\n%1\n").arg(url), {});
        return;
    }
    QString folder = pf::shell::specialFolderPath(pf::shell::csidl::INTERNET_CACHE, true);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString path = MailPagePath(folder, m_strTitle);
    const QString title = m_strTitle;
    QPointer<CWB_View> self(this);
    browser()->toHtml([self, path, title](const QString &html) {
        if (!self)
            return;
        // An older file of that name is removed first, and the mail is opened only if the new one
        // was written.
        QFile::remove(path);
        if (self->SavePageWithBase(path, html))
            SendMailAsync(title, {}, path);
    });
}

void CWB_View::showPageInformation()
{
    // The desktop keeps no previewer of its own: one is made for the
    // dialog, which shows this view's page, and goes when the dialog ends.
    CPreviewerLink previewer;
    if (!previewer.Create())
        return;
    PageInformationRecord record;
    // The record lives on the stack and is passed by address. The modal flag keeps the call from
    // returning before the dialog ends, so both the record and the previewer last long enough.
    record.parent = m_frame;
    record.browser = static_cast<IWebView *>(this);
    record.modal = 1;
    previewer_ops::WebCommand(
        previewer.previewer(), web_command::PageInformation, reinterpret_cast<qintptr>(&record));
}

void CWB_View::printPage(int id)
{
    PrintPage(id == ID_WEB_PAGE_SETUP    ? PrintKind::PageSetup
            : id == ID_WEB_PRINT_PREVIEW ? PrintKind::Preview
                                         : PrintKind::Print,
        m_frame);
}

void CWB_View::FillHistoryMenu(QMenu *menu, bool back)
{
    menu->clear();
    // The nearest step on top, with id 37771, in both lists.
    const QStringList titles = browser()->historyTitles(back);
    // The list ends where the range of step ids ends. With the first id 37771, the third entry
    // gets 37773.
    for (int k = 1; k <= titles.size() && k <= ID_HISTORY_STEP_LAST - ID_HISTORY_STEP_FIRST + 1; ++k) {
        // A page's title shows as typed, not with a mnemonic.
        QAction *action = menu->addAction(DoubleAmpersands(titles[k - 1]));
        action->setObjectName(QString::number(ID_HISTORY_STEP_FIRST - 1 + k));
    }
    // Both lists use the same ids, so the direction of the list opened last has to be remembered
    // for OnCommandId.
    m_bLastBack = back;
}

void CWB_View::FillEncodingMenu(QMenu *menu)
{
    menu->clear();
    const QList<pf::web::EncodingItem> items = GetEncodingMenu();
    if (items.isEmpty()) {
        menu->addAction(pf::StringTable::text(IDS_EMPTY))->setEnabled(false);
        return;
    }
    int index = 0;
    for (const pf::web::EncodingItem &item : items) {
        auto *action = menu->addAction(QString::fromLatin1(item.label));
        // The id counts the place in the list, and OnCommandId uses it as an index into
        // encodingItems(), so both lists have to keep the same order. The separator takes no
        // number.
        action->setObjectName(QString::number(ID_ENCODING_FIRST + index));
        action->setData(item.id);
        unsigned state = 0;
        LookupMenuState(item.id, &state);
        action->setCheckable(true);
        action->setChecked(state & 0x8);
        if (item.id == pf::web::kEncodingAutoSelect)
            menu->addSeparator();
        ++index;
    }
}

CWB_View::CommandState CWB_View::OnUpdateCommandId(int id) const
{
    CommandState s;
    // Commands are taken as known, and only the default branch withdraws that. A known command
    // left without further values is disabled.
    s.known = true;
    const QString url = location();
    const bool page = !url.isEmpty() && url != QLatin1String("about:blank");
    const pf::web::WebView *b = browser();
    switch (id) {
    case ID_WEB_BACK:
        s.enabled = m_bBack;
        break;
    case ID_WEB_FORWARD:
        s.enabled = m_bForward;
        break;
    case ID_WEB_REFRESH:
        // Follows the download events: off after a local file has completed, on while something
        // loads.
        s.enabled = m_bRefresh;
        break;
    case ID_WEB_STOP:
    case ID_WEB_HOME:
    case ID_WEB_SEARCH:
    case ID_WEB_TEXT_SIZE:
    case ID_WEB_ADD_TO_FAVORITES:
    case ID_WEB_ORGANIZE_FAVORITES:
    case ID_OPEN_FAVORITE:
    case ID_WEB_OPEN:
    case ID_WEB_FIND_ON_THIS_PAGE:
    case ID_WEB_FIND_NEXT:
    case ID_WEB_PRINT:
    case ID_WEB_SAVE_AS:
    case ID_WEB_PAGE_SETUP:
    case ID_WEB_PRINT_PREVIEW:
    case ID_WEB_VIEW_SOURCE:
        s.enabled = true;
        break;
    case ID_WEB_PAGE_INFORMATION:
        s.enabled = true;
        break;
    case ID_WEB_INTERNET_PROPERTIES: // no Internet options here
    case ID_WEB_PAGE_PROPERTIES: // no page properties here
        s.enabled = false;
        break;
    case ID_WEB_SELECT_ALL:
        s.enabled = b->canEdit(pf::web::EditAction::SelectAll);
        break;
    case ID_WEB_CUT:
        s.enabled = b->canEdit(pf::web::EditAction::Cut);
        break;
    case ID_WEB_COPY:
        s.enabled = b->canEdit(pf::web::EditAction::Copy);
        break;
    case ID_WEB_PASTE:
        s.enabled = b->canEdit(pf::web::EditAction::Paste);
        break;
    case ID_WEB_UNDO:
        s.enabled = b->canEdit(pf::web::EditAction::Undo);
        break;
    case ID_WEB_REDO:
        s.enabled = b->canEdit(pf::web::EditAction::Redo);
        break;
    case ID_WEB_CLEAR_SELECTION:
        s.enabled = true;
        break;
    case ID_SEND_PAGE_BY_MAIL:
    case ID_SEND_LINK_BY_MAIL:
        // Mailing needs a real page, so an empty view and about:blank turn both commands off.
        s.enabled = page;
        break;
    case ID_WEB_STOP_RECORDING:
        s.enabled = host() && (GetHostFlags() & WebHostRecording);
        break;
    default:
        if (TextSizeForCommand(id) >= 0) {
            // The text size in use gets the mark, which makes the entries act like a group with
            // one choice.
            s.enabled = true;
            s.checked = TextSizeForCommand(id) == b->textSize();
        } else if (id >= ID_WEB_25_PERCENT && id <= ID_WEB_ZOOM_PAGE) {
            s.enabled = true;
        } else if (id >= ID_ENCODING_FIRST && id <= ID_ENCODING_LAST) {
            s.enabled = id - ID_ENCODING_FIRST < pf::web::encodingItems().size();
        } else {
            s.known = false;
        }
    }
    return s;
}

// Carries out a page command; true means it is dealt with, also when the user cancelled or there
// was nothing to do. Single ids come first in the switch, then the ranges for text size, zoom,
// history steps and encodings.
bool CWB_View::OnCommandId(int id)
{
    pf::web::WebView *b = browser();
    switch (id) {
    case ID_WEB_BACK:
        // Tested again here, since the buttons are refreshed through queued calls and may lag
        // behind the page.
        if (m_bBack)
            b->back();
        return true;
    case ID_WEB_FORWARD:
        if (m_bForward)
            b->forward();
        return true;
    case ID_WEB_STOP:
        b->stop();
        return true;
    case ID_WEB_REFRESH:
        b->reload(1);
        return true;
    case ID_WEB_HOME:
        return OnAppCommand(7);
    case ID_WEB_SEARCH:
        return OnAppCommand(5);
    case ID_WEB_PRINT:
    case ID_WEB_PAGE_SETUP:
    case ID_WEB_PRINT_PREVIEW:
        printPage(id);
        return true;
    case ID_WEB_SAVE_AS: {
        const QString path = pf::ui::saveFileName(m_frame, {},
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath(FileTitle(m_strTitle).trimmed() + QLatin1String(".htm")));
        // Cancel counts as handled.
        if (path.isEmpty())
            return true;
        QPointer<CWB_View> self(this);
        // The HTML arrives after this command has returned, so the frame may have closed by then
        // and the guarded pointer is tested before the file is written.
        b->toHtml([self, path](const QString &html) {
            if (self && !self->SavePageWithBase(path, html))
                pf::ui::messageBox(self->m_frame, pf::StringTable::text(IDS_WEB_SAVE_FAILED),
                    self->m_frame->windowTitle(), pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
        });
        return true;
    }
    case ID_WEB_SELECT_ALL:
        b->edit(pf::web::EditAction::SelectAll);
        return true;
    case ID_WEB_CUT:
        b->edit(pf::web::EditAction::Cut);
        return true;
    case ID_WEB_COPY:
        b->edit(pf::web::EditAction::Copy);
        return true;
    case ID_WEB_PASTE:
        b->edit(pf::web::EditAction::Paste);
        return true;
    case ID_WEB_UNDO:
        b->edit(pf::web::EditAction::Undo);
        return true;
    case ID_WEB_REDO:
        b->edit(pf::web::EditAction::Redo);
        return true;
    case ID_WEB_CLEAR_SELECTION:
        b->edit(pf::web::EditAction::ClearSelection);
        return true;
    case ID_WEB_PAGE_INFORMATION:
        showPageInformation();
        return true;
    // Both are shown disabled; they are still claimed here, so the id is not tried against the
    // ranges below.
    case ID_WEB_INTERNET_PROPERTIES:
    case ID_WEB_PAGE_PROPERTIES:
        return true;
    case ID_WEB_FIND_ON_THIS_PAGE: {
        bool ok = false;
        const QString text = askText(m_frame, ID_WEB_FIND_ON_THIS_PAGE, {}, &ok);
        if (ok && !text.isEmpty())
            b->findText(text);
        return true;
    }
    case ID_WEB_VIEW_SOURCE:
        // The source opens in a window of its own and leaves this page where it is. Without a new
        // window nothing happens.
        if (CWB_MainFrame *frame = OpenNewBrowserWindow(true))
            frame->GetBrowserView()->Navigate2(QLatin1String("view-source:") + location());
        return true;
    case ID_WEB_ADD_TO_FAVORITES:
        AddToFavorites();
        return true;
    case ID_WEB_ORGANIZE_FAVORITES: {
        // The Favorites folder opens in a browser window of its own.
        const QString folder = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
        if (CWB_MainFrame *frame = OpenNewBrowserWindow(true))
            frame->GetBrowserView()->Navigate2(QUrl::fromLocalFile(folder).toString());
        return true;
    }
    case ID_SEND_PAGE_BY_MAIL:
        sendPage(false);
        return true;
    case ID_SEND_LINK_BY_MAIL:
        sendPage(true);
        return true;
    case ID_WEB_OPEN: {
        bool ok = false;
        // The box starts with the present address, ready to be edited.
        const QString address = askText(m_frame, ID_WEB_OPEN, location(), &ok);
        if (ok && !address.isEmpty())
            NavigateTo(address);
        return true;
    }
    case ID_FILE_OPEN: {
        const QString file
            = pf::ui::openFileName(m_frame, {}, {}, pf::StringTable::text(IDS_WEB_OPEN_FILTER));
        if (!file.isEmpty())
            NavigateTo(QUrl::fromLocalFile(file).toString());
        return true;
    }
    case ID_WEB_STOP_RECORDING:
        // Stored in the desktop's object (the recorder's wizard asks where).
        if (CWebRecorderBinding *binding = webRecorderBinding())
            binding->StopRecording(nullptr);
        return true;
    default:
        break;
    }
    // Zero is a valid text size, so a negative value means "not this command" here, while zoom and
    // history steps below use zero for that.
    if (const int size = TextSizeForCommand(id); size >= 0) {
        if (size != b->textSize())
            b->setTextSize(size);
        return true;
    }
    // The present zoom goes in as well, so that commands such as zooming out by 10 percent can
    // start from it.
    if (const int zoom = ZoomForCommand(id, m_nZoom); zoom > 0) {
        ApplyZoom(zoom);
        return true;
    }
    if (const int steps = HistorySteps(id); steps > 0) {
        // Steps are counted from the present page: the third entry of the back list gives -3, that
        // of the forward list 3.
        b->goRelative(m_bLastBack ? -steps : steps);
        return true;
    }
    if (id >= ID_ENCODING_FIRST && id <= ID_ENCODING_LAST) {
        const qsizetype index = id - ID_ENCODING_FIRST;
        // The id range may be wider than the list, so an index past the end is ignored but still
        // counts as handled.
        if (index < pf::web::encodingItems().size())
            ExecEncodingCommand(pf::web::encodingItems()[index].id);
        return true;
    }
    return false;
}

// Describes the page as a link for dragging, with its address and title. Null means there is
// nothing to drag; otherwise the caller owns the data.
QMimeData *CWB_View::AddressDragData() const
{
    const QString url = location();
    if (url.isEmpty() || url == QLatin1String("about:blank"))
        return nullptr;
    QMimeData *data = pf::dnd::makeLinkMimeData(url, GetPageTitle());
    data->setUrls({ QUrl(url) });
    return data;
}

void CWB_View::OnAddressDrag()
{
    QMimeData *data = AddressDragData();
    if (!data)
        return;
    // The drag takes over the data. exec returns only when the drop is done or cancelled, and only
    // copy and link are offered, as a page cannot be moved out of its window.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::LinkAction);
}
