#pragma once
// Where the node folders open their property sheets: the sheets live with
// the views, above this floor, and are handed in with the library's other
// services (SetLinkServices); a test hands in a fake.
//
// Threading: the user-interface thread.

#include "platform/core/Types.h"

#include <QtGlobal>

class CSF_Node;
QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

class ILinkSheets
{
public:
    virtual ~ILinkSheets() = default;
    // The folder sheet for a new child of the folder; 1 when the user
    // pressed OK and the child was made.
    virtual int runForNewItem(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames, bool withLocation)
        = 0;
    // The sheet of an existing node (only the feed pages with feedOnly).
    virtual int showForNode(CSF_Node *node, QWidget *owner, bool feedOnly) = 0;
    // The sheet of a node showing other values (a dropped link); what the
    // user accepts goes to the node.
    virtual int showWithValues(CSF_Node *node, QWidget *owner, const CSF_Node *values) = 0;
    // The root's own sheet; 1 when it was shown.
    virtual int showRootProperties(QWidget *owner) = 0;
    // "Add To Velunor Bookmark" with the folder tree; 1 when added.
    virtual int runAddSheet(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames)
        = 0;
};
