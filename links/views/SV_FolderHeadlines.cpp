// The headline pane of CSV_Folder: the headline list above the page of the
// selected headline, filled from the node's feed store under the node's
// lock (the download workers change the store under the same lock), the
// column settings kept in the registry, and the headline commands.
#include "links/views/SV_Folder.h"

#include "desktop/helpers/FeedTextDecoding.h"
#include "desktop/requests/DesktopRequests.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/ILinkFeedChoices.h"
#include "links/core/LinkDataObjects.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/feeds/HeadlinePage.h"
#include "links/feeds/HeadlineRows.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/HeadlineListCtrl.h"
#include "links/feeds/ui/SendHeadlines.h"
#include "links/feeds/ui/Wnd_HtmlView.h"
#include "links/views/DropTargetForwarder.h"
#include "links/views/HeadlineMailDialogs.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/Shell.h"
#include "platform/ui/menu/Menu.h"
#include "platform/web/WebView.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLayout>
#include <QMimeData>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Limits both directions of the column settings. Saving clips the header's count to it, and
// loading clips the stored count before a buffer is sized from it, so a stored count of 5000 is
// handled as 30.
constexpr int kMaxColumns = 30;
constexpr int kRemoveOldAgeOnly = 29522;

// Headline commands (the context and view menus).
namespace hcmd {
constexpr int properties = 210;
// HeadlineCommandText and HeadlineMenu spell these ids out as plain numbers, so a changed value
// has to be changed there too. The order counts as well: RunHeadlineCommand tells the important
// pair from the read pair by comparing with unmarkImportant.
constexpr int getNew = 249, markImportant = 250, unmarkImportant = 251, markRead = 252, markUnread = 253,
              markAllRead = 254, markAllUnread = 255, openLink = 256, remove = 257, addBookmark = 258,
              addSection = 259, copyLink = 261, selectAll = 263, selectImportant = 264, selectOld = 265,
              selectRead = 266, invert = 267, selectNew = 268, selectUnread = 269, selectUnimportant = 270,
              removeOld = 271, mail = 273, newItem = 274, modify = 275, copyTo = 276, moveTo = 277,
              exportContainer = 278;
} // namespace hcmd

// Only the low byte of the node's type takes part in the test, as in the container tests below, so
// any bits above it make no difference.
bool isFeed(pf::u16 type)
{
    return links::isFeedType(type & 0xFF);
}

// The position in this list is the column's index. The widths given to SetColumns in
// BuildHeadlinePane run in the same order, so the title at index 1 belongs to the width 300, and a
// new column needs an entry in both.
QStringList columnTitles()
{
    static const int ids[] = { IDS_COL_STATE, IDS_COL_HEADLINE, IDS_COL_RECEIVED, IDS_COL_PUBLISHED,
        IDS_COL_AUTHOR, IDS_COL_CATEGORY, IDS_COL_LINK, IDS_COL_COMMENT };
    QStringList titles;
    for (int id : ids)
        titles << LoadResString(id);
    return titles;
}

// The values are stored as they lie in memory, four bytes each, so eight columns give 32 bytes.
// The array copies them, so the list may go out of scope afterwards.
QByteArray intsToBytes(const QList<pf::i32> &values)
{
    return QByteArray(
        reinterpret_cast<const char *>(values.constData()), values.size() * qsizetype(sizeof(pf::i32)));
}

// `count` values read from a binary value; false when it is not there or
// shorter than asked.
bool readInts(const pf::RegistryKey &key, const QString &name, int count, QList<pf::i32> *out)
{
    QByteArray bytes;
    // A count of 0, which is what a missing "Column Count" leaves, fails here, so none of the
    // three lists is applied. A value longer than needed is accepted and only its first count * 4
    // bytes are used. On failure the caller's list stays as it was.
    if (count <= 0 || key.readBinary(name, &bytes) != 0 || bytes.size() < qsizetype(count) * 4)
        return false;
    out->resize(count);
    std::memcpy(out->data(), bytes.constData(), size_t(count) * 4);
    return true;
}

// Without a current module no box is shown and the answer is IDCANCEL, so a caller sees the same
// result as when the user backs out.
int promptBox(const pf::UserPrompt &prompt)
{
    LinkModule *m = LinkModule::current();
    return m ? m->prompts.messageBox(prompt) : pf::ui::IDCANCEL;
}

} // namespace

QString CSV_Folder::headlineColumnsKey()
{
    // Saving and loading both go through this key, so a portable run and an installed one each
    // keep their own column layout.
    return linkLibrary().g_bPortable
        ? QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\RSS View Window")
        : QStringLiteral("Software\\Corvana\\Velunor Link\\RSS View Window");
}

// ---- building and tearing down

void CSV_Folder::BuildHeadlinePane()
{
    // A second call only shows the pane that is already there; it neither refills the list nor
    // reloads the columns.
    if (m_split) {
        m_split->show();
        return;
    }
    if (!m_window)
        return;
    // The splitter belongs to the view window, the two frames to the splitter, and the list and
    // the page to their frames. Deleting m_split therefore deletes the whole pane, which is how
    // DestroyHeadlinePane works.
    m_split = new QSplitter(Qt::Vertical, m_window);
    m_split->setObjectName(QString::number(0xE900));
    m_split->setChildrenCollapsible(false);
    auto *listFrame = new QWidget(m_split);
    listFrame->setObjectName(QStringLiteral("LV_Frame"));
    auto *pageFrame = new QWidget(m_split);
    pageFrame->setObjectName(QStringLiteral("HTML_Frame"));
    for (QWidget *frame : { listFrame, pageFrame }) {
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_headlines = new CHeadlineListCtrl(linkSettings(), listFrame);
    listFrame->layout()->addWidget(m_headlines);
    m_headlines->SetColumns(columnTitles(), { 20, 300, 150, 200, 150, 150, 200, 200 });
    // This is the layout for a first run. LoadHeadlineColumns runs later in this method and may
    // show these columns again from the stored visibility.
    for (int column : { ColumnCategory, ColumnLink, ColumnComment })
        m_headlines->header()->setSectionHidden(column, true);
    m_headlines->SetComparator(CompareHeadlines);
    m_headlines->SetEventCallback([this](CHeadlineListCtrl *list, int event, qint64 value, qint64 extra) {
        return list == m_headlines ? OnHeadlineListEvent(event, value, extra) : 0;
    });
    // A container takes dropped headlines and shortcuts on its list; a
    // feed's list takes nothing.
    QWidget *dropWindow = m_headlines->viewport();
    void *target = nullptr;
    // CreateViewObject returns a counted reference through the void pointer, which is why it is
    // adopted below and not counted again. A container whose node hands out no drop target ends up
    // in the refusing branch, like a feed.
    if (links::isContainerType(m_folder->type() & 0xFF)
        && pf::succeeded(m_folder->CreateViewObject(dropWindow, pf::dnd::IID_IDropTarget, &target))
        && target) {
        const auto dropTarget
            = pf::ComPtr<pf::dnd::IDropTarget>::adopt(static_cast<pf::dnd::IDropTarget *>(target));
        pf::dnd::RegisterDragDrop(dropWindow, dropTarget.get());
    } else {
        auto *refusing = new CDropTargetForwarder;
        pf::ComPtr<pf::dnd::IDropTarget> hold(static_cast<pf::dnd::IDropTarget *>(refusing));
        refusing->Register(dropWindow, nullptr);
    }
    // The page exists before the rows are filled because filling selects row 0, and
    // ShowSelectedHeadline, which answers the list's selection event, returns without writing
    // anything while m_page is null.
    m_page = new CWnd_HtmlView(pageFrame);
    pageFrame->layout()->addWidget(m_page);
    m_page->SetEventCallback([this](CWnd_HtmlView *view, int event, const QString &address) {
        return view == m_page ? OnPageEvent(event, address) : 0;
    });
    SetStatusText(2);
    // The rows go in before the column settings are loaded, so the stored sort column is applied
    // to a filled list.
    FillHeadlines();
    LoadHeadlineColumns();
    if (QLayout *layout = m_window->layout())
        layout->addWidget(m_split);
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 1);
    m_split->show();
    // Half and half once the window has its size.
    QSplitter *split = m_split;
    // The splitter is the timer's context object, so the call is dropped if the pane is deleted
    // before the event loop gets to it. An odd height loses no pixel: 501 is split into 250 and
    // 251.
    QTimer::singleShot(0, split, [split] {
        const int h = split->height();
        split->setSizes({ h / 2, h - h / 2 });
    });
}

