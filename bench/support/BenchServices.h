#pragma once
// The services a bench makes the desktop's managers with: its prompts print
// to standard error and take the first answer (BenchPrompts.h); no progress
// window.

#include "bench/support/BenchPrompts.h"

#include "desktop/objects/DesktopServices.h"

namespace bench {

class PrintingServices final : public DesktopServices
{
public:
    pf::IUserPrompts &prompts() const override { return m_prompts; }
    CProgressSink *progressSink() const override { return nullptr; }

private:
    mutable PrintingPrompts m_prompts;
};

// Holds no state: every bench may share it.
inline const DesktopServices &printingServices()
{
    static const PrintingServices services;
    return services;
}

} // namespace bench
