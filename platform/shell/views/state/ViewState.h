#pragma once
// The view state a folder view keeps per folder in its browser's view-state
// stream: mode, sort column and order, column widths, auto-arrange. A small
// versioned record of ours:
//   "FVS1" (4 bytes), u8 mode 1-5, u8 flags (1 auto-arrange, 2 descending),
//   u8 sort column, u8 column count n (at most 16), n x u16 widths.
// A record that is short, of another version or out of range gives nullopt;
// the caller keeps its defaults.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace pf::shell {

struct ViewState
{
    u32 mode = 4; // details
    bool autoArrange = true;
    bool descending = false;
    int sortColumn = 0;
    QList<int> widths; // empty: the view's own

    static constexpr int MaxColumns = 16;
    static constexpr int MaxWidth = 0x7FFF;

    QByteArray toBytes() const;
    static std::optional<ViewState> fromBytes(QByteArrayView bytes);

    friend bool operator==(const ViewState &, const ViewState &) = default;
};

} // namespace pf::shell