// The drop target is revoked while the viewport still exists; only then does deleting the splitter
// take the list and the page with it. The pointers are cleared because the other methods use a
// null pointer to recognise that there is no pane. A second call finds only null pointers and does
// nothing.
void CSV_Folder::DestroyHeadlinePane()
{
    if (m_headlines)
        pf::dnd::RevokeDragDrop(m_headlines->viewport());
    delete m_split;
    m_split = nullptr;
    m_headlines = nullptr;
    m_page = nullptr;
}

// ---- filling

CRSS_Feed *CSV_Folder::headlineStore(bool create)
{
    // The callers in this file hold the node's lock before they ask and keep it while they use the
    // store, because a download worker may change it. With create false the answer can be null,
    // and each caller tests for that.
    return m_folder->GetFeed(m_window, create);
}

QString CSV_Folder::fallbackDate(const CRSS_Feed *store) const
{
    // Only a feed's headlines take the channel's date; containers have none.
    return store && isFeed(m_folder->type()) ? store->m_channel.texts[CRSS_Channel::PubDate] : QString();
}

// There are three outcomes. A missing or unloaded store gives one message row, a loaded but empty
// one gives three message rows for a feed and a blank list for a container, and otherwise there is
// one row per headline in the store's order. The rows keep plain pointers to headlines the store
// owns, so a row must not be used for its headline once the store has dropped it.
void CSV_Folder::FillHeadlines()
{
    if (!m_headlines)
        return;
    m_headlines->DeleteAllRows();
    QMutexLocker lock(&m_folder->m_cs);
    CRSS_Feed *store = headlineStore(true);
    if (!store || !store->m_loaded) {
        m_headlines->InsertMessageRow(kMessageRowImage, LoadResString(IDS_RSS_INVALID_LINK));
        return;
    }
    if (store->m_items.empty()) {
        if (isFeed(m_folder->type())) {
            m_headlines->InsertMessageRow(kMessageRowImage, LoadResString(IDS_RSS_EMPTY_1));
            m_headlines->InsertMessageRow(-1, LoadResString(IDS_RSS_EMPTY_2));
            m_headlines->InsertMessageRow(-1, LoadResString(IDS_RSS_EMPTY_3));
        }
        return;
    }
    const QString fallback = fallbackDate(store);
    std::vector<CRSS_Item *> items;
    std::vector<int> images;
    std::vector<std::array<QString, HeadlineColumnCount>> texts;
    HeadlineDateCache dates;
    items.reserve(store->m_items.size());
    images.reserve(store->m_items.size());
    texts.reserve(store->m_items.size());
    // The three vectors are parallel: entry i of each describes the same headline. An empty slot
    // of the store is therefore skipped before anything is pushed, or the texts and images would
    // shift against the items.
    for (const auto &item : store->m_items) {
        if (!item)
            continue;
        QString row[HeadlineColumnCount];
        MakeHeadlineRowTexts(*item, fallback, row, &dates);
        texts.emplace_back();
        std::move(std::begin(row), std::end(row), texts.back().begin());
        items.push_back(item.get());
        images.push_back(HeadlineStateRank(item->flags));
    }
    m_headlines->SetRows(std::move(items), std::move(images), std::move(texts));
    m_headlines->SetRowSelected(0, true);
    m_headlines->SetFocusRow(0);
}

void CSV_Folder::RefillHeadlines()
{
    if (!m_headlines)
        return;
    // Filling first deletes all rows, so painting is held back until the new ones are in;
    // otherwise the empty list could be seen in between.
    m_headlines->setUpdatesEnabled(false);
    FillHeadlines();
    m_headlines->setUpdatesEnabled(true);
}

QWidget *CSV_Folder::HeadlineWindow() const
{
    return m_headlines;
}

QWidget *CSV_Folder::HeadlineDropWindow() const
{
    return m_headlines ? m_headlines->viewport() : nullptr;
}

void CSV_Folder::DragSelectedHeadlines()
{
    pf::ComPtr<pf::dnd::IDataObject> data;
    {
        // The lock covers only the collecting of the headlines and the making of the data object.
        // It is released before DoDragDrop, which runs until the user drops or cancels and would
        // otherwise keep the download workers waiting that long.
        QMutexLocker lock(&m_folder->m_cs);
        const std::vector<CRSS_Item *> selected = GetSelectedHeadlines();
        if (selected.empty())
            return;
        data = pf::ComPtr<pf::dnd::IDataObject>(static_cast<pf::dnd::IDataObject *>(
            new CI_HeadlinesDataObject(m_folder.get(), { selected.begin(), selected.end() })));
    }
    auto *source = new CI_DropSource;
    pf::ComPtr<pf::dnd::IDropSource> hold(static_cast<pf::dnd::IDropSource *>(source));
    // This extra reference keeps the node alive through the drag's own event loop, so the drag
    // mark can be taken off again afterwards without reading a member of the view.
    const pf::ComPtr<CSF_Node> folder(m_folder);
    // The feed's own views take no drop of its headlines.
    folder->SetHeadlineDrag(true);
    pf::u32 effect = 0;
    pf::dnd::DoDragDrop(
        data.get(), source, pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE, &effect, m_headlines);
    folder->SetHeadlineDrag(false);
}

