/*
 * Turns a child's item id into a row of display strings and sort keys, and serves the rows to Qt's
 * item views as a table of four columns. MakeLinkRow parses the id once, so drawing and sorting
 * read stored values; the tooltip alone goes back to the id. The methods that change rows announce
 * it with the matching model signals, which views need to keep their selection and painting right.
 * A rename leaves through the handler, and the row itself changes when replaceRow or setRows
 * brings the new value.
 */
#include "links/views/LinkListModel.h"

#include "links/core/IconFiles.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeObj.h"
#include "links/core/NodeTypes.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <array>

using pf::shell::IdList;

namespace {

constexpr pf::u16 kQueryType = 10;
constexpr pf::u16 kVirtualType = 3;

// Builds the link column by type: the stored location for 0, 1, 6 and 9, the target's display name
// for a virtual folder, a fixed label for a query, and nothing for other types, which therefore
// compare equal on this column.
QString linkText(pf::u16 type, const pf::u8 *item, bool wholeLocation)
{
    switch (type) {
    case 0:
    case 1:
    case 6:
    case 9: {
        const QString location = GetItemLocation(item);
        return wholeLocation ? location : StripJavascript(location);
    }
    case kVirtualType:
        return GetDisplayNameOfPidlText(GetItemLocation(item).toLatin1());
    case kQueryType:
        return links::linkString(IDS_QUENZO_QUERY);
    default:
        return {};
    }
}

} // namespace

// The module's own icons by slot: links (empty, web, file), virtual folder,
// playback folder, feed, container.
const QIcon &LinkSlotIcon(int slot)
{
    // Filled on the first call and kept, because QApplication::style() needs the application to
    // exist. Slot 0 stays a null icon.
    static const std::array<QIcon, 8> icons = [] {
        QStyle *style = QApplication::style();
        std::array<QIcon, 8> all;
        all[1] = style->standardIcon(QStyle::SP_FileIcon);
        all[2] = style->standardIcon(QStyle::SP_DriveNetIcon);
        all[3] = style->standardIcon(QStyle::SP_FileLinkIcon);
        all[4] = style->standardIcon(QStyle::SP_DirLinkIcon);
        all[5] = style->standardIcon(QStyle::SP_MediaPlay);
        all[6] = style->standardIcon(QStyle::SP_BrowserReload);
        all[7] = style->standardIcon(QStyle::SP_DirIcon);
        return all;
    }();
    // Static because the function returns a reference. Slots -1, 0 and 8 all end here.
    static const QIcon none;
    return slot > 0 && slot < int(icons.size()) ? icons[std::size_t(slot)] : none;
}

LinkRow MakeLinkRow(const pf::u8 *item, bool wholeLocation)
{
    LinkRow row;
    row.id = IdList::copyFirst(item, 1);
    // The low byte alone is the node type; a raw value of 0x0103 gives 3.
    row.type = pf::u16(GetItemType(item) & 0xFF);
    row.name = GetItemName(item);
    row.link = linkText(row.type, item, wholeLocation);
    row.modified = GetItemModified(item);
    // A row shows one line, so the comment ends at its first carriage return: "a\r\nb" becomes
    // "a".
    row.comment = GetItemComment(item).section(u'\r', 0, 0);
    // Folded here once, so that a sort does not fold both strings again at each comparison.
    row.nameKey = row.name.toCaseFolded();
    row.commentKey = row.comment.toCaseFolded();
    row.slot = CIconIndexCache::SlotOf(row.type, GetLocationKind(GetItemLocation(item)));
    return row;
}

const QString &LinkRow::ModifiedText() const
{
    // The flag, not an empty text, marks the work as done, so a row without a date (0) is not
    // looked at again on each paint.
    if (!modifiedMade) {
        modifiedText = modified != 0 ? FormatShortDateTime(modified) : QString();
        modifiedMade = true;
    }
    return modifiedText;
}

int CompareLinkRows(const LinkRow &a, const LinkRow &b, int column)
{
    switch (column) {
    case linkcolumn::name:
        return a.nameKey.compare(b.nameKey);
    case linkcolumn::link:
        return a.link.compare(b.link, Qt::CaseSensitive);
    case linkcolumn::modified:
        if (a.modified == 0 || b.modified == 0 || a.modified == b.modified)
            return 0;
        return a.modified < b.modified ? -1 : 1;
    case linkcolumn::comment:
        return a.commentKey.compare(b.commentKey);
    default:
        return 0;
    }
}

LinkListModel::LinkListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int LinkListModel::rowCount(const QModelIndex &parent) const
{
    // In a table a valid parent is a cell, and cells have no children; answering count() here
    // would make the model look like an endless tree.
    return parent.isValid() ? 0 : count();
}

int LinkListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : linkcolumn::count;
}

