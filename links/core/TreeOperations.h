#pragma once
// The tree's operations that change it while the user watches the progress
// dialog: copying and moving nodes between folders (drops and pastes of the
// folder format), with the replace question for a name that exists and
// "Copy of " names on the node's own folder. One such operation runs at a
// time across processes (TreeOperationMarker); the work runs on the tree's
// thread in steps, the dialog taking its events between them.
//
// Errors: messages through the host's prompts; results as each says.

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QString>

#include <functional>

class CSF_Node;
class ITreeProgress;
class QWidget;

// The answers of the replace question.
namespace replaceanswer {
inline constexpr int yesToAll = 3059;
inline constexpr int no = 3060;
inline constexpr int yes = 3062;
inline constexpr int cancel = 2;
} // namespace replaceanswer

// A node of the name exists where a copy goes: the name, both modification
// dates (OLE dates) and what both icons are drawn from (the icon GUID, or
// for the zero GUID the node's type and location).
struct FolderReplaceQuestion
{
    QString name;
    double existingModified = 0;
    double incomingModified = 0;
    pf::Guid existingIcon, incomingIcon;
    pf::u16 existingType = 0, incomingType = 0;
    QString existingLocation, incomingLocation;
};

// Runs `work` as the one tree operation of the machine, behind a progress
// dialog over `owner` when the library has one (null otherwise). False (and
// message 33005) when another operation runs.
bool RunTreeOperation(QWidget *owner, const std::function<void(ITreeProgress *)> &work);

// Copies (or moves) the node at sourcePath with its subtree into the folder
// at targetPath under *name (which receives the name used). `created` (null
// for a move) dates the copy. `decision` starts at replaceanswer::yes and
// keeps the replace answers. The inserted copy, or null.
CSF_Node *CopyNodeToFolder(const QString &sourcePath, const QString &targetPath, QString *name,
    const double *created, bool move, ITreeProgress *progress, int *decision, QWidget *owner);

// A deep copy of a node and its subtree at the given depth (a new node GUID
// each; containers keep their headlines); one reference for the caller, or
// null.
CSF_Node *CreateFolderObject(CSF_Node *source, int depth, ITreeProgress *progress);
