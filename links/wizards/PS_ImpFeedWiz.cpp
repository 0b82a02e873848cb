/*
 * Runs a five-page modal wizard that filters a page's links, probes them for feeds, lets the user
 * tick the finds, asks for a folder and creates one node per ticked feed. The pages share their
 * data through the sheet's public fields: the start page resets them, the discovery appends to the
 * found arrays, and the list and finish pages refer to a feed by its index there, so those arrays
 * must not be reordered. The discovery and the import advance by signals and timers. While one
 * runs, its page refuses Next, Finish or Cancel, and the code moves on or closes by pressing the
 * sheet's button itself.
 */
#include "links/wizards/PS_ImpFeedWiz.h"

#include "desktop/controls/WizardIntro.h"
#include "links/core/HostStorage.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/feeds/FeedPrompts.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/AddSheet.h"
#include "links/views/sheets/LocationPage.h"
#include "links/wizards/WizardParts.h"
#include "links/wizards/core/FeedDiscovery.h"
#include "platform/core/OleDate.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using pf::shell::IdList;

namespace {

using namespace wizard_buttons;

// Controls.
constexpr int idDescription = 3233;
constexpr int idProgress = 1063;
constexpr int idCount = 3237;
constexpr int idFeedList = 3235;
constexpr int idStartTitle = 3232;
constexpr int idFinishTitle = 3236;
constexpr int idPicture = 3234;
constexpr int idNextButton = CWP_PropertySheetEx::ID_WIZNEXT;

// Commands of the feed list's toolbar.
constexpr int cmdSelectAll = IDS_SELECT_ALL_ROWS;
constexpr int cmdInvert = IDS_INVERT_ROWS;
constexpr int cmdDeselectAll = IDS_DESELECT_ALL_ROWS;

// Texts.
constexpr int txtImporting = IDS_IMPORTING_RSS_FEEDS;
constexpr int txtImportingOne = IDS_IMPORTING_RSS_FEED;
constexpr int txtImported = IDS_FEEDS_IMPORTED;
constexpr int txtWelcome = IDS_DISCOVER_WELCOME;
constexpr int txtWelcomeTitle = IDS_DISCOVER_WELCOME_TITLE;
constexpr int txtDiscoverTitle = IDS_DISCOVER_TITLE;
constexpr int txtDiscoverInfo = IDS_DISCOVER_INFO;
constexpr int txtListTitle = IDS_DISCOVERED_TITLE;
constexpr int txtListInfo = IDS_DISCOVERED_INFO;
constexpr int txtDestinationTitle = IDS_DISCOVER_DESTINATION_TITLE;
constexpr int txtDestinationInfo = IDS_DISCOVER_DESTINATION_INFO;
constexpr int txtFinishTitle = IDS_DISCOVER_FINISH_TITLE;
constexpr int txtFinish = IDS_DISCOVER_FINISH;
constexpr int txtDownloading = IDS_DISCOVER_DOWNLOADING;
constexpr int txtNameColumn = IDS_FEED_NAME_COLUMN;
constexpr int txtLinkColumn = IDS_FEED_LINK_COLUMN;
constexpr int txtNoFeed = IDS_NO_FEED_DISCOVERED;
constexpr int txtNotConnected = IDS_DISCOVER_NOT_CONNECTED;
constexpr int txtCheckConnection = IDS_DISCOVER_CHECK_CONNECTION;
constexpr int txtStop = IDS_DISCOVER_STOP;
constexpr int txtWaitForCancellation = IDS_WAIT_FOR_CANCELLATION;

constexpr int kTitlePixels = 18;
constexpr int kStopTicks = 30;
constexpr int kLinkLimit = 2083;
const QString kCaption = QStringLiteral("Discover Feed Wizard");
const QString kCountFormat = QStringLiteral("%i feed(s) discovered");

// A text with its "%i" fields filled in order.
QString filled(const QString &format, std::initializer_list<int> values)
{
    // Each value replaces the first "%i" still left, so "%i of %i" with { 2, 7 } becomes "2 of 7".
    // Surplus values are ignored and surplus fields stay in the text as they are.
    QString text = format;
    for (int v : values) {
        const qsizetype at = text.indexOf(QLatin1String("%i"));
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(v));
    }
    return text;
}

