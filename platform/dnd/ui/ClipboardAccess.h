#pragma once
// The clipboard as the paste code reads it (OpenClipboard, IsClipboard-
// FormatAvailable, GetClipboardData, EmptyClipboard): formats by number,
// data as bytes the caller owns. The system clipboard (ClipboardAccess.cpp, Qt
// Gui) and in-memory ones for tests implement it. User-interface thread.

#include "platform/core/Types.h"

#include <QByteArray>

namespace pf::dnd {

class ClipboardAccess
{
public:
    virtual ~ClipboardAccess() = default;
    // False when the clipboard cannot be had now.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool hasFormat(u32 format) const = 0;
    virtual QByteArray data(u32 format) const = 0;
    virtual void empty() = 0;
};

// The system clipboard (QClipboard); needs a QGuiApplication.
ClipboardAccess &systemClipboard();

} // namespace pf::dnd
