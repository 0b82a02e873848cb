#pragma once
// The folder chooser (SHBrowseForFolder): a dialog over a lazy tree of the
// namespace's folders below a root, with a title, an optional status text,
// folders only or with files (and URLs), a "New Folder" button that makes a
// folder (numbered when the name is taken) and renames it in place, and a
// callback told when the dialog opens and when the selection changes, which
// may select a folder, set the status text and enable OK.
//
// Control ids (objectNames): tree 14145, title 14146, status 14147, OK 1,
// Cancel 2, New Folder 14150.

#include "platform/shell/IdList.h"

#include <QString>

#include <functional>

class QWidget;

namespace pf::shell {

namespace bif {
constexpr u32 RETURNONLYFSDIRS = 0x1;
constexpr u32 DONTGOBELOWDOMAIN = 0x2;
constexpr u32 STATUSTEXT = 0x4;
constexpr u32 NEWDIALOGSTYLE = 0x40;
constexpr u32 BROWSEINCLUDEURLS = 0x80;
constexpr u32 NONEWFOLDERBUTTON = 0x200;
constexpr u32 BROWSEINCLUDEFILES = 0x4000;
} // namespace bif

namespace bffm {
constexpr u32 INITIALIZED = 1;
constexpr u32 SELCHANGED = 2;
} // namespace bffm

namespace browseid {
constexpr int TREE = 14145;
constexpr int TITLE = 14146;
constexpr int STATUS = 14147;
constexpr int NEW_FOLDER = 14150;
} // namespace browseid

// What the callback may do to the dialog.
class IBrowseControl
{
public:
    // Selects an absolute list (opening the tree down to it); false when the
    // list is not below the root or not found.
    virtual bool setSelection(const u8 *absolute) = 0;
    virtual bool setSelectionPath(const QString &path) = 0;
    virtual void setStatusText(const QString &text) = 0;
    virtual void enableOk(bool enable) = 0;
    virtual QWidget *window() = 0;

protected:
    ~IBrowseControl() = default;
};

struct BrowseInfo
{
    QWidget *owner = nullptr;
    IdList root; // null or empty: the desktop
    QString title;
    u32 flags = 0;
    // msg INITIALIZED (selection null) or SELCHANGED (the absolute list).
    std::function<void(IBrowseControl &dialog, u32 msg, const u8 *selection)> callback;
};

// The chosen folder's absolute list, or null when the user cancels.
// `displayName` (may be null) gets the chosen item's name.
IdList browseForFolder(const BrowseInfo &info, QString *displayName = nullptr);

} // namespace pf::shell
