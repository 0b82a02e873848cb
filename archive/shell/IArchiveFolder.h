#pragma once
// The archive folders' private interface: the shell folder table, then the
// archive jobs, in this slot order. The desktop and the archive viewer
// reach an archive folder's own operations through it.

#include "platform/shell/IShellFolder.h"

#include <QString>

class QMimeData;
class QWidget;

// {419896A4-62A5-11D1-9449-0000C0548064}
inline constexpr pf::Guid IID_IArchiveFolder { 0x419896A4, 0x62A5, 0x11D1, 0x94, 0x49, 0x00, 0x00, 0xC0, 0x54,
    0x80, 0x64 };

class IArchiveFolder : public pf::shell::IShellFolder
{
public:
    // Adds the data's files at this folder's place (move when effect is 2).
    virtual pf::HResult AddFilesFromData(QWidget *owner, pf::u32 effect, QMimeData *data) = 0;
    virtual pf::HResult PasteFromClipboard(QWidget *owner) = 0;
    // `items`: zero-separated paths inside the archive ended by an empty one.
    virtual pf::HResult ExtractItems(
        QWidget *owner, const char *items, const char *innerFolder, const char *destination, bool move)
        = 0;
    virtual pf::HResult DeleteItems(QWidget *owner, const char *items) = 0;
    virtual pf::HResult NewFolder(QWidget *owner, const QString &name) = 0;
    // Reads the archive again; E_UNEXPECTED when no archive is open.
    virtual pf::HResult RefreshArchive(QWidget *owner) = 0;
    // 0 only for an archive that can be changed.
    virtual pf::i32 IsArchiveReadOnly() = 0;
    virtual pf::i32 GetArchiveType() = 0;
    // Reads the archive when it was not read yet; the state it is in: 1 read,
    // 4 read with duplicate names, 2, 3, 5, 6 and 7 not readable (cannot be
    // opened, unknown error, read error, damaged, encrypted RAR).
    virtual pf::i32 LoadArchive(QWidget *owner) = 0;

protected:
    ~IArchiveFolder() = default;
};
