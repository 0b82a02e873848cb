// A folder section's drops and drags: the list's and the section tree's
// drop targets, and the selection of either pane dragged out through the
// Desktop Manager (several icons as outlines carrying their offsets).

#include "desktop/browser/ui/FolderPanelDragDrop.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/ShellListHook.h"
#include "desktop/manager/PaneDrag.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/views/IListViewAccess.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

using namespace pf;
using namespace pf::shell;

namespace {
// The folders whose lists wrap their drop target, kept once for the program.
CShellFolderHook &folderHook()
{
    static CShellFolderHook hook;
    return hook;
}

// The Desktop Manager that runs drags out of the panes (null in a panel
// without one: the views drag on their own then).
IPaneDragHost *paneDragHost(CZR_Panel *panel)
{
    return panel && panel->owner() ? dynamic_cast<IPaneDragHost *>(panel->owner()) : nullptr;
}

u32 effectsOfAttributes(u32 attrs)
{
    return (attrs & sfgao::CANCOPY ? dnd::DROPEFFECT_COPY : 0u)
        | (attrs & sfgao::CANMOVE ? dnd::DROPEFFECT_MOVE : 0u)
        | (attrs & sfgao::CANLINK ? dnd::DROPEFFECT_LINK : 0u);
}

} // namespace

CFolderTreeDrops::Options CFolderPanelDragDrop::treeDropOptions() const
{
    // The Desktop Manager's drag-over settings, as they stand when a drag comes in.
    CFolderTreeDrops::Options options;
    // The panel outlives its views and their drop targets.
    CZR_Panel *panel = m_folderView.panel();
    options.settings = [panel](int &delay, int &flags) {
        if (!panel || !panel->owner())
            return;
        const IPanelOwner::DragOverSettings s = panel->owner()->dragOverSettings();
        delay = s.treeDelayMs;
        flags = s.expandFlags;
    };
    return options;
}

void CFolderPanelDragDrop::dropListDrops()
{
    if (!m_listDrops)
        return;
    if (m_folderView.m_hook)
        m_folderView.m_hook->SetDropTarget(nullptr);
    // Gone at once, or, when a drop is on the stack (the view can change
    // inside it), once that drop has returned: never after the engine.
    m_listDrops = {};
}

void CFolderPanelDragDrop::installListDrops()
{
    CFolderPanelView &view = m_folderView;
    dropListDrops();
    IListViewAccess *access = view.m_hook ? view.m_hook->access() : nullptr;
    if (!access || !view.m_engine || !view.m_folder)
        return;
    QString path;
    if (!view.m_engine->names().GetItemName(view.m_listItem, pf::shell::shgdn::FORPARSING, &path))
        path.clear();
    path.truncate(2048);
    // Folders of the disk are hooked; others keep their own target inside.
    if (path.startsWith(QLatin1Char('/')) && folderHook().Hook(view.m_folder.get(), path))
        m_hookedFolder = view.m_folder.get();
    m_listDrops = ComPtr<CFolderListDrops>::adopt(
        new CFolderListDrops(view.m_engine, access, view.m_folder.get(), path));
    view.m_hook->SetDropTarget(m_listDrops->target());
}

void CFolderPanelDragDrop::unhookFolder()
{
    if (m_hookedFolder) {
        folderHook().Unhook(m_hookedFolder);
        m_hookedFolder = nullptr;
    }
}

void CFolderPanelDragDrop::registerTree(CCtrlBrowserTree *tree)
{
    m_treeDrops = pf::ComPtr<CFolderTreeDrops>(new CFolderTreeDrops(tree, m_folderView.m_engine));
    m_treeDrops->setOptions(treeDropOptions());
    m_treeDrops->Register();
}

void CFolderPanelDragDrop::revokeTree()
{
    if (m_treeDrops) {
        m_treeDrops->Revoke();
        m_treeDrops = {};
    }
}