// A page of the wizard with its id and its header band over a column that
// the page fills; the column.
QVBoxLayout *pageWithHeader(WizardPage *page, int pageId, int titleId, int infoId)
{
    return PageWithHeaderBand(page, pageId, page->style()->standardIcon(QStyle::SP_FileDialogContentsView),
        LoadResString(titleId) + u'\n' + LoadResString(infoId), 84);
}

// The pause before and after each feed, by the number of feeds.
int pauseFor(int feeds)
{
    // The pause falls as the list grows, to bound the total wait. Each feed costs two pauses: 5
    // feeds wait 10 x 200 ms = 2 s, 10 feeds 20 x 50 ms = 1 s, and 100 feeds 200 x 10 ms = 2 s.
    if (feeds <= 5)
        return 200;
    if (feeds < 20)
        return 50;
    if (feeds < 100)
        return 25;
    return 10;
}

} // namespace

// ---- welcome and finish

class CPPIF_Start : public WizardPage
{
public:
    explicit CPPIF_Start(CPS_ImpFeedWiz *sheet)
        : WizardPage(kCaption)
        , m_pSheet(sheet)
    {
        setPageId(CPS_ImpFeedWiz::StartPage);
        pf::ui::setControlId(this, CPS_ImpFeedWiz::StartPage);
        const WizardIntroLabels labels = buildWizardIntro(this, idPicture, idStartTitle,
            LoadResString(txtWelcomeTitle), kTitlePixels, false, idDescription, 0);
        labels.text->setText(LoadResString(txtWelcome));
        labels.text2->hide();
    }
    bool OnSetActive() override
    {
        setButtons(kNext);
        return true;
    }
    int OnWizardNext() override
    {
        // A new run starts from empty found arrays, because the discovery only appends to them;
        // without the clearing, feeds of an earlier run would be listed again.
        m_pSheet->m_aLinks = FilterCandidateLinks(m_pSheet->m_sLinks);
        m_pSheet->m_aFoundAddresses.clear();
        m_pSheet->m_aFoundTitles.clear();
        // The new number makes the list page refill itself. It must change even when no candidate
        // is left, since the list is then shown directly and has to replace its old rows.
        ++m_pSheet->m_nDiscovery;
        // With no candidate there is nothing to probe, so the discovery page is skipped by
        // returning the list's page id; 0 goes on to the next page in order.
        return m_pSheet->m_aLinks.isEmpty() ? int(CPS_ImpFeedWiz::FeedListPage) : 0;
    }

private:
    CPS_ImpFeedWiz *m_pSheet;
};

// ---- discovery

