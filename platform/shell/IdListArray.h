#pragma once
// The "Shell IDList Array" record (CIDA) of the clipboard and drag and drop:
// a u32 count n, then n + 1 u32 byte offsets from the start of the block,
// first to the absolute list of the common parent folder, then to each
// item's relative list; the lists follow.
//
// Reading checks every offset against the block and every list with
// IdList::parse bounded by the bytes left, so a damaged block gives false
// and nothing else; memory grows only with lists that are really there.

#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace pf::shell {

QByteArray makeIdListArray(const u8 *parent, const QList<const u8 *> &items);

struct IdListArray
{
    IdList parent;
    QList<IdList> items;
};
bool readIdListArray(QByteArrayView block, IdListArray *out);

} // namespace pf::shell
