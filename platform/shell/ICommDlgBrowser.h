#pragma once
// What a view asks of its host for filtering and selection (ICommDlgBrowser).
// Views ask for it whatever their creation flags.

#include "platform/com/IUnknown.h"
#include "platform/shell/ShellIids.h"

namespace pf::shell {

class IShellView;

namespace cdbosc {
constexpr u32 SETFOCUS = 0;
constexpr u32 KILLFOCUS = 1;
constexpr u32 SELCHANGE = 2;
constexpr u32 RENAME = 3;
} // namespace cdbosc

class ICommDlgBrowser : public IUnknown
{
public:
    virtual HResult OnDefaultCommand(IShellView *view) = 0;
    virtual HResult OnStateChange(IShellView *view, u32 change) = 0;
    // S_OK shows the item, S_FALSE hides it.
    virtual HResult IncludeObject(IShellView *view, const u8 *item) = 0;

protected:
    ~ICommDlgBrowser() = default;
};

} // namespace pf::shell