void CSV_Folder::CopyOrMoveHeadlines(const std::vector<CRSS_Item *> &headlines, bool move)
{
    if (headlines.empty())
        return;
    // The headlines travel as copies taken now: a download may change the
    // store while the user chooses.
    pf::ComPtr<pf::dnd::IDataObject> data;
    {
        QMutexLocker lock(&m_folder->m_cs);
        data = pf::ComPtr<pf::dnd::IDataObject>(static_cast<pf::dnd::IDataObject *>(
            new CI_HeadlinesDataObject(m_folder.get(), { headlines.begin(), headlines.end() })));
    }
    pf::shell::IdList target;
    // The chooser runs with the lock released. Cancelling it, or coming back without a target,
    // ends the command with nothing changed.
    if (!LinkFeedChoices().chooseHeadlineTarget(m_window, m_folder.get(), move, &target) || target.isNull())
        return;
    auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    void *raw = nullptr;
    if (!desktop || pf::failed(desktop->BindToObject(target.data(), pf::shell::IID_IShellFolder, &raw))
        || !raw)
        return;
    auto folder = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(raw));
    // The chosen target was bound through the desktop folder and may be any shell folder. Only one
    // that is a node of this library can take headlines; for others the command ends quietly.
    auto *node = dynamic_cast<CSF_Node *>(folder.get());
    if (!node)
        return;
    // The choice is handed over in the form of a drop, with the effect telling a move from a copy.
    // This method removes nothing from the source itself. The node stays alive for the call
    // through the reference held in folder.
    LinkDrop drop;
    drop.owner = m_headlines;
    drop.effect = move ? pf::dnd::DROPEFFECT_MOVE : pf::dnd::DROPEFFECT_COPY;
    drop.format = linkLibrary().formats.headlines;
    drop.data = data.get();
    node->DropHeadlines(drop);
}

void CSV_Folder::RedrawHeadlines()
{
    if (m_headlines)
        m_headlines->Redraw();
}

bool CSV_Folder::HeadlineSelectionState(int *selected, int *important, int *read)
{
    // The counts are given only while the pane is on screen in web mode; otherwise the three
    // outputs are left untouched and the caller must go by the false result. A headline can count
    // twice: of three selected, one important and read and another only read, the result is 3, 1
    // and 2.
    if (!m_headlines || !m_webMode || !m_split || !m_split->isVisible())
        return false;
    *selected = *important = *read = 0;
    for (const CRSS_Item *item : GetSelectedHeadlines()) {
        ++*selected;
        *important += (item->flags & kHeadlineImportant) != 0;
        *read += (item->flags & kHeadlineRead) != 0;
    }
    return true;
}

void CSV_Folder::OnHeadlinesChanged()
{
    OnActivate(m_activation);
    SetStatusText(2);
}

int CSV_Folder::InsertHeadlineRow(
    CRSS_Item *item, const QString &fallback, bool top, HeadlineDateCache *dates)
{
    if (!m_headlines || !item)
        return -1;
    QString texts[HeadlineColumnCount];
    MakeHeadlineRowTexts(*item, fallback, texts, dates);
    return m_headlines->InsertRow(top ? 0 : -1, item, HeadlineStateRank(item->flags), texts);
}

void CSV_Folder::UpdateHeadlineRow(
    int row, CRSS_Item *item, const QString &fallback, HeadlineDateCache *dates)
{
    if (!m_headlines || !item)
        return;
    QString texts[HeadlineColumnCount];
    MakeHeadlineRowTexts(*item, fallback, texts, dates);
    m_headlines->UpdateRow(row, HeadlineStateRank(item->flags), texts);
}

void CSV_Folder::UpdateHeadlines()
{
    if (!m_headlines)
        return;
    QMutexLocker lock(&m_folder->m_cs);
    CRSS_Feed *store = headlineStore(false);
    // Without a store there is nothing to compare with. FillHeadlines takes the lock itself and
    // asks for the store with create set, so it either fills the list or puts up the message row.
    if (!store) {
        lock.unlock();
        FillHeadlines();
        return;
    }
    const QString fallback = fallbackDate(store);
    // The store indexed once: a row's headline is found without a walk.
    QSet<const CRSS_Item *> inStore;
    inStore.reserve(qsizetype(store->m_items.size()));
    for (const auto &item : store->m_items)
        if (item)
            inStore.insert(item.get());
    QSet<const CRSS_Item *> shown;
    HeadlineDateCache dates;
    // The index of the selected row is carried along instead of its headline. With rows A, B, C
    // and C selected it starts at 2; deleting A makes it 1, and a new headline put on top makes it
    // 2 again, which is still C.
    int selected = m_headlines->firstSelectedRow();
    // The walk runs from the bottom up so that deleting a row does not shift the rows still to be
    // visited.
    for (int row = m_headlines->rowCount() - 1; row >= 0; --row) {
        // The pointer of a row may belong to a headline the store has already freed. It is only
        // compared with the addresses in the set, and its contents are read only after it was
        // found there. Message rows have no headline and are deleted here too.
        CRSS_Item *item = m_headlines->itemAt(row);
        if (item && inStore.contains(item)) {
            shown.insert(item);
            UpdateHeadlineRow(row, item, fallback, &dates);
        } else {
            m_headlines->DeleteRow(row);
            if (selected > row)
                --selected;
        }
    }
    for (const auto &item : store->m_items) {
        if (!item || shown.contains(item.get()))
            continue;
        // Each new headline goes in at row 0, so of two new ones the later in the store ends up
        // above the earlier.
        InsertHeadlineRow(item.get(), fallback, true, &dates);
        if (selected >= 0)
            ++selected;
    }
    if (selected >= 0) {
        // If the selected row itself was deleted, the index now names the row that moved into its
        // place. The limit covers the case where it was the last row: index 4 in a list cut to
        // four rows becomes 3.
        selected = qMin(selected, m_headlines->rowCount() - 1);
        // The selection is touched only when its first row is no longer the right one. Clearing it
        // every time would reduce a multiple selection to one row on each update.
        if (selected != m_headlines->firstSelectedRow()) {
            m_headlines->selectionModel()->clearSelection();
            m_headlines->SetRowSelected(selected, true);
        }
        m_headlines->SetFocusRow(selected);
    }
}

