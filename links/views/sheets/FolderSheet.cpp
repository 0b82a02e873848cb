/*
 * Runs the property sheet of a folder node, for a new item or an existing one, and checks a new
 * link in the background. An opening method picks the General page, links the pages, arranges them
 * by node type and runs the sheet modally; the getters then collect the values from the pages. The
 * link check runs on a worker thread that shares only a LinkCheck with the sheet, while a timer on
 * the GUI thread polls it, shows the wait dialog and handles the answer. Closing with OK or Apply
 * goes through PressButton, which applies the pages in order and stops at the first refusal.
 */
#include "links/views/sheets/FolderSheet.h"

#include "interfaces/LoginInterfaces.h"

#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/FeedText.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/sheets/FeedPages.h"
#include "links/views/sheets/GeneralPage.h"
#include "links/views/sheets/LocationPage.h"
#include "links/views/sheets/PPF_Additional.h"
#include "links/views/sheets/PPF_Attributes.h"
#include "links/views/sheets/PPF_Virtual.h"
#include "links/views/sheets/SheetMessages.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int kPropertiesSuffix = IDS_PROPERTIES_SUFFIX;
// Also the unit of the countdowns in onCheckTick, which lower their remaining milliseconds by this
// amount on each tick.
constexpr int kTickMs = 500;
// How long a closing sheet waits for a cancelled check to end.
constexpr int kStopWaitMs = 2000;
constexpr int kCheckTimerId = 1;

// One picture of the wait animation: a ring of eight dots, one lit.
QPixmap waitFrame(int frame)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    // The painter turns by 45 degrees after each dot, so eight dots close the circle. Dot 0 is at
    // the top and the count goes clockwise: frame 2 lights the dot on the right.
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i == frame ? QColor(0, 0, 128) : QColor(190, 190, 210));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(0, -11), 3, 3);
        p.rotate(45);
    }
    return pm;
}

} // namespace

// The check's own copies; the worker and the sheet share them, and the last
// of the two to let go frees them.
struct LinkCheck
{
    // Set by the GUI thread and handed to Download by address, so this object must outlive the
    // download; the worker's shared pointer sees to that.
    std::atomic<int> cancel { 0 };
    std::atomic<bool> done { false };
    std::mutex lock;
    std::condition_variable ended;
    // Written by the worker before done is set and read by the sheet only after done was seen, so
    // it needs no lock of its own. The same order covers the feed.
    int result = 0;
    CRSS_Feed feed;
    QString link, user, password;
};

CCheckingLinkDlg::CCheckingLinkDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::number(kTemplate));
    setWindowTitle(QStringLiteral("Checking Link"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_icon = new QLabel(this);
    pf::ui::setControlId(m_icon, 3229);
    m_icon->setFixedSize(32, 32);
    m_icon->setPixmap(waitFrame(0));
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *text
        = new QLabel(QStringLiteral("Velunor Desktop automatically checks your folder type or name. The "
                                    "process can take a few seconds. Click cancel and select folder type "
                                    "manually if process is taking too long."),
            this);
    text->setWordWrap(true);
    text->setMinimumWidth(300);
    row->addWidget(text, 1);
    layout->addLayout(row);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::ui::setControlId(cancel, pf::ui::IDCANCEL);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // The flag is set before the dialog hides. The sheet looks for "hidden and cancelled" on its
    // next tick, and finishCheck closes the dialog with accept(), which leaves the flag alone.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_bCancelled = true;
        reject();
    });
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_timer.start();
}

void CCheckingLinkDlg::tick()
{
    m_nFrame = (m_nFrame + 1) % 8;
    m_icon->setPixmap(waitFrame(m_nFrame));
}

// Creates the pages common to all types as hidden children; which of them appear is settled later
// by ArrangePages. The General and Location pages belong to the derived sheets, so linkPages can't
// be called here yet.
CPS_Folder_Common::CPS_Folder_Common(CSF_Node *node, const QString &caption, QWidget *parent)
    : CPS_NodeSheet(caption, parent)
    , m_pNode(node)
{
    m_pageAdditional = new CPPF_Additional(this);
    m_pageAttributes = new CPPF_Attributes(this);
    m_pageRssInfo = new CPPF_RSS_Info(this);
    m_pageRssControl = new CPPF_RSS_Control(this);
    m_pageRssFiles = new CPPF_RSS_Files(this);
    m_pageContainer = new CPPF_RSSC_Info(this);
    for (QWidget *page : std::initializer_list<QWidget *> { m_pageAdditional, m_pageAttributes, m_pageRssInfo,
             m_pageRssControl, m_pageRssFiles, m_pageContainer })
        page->hide();
    m_checkTimer.setInterval(kTickMs);
    connect(&m_checkTimer, &QTimer::timeout, this, [this] { onCheckTick(); });
    Q_UNUSED(kCheckTimerId);
}

