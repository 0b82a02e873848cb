#pragma once
// A shortcut's target and settings (IShellLinkA), in the Windows slot order.
// A folder hands it out for its shortcut items (GetUIObjectOf); the
// system's shell-link class (CLSID_ShellLink) makes one that loads a
// shortcut file. Here symbolic links play the shortcut's role: resolving one
// gives its canonical target; ".lnk" files, whose targets are Windows paths,
// do not resolve.
//
// Texts come back as QString with no length limit; the list is an IdList
// the caller owns. Results are the Windows ones (S_OK, S_FALSE when there is
// no such value, E_FAIL).

#include "platform/com/IUnknown.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellIids.h"

#include <QString>

class QWidget;

namespace pf::shell {

inline constexpr Guid CLSID_ShellLink = Guid(0x00021401, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);

// GetPath flags.
namespace slgp {
constexpr u32 SHORTPATH = 0x1;
constexpr u32 UNCPRIORITY = 0x2;
constexpr u32 RAWPATH = 0x4;
} // namespace slgp

// Resolve flags.
namespace slr {
constexpr u32 NO_UI = 0x1;
constexpr u32 ANY_MATCH = 0x2;
constexpr u32 UPDATE = 0x4;
constexpr u32 NOUPDATE = 0x8;
constexpr u32 NOSEARCH = 0x10;
constexpr u32 NOTRACK = 0x20;
constexpr u32 NOLINKINFO = 0x40;
constexpr u32 INVOKE_MSI = 0x80;
} // namespace slr

class IShellLinkA : public IUnknown
{
public:
    virtual HResult GetPath(QString *path, u32 flags) = 0;
    virtual HResult GetIDList(IdList *out) = 0;
    virtual HResult SetIDList(const u8 *list) = 0;
    virtual HResult GetDescription(QString *text) = 0;
    virtual HResult SetDescription(const QString &text) = 0;
    virtual HResult GetWorkingDirectory(QString *folder) = 0;
    virtual HResult SetWorkingDirectory(const QString &folder) = 0;
    virtual HResult GetArguments(QString *arguments) = 0;
    virtual HResult SetArguments(const QString &arguments) = 0;
    virtual HResult GetHotkey(u16 *hotkey) = 0;
    virtual HResult SetHotkey(u16 hotkey) = 0;
    virtual HResult GetShowCmd(int *showCommand) = 0;
    virtual HResult SetShowCmd(int showCommand) = 0;
    virtual HResult GetIconLocation(QString *location, int *index) = 0;
    virtual HResult SetIconLocation(const QString &location, int index) = 0;
    virtual HResult SetRelativePath(const QString &path, u32 reserved) = 0;
    // owner: where questions would show (none with slr::NO_UI).
    virtual HResult Resolve(QWidget *owner, u32 flags) = 0;
    virtual HResult SetPath(const QString &path) = 0;

protected:
    ~IShellLinkA() = default;
};

} // namespace pf::shell
