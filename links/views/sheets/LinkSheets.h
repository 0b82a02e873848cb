#pragma once
// The node sheets the folders open (new items, properties, the root's
// sheet, the add sheet); the module hands one to the library
// (SetLinkServices).

#include "links/core/ILinkSheets.h"

class CLinkSheets final : public ILinkSheets
{
public:
    int runForNewItem(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames, bool withLocation) override;
    int showForNode(CSF_Node *node, QWidget *owner, bool feedOnly) override;
    int showWithValues(CSF_Node *node, QWidget *owner, const CSF_Node *values) override;
    int showRootProperties(QWidget *owner) override;
    int runAddSheet(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames) override;
};