// Each row is set to match or not, so the previous selection is replaced, and a title that occurs
// twice selects both rows with the focus on the later one. When nothing matches, the list is left
// with no row selected. Containers are turned away before any row is touched.
int CSV_Folder::SelectHeadline(const QString &title)
{
    if (!m_headlines || !isFeed(m_folder->type()))
        return 0;
    int matched = 0;
    for (int row = 0; row < m_headlines->rowCount(); ++row) {
        const CRSS_Item *item = m_headlines->itemAt(row);
        const bool match = item && item->GetSummary(5) == title;
        m_headlines->SetRowSelected(row, match);
        if (match) {
            m_headlines->SetFocusRow(row);
            ++matched;
        }
    }
    return matched ? 1 : 0;
}

// ---- the column settings

void CSV_Folder::SaveHeadlineColumns()
{
    if (!m_headlines)
        return;
    pf::RegistryKey key;
    if (pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, headlineColumnsKey(), &key) != 0)
        return;
    QHeaderView *header = m_headlines->header();
    const int count = qMin(header->count(), kMaxColumns);
    key.setDword(QStringLiteral("Sort Column"), pf::u32(m_headlines->sortColumn()));
    key.setDword(QStringLiteral("Sort Ascending"), m_headlines->sortAscending() ? 1 : 0);
    key.setDword(QStringLiteral("Column Count"), pf::u32(count));
    // The lists are indexed differently. Widths and visibility go by the column's own index, while
    // order goes by position on screen: with the fourth of four columns dragged to the front,
    // order holds 3, 0, 1, 2.
    QList<pf::i32> widths, order, visible;
    for (int i = 0; i < count; ++i) {
        // A hidden section reports a size of 0. The loader skips such widths, so a hidden column
        // comes back with the width it got when the pane was built.
        widths << header->sectionSize(i);
        order << header->logicalIndex(i);
        visible << (header->isSectionHidden(i) ? 0 : 1);
    }
    key.setBinary(QStringLiteral("Column Data"), intsToBytes(widths));
    key.setBinary(QStringLiteral("Column Order"), intsToBytes(order));
    key.setBinary(QStringLiteral("Column Visibility"), intsToBytes(visible));
}

void CSV_Folder::LoadHeadlineColumns()
{
    if (!m_headlines)
        return;
    pf::RegistryKey key;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, headlineColumnsKey(), pf::RegistryAccess::Read, &key)
        != 0)
        return;
    QHeaderView *header = m_headlines->header();
    const int columns = header->count();
    pf::u32 sortColumn = 0, ascending = 1;
    // Both values must be there and the column must exist now. The signed comparison catches a
    // stored -1, which reads back as 4294967295 and would otherwise have to be told from a real
    // index.
    if (key.readDword(QStringLiteral("Sort Column"), &sortColumn) == 0
        && key.readDword(QStringLiteral("Sort Ascending"), &ascending) == 0 && pf::i32(sortColumn) >= 0
        && pf::i32(sortColumn) < columns)
        m_headlines->SortByColumn(int(sortColumn), ascending != 0);
    pf::u32 stored = 0;
    key.readDword(QStringLiteral("Column Count"), &stored);
    // The limit is applied while the value is still unsigned, so 4294967295 becomes 30 and not -1.
    // A missing value leaves stored at 0, and readInts then refuses all three lists.
    const int count = int(qMin<pf::u32>(stored, kMaxColumns));
    QList<pf::i32> values;
    // Widths are taken only when the stored count equals the present one. Values outside 1 to 9999
    // are ignored one by one, and the other columns still get theirs.
    if (count == columns && readInts(key, QStringLiteral("Column Data"), count, &values)) {
        // Column 0 (the state image) keeps its width.
        for (int i = 1; i < count; ++i)
            if (values.at(i) > 0 && values.at(i) < 10000)
                header->resizeSection(i, values.at(i));
    }
    const int applied = qMin(count, columns);
    // Visibility, unlike width and order, is applied even when the counts differ, as far as both
    // reach. With six stored and eight present, columns 2 to 5 follow the stored values and the
    // last two keep their defaults.
    if (readInts(key, QStringLiteral("Column Visibility"), count, &values)) {
        // Columns 0 and 1 cannot be hidden.
        for (int i = 2; i < applied; ++i)
            header->setSectionHidden(i, values.at(i) == 0);
    }
    if (count == columns && readInts(key, QStringLiteral("Column Order"), count, &values)) {
        // Sorted, a usable order must read 0, 1, 2 and so on. The list 2, 0, 1 passes, while 0, 1,
        // 1 fails; a repeated or unknown index would leave the moves below without a proper column
        // to work on.
        QList<pf::i32> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        bool permutation = true;
        for (int i = 0; i < count; ++i)
            permutation = permutation && sorted.at(i) == i;
        if (permutation) {
            // The source position is looked up anew at each step because the moves before it have
            // shifted the sections. Positions to the left of visual are already final: for the
            // order 2, 0, 1 the first step brings column 2 to the front and the rest then stand
            // right.
            for (int visual = 0; visual < count; ++visual)
                header->moveSection(header->visualIndex(values.at(visual)), visual);
        }
    }
}

// ---- events of the list and the page

int CSV_Folder::OnHeadlineListEvent(int event, qint64 value, qint64 extra)
{
    switch (event) {
    case 1:
        ShowSelectedHeadline(int(value));
        OnActivate(m_activation);
        SetStatusText(2);
        return 1;
    case 3: {
        // The screen point comes packed, x in the low 16 bits and y in the next 16. Both are read
        // as signed, since a screen to the left of or above the main one has negative coordinates:
        // 0xFFF6 is -10, not 65526.
        const QPoint at(int(qint16(extra & 0xFFFF)), int(qint16((extra >> 16) & 0xFFFF)));
        // The event's value is the headline's pointer carried as an integer. Zero means the click
        // hit no headline, and the background menu is built.
        HeadlineContextMenu(reinterpret_cast<CRSS_Item *>(quintptr(value)), at, 0);
        return 1;
    }
    case 4:
        RunHeadlineCommand(hcmd::selectAll);
        return 1;
    case -3:
        RunHeadlineCommand(hcmd::openLink);
        return 1;
    case -108:
    case -307:
    case -311:
        Q_UNUSED(extra);
        SaveHeadlineColumns();
        return 1;
    case -109:
        DragSelectedHeadlines();
        return 1;
    default:
        return 1;
    }
}