bool CFolderPanelDragDrop::beginListDrag()
{
    CFolderPanelView &view = m_folderView;
    IPaneDragHost *host = paneDragHost(view.panel());
    IListViewAccess *access = view.m_hook ? view.m_hook->access() : nullptr;
    if (!host || !view.m_view || !access || !view.m_folder)
        return false;
    QList<int> rows;
    for (int r = access->nextItem(-1, lvni::SELECTED); r >= 0; r = access->nextItem(r, lvni::SELECTED))
        rows << r;
    if (rows.isEmpty())
        return true;
    dnd::IDataObject *raw = nullptr;
    if (failed(view.m_view->GetItemObject(
            svgio::SELECTION, dnd::IID_IDataObject, reinterpret_cast<void **>(&raw)))
        || !raw)
        return true;
    auto data = ComPtr<dnd::IDataObject>::adopt(raw);
    std::vector<const u8 *> ids;
    for (int r : rows)
        if (const u8 *id = access->itemId(r))
            ids.push_back(id);
    u32 attrs = sfgao::CANCOPY | sfgao::CANMOVE | sfgao::CANLINK;
    view.m_folder->GetAttributesOf(u32(ids.size()), ids.data(), &attrs);
    PaneDragRequest drag;
    drag.kind = CDragFeedback::ListDrag;
    drag.data = data.get();
    drag.okEffects = effectsOfAttributes(attrs);
    if (!drag.okEffects)
        drag.okEffects = dnd::DROPEFFECT_COPY;
    QWidget *list = access->listWidget();
    auto *scroll = qobject_cast<QAbstractScrollArea *>(list);
    QWidget *viewport = scroll ? scroll->viewport() : list;
    drag.source = list;
    if (rows.size() > 1 && viewport) {
        // Several icons move as their outlines: the icon's box and a line through its label.
        drag.outlineMode = true;
        for (int r : rows) {
            const QRect box = access->itemRect(r);
            if (box.isEmpty())
                continue;
            const QRect screenBox(viewport->mapToGlobal(box.topLeft()), box.size());
            const QRect line(screenBox.left(), screenBox.center().y(), screenBox.width(), 2);
            drag.outlines << DragOutline { u32(r), screenBox, line };
        }
    } else {
        QPoint hot;
        drag.image = access->dragImage(rows, &hot).toImage();
        drag.hotSpot = QPoint(std::max(0, hot.x()), std::max(0, hot.y()));
    }
    // Several icons of the disk carry where each lies from the pointer.
    const QPoint start = viewport ? viewport->mapFromGlobal(QCursor::pos()) : QPoint();
    if (rows.size() > 1 && viewport
        && !dnd::DataObjectHasFormat(
            dnd::registerFormat(QStringLiteral("Velunor Archive IDList Array")), raw))
        addListDragOffsets(data.get(), rows, start);
    // The focused item and the view's answer to the drag (the view may be
    // replaced while the drag runs: the one told is the one told the end).
    const ComPtr<IShellView> shown = view.m_view;
    m_listDrag.Begin(shown.get(), access);
    if (m_listDrops)
        m_listDrops->beginOwnDrag(rows, start, m_listDrops->listOrigin(), m_listDrag.dragMode());
    u32 effect = 0;
    HResult r = host->RunPaneDrag(drag, &effect);
    if (failed(r) && drag.outlineMode) {
        // Nothing to outline: the picture of the items instead.
        drag.outlineMode = false;
        drag.outlines.clear();
        QPoint hot;
        drag.image = access->dragImage(rows, &hot).toImage();
        drag.hotSpot = hot;
        r = host->RunPaneDrag(drag, &effect);
    }
    if (m_listDrops)
        m_listDrops->endOwnDrag();
    IListViewAccess *now = view.m_view == shown && view.m_hook ? view.m_hook->access() : nullptr;
    m_listDrag.End(shown.get(), now, r != dnd::DRAGDROP_S_DROP);
    return true;
}

bool CFolderPanelDragDrop::addListDragOffsets(dnd::IDataObject *data, const QList<int> &rows, QPoint anchor)
{
    IListViewAccess *access = m_folderView.m_hook ? m_folderView.m_hook->access() : nullptr;
    if (!data || !access || rows.size() < 2)
        return false;
    // The focused item first, then the others in their order.
    QList<int> order = rows;
    const int focused = access->nextItem(-1, lvni::FOCUSED | lvni::SELECTED);
    if (focused >= 0 && order.removeOne(focused))
        order.prepend(focused);
    QByteArray block;
    const auto put = [&block](QPoint p) {
        for (const i32 v : { i32(p.x()), i32(p.y()) })
            for (int b = 0; b < 4; ++b)
                block += char((u32(v) >> (8 * b)) & 0xFF);
    };
    put(anchor);
    for (int r : order)
        put(access->itemPosition(r) - anchor);
    dnd::FormatEtc format;
    format.cf = dnd::registerFormat(QStringLiteral("Shell Object Offsets"));
    return succeeded(data->SetData(format, block));
}

bool CFolderPanelDragDrop::beginTreeDrag(quintptr node, const QPoint &point)
{
    CFolderPanelView &view = m_folderView;
    IPaneDragHost *host = paneDragHost(view.panel());
    // The tree in front is the one pressed: the section tree or a lent folder tree.
    CCtrlBrowserTree *tree = view.m_trees->frontFolderTree();
    if (!host || !tree || !view.m_engine || !node || !tree->HoldsNode(node))
        return false;
    const HTREEITEM item = tree->GetItemData(node);
    const u32 allowed = item ? effectsOfAttributes(view.m_engine->GetItemAttributes(item)) : 0;
    if (!allowed)
        return true;
    dnd::IDataObject *raw = nullptr;
    if (!view.m_engine->GetItemUIObject(tree, item, dnd::IID_IDataObject, reinterpret_cast<void **>(&raw))
        || !raw)
        return true;
    auto data = ComPtr<dnd::IDataObject>::adopt(raw);
    PaneDragRequest drag;
    drag.kind = CDragFeedback::TreeDrag;
    drag.sourceKind = 1;
    drag.data = data.get();
    drag.okEffects = dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE | dnd::DROPEFFECT_LINK;
    // The picture: the node's icon and label.
    if (CBrowserTreeWnd *wnd = tree->treeWindow())
        if (QTreeWidgetItem *row = wnd->itemAt(point)) {
            const QRect r = wnd->visualItemRect(row);
            drag.image = wnd->CreateDragImage(CBrowserTreeWnd::handleOf(row)).toImage();
            drag.hotSpot = QPoint(std::max(0, point.x() - r.left()), std::max(0, point.y() - r.top()));
            drag.source = wnd;
            drag.startPoint = wnd->viewport()->mapToGlobal(point);
        }
    u32 effect = 0;
    host->RunPaneDrag(drag, &effect);
    return true;
}
