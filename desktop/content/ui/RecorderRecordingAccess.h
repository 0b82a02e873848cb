#pragma once
// The Recording page's access to the recorder, answered by the previewer
// library's recorder service (IRecorderService): the mode from the
// recording's header, the password checked by the service's dialog, and the
// recording copied with a new mode and protection.
// Threading: the UI thread.

#include "desktop/content/ui/IRecordingAccess.h"
#include "platform/com/ComPtr.h"

#include <functional>
#include <memory>

namespace pf {
class IUnknown;
}

// The previewer is asked for on first use and kept (it keeps the library
// loaded); while it gives no recorder service every answer is "none".
using RecorderObjectProvider = std::function<pf::ComPtr<pf::IUnknown>()>;
std::unique_ptr<IRecordingAccess> makeRecorderRecordingAccess(RecorderObjectProvider previewer);
