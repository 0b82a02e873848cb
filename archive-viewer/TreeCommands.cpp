// The folder tree's commands, command states, item menus, keys and cut
// marking. Actions on a tree item run the
// archive library's own verbs for that item; the tree does no archive work.

#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ArchiveTreeDrags.h"
#include "archive-viewer/ArchiveTreeLabelEdit.h"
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

// CANRENAME asks for the rename item as well; F2 depends on it, because it finds its command by
// searching the menu for that verb.
constexpr u32 kMenuFlags = cmf::EXPLORE | cmf::CANRENAME | cmf::INCLUDESTATIC;
constexpr u32 kAsterisk = 0x40;
constexpr u32 kExclamation = 0x30;

// The language-independent verb of a menu item, cut to 260 bytes, or empty when there is no menu
// or the call fails. The offset is counted from the first id given to QueryContextMenu. The
// callers here pass 0 for that, so an item's id can be used directly.
QByteArray verbAt(IContextMenu *menu, u32 offset)
{
    QByteArray verb;
    if (!menu || failed(menu->GetCommandString(offset, gcs::VERBA, &verb)))
        return {};
    return verb.left(260);
}

} // namespace

// Only clears a flag and computes nothing, which keeps it cheap enough to call on each selection
// or focus change.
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

// Passing a verb makes TrackItemMenu run the matching item without showing a pop-up, so the point
// plays no part for a current item.
bool CArchiveFolderTree::runVerbOnCurrent(const char *verb)
{
    return TrackItemMenu(QPoint(), m_current, verb);
}

// True means the id was taken, not that the action succeeded: a failed Extract beeps and still
// returns true. Without a view window no command is taken.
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
    // For example, COPY runs the "copy" verb on the current folder while the tree has the focus,
    // and otherwise sends avview::COPY to the view.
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
    // The commands above are matched before this limit, so it applies only to ids that are not
    // handled by name.
    if (id > avcmd::LAST_SHELL_ID)
        return false;
    // The merger is asked first because the id may belong to the File menu it built from the
    // selection; what it does not know goes to the view.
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

// False means the id is not handled here, and *enabled is then left as it was.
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
            // The object is adopted and released at once; without that, each update would leak a
            // reference.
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
        // The root cannot be cut or deleted from the tree. With the focus elsewhere the command
        // concerns the view's selection, so the cached state stands even when the root is current.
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

// Runs one command of an item's context menu, either the one whose verb is given or the one the
// user picks from the pop-up. The menu comes from the item's parent folder. False means there was
// no menu, no such verb, a dismissed pop-up or a failed command. Explore and rename are carried
// out by the tree itself, the rest by the library.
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
    // Ids start at 0, so an id equals the item's offset; verbAt and verbOffset below rely on that.
    if (failed(context->QueryContextMenu(&menu, 0, 0, avcmd::LAST_SHELL_ID, kMenuFlags)))
        return false;
    u32 chosen = 0;
    QByteArray chosenVerb;
    if (verb) {
        for (int i = 0; i < menu.count() && !chosen; ++i) {
            const ui::Menu::Item *it = menu.itemAt(i);
            // Id 0 is left out because 0 in `chosen` stands for nothing found. Items that open a
            // sub-menu are not searched.
            if (it->isSeparator() || it->subMenu || it->id < 1 || it->id > avcmd::LAST_SHELL_ID)
                continue;
            // This comparison is case-sensitive, so callers must spell the verb as the library
            // does, such as "Extract" but "copy".
            if (verbAt(context.get(), it->id) == verb)
                chosen = it->id;
        }
        if (!chosen)
            return false;
        chosenVerb = verb;
    } else {
        if (item->root) {
            // This item is ours and unknown to the library, so its id must not reach verbAt or
            // InvokeCommand; the Explore branch below returns before that.
            menu.insert(0, ui::mf::STRING, avcmd::EXPLORE_ITEM, pf::loadString(IDS_MENU_EXPLORE));
            menu.setDefaultItem(avcmd::EXPLORE_ITEM);
            for (int i = 0; i < menu.count(); ++i) {
                const ui::Menu::Item *it = menu.itemAt(i);
                if (it->isSeparator() || it->id > avcmd::LAST_SHELL_ID)
                    continue;
                const QByteArray v = verbAt(context.get(), it->id);
                // The root stands for the archive itself, so these three are greyed out in its
                // menu.
                if (v.compare("delete", Qt::CaseInsensitive) == 0
                    || v.compare("rename", Qt::CaseInsensitive) == 0 || v == "cut")
                    menu.setFlags(it->id, ui::mf::GRAYED, ui::mf::GRAYED);
            }
        }
        const ui::PopupMenuNotice notice;
        // With RETURNCMD the call returns the chosen id instead of sending a command, and 0 when
        // the menu is dismissed.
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
    // Renaming is done by the tree's own label editor, so the library's command is not invoked. F2
    // ends up here too.
    if (chosenVerb == "rename")
        return m_labelEdit->begin(item);
    // The command may open a dialog that takes the focus; it is taken back only if the tree had it
    // before.
    const bool hadFocus = hasFocus();
    CmInvokeCommandInfo info;
    info.owner = this;
    info.verbOffset = chosen;
    const bool ok = succeeded(context->InvokeCommand(info));
    if (hadFocus && !hasFocus())
        setFocus();
    // The item is marked only after a cut that succeeded.
    if (ok && chosenVerb.compare("cut", Qt::CaseInsensitive) == 0)
        markCut(item);
    return ok;
}

