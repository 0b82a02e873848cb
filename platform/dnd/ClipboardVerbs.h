#pragma once
// The namespace's "cut", "copy" and "paste" on the clipboard: cut and copy
// put the items' data object there with "Preferred DropEffect" (2 move, 5
// copy; the file manager's form follows), paste copies or moves the files the
// clipboard holds, ours or another program's, into a folder.

#include "platform/core/HResult.h"
#include "platform/fs/Folders.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace pf::dnd {

// Installs both hooks into the namespace's verb hooks (the others stay), and
// the drop target of file-system folders (GetUIObjectOf with IID_IDropTarget
// on a folder item; call installShellDataObjects first).
void installClipboardVerbs();
// Asked for each file that exists at the destination (the program sets its
// replace prompt); without one, existing files are kept.
std::function<fs::ReplaceAnswer(const QString &existing)> &replacePrompt();
// Copies, or moves, files into a folder; the bus hears of the folder.
HResult transferFiles(const QStringList &files, const QString &folder, bool move);
bool putFilesOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut);
HResult pasteFiles(QWidget *owner, const QString &folder);

} // namespace pf::dnd
