#pragma once
// The rows of a links folder view: one child node each, with its name,
// link, modification date and comment, its icon slot and its cut mark.
// Rows own their item ids. Sorting follows the folder view's comparator:
// names and comments without case, links with case, dates by value.

#include "platform/shell/IdList.h"

#include <QAbstractTableModel>

class QIcon;

#include <functional>
#include <vector>

struct LinkRow
{
    pf::shell::IdList id;
    QString name;
    QString link;
    QString comment;
    // Case-folded name and comment, the keys their columns sort by.
    QString nameKey;
    QString commentKey;
    double modified = 0;
    pf::u16 type = 0;
    int slot = -1; // the module's icon slot (1-7), -1 for none
    bool cut = false;
    // The date as shown, made when the row is first drawn.
    mutable QString modifiedText;
    mutable bool modifiedMade = false;
    const QString &ModifiedText() const;
};

namespace linkcolumn {
inline constexpr int name = 0;
inline constexpr int link = 1;
inline constexpr int modified = 2;
inline constexpr int comment = 3;
inline constexpr int count = 4;
} // namespace linkcolumn

// A row from a child's item id. `wholeLocation` keeps a "javascript:" part
// of the link (a fill shows it; a single added or rewritten row does not).
LinkRow MakeLinkRow(const pf::u8 *item, bool wholeLocation);
// <0, 0, >0 as the view's comparator orders a before b by the column.
int CompareLinkRows(const LinkRow &a, const LinkRow &b, int column);
// The module's own icon of a slot (1-7); a null icon for any other.
const QIcon &LinkSlotIcon(int slot);

class LinkListModel final : public QAbstractTableModel
{
public:
    using RenameHandler = std::function<void(int row, const QString &name)>;
    explicit LinkListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Hands the new name to the rename handler and keeps the label: the row
    // changes when the folder's change reaches the view.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void setRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }
    void setEditable(bool editable) { m_editable = editable; }

    void setRows(std::vector<LinkRow> rows);
    void appendRow(LinkRow row);
    void replaceRow(int row, LinkRow value);
    void removeRowAt(int row);
    // Stable sort by the column, the order reversed when descending.
    void sortRows(int column, bool descending);
    void setCut(int row, bool cut);
    // The row a drag rests on (-1 for none) is drawn highlighted.
    void setDropHighlight(int row);
    int dropHighlight() const { return m_dropHighlight; }

    const LinkRow &rowAt(int row) const { return m_rows[std::size_t(row)]; }
    int count() const { return int(m_rows.size()); }
    // The first row whose item id is byte-for-byte the given one, or -1.
    int findItem(const pf::u8 *item) const;
    // The first row of the name (without case), or -1.
    int findName(const QString &name) const;

private:
    std::vector<LinkRow> m_rows;
    RenameHandler m_rename;
    bool m_editable = true;
    int m_dropHighlight = -1;
};
