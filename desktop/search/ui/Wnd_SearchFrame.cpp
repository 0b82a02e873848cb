/*
 * Shows the results of a search page beside its criteria pane: a plain list for desktop objects
 * and bookmark folders, a list over a reading page for headlines. The frame registers itself as
 * the page's view, waiter and status window, and the page then hands results to ShowResults, which
 * throws the old view away and builds the one for their kind. Rows carry an index into the result
 * block or into m_feed, the frame's own editable copy of the headlines, so sorting a list never
 * disturbs the link to the data. Headline commands change m_feed first and then let
 * refreshHeadlineRows bring the rows into line with it.
 */
#include "desktop/search/ui/Wnd_SearchFrame.h"
#include "desktop/search/ui/DlgCopyHeadlines.h"
#include "desktop/search/ui/SearchHeadlineView.h"

#include "desktop/controls/DlgSendLinks.h"
#include "desktop/controls/DropTargets.h"
#include "desktop/controls/MailSender.h"
#include "desktop/helpers/FeedTextDecoding.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/ui/DlgSearchProgress.h"
#include "desktop/search/ui/SearchTasksPane.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "desktop/web/mail/MailLinks.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/image/ImageList.h"
#include "platform/shell/gui/ShellIconHelpers.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Search.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Shared by all frames and read when a wait starts, so setProgressTiming counts from the next wait
// on.
int s_tickMs = 100;
int s_hiddenTicks = 10;

// The hook lives inside the function, so it is built on first use and can be set before any frame
// exists. An empty hook means nobody is told.
std::function<void(bool)> &busyHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

// Asked again on each refresh of the headline rows, so a changed colour shows with the next
// refresh. While it is empty the frame keeps the m_colours it has.
std::function<CWnd_SearchFrame::HeadlineColours()> &coloursHook()
{
    static std::function<CWnd_SearchFrame::HeadlineColours()> hook;
    return hook;
}

constexpr int resultListId = 0xE900;
// Holds the row's index in the results, or -1 on the row that says nothing was found. It has to be
// set on every row: missing data reads as 0, which would pass for the first result.
constexpr int indexRole = Qt::UserRole + 1;

// Rows sort by the page's comparison of their texts in the column.
class ResultItem : public QTreeWidgetItem
{
public:
    // The index is the place in the result block, not the row number. The two part when a result
    // is left out or the list is sorted.
    ResultItem(int kind, int index)
        : m_kind(kind)
    {
        setData(0, indexRole, index);
    }
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item outside a tree has no sort column, so it compares by the first one.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CSearchPage::CompareResults(m_kind, text(column), other.text(column)) < 0;
    }

private:
    int m_kind;
};

// A kind-1 row's cells take their objects' icons from the icon store.
void setObjectIcons(QTreeWidgetItem *item, const std::vector<CGuid> &icons)
{
    // The store is held by its base type; if none is set or it is of another class, the row simply
    // stays without pictures.
    const auto *store = dynamic_cast<const CZR_Images *>(CZRO_BaseObject::iconStore());
    if (!store)
        return;
    for (std::size_t c = 0; c < icons.size(); ++c) {
        if (icons[c] == CGuid())
            continue;
        const QImage icon = store->GetIcon(icons[c], true);
        // A null image would still make an icon, just an empty one, so the cell is left alone
        // instead.
        if (!icon.isNull())
            item->setIcon(int(c), QIcon(QPixmap::fromImage(icon)));
    }
}

// A kind-2 row's folder shows its icon of the system's small image list.
void setFolderIcon(QTreeWidgetItem *item, const pf::shell::IdList &folder)
{
    if (folder.isNull())
        return;
    // Both indexes start at -1, so a lookup that fills in nothing fails the test below and the row
    // keeps no icon.
    int normal = -1, open = -1;
    if (const pf::shell::FileIcons *icons = GetPidlSysIconIndexes(folder.data(), &normal, &open, false);
        icons && normal >= 0)
        item->setIcon(0, icons->icon(normal));
}

// Gives the menu text for a command id from the page's ResultMenu. An id added there needs a case
// here, or its menu entry comes out with empty text.
QString commandText(unsigned id)
{
    switch (id) {
    case searchcmd::OpenObjectLink:
    case searchcmd::OpenFolderLink:
        return QStringLiteral("&Open Link");
    case searchcmd::SelectObject:
        return QStringLiteral("&Select");
    case searchcmd::SelectFolder:
        return QStringLiteral("&Select Folder");
    case searchcmd::ObjectProperties:
    case searchcmd::FolderProperties:
        return QStringLiteral("&Properties...");
    default:
        return {};
    }
}

} // namespace

void CWnd_SearchFrame::setBusyHook(std::function<void(bool)> hook)
{
    busyHook() = std::move(hook);
}

void CWnd_SearchFrame::setHeadlineColoursHook(std::function<HeadlineColours()> hook)
{
    coloursHook() = std::move(hook);
}

void CWnd_SearchFrame::setProgressTiming(int tickMs, int hiddenTicks)
{
    s_tickMs = tickMs;
    s_hiddenTicks = hiddenTicks;
}

