// The notify window. Feeds handed in by the workers wait in two locked
// tables; the window takes them on its own thread: the queue poll refreshes
// one feed's views per tick and fills the tree from the feeds' stores.
#include "links/feeds/ui/RSS_NotifyWnd.h"

#include "desktop/helpers/FeedTextDecoding.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/OrderGuard.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/com/ComPtr.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSizeGrip>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>

namespace {

// One queued feed is taken per tick, so ten waiting feeds need about a second and the window stays
// responsive in between.
constexpr int kQueuePollMs = 100;
constexpr int kSoundGapMs = 30000;
constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 200;
// The item data role that holds a headline's feed node.
constexpr int kNodeRole = Qt::UserRole + 1;

// The low byte is red: 0x000000FF is pure red and 0x00FF0000 pure blue.
QColor colourOf(pf::i32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Null when the feed node is of another class; fillTree skips such a node but still releases it.
CSF_Node *nodeOf(IFeedNode *node)
{
    return dynamic_cast<CSF_Node *>(node);
}

} // namespace

CRSS_NotifyWnd::CRSS_NotifyWnd(CRSS_Update &service, LinkSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_service(service)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("VrLink:RSSNotifyWindow"));
    // Showing must not activate the window: it would take the keyboard from the user's work, and
    // activation also holds the countdown, so the window would not hide by itself.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(LoadResString(IDS_RSS_REPORT_CAPTION));
    m_countdown = m_settings.get(LinkSettings::NotifyHideSeconds);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QString::number(IDC_TREE));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter watches for focus entering the tree, which holds the window open.
    m_tree->installEventFilter(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QString::number(IDC_COUNT));
    m_countdownText = new QLabel(this);
    m_countdownText->setObjectName(QString::number(IDC_COUNTDOWN));
    m_pin = new QToolButton(this);
    m_pin->setObjectName(QString::number(IDC_PIN));
    m_pin->setCheckable(true);
    m_pin->setAutoRaise(true);
    m_pin->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    m_pin->setToolTip(tr("Keep the window open"));
    m_hide = new QToolButton(this);
    m_hide->setObjectName(QString::number(IDC_HIDE));
    m_hide->setAutoRaise(true);
    m_hide->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_hide->setToolTip(tr("Hide the window"));
    m_grip = new QSizeGrip(this);
    for (QToolButton *button : { m_pin, m_hide }) {
        button->setIconSize(QSize(12, 12));
        button->setFixedSize(18, 18);
    }

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree, 0, 0, 1, 5);
    m_count->setContentsMargins(5, 0, 0, 0);
    layout->addWidget(m_count, 1, 0);
    layout->addWidget(m_countdownText, 1, 1);
    layout->addWidget(m_hide, 1, 2);
    layout->addWidget(m_pin, 1, 3);
    layout->addWidget(m_grip, 1, 4, Qt::AlignBottom | Qt::AlignRight);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    setMinimumSize(kDefaultWidth, 2 * m_count->sizeHint().height());
    // Needs the tree and the count label, so it cannot come before they are made.
    Recolour();

    // The three timers have separate jobs: this one alone hides the window, the tick only updates
    // the seconds shown, and the queue poll runs from here until the destructor whether the window
    // is visible or not.
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { onHideTimer(); });
    m_tickTimer.setInterval(1000);
    connect(&m_tickTimer, &QTimer::timeout, this, [this] { onTick(); });
    m_queueTimer.setInterval(kQueuePollMs);
    connect(&m_queueTimer, &QTimer::timeout, this, [this] { pollQueue(); });
    m_queueTimer.start();
    // Fires for setChecked in code as well as for a click, which is why Hide blocks the button's
    // signals.
    connect(m_pin, &QToolButton::toggled, this, [this](bool pinned) {
        if (pinned)
            Freeze();
        else
            ResumeCountdown();
    });
    connect(m_hide, &QToolButton::clicked, this, [this] { Hide(); });
    connect(
        m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { showHeadline(item); });
    connect(
        m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &at) { showMenu(at); });
    place();
}