class CPPIF_DiscoverFeed : public WizardPage
{
public:
    explicit CPPIF_DiscoverFeed(CPS_ImpFeedWiz *sheet)
        : WizardPage(kCaption)
        , m_pSheet(sheet)
    {
        QVBoxLayout *column
            = pageWithHeader(this, CPS_ImpFeedWiz::DiscoverPage, txtDiscoverTitle, txtDiscoverInfo);
        auto *body = new QVBoxLayout;
        body->setContentsMargins(40, 16, 40, 16);
        column->addLayout(body);
        m_description = new QLabel(this);
        pf::ui::setControlId(m_description, idDescription);
        // Room for two lines is kept from the start, so the controls below do not move as the text
        // is cleared and set; a font height of 16 gives 36 pixels.
        m_description->setMinimumHeight(m_description->fontMetrics().height() * 2 + 4);
        m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        body->addWidget(m_description);
        m_progress = new QProgressBar(this);
        pf::ui::setControlId(m_progress, idProgress);
        m_progress->setTextVisible(false);
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        body->addWidget(m_progress);
        m_count = new QLabel(filled(kCountFormat, { 0 }), this);
        pf::ui::setControlId(m_count, idCount);
        body->addWidget(m_count);
        column->addStretch(1);
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, [this] { OnTick(); });
    }

    bool OnSetActive() override
    {
        // Next serves as the stop button while this page is active. Its own text is kept so that
        // OnKillActive can put it back for the other pages.
        if (QPushButton *next = WizardButton(m_pSheet, idNextButton)) {
            m_savedNext = next->text();
            next->setText(LoadResString(txtStop));
        }
        setButtons(kNext);
        Start();
        return true;
    }
    bool OnKillActive() override
    {
        if (QPushButton *next = WizardButton(m_pSheet, idNextButton); next && !m_savedNext.isEmpty())
            next->setText(m_savedNext);
        // Stop disables Cancel, and a page that follows needs it again.
        if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
            cancel->setEnabled(true);
        setButtons(kNext);
        return true;
    }
    // Next reads "Stop": the discovery stops, then the list shows.
    int OnWizardNext() override
    {
        // Done presses Next itself once the search is over, and that press comes through here
        // again; m_bDone then lets it pass. A user's press before that only asks for the stop, and
        // -1 keeps the page.
        if (m_bDone)
            return 0;
        m_bProceed = true;
        Stop();
        return -1;
    }
    bool OnQueryCancel() override
    {
        if (m_pSheet->m_bMayClose || m_bDone)
            return true;
        // Set before Stop, which returns early when a stop is already under way. A cancel that
        // arrives during a stop asked for by Next therefore still turns the outcome into closing
        // the wizard.
        m_bProceed = false;
        Stop();
        return false;
    }

    // Stays true after Done as well, until the next Start sets the counter back to 0.
    bool isStopping() const { return m_nStop > 0; }
    // Still true while a stop is pending; it turns false only when Done has run.
    bool isDiscovering() const { return m_discovery && !m_bDone; }
    CFeedDiscovery *discovery() const { return m_discovery; }

