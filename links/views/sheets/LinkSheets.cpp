/*
 * Opens the property sheet that fits each request: one for playback nodes, one for the root, one
 * for adding, and a general one for the rest. Each call builds its sheet as a local object, runs
 * it and returns an int, so no sheet outlives its call.
 */
#include "links/views/sheets/LinkSheets.h"

#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Play.h"
#include "links/views/sheets/AddSheet.h"
#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/PlaybackSheet.h"
#include "links/views/sheets/RootSheet.h"
#include "strings/VrLink.h"

namespace {

constexpr int kPropertiesSuffix = IDS_PROPERTIES_SUFFIX;

} // namespace

int CLinkSheets::runForNewItem(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
    const QString &location, const QString &script, const QString &frames, bool withLocation)
{
    CPS_Folder sheet(folder, LoadResString(kPropertiesSuffix), owner);
    return sheet.RunForNewItem(owner, name, location, script, frames, type, withLocation);
}

int CLinkSheets::showForNode(CSF_Node *node, QWidget *owner, bool feedOnly)
{
    // The object's class decides here, not its stored type; a failed cast yields null and falls
    // through to the general sheet.
    if (auto *play = dynamic_cast<CSF_Play *>(node)) {
        CPS_Folder_Play sheet(play, LoadResString(kPropertiesSuffix), owner);
        return sheet.ShowForItem() ? 1 : 0;
    }
    CPS_Folder sheet(node, LoadResString(kPropertiesSuffix), owner);
    return sheet.ShowForNode(feedOnly);
}

int CLinkSheets::showWithValues(CSF_Node *node, QWidget *owner, const CSF_Node *values)
{
    // Playback nodes are turned away before any sheet exists, so the caller gets 0 and nothing is
    // shown. The node is dereferenced here and must not be null.
    if (links::typeOf(node->m_wType) == links::nodePlayback)
        return 0;
    CPS_Folder sheet(node, LoadResString(kPropertiesSuffix), owner);
    return sheet.ShowForNode(false, values);
}

int CLinkSheets::showRootProperties(QWidget *owner)
{
    CPS_Folder_Top sheet(QString::fromUtf16(links::rootName) + LoadResString(kPropertiesSuffix), owner);
    sheet.DoModal();
    // The result of DoModal is dropped, so 1 doesn't tell the caller how the sheet was closed.
    return 1;
}

int CLinkSheets::runAddSheet(CSF_Node *folder, QWidget *owner, pf::u16 type, const QString &name,
    const QString &location, const QString &script, const QString &frames)
{
    CPS_Folder_AF sheet(folder, owner);
    // The final true is fixed here, whereas runForNewItem lets its caller choose withLocation.
    return sheet.Run(owner, name, location, script, frames, type, true);
}