// Members are initialised in the order the class declares them, so m_client must stay declared
// before m_clientLayout, which is built on it. The page must outlive the frame, since the
// destructor still calls it.
CWnd_SearchFrame::CWnd_SearchFrame(CSearchPage *page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_pane(new CSearchTasksPane(page, this))
    , m_client(new QWidget(this))
    , m_clientLayout(new QVBoxLayout(m_client))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("Search Frame"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_page->setView(this);
    // The page calls this to wait for a running search. The hook hears true before the progress
    // dialog and false after it; it is tested both times because it can be replaced while the
    // dialog waits.
    m_page->setWaiter([this](SearchRun &run) {
        if (busyHook())
            busyHook()(true);
        CDlgSearchProgress dialog(run, window(), s_tickMs, s_hiddenTicks);
        dialog.wait();
        if (busyHook())
            busyHook()(false);
    });
    m_page->SetStatusWindow([this](const QString &text) { m_status->setText(text); });
    // Page pictures only where the screen shows more than 16 bits a pixel.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() > 16) {
        using pf::image::ImageList;
        ImageList pictures(16, 16, ImageList::color24 | ImageList::mask, 0, 1);
        // The strip is cut into 16 by 16 pictures, and pixels of the mask colour, magenta, become
        // transparent. Picture p goes to pane page p, so the strip must keep the order of the
        // pages.
        pictures.addMasked(BuiltInPictures::Bitmap(BuiltInPictures::searchPagesId), 0x00FF00FF);
        for (int p = 0; p < m_pane->pageCount(); ++p)
            m_pane->setPageIcon(p, QIcon(QPixmap::fromImage(pictures.icon(p))));
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pane->setFixedWidth(250);
    layout->addWidget(m_pane);
    auto *right = new QVBoxLayout;
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the results all the spare height; the status line below takes just
    // what its text needs.
    right->addWidget(m_client, 1);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setContentsMargins(4, 2, 4, 2);
    right->addWidget(m_status);
    layout->addLayout(right, 1);
}

// Takes back everything the constructor gave the page. The status and waiter callbacks hold this
// frame's address, so leaving them set would let the page call into a destroyed object.
CWnd_SearchFrame::~CWnd_SearchFrame()
{
    m_page->SetStatusWindow({});
    m_page->setView(nullptr);
    m_page->setWaiter({});
}

// Sets up the pane for a new page: the groups' collapsed states, then the remembered criteria if
// the options keep them, then the shown page and the text. Without a manager the pane keeps its
// own first values.
void CWnd_SearchFrame::start(int kind, const QString &text)
{
    const SearchCriteria start = m_page->StartCriteria(kind);
    const CZRO_SearchManager *manager = m_page->manager();
    if (manager) {
        const auto &states = manager->GetPaneState();
        m_pane->setGroupStates(std::vector<bool>(states.begin(), states.end()));
    }
    if (manager && manager->options().keepSettings)
        for (int k = 1; k <= 3; ++k) {
            // One remembered record serves all three kinds: a copy with just its kind changed goes
            // to the dialogs of 1, 2 and 3 in turn, so switching pages shows the same settings.
            SearchCriteria c = start;
            c.kind = k;
            m_pane->ShowCriteria(c);
        }
    // The kind comes from the page's answer, not from the argument, so StartCriteria has the last
    // word on which page opens.
    m_pane->showKind(start.kind);
    // An empty text leaves the edits as they are rather than clearing them.
    if (!text.isEmpty())
        m_pane->setSearchText(text);
}

QString CWnd_SearchFrame::statusText() const
{
    return m_status->text();
}

std::vector<bool> CWnd_SearchFrame::PaneGroupStates() const
{
    return m_pane->groupStates();
}

// At most one of the two lists exists at a time, so the headline list is asked first and the other
// one after it. Without results the count is 0.
int CWnd_SearchFrame::SelectedCount() const
{
    if (m_headlines)
        return int(m_headlines->selectedItems().size());
    return m_list ? int(m_list->selectedItems().size()) : 0;
}

// Deleting m_view takes the lists, the reading page and the settle timer with it, as they are its
// children, so every pointer to them must be cleared here. m_feed keeps its headlines; methods
// that use it therefore test m_headlines or m_headlineView first, or check a row's index.
void CWnd_SearchFrame::clearResults()
{
    if (m_view) {
        m_clientLayout->removeWidget(m_view);
        delete m_view;
    }
    m_view = nullptr;
    m_list = nullptr;
    m_headlines = nullptr;
    m_headlineView = nullptr;
    m_settle = nullptr;
    m_pendingItem = nullptr;
    m_pendingCount = 0;
}

// The old view goes before the new one is built, so of m_list and m_headlines just the one for the
// shown kind is set. Other methods rely on this to tell which view is up.
void CWnd_SearchFrame::ShowResults(const SearchResultBlock &results, int maxRows)
{
    clearResults();
    if (results.kind == SearchCriteria::Headlines)
        fillHeadlineView(results, maxRows);
    else
        fillObjectOrFolderList(results, maxRows);
}

int CWnd_SearchFrame::resultIndexOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, indexRole).toInt() : -1;
}

// Gives the focused row's result. The focus can rest on a row that is not selected, for instance
// after the list merely gained the keyboard, and such a row counts as no result.
int CWnd_SearchFrame::currentResult() const
{
    if (!m_list)
        return -1;
    QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? resultIndexOf(item) : -1;
}

// Has three outcomes. A missing host or a failed call gives null with refused false; a success
// code other than S_OK means the window was turned down, giving null with refused true; S_OK gives
// the window's browser, or null if the window has no IWebView.
pf::web::WebView *CWnd_SearchFrame::newBrowserWindow(bool *refused)
{
    *refused = false;
    ISearchHost *host = m_page->host();
    pf::ComPtr<pf::IUnknown> window;
    const pf::HResult hr = host ? host->OpenBrowserWindow(window.put()) : pf::E_FAIL;
    if (pf::failed(hr) || !window)
        return nullptr;
    if (hr != pf::S_OK) {
        *refused = true;
        return nullptr;
    }
    pf::web::WebView *browser = nullptr;
    if (const auto view = pf::queryInterface<IWebView>(window.get(), IID_IWebView))
        view->GetBrowser(&browser);
    return browser;
}