CRSS_NotifyWnd::~CRSS_NotifyWnd()
{
    m_queueTimer.stop();
    savePosition();
    // The tree is a child widget and goes with the window, so it is not cleared here; only the
    // references in the feed table are given back.
    clearFeeds(false);
    QList<IFeedNode *> queued;
    {
        QMutexLocker locker(&m_queueLock);
        // Swapped out under the lock and released after it, so that no release runs while the
        // queue is locked. Each entry holds one reference of its own.
        queued.swap(m_queue);
    }
    for (IFeedNode *node : std::as_const(queued))
        node->releaseFeedNode();
}

// ---- what the workers hand in

void CRSS_NotifyWnd::AddFeed(IFeedNode *node)
{
    // A null node gives type 0 and leaves at the next test, so the code below can use the node
    // unchecked. The low byte alone decides the type.
    const pf::u16 t = node ? node->feedNodeType() & 0xFF : 0;
    if (t != 1 && t != 10 && t != 65 && t != 74)
        return;
    bool added = false;
    {
        feedlocks::OrderGuard order(feedlocks::notify);
        QMutexLocker locker(&m_feedLock);
        const QString key = node->feedNodeKey();
        // A feed handed in again before the window has taken the table stays a single entry, and
        // the first node is the one kept.
        if (!m_feeds.contains(key)) {
            m_feeds.insert(key, node);
            added = true;
        }
    }
    if (added)
        node->retainFeedNode();
}

void CRSS_NotifyWnd::QueueFeed(IFeedNode *node)
{
    if (!node)
        return;
    // The reference is taken before the node enters the queue: as soon as the lock is free the
    // poll may take the node and release it. The same feed may wait several times, each entry with
    // its own reference.
    node->retainFeedNode();
    feedlocks::OrderGuard order(feedlocks::notify);
    QMutexLocker locker(&m_queueLock);
    m_queue.append(node);
}

// Callable from any thread, because the queued call runs in the window's own. The result says that
// the call was posted, not that anything was shown.
bool CRSS_NotifyWnd::PostShowNewHeadlines()
{
    return QMetaObject::invokeMethod(
        this, [this] { ShowNewHeadlines(); }, Qt::QueuedConnection);
}

// Leaves the pin as it is, unlike Hide, and does not touch the queue, whose poll goes on.
void CRSS_NotifyWnd::Close()
{
    m_hideTimer.stop();
    m_tickTimer.stop();
    clearFeeds(true);
    hide();
}

// The table is emptied by a swap under the lock; the nodes are released afterwards, so a worker in
// AddFeed never waits for a release.
void CRSS_NotifyWnd::clearFeeds(bool clearTree)
{
    QHash<QString, IFeedNode *> feeds;
    {
        QMutexLocker locker(&m_feedLock);
        feeds.swap(m_feeds);
    }
    if (clearTree && m_tree)
        m_tree->clear();
    for (IFeedNode *node : std::as_const(feeds))
        node->releaseFeedNode();
}

// ---- showing

void CRSS_NotifyWnd::pollQueue()
{
    IFeedNode *node = nullptr;
    {
        QMutexLocker locker(&m_queueLock);
        if (!m_queue.isEmpty())
            node = m_queue.takeFirst();
    }
    if (node) {
        // A feed may have been removed while it waited. It is then not refreshed, but its
        // reference must be given back all the same.
        if (m_service.IsRegistered(node))
            node->refreshHeadlineViews();
        node->releaseFeedNode();
    }
    // Runs on every tick, also with an empty queue, because feeds from AddFeed arrive in the other
    // table.
    ShowNewHeadlines();
}