QVariant LinkListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const LinkRow &r = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case linkcolumn::name:
            return r.name;
        case linkcolumn::link:
            return r.link;
        case linkcolumn::modified:
            return r.ModifiedText();
        case linkcolumn::comment:
            return r.comment;
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() != linkcolumn::name)
            return {};
        if (r.cut)
            return LinkSlotIcon(r.slot).pixmap(16, QIcon::Disabled);
        return LinkSlotIcon(r.slot);
    case Qt::ForegroundRole:
        // Tested before the cut mark, so a cut row under a drag gets the text colour that belongs
        // to the highlighted background.
        if (index.row() == m_dropHighlight)
            return QApplication::palette().brush(QPalette::Active, QPalette::HighlightedText);
        if (r.cut)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::BackgroundRole:
        if (index.row() == m_dropHighlight)
            return QApplication::palette().brush(QPalette::Active, QPalette::Highlight);
        return {};
    case Qt::UserRole:
        return r.id.toByteArray();
    // The same for all columns: the item's title, or the link when the title is empty.
    case Qt::ToolTipRole: {
        const QString title = GetItemTitle(r.id.data());
        return title.isEmpty() ? r.link : title;
    }
    default:
        return {};
    }
}

QVariant LinkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // String ids by column, in linkcolumn's order: section 1 (link) takes string 6 and section 2
    // (modified) string 5. A new column needs an entry here, since the bound below is
    // linkcolumn::count.
    static constexpr int titles[] = { 4, 6, 5, 7 };
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= linkcolumn::count)
        return {};
    return links::linkString(titles[section]);
}

Qt::ItemFlags LinkListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid())
        f |= Qt::ItemIsDragEnabled;
    if (m_editable && index.isValid() && index.column() == linkcolumn::name)
        f |= Qt::ItemIsEditable;
    return f;
}

bool LinkListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != linkcolumn::name || !m_rename)
        return false;
    const QString text = value.toString();
    // An edit closed without a change does not reach the handler, so no rename is started for it.
    if (text != rowAt(index.row()).name)
        m_rename(index.row(), text);
    return false;
}

void LinkListModel::setRows(std::vector<LinkRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Row numbers of the old list mean nothing in the new one.
    m_dropHighlight = -1;
    endResetModel();
}

void LinkListModel::appendRow(LinkRow row)
{
    const int at = count();
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void LinkListModel::replaceRow(int row, LinkRow value)
{
    if (row < 0 || row >= count())
        return;
    // A value fresh from MakeLinkRow has no cut mark; without this line a rewritten item would
    // lose its greyed look while still cut.
    value.cut = m_rows[std::size_t(row)].cut;
    m_rows[std::size_t(row)] = std::move(value);
    emit dataChanged(index(row, 0), index(row, linkcolumn::count - 1));
}

void LinkListModel::removeRowAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    // Cleared because later rows move up: after row 2 goes, the former row 3 is row 2.
    m_dropHighlight = -1;
    endRemoveRows();
}

void LinkListModel::sortRows(int column, bool descending)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after layoutAboutToBeChanged, in response to which views may still create persistent
    // indexes for their selection.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // order[i] is the old row that goes to place i. Descending swaps the two operands and does not
    // reverse the result, so equal rows keep their present order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const LinkRow &x = m_rows[std::size_t(descending ? b : a)];
        const LinkRow &y = m_rows[std::size_t(descending ? a : b)];
        return CompareLinkRows(x, y, column) < 0;
    });
    std::vector<LinkRow> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The inverse of order, needed to move indexes: order {2, 0, 1} gives newRowOf {1, 2, 0},
        // so old row 0 is now row 1.
        newRowOf[std::size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_rows[std::size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << index(newRowOf[std::size_t(i.row())], i.column());
    // Makes selection and current item follow their rows to the new places.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void LinkListModel::setDropHighlight(int row)
{
    if (row < -1 || row >= count())
        row = -1;
    if (row == m_dropHighlight)
        return;
    const int old = m_dropHighlight;
    m_dropHighlight = row;
    // Both rows need repainting, the one that loses the highlight and the one that gains it; -1
    // stands for no row and is skipped.
    for (const int r : { old, row })
        if (r >= 0)
            emit dataChanged(index(r, 0), index(r, linkcolumn::count - 1));
}

void LinkListModel::setCut(int row, bool cut)
{
    if (row < 0 || row >= count() || m_rows[std::size_t(row)].cut == cut)
        return;
    m_rows[std::size_t(row)].cut = cut;
    emit dataChanged(index(row, 0), index(row, linkcolumn::count - 1));
}

int LinkListModel::findItem(const pf::u8 *item) const
{
    if (!item)
        return -1;
    // Rows hold a single item id, so the given list is cut to its first id before comparing.
    const IdList wanted = IdList::copyFirst(item, 1);
    for (int i = 0; i < count(); ++i) {
        if (m_rows[std::size_t(i)].id == wanted)
            return i;
    }
    return -1;
}

int LinkListModel::findName(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_rows[std::size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