// The list allows one selected row, so the first found is the only one. The row for an empty
// result has index -1 and thus reads as no selection.
int CWnd_SearchFrame::firstSelectedResult() const
{
    if (!m_list)
        return -1;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = m_list->topLevelItem(i); item->isSelected())
            return resultIndexOf(item);
    return -1;
}

void CWnd_SearchFrame::fillObjectOrFolderList(const SearchResultBlock &results, int maxRows)
{
    auto *list = new QTreeWidget(m_client);
    pf::ui::setControlId(list, resultListId);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    const bool objects = results.kind == SearchCriteria::DesktopObjects;
    const QStringList headers = objects
        ? QStringList { QStringLiteral("Cabinet"), QStringLiteral("Drawer"), QStringLiteral("Section"),
              QStringLiteral("Link") }
        : QStringList { QStringLiteral("Velunor Bookmark Folder"), QStringLiteral("Link") };
    list->setHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c)
        list->setColumnWidth(c, objects ? 150 : 300);
    // The limit counts results looked at, not rows added: with a limit of 100 and 3 objects among
    // them deleted, 97 rows appear.
    const int rows = std::min(maxRows, results.count());
    ISearchHost *host = m_page->host();
    for (int i = 0; i < rows; ++i) {
        const SearchResultInfo info = host ? host->DescribeResult(results, i) : SearchResultInfo();
        // An object deleted since the search is not listed.
        if (objects && !info.exists)
            continue;
        // The index i is kept even when earlier results were skipped. With results 0, 1 and 2 and
        // 1 deleted, the second row still carries 2.
        auto *item = new ResultItem(results.kind, i);
        // Cells beyond the headers are dropped, and missing ones stay blank.
        for (int c = 0; c < info.cells.size() && c < headers.size(); ++c)
            item->setText(c, info.cells[c]);
        if (objects)
            setObjectIcons(item, info.icons);
        else
            setFolderIcon(item, results.folders[std::size_t(i)]);
        list->addTopLevelItem(item);
    }
    if (list->topLevelItemCount() == 0) {
        // A plain item with index -1, so opening it or asking for its menu finds no result.
        // Sorting stays off for this single row.
        auto *item = new QTreeWidgetItem(
            QStringList { pf::loadString(objects ? IDS_SEARCH_NO_OBJECTS_ROW : IDS_SEARCH_NO_FOLDERS_ROW) });
        item->setData(0, indexRole, -1);
        list->addTopLevelItem(item);
    } else {
        // Rows stay in the order found until a header is clicked.
        list->header()->setSortIndicator(-1, Qt::AscendingOrder);
        list->setSortingEnabled(true);
        list->header()->setSortIndicatorShown(true);
    }
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
        [this, list](const QPoint &at) { showResultMenu(list->viewport()->mapToGlobal(at)); });
    // The result opens after the double click's own handling is over.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The index is taken now, as the selection may have changed by the time the queued call
        // runs. With the frame as the call's context, Qt drops it if the frame is destroyed first.
        const int index = firstSelectedResult();
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                if (index >= 0)
                    m_page->OnResultDoubleClick(index, QApplication::keyboardModifiers() & Qt::ShiftModifier);
            },
            Qt::QueuedConnection);
    });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { m_page->UpdateStatusText(); });
    connect(list, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *current) { showHeadline(current, true); });
    // The first row's page shows at once and reads its headline.
    showHeadline(list->currentItem(), true);
    m_clientLayout->addWidget(list);
    m_view = list;
    m_list = list;
    list->show();
    list->setFocus();
}

void CWnd_SearchFrame::showResultMenu(const QPoint &global)
{
    if (!m_list)
        return;
    // The menu is the selected result's wherever the pointer is.
    const int index = firstSelectedResult();
    // The page decides what the menu offers, and an empty answer means no menu at all. An id of 0
    // stands for a separator.
    const std::vector<unsigned> items = m_page->ResultMenu(index);
    if (items.empty())
        return;
    QMenu menu(this);
    for (unsigned id : items) {
        if (!id) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(commandText(id));
        action->setData(id);
        // The first real command becomes the default entry, so the order the page returns decides
        // which one is shown in bold.
        if (!menu.defaultAction())
            menu.setDefaultAction(action);
    }
    // The index was taken before the menu opened, so the command works on the result the menu was
    // built for.
    if (QAction *chosen = menu.exec(global))
        m_page->RunResultCommand(chosen->data().toUInt(), index);
}

// ---- the headline view

namespace {

// Holds the value a column sorts by where its text won't do: the state picture's number in column
// 0 and the date itself in column 2, whose text would sort by its local spelling.
constexpr int headlineRole = Qt::UserRole + 2;
// The row's headline in the page's copy (its address, never read once the
// copy no longer holds it).
constexpr int headlinePtrRole = Qt::UserRole + 3;

// Headline rows sort by state rank, summary (ignoring case), date (none
// first) and the shown location.
class HeadlineItem : public QTreeWidgetItem
{
public:
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        switch (column) {
        case 0:
            return data(0, headlineRole).toInt() < other.data(0, headlineRole).toInt();
        case 2: {
            // A missing date counts as smaller than a real one. Two missing dates are equal, since
            // neither then compares as less, which sorting needs to stay consistent.
            const QDateTime a = data(2, headlineRole).toDateTime(),
                            b = other.data(2, headlineRole).toDateTime();
            if (a.isValid() != b.isValid())
                return !a.isValid();
            return a < b;
        }
        default:
            return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
        }
    }
};

