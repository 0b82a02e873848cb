/*
 * Presents the items of an archive folder as a table that Qt views can show, sort and edit. The
 * model owns the item lists, while texts and icon extractors are asked from the folder, which it
 * only borrows. Cut and drop marks are kept in a separate hash by item name, so they stay with an
 * item when rows are sorted. Edits are not stored here: setData passes the new name to the rename
 * callback, and the row changes when replaceRow is called.
 */
#include "archive/shell/ui/ArchiveRowModel.h"

#include "archive/shell/ui/IconListCache.h"

#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IExtractIconA.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QPalette>

#include <algorithm>

using namespace pf;
using namespace pf::shell;

namespace {
// The order fixes the column numbers used below: 0 is the name, and 1, 4 and 6 (size, ratio,
// attributes) are aligned to the right.
const int kTitles[7] = { IDS_COL_NAME, IDS_COL_SIZE, IDS_COL_TYPE, IDS_COL_MODIFIED, IDS_COL_RATIO,
    IDS_COL_METHOD, IDS_COL_ATTRIBUTES };
} // namespace

ArchiveRowModel::ArchiveRowModel(CArchiveFolder *folder, QObject *parent)
    : QAbstractTableModel(parent)
    , m_folder(folder)
{
}

// Defined here because the header only declares CIconListCache, and destroying the unique_ptr
// needs the full type.
ArchiveRowModel::~ArchiveRowModel() = default;

int ArchiveRowModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks this for cells too; a table's cells have no children, hence 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ArchiveRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 7;
}

QIcon ArchiveRowModel::iconOf(const u8 *item) const
{
    FileIcons &icons = FileIcons::instance();
    // Made at the first icon request; m_icons is mutable because data() is const.
    if (!m_icons) {
        // The library's own pictures are registered by module and index.
        m_icons = std::make_unique<CIconListCache>(
            icons.icon(icons.documentIndex()), [](const QString &file, int index) {
                FileIcons &all = FileIcons::instance();
                const int at = all.cachedImageIndex(file, index);
                return at < 0 ? QIcon() : all.icon(at);
            });
    }
    const u8 *list[] = { item };
    void *p = nullptr;
    if (failed(m_folder->GetUIObjectOf(nullptr, 1, list, IID_IExtractIconA, &p)) || !p)
        return m_icons->icon(0);
    // Takes over the reference the folder handed out, so it is released once on return.
    const auto extractor = ComPtr<IExtractIconA>::adopt(static_cast<IExtractIconA *>(p));
    return m_icons->icon(m_icons->GetIconIndex(extractor.get()));
}

QVariant ArchiveRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const u8 *it = m_rows[size_t(index.row())].data();
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (column == 0) {
            StrRet name;
            if (failed(m_folder->GetDisplayNameOf(it, shgdn::NORMAL, &name)))
                return QStringLiteral("Test ZIP");
            // Names are decoded once, by the engine, and shown as they are.
            return role == Qt::EditRole ? QString::fromUtf8(ArchiveItem::name(it)) : strRetToString(name, it);
        }
        return m_folder->columnText(it, column);
    }
    // Unmarked names are not in the hash and give 0.
    const u32 state = m_states.value(ArchiveItem::name(it).toByteArray());
    if (role == Qt::DecorationRole && column == 0) {
        const QIcon icon = iconOf(it);
        if (!(state & kStateCut))
            return icon;
        // A cut item shows its icon faded until the clipboard changes.
        return QIcon(icon.pixmap(32, QIcon::Disabled));
    }
    // Not limited to a column, so the drop highlight covers the whole row.
    if ((state & kStateDropHilited) && (role == Qt::BackgroundRole || role == Qt::ForegroundRole))
        return QPalette().brush(
            QPalette::Active, role == Qt::BackgroundRole ? QPalette::Highlight : QPalette::HighlightedText);
    if (role == Qt::TextAlignmentRole && (column == 1 || column == 4 || column == 6))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ArchiveRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= 7)
        return {};
    if (role == Qt::DisplayRole)
        return loadString(kTitles[section]);
    if (role == Qt::TextAlignmentRole && (section == 1 || section == 4 || section == 6))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ArchiveRowModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The callback is asked at each call, so editing follows the archive's current state; without
    // a callback nothing is editable.
    if (index.isValid() && index.column() == 0 && canEdit && canEdit())
        f |= Qt::ItemIsEditable;
    return f;
}

bool ArchiveRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || !rename)
        return false;
    rename(index.row(), value.toString());
    // The row keeps its text until the folder replaces the item.
    return false;
}

void ArchiveRowModel::resetRows(std::vector<IdList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Marks go with the old rows, or a new item of the same name would inherit them.
    m_states.clear();
    endResetModel();
}

int ArchiveRowModel::appendRow(IdList item)
{
    // A null item is refused with -1; otherwise the new row's number is returned, 3 for a model
    // that had three rows.
    if (item.isNull())
        return -1;
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(std::move(item));
    endInsertRows();
    return row;
}

void ArchiveRowModel::replaceRow(int row, IdList item)
{
    if (row < 0 || row >= int(m_rows.size()) || item.isNull())
        return;
    m_rows[size_t(row)] = std::move(item);
    emit dataChanged(index(row, 0), index(row, 6));
}

void ArchiveRowModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The name is read from the item itself, so this must come before the erase.
    m_states.remove(ArchiveItem::name(m_rows[size_t(row)].data()).toByteArray());
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

const u8 *ArchiveRowModel::item(int row) const
{
    // The pointer is borrowed from the row and must not be kept once the row is replaced or
    // removed.
    return (row >= 0 && row < int(m_rows.size())) ? m_rows[size_t(row)].data() : nullptr;
}

void ArchiveRowModel::sortBy(const std::function<bool(const u8 *, const u8 *)> &less)
{
    emit layoutAboutToBeChanged();
    // Stable, so rows that compare equal keep their order: sorting by name and then by size leaves
    // equal sizes in name order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
        [&](const IdList &a, const IdList &b) { return less(a.data(), b.data()); });
    emit layoutChanged();
}

u32 ArchiveRowModel::rowState(int row) const
{
    const u8 *it = item(row);
    return it ? m_states.value(ArchiveItem::name(it).toByteArray()) : 0;
}

void ArchiveRowModel::setRowState(int row, u32 mask, u32 value)
{
    const u8 *it = item(row);
    if (!it)
        return;
    const QByteArray key = ArchiveItem::name(it).toByteArray();
    // Only bits in the mask change. From 0x4, mask 0x8 with value 0x8 gives 0xC; then mask 0x4
    // with value 0 leaves 0x8.
    const u32 now = (m_states.value(key) & ~mask) | (value & mask);
    // Zero is removed rather than stored, so the hash holds marked names only.
    if (now)
        m_states.insert(key, now);
    else
        m_states.remove(key);
    emit dataChanged(index(row, 0), index(row, 6));
}
