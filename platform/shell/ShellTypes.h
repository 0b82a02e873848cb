#pragma once
// The numbers of the shell namespace that callers pass and stored views keep:
// attribute bits (SFGAO), name forms (SHGDN), enumeration kinds (SHCONTF),
// special folders (CSIDL) and the kinds of a returned name (StrRet).

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

namespace pf::shell {

namespace sfgao {
constexpr u32 CANCOPY = 0x1;
constexpr u32 CANMOVE = 0x2;
constexpr u32 CANLINK = 0x4;
constexpr u32 STORAGE = 0x8;
constexpr u32 CANRENAME = 0x10;
constexpr u32 CANDELETE = 0x20;
constexpr u32 HASPROPSHEET = 0x40;
constexpr u32 DROPTARGET = 0x100;
constexpr u32 GHOSTED = 0x8000;
constexpr u32 LINK = 0x10000;
constexpr u32 SHARE = 0x20000;
constexpr u32 READONLY = 0x40000;
constexpr u32 HIDDEN = 0x80000;
constexpr u32 NONENUMERATED = 0x100000;
constexpr u32 NEWCONTENT = 0x200000;
constexpr u32 STREAM = 0x400000;
constexpr u32 STORAGEANCESTOR = 0x800000;
constexpr u32 VALIDATE = 0x1000000;
constexpr u32 REMOVABLE = 0x2000000;
constexpr u32 COMPRESSED = 0x4000000;
constexpr u32 BROWSABLE = 0x8000000;
constexpr u32 FILESYSANCESTOR = 0x10000000;
constexpr u32 FOLDER = 0x20000000;
constexpr u32 FILESYSTEM = 0x40000000;
constexpr u32 HASSUBFOLDER = 0x80000000;
} // namespace sfgao

namespace shgdn {
constexpr u32 NORMAL = 0;
constexpr u32 INFOLDER = 1;
constexpr u32 FOREDITING = 0x1000;
constexpr u32 FORADDRESSBAR = 0x4000;
constexpr u32 FORPARSING = 0x8000;
} // namespace shgdn

namespace shcontf {
constexpr u32 FOLDERS = 0x20;
constexpr u32 NONFOLDERS = 0x40;
constexpr u32 INCLUDEHIDDEN = 0x80;
} // namespace shcontf

namespace csidl {
constexpr int DESKTOP = 0;
constexpr int INTERNET = 1;
constexpr int PROGRAMS = 2;
constexpr int CONTROLS = 3;
constexpr int PRINTERS = 4;
constexpr int PERSONAL = 5;
constexpr int FAVORITES = 6;
constexpr int STARTUP = 7;
constexpr int RECENT = 8;
constexpr int SENDTO = 9;
constexpr int BITBUCKET = 10;
constexpr int STARTMENU = 11;
constexpr int DESKTOPDIRECTORY = 16;
constexpr int DRIVES = 17;
constexpr int NETWORK = 18;
constexpr int NETHOOD = 19;
constexpr int FONTS = 20;
constexpr int COMMON_PROGRAMS = 22;
constexpr int APPDATA = 26;
constexpr int PRINTHOOD = 27;
constexpr int INTERNET_CACHE = 32;
constexpr int COOKIES = 33;
constexpr int HISTORY = 34;
constexpr int WINDOWS = 36;
constexpr int SYSTEM = 37;
constexpr int MYPICTURES = 39;
// Our own: the temporary folder, the program folder and its mount root.
constexpr int TEMP = 255;
constexpr int PROGRAM_FOLDER = 254;
constexpr int PROGRAM_DRIVE = 253;
} // namespace csidl

// Change notices (SHCNE), with the numbers the callers use.
namespace shcne {
constexpr u32 RENAMEITEM = 0x1;
constexpr u32 CREATE = 0x2;
constexpr u32 DELETE = 0x4;
constexpr u32 MKDIR = 0x8;
constexpr u32 RMDIR = 0x10;
constexpr u32 MEDIAINSERTED = 0x20;
constexpr u32 MEDIAREMOVED = 0x40;
constexpr u32 DRIVEREMOVED = 0x80;
constexpr u32 DRIVEADD = 0x100;
constexpr u32 NETSHARE = 0x200;
constexpr u32 NETUNSHARE = 0x400;
constexpr u32 ATTRIBUTES = 0x800;
constexpr u32 UPDATEDIR = 0x1000;
constexpr u32 UPDATEITEM = 0x2000;
constexpr u32 SERVERDISCONNECT = 0x4000;
constexpr u32 UPDATEIMAGE = 0x8000;
constexpr u32 DRIVEADDGUI = 0x10000;
constexpr u32 RENAMEFOLDER = 0x20000;
constexpr u32 FREESPACE = 0x40000;
constexpr u32 ASSOCCHANGED = 0x8000000;
constexpr u32 LINKS_LIBRARY = 0x40000000; // the links library's own notices
constexpr u32 ALLEVENTS = 0x7FFFFFFF;
} // namespace shcne

// A name handed back by GetDisplayNameOf in one of its three forms.
struct StrRet
{
    enum Type : u32 { WStr = 0, Offset = 1, CStr = 2 };
    Type type = WStr;
    QString wstr; // WStr
    u32 offset = 0; // Offset: bytes from the start of the item, text up to a zero
    QByteArray cstr; // CStr: system code page

    static StrRet text(QString s)
    {
        StrRet r;
        r.wstr = std::move(s);
        return r;
    }
};

// The text of a name in any form; `item` is the item an Offset points into
// (bounded by the item's own size).
QString strRetToString(const StrRet &name, const u8 *item);

} // namespace pf::shell