// The headline list keeps the keys held at its last double click (which
// the click's signal does not carry).
class HeadlineList : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    Qt::KeyboardModifiers doubleClickKeys;
    // The frame's drag of the selected headlines.
    std::function<void()> dragSelection;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The keys must be stored before the base call, because that call sends itemDoubleClicked,
        // whose handler reads them.
        doubleClickKeys = event->modifiers();
        QTreeWidget::mouseDoubleClickEvent(event);
    }
    // Replaces Qt's own drag of the rows entirely. Without dragSelection set, a drag does nothing.
    void startDrag(Qt::DropActions) override
    {
        if (dragSelection)
            dragSelection();
    }
};

// The state pictures, cut from their strip once.
QIcon stateIcon(int image)
{
    // Built on the first call and not at program start, because a QPixmap needs the application
    // object to exist.
    static const std::vector<QIcon> icons = [] {
        using pf::image::ImageList;
        ImageList list(16, 16, ImageList::color24 | ImageList::mask, 0, 1);
        list.addMasked(BuiltInPictures::Bitmap(BuiltInPictures::headlineStatesId), 0x00FF00FF);
        std::vector<QIcon> cut;
        // A selected row shows the picture as it is, not tinted.
        for (int i = 0; i < BuiltInPictures::headlineStateCount; ++i) {
            const QPixmap picture = QPixmap::fromImage(list.icon(i));
            QIcon icon(picture);
            icon.addPixmap(picture, QIcon::Selected);
            cut.push_back(icon);
        }
        return cut;
    }();
    // An image number outside the strip gives an empty icon instead of reading past the end.
    return image >= 0 && image < int(icons.size()) ? icons[std::size_t(image)] : QIcon();
}

// Reads the address stored by addHeadlineRow; a row without one, such as the row for no results,
// gives null. After a removal the address may be stale, so until the rows are refreshed it is fit
// for comparing but not for following.
CSearchHeadline *headlineOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<CSearchHeadline *>(item->data(0, headlinePtrRole).value<quintptr>())
                : nullptr;
}

} // namespace

// The headline must be the one held in m_feed and not a copy, because its address is stored and
// later matched against the feed's own items.
void CWnd_SearchFrame::addHeadlineRow(QTreeWidgetItem *item, CSearchHeadline &h)
{
    item->setData(0, headlinePtrRole, QVariant::fromValue(quintptr(&h)));
    updateHeadlineRow(item, h, QString());
}

// Writes a headline's summary, date, location, weight and colour into its row. It serves new rows
// and changed ones alike, so a mark needs no rebuilding of the list.
void CWnd_SearchFrame::updateHeadlineRow(
    QTreeWidgetItem *item, const CSearchHeadline &h, const QString &charset)
{
    // Only what changed is written, so an unchanged row is not redrawn.
    auto put = [item](int column, const QString &text) {
        if (item->text(column) != text)
            item->setText(column, text);
    };
    const int image = headlines::stateImage(h);
    if (item->data(0, headlineRole).toInt() != image) {
        item->setIcon(0, stateIcon(image));
        item->setData(0, headlineRole, image);
    }
    put(1, h.GetSummary(5));
    const QDateTime when = h.received.toDateTime();
    // A date whose number is 0 shows as an empty cell, though its value is still stored below for
    // sorting.
    put(2,
        when.isValid() && h.received.m_dt.date != 0 ? QLocale::system().toString(when, QLocale::ShortFormat)
                                                    : QString());
    if (item->data(2, headlineRole).toDateTime() != when)
        item->setData(2, headlineRole, when);
    const QString section = m_page->host() ? m_page->host()->HeadlineLocationText(h.location) : QString();
    // The host may have a readable name for the location; otherwise the stored path is shown. A
    // charset goes in front: "utf-8" and "News\World" give "<utf-8>News\World".
    const QString location = section.isEmpty() ? h.location : section;
    put(3, charset.isEmpty() ? location : QStringLiteral("<%1>%2").arg(charset, location));
    // Starting from the cell's present font keeps everything but the weight. Bold marks an unread
    // headline.
    QFont font = item->font(1);
    font.setBold(!(h.flags & kHeadlineRead));
    // Important ones, then the current, old and new states take their
    // colours; others and a colour of -1 the list's own.
    const pf::u32 state = h.flags & kHeadlineStateMask;
    // Importance wins over the state, so an important new headline takes entry 3. A state above
    // kHeadlineNew gives -1 and no colour of its own.
    const int kind = (h.flags & kHeadlineImportant) ? 3 : state <= kHeadlineNew ? int(state) : -1;
    const pf::u32 word = kind >= 0 ? m_colours[std::size_t(kind)] : 0xFFFFFFFFu;
    // The word holds red in its lowest byte, then green, then blue: 0x00FF8000 gives red 0, green
    // 128 and blue 255. An empty brush hands the colour back to the list.
    const QBrush text = word == 0xFFFFFFFFu
        ? QBrush()
        : QBrush(QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF)));
    for (int c = 0; c < 4; ++c) {
        if (item->font(c) != font)
            item->setFont(c, font);
        if (item->foreground(c) != text)
            item->setForeground(c, text);
    }
}