private:
    void Start()
    {
        dropDiscovery();
        m_bDone = false;
        m_bProceed = false;
        m_nStop = 0;
        m_count->setText(filled(kCountFormat, { 0 }));
        m_description->clear();
        // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead
        // of an empty bar.
        m_progress->setRange(0, std::max(1, int(m_pSheet->m_aLinks.size())));
        m_progress->setValue(0);
        // A child of the page: a page that goes first takes it along.
        m_discovery = new CFeedDiscovery(LinkFeedHost(), m_pSheet->m_aLinks, this);
        connect(m_discovery, &CFeedDiscovery::probeStarted, this, [this](const QString &link) {
            // The link is cut to kLinkLimit characters before it is measured, then shortened with
            // an ellipsis to the label's width; the floor of 40 pixels keeps some text when the
            // label is very narrow.
            const QString shown = m_description->fontMetrics().elidedText(
                link.left(kLinkLimit), Qt::ElideRight, std::max(40, m_description->width()));
            m_description->setText(LoadResString(txtDownloading) + shown);
        });
        connect(m_discovery, &CFeedDiscovery::probeEnded, this, [this](int ended, int found) {
            // During a stop the label holds the request to wait, which late probes must not
            // overwrite; the bar still advances.
            if (!isStopping())
                m_count->setText(filled(kCountFormat, { found }));
            m_progress->setValue(std::min(ended, m_progress->maximum()));
        });
        connect(m_discovery, &CFeedDiscovery::finished, this, [this] { OnFinished(); });
        // Started before the search, so that a search finishing inside its own Start call finds
        // the timer running and Done can stop it. In the other order the timer would be left
        // ticking.
        m_timer.start();
        m_discovery->Start();
    }

    // The search goes once the call that may come from its own signal has
    // returned; its end joins the probes that still run (their downloads
    // are aborted).
    void dropDiscovery()
    {
        if (!m_discovery)
            return;
        // Disconnected first: a signal sent while the search stops would otherwise come back into
        // this page, for instance into OnFinished, in the middle of the teardown.
        m_discovery->disconnect(this);
        m_discovery->Stop();
        m_discovery->deleteLater();
        m_discovery = nullptr;
    }

    void Stop()
    {
        // Ahead of the early return, so a repeated request also leaves the wizard buttons off.
        setButtons(0);
        if (isStopping() || m_bDone)
            return;
        if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
            cancel->setEnabled(false);
        m_count->setText(LoadResString(txtWaitForCancellation));
        // The counter, the label and the cursor are all set before the search is told to stop,
        // because its finished signal may arrive within that call and run straight through
        // CompleteStop to Done.
        m_nStop = 1;
        // Qt keeps override cursors on a stack, so each set needs exactly one restore. The flag
        // pairs this one with the restore in Done.
        if (!m_bCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_bCursor = true;
        }
        if (m_discovery)
            m_discovery->Stop();
    }

    // Every second: a stop that the probes do not end in 30 ticks ends
    // anyway (the probes are joined as the search goes).
    void OnTick()
    {
        if (!isStopping())
            return;
        // Stop sets the counter to 1, so the first tick after it makes 2 and the 29th makes 30,
        // which ends the wait. A finished signal before that ends it sooner.
        if (++m_nStop >= kStopTicks)
            CompleteStop();
    }

    void OnFinished()
    {
        // The same signal reports a search that ran to its end and one that was stopped. The first
        // goes on to the list; the second follows whichever of Next or Cancel was asked for last.
        if (isStopping())
            CompleteStop();
        else
            Done(true);
    }

    void CompleteStop() { Done(m_bProceed); }

    void Done(bool proceed)
    {
        // The finished signal and the last tick can both lead here, and pressing Next below
        // re-enters the page. Only the first call may act, or the feeds would be appended twice.
        if (m_bDone)
            return;
        m_bDone = true;
        m_timer.stop();
        if (m_discovery) {
            // Copied before the search is dropped, since the results belong to it. After a stop
            // these are the feeds found so far, and with Next they are listed like a full result.
            // Both arrays grow together, which keeps their indexes matching.
            for (const CFeedDiscovery::Found &f : m_discovery->FoundFeeds()) {
                m_pSheet->m_aFoundAddresses << f.address;
                m_pSheet->m_aFoundTitles << f.title;
            }
            dropDiscovery();
        }
        if (m_bCursor) {
            QApplication::restoreOverrideCursor();
            m_bCursor = false;
        }
        if (proceed) {
            // Stop may have turned the buttons off, so Next is enabled again before it is pressed.
            setButtons(kNext);
            m_pSheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        } else {
            m_pSheet->CloseWhenAllowed();
        }
    }

    CPS_ImpFeedWiz *m_pSheet;
    QLabel *m_description;
    QProgressBar *m_progress;
    QLabel *m_count;
    QTimer m_timer;
    // Empty when no Next button was found on activation; OnKillActive then leaves the label alone.
    QString m_savedNext;
    CFeedDiscovery *m_discovery = nullptr;
    // 0 while no stop is asked for, otherwise 1 plus the ticks since the request.
    int m_nStop = 0;
    // What follows a stop: true shows the list, false closes the wizard.
    bool m_bProceed = false;
    bool m_bDone = false;
    bool m_bCursor = false;
};

// ---- the feeds found