CPS_Folder_Common::~CPS_Folder_Common()
{
    m_checkTimer.stop();
    // A check still running is told to stop and given a moment to do so;
    // one that outstays it keeps its own copies, and its answer is dropped.
    if (m_check)
        m_check->cancel.store(1);
    settleCheckThread(kStopWaitMs);
    m_pNode = nullptr;
}

// Ends the thread object in one of two ways, because destroying or overwriting a std::thread that
// is still joinable terminates the program. If the check is done within waitMs the thread is
// joined, which then takes only a moment; otherwise it is detached. With 0 it merely looks whether
// the check has ended.
void CPS_Folder_Common::settleCheckThread(int waitMs)
{
    if (!m_checkThread.joinable())
        return;
    // finishCheck moves a check from m_check to m_lastCheck while the thread may not have been
    // joined, so either can belong to it.
    const std::shared_ptr<LinkCheck> check = m_check ? m_check : m_lastCheck;
    bool done = !check;
    if (check) {
        std::unique_lock l(check->lock);
        done = check->ended.wait_for(
            l, std::chrono::milliseconds(waitMs), [&check] { return check->done.load(); });
    }
    if (done)
        m_checkThread.join();
    else
        m_checkThread.detach();
}

// Has to run after m_pGeneral and m_pLocation are chosen and before pages are added or shown, as
// the pages find the sheet and each other through these pointers.
void CPS_Folder_Common::linkPages()
{
    if (m_pGeneral) {
        m_pGeneral->m_pSheet = this;
        m_pGeneral->m_pAdditional = m_pageAdditional;
        m_pGeneral->m_pControl = m_pageRssControl;
    }
    m_pageRssInfo->m_pSheet = this;
    m_pageRssInfo->m_pControl = m_pageRssControl;
    m_pageRssControl->m_pSheet = this;
    m_pageRssFiles->m_pSheet = this;
    m_pageContainer->m_pSheet = this;
    m_pageAdditional->m_pSheet = this;
    m_pageAdditional->m_pGeneral = m_pGeneral;
    m_pageAttributes->m_pSheet = this;
    if (m_pLocation)
        m_pLocation->m_pSheet = this;
}

// Rebuilds the page list for a node type. The General page stays when it is already first, so it
// isn't removed while the user changes the type on it. A Location page, if the sheet has one, goes
// last.
void CPS_Folder_Common::ArrangePages(pf::u16 type)
{
    // Every page after the first goes, last first.
    const bool generalShown = m_pGeneral && GetPageIndex(m_pGeneral) == 0;
    // Counting down keeps the remaining indices valid. With four pages and General shown, 3, 2 and
    // 1 are removed and 0 stays.
    for (int i = GetPageCount() - 1; i >= (generalShown ? 1 : 0); --i)
        RemovePage(GetPage(i));
    switch (type) {
    case 0:
    case 9:
        AddPage(m_pageAdditional);
        AddPage(m_pageAttributes);
        break;
    case 1:
    case 10:
    case 65:
    case 74:
        AddPage(m_pageRssInfo);
        AddPage(m_pageRssControl);
        // A new item has no node yet whose files could be listed.
        if (!m_bNewItem)
            AddPage(m_pageRssFiles);
        // The feed-only sheet and feed-side types show the feed pages alone, without attributes.
        if (!m_bFeedOnly && !links::isFeedSideType(type))
            AddPage(m_pageAttributes);
        break;
    case 2:
    case 66:
        AddPage(m_pageContainer);
        if (!m_bFeedOnly && type == 2)
            AddPage(m_pageAttributes);
        break;
    case 3:
    case 6:
        AddPage(m_pageAttributes);
        break;
    default:
        break;
    }
    // Compares with the old m_wNodeType, so it must come before the assignment. The opening
    // methods set the type beforehand, so opening a sheet doesn't reset the flag.
    if (type != m_wNodeType && m_pGeneral)
        m_pGeneral->feed().m_loaded = false; // the channel of another type is read again
    m_wNodeType = type;
    if (m_pLocation)
        AddPage(m_pLocation);
}