// Builds the headline list over the reading page. The feed copy is loaded and m_headlines set
// before refreshHeadlineRows, which needs both; the selection is wired up after the first row is
// chosen, so filling the list does not count as the user moving.
void CWnd_SearchFrame::fillHeadlineView(const SearchResultBlock &results, int maxRows)
{
    auto *splitter = new QSplitter(Qt::Vertical, m_client);
    pf::ui::setControlId(splitter, resultListId);
    auto *list = new HeadlineList(splitter);
    list->setObjectName(QStringLiteral("LV_Frame"));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    list->dragSelection = [this, list] {
        pf::u32 effects = 0;
        // Nothing chosen gives no data object, and no drag begins.
        const pf::ComPtr<pf::dnd::IDataObject> data = headlineDragData(&effects);
        if (!data)
            return;
        const auto source = pf::ComPtr<CCtrlDropSource>(new CCtrlDropSource);
        // The drag follows the button held down now, since the drop source has to know which one's
        // release ends it.
        const Qt::MouseButton button
            = QGuiApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
        source->OnBeginDrag(QCursor::pos(), button);
        pf::u32 effect = 0;
        pf::dnd::DoDragDrop(data.get(), source.get(), effects, &effect, list);
    };
    list->setHeaderLabels({ QStringLiteral("R"), QStringLiteral("Headline"), QStringLiteral("Date Received"),
        QStringLiteral("Headline Location") });
    const int widths[] = { 20, 300, 150, 350 };
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, widths[c]);
    auto *page = new QWidget(splitter);
    page->setObjectName(QStringLiteral("HTML_Frame"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_headlineView = new CSearchHeadlineView(page);
    pageLayout->addWidget(m_headlineView);
    // Links of the page open in the panel's browser, as web links only.
    m_headlineView->setLinkHandler([this](const QUrl &url) {
        const QString link = url.toString();
        // The tests run in this order so that a link that fails isSafeWebLink never reaches the
        // host. The result is true just when the host reports that it opened the link.
        return headlines::isSafeWebLink(link) && m_page->host() && m_page->host()->OpenWebLink(link);
    });
    m_headlineView->setWindowOpener([this](bool *refused) { return newBrowserWindow(refused); });
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    m_feed.LoadPackedItems(results.headlines);
    // Loading is not a change by the user, so the flag is cleared; marks and removals made from
    // here on count.
    m_feed.modified = false;
    m_headlines = list;
    refreshHeadlineRows();
    if (list->topLevelItemCount() == 0) {
        auto *item
            = new QTreeWidgetItem(QStringList { QString(), pf::loadString(IDS_SEARCH_NO_HEADLINES_ROW) });
        item->setData(0, indexRole, -1);
        item->setIcon(0, stateIcon(3));
        list->addTopLevelItem(item);
    } else {
        // As in the other list, column -1 first, so that enabling the sort keeps the order found.
        list->header()->setSortIndicator(-1, Qt::AscendingOrder);
        list->setSortingEnabled(true);
        list->setCurrentItem(list->topLevelItem(0));
    }
    Q_UNUSED(maxRows);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
        [this, list](const QPoint &at) { showHeadlineMenu(list->viewport()->mapToGlobal(at)); });
    // The page below follows the selection once it settles, so moving
    // through the rows neither redraws nor reads each headline passed.
    m_settle = new QTimer(list);
    m_settle->setSingleShot(true);
    connect(m_settle, &QTimer::timeout, this, &CWnd_SearchFrame::selectionSettled);
    connect(list, &QTreeWidget::itemSelectionChanged, this, &CWnd_SearchFrame::headlineSelectionChanged);
    // The first row's page shows at once and reads its headline.
    showHeadline(list->currentItem(), true);
    // Records the opening selection as already dealt with, so the next change is measured against
    // it.
    notePendingSelection();
    // A double click opens the headline's link, with Shift shows it in its
    // folder.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list](QTreeWidgetItem *item) {
        // The row for no results has index -1 and stops here. The keys come from the list, as they
        // were at the click.
        const int index = resultIndexOf(item);
        if (index < 0 || index >= int(m_feed.items.size()))
            return;
        const CSearchHeadline &h = *m_feed.items[std::size_t(index)];
        ISearchHost *host = m_page->host();
        if (list->doubleClickKeys & Qt::ShiftModifier) {
            if (host && !h.location.isEmpty())
                host->ShowHeadlineLocation(h.location, h.GetSummary(5));
        } else if (const QString link = headlines::webLinkOf(h); host && !link.isEmpty()) {
            host->OpenWebLink(link);
        }
    });
    m_clientLayout->addWidget(splitter);
    m_view = splitter;
    splitter->show();
    list->setFocus();
}

// Shows the headline's page and, if asked, marks it read in m_feed and in its row. Rows without a
// headline, and views without a reading page, are passed over.
void CWnd_SearchFrame::showHeadline(QTreeWidgetItem *item, bool markRead)
{
    const int index = resultIndexOf(item);
    if (!m_headlineView || index < 0 || index >= int(m_feed.items.size()))
        return;
    CSearchHeadline &h = *m_feed.items[std::size_t(index)];
    // The page is built before the read flag is set, so it is made from the headline as the user
    // found it.
    m_headlineView->showPage(headlines::headlinePage(m_feed, h));
    if (markRead && !(h.flags & kHeadlineRead)) {
        h.flags |= kHeadlineRead;
        m_feed.modified = true;
        updateHeadlineRow(item, h);
    }
}

// Remembers the selection that the next change is compared with. m_pendingItem is set for a single
// selected row and null for none or several.
void CWnd_SearchFrame::notePendingSelection()
{
    const QList<QTreeWidgetItem *> selected = m_headlines->selectedItems();
    m_pendingCount = int(selected.size());
    m_pendingItem = selected.size() == 1 ? headlineOf(selected.front()) : nullptr;
}

// Starts the settle timer according to what changed. From row A to row B it waits 500 ms, from one
// row to three 100 ms; from three rows to three others it does nothing. Each start begins the wait
// anew, so holding an arrow key keeps putting the page off.
void CWnd_SearchFrame::headlineSelectionChanged()
{
    // Changes made by refreshHeadlineRows itself are ignored, and so is anything before the timer
    // exists.
    if (m_refilling || !m_settle)
        return;
    // Another single row waits longer than a changed count: arrowing along
    // the rows settles only where the user stops.
    const QList<QTreeWidgetItem *> selected = m_headlines->selectedItems();
    const int count = int(selected.size());
    const CSearchHeadline *single = count == 1 ? headlineOf(selected.front()) : nullptr;
    int wait = 0;
    if (count == 1 && single != m_pendingItem)
        wait = 500;
    else if (count != m_pendingCount)
        wait = 100;
    else
        return;
    m_pendingItem = single;
    m_pendingCount = count;
    m_settle->start(wait);
}

