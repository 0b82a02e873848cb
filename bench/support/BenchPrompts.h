#pragma once
// What a bench tells the user goes to standard error; questions get the
// first answer (OK, never replace).

#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"

#include <QString>

#include <cstdio>

namespace bench {

class PrintingPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &prompt) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(prompt.text));
        return pf::ui::IDOK;
    }
    int askDontShow(const pf::UserPrompt &, bool *) override { return pf::ui::IDOK; }
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &) override { return pf::ReplaceAnswer::No; }
};

} // namespace bench