// For type 3 the location is the id list text of the virtual page; the types listed below use the
// link of the General page. Other types, the containers 2 and 66 among them, have no location and
// give an empty string.
QString CPS_Folder_Common::GetLocation() const
{
    if (m_wNodeType == 3) {
        const auto *page = dynamic_cast<const CPPF_Virtual *>(m_pGeneral);
        return page ? page->m_strIdListText : QString();
    }
    switch (m_wNodeType) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 9:
    case 10:
    case 65:
    case 74:
        return m_pGeneral ? m_pGeneral->m_strLink : QString();
    default:
        return {};
    }
}

QString CPS_Folder_Common::GetName() const
{
    return m_pGeneral ? m_pGeneral->m_strName : QString();
}

QString CPS_Folder_Common::GetComment() const
{
    return m_pGeneral ? m_pGeneral->m_strComment : QString();
}

// This is the type on the General page, which can differ from the sheet's m_wNodeType. Without a
// General page the answer is 0, which is also a real type.
pf::u16 CPS_Folder_Common::GetNodeType() const
{
    return m_pGeneral ? m_pGeneral->m_wNodeType : pf::u16(0);
}

QString CPS_Folder_Common::GetTitle() const
{
    return m_pGeneral ? m_pGeneral->m_strTooltip : QString();
}

// A script counts only for types 0 and 9. One typed before the type was changed stays in the page
// but isn't handed out.
QString CPS_Folder_Common::GetScript() const
{
    return m_pGeneral && (m_wNodeType == 0 || m_wNodeType == 9) ? m_pGeneral->m_strScript : QString();
}

// Points into the General page, so it is valid only as long as the page is.
const pf::Guid *CPS_Folder_Common::GetIconGuid() const
{
    return m_pGeneral ? &m_pGeneral->m_guidIcon : nullptr;
}

QString CPS_Folder_Common::GetFramesText() const
{
    return m_wNodeType == 0 || m_wNodeType == 9 ? m_pageAdditional->m_strFrames : QString();
}

double CPS_Folder_Common::GetCreatedDate() const
{
    return m_pageAttributes->m_dtCreated;
}

double CPS_Folder_Common::GetModifiedDate() const
{
    return m_pageAttributes->m_dtModified;
}

// Turns a new plain link into a login folder when the login store knows its address. Each early
// return leaves type and login as they were.
void CPS_Folder_Common::TakeRecordedLogin()
{
    // Only a plain new link: a feed or a folder of another kind stays one.
    if (!m_bNewItem || !m_pGeneral || m_pGeneral->m_wNodeType != links::nodeLinkFolder
        || m_pGeneral->m_strLink.isEmpty())
        return;
    ILoginStore *store = CreateLoginManager();
    if (!store)
        return;
    pf::u8 id[16] = {};
    int value = 0;
    // Held in a local, because constData() points into it for the length of the lookup.
    const QByteArray link = m_pGeneral->m_strLink.toUtf8();
    if (store->FindLoginForUrl(link.constData(), id, &value) != pf::S_OK)
        return;
    const pf::Guid login = pf::Guid::fromBytes(id);
    // A lookup that succeeds with an all-zero id counts as no login.
    if (login.isNull())
        return;
    m_pageAdditional->m_guidLogin = login;
    // Both copies of the type change together: GetScript and GetLocation go by the sheet's,
    // GetNodeType by the page's.
    m_wNodeType = links::nodeLoginFolder;
    m_pGeneral->m_wNodeType = links::nodeLoginFolder;
}

pf::Guid CPS_Folder_Common::GetLoginGuid() const
{
    return m_pageAdditional->m_guidLogin;
}

// On false the three outputs aren't touched. That happens for a type that isn't a feed, and for an
// existing node whose control page was never shown and so holds only its initial values.
bool CPS_Folder_Common::GetFeedSettings(pf::u32 *interval, pf::u32 *keep, pf::u32 *useAuthentication) const
{
    // A new item's page holds its defaults and any kept sign-in unshown.
    if (!links::isFeedType(m_wNodeType) || (!m_pageRssControl->isInitialized() && !m_bNewItem))
        return false;
    *interval = m_pageRssControl->m_nInterval;
    *keep = m_pageRssControl->m_nKeep;
    *useAuthentication = m_pageRssControl->m_bUseAuthentication;
    return true;
}