HeadlinePageLink CSV_Folder::headlineLink() const
{
    HeadlinePageLink link;
    // A "%" link is a local path only in a container the user filled.
    if (links::isContainerType(m_folder->type() & 0xFF)) {
        // A text that cannot be expanded yields an empty link, and the open command leaves empty
        // links out.
        link.expandLink = [](const QString &text) {
            QString out;
            return ExpandPathPlaceholders(text, &out, 2083) ? out : QString();
        };
    }
    return link;
}

void CSV_Folder::writeHeadlinePage(CRSS_Feed *store, CRSS_Item *item)
{
    if (!m_page || !store || !item)
        return;
    m_page->WritePage(FillHeadlinePage(*store, *item, headlineLink()));
}

// The call is tied to the page, so it is dropped if the pane is destroyed first. The link is
// copied into it because the caller's string may be gone by the time it runs.
void CSV_Folder::openLater(const QString &link)
{
    // The engine is asking about its own navigation: the new page is made
    // once it is done.
    if (m_page)
        QTimer::singleShot(0, m_page, [this, link] { OpenInHostBrowser(link); });
}

bool CSV_Folder::mayOpenHeadlineLink(const QUrl &target) const
{
    // A downloaded feed's page names web addresses only: nothing local opens
    // from it. A container's headlines are the user's own.
    static const QStringList webSchemes { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("ftp") };
    // An invalid address is refused for containers as well. A "file" address passes in a container
    // and is refused in a feed; the scheme is lowered first so that its spelling does not decide.
    return target.isValid()
        && (links::isContainerType(m_folder->type() & 0xFF)
            || webSchemes.contains(target.scheme().toLower()));
}

int CSV_Folder::OpenInHostBrowser(const QString &link)
{
    IHostBrowser *host = IsHostAttached() ? HostBrowser() : nullptr;
    if (!host || link.isEmpty())
        return 0;
    // The text is turned into an address once, and that same address is both tested and navigated
    // to. A bare host name becomes an http address here, so it passes the test for a feed's links.
    const QUrl target = QUrl::fromUserInput(link);
    if (!mayOpenHeadlineLink(target))
        return 0;
    // The desktop's new page, as its first panel opens one for a page's
    // own new window (256: asked by the user).
    pf::IUnknown *page = nullptr;
    pf::u32 flags = 256;
    // The call takes its arguments as plain 64-bit numbers, so the addresses of the two variables
    // are passed and the host writes the new page's pointer into the first. Both variables must
    // outlive the call.
    const pf::HResult asked = host->ForwardToFirstPanel(
        pf::i64(reinterpret_cast<quintptr>(&page)), pf::i64(reinterpret_cast<quintptr>(&flags)));
    // The returned page is adopted before the result is tested, so its reference is released on
    // the failing paths too.
    auto held = pf::ComPtr<pf::IUnknown>::adopt(page);
    void *raw = nullptr;
    if (asked != pf::S_OK || !page || pf::failed(page->QueryInterface(IID_IWebView, &raw)) || !raw)
        return 0;
    auto view = pf::ComPtr<IWebView>::adopt(static_cast<IWebView *>(raw));
    pf::web::WebView *browser = nullptr;
    if (pf::failed(view->GetBrowser(&browser)) || !browser)
        return 0;
    browser->navigate(target);
    return 1;
}

// The row is used only to reject a negative one; the page shows the first selected row, whichever
// row the event named. Callers may therefore pass 0 to have the page written again.
void CSV_Folder::ShowSelectedHeadline(int row)
{
    if (!m_headlines || !m_page || row < 0)
        return;
    // The page goes in as text: no blank document is needed first.
    QMutexLocker lock(&m_folder->m_cs);
    // A container's store may be created on demand here, while a feed without a store shows
    // nothing.
    CRSS_Feed *store = headlineStore(links::isContainerType(m_folder->type() & 0xFF));
    const int selected = m_headlines->firstSelectedRow();
    CRSS_Item *item = m_headlines->itemAt(selected);
    if (!store || !item)
        return;
    writeHeadlinePage(store, item);
    // Showing a headline marks it as read. The test keeps a headline that was already read from
    // flagging the store as modified each time it is shown again, and only the one row is updated.
    if (!(item->flags & kHeadlineRead)) {
        item->flags |= kHeadlineRead;
        store->m_modified = true;
        m_folder->SetUnreadCount(-1);
        UpdateHeadlineRow(selected, item, fallbackDate(store));
    }
}

int CSV_Folder::OnPageEvent(int event, const QString &address)
{
    // An answer of 1 keeps the page view from following the address, and 0 lets it go ahead. An
    // address that mayOpenHeadlineLink refuses is stopped here before the host is even considered.
    switch (event) {
    case CWnd_HtmlView::EventBeforeNavigate:
        // A followed link opens in a page of the desktop; without one the
        // page view follows it itself, but never to a local file of a feed.
        if (!mayOpenHeadlineLink(QUrl::fromUserInput(address)))
            return 1;
        if (!IsHostAttached() || !HostBrowser())
            return 0;
        openLater(address);
        return 1;
    case CWnd_HtmlView::EventNewWindow:
        // The page view never opens windows of its own.
        openLater(address);
        return 1;
    case CWnd_HtmlView::EventDocumentComplete:
        // The blank document is the base a headline is written into. With no row selected it stays
        // blank, as after the last headline is deleted. The row is read again when the timer
        // fires, because the selection may have moved by then.
        if (address.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0 && m_headlines
            && m_headlines->firstSelectedRow() >= 0) {
            // Written once the engine has finished with the blank document.
            QTimer::singleShot(0, m_page, [this] { ShowSelectedHeadline(m_headlines->firstSelectedRow()); });
        }
        return 1;
    default:
        return 0;
    }
}

// ---- the headline context menus

QString HeadlineCommandText(int id)
{
    // Command 256 is missing here because its text depends on the node: HeadlineMenu supplies one
    // wording for containers and another for feeds. An unknown id gives a null pointer, which
    // becomes an empty string.
    static const QHash<int, const char *> texts { { 210, "RSS P&roperties" }, { 249, "&Get New Headlines" },
        { 250, "Mark as &Important" }, { 251, "Unmark as &Important" }, { 252, "Mark as &Read" },
        { 253, "Mark as &Unread" }, { 254, "Mark &All as Read" }, { 255, "Mark A&ll as Unread" },
        { 257, "&Delete" }, { 258, "Add Headline Link as Bookmark" }, { 259, "Add Headline Link as Section" },
        { 261, "Copy Headline Link To Clip&board" }, { 263, "&All\tCtrl+A" }, { 264, "All &Important" },
        { 265, "All &Old" }, { 266, "All &Read" }, { 267, "I&nvert selection" }, { 268, "All &New" },
        { 269, "All &Unread" }, { 270, "All UnI&mportant" }, { 271, "Remove Old &Headlines..." },
        { 273, "&Send Link(s) by mail" }, { 274, "New &Feed Item" }, { 275, "Modif&y" },
        { 276, "&Copy To..." }, { 277, "&Move To..." }, { 278, "&Export RSS Container" } };
    return QString::fromUtf8(texts.value(id));
}

