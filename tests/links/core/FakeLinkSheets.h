/*
 * Forwards every sheet request to a std::function the test assigns and hands its int result back
 * to the caller. Where none is assigned, the result is 0 and no argument is read, so null folders,
 * nodes or owners pass through unnoticed. The functions are tested before the call, because
 * calling an empty std::function throws.
 */
#pragma once
// The node sheets for tests: each answers through the function the test
// sets; unset, it is a sheet the user cancels.

#include "links/core/ILinkSheets.h"

#include <QString>

#include <functional>

namespace vrtest {

class FakeLinkSheets final : public ILinkSheets
{
public:
    // The parameters match runForNewItem one for one, so a test can check the very values the
    // caller proposed for the new item.
    std::function<int(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames, bool withLocation)>
        onRunForNewItem;
    std::function<int(CSF_Node *node, QWidget *owner, bool feedOnly)> onShowForNode;
    // The values come as a const node apart from the node shown, so the function can compare the
    // two but not change the proposed values.
    std::function<int(CSF_Node *node, QWidget *owner, const CSF_Node *values)> onShowWithValues;
    std::function<int(QWidget *owner)> onShowRootProperties;
    // Same list as onRunForNewItem without withLocation; a test that expects this sheet must set
    // this function, as the two do not stand in for each other.
    std::function<int(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames)>
        onRunAddSheet;

    int runForNewItem(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames, bool withLocation) override
    {
        return onRunForNewItem
            ? onRunForNewItem(folder, owner, type, name, location, script, frames, withLocation)
            : 0;
    }
    int showForNode(CSF_Node *node, QWidget *owner, bool feedOnly) override
    {
        return onShowForNode ? onShowForNode(node, owner, feedOnly) : 0;
    }
    int showWithValues(CSF_Node *node, QWidget *owner, const CSF_Node *values) override
    {
        return onShowWithValues ? onShowWithValues(node, owner, values) : 0;
    }
    int showRootProperties(QWidget *owner) override
    {
        return onShowRootProperties ? onShowRootProperties(owner) : 0;
    }
    int runAddSheet(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
        const QString &location, const QString &script, const QString &frames) override
    {
        return onRunAddSheet ? onRunAddSheet(folder, owner, type, name, location, script, frames) : 0;
    }
};

} // namespace vrtest