// Empties both strings first, so a caller never sees old contents. The result is the
// authentication flag; the strings are filled even when it is 0, so the flag decides whether they
// are to be used.
pf::u32 CPS_Folder_Common::GetSignIn(QString *user, QString *password) const
{
    user->clear();
    password->clear();
    const pf::u16 type = m_pGeneral ? m_pGeneral->m_wNodeType : m_wNodeType;
    // An existing node's page holds its values only once shown; a new one's
    // holds what the sheet was given.
    if (!links::isFeedType(type) || (!m_pageRssControl->isInitialized() && !m_bNewItem))
        return 0;
    *user = m_pageRssControl->m_strUser;
    *password = m_pageRssControl->m_strPassword;
    return m_pageRssControl->m_bUseAuthentication;
}

// Null until the container page was shown, because its OnInitDialog creates the copy. The pointer
// belongs to the page.
const CRSS_Channel *CPS_Folder_Common::GetContainerChannel() const
{
    if (!links::isContainerType(m_wNodeType) || !m_pageContainer->m_pFeed)
        return nullptr;
    return &m_pageContainer->m_pFeed->m_channel;
}

const CRSS_Feed *CPS_Folder_Common::GetFeedStore() const
{
    // The headlines the feed pages downloaded while the sheet was open.
    if (!links::isFeedType(m_wNodeType) || !m_pGeneral || !m_pGeneral->feed().m_loaded)
        return nullptr;
    return &m_pGeneral->feed();
}

// Starts the download that finds out whether a link is a feed. Only types 0 and 10 with a link are
// checked. The sheet is disabled until finishCheck enables it again, so link and type can't be
// edited during the check.
void CPS_Folder_Common::StartLinkCheck()
{
    if ((m_wNodeType != 0 && m_wNodeType != 10) || !m_pGeneral || m_pGeneral->m_strLink.isEmpty())
        return;
    // An earlier thread has to be joined or detached before m_checkThread is assigned, or the
    // assignment would terminate the program.
    settleCheckThread(0);
    auto check = std::make_shared<LinkCheck>();
    check->link = m_pGeneral->m_strLink;
    const pf::u16 generalType = m_pGeneral->m_wNodeType;
    // The tested type is the one on the General page, and the user name and password are copied
    // now, because the worker must not read the pages.
    if ((generalType == 1 || generalType == 10) && m_pageRssControl->authenticationChecked()) {
        check->user = m_pageRssControl->m_strUser;
        check->password = m_pageRssControl->m_strPassword;
    }
    m_check = check;
    m_bCheckCancelled = false;
    // The countdowns start afresh for each check: the least time the wait dialog stays, the time
    // allowed after a cancel, and the delay before the dialog appears.
    m_nMinimumLeft = m_nMinimumDisplay;
    m_nGraceLeft = m_nKillGrace;
    m_nDelayLeft = m_nShowDelay;
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    // Captures the shared check and not the sheet, so the thread can outlive the sheet. The host
    // is fetched here on the GUI thread, and Download gets no parent widget.
    m_checkThread = std::thread([check, host = LinkFeedHost()] {
        check->result = check->feed.Download(host, nullptr, check->link, check->user, check->password,
            FeedCheckRss | FeedTitleMode, &check->cancel);
        // done is set under the lock that settleCheckThread waits with. Otherwise the notification
        // could fall between its test and its wait, and it would sleep for the whole timeout.
        std::lock_guard l(check->lock);
        check->done.store(true);
        check->ended.notify_all();
    });
    m_checkTimer.start();
}

