#pragma once
// What the user-interface layers do for the verbs of the file-system
// folders' menus: open, properties, rename, the question before deleting
// for good, and the clipboard's cut, copy and paste.
//
// The owner of a namespace binding hands one to its desktop folder
// (desktopFolder(IVerbHandler &)); every folder bound from it hands it on to
// the menus it makes. A folder bound without one makes menus whose verbs that
// need it fail (E_FAIL), so a headless caller hears of it.
//
// Ownership: the owner keeps the handler alive as long as the folders bound
// with it. Threading: the user-interface thread.

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace pf {
class IUserPrompts;
}

namespace pf::shell {

// The service id under which a host hands its handler to a library loaded by
// name (IHostBrowser::QueryService): *out gets an IVerbHandler pointer that
// the host owns and keeps alive while the library is attached; no reference
// is counted. {8CEFA857-6CFB-4710-AD01-AAFAE7E5E1A3}
inline constexpr Guid IID_IVerbHandler { 0x8CEFA857, 0x6CFB, 0x4710, 0xAD, 0x01, 0xAA, 0xFA, 0xE7, 0xE5, 0xE1,
    0xA3 };

class IVerbHandler
{
public:
    virtual ~IVerbHandler() = default;

    // ShellExecute: a value above 32 means success, as callers test it.
    virtual int execute(const QString &target, const QString &verb, const QString &args, const QString &dir)
        = 0;
    // Where the question before deleting for good goes.
    virtual IUserPrompts &prompts() = 0;
    // The properties of the items (the folder's own for its background).
    virtual HResult showProperties(QWidget *owner, const QStringList &paths) = 0;
    // The new name of the item from an in-place rename or a prompt: S_OK with
    // *newName, E_ABORT when the user gave none.
    virtual HResult rename(QWidget *owner, const QString &path, QString *newName) = 0;
    // Whether cut, copy and paste are served; the menus offer them only then.
    virtual bool offersClipboard() = 0;
    // "cut" and "copy": the items on the clipboard (cut marks a move).
    virtual bool putOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut) = 0;
    // "paste": the clipboard's files into the folder.
    virtual HResult paste(QWidget *owner, const QString &folder) = 0;
    // Whether the clipboard holds files to paste (Paste is greyed without).
    virtual bool canPaste() = 0;
};

} // namespace pf::shell
