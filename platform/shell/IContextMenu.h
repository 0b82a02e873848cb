#pragma once
// An item's context menu (IContextMenu, IContextMenu2). QueryContextMenu
// fills a menu model with commands from idFirst up to idLast and answers
// MAKE_HRESULT(0, 0, highest offset used + 1); InvokeCommand takes the
// command as an offset or as a verb text.

#include "platform/com/IUnknown.h"
#include "platform/shell/ShellIids.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace pf::ui {
class Menu;
}

namespace pf::shell {

namespace cmf {
constexpr u32 NORMAL = 0x0;
constexpr u32 DEFAULTONLY = 0x1;
constexpr u32 VERBSONLY = 0x2;
constexpr u32 EXPLORE = 0x4;
constexpr u32 NOVERBS = 0x8;
constexpr u32 CANRENAME = 0x10;
constexpr u32 NODEFAULT = 0x20;
constexpr u32 INCLUDESTATIC = 0x40;
constexpr u32 EXTENDEDVERBS = 0x100; // Shift held: "delete" deletes for good
} // namespace cmf

namespace gcs {
constexpr u32 VERBA = 0;
constexpr u32 HELPTEXTA = 1;
constexpr u32 VALIDATEA = 2;
} // namespace gcs

struct CmInvokeCommandInfo
{
    u32 mask = 0;
    QWidget *owner = nullptr;
    // Either a verb text or an offset from the first id.
    QByteArray verb;
    u32 verbOffset = 0;
    QString parameters;
    QString directory;
    int show = 1; // SW_SHOWNORMAL
    bool shift = false; // the Shift key was down
};

class IContextMenu : public IUnknown
{
public:
    virtual HResult QueryContextMenu(pf::ui::Menu *menu, u32 index, u32 idFirst, u32 idLast, u32 flags) = 0;
    virtual HResult InvokeCommand(const CmInvokeCommandInfo &info) = 0;
    // The verb, help text or validation of a command offset; texts up to 260 bytes.
    virtual HResult GetCommandString(u32 offset, u32 type, QByteArray *text) = 0;

protected:
    ~IContextMenu() = default;
};

class IContextMenu2 : public IContextMenu
{
public:
    // Our menu model draws icons and sub-menus itself: S_OK, nothing to do.
    virtual HResult HandleMenuMsg(u32 message, quintptr wParam, qintptr lParam) = 0;

protected:
    ~IContextMenu2() = default;
};

} // namespace pf::shell
