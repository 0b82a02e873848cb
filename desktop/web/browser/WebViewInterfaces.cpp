/*
 * Decides which pop-up blocker web views ask: the installed one, or a built-in fallback that
 * permits everything. The choice is made anew on each call, so installing or removing a blocker
 * shows at the next popupBlocker() call, not in pointers fetched earlier.
 */
#include "desktop/web/browser/WebViewInterfaces.h"

namespace {

// Lets every window live and overrides no bar.
class AllowingPopupBlocker final : public IPopupBlocker
{
public:
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(this, iid, out, {});
    }
    // The one instance is a function-local static, so no references are counted and Release never
    // deletes it.
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    int CheckEvent(int, const QString &) override { return 1; }
    int CheckBars(const QString &, const QString &, bool, bool) override { return 1; }
    int CheckTitle(const QString &, const QString &) override { return 1; }
    int CheckUrl(const QString &, const QString &) override { return 1; }
    bool GetBarOverride(int) override { return false; }
    bool KeepsPopupsResizable() override { return true; }
};

} // namespace

namespace {
IPopupBlocker *&installedBlocker()
{
    static IPopupBlocker *installed = nullptr;
    return installed;
}
} // namespace

IPopupBlocker *popupBlocker()
{
    static AllowingPopupBlocker allowing;
    IPopupBlocker *installed = installedBlocker();
    return installed ? installed : &allowing;
}

void setPopupBlocker(IPopupBlocker *blocker)
{
    installedBlocker() = blocker;
}
