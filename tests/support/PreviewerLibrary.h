#pragma once
// The previewer library (libVrView.so) loaded by name once per test
// program, as the desktop program loads it: its class registers with it.
// Tests whose panels make previewers call it in their suite's set-up.

#include "platform/com/Module.h"

#include <gtest/gtest.h>

namespace vrtest {

inline void loadPreviewerLibrary()
{
    static pf::Module library;
    if (!library.isLoaded()) {
        ASSERT_TRUE(library.load(u"VrView.dll")) << library.errorString().toStdString();
    }
}

} // namespace vrtest
