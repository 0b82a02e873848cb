// The folder tree's commands, command states, item menus, keys, label
// editing, cut marking and drag and drop. Actions on a tree item run the
// archive library's own verbs for that item; the tree does no archive work.

#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ShellMenuMerger.h"
#include "archive-viewer/ShellViewHost.h"
#include "archive-viewer/ViewerCommands.h"
#include "archive/shell/IArchiveFolder.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAViewer.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>

using namespace pf;
using namespace pf::shell;

namespace {

constexpr u32 kMenuFlags = cmf::EXPLORE | cmf::CANRENAME | cmf::INCLUDESTATIC;
constexpr u32 kAsterisk = 0x40;
constexpr u32 kExclamation = 0x30;

QByteArray verbAt(IContextMenu *menu, u32 offset)
{
    QByteArray verb;
    if (!menu || failed(menu->GetCommandString(offset, gcs::VERBA, &verb)))
        return {};
    return verb.left(260);
}

// The drag of a tree item: the button that started it drags, Escape cancels.
class TreeDropSource final : public dnd::IDropSource, public RefCounted
{
public:
    TreeDropSource()
        : RefCounted(1)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(static_cast<dnd::IDropSource *>(this), iid, out,
            { interfaceEntry<dnd::IDropSource>(dnd::IID_IDropSource, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult QueryContinueDrag(bool escapePressed, u32) override
    {
        return escapePressed ? dnd::DRAGDROP_S_CANCEL : S_OK;
    }
    HResult GiveFeedback(u32) override { return dnd::DRAGDROP_S_USEDEFAULTCURSORS; }
};

} // namespace

// Drops onto the tree go to the drop target of the folder under the
// pointer; resting on an item's button or icon toggles it, the edges scroll.
class CArchiveFolderTree::DropTarget final : public dnd::IDropTarget, public RefCounted
{
public:
    explicit DropTarget(CArchiveFolderTree *tree)
        : RefCounted(0)
        , m_tree(tree)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(static_cast<dnd::IDropTarget *>(this), iid, out,
            { interfaceEntry<dnd::IDropTarget>(dnd::IID_IDropTarget, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    void detach() { m_tree = nullptr; }

    HResult DragEnter(dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override
    {
        if (!m_tree)
            return E_FAIL;
        if (autoScroll(screen))
            return S_OK;
        m_data = ComPtr<dnd::IDataObject>(data);
        m_keyState = keyState;
        m_lastAnswer = dnd::DROPEFFECT_NONE;
        enterItem(itemAt(screen), keyState, screen, effect);
        return S_OK;
    }
    HResult DragOver(u32 keyState, QPoint screen, u32 *effect) override
    {
        if (!m_tree)
            return E_FAIL;
        if (autoScroll(screen))
            return S_OK;
        ArchiveTreeItem *item = itemAt(screen);
        const bool onButton = item && overButtonOrIcon(item, screen);
        if (item != m_item || onButton != m_onButton)
            m_stamp = QDateTime::currentMSecsSinceEpoch();
        m_onButton = onButton;
        if (item != m_item) {
            leaveItem();
            enterItem(item, keyState, screen, effect);
        } else if (keyState != m_keyState && m_target) {
            m_keyState = keyState;
            u32 e = effect ? *effect : 0;
            m_target->DragOver(keyState, screen, &e);
            m_lastAnswer = e;
            if (effect)
                *effect = e;
        } else if (effect) {
            *effect = m_target ? m_lastAnswer : dnd::DROPEFFECT_NONE;
        }
        // Resting on the button or icon toggles the item each half second.
        if (item && onButton && QDateTime::currentMSecsSinceEpoch() - m_stamp > 500) {
            m_tree->FillChildren(item);
            item->setExpanded(!item->isExpanded());
            m_stamp = QDateTime::currentMSecsSinceEpoch();
        }
        return S_OK;
    }
    HResult DragLeave() override
    {
        leaveItem();
        reset();
        return S_OK;
    }
    HResult Drop(dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override
    {
        HResult r = S_FALSE;
        if (m_target) {
            const ComPtr<dnd::IDropTarget> target = m_target;
            r = target->Drop(data, keyState, screen, effect);
        } else if (effect) {
            *effect = dnd::DROPEFFECT_NONE;
        }
        highlight(nullptr);
        m_target = nullptr;
        reset();
        return r;
    }

private:
    ArchiveTreeItem *itemAt(QPoint screen) const
    {
        const QPoint local = m_tree->viewport()->mapFromGlobal(screen);
        return static_cast<ArchiveTreeItem *>(m_tree->itemAt(local));
    }
    bool overButtonOrIcon(ArchiveTreeItem *item, QPoint screen) const
    {
        const QRect rect = m_tree->visualItemRect(item);
        const QPoint local = m_tree->viewport()->mapFromGlobal(screen);
        return local.x() < rect.left() + m_tree->iconSize().width() + 4;
    }
    void enterItem(ArchiveTreeItem *item, u32 keyState, QPoint screen, u32 *effect)
    {
        m_item = item;
        highlight(item);
        m_target = nullptr;
        if (ComPtr<IShellFolder> folder = m_tree->bindFolder(item)) {
            void *out = nullptr;
            if (succeeded(folder->CreateViewObject(m_tree, dnd::IID_IDropTarget, &out)) && out)
                m_target = ComPtr<dnd::IDropTarget>::adopt(static_cast<dnd::IDropTarget *>(out));
        }
        u32 e = effect ? *effect : 0;
        if (m_target && m_data)
            m_target->DragEnter(m_data.get(), keyState, screen, &e);
        else
            e = dnd::DROPEFFECT_NONE;
        m_lastAnswer = e;
        if (effect)
            *effect = e;
    }
    void leaveItem()
    {
        if (m_target)
            m_target->DragLeave();
        m_target = nullptr;
        highlight(nullptr);
        m_item = nullptr;
    }
    void highlight(ArchiveTreeItem *item)
    {
        if (!m_tree)
            return;
        if (m_highlighted)
            m_highlighted->setBackground(0, QBrush());
        m_highlighted = item;
        if (item)
            item->setBackground(0, m_tree->palette().highlight().color().lighter(160));
    }
    // Near an edge the tree scrolls a line on every third resting call.
    bool autoScroll(QPoint screen)
    {
        if (screen != m_lastPoint) {
            m_lastPoint = screen;
            return false;
        }
        if (m_countdown-- > 0)
            return false;
        m_countdown = 2;
        const QPoint p = m_tree->viewport()->mapFromGlobal(screen);
        const int h = m_tree->visualItemRect(m_tree->topLevelItem(0)).height();
        const QRect client = m_tree->viewport()->rect();
        QScrollBar *v = m_tree->verticalScrollBar();
        QScrollBar *hz = m_tree->horizontalScrollBar();
        bool scrolled = false;
        if (p.y() < 2 * h && v->value() > v->minimum()) {
            v->setValue(v->value() - 1);
            scrolled = true;
        } else if (p.y() > client.height() - 2 * h && p.y() < client.height() && v->value() < v->maximum()) {
            v->setValue(v->value() + 1);
            scrolled = true;
        }
        if (p.x() < 2 * h && hz->value() > hz->minimum()) {
            hz->setValue(hz->value() - hz->singleStep());
            scrolled = true;
        } else if (p.x() > client.width() - 2 * h && p.x() < client.width() && hz->value() < hz->maximum()) {
            hz->setValue(hz->value() + hz->singleStep());
            scrolled = true;
        }
        return scrolled;
    }
    void reset()
    {
        m_item = nullptr;
        m_data = nullptr;
        m_lastPoint = QPoint(-1, -1);
        m_onButton = false;
    }

    CArchiveFolderTree *m_tree;
    ComPtr<dnd::IDataObject> m_data;
    ComPtr<dnd::IDropTarget> m_target;
    ArchiveTreeItem *m_item = nullptr;
    ArchiveTreeItem *m_highlighted = nullptr;
    u32 m_keyState = 0;
    u32 m_lastAnswer = 0;
    QPoint m_lastPoint { -1, -1 };
    qint64 m_stamp = 0;
    bool m_onButton = false;
    int m_countdown = 2;
};

void CArchiveFolderTree::installDropTarget()
{
    const ComPtr<DropTarget> target(new DropTarget(this));
    if (succeeded(dnd::RegisterDragDrop(this, target.get())))
        m_dropTarget = ComPtr<dnd::IDropTarget>(target.get());
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (!m_reopenEditor)
            m_editingLabel = false;
    });
}

void CArchiveFolderTree::removeDropTarget()
{
    if (!m_dropTarget)
        return;
    static_cast<DropTarget *>(m_dropTarget.get())->detach();
    dnd::RevokeDragDrop(this);
    m_dropTarget = nullptr;
}

bool CArchiveFolderTree::beginRename(ArchiveTreeItem *item)
{
    // Only a folder the library lets rename, never the archive itself.
    if (!item || item->root || !(item->attributes & sfgao::CANRENAME))
        return false;
    m_editBefore = item->text(0);
    m_editingLabel = true;
    editItem(item, 0);
    return true;
}

void CArchiveFolderTree::invalidateCommandState()
{
    if (m_merger)
        m_merger->Invalidate();
}

void CArchiveFolderTree::sendViewCommand(u32 id)
{
    if (!m_view)
        return;
    if (const auto commands = queryInterface<IViewCommands>(m_view.get(), IID_IViewCommands))
        commands->execCommand(id);
}

void CArchiveFolderTree::goUp()
{
    // The archive itself has no parent here: a beep.
    if (!m_current || m_current->root || !m_current->parent())
        beep(kAsterisk);
    else
        setCurrentItem(m_current->parent());
}

bool CArchiveFolderTree::runVerbOnCurrent(const char *verb)
{
    return TrackItemMenu(QPoint(), m_current, verb);
}

bool CArchiveFolderTree::OnCommand(u32 id)
{
    if (!m_viewWindow)
        return false;
    const bool focus = treeHasFocus();
    switch (id) {
    case avcmd::UP:
        goUp();
        return true;
    case avcmd::EXTRACT:
        if (!Extract())
            beep(kAsterisk);
        return true;
    case avcmd::VIEW_TYPE:
        m_merger->ViewTypeClick();
        return true;
    case avcmd::PASTE:
        sendViewCommand(avview::PASTE);
        return true;
    case avcmd::NEW_FOLDER:
        sendViewCommand(avview::NEW_FOLDER);
        return true;
    default:
        break;
    }
    // With the focus in the tree these act on its current folder through the
    // library's verb, otherwise on the view's selection.
    struct VerbRow
    {
        u32 id;
        const char *verb;
        u32 viewCommand;
    };
    static constexpr VerbRow kVerbRows[] = {
        { avcmd::PROPERTIES, "properties", avview::PROPERTIES },
        { avcmd::COPY, "copy", avview::COPY },
        { avcmd::CUT, "cut", avview::CUT },
        { avcmd::DELETE_ITEMS, "delete", avview::DELETE_ITEMS },
    };
    for (const VerbRow &row : kVerbRows) {
        if (row.id != id)
            continue;
        if (focus)
            runVerbOnCurrent(row.verb);
        else
            sendViewCommand(row.viewCommand);
        return true;
    }
    if (id > avcmd::LAST_SHELL_ID)
        return false;
    if (!m_merger->RunCommand(id))
        sendViewCommand(id);
    return true;
}

static bool clipboardHoldsFiles()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data
        && (data->hasUrls()
            || data->hasFormat(dnd::mimeTypeForName(QStringLiteral("Velunor Archive HDROP Format"))));
}

bool CArchiveFolderTree::OnUpdateCommand(u32 id, bool *enabled, bool *checked)
{
    *checked = false;
    const bool focus = treeHasFocus();
    switch (id) {
    case avcmd::UP:
        *enabled = m_current && !m_current->root;
        return true;
    case avcmd::EXTRACT: {
        bool any = false;
        if (m_view) {
            void *out = nullptr;
            if (succeeded(m_view->GetItemObject(svgio::SELECTION, dnd::IID_IDataObject, &out)) && out) {
                // Only whether there is a selection counts.
                ComPtr<dnd::IDataObject>::adopt(static_cast<dnd::IDataObject *>(out));
                any = true;
            }
        }
        *enabled = focus || any;
        return true;
    }
    case avcmd::COPY:
        m_merger->UpdateCommand(id, enabled);
        return true;
    case avcmd::CUT:
    case avcmd::DELETE_ITEMS:
        m_merger->UpdateCommand(id, enabled);
        if (m_currentIsRoot && focus)
            *enabled = false;
        return true;
    case avcmd::PASTE:
        *enabled = !isReadOnly() && clipboardHoldsFiles();
        return true;
    case avcmd::NEW_FOLDER:
        *enabled = !isReadOnly();
        return true;
    default:
        return false;
    }
}

bool CArchiveFolderTree::TrackItemMenu(QPoint screen, ArchiveTreeItem *item, const char *verb)
{
    if (!item)
        item = static_cast<ArchiveTreeItem *>(itemAt(viewport()->mapFromGlobal(screen)));
    if (!item || !item->parentFolder)
        return false;
    const u8 *items[] = { item->relative.data() };
    void *out = nullptr;
    if (failed(item->parentFolder->GetUIObjectOf(this, 1, items, IID_IContextMenu, &out)) || !out)
        return false;
    const ComPtr<IContextMenu> context = ComPtr<IContextMenu>::adopt(static_cast<IContextMenu *>(out));
    ui::Menu menu;
    if (failed(context->QueryContextMenu(&menu, 0, 0, avcmd::LAST_SHELL_ID, kMenuFlags)))
        return false;
    u32 chosen = 0;
    QByteArray chosenVerb;
    if (verb) {
        for (int i = 0; i < menu.count() && !chosen; ++i) {
            const ui::Menu::Item *it = menu.itemAt(i);
            if (it->isSeparator() || it->subMenu || it->id < 1 || it->id > avcmd::LAST_SHELL_ID)
                continue;
            if (verbAt(context.get(), it->id) == verb)
                chosen = it->id;
        }
        if (!chosen)
            return false;
        chosenVerb = verb;
    } else {
        if (item->root) {
            menu.insert(0, ui::mf::STRING, avcmd::EXPLORE_ITEM, pf::loadString(IDS_MENU_EXPLORE));
            menu.setDefaultItem(avcmd::EXPLORE_ITEM);
            for (int i = 0; i < menu.count(); ++i) {
                const ui::Menu::Item *it = menu.itemAt(i);
                if (it->isSeparator() || it->id > avcmd::LAST_SHELL_ID)
                    continue;
                const QByteArray v = verbAt(context.get(), it->id);
                if (v.compare("delete", Qt::CaseInsensitive) == 0
                    || v.compare("rename", Qt::CaseInsensitive) == 0 || v == "cut")
                    menu.setFlags(it->id, ui::mf::GRAYED, ui::mf::GRAYED);
            }
        }
        const ui::PopupMenuNotice notice;
        chosen = ui::trackPopupMenu(
            menu, ui::tpm::RETURNCMD | ui::tpm::RIGHTBUTTON, screen.x(), screen.y(), this);
        if (!chosen)
            return false;
        if (chosen != avcmd::EXPLORE_ITEM)
            chosenVerb = verbAt(context.get(), chosen);
    }
    if (chosen == avcmd::EXPLORE_ITEM || chosenVerb.compare("Explore", Qt::CaseInsensitive) == 0) {
        if (item != m_current)
            setCurrentItem(item);
        return true;
    }
    if (chosenVerb == "rename")
        return beginRename(item);
    const bool hadFocus = hasFocus();
    CmInvokeCommandInfo info;
    info.owner = this;
    info.verbOffset = chosen;
    const bool ok = succeeded(context->InvokeCommand(info));
    if (hadFocus && !hasFocus())
        setFocus();
    if (ok && chosenVerb.compare("cut", Qt::CaseInsensitive) == 0)
        markCut(item);
    return ok;
}

bool CArchiveFolderTree::Extract()
{
    if (treeHasFocus()) {
        bool ok = false;
        if (m_currentIsRoot) {
            if (IArchiveFolder *archive = archiveFolder()) {
                // The library's Extract dialog for the whole archive.
                archive->ExtractItems(this, nullptr, nullptr, nullptr, false);
                ok = true;
            }
        } else {
            ok = runVerbOnCurrent("Extract");
        }
        if (!hasFocus())
            setFocus();
        return ok;
    }
    if (!m_view)
        return false;
    void *out = nullptr;
    if (failed(m_view->GetItemObject(svgio::SELECTION, IID_IContextMenu, &out)) || !out)
        return false;
    const ComPtr<IContextMenu> context = ComPtr<IContextMenu>::adopt(static_cast<IContextMenu *>(out));
    ui::Menu menu;
    if (failed(context->QueryContextMenu(&menu, 0, 0, avcmd::LAST_SHELL_ID, kMenuFlags)))
        return false;
    bool any = false;
    bool last = false;
    for (int i = menu.count() - 1; i >= 0; --i) {
        const ui::Menu::Item *it = menu.itemAt(i);
        if (it->isSeparator() || it->id > avcmd::LAST_SHELL_ID)
            continue;
        if (verbAt(context.get(), it->id).compare("Extract", Qt::CaseInsensitive) != 0)
            continue;
        CmInvokeCommandInfo info;
        info.owner = window();
        info.verbOffset = it->id;
        last = succeeded(context->InvokeCommand(info));
        any = true;
    }
    return any && last;
}

bool CArchiveFolderTree::HandleKey(QKeyEvent *key, QWidget *focus)
{
    if (m_editingLabel || key->type() != QEvent::KeyPress)
        return false;
    const Qt::KeyboardModifiers mods
        = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    auto verb = [this](const char *v) {
        if (!runVerbOnCurrent(v))
            beep(kExclamation);
        return true;
    };
    auto post = [this](u32 id) {
        if (postCommand)
            postCommand(id);
        else
            QMetaObject::invokeMethod(
                this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
        return true;
    };
    if (focus == this) {
        if (mods == Qt::AltModifier && (k == Qt::Key_Return || k == Qt::Key_Enter))
            return verb("properties");
        if (mods & Qt::AltModifier)
            return false;
        switch (k) {
        case Qt::Key_Backspace:
            goUp();
            return true;
        case Qt::Key_Insert:
            if (mods == Qt::ControlModifier)
                return verb("copy");
            if (mods == Qt::ShiftModifier)
                return verb("paste");
            return false;
        case Qt::Key_Delete:
            if (m_currentIsRoot) {
                beep(kExclamation);
                return false;
            }
            return verb("delete");
        case Qt::Key_C:
            return mods == Qt::ControlModifier ? verb("copy") : false;
        case Qt::Key_V:
            return mods == Qt::ControlModifier ? verb("paste") : false;
        case Qt::Key_X:
            return mods == Qt::ControlModifier ? verb("cut") : false;
        case Qt::Key_F2:
            if (mods != Qt::NoModifier || m_currentIsRoot) {
                beep(kExclamation);
                return false;
            }
            return verb("rename");
        case Qt::Key_E:
            return post(avcmd::EXTRACT);
        case Qt::Key_N:
            return post(avcmd::NEW_FOLDER);
        default:
            return false;
        }
    }
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (w == m_combo.data())
            return false;
    bool inView = false;
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (w == m_host.data() || w == this)
            inView = true;
    if (!inView || !m_view)
        return false;
    if (m_view->TranslateAccelerator(key) == S_OK)
        return true;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    switch (k) {
    case Qt::Key_Backspace:
        goUp();
        return true;
    case Qt::Key_E:
        return post(avcmd::EXTRACT);
    case Qt::Key_N:
        return post(avcmd::NEW_FOLDER);
    default:
        return false;
    }
}

void CArchiveFolderTree::markCut(ArchiveTreeItem *item)
{
    if (!item)
        return;
    if (m_cutItem && m_cutItem != item)
        m_cutItem->setForeground(0, QBrush());
    m_cutItem = item;
    item->markedCut = true;
    item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    if (!m_clipboardWatch) {
        m_clipboardWatch = QApplication::clipboard();
        // The next change of the clipboard ends the mark.
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
            if (m_cutItem) {
                m_cutItem->markedCut = false;
                m_cutItem->setForeground(0, QBrush());
            }
            m_cutItem = nullptr;
        });
    }
}

void CArchiveFolderTree::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        auto *item = static_cast<ArchiveTreeItem *>(itemAt(event->pos()));
        if (item)
            TrackItemMenu(event->globalPos(), item, nullptr);
        return;
    }
    if (!m_current)
        return;
    const QRect text = visualItemRect(m_current);
    const QPoint at
        = viewport()->mapToGlobal(QPoint(text.left() + iconSize().width() + 3, text.center().y()));
    TrackItemMenu(at, m_current, nullptr);
}

void CArchiveFolderTree::focusInEvent(QFocusEvent *event)
{
    if (m_view)
        m_view->UIActivate(1);
    invalidateCommandState();
    QTreeWidget::focusInEvent(event);
}

void CArchiveFolderTree::focusOutEvent(QFocusEvent *event)
{
    invalidateCommandState();
    QTreeWidget::focusOutEvent(event);
}

void CArchiveFolderTree::mousePressEvent(QMouseEvent *event)
{
    m_pressItem = static_cast<ArchiveTreeItem *>(itemAt(event->pos()));
    m_pressPoint = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void CArchiveFolderTree::mouseMoveEvent(QMouseEvent *event)
{
    // The drag starts once the pointer leaves a 10 by 10 square.
    if (m_pressItem && (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        && (qAbs(event->pos().x() - m_pressPoint.x()) > 5 || qAbs(event->pos().y() - m_pressPoint.y()) > 5)) {
        ArchiveTreeItem *item = m_pressItem;
        m_pressItem = nullptr;
        startDrag(item);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CArchiveFolderTree::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressItem = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
}

void CArchiveFolderTree::startDrag(ArchiveTreeItem *item)
{
    if (!item || !item->parentFolder)
        return;
    const u8 *items[] = { item->relative.data() };
    void *out = nullptr;
    if (failed(item->parentFolder->GetUIObjectOf(this, 1, items, dnd::IID_IDataObject, &out)) || !out)
        return;
    const ComPtr<dnd::IDataObject> data
        = ComPtr<dnd::IDataObject>::adopt(static_cast<dnd::IDataObject *>(out));
    const auto source = ComPtr<TreeDropSource>::adopt(new TreeDropSource);
    u32 effect = 0;
    dnd::DoDragDrop(data.get(), source.get(),
        dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE | dnd::DROPEFFECT_LINK, &effect, window());
}
