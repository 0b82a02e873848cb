#pragma once
// The services a fuzzer makes the desktop's managers with: a damaged record
// may be reported, and a question is declined (Cancel, No, OK; never
// replace); nothing is shown and no progress window is made.

#include "tests/support/RecordingPrompts.h"

#include "desktop/objects/DesktopServices.h"

namespace fuzz {

class DecliningPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &prompt) override
    {
        return RecordingPrompts::safeAnswer(prompt.style);
    }
    int askDontShow(const pf::UserPrompt &prompt, bool *) override { return messageBox(prompt); }
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &) override { return pf::ReplaceAnswer::No; }
};

class DecliningServices final : public DesktopServices
{
public:
    pf::IUserPrompts &prompts() const override { return m_prompts; }
    CProgressSink *progressSink() const override { return nullptr; }

private:
    mutable DecliningPrompts m_prompts;
};

// Holds no state: every input may share it.
inline const DesktopServices &decliningServices()
{
    static const DecliningServices services;
    return services;
}

} // namespace fuzz
