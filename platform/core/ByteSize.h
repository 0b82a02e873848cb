#pragma once
// The one text of a byte count that every list, status bar and message
// shows: "512 bytes", "1.50kB", " 100kB", "1.00MB" (digits cut off, not
// rounded; exactly 1024 of a unit stays in the smaller one).

#include <QString>

namespace pf {

QString formatByteSize(qint64 bytes);

} // namespace pf
