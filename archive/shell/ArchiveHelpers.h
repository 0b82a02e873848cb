#pragma once
// Small helpers the archive folders, views and dialogs share: the archive
// type of a file name, sizes in kilobytes, the method and attribute column
// texts, path levels, returned names, menu merging and the change callback.
//
// The shared helpers that are no function of their own here, and where
// their work is done:
// - BuildTransferList: CCompressOperation::AddRoutine, which picks
//   BuildFileEntryList (files) or BuildArchiveEntryList (items of another
//   archive) by the list's kind (ArchiveTransfer.h).
// - CopyMultiString, CopyMultiStringGlobal: path lists travel as QStringList
//   and QList<QByteArray>, copied by value; the clipboard and drag blocks are
//   written by the data object (ArchiveDataObject).
// - StrRetToText: StrRetToBuffer below; GetPidlDisplayName, BindParentFolder
//   and GetPathParsingName: the folder's GetDisplayNameOf and pf::shell's
//   item lists, where a caller needs a name.
// - InvokePidlVerb, ShowPidlProperties: the view's Help command opens the help
//   file through the archive user interface (ArchiveViewCommands, cmd::HELP); the
//   archive file's own pages come from the extension object (ArchiveShellExt).
// - LoadSubMenu: the menus are built from their item tables (ArchiveItemMenu,
//   ArchiveViewCommands) rather than loaded from resources.
// - FindFolderInList, IsPathOrParentInList: the drop target's test for items
//   dropped on their own archive (ArchiveDropTarget::DragEnter) and
//   IsPathInFolder below.

#include "platform/core/Types.h"
#include "platform/shell/ShellTypes.h"

#include <QByteArray>
#include <QString>

namespace pf::ui {
class Menu;
}

namespace ArchiveType {
inline constexpr int Zip = 1;
inline constexpr int Arj = 2;
inline constexpr int Rar = 4;
inline constexpr int Tar = 8;
inline constexpr int Lzh = 16;
inline constexpr int Cab = 32;
inline constexpr int Jar = 64;
inline constexpr int Ear = 128;
inline constexpr int War = 256;
} // namespace ArchiveType

// The type code of a path's extension (case-insensitive); 0 for others.
int GetArchiveTypeFromPath(const QString &path);
// Whether the type is read with the ZIP class (ZIP, JAR, EAR, WAR).
bool IsZipFamily(int type);

// The items of the menu a right-button drop on an archive shows.
inline constexpr pf::u32 kDropMoveHere = 40025, kDropCopyHere = 40026;

// "0 bytes", else floor(size / 1024) + 1 grouped with " KB"; writes at most
// size - 1 characters and a terminator; nothing for a null or empty buffer.
void FormatSizeText(pf::u32 high, pf::u32 low, char *buffer, int size);
QString FormatSizeText(pf::u64 size);
// Inserts the thousands separator into decimal digits.
QString GroupThousands(const QString &digits);
// The separator and group size (taken from the locale on first use); tests
// set them.
void SetThousandsFormat(QChar separator, int group);

// -1 for a missing buffer; else the length written.
int GetMethodName(int method, char *buffer, int size);
QString GetMethodName(int method);
int GetAttributeText(pf::u32 attributes, char *buffer, int size);
QString GetAttributeText(pf::u32 attributes);

// Removes one trailing separator, then the last level (with the flag also
// the separator before it). false for an empty path.
bool StripLastPathLevel(QByteArray &path, bool dropSeparator);
bool IsPathInFolder(const QByteArray &path, const QByteArray &folder);

// A returned name into a buffer: WStr converted, Offset taken from `item`
// (false without it), CStr copied; the buffer is emptied on false.
bool StrRetToBuffer(char *buffer, int size, const pf::shell::StrRet &name, const pf::u8 *item);

// Merges `source` into `target` at `position` with ids moved by `offset`
// (those past `limit` left out); flag 1 keeps separators around the block,
// flag 2 gives pop-ups ids. Never leaves two separators together. Answers
// the largest id inserted + 1, or the offset.
pf::u32 MergeMenuInto(
    pf::ui::Menu *target, const pf::ui::Menu *source, int position, pf::u32 offset, pf::u32 limit, int flags);
// The position of the browser's view-options separator; -1 when none.
int FindViewOptionsSeparator(const pf::ui::Menu *menu);

// One command of a context menu: its offset, verb and help text id.
struct ArchiveCommandRow
{
    pf::u32 offset;
    const char *verb;
    int help;
};
// The command of a table named by its verb (compared with `verbCase`) or,
// when the verb is empty, by its offset; null when the table has none.
const ArchiveCommandRow *FindArchiveCommand(const ArchiveCommandRow *table, int count, pf::u32 offset,
    QByteArrayView verb, Qt::CaseSensitivity verbCase);
template <int N>
const ArchiveCommandRow *FindArchiveCommand(
    const ArchiveCommandRow (&table)[N], pf::u32 offset, QByteArrayView verb, Qt::CaseSensitivity verbCase)
{
    return FindArchiveCommand(table, N, offset, verb, verbCase);
}

// The host's change callback (RegisterNotifyCallback); 0 when none.
int NotifyArchiveChange(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2);

// Byte names case-insensitively, by their decoded text.
bool NamesEqualNoCase(QByteArrayView a, QByteArrayView b);
size_t NameHashNoCase(QByteArrayView name);

// A ZIP comment carries no code-page flag: it is read as UTF-8 when it is
// valid UTF-8 with non-ASCII bytes, else as CP437, and written in CP437 when
// every character fits, else as UTF-8.
QString DecodeArchiveComment(QByteArrayView bytes);
QByteArray EncodeArchiveComment(const QString &text);