class CPPIF_FeedList : public WizardPage
{
public:
    explicit CPPIF_FeedList(CPS_ImpFeedWiz *sheet)
        : WizardPage(kCaption)
        , m_pSheet(sheet)
    {
        QVBoxLayout *column = pageWithHeader(this, CPS_ImpFeedWiz::FeedListPage, txtListTitle, txtListInfo);
        m_bar = new QToolBar(this);
        m_bar->setIconSize(QSize(16, 15));
        const struct
        {
            int id;
            QKeySequence key;
            QStyle::StandardPixmap icon;
        } commands[] = {
            { cmdSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A), QStyle::SP_DialogApplyButton },
            { cmdInvert, QKeySequence(Qt::CTRL | Qt::Key_I), QStyle::SP_BrowserReload },
            { cmdDeselectAll, QKeySequence(Qt::CTRL | Qt::Key_D), QStyle::SP_DialogDiscardButton },
        };
        for (const auto &c : commands) {
            QString tip = LoadResString(c.id);
            // The tip is the part of the resource text after its first line break. Without a break
            // indexOf gives -1, so mid starts at 0 and the whole text is used.
            tip = tip.mid(tip.indexOf(u'\n') + 1).left(80);
            QAction *action = m_bar->addAction(style()->standardIcon(c.icon), tip);
            action->setToolTip(tip);
            action->setShortcut(c.key);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            action->setObjectName(QString::number(c.id));
            const int id = c.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            // The shortcut context covers the widget that holds the action and its children.
            // Adding the action to the page as well makes the keys work while the list has the
            // focus, not just the toolbar.
            addAction(action);
        }
        column->addWidget(m_bar, 0, Qt::AlignRight);
        m_list = new QTreeWidget(this);
        pf::ui::setControlId(m_list, idFeedList);
        m_list->setRootIsDecorated(false);
        m_list->setHeaderLabels({ LoadResString(txtNameColumn), LoadResString(txtLinkColumn) });
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->header()->setSectionsClickable(true);
        m_list->header()->setSortIndicatorShown(false);
        connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
        // Every tick by the user recounts the rows and so switches Next. Code that changes many
        // rows at once blocks the list's signals and counts once at the end.
        connect(m_list, &QTreeWidget::itemChanged, this, [this] { CountTicked(); });
        column->addWidget(m_list, 1);
    }

    bool OnSetActive() override
    {
        // Back from the destination keeps the user's ticks and order.
        if (m_nFilled != m_pSheet->m_nDiscovery)
            Fill();
        else
            CountTicked();
        return true;
    }
    // The list offers no way back.
    int OnWizardBack() override { return -1; }

    QTreeWidget *list() const { return m_list; }
    QToolBar *bar() const { return m_bar; }
    int ticked() const { return m_nTicked; }
    void OnCommand(int id)
    {
        // Without feeds the rows are plain messages, and setting a check state would give them
        // check boxes.
        if (m_pSheet->m_aFoundAddresses.isEmpty())
            return;
        const QSignalBlocker quiet(m_list);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = m_list->topLevelItem(i);
            // Any id other than the two select commands inverts the row.
            const bool on = id == cmdSelectAll ? true
                : id == cmdDeselectAll         ? false
                                               : row->checkState(0) != Qt::Checked;
            row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
        CountTicked();
    }
    // The ticked feeds in the order shown: index into the found arrays.
    QList<int> TickedInOrder() const
    {
        QList<int> chosen;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
                chosen << m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return chosen;
    }

private:
    void Fill()
    {
        m_nFilled = m_pSheet->m_nDiscovery;
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        // A new fill shows the feeds in the order found, so the sort state is forgotten and the
        // next click on any column sorts ascending.
        m_nSortColumn = -1;
        m_bAscending = true;
        const bool any = !m_pSheet->m_aFoundAddresses.isEmpty();
        // The messages shown when nothing was found need one column and no header.
        m_list->setHeaderHidden(!any);
        m_list->setColumnCount(any ? 2 : 1);
        for (QAction *a : m_bar->actions())
            a->setEnabled(any);
        if (!any) {
            QStringList rows { LoadResString(txtNoFeed) };
            if (CheckInternetConnection(nullptr, QString()) != 2)
                rows << LoadResString(txtNotConnected) << LoadResString(txtCheckConnection);
            for (const QString &text : rows)
                new QTreeWidgetItem(m_list, { text });
        } else {
            for (int i = 0; i < m_pSheet->m_aFoundAddresses.size(); ++i) {
                auto *row = new QTreeWidgetItem(
                    m_list, { m_pSheet->m_aFoundTitles.value(i), m_pSheet->m_aFoundAddresses.value(i) });
                // Only feed rows get a check box and an index; the message rows have neither and
                // so never count as ticked.
                row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
                row->setCheckState(0, Qt::Checked);
                row->setData(0, Qt::UserRole, i);
            }
            // A third of the visible width but at least 120 pixels: a width of 600 gives 200, a
            // width of 300 gives 120.
            m_list->header()->resizeSection(0, std::max(120, m_list->viewport()->width() / 3));
        }
        CountTicked();
    }

    void CountTicked()
    {
        int ticked = 0;
        if (!m_pSheet->m_aFoundAddresses.isEmpty())
            for (int i = 0; i < m_list->topLevelItemCount(); ++i)
                ticked += m_list->topLevelItem(i)->checkState(0) == Qt::Checked;
        m_nTicked = ticked;
        // Next needs at least one ticked feed. Back is not offered in either case.
        setButtons(ticked > 0 ? kNext : 0);
    }

    // A new column sorts ascending, the same one again the other way; texts
    // compare case-sensitively.
    void SortBy(int column)
    {
        if (m_pSheet->m_aFoundAddresses.isEmpty())
            return;
        // Clicking column 0 twice and then column 1 gives ascending, descending, ascending.
        m_bAscending = column == m_nSortColumn ? !m_bAscending : true;
        m_nSortColumn = column;
        QList<QTreeWidgetItem *> rows;
        // Taken rows no longer belong to the list, so they must all be handed back below or they
        // would leak. Their ticks and indexes travel with them.
        while (m_list->topLevelItemCount() > 0)
            rows << m_list->takeTopLevelItem(0);
        const QStringList &texts = column == 0 ? m_pSheet->m_aFoundTitles : m_pSheet->m_aFoundAddresses;
        // The sort is stable, so rows with equal texts keep their present order: sorting by link
        // and then by title leaves equal titles ordered by link.
        std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
            const int c = QString::compare(texts.value(a->data(0, Qt::UserRole).toInt()),
                texts.value(b->data(0, Qt::UserRole).toInt()), Qt::CaseSensitive);
            // Descending tests c > 0 rather than negating the ascending test, because equal texts
            // must compare false both ways for the sort to be valid.
            return m_bAscending ? c < 0 : c > 0;
        });
        const QSignalBlocker quiet(m_list);
        m_list->addTopLevelItems(rows);
    }

    CPS_ImpFeedWiz *m_pSheet;
    QToolBar *m_bar;
    QTreeWidget *m_list;
    int m_nTicked = 0;
    int m_nFilled = -1;
    int m_nSortColumn = -1;
    bool m_bAscending = true;
};