// Moves the check on by one step per tick. While the worker runs it shows the dialog after the
// delay and watches for a cancel; once the worker is done it holds the answer until the dialog has
// had its least time, then cleans up and handles the result.
void CPS_Folder_Common::onCheckTick()
{
    if (!m_check)
        return;
    // Read before the dialog may be created below, so its least display time starts to count on
    // the tick after it appears.
    const bool shown = m_pWaitDlg && m_pWaitDlg->isVisible();
    if (shown && m_nMinimumLeft > 0)
        m_nMinimumLeft -= kTickMs;
    if (!m_check->done.load()) {
        if (m_nDelayLeft > 0)
            m_nDelayLeft -= kTickMs;
        // With a delay of 1000 the first tick leaves 500 and the second leaves 0 and shows the
        // dialog. A check that ends sooner never shows one.
        if (!m_pWaitDlg && m_nDelayLeft <= 0) {
            // The wait dialog is its own window: the disabled sheet does not
            // disable it.
            m_pWaitDlg = new CCheckingLinkDlg(parentWidget());
            m_pWaitDlg->setAttribute(Qt::WA_DeleteOnClose, false);
            m_pWaitDlg->setWindowModality(Qt::ApplicationModal);
            m_pWaitDlg->show();
        }
        if (m_pWaitDlg && !m_pWaitDlg->isVisible() && m_pWaitDlg->cancelled()) {
            m_bCheckCancelled = true;
            m_check->cancel.store(1);
        }
        if (!m_bCheckCancelled)
            return;
        // The tick that notices the cancel already counts. With a grace of 1000 it leaves 500, the
        // next leaves 0, and the third gives the check up.
        if (m_nGraceLeft > 0) {
            m_nGraceLeft -= kTickMs;
            return;
        }
        // Still running after the grace: let it go with its copies.
        m_nCheckResult = 0;
        finishCheck(true);
        return;
    }
    // Keeps a dialog that has just appeared from vanishing at once when the answer comes right
    // after it.
    if (shown && m_nMinimumLeft > 0)
        return;
    m_nCheckResult = m_check->result;
    const std::shared_ptr<LinkCheck> check = m_check;
    // Also asks the dialog itself, since a cancel pressed after the last tick hasn't reached
    // m_bCheckCancelled yet. This must happen before finishCheck drops the dialog.
    const bool cancelled = m_bCheckCancelled || (m_pWaitDlg && m_pWaitDlg->cancelled());
    // Cleaning up comes first: the sheet is enabled and the timer stopped before the result
    // changes pages or opens a message box.
    finishCheck(cancelled);
    if (!cancelled)
        handleCheckResult(check->result);
    Q_UNUSED(check);
}

// Leaves the waiting state, for an answer as well as for a check that was given up. The thread
// itself isn't touched; settleCheckThread deals with it at the next check or in the destructor.
void CPS_Folder_Common::finishCheck(bool cancelled)
{
    m_bCheckCancelled = cancelled;
    m_checkTimer.stop();
    if (m_pWaitDlg) {
        if (m_pWaitDlg->isVisible())
            m_pWaitDlg->accept();
        m_pWaitDlg->deleteLater();
        m_pWaitDlg = nullptr;
    }
    setEnabled(true);
    unsetCursor();
    // The finished check stays reachable here for handleCheckResult and for joining the thread,
    // while the empty m_check lets the sheet count as no longer checking.
    m_lastCheck = m_check;
    m_check.reset();
}

