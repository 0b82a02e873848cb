#pragma once
// A folder's view (IShellView, IShellView2), hosted by a shell browser. The
// view window is a child QWidget of the browser's window.

#include "platform/com/IUnknown.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellIids.h"

#include <QPoint>
#include <QRect>

class QKeyEvent;
class QWidget;

namespace pf::shell {

class IShellBrowser;

struct FolderSettings
{
    u32 viewMode = 1; // 1-5: icons, small icons, list, details, thumbnails
    // 0x1 auto-arrange, 0x80 no sub-folders, 0x200; private bits 16
    // descending, 17-21 sort column, 31 web mode.
    u32 flags = 0;
};

namespace svsi {
constexpr u32 DESELECT = 0x0;
constexpr u32 SELECT = 0x1;
constexpr u32 EDIT = 0x3;
constexpr u32 DESELECTOTHERS = 0x4;
constexpr u32 ENSUREVISIBLE = 0x8;
constexpr u32 FOCUSED = 0x10;
} // namespace svsi

namespace svgio {
constexpr u32 BACKGROUND = 0;
constexpr u32 SELECTION = 1;
constexpr u32 ALLVIEW = 2;
} // namespace svgio

class IShellView : public IUnknown
{
public:
    virtual HResult GetWindow(QWidget **window) = 0;
    // S_OK when the view handled the key.
    virtual HResult TranslateAccelerator(QKeyEvent *key) = 0;
    // 0 deactivate, 1 active without focus, 2 with focus.
    virtual HResult UIActivate(u32 state) = 0;
    virtual HResult Refresh() = 0;
    virtual HResult CreateViewWindow(IShellView *previous, const FolderSettings &settings,
        IShellBrowser *browser, const QRect &rect, QWidget **window)
        = 0;
    virtual HResult DestroyViewWindow() = 0;
    virtual HResult GetCurrentInfo(FolderSettings *settings) = 0;
    virtual HResult SaveViewState() = 0;
    virtual HResult SelectItem(const u8 *item, u32 svsi) = 0;
    virtual HResult GetItemObject(u32 svgio, const Guid &iid, void **out) = 0;

protected:
    ~IShellView() = default;
};

class IShellView2 : public IShellView
{
public:
    virtual HResult SelectAndPositionItem(const u8 *item, u32 svsi, const QPoint *position) = 0;

protected:
    ~IShellView2() = default;
};

} // namespace pf::shell