// ---- the destination folder

class CPPIF_Destination : public WizardPage
{
public:
    explicit CPPIF_Destination(CPS_ImpFeedWiz *sheet)
        : WizardPage(kCaption)
        , m_pSheet(sheet)
    {
        QVBoxLayout *column
            = pageWithHeader(this, CPS_ImpFeedWiz::DestinationPage, txtDestinationTitle, txtDestinationInfo);
        // Only the root and the link folders that can hold feeds.
        const FolderChooser chooser = AddFolderChooser(this, column, 10, Qt::AlignLeft);
        m_tree = chooser.tree;
        m_newFolder = chooser.newFolder;
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
        connect(m_newFolder, &QPushButton::clicked, this, [this] { NewLinkFolderInTree(m_tree, this); });
    }

    void OnInitDialog() override
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tree->InitShellTree();
        const IdList &last = CPS_Folder_AF::lastAddLocation();
        // The folder of the last import is passed on for the tree. A null list, or one with at
        // most one item, is passed as no folder at all.
        FillLinksFolderTree(m_tree, last.isNull() || last.count() <= 1 ? nullptr : last.data());
        QApplication::restoreOverrideCursor();
    }
    bool OnSetActive() override
    {
        // The wizard can be cancelled from this page, whatever state an earlier page left the
        // button in.
        if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
            cancel->setEnabled(true);
        UpdateButtons();
        return true;
    }

    CShellTreeCtrl *tree() const { return m_tree; }
    // The chosen folder, or null.
    pf::ComPtr<CSF_Node> Destination() const { return LinkFolderOfList(m_tree->currentList()); }
    IdList DestinationList() const { return m_tree->currentList(); }

private:
    void UpdateButtons()
    {
        // With no current item the chooser offers neither a new folder nor Next.
        const bool canHold = m_tree->currentItem() && LinkFolderCanHold(m_tree->currentList());
        m_newFolder->setEnabled(canHold);
        // The current item can also change while another page is shown, and that page's buttons
        // must not be overwritten.
        if (m_pSheet->GetActivePage() == this)
            setButtons(canHold ? kBack | kNext : kBack);
    }

    CPS_ImpFeedWiz *m_pSheet;
    CShellTreeCtrl *m_tree;
    QPushButton *m_newFolder;
};

// ---- the import

