/*
 * Puts a search page on screen: the tasks pane at the left, the result list over a status line at
 * the right. The page reaches the frame through the view, waiter and status hooks set in the
 * constructor, and the frame sends double clicks, selection changes and menu commands back to it.
 * Results arrive in ShowResults, which throws the old list away and builds a new one whose rows
 * remember their place in the result block. The hooks hold the frame's address, so the destructor
 * takes them back before it lets go of the page.
 */
#include "desktop/search/ui/SearchFrame.h"

#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/ui/DlgSearchProgress.h"
#include "desktop/search/ui/SearchTasksPane.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/StringTable.h"
#include "strings/Search.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shared by all frames and read when a search starts to wait, so setProgressTiming also reaches
// frames that already exist.
int s_tickMs = 100;
int s_hiddenTicks = 10;

constexpr int resultListId = 0xE900;
constexpr int indexRole = Qt::UserRole + 1;

// Rows sort by the page's comparison of their texts in the column.
class ResultItem : public QTreeWidgetItem
{
public:
    ResultItem(int kind, int index)
        : m_kind(kind)
    {
        // The index in the result block, not the row: sorting moves rows and deleted objects are
        // skipped. With results 0, 1 and 2 and object 1 gone, the two rows carry 0 and 2.
        setData(0, indexRole, index);
    }
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item outside a tree has no sort column to ask for and compares by its first text.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CSearchPage::CompareResults(m_kind, text(column), other.text(column)) < 0;
    }

private:
    int m_kind;
};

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

void CWnd_SearchFrame::setProgressTiming(int tickMs, int hiddenTicks)
{
    s_tickMs = tickMs;
    s_hiddenTicks = hiddenTicks;
}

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
    // This reference keeps the page alive for as long as the frame uses it; the destructor gives
    // it back.
    m_page->AddRef();
    m_page->setView(this);
    m_page->setWaiter([this](SearchRun &run) {
        CDlgSearchProgress dialog(run, window(), s_tickMs, s_hiddenTicks);
        dialog.wait();
    });
    m_page->SetStatusWindow([this](const QString &text) { m_status->setText(text); });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pane->setFixedWidth(250);
    layout->addWidget(m_pane);
    auto *right = new QVBoxLayout;
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    right->addWidget(m_client, 1);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setContentsMargins(4, 2, 4, 2);
    right->addWidget(m_status);
    layout->addLayout(right, 1);
}

CWnd_SearchFrame::~CWnd_SearchFrame()
{
    m_page->SetStatusWindow({});
    m_page->setView(nullptr);
    m_page->setWaiter({});
    // Comes last because it may drop the final reference to the page.
    m_page->Release();
}

void CWnd_SearchFrame::start(int kind, const QString &text)
{
    const SearchCriteria start = m_page->StartCriteria(kind);
    const CZRO_SearchManager *manager = m_page->manager();
    if (manager) {
        const auto &states = manager->GetPaneState();
        m_pane->setGroupStates(std::vector<bool>(states.begin(), states.end()));
    }
    // ShowCriteria sets the object or folder controls only when the kind matches, so the same
    // criteria are shown once as each kind to fill all three pages.
    if (manager && manager->options().keepSettings)
        for (int k = 1; k <= 3; ++k) {
            SearchCriteria c = start;
            c.kind = k;
            m_pane->ShowCriteria(c);
        }
    m_pane->showKind(start.kind);
    // An empty text leaves the search fields as they are.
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

int CWnd_SearchFrame::SelectedCount() const
{
    return m_list ? int(m_list->selectedItems().size()) : 0;
}

void CWnd_SearchFrame::clearResults()
{
    if (m_view) {
        m_clientLayout->removeWidget(m_view);
        delete m_view;
    }
    // Both pointers name the same widget, so they are cleared together.
    m_view = nullptr;
    m_list = nullptr;
}

void CWnd_SearchFrame::ShowResults(const SearchResultBlock &results, int maxRows)
{
    clearResults();
    fillObjectOrFolderList(results, maxRows);
}

int CWnd_SearchFrame::resultIndexOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, indexRole).toInt() : -1;
}

int CWnd_SearchFrame::currentResult() const
{
    if (!m_list)
        return -1;
    QTreeWidgetItem *item = m_list->currentItem();
    // Qt can have a current row that is not selected, for instance when a list gets the focus
    // before a row is chosen; that counts as no result.
    return item && item->isSelected() ? resultIndexOf(item) : -1;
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
    // Both layouts start 600 pixels wide: four columns of 150 or two of 300.
    for (int c = 0; c < headers.size(); ++c)
        list->setColumnWidth(c, objects ? 150 : 300);
    // The limit counts results looked at, not rows added: with maxRows 100 and 3 deleted objects
    // among the first 100, the list gets 97 rows.
    const int rows = std::min(maxRows, results.count());
    ISearchHost *host = m_page->host();
    for (int i = 0; i < rows; ++i) {
        const SearchResultInfo info = host ? host->DescribeResult(results, i) : SearchResultInfo();
        // An object deleted since the search is not listed.
        if (objects && !info.exists)
            continue;
        auto *item = new ResultItem(results.kind, i);
        // Missing cells leave their columns blank; cells beyond the headers are dropped.
        for (int c = 0; c < info.cells.size() && c < headers.size(); ++c)
            item->setText(c, info.cells[c]);
        list->addTopLevelItem(item);
    }
    if (list->topLevelItemCount() == 0) {
        auto *item = new QTreeWidgetItem(
            QStringList { pf::loadString(objects ? IDS_SEARCH_NO_OBJECTS_ROW : IDS_SEARCH_NO_FOLDERS_ROW) });
        // -1 marks the notice row as no result, so currentResult and a double click ignore it.
        item->setData(0, indexRole, -1);
        list->addTopLevelItem(item);
    } else {
        // Sorting goes on only after the rows are in, so adding them does not re-sort the list
        // each time.
        list->setSortingEnabled(true);
        list->sortByColumn(-1, Qt::AscendingOrder);
        list->header()->setSortIndicatorShown(true);
    }
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
        [this, list](const QPoint &at) { showResultMenu(list->viewport()->mapToGlobal(at)); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const int index = resultIndexOf(item);
        if (index >= 0)
            m_page->OnResultDoubleClick(index, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { m_page->UpdateStatusText(); });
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
    QTreeWidgetItem *item = m_list->itemAt(m_list->viewport()->mapFromGlobal(global));
    // A click below the last row finds no item and gives -1; the page still decides which menu, if
    // any, belongs there.
    const int index = resultIndexOf(item);
    const std::vector<unsigned> items = m_page->ResultMenu(index);
    if (items.empty())
        return;
    QMenu menu(this);
    for (unsigned id : items) {
        // An id of 0 stands for a separator.
        if (!id) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(commandText(id));
        action->setData(id);
        // The first command added becomes the menu's default.
        if (!menu.defaultAction())
            menu.setDefaultAction(action);
    }
    // Only the index is used after the menu closes, so the command does not depend on the list
    // item still being there.
    if (QAction *chosen = menu.exec(global))
        m_page->RunResultCommand(chosen->data().toUInt(), index);
}
