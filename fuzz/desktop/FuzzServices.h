#pragma once
// The services a fuzzer makes the desktop's managers with: a damaged record
// may be reported, and a question is declined (Cancel, No, OK; never
// replace); nothing is shown and no progress window is made.

#include "desktop/objects/DesktopServices.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"

namespace fuzz {

class DecliningPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &prompt) override
    {
        switch (prompt.style & pf::ui::MB_TYPEMASK) {
        case pf::ui::MB_OK:
            return pf::ui::IDOK;
        case pf::ui::MB_YESNO:
            return pf::ui::IDNO;
        case pf::ui::MB_ABORTRETRYIGNORE:
            return pf::ui::IDABORT;
        default:
            return pf::ui::IDCANCEL;
        }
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
