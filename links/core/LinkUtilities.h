#pragma once
// Small functions of the links library that many parts use: the error
// message, resource texts, the data and icon cache folders, location kinds,
// the connection check, names. Headless: messages go through the module's
// IUserPrompts (LinkModule), owned by the window the caller names.
//
// Errors: as each function says; none throws.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

class QWidget;
class NodeData;

// An error box captioned "Velunor Bookmark Error": the text, a line break and
// the system's text for the code (nothing after the line break for a code
// without one); without a text only the system's text.
// textId names the text's string for logs and tests (0 when none).
int ShowErrorMessage(QWidget *owner, pf::i64 errorCode, const QString &text = QString(), int textId = 0);
// A box captioned "Velunor Bookmark" with the style's buttons and icon; the
// button pressed.
int ShowLinkMessage(QWidget *owner, int textId, const QString &text, unsigned style);
// The system's text for a code, without a final line break; empty when none.
QString GetSystemErrorText(pf::i64 errorCode);
// A text of the library's table (at most 2083 characters).
QString LoadResString(int id);
// Message 36105, 36106 or 36107 with the depth limit, once.
void ShowTooDeepMessage(int textId, QWidget *owner = nullptr);

// "Velunor Data" in the user's documents folder (not made here); empty when
// there is no documents folder.
QString GetDataFolder();
// $XDG_CACHE_HOME/Velunor/VRIcons (mode 0700), made when missing and kept
// for the library's life; empty when it cannot be had.
QString GetIconCacheFolder();
// Every missing folder of the path; true when all exist afterwards.
bool CreateDirectoryPath(const QString &path);
// The same, telling the user of a failure (string 130 for an empty path).
bool CreateDirectoryTree(const QString &path);
// The part before the last "/" (paths are POSIX here); empty without one.
QString GetParentPathPart(const QString &path);

// 0 for an absolute local path (after placeholder expansion and without a
// leading "file://"), 1 otherwise (also for an empty text).
bool IsRelativeLocation(const QString &location);
// 0 empty, 1 absolute local path, 2 anything else (addresses).
int GetLocationKind(const QString &location);
// The value of an internet shortcut's second line (see the .cpp).
QString GetUrlFromShortcutText(const QString &text);
// The first file's name of a "FileGroupDescriptor" block, without folders
// and extension.
QString GetDroppedFileTitle(const QByteArray &fileGroupDescriptor);

// 2 for an absolute local path or a connected system, 1 offline; with an
// owner and no connection the "No Internet Connection !" message is shown.
int CheckInternetConnection(QWidget *owner, const QString &location);
int CheckNodeConnection(QWidget *owner, const NodeData *node);

// Takes out line feeds and carriage returns; < > : / \ | and the double
// quote become "-".
void MakeValidName(QString &name);
// The first name no child of the parent carries (case-insensitive): the
// name, "Copy of " + name, "Copy (2) of " + name, ...; cut to 64 characters.
// False when none of the 65534 candidates is free.
bool MakeUniqueName(const NodeData *parentNode, QString &name);
// The n-th of those candidates (1 the name itself), not cut.
QString UniqueNameCandidate(const QString &base, int n);