// Runs when the timer ends and reads the selection afresh, not what was pending. A single headline
// is shown and thereby marked read.
void CWnd_SearchFrame::selectionSettled()
{
    if (!m_headlines)
        return;
    // Several or none selected keep the last single headline's page.
    const QList<QTreeWidgetItem *> selected = m_headlines->selectedItems();
    if (selected.size() == 1)
        showHeadline(selected.front(), true);
    m_page->UpdateStatusText();
}

// Gives the headline with the focus whether or not it is selected, unlike chosenHeadlines, which
// takes selected rows.
CSearchHeadline *CWnd_SearchFrame::focusedHeadline() const
{
    const int i = m_headlines ? resultIndexOf(m_headlines->currentItem()) : -1;
    return i >= 0 && i < int(m_feed.items.size()) ? m_feed.items[std::size_t(i)].get() : nullptr;
}

// Brings the rows into line with m_feed without rebuilding the list, so selection and sort order
// survive. A caller that removes headlines should pass the focus, worked out beforehand: the rows'
// indexes no longer fit the feed until this has run. With inherited set, the newly focused
// headline's page is shown as well.
void CWnd_SearchFrame::refreshHeadlineRows(const CSearchHeadline *focus, bool inherited)
{
    if (!m_headlines)
        return;
    if (!focus)
        focus = focusedHeadline();
    if (coloursHook())
        m_colours = coloursHook()();
    // Removing and selecting rows below sends selection signals; this flag keeps
    // headlineSelectionChanged from taking them for the user's.
    m_refilling = true;
    const SearchResultBlock *results = m_page->results();
    // The page's row limit is asked for here because refreshes also follow marks and removals.
    // Without results on the page, all headlines are listed.
    const int rows
        = std::min(int(m_feed.items.size()), results ? m_page->maxRows() : int(m_feed.items.size()));
    const bool sorting = m_headlines->isSortingEnabled();
    // With sorting on, a rewritten cell could move its row while the loop walks the rows by
    // number. Turning it on again at the end sorts once.
    m_headlines->setSortingEnabled(false);
    std::map<const CSearchHeadline *, int> held;
    for (int i = 0; i < rows; ++i)
        held.emplace(m_feed.items[std::size_t(i)].get(), i);
    // Rows of headlines still held are rewritten where they changed and
    // keep their place and selection; rows of headlines gone go.
    std::vector<bool> listed(std::size_t(rows), false);
    QTreeWidgetItem *focused = nullptr;
    // Goes from the last row up, so taking a row out does not shift those still to be visited.
    for (int r = m_headlines->topLevelItemCount() - 1; r >= 0; --r) {
        QTreeWidgetItem *item = m_headlines->topLevelItem(r);
        const auto it = held.find(headlineOf(item));
        // The address is just looked up here, as its headline may be gone. A second row for the
        // same headline is removed too.
        if (it == held.end() || listed[std::size_t(it->second)]) {
            delete m_headlines->takeTopLevelItem(r);
            continue;
        }
        listed[std::size_t(it->second)] = true;
        // Removals shift the headlines behind them, so the index is renewed: when item 1 of three
        // goes, the row that held 2 now holds 1.
        item->setData(0, indexRole, it->second);
        updateHeadlineRow(item, *m_feed.items[std::size_t(it->second)]);
        if (it->first == focus)
            focused = item;
    }
    // Held headlines without a row yet come after, in one insertion.
    QList<QTreeWidgetItem *> added;
    for (int i = 0; i < rows; ++i) {
        if (listed[std::size_t(i)])
            continue;
        auto *item = new HeadlineItem;
        item->setData(0, indexRole, i);
        addHeadlineRow(item, *m_feed.items[std::size_t(i)]);
        if (m_feed.items[std::size_t(i)].get() == focus)
            focused = item;
        added << item;
    }
    m_headlines->addTopLevelItems(added);
    m_headlines->setSortingEnabled(sorting);
    // The row that had or inherited the focus is selected, the first when
    // none did.
    if (!focused && m_headlines->topLevelItemCount() > 0)
        focused = m_headlines->topLevelItem(0);
    // Select adds the row to the selection instead of replacing it, so the other selected rows
    // stay selected.
    if (focused)
        m_headlines->setCurrentItem(focused, 0, QItemSelectionModel::Select);
    m_refilling = false;
    notePendingSelection();
    // A headline that took the focus from a deleted one is shown at once, not through the timer,
    // and is marked read by it.
    if (focused && inherited)
        showHeadline(focused, true);
}

// Packs the chosen headlines for a drag and tells which drop effects it allows. With nothing
// chosen the effects are 0 and the result is null.
pf::ComPtr<pf::dnd::IDataObject> CWnd_SearchFrame::headlineDragData(pf::u32 *effects) const
{
    const std::vector<CSearchHeadline *> chosen = chosenHeadlines();
    *effects = 0;
    if (chosen.empty())
        return {};
    // One headline may also be linked to; several are only copied.
    *effects
        = chosen.size() == 1 ? pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_LINK : pf::dnd::DROPEFFECT_COPY;
    // A new data object holds no reference yet: the pointer takes the first.
    pf::dnd::DataObject *data = headlines::makeDataObject({ chosen.begin(), chosen.end() });
    return pf::ComPtr<pf::dnd::IDataObject>(static_cast<pf::dnd::IDataObject *>(data));
}