// With the focus in the tree this extracts the current folder, or the whole archive at the root;
// otherwise it extracts the view's selection.
bool CArchiveFolderTree::Extract()
{
    if (treeHasFocus()) {
        bool ok = false;
        if (m_currentIsRoot) {
            if (IArchiveFolder *archive = archiveFolder()) {
                // The library's Extract dialog for the whole archive.
                archive->ExtractItems(this, nullptr, nullptr, nullptr, false);
                // Reports only that an archive was there to ask; the outcome of ExtractItems is
                // not looked at.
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
    // Runs each item whose verb is Extract, from the bottom up, and the last one run decides the
    // result. With matches at positions 5 and 2, 5 runs first and 2 gives the return value.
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

// True means the key has been used up; false leaves it to the caller. The tree's own keys come
// first, then the view's accelerators, then the few keys that work in both places. During a label
// edit each key is left alone so that it reaches the editor.
bool CArchiveFolderTree::HandleKey(QKeyEvent *key, QWidget *focus)
{
    if (m_labelEdit->isEditing() || key->type() != QEvent::KeyPress)
        return false;
    // Other modifiers are masked out. Enter on the keypad carries the keypad modifier, and
    // Alt+Enter there would fail the exact comparison below if it were kept.
    const Qt::KeyboardModifiers mods
        = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    // The key counts as used even when the verb is missing or fails; the beep is the only sign of
    // it.
    auto verb = [this](const char *v) {
        if (!runVerbOnCurrent(v))
            beep(kExclamation);
        return true;
    };
    // Runs the command after the key event has been dealt with, so a dialog it opens does not run
    // inside the key handler.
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
        // Has to follow the Alt+Enter test. Without it Alt+E would extract, since the E and N
        // cases do not look at modifiers.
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
    // Letters typed in the combo box must not start commands, so a focus anywhere inside it ends
    // the handling here.
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (w == m_combo.data())
            return false;
    bool inView = false;
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (w == m_host.data() || w == this)
            inView = true;
    if (!inView || !m_view)
        return false;
    // Compared with S_OK and not through succeeded(), because S_FALSE is a success code too but
    // means that the view did not use the key.
    if (m_view->TranslateAccelerator(key) == S_OK)
        return true;
    // Stricter than in the tree: Ctrl+N makes a folder with the focus in the tree, but is passed
    // on from the view.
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
    // The pointer doubles as a flag, so the signal is connected once however many items are cut.
    // The connection stays, and does nothing while no item is marked.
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
        // Needs its own test, since TrackItemMenu given null would look for an item itself. A
        // click on empty space shows no menu.
        if (item)
            TrackItemMenu(event->globalPos(), item, nullptr);
        return;
    }
    if (!m_current)
        return;
    // Opened from the keyboard, the menu goes beside the current item's icon, at mid height: with
    // the item's left edge at 40 and icons 16 wide, x is 59 in the viewport.
    const QRect text = visualItemRect(m_current);
    const QPoint at
        = viewport()->mapToGlobal(QPoint(text.left() + iconSize().width() + 3, text.center().y()));
    TrackItemMenu(at, m_current, nullptr);
}

void CArchiveFolderTree::focusInEvent(QFocusEvent *event)
{
    if (m_view)
        m_view->UIActivate(1);
    // What cut, copy and delete apply to depends on where the focus is, so the cached state is
    // dropped both on gaining and on losing it.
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
    // The drag helper gets the item under the pointer before the base class handles the press and
    // may change the current item. The item is null over empty space.
    m_drags->press(static_cast<ArchiveTreeItem *>(itemAt(event->pos())), event->pos());
    QTreeWidget::mousePressEvent(event);
}

void CArchiveFolderTree::mouseMoveEvent(QMouseEvent *event)
{
    // True means the helper has used the move, and the base class must not act on it as well.
    if (m_drags->move(event->pos(), event->buttons()))
        return;
    QTreeWidget::mouseMoveEvent(event);
}

void CArchiveFolderTree::mouseReleaseEvent(QMouseEvent *event)
{
    m_drags->release();
    QTreeWidget::mouseReleaseEvent(event);
}