class CPPIF_Finish : public WizardPage
{
public:
    explicit CPPIF_Finish(CPS_ImpFeedWiz *sheet)
        : WizardPage(kCaption)
        , m_pSheet(sheet)
    {
        setPageId(CPS_ImpFeedWiz::FinishPage);
        pf::ui::setControlId(this, CPS_ImpFeedWiz::FinishPage);
        const WizardIntroLabels labels = buildWizardIntro(this, idPicture, idFinishTitle,
            LoadResString(txtFinishTitle), kTitlePixels, false, idDescription, 0);
        m_text = labels.text;
        m_text->setText(LoadResString(txtFinish));
        labels.text2->hide();
        m_step.setSingleShot(true);
        connect(&m_step, &QTimer::timeout, this, [this] { Step(); });
    }
    ~CPPIF_Finish() override { m_pDestination = nullptr; }

    bool OnSetActive() override
    {
        setButtons(kBack | kFinish);
        return true;
    }
    bool OnWizardFinish() override
    {
        // The first press starts the import and keeps the wizard open; only after CloseWhenAllowed
        // has set the flag may it close.
        if (m_pSheet->m_bMayClose)
            return true;
        StartImport();
        return false;
    }
    // The first Cancel stops before the next feed; the wizard then closes.
    bool OnQueryCancel() override
    {
        // Cancel closes at once when no import runs. Otherwise it only sets the request that Step
        // reads, and the sheet stays until End has cleaned up.
        if (!isImporting() || m_pSheet->m_bMayClose)
            return true;
        if (!m_pSheet->m_bCancelRequested) {
            m_pSheet->m_bCancelRequested = true;
            if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
                cancel->setEnabled(false);
        }
        return false;
    }

    // The held destination doubles as the running flag: StartImport sets it and End clears it, so
    // it must not be released in between.
    bool isImporting() const { return m_pDestination != nullptr; }
    int imported() const { return m_nImported; }
    CProgressDlg *progress() const { return m_progress; }

private:
    void StartImport()
    {
        if (isImporting())
            return;
        // Folder and ticks are read once here, so the import works on a fixed list and a fixed
        // target.
        m_pDestination = m_pSheet->destinationPage()->Destination();
        if (!m_pDestination) {
            m_pSheet->CloseWhenAllowed();
            return;
        }
        m_destinationList = m_pSheet->destinationPage()->DestinationList();
        // One time for the whole import, so every feed made by it carries the same created and
        // modified date.
        m_dtImport = pf::oleDateNow();
        m_feeds = m_pSheet->feedListPage()->TickedInOrder();
        m_nImported = 0;
        m_nNext = 0;
        m_bAfter = false;
        m_nPause = pauseFor(int(m_feeds.size()));
        // Emptied, not hidden: the title keeps its place above the pane.
        m_text->clear();
        m_progress = ShowEmbeddedProgress(this);
        m_progress->SetOperationText(LoadResString(txtImporting));
        m_progress->SetRange(0, m_feeds.size());
        setButtons(0);
        // The timer is single-shot, and each step that is not the last starts it again. Control
        // returns to the event loop between steps, which lets the window repaint and Cancel be
        // noticed.
        m_step.start(m_nPause);
    }