// Returns 1 when at least one headline was added, else 0. A window already on screen takes new
// headlines without a fresh countdown.
int CRSS_NotifyWnd::ShowNewHeadlines()
{
    if (!fillTree())
        return 0;
    bool justShown = false;
    // Remembered before show(), since afterwards the window is visible and the sound could not
    // tell a first appearance from an addition. StartCountdown leaves the tick timer to its
    // caller.
    if (!isPinned() && !isVisible()) {
        StartCountdown();
        m_tickTimer.start();
        justShown = true;
    }
    if (m_settings.get(LinkSettings::ShowNotifyWindow)) {
        show();
        if (m_settings.get(LinkSettings::PlaySound))
            playSound(justShown);
    }
    return 1;
}

// Each feed in the table is used up by one call: it is swapped out, read and released, and shows
// again only after another AddFeed. True means that a headline was added which the tree did not
// have.
bool CRSS_NotifyWnd::fillTree()
{
    // The table is taken first, so no node lock is held with it.
    QHash<QString, IFeedNode *> feeds;
    {
        QMutexLocker locker(&m_feedLock);
        feeds.swap(m_feeds);
    }
    if (feeds.isEmpty())
        return false;
    bool added = false;
    const QColor colour = colourOf(m_settings.get(LinkSettings::ColourNew));
    // Holds back painting until the tree is complete, so a long fill neither flickers nor repaints
    // for each row.
    m_tree->setUpdatesEnabled(false);
    for (IFeedNode *feed : std::as_const(feeds)) {
        CSF_Node *node = nodeOf(feed);
        if (!node)
            continue;
        // Types 65 (0x41) and 74 (0x4A) carry this bit and appear under their title; 1 and 10
        // (0x0A) do not and appear under their name.
        const bool sideFeed = (node->type() & 0x40) != 0;
        const QString text = sideFeed ? node->m_strTitle : node->m_strName;
        QTreeWidgetItem *feedItem = nullptr;
        // Feeds are matched by their shown text, so later headlines join the existing entry, and
        // two feeds with equal text share one.
        for (int i = 0; i < m_tree->topLevelItemCount() && !feedItem; ++i)
            if (m_tree->topLevelItem(i)->text(0) == text)
                feedItem = m_tree->topLevelItem(i);
        if (!feedItem) {
            feedItem = new QTreeWidgetItem(m_tree, { text });
            feedItem->setIcon(
                0, style()->standardIcon(sideFeed ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon));
        }
        {
            QMutexLocker nodeLock(&node->m_cs);
            // A store that is made just for this look is dropped again below. That works because
            // the tree keeps copies of the texts and the node, but no pointer to a stored
            // headline.
            const bool hadStore = node->m_pFeed != nullptr;
            // The stored headlines only: showing never downloads.
            int noDownload = 0;
            CRSS_Feed *store = nullptr;
            // The order matters: m_pFeed may be used only after EnsureFeedStore has answered 0,
            // and the file is read only when the store is not loaded yet.
            if (node->EnsureFeedStore() == 0
                && (node->m_pFeed->m_loaded || node->LoadFeedFile(nullptr, false, &noDownload) == 0))
                store = node->m_pFeed.get();
            if (store && store->m_loaded) {
                for (const auto &item : store->m_items) {
                    if (!item || (item->flags & kHeadlineStateMask) != kHeadlineNew)
                        continue;
                    QString summary = item->GetSummary(5);
                    // Decoded before the comparison below, since the tree holds decoded text;
                    // showHeadline later searches by this same text.
                    DecodeHtmlEntities(summary);
                    // A headline already in the tree does not count as added, so a feed handed in
                    // again without fresh ones brings up no window and no sound.
                    bool present = false;
                    for (int c = 0; c < feedItem->childCount() && !present; ++c)
                        present = feedItem->child(c)->text(0) == summary;
                    if (present)
                        continue;
                    auto *headline = new QTreeWidgetItem(feedItem, { summary });
                    headline->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
                    headline->setForeground(0, colour);
                    headline->setData(0, kNodeRole, QVariant::fromValue(static_cast<void *>(node)));
                    added = true;
                }
            }
            // Still under the node's lock, so no other holder of that lock sees the temporary
            // store.
            if (!hadStore)
                node->m_pFeed.reset();
        }
        // Deleting the item also takes it out of the tree, so a feed without new headlines leaves
        // no empty entry behind.
        if (feedItem->childCount() == 0)
            delete feedItem;
        else
            feedItem->setExpanded(true);
    }
    m_tree->setUpdatesEnabled(true);
    if (added) {
        // Counts the whole tree, including headlines from earlier fills: 3 already there and 2
        // added show as 5.
        int headlines = 0;
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            headlines += m_tree->topLevelItem(i)->childCount();
        m_count->setText(links::fillFields(LoadResString(IDS_RSS_NEW_COUNT), { QString::number(headlines) }));
    }
    // Also covers the nodes skipped above. It comes after the loop, when no node lock is held: the
    // last release may destroy a node, and its lock must not be in use then.
    for (IFeedNode *node : std::as_const(feeds))
        node->releaseFeedNode();
    return added;
}