std::unique_ptr<pf::ui::Menu> CSV_Folder::HeadlineMenu(bool onItem) const
{
    const bool container = links::isContainerType(m_folder->type() & 0xFF);
    // 0 a separator, -1 the "Selec&t" pop-up, -2 the "Add" pop-up.
    static const QList<int> feedItem { 250, 251, 252, 253, 0, 254, 255, 0, -1, 0, 273, 256, 0, 276, 277, 261,
        257, -2, 0, 249, 271, 0, 210 };
    static const QList<int> containerItem { 275, 274, 0, 250, 251, 252, 253, 0, 254, 255, 0, -1, 0, 273, 256,
        0, 276, 277, 261, 257, -2, 0, 278, 0, 210 };
    static const QList<int> feedBackground { 254, 255, 0, -1, 0, 273, 0, 249, 271, 0, 210 };
    static const QList<int> containerBackground { 274, 0, 254, 255, 0, 273, 0, -1, 0, 278, 0, 210 };
    const QList<int> &order = onItem ? (container ? containerItem : feedItem)
                                     : (container ? containerBackground : feedBackground);
    // A container's pop-up leaves out 268 and 265, the choices of new and old headlines; the rest
    // is the same in both lists.
    const QList<int> select = container ? QList<int> { 263, 266, 269, 264, 270, 267 }
                                        : QList<int> { 263, 268, 265, 266, 269, 264, 270, 267 };
    const auto text = [](int id) { return HeadlineCommandText(id); };
    auto menu = std::make_unique<pf::ui::Menu>();
    for (int id : order) {
        if (id == 0) {
            menu->appendSeparator();
        } else if (id == -1) {
            auto sub = std::make_unique<pf::ui::Menu>();
            for (int s : select)
                sub->append(pf::ui::mf::STRING, pf::u32(s), text(s));
            menu->append(pf::ui::mf::POPUP, 0, QStringLiteral("Selec&t"), std::move(sub));
        } else if (id == -2) {
            auto sub = std::make_unique<pf::ui::Menu>();
            sub->append(pf::ui::mf::STRING, 258, text(258));
            sub->append(pf::ui::mf::STRING, 259, text(259));
            menu->append(pf::ui::mf::POPUP, 0, QStringLiteral("Add"), std::move(sub));
        } else if (id == 256) {
            menu->append(pf::ui::mf::STRING, 256,
                container ? QStringLiteral("&Open as new Page Tab") : QStringLiteral("&Open Headline Link"));
        } else {
            menu->append(pf::ui::mf::STRING, pf::u32(id), text(id));
        }
    }
    return menu;
}

int CSV_Folder::HeadlineContextMenu(CRSS_Item *hit, const QPoint &at, int fixedCommand)
{
    if (!m_headlines)
        return 0;
    // A click on the column header is left to others. The test is skipped for a fixed command,
    // which shows no menu and so does not depend on the point.
    if (!fixedCommand && m_headlines->header()->rect().contains(m_headlines->header()->mapFromGlobal(at)))
        return 0;
    std::unique_ptr<pf::ui::Menu> menu = HeadlineMenu(hit != nullptr);
    QMutexLocker lock(&m_folder->m_cs);
    CRSS_Feed *store = headlineStore(false);
    if (!store || store->m_items.empty()) {
        // The lambda receives itself as an argument because a lambda has no name to call itself
        // by. It descends into the pop-ups and grays their entries, not the pop-ups themselves.
        const auto grayAll = [](pf::ui::Menu &m, const auto &self) -> void {
            for (int i = 0; i < m.count(); ++i) {
                pf::ui::Menu::Item *item = m.itemAt(i);
                if (item->subMenu)
                    self(*item->subMenu, self);
                else if (!item->isSeparator())
                    item->flags |= pf::ui::mf::GRAYED;
            }
        };
        grayAll(*menu, grayAll);
        // These three work without any headline: getting new ones, adding one and the properties.
        // They are enabled again after the sweep.
        for (pf::u32 id : { 249u, 274u, 210u })
            menu->setFlags(id, pf::ui::mf::GRAYED, 0);
    }
    std::vector<CRSS_Item *> headlines;
    // The headline under the pointer comes first and is then left out of the selection, so it is
    // not counted twice: a hit on C with B and C selected gives C, B.
    if (hit)
        headlines.push_back(hit);
    for (CRSS_Item *item : GetSelectedHeadlines())
        if (item != hit)
            headlines.push_back(item);
    // The marking entries that would change nothing go.
    int important = 0, read = 0;
    for (const CRSS_Item *item : headlines) {
        important += (item->flags & kHeadlineImportant) != 0;
        read += (item->flags & kHeadlineRead) != 0;
    }
    const int n = int(headlines.size());
    // With three headlines of which one is read, both marking entries for reading stay; with all
    // three read, "Mark as Read" goes. With none at all, each count equals n and also 0, so the
    // whole step is skipped to keep the entries.
    if (n > 0) {
        if (important == n)
            menu->deleteCommand(250);
        if (important == 0)
            menu->deleteCommand(251);
        if (read == n)
            menu->deleteCommand(252);
        if (read == 0)
            menu->deleteCommand(253);
    }
    // These entries work on a single link, so they are grayed when several headlines are meant.
    if (n > 1) {
        for (pf::u32 id : { 261u, 258u, 259u })
            menu->setFlags(id, pf::ui::mf::GRAYED, pf::ui::mf::GRAYED);
    }
    int command = fixedCommand;
    if (!command) {
        // The menu waits for the user, so the lock is given up meanwhile to let the download
        // workers go on.
        lock.unlock();
        command = int(pf::ui::trackPopupMenu(*menu,
            pf::ui::tpm::RETURNCMD | pf::ui::tpm::NONOTIFY | pf::ui::tpm::RIGHTBUTTON, at.x(), at.y(),
            m_headlines));
        lock.relock();
    }
    if (!command)
        return 0;
    if (!hit) {
        // On the background a command takes every headline of the list.
        headlines.clear();
        for (int row = 0; row < m_headlines->rowCount(); ++row)
            if (CRSS_Item *item = m_headlines->itemAt(row))
                headlines.push_back(item);
    }
    // RunHeadlineCommand takes the lock itself and releases it before some of its dialogs and
    // downloads. A lock still held here would stay in force through those.
    lock.unlock();
    return RunHeadlineCommand(command, &headlines);
}