    // One feed per step, with the pause before and after it.
    void Step()
    {
        // A step either follows a feed's closing pause or makes a feed. Two feeds run as pause,
        // feed 1, pause, pause, feed 2, pause, End.
        if (m_bAfter) {
            m_bAfter = false;
            if (m_nNext < m_feeds.size() && !m_pSheet->m_bCancelRequested) {
                m_step.start(m_nPause);
                return;
            }
            End(false);
            return;
        }
        // Catches a Cancel made during the pause before a feed, and an empty list, for which no
        // feed is made.
        if (m_pSheet->m_bCancelRequested || m_nNext >= m_feeds.size()) {
            End(false);
            return;
        }
        // Advanced before the feed is made, so i is the zero-based position and m_nNext already
        // points past it. The texts show i + 1, so the first feed reads as 1.
        const int i = m_nNext++;
        m_progress->SetActionText(filled(LoadResString(txtImportingOne), { i + 1 }));
        // m_feeds holds indexes into the found arrays, not positions in the list.
        const int found = m_feeds.value(i);
        NewItemSource source;
        source.name = m_pSheet->m_aFoundTitles.value(found);
        source.location = m_pSheet->m_aFoundAddresses.value(found);
        source.created = m_dtImport;
        source.modified = m_dtImport;
        // True for the final feed alone: with three feeds the calls pass false, false, true.
        const bool last = m_nNext >= m_feeds.size();
        const int r
            = m_pDestination->AddChildFromSource(m_pSheet, source, links::nodeFeed, true, last, true, true);
        // Any result other than 0 ends the whole import; the remaining feeds are not tried.
        if (r != 0) {
            End(true);
            return;
        }
        ++m_nImported;
        m_progress->SetPos(i + 1);
        m_progress->SetInfoText(filled(LoadResString(txtImported), { i + 1, int(m_feeds.size()) }));
        m_bAfter = true;
        m_step.start(m_nPause);
    }

    void End(bool failed)
    {
        // Remembered for the next time the wizard opens, when the destination page hands it to its
        // tree.
        CPS_Folder_AF::lastAddLocation() = m_destinationList;
        // Ends the running state before the close is asked for.
        m_pDestination = nullptr;
        if (failed)
            m_pSheet->m_bCancelRequested = true;
        // Only the last feed saves the tree: feeds made before a Cancel are
        // saved here.
        if (!failed && m_nImported > 0 && m_nImported < m_feeds.size())
            RequestHostSave(HostBrowser());
        if (m_progress) {
            m_progress->hide();
            m_progress->deleteLater();
            m_progress = nullptr;
        }
        m_pSheet->CloseWhenAllowed();
    }

    CPS_ImpFeedWiz *m_pSheet;
    QLabel *m_text;
    // Becomes null by itself if the pane is destroyed elsewhere, which End tests before using it.
    QPointer<CProgressDlg> m_progress;
    QTimer m_step;
    pf::ComPtr<CSF_Node> m_pDestination;
    IdList m_destinationList;
    QList<int> m_feeds;
    double m_dtImport = 0;
    int m_nImported = 0;
    int m_nNext = 0;
    int m_nPause = 200;
    // True while the pause after a feed runs, which tells the next Step not to make a feed yet.
    bool m_bAfter = false;
};

// ---- the sheet

CPS_ImpFeedWiz::CPS_ImpFeedWiz(const QString &caption, QWidget *parent)
    : CWP_PropertySheetEx(caption, parent)
    , m_start(
          (setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView)), new CPPIF_Start(this)))
    , m_discover(new CPPIF_DiscoverFeed(this))
    , m_list(new CPPIF_FeedList(this))
    , m_destination(new CPPIF_Destination(this))
    , m_finish(new CPPIF_Finish(this))
{
    setWindowTitle(caption.isEmpty() ? kCaption : caption);
    // Next and Back follow the order of these calls, except where a page returns a page id of its
    // own.
    AddPage(m_start);
    AddPage(m_discover);
    AddPage(m_list);
    AddPage(m_destination);
    AddPage(m_finish);
    setMinimumSize(560, 400);
}

CPS_ImpFeedWiz::~CPS_ImpFeedWiz() = default;

void CPS_ImpFeedWiz::CloseWhenAllowed()
{
    // Set before the press, because the pages' OnQueryCancel lets a Cancel through only with this
    // flag or when nothing runs. Nothing here resets it.
    m_bMayClose = true;
    QPointer<CPS_ImpFeedWiz> self(this);
    // Pressed from the event loop rather than at once: the callers are still inside a page's
    // handler or timer slot, which must return before the sheet closes.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->PressButton(IDCANCEL);
    });
}

void DiscoverFeeds(const QString &linksText, QWidget *owner)
{
    // The empty caption makes the constructor use the default title.
    CPS_ImpFeedWiz wizard(QString(), owner ? owner : QApplication::activeWindow());
    // Must be set before DoModal, as the start page's Next reads it. The call returns once the
    // wizard is closed, so the sheet can live on the stack.
    wizard.m_sLinks = linksText;
    wizard.DoModal();
}
