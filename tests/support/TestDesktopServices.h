#pragma once
// The services tests make the desktop's managers with: prompts that answer
// from a table and record what was asked (RecordingPrompts), and the
// progress sink and desktop container the test gives (none by default).

#include "tests/support/RecordingPrompts.h"

#include "desktop/objects/DesktopServices.h"

class TestDesktopServices : public DesktopServices
{
public:
    pf::IUserPrompts &prompts() const override { return recorder; }
    CProgressSink *progressSink() const override { return sink; }
    CDesktopFileStorage *desktopContainer() const override { return container; }
    bool isPortableMode() const override { return portable; }

    mutable RecordingPrompts recorder;
    CProgressSink *sink = nullptr;
    CDesktopFileStorage *container = nullptr;
    bool portable = false;
};
