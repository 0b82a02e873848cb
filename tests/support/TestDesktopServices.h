#pragma once
// The services tests make the desktop's managers with: prompts that answer
// from a table and record what was asked (RecordingPrompts), and the
// progress sink and desktop container the test gives (none by default).
// unpromptedServices() is for a manager whose test scripts no question:
// any prompt fails the test.

#include "tests/support/RecordingPrompts.h"

#include "desktop/objects/DesktopServices.h"

#include <gtest/gtest.h>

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

namespace vrtest {

// Prompts no test expects: each one fails the running test, naming the
// text, and gets the box's safe answer so the code under test goes on.
class UnexpectedPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &prompt) override
    {
        ADD_FAILURE() << "unexpected prompt " << prompt.textId << ": " << prompt.text.toStdString();
        return RecordingPrompts::safeAnswer(prompt.style);
    }
    int askDontShow(const pf::UserPrompt &prompt, bool *) override { return messageBox(prompt); }
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &prompt) override
    {
        ADD_FAILURE() << "unexpected replace question: " << prompt.path.toStdString();
        return pf::ReplaceAnswer::No;
    }
};

// Holds no state: every test may share it.
inline const DesktopServices &unpromptedServices()
{
    class Services final : public DesktopServices
    {
    public:
        pf::IUserPrompts &prompts() const override { return m_prompts; }
        CProgressSink *progressSink() const override { return nullptr; }

    private:
        mutable UnexpectedPrompts m_prompts;
    };
    static const Services services;
    return services;
}

} // namespace vrtest