// False means nothing was chosen and no command ran. True does not promise that a link or location
// was opened, as the headlines may have none.
bool CWnd_SearchFrame::RunOnSelectedHeadlines(bool goTo)
{
    if (chosenHeadlines().empty())
        return false;
    runHeadlineCommand(goTo ? headlinecmd::GoToLocation : headlinecmd::OpenLink);
    return true;
}

// The focused headline comes first if it is selected, the rest follow as Qt lists them. Commands
// for one headline use the front, so they act on the focused one. With A, B and C selected and the
// focus on B, the order is B, A, C.
std::vector<CSearchHeadline *> CWnd_SearchFrame::chosenHeadlines() const
{
    std::vector<CSearchHeadline *> chosen;
    if (!m_headlines)
        return chosen;
    QTreeWidgetItem *current = m_headlines->currentItem();
    auto add = [&](QTreeWidgetItem *item) {
        const int i = resultIndexOf(item);
        if (i >= 0 && i < int(m_feed.items.size()))
            chosen.push_back(m_feed.items[std::size_t(i)].get());
    };
    if (current && current->isSelected())
        add(current);
    for (QTreeWidgetItem *item : m_headlines->selectedItems())
        if (item != current)
            add(item);
    return chosen;
}

// Runs one command on the given headlines, or on the selection when none are given. The pointers
// belong to m_feed and hold until a headline is removed. Each case leaves by break, so the status
// text is brought up to date after all of them.
void CWnd_SearchFrame::runHeadlineCommand(unsigned command, const std::vector<CSearchHeadline *> *given)
{
    if (!m_headlines)
        return;
    const std::vector<CSearchHeadline *> chosen = given ? *given : chosenHeadlines();
    switch (command) {
    case headlinecmd::MarkImportant:
    case headlinecmd::UnmarkImportant:
    case headlinecmd::MarkRead:
    case headlinecmd::MarkUnread:
    case headlinecmd::MarkAllRead:
    case headlinecmd::MarkAllUnread:
        // Rows are refreshed just when a mark changed something.
        if (headlines::runMark(command, m_feed, chosen))
            refreshHeadlineRows();
        break;
    case headlinecmd::Delete: {
        // A deleted focused row hands the focus to the next row below that
        // stays, else to the nearest above.
        CSearchHeadline *focus = focusedHeadline();
        // All of this is settled before anything is removed, while the row indexes and headline
        // pointers still fit the feed.
        const bool focusGoes = focus && std::find(chosen.begin(), chosen.end(), focus) != chosen.end();
        if (focusGoes) {
            const int row = m_headlines->indexOfTopLevelItem(m_headlines->currentItem());
            auto survivor = [&](int r) -> CSearchHeadline * {
                const int i = resultIndexOf(m_headlines->topLevelItem(r));
                CSearchHeadline *h
                    = i >= 0 && i < int(m_feed.items.size()) ? m_feed.items[std::size_t(i)].get() : nullptr;
                return h && std::find(chosen.begin(), chosen.end(), h) == chosen.end() ? h : nullptr;
            };
            focus = nullptr;
            // Searches the rows as shown, skipping those also being deleted. With rows A, B, C, D
            // and B and C deleted, the focus goes from B to D; with C and D deleted, it goes from
            // C to B.
            for (int r = row + 1; !focus && r < m_headlines->topLevelItemCount(); ++r)
                focus = survivor(r);
            for (int r = row - 1; !focus && r >= 0; --r)
                focus = survivor(r);
        }
        bool changed = false;
        for (CSearchHeadline *h : chosen) {
            // A copy is passed because the feed may free the original while it is still comparing.
            const CSearchHeadline copy = *h;
            // The removal stands before the ||, so it runs for each headline; the other way round,
            // the first success would skip the rest. A result of 0 counts as removed.
            changed = m_feed.RemoveItem(copy) == 0 || changed;
        }
        if (changed)
            refreshHeadlineRows(focus, focusGoes);
        break;
    }
    case headlinecmd::OpenLink:
        // With Shift the last chosen one's folder is shown instead.
        if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
            for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
                if (!(*it)->location.isEmpty()) {
                    if (m_page->host())
                        m_page->host()->ShowHeadlineLocation((*it)->location, {});
                    break;
                }
            break;
        }
        // The last chosen first; only web links, never expanded.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            if (const QString link = headlines::webLinkOf(**it); !link.isEmpty() && m_page->host())
                m_page->host()->OpenWebLink(link);
        break;
    case headlinecmd::CopyLink:
        // The link as text and as a shortcut file named after the title;
        // a headline without a safe web link copies nothing.
        if (chosen.size() == 1)
            if (const QString link = headlines::webLinkOf(*chosen.front()); !link.isEmpty())
                QApplication::clipboard()->setMimeData(
                    pf::dnd::makeLinkMimeData(link, chosen.front()->title()));
        break;
    case headlinecmd::InvertSelection:
        for (int i = 0; i < m_headlines->topLevelItemCount(); ++i)
            m_headlines->topLevelItem(i)->setSelected(!m_headlines->topLevelItem(i)->isSelected());
        break;
    case headlinecmd::SendLinks:
        mailHeadlines(chosen);
        break;
    case headlinecmd::CopyToContainer: {
        if (chosen.empty() || !m_copyHost)
            break;
        CDlgCopyHeadlines dialog(*m_copyHost, m_copyRoot, this);
        // A cancel, or a chosen folder that is not a container, leaves everything as it was.
        if (dialog.DoModal() != QDialog::Accepted
            || m_copyHost->FolderKind(dialog.chosenFolder()) != CDlgCopyHeadlines::containerKind)
            break;
        std::vector<QByteArray> packed;
        for (const CSearchHeadline *h : chosen)
            packed.push_back(h->PackHeadline(h->charset));
        // Each headline is packed in its own charset, so a mixed selection needs no common one.
        m_copyHost->CopyInto(dialog.chosenFolder(), packed);
        break;
    }
    case headlinecmd::GoToLocation:
        // The first chosen one with a location, in its folder's list.
        for (const CSearchHeadline *h : chosen)
            if (!h->location.isEmpty()) {
                if (m_page->host())
                    m_page->host()->ShowHeadlineLocation(h->location, h->GetSummary(5));
                break;
            }
        break;
    case headlinecmd::AddAsFolder:
    case headlinecmd::AddAsSection: {
        if (chosen.empty())
            break;
        // Only a web link is ever added.
        const QString link = headlines::webLinkOf(*chosen.front());
        // The user is told, since otherwise the command would seem to do nothing. The link is
        // taken from the first chosen headline, the focused one if it is selected.
        if (link.isEmpty()) {
            pf::UserPrompt prompt;
            prompt.textId = IDS_SEARCH_NO_URL;
            prompt.text = pf::loadString(IDS_SEARCH_NO_URL);
            prompt.captionId = IDS_SEARCH_WARNING;
            prompt.caption = pf::loadString(IDS_SEARCH_WARNING);
            prompt.style = pf::ui::MB_ICONWARNING;
            m_page->prompts().messageBox(prompt);
            break;
        }
        if (ISearchHost *host = m_page->host()) {
            const QString title = chosen.front()->title();
            if (command == headlinecmd::AddAsFolder)
                host->AddLinkAsFolder(link, title, m_headlines);
            else
                host->AddLinkAsSection(link, title);
        }
        break;
    }
    default:
        // The selecting commands are taken as one unbroken range of ids, so a new one has to lie
        // between these two. Each row is set either way, which replaces the old selection instead
        // of adding to it.
        if (command >= headlinecmd::SelectAll && command <= headlinecmd::SelectUnimportant)
            for (int i = 0; i < m_headlines->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = m_headlines->topLevelItem(i);
                const int index = resultIndexOf(item);
                item->setSelected(index >= 0 && index < int(m_feed.items.size())
                    && headlines::selectedBy(command, *m_feed.items[std::size_t(index)]));
            }
        break;
    }
    m_page->UpdateStatusText();
}