void CRSS_NotifyWnd::playSound(bool force)
{
    // After a beep at 0 s, headlines at 20 s stay silent and those at 31 s beep again. A window
    // that has just appeared passes force and beeps regardless; before the first beep the clock is
    // not valid and nothing is held back.
    if (!force && m_lastSound.isValid() && m_lastSound.elapsed() <= kSoundGapMs)
        return;
    // The system's wave has no stand-in here: a beep.
    QApplication::beep();
    m_lastSound.start();
}

// ---- the countdown, pin and hide

bool CRSS_NotifyWnd::isPinned() const
{
    return m_pin->isChecked();
}

// A negative number clears the text.
void CRSS_NotifyWnd::setCountdownText(int seconds)
{
    m_countdownText->setText(seconds < 0
            ? QString()
            : links::fillFields(LoadResString(IDS_RSS_TIME_TO_HIDE), { QString::number(seconds) }));
}

// Starts again from the full setting and ends any hold: a setting of 10 gives a timer of 10000 ms.
// A negative setting counts as 0, which hides the window as soon as the event loop runs again.
void CRSS_NotifyWnd::StartCountdown()
{
    m_hold = false;
    m_countdown = m_settings.get(LinkSettings::NotifyHideSeconds);
    setCountdownText(m_countdown);
    m_hideTimer.start(qMax(0, m_countdown) * 1000);
}

void CRSS_NotifyWnd::ResumeCountdown()
{
    StartCountdown();
    // Freeze stopped this timer too, so it has to be started along with the countdown.
    m_tickTimer.start();
}

// Does not set the pin itself; its callers are the pin's own signal and the menu command, which
// checks the button afterwards.
void CRSS_NotifyWnd::Freeze()
{
    m_hideTimer.stop();
    m_tickTimer.stop();
    m_countdown = 0;
    setCountdownText(-1);
}

void CRSS_NotifyWnd::Hide()
{
    m_hideTimer.stop();
    m_tickTimer.stop();
    m_countdown = 0;
    hide();
    clearFeeds(true);
    // Unchecking the pin would otherwise call ResumeCountdown and start both timers for a window
    // that is already hidden.
    const QSignalBlocker quiet(m_pin);
    m_pin->setChecked(false);
}

void CRSS_NotifyWnd::onHideTimer()
{
    if (!m_hold)
        Hide();
}

void CRSS_NotifyWnd::onTick()
{
    // Counting stops during a hold, and the text is cleared rather than left at a stale number.
    // Holding does not stop this timer, so the seconds return once a new countdown starts.
    if (m_countdown > 0 && !m_hold)
        setCountdownText(--m_countdown);
    else
        setCountdownText(-1);
}

// Each tree item stores its own colour, so a changed setting reaches headlines already shown only
// through this pass.
void CRSS_NotifyWnd::Recolour()
{
    const QColor colour = colourOf(m_settings.get(LinkSettings::ColourNew));
    {
        QMutexLocker locker(&m_feedLock);
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            for (int c = 0; c < m_tree->topLevelItem(i)->childCount(); ++c)
                m_tree->topLevelItem(i)->child(c)->setForeground(0, colour);
    }
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_count->setPalette(palette);
}

