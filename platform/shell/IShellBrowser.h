#pragma once
// The host of a shell view (IShellBrowser). The status bar and toolbar the
// view talks to are typed sinks instead of window messages.

#include "platform/com/IUnknown.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellIids.h"

#include <QList>
#include <QString>

class QIcon;
class QWidget;

namespace pf {
class IStream;
}
namespace pf::ui {
class Menu;
}

namespace pf::shell {

class IShellView;

namespace sbsp {
constexpr u32 SAMEBROWSER = 0x1;
constexpr u32 EXPLOREMODE = 0x20;
constexpr u32 RELATIVE = 0x1000;
constexpr u32 PARENT = 0x2000;
} // namespace sbsp

// Menu groups of InsertMenusSB; the view owns ids 0-0x7FFF.
namespace menugroup {
constexpr u32 FILE = 0x8000;
constexpr u32 EDIT = 0x8040;
constexpr u32 VIEW = 0x8080;
constexpr u32 VIEW_OPTIONS_SEPARATOR = 0x8081;
constexpr u32 TOOLS = 0x80C0;
constexpr u32 HELP = 0x8100;
} // namespace menugroup

// The browser's status bar as the view sees it.
class IBrowserStatusBar
{
public:
    virtual void setText(int part, const QString &text) = 0;
    virtual void setParts(const QList<int> &rightEdges) = 0;
    virtual void setSimple(bool simple) = 0;
    // A part's icon (SB_SETICON); a null icon takes it away. A bar that
    // draws no icons leaves it.
    virtual void setIcon(int part, const QIcon &icon)
    {
        (void)part;
        (void)icon;
    }
    // A widget its owner shows over a part (a progress bar); null takes it
    // out again. The widget stays its owner's.
    virtual void setPartWidget(int part, QWidget *widget)
    {
        (void)part;
        (void)widget;
    }

protected:
    ~IBrowserStatusBar() = default;
};

class IShellBrowser : public IUnknown
{
public:
    virtual HResult GetWindow(QWidget **window) = 0;
    virtual HResult InsertMenusSB(pf::ui::Menu *shared, int widths[6]) = 0;
    virtual HResult SetMenuSB(pf::ui::Menu *shared, QWidget *viewWindow) = 0;
    virtual HResult RemoveMenusSB(pf::ui::Menu *shared) = 0;
    virtual HResult SetStatusTextSB(const QString &text) = 0;
    virtual HResult BrowseObject(const u8 *list, u32 sbsp) = 0;
    // One stream per folder parsing name; `write` asks for a writable one.
    virtual HResult GetViewStateStream(bool write, pf::IStream **out) = 0;
    virtual IBrowserStatusBar *statusBar() = 0; // null when there is none
    virtual HResult QueryActiveShellView(IShellView **out) = 0;
    virtual HResult OnViewWindowActive(IShellView *view) = 0;
    // A message for the browser's toolbar (SendControlMsg with FCW_TOOLBAR),
    // through which a view adds its buttons; *result gets the answer. A
    // browser without such a toolbar answers E_NOTIMPL with a result of 0.
    virtual HResult SendToolbarMessage(u32 message, quintptr wParam, qintptr lParam, qintptr *result)
    {
        Q_UNUSED(message);
        Q_UNUSED(wParam);
        Q_UNUSED(lParam);
        if (result)
            *result = 0;
        return E_NOTIMPL;
    }

protected:
    ~IShellBrowser() = default;
};

} // namespace pf::shell