// Takes a found feed over into the General page, or reports why the check failed. A link that was
// reached but is no feed is no error and keeps its type.
void CPS_Folder_Common::handleCheckResult(int result)
{
    if (!m_pGeneral || !m_lastCheck)
        return;
    const CRSS_Feed &feed = m_lastCheck->feed;
    const bool query = m_wNodeType == 10;
    if (result >= 0 || result == FeedProbeNotRss) {
        int found = -1;
        // A plain link that turns out to be a feed becomes type 1 and a query stays 10. Anything
        // else leaves -1, which matches neither condition below.
        if (result == FeedRss)
            found = query ? 10 : 1;
        // Type 1 is handled only if it is a change. Type 10 always goes in, so that a query takes
        // its name from the feed even though its type stays.
        if ((found == 1 && found != m_pGeneral->m_wNodeType) || found == 10) {
            pf::ui::PropertyPage *active = GetActivePage();
            SetActivePage(m_pGeneral);
            if (found != m_pGeneral->m_wNodeType) {
                m_pGeneral->SelectType(pf::u16(found));
                m_pGeneral->OnTypeChanged();
            }
            // The type change can rearrange the sheet, so the earlier page is made active again
            // only if it is still in it.
            if (active && GetPageIndex(active) >= 0)
                SetActivePage(active);
            // The channel's own title comes first and m_title fills in when it is empty. If
            // nothing is left after the name was made fit for a file, the present name stays.
            QString name = feed.m_channel.texts[CRSS_Channel::Title];
            if (name.isEmpty())
                name = feed.m_title;
            MakeSafeFileName(name);
            if (!name.isEmpty() && name != m_pGeneral->m_strName) {
                m_pGeneral->m_strName = name;
                m_pGeneral->nameBox()->setText(name);
                m_pGeneral->SetModified();
            }
        }
        // A sign-in typed during the check may be kept for the new feed.
        if (m_pGeneral->m_wNodeType == 1 || m_pGeneral->m_wNodeType == 10)
            m_pGeneral->OfferSaveCredentials(m_lastCheck->user, m_lastCheck->password);
        return;
    }
    int text;
    // A query reports in terms of the name that couldn't be obtained and without the sheet as
    // parent; a link reports the feed error over the sheet.
    if (query) {
        text = NameFromLinkFailureText(result);
        SheetMessage(nullptr, IDS_LINK_CHECK_RESULT, text, pf::ui::MB_OK | pf::ui::MB_ICONWARNING);
        return;
    }
    text = FeedErrorText(result);
    SheetMessage(this, IDS_RSS_FEED_ERROR, text, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
}

// Creates both candidates for the first page. m_pGeneral is set to one of them only when the sheet
// is opened, by the node type.
CPS_Folder::CPS_Folder(CSF_Node *node, const QString &caption, QWidget *parent)
    : CPS_Folder_Common(node, caption, parent)
    , m_pageGeneral(new CPPF_General(this))
    , m_pageLocation(new CPPF_Location(this))
    , m_pageVirtual(new CPPF_Virtual(this))
{
    m_pageGeneral->hide();
    m_pageLocation->hide();
    m_pageVirtual->hide();
}

CPS_Folder::~CPS_Folder() = default;

// Opens the sheet for an item that has no node values to load: the arguments fill the pages, and
// the result is that of DoModal. Pages must be linked and typed before ArrangePages, which reads
// m_pGeneral, m_pLocation and m_bNewItem.
int CPS_Folder::RunForNewItem(QWidget *owner, const QString &name, const QString &location,
    const QString &script, const QString &frames, pf::u16 type, bool withLocation)
{
    Q_UNUSED(owner);
    m_bNewItem = true;
    m_pLocation = withLocation ? m_pageLocation : nullptr;
    const bool shortcut = links::isVirtualType(type);
    m_pGeneral = shortcut ? static_cast<CPPF_GeneralCommon *>(m_pageVirtual) : m_pageGeneral;
    linkPages();
    AddPage(m_pGeneral);
    if (shortcut) {
        m_pageVirtual->m_wNodeType = type;
        // Only the first 260 characters of the location are kept for the virtual types.
        m_pageVirtual->m_strLink = location.left(260);
    }
    m_wNodeType = type;
    m_pGeneral->m_wNodeType = type;
    m_pGeneral->m_wLoadedType = type;
    ArrangePages(type);
    if (type == 0 || type == 1 || type == 9 || type == 10) {
        m_pageGeneral->m_strName = name;
        QString link = location;
        QString expanded;
        // Placeholders are expanded before a file URL is turned into a path, so that a URL
        // containing placeholders is converted in its final form. If the expansion fails, the link
        // goes on as it was given.
        if (ExpandPathPlaceholders(link, &expanded, 2084))
            link = expanded;
        FileUrlToPath(link);
        m_pageGeneral->m_strLink = link;
        m_pageGeneral->m_strScript = script;
        m_pageAdditional->m_strFrames = frames;
    }
    return DoModal();
}

// Opens the sheet for an existing node. It returns 0 only when there is no node; otherwise 1,
// whichever button closed the sheet.
int CPS_Folder::ShowForNode(bool feedOnly, const CSF_Node *values)
{
    if (!m_pNode)
        return 0;
    m_bFeedOnly = feedOnly;
    m_bNewItem = false;
    m_pLocation = nullptr;
    const pf::u16 type = links::typeOf(m_pNode->m_wType);
    m_pGeneral
        = links::isVirtualType(type) ? static_cast<CPPF_GeneralCommon *>(m_pageVirtual) : m_pageGeneral;
    m_wNodeType = type;
    // Values from another node may stand in for the node's own here, but only on the General page;
    // login and attributes still come from the node.
    m_pGeneral->LoadFromNode(values ? values : m_pNode.get());
    m_pageAdditional->SetLoginFromNode(m_pNode.get());
    m_pageAttributes->LoadFromNode(m_pNode.get());
    linkPages();
    const bool feedSide = links::isFeedSideType(type);
    // Feed-only and feed-side sheets begin with a feed page. m_pGeneral is set all the same,
    // because the info page downloads into its feed.
    if (!feedOnly && !feedSide)
        AddPage(m_pGeneral);
    ArrangePages(type);
    DoModal();
    return 1;
}

// Places and titles the sheet the first time it is shown, and starts the link check for a new
// item. Both steps have their own flag, so hiding and showing again repeats neither.
void CPS_Folder::setVisible(bool visible)
{
    if (visible && !m_bSetUp) {
        m_bSetUp = true;
        // Over a dialog the sheet opens offset from the dialog's corner by
        // five frame widths and two frame heights, leaving the dialog's
        // title and edge in sight.
        if (auto *dialog = qobject_cast<QDialog *>(parentWidget())) {
            const QRect outer = dialog->frameGeometry();
            // With a dialog 416 wide outside and 400 inside at left 100, the sheet opens at 100 +
            // 5 * 16 = 180.
            move(outer.left() + 5 * (outer.width() - dialog->width()),
                outer.top() + 2 * (outer.height() - dialog->height()));
        }
        if (m_bNewItem) {
            // A new item has nothing to apply to before OK, so the button is hidden.
            if (QPushButton *apply = button(ID_APPLY_NOW))
                apply->hide();
        } else if (m_pNode) {
            const QString name
                = links::isFeedSideType(m_pNode->m_wType) ? m_pNode->m_strTitle : m_pNode->m_strName;
            SetTitle(name + LoadResString(kPropertiesSuffix));
        }
    }
    CPS_Folder_Common::setVisible(visible);
    // After the base class call, so the sheet is already visible when StartLinkCheck disables it.
    // The flag is set even if the type or an empty link means that no check runs.
    if (visible && m_bNewItem && !m_check && !m_bCheckStarted) {
        m_bCheckStarted = true;
        StartLinkCheck();
    }
}

// Applies the pages for OK and Apply, and passes other buttons straight on. Each return before the
// last line leaves the sheet open, because only the base class call carries the button out.
void CPS_Folder::PressButton(int id)
{
    // A running check is cancelled from the wait dialog, not by closing the sheet.
    if (id == pf::ui::IDCANCEL && IsCheckRunning())
        return;
    if (id != pf::ui::IDOK && id != ID_APPLY_NOW) {
        CPS_Folder_Common::PressButton(id);
        return;
    }
    // OK with the link box's suggestion list open only closes the list.
    if (id == pf::ui::IDOK) {
        pf::ui::PropertyPage *active = GetActivePage();
        if (active == m_pGeneral && CloseSuggestionList(m_pGeneral->linkBox(), m_pGeneral->linkCompletion()))
            return;
        if (active == m_pageAdditional
            && CloseSuggestionList(m_pageAdditional->linkBox(), m_pageAdditional->linkCompletion()))
            return;
    }
    bool generalOk = true;
    // The General page knows the latest type the user picked. Where that page isn't shown, the
    // sheet's type is the one that counts.
    const pf::u16 type = m_pGeneral && (!m_bFeedOnly && !links::isFeedSideType(m_wNodeType))
        ? m_pGeneral->m_wNodeType
        : m_wNodeType;
    switch (type) {
    case 0:
    case 9:
        // Applied before the General page, so that the frames and other values of this page are up
        // to date by then.
        if (m_pageAdditional->isInitialized())
            m_pageAdditional->ApplyChanges();
        generalOk = m_pGeneral->ApplyChanges();
        break;
    case 1:
    case 10:
    case 65:
    case 74:
        // A page never shown has no edits and is skipped. A refusal, such as a missing password,
        // ends the whole action before the General page applies.
        if (m_pageRssControl->isInitialized() && !m_pageRssControl->ApplyChanges())
            return;
        if (!m_bFeedOnly && !links::isFeedSideType(type))
            generalOk = m_pGeneral->ApplyChanges();
        break;
    case 2:
    case 66:
        if (m_pageContainer->isInitialized() && !m_pageContainer->ApplyChanges())
            return;
        if (!m_bFeedOnly && type == 2)
            generalOk = m_pGeneral->ApplyChanges();
        break;
    case 3:
    case 6:
        generalOk = m_pGeneral->ApplyChanges();
        break;
    default:
        break;
    }
    if (!generalOk)
        return;
    // Comes last, so attributes are applied only when the other pages have accepted. The page
    // receives the id and can tell OK from Apply.
    if (m_pageAttributes->isInitialized())
        m_pageAttributes->ApplyCommand(id);
    CPS_Folder_Common::PressButton(id);
}
