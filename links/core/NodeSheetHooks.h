#pragma once
// Where the node folders open their property sheets: the sheets live with
// the views, above this floor, and put themselves here when the library
// starts. An unset hook is a sheet that cannot be shown (its cancel).
//
// Threading: set at start on the main thread, called on it.

#include "platform/core/Types.h"

#include <QString>

#include <functional>

class CSF_Node;
class QWidget;

struct NodeSheetHooks
{
    // The folder sheet for a new child of the folder; 1 when the user
    // pressed OK and the child was made.
    std::function<int(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames, bool withLocation)>
        runForNewItem;
    // The sheet of an existing node (only the feed pages with feedOnly).
    std::function<int(CSF_Node *node, QWidget *owner, bool feedOnly)> showForNode;
    // The sheet of a node showing other values (a dropped link); what the
    // user accepts goes to the node.
    std::function<int(CSF_Node *node, QWidget *owner, const CSF_Node *values)> showWithValues;
    // The root's own sheet.
    std::function<void(QWidget *owner)> showRootProperties;
    // "Add To Velunor Bookmark" with the folder tree; 1 when added.
    std::function<int(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames)>
        runAddSheet;
};

void SetNodeSheetHooks(NodeSheetHooks hooks);
const NodeSheetHooks &nodeSheetHooks();
