#pragma once
// What the archive folder needs of each of its views to apply a change of
// the archive to the rows the view shows (the view owns the row items).

#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

class IArchiveViewSink
{
public:
    // Appends a row; with `select` also selects and focuses it; -1 when refused.
    virtual int InsertRow(pf::shell::IdList item, bool select) = 0;
    virtual void ClearSelection() = 0;
    virtual int RowCount() const = 0;
    virtual const pf::u8 *RowItem(int row) const = 0;
    // The row takes the item and asks for its texts and icon anew.
    virtual void ReplaceRowItem(int row, pf::shell::IdList item) = 0;
    virtual void DeleteRow(int row) = 0;
    virtual void RedrawRow(int row) = 0;
    virtual bool ListHasFocus() const = 0;
    // The archive was read again: the rows are filled anew, the selection kept by name.
    virtual void Refill() = 0;

protected:
    ~IArchiveViewSink() = default;
};