void CWnd_SearchFrame::mailHeadlines(const std::vector<CSearchHeadline *> &chosen)
{
    // Descriptions go in until the user says otherwise, for the run.
    static int includeDescription = 1;
    std::vector<HeadlineMailItem> items;
    for (const CSearchHeadline *h : chosen) {
        QString title = h->GetSummary(5);
        DecodeHtmlEntities(title);
        const QString &guid = h->texts[CRSS_Item::Guid];
        const QString link
            = h->link().isEmpty() && guid.startsWith(QLatin1String("http://")) ? guid : h->link();
        // The feed is the last part of the headline's folder path.
        const QString feed = h->location.section(QLatin1Char('\\'), -1);
        items.push_back({ title, link, h->description(), feed, 1 });
    }
    if (items.empty())
        return;
    MailHeadlinesWithDialogs(this, items, &includeDescription,
        [](const QString &subject, const QString &text) { return SendMailAsync(subject, text, QString()); });
}

void CWnd_SearchFrame::showHeadlineMenu(const QPoint &global)
{
    if (!m_headlines || m_feed.items.empty())
        return;
    // itemAt expects a point within the viewport, hence the conversion from the screen.
    QTreeWidgetItem *item = m_headlines->itemAt(m_headlines->viewport()->mapFromGlobal(global));
    const bool onItem = item && resultIndexOf(item) >= 0;
    // A click on an unselected row makes it the whole selection; on a selected one, the selection
    // stays, so the menu can serve several rows.
    if (onItem && !item->isSelected()) {
        m_headlines->clearSelection();
        item->setSelected(true);
        m_headlines->setCurrentItem(item);
    }
    // On a row the menu works on it and the rest of the selection; on the
    // background on every row, the last first.
    std::vector<CSearchHeadline *> rows;
    if (onItem) {
        rows = chosenHeadlines();
    } else {
        for (int r = m_headlines->topLevelItemCount() - 1; r >= 0; --r)
            if (CSearchHeadline *h = headlineOf(m_headlines->topLevelItem(r)))
                rows.push_back(h);
    }
    const std::vector<const CSearchHeadline *> chosen(rows.begin(), rows.end());
    QMenu menu(this);
    QMenu *sub = nullptr;
    for (const headlines::MenuItem &entry : headlines::headlineMenu(chosen, onItem)) {
        // An entry of depth 0 with id 0 opens a submenu, and deeper entries go into it until the
        // next command of depth 0. The list must therefore give a submenu's title before its
        // entries, or sub would be null here.
        if (entry.depth == 0 && entry.id == 0) {
            sub = menu.addMenu(entry.text);
            continue;
        }
        QMenu *into = entry.depth ? sub : &menu;
        if (entry.depth == 0)
            sub = nullptr;
        QAction *action = into->addAction(entry.text);
        action->setData(entry.id);
        action->setEnabled(!entry.greyed);
        // Entries inside a submenu are passed over, so the default is the first command of the
        // menu itself.
        if (!menu.defaultAction() && into == &menu)
            menu.setDefaultAction(action);
    }
    if (QAction *chosenAction = menu.exec(global))
        runHeadlineCommand(chosenAction->data().toUInt(), onItem ? nullptr : &rows);
}