// ---- the user's work with the window

bool CRSS_NotifyWnd::eventFilter(QObject *watched, QEvent *event)
{
    // Focus in the tree means that the user is working with the window, so it must not vanish. The
    // event itself is passed on and the tree handles it as usual.
    if (watched == m_tree && event->type() == QEvent::FocusIn) {
        m_hold = true;
        m_hideTimer.stop();
    }
    return QWidget::eventFilter(watched, event);
}

bool CRSS_NotifyWnd::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_hold = true;
        m_hideTimer.stop();
        break;
    case QEvent::WindowDeactivate:
        // Without a hold a countdown may still be running, and it is not to be prolonged. After a
        // hold it begins again from the full time, unless the window is pinned or already hidden.
        if (m_hold) {
            m_hold = false;
            if (!isPinned() && isVisible())
                StartCountdown();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void CRSS_NotifyWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Spontaneous marks a resize from the window system, such as dragging an edge; one made by the
    // program, like setGeometry in place, does not hold the window.
    if (event->spontaneous() && isVisible()) {
        m_hold = true;
        m_hideTimer.stop();
    }
}

void CRSS_NotifyWnd::closeEvent(QCloseEvent *event)
{
    // A close from the window manager only hides it.
    event->ignore();
    Hide();
}

void CRSS_NotifyWnd::showHeadline(QTreeWidgetItem *item)
{
    // Only headline rows carry a node; a feed's own row has no data in this role and gives null,
    // which ends the method below.
    auto *node = item ? static_cast<CSF_Node *>(item->data(0, kNodeRole).value<void *>()) : nullptr;
    IHostBrowser *host = node ? HostBrowser() : nullptr;
    if (!host)
        return;
    // The host opens the feed in a panel; its view then selects the
    // headline.
    const pf::shell::IdList absolute = node->GetAbsoluteIdList();
    pf::IUnknown *view = nullptr;
    if (absolute.isNull() || pf::failed(host->OpenItem(absolute.data(), &view, nullptr)) || !view)
        return;
    // Held until the method returns, so the view outlives the rounds of event processing below.
    const auto held = pf::ComPtr<pf::IUnknown>::adopt(view);
    const pf::u16 type = node->m_wType & 0xFF;
    if (type != 1 && type != 10 && type != 65 && type != 74)
        return;
    // The view lists the headlines once it has loaded them.
    const QByteArray summary = item->text(0).toUtf8();
    // Makes up to 100 attempts and stops at the first S_OK. Between attempts events are handled so
    // that the view can load. User input stays out, which keeps a second double click from
    // starting another such loop inside this one; timers still run.
    for (int round = 0; round < 100 && node->SelectHeadline(view, summary.constData()) != pf::S_OK; ++round)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CRSS_NotifyWnd::showMenu(const QPoint &at)
{
    QTreeWidgetItem *item = m_tree->itemAt(at);
    QMenu menu(this);
    // The command number travels in the action's data and comes back to RunCommand, so the texts
    // can be translated freely.
    const auto add = [&](int command, const QString &text) { menu.addAction(text)->setData(command); };
    if (item && item->data(0, kNodeRole).value<void *>())
        add(ID_SHOW_HEADLINE, tr("&Show"));
    else if (item)
        add(ID_EXPAND_FOLDER, tr("&Expand/Collapse Folder "));
    add(ID_FREEZE, tr("&Freeze Window"));
    add(ID_HIDE, tr("&Hide Window"));
    // RunCommand works on the current item, so the row under the mouse must become current before
    // the menu runs.
    if (item)
        m_tree->setCurrentItem(item);
    if (QAction *chosen = menu.exec(m_tree->viewport()->mapToGlobal(at)))
        RunCommand(chosen->data().toInt());
}

void CRSS_NotifyWnd::RunCommand(int command)
{
    QTreeWidgetItem *item = m_tree->currentItem();
    switch (command) {
    case ID_SHOW_HEADLINE:
        showHeadline(item);
        break;
    case ID_EXPAND_FOLDER:
        if (item)
            item->setExpanded(!item->isExpanded());
        break;
    case ID_FREEZE:
        // Called directly because setChecked sends no signal when the pin is already down. When it
        // does send one, Freeze runs a second time with the same result.
        Freeze();
        m_pin->setChecked(true);
        break;
    case ID_HIDE:
        Hide();
        break;
    default:
        break;
    }
}

// ---- placement

QRect CRSS_NotifyWnd::PlaceRect(const QRect &stored, const QRect &area)
{
    if (stored.isNull() || stored.width() <= 0 || stored.height() <= 0)
        return QRect(area.right() + 1 - kDefaultWidth, area.bottom() + 1 - kDefaultHeight, kDefaultWidth,
            kDefaultHeight);
    int left = stored.left(), top = stored.top(), width = stored.width(), height = stored.height();
    if (!area.contains(stored)) {
        // First the left and top edges are pulled in, then the right and bottom. In an area 1920
        // wide, a window at left 1800 with width 400 would end at 2200 and moves to 1520. One as
        // wide as the area or wider gets the area's width and left edge, so the result always
        // fits.
        left = qMax(left, area.left());
        top = qMax(top, area.top());
        if (left + width > area.left() + area.width()) {
            if (width < area.width()) {
                left = area.left() + area.width() - width;
            } else {
                width = area.width();
                left = area.left();
            }
        }
        if (top + height > area.top() + area.height()) {
            if (height < area.height()) {
                top = area.top() + area.height() - height;
            } else {
                height = area.height();
                top = area.top();
            }
        }
    }
    return QRect(left, top, width, height);
}

// Reading and saving both take the key from here. A portable run has a key of its own, so it and
// an installed one do not overwrite each other's position.
QString CRSS_NotifyWnd::positionKey()
{
    return linkLibrary().g_bPortable
        ? QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\RSS Report Window")
        : QStringLiteral("Software\\Corvana\\Velunor Link\\RSS Report Window");
}

// A missing key, a missing value or one of the wrong size leaves the rectangle null, and PlaceRect
// then chooses the default place.
void CRSS_NotifyWnd::place()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect stored;
    pf::RegistryKey key;
    QByteArray bytes;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, positionKey(), pf::RegistryAccess::Read, &key)
            == 0
        && key.readBinary(QStringLiteral("Position"), &bytes) == 0 && bytes.size() == 16) {
        pf::i32 r[4];
        // Copied rather than cast, since the byte array promises no alignment for 32-bit numbers;
        // the size test above guarantees the 16 bytes.
        std::memcpy(r, bytes.constData(), sizeof r);
        // The stored right and bottom lie one past the edge, while QRect counts its last pixel:
        // 100, 100, 400, 300 becomes a window of 300 by 200. savePosition adds the 1 back.
        stored = QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1));
    }
    setGeometry(PlaceRect(stored, screen->availableGeometry()));
}

void CRSS_NotifyWnd::savePosition()
{
    pf::RegistryKey key;
    if (pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, positionKey(), &key) != 0)
        return;
    // The geometry without the frame, matching setGeometry in place; with the frame counted on one
    // side only, the window would drift at each start.
    const QRect g = geometry();
    const pf::i32 r[4] = { g.left(), g.top(), g.right() + 1, g.bottom() + 1 };
    key.setBinary(QStringLiteral("Position"), QByteArray(reinterpret_cast<const char *>(r), sizeof r));
}

void InstallFeedNotifyWindow(CRSS_Update &service)
{
    service.setNotifyWindowMaker([](CRSS_Update &update) -> std::unique_ptr<IFeedNotifyWindow> {
        // Widgets need a QApplication. A process with just a QCoreApplication gets no window, so
        // the service must be ready for null.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        // The window keeps references to the service and the settings, so both must outlive it.
        return std::make_unique<CRSS_NotifyWnd>(update, linkSettings());
    });
}