// ---- the headline commands

std::vector<CRSS_Item *> CSV_Folder::GetSelectedHeadlines() const
{
    std::vector<CRSS_Item *> out;
    if (!m_headlines)
        return out;
    // The first selected row is put at the front because the commands for a single link use the
    // front entry, and because it is the headline the page shows.
    const int first = m_headlines->firstSelectedRow();
    if (CRSS_Item *item = m_headlines->itemAt(first))
        out.push_back(item);
    for (int row : m_headlines->selectedRowList())
        if (row != first)
            if (CRSS_Item *item = m_headlines->itemAt(row))
                out.push_back(item);
    return out;
}

void CSV_Folder::SelectHeadlinesByState(int command)
{
    if (!m_headlines)
        return;
    // Each row is switched on or off, so the choice replaces the earlier selection. Important and
    // read are tested as bits of their own, while new and old are compared as values under the
    // state mask.
    for (int row = 0; row < m_headlines->rowCount(); ++row) {
        const CRSS_Item *item = m_headlines->itemAt(row);
        const pf::u32 f = item ? item->flags : 0;
        bool on = false;
        switch (command) {
        case hcmd::selectAll:
            on = item != nullptr;
            break;
        case hcmd::selectImportant:
            on = f & kHeadlineImportant;
            break;
        case hcmd::selectOld:
            on = (f & kHeadlineStateMask) == kHeadlineOld;
            break;
        case hcmd::selectRead:
            on = f & kHeadlineRead;
            break;
        case hcmd::selectNew:
            on = (f & kHeadlineStateMask) == kHeadlineNew;
            break;
        case hcmd::selectUnread:
            on = item && !(f & kHeadlineRead);
            break;
        case hcmd::selectUnimportant:
            on = item && !(f & kHeadlineImportant);
            break;
        default:
            break;
        }
        m_headlines->SetRowSelected(row, on);
    }
}

void CSV_Folder::InvertHeadlineSelection()
{
    if (!m_headlines)
        return;
    // Message rows have no headline and are left as they are.
    for (int row = 0; row < m_headlines->rowCount(); ++row)
        if (m_headlines->itemAt(row))
            m_headlines->SetRowSelected(row, !m_headlines->isRowSelected(row));
}

// The caller holds the node's lock and passes a store that is not null. All rows are rewritten,
// since the callers may have changed any number of headlines, with one date cache shared by them.
void CSV_Folder::markHeadlinesChanged(CRSS_Feed *store)
{
    store->m_modified = true;
    m_folder->SetUnreadCount(-1);
    if (m_headlines) {
        const QString fallback = fallbackDate(store);
        HeadlineDateCache dates;
        for (int row = 0; row < m_headlines->rowCount(); ++row)
            if (CRSS_Item *item = m_headlines->itemAt(row))
                UpdateHeadlineRow(row, item, fallback, &dates);
    }
    OnActivate(m_activation);
    SetStatusText(2);
}

void CSV_Folder::showNoLink()
{
    pf::UserPrompt prompt;
    prompt.captionId = IDS_NO_LINK;
    prompt.caption = LoadResString(IDS_NO_LINK);
    prompt.textId = IDS_NO_LINK_TEXT;
    prompt.text = LoadResString(IDS_NO_LINK_TEXT);
    prompt.style = pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION;
    prompt.owner = m_window;
    promptBox(prompt);
}

pf::ipc::RequestResult CSV_Folder::SendLinkAsSection(const QString &link, const QString &title)
{
    // The desktop's request receiver adds the link as a section.
    std::unique_ptr<pf::ipc::InstanceManager> desktop = pf::ipc::makeDesktopInstanceManager();
    return pf::ipc::postAddUrlToDesktop(*desktop, { link, title, QString() });
}

void CSV_Folder::CopyHeadlineLink(const QString &link, const QString &title)
{
    QApplication::clipboard()->setMimeData(pf::dnd::makeLinkMimeData(link, title));
}

