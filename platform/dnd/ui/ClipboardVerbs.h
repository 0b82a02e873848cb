#pragma once
// The namespace's "cut", "copy" and "paste" on the clipboard: cut and copy
// put the items' data object there with "Preferred DropEffect" (2 move, 5
// copy; the file manager's form follows), paste copies or moves the files the
// clipboard holds, ours or another program's, into a folder.

#include "platform/core/HResult.h"
#include "platform/core/IUserPrompts.h"
#include "platform/fs/Folders.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace pf::dnd {

// Installs the drop target of file-system folders (GetUIObjectOf with
// IID_IDropTarget on a folder item; call installShellDataObjects first). Its
// drops ask `prompts` before a file is replaced (not owned; it outlives the
// hook). The clipboard's verbs below are a verb handler's to call.
void installFolderDropTargets(IUserPrompts &prompts);
// Told the file being copied and the bytes done of the whole transfer;
// false cancels it.
using TransferProgress = std::function<bool(const QString &current, qint64 done, qint64 total)>;
// Copies, or moves, files into a folder; the bus hears of the folder. Each
// file that exists at the destination is put to prompts.askReplace; a "to
// all" answer holds for the rest of the files. A cancel
// (by the progress or the prompt) stops at once: the file being copied is
// removed, files already there stay, and the original of an unfinished move
// stays where it was; the result is then the cancel's error.
HResult transferFiles(const QStringList &files, const QString &folder, bool move, IUserPrompts &prompts,
    const TransferProgress &progress = {});
// The progress window of pastes and drops (owned by the returned callback):
// it shows once the transfer has run `showAfterMs`, and its Cancel stops it.
TransferProgress transferProgressWindow(QWidget *owner, bool move, int showAfterMs = 500);
bool putFilesOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut);
HResult pasteFiles(QWidget *owner, const QString &folder, IUserPrompts &prompts);
// Whether the clipboard holds files to paste.
bool clipboardHasFiles();

} // namespace pf::dnd