int CSV_Folder::RunHeadlineCommand(int command, std::vector<CRSS_Item *> *given)
{
    // A given list is taken as it is, even when empty; only a null pointer falls back to the
    // selection. The list is copied, so the caller's own is not altered.
    std::vector<CRSS_Item *> selected = given ? *given : GetSelectedHeadlines();
    QMutexLocker lock(&m_folder->m_cs);
    CRSS_Feed *store = headlineStore(false);
    switch (command) {
    case hcmd::getNew: {
        // The update runs without this lock because the download workers need it to change the
        // store.
        lock.unlock();
        if (CheckNodeConnection(m_window, m_folder.get()) != 2)
            return 0;
        return m_folder->UpdateFeedNow(m_window, false, true) && m_folder->lastFeedUpdateCode() > 0 ? 1 : 0;
    }
    case hcmd::markImportant:
    case hcmd::unmarkImportant:
    case hcmd::markRead:
    case hcmd::markUnread: {
        if (!store)
            return 1;
        // The choice rests on the order of the ids: 250 and 251 take the important bit, 252 and
        // 253 the read bit. Command 252 thus gives the read bit with set true, and 253 the same
        // bit with set false.
        const pf::u32 bit = command <= hcmd::unmarkImportant ? kHeadlineImportant : kHeadlineRead;
        const bool set = command == hcmd::markImportant || command == hcmd::markRead;
        bool changed = false;
        for (CRSS_Item *item : selected) {
            // Only a flag that really differs counts as a change, so marking read headlines as
            // read again leaves the store unmodified and the rows alone.
            if (bool(item->flags & bit) != set) {
                item->flags = set ? item->flags | bit : item->flags & ~bit;
                changed = true;
            }
        }
        if (changed)
            markHeadlinesChanged(store);
        return 1;
    }
    case hcmd::markAllRead:
    case hcmd::markAllUnread:
        if (m_folder->MarkAllHeadlines(command == hcmd::markAllRead ? 1 : 0) > 0 && store)
            markHeadlinesChanged(store);
        return 1;
    case hcmd::openLink: {
        QStringList links;
        // The links are copied out as texts while the lock is held and opened after it is
        // released. The walk is backwards, so the first headline of the selection is opened last.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            if (const QString link = HeadlineLinkOf(**it, headlineLink()); !link.isEmpty())
                links << link;
        lock.unlock();
        for (const QString &link : links)
            OpenInHostBrowser(link);
        return 1;
    }
    case hcmd::remove: {
        if (!store || selected.empty())
            return 1;
        if (LinkModule::s_confirmHeadlineDelete) {
            pf::UserPrompt prompt;
            prompt.captionId = IDS_CONFIRM_HEADLINE_DELETE;
            prompt.caption = LoadResString(IDS_CONFIRM_HEADLINE_DELETE);
            prompt.textId = selected.size() == 1 ? IDS_DELETE_ONE_HEADLINE : IDS_DELETE_HEADLINES;
            prompt.text = selected.size() == 1
                ? links::linkString(IDS_DELETE_ONE_HEADLINE, { selected.front()->title() })
                : links::fillFields(
                    LoadResString(IDS_DELETE_HEADLINES), { QString::number(selected.size()) });
            prompt.style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION;
            prompt.owner = m_window;
            LinkModule *m = LinkModule::current();
            bool dontShow = false;
            // Without a module to ask through, the answer is no and nothing is deleted. The wish
            // not to be asked again is kept even when the user answers no to this deletion.
            const int answer = m ? m->prompts.askDontShow(prompt, &dontShow) : pf::ui::IDNO;
            if (dontShow)
                LinkModule::s_confirmHeadlineDelete = false;
            if (answer != pf::ui::IDYES)
                return 1;
        }
        const QSet<CRSS_Item *> going(selected.begin(), selected.end());
        // The rows go first: removing a row lets the list draw and read the
        // others, and no row may hold a headline the store has freed.
        for (int row = m_headlines ? m_headlines->rowCount() - 1 : -1; row >= 0; --row)
            if (going.contains(m_headlines->itemAt(row)))
                m_headlines->DeleteRow(row);
        // The walk runs downwards because removing an entry shifts those after it. The set is used
        // only to compare pointers, so it does no harm that its headlines are being freed
        // meanwhile.
        for (qsizetype i = qsizetype(store->m_items.size()) - 1; i >= 0; --i)
            if (going.contains(store->m_items[size_t(i)].get()))
                store->RemoveItemAt(i);
        // The page would otherwise go on showing the text of a deleted headline.
        if (store->m_items.empty() && m_page)
            m_page->NavigateOwn(QUrl(QStringLiteral("about:blank")));
        markHeadlinesChanged(store);
        return 1;
    }
    case hcmd::addBookmark:
    case hcmd::addSection: {
        if (selected.empty())
            return 1;
        // Link and title are copied before the lock is released, and the headline itself is not
        // touched after that.
        const QString link = HeadlineLinkOf(*selected.front());
        const QString title = selected.front()->title();
        lock.unlock();
        if (link.isEmpty()) {
            showNoLink();
            return 1;
        }
        if (command == hcmd::addBookmark) {
            // The two arrays are named so that the character pointers taken from them stay valid
            // until AddItem returns.
            const QByteArray name = title.toUtf8();
            const QByteArray text = link.toUtf8();
            m_folder->AddItem(0, name.constData(), text.constData(), nullptr, m_headlines);
        } else {
            SendLinkAsSection(link, title);
        }
        return 1;
    }
    case hcmd::copyLink: {
        // Any number but one is ignored, in keeping with the context menu, which grays this entry
        // for several headlines.
        if (selected.size() != 1)
            return 1;
        const QString link = HeadlineLinkOf(*selected.front());
        if (link.isEmpty()) {
            showNoLink();
            return 1;
        }
        CopyHeadlineLink(link, selected.front()->title());
        return 1;
    }
    case hcmd::selectAll:
    case hcmd::selectImportant:
    case hcmd::selectOld:
    case hcmd::selectRead:
    case hcmd::selectNew:
    case hcmd::selectUnread:
    case hcmd::selectUnimportant:
        SelectHeadlinesByState(command);
        return 1;
    case hcmd::invert:
        InvertHeadlineSelection();
        return 1;
    case hcmd::mail: {
        if (selected.empty())
            return 0;
        const QString intro = HeadlineMailIntroduction(*m_folder);
        // The mail's contents are copied from the headlines under the lock, so the mailing that
        // follows does not depend on the store.
        std::vector<CHeadlineMailItem> items;
        for (const CRSS_Item *item : selected)
            items.push_back(HeadlineMailItemOf(*item));
        lock.unlock();
        MailHeadlineItems(m_window, intro, std::move(items));
        return 0;
    }
    case hcmd::newItem:
        lock.unlock();
        if (m_folder->AddHeadlineByDialog(m_window, this) == 0)
            return 0;
        RefillHeadlines();
        return 1;
    case hcmd::modify: {
        if (!store || selected.empty())
            return 0;
        ILinkFeedChoices &choices = LinkFeedChoices();
        bool changed = false;
        if (selected.size() == 1) {
            // The edit dialog steps through the list with this, and the list's selection follows
            // it. A step past either end returns null and leaves the selection alone: with five
            // rows and row 4 current, next gives 5, which is beyond the last.
            const auto navigate = [this](int command) -> CRSS_Item * {
                const int current = m_headlines->firstSelectedRow();
                const int last = m_headlines->rowCount() - 1;
                int target = -1;
                if (command == headlinenav::first)
                    target = 0;
                else if (command == headlinenav::previous)
                    target = current - 1;
                else if (command == headlinenav::next)
                    target = current + 1;
                else if (command == headlinenav::last)
                    target = last;
                if (target < 0 || target > last || !m_headlines->itemAt(target))
                    return nullptr;
                m_headlines->selectionModel()->clearSelection();
                m_headlines->SetRowSelected(target, true);
                m_headlines->SetFocusRow(target);
                return m_headlines->itemAt(target);
            };
            changed = choices.editHeadline(
                m_headlines, selected.front(), navigate, [this, store] { markHeadlinesChanged(store); });
        } else {
            changed = choices.editHeadlines(m_headlines, selected);
        }
        if (!changed)
            return 0;
        markHeadlinesChanged(store);
        // The edited headline is written to the page again; the 0 only has to be non-negative.
        // ShowSelectedHeadline takes the node's lock while this method still holds it, so the lock
        // has to be one that its own thread may take twice.
        ShowSelectedHeadline(0);
        return 1;
    }
    case hcmd::removeOld:
        lock.unlock();
        m_folder->RemoveOldHeadlines(m_window, false, kRemoveOldAgeOnly, 0);
        return 0;
    case hcmd::exportContainer:
        lock.unlock();
        m_folder->ExportContainerHeadlines(&selected);
        return 1;
    case hcmd::copyTo:
    case hcmd::moveTo:
        // CopyOrMoveHeadlines takes the lock itself for the copying and then shows its chooser,
        // which must not run under the lock of this method.
        lock.unlock();
        CopyOrMoveHeadlines(selected, command == hcmd::moveTo);
        return 1;
    case hcmd::properties:
        lock.unlock();
        m_folder->ShowNodeProperties(m_window, false);
        return 1;
    default:
        return 0;
    }
}
