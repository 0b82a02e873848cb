/*
 * Runs the object management dialog: a lazily filled tree on the left and, on the right, the pages
 * of the editor made for the selected object. Open creates the dialog and its callbacks,
 * initDialog builds the toolbar and tree, and a change of selection reaches switchTo, which
 * applies the old pages and puts in the new ones. Insert, remove, update and sort calls keep the
 * tree in step with the objects. While m_guard is above zero, the tree's selection and edit
 * signals are ignored, so code that changes the tree raises it and then calls SwitchToSelection
 * where the pages must follow. Close takes everything down in a fixed order and may be called
 * again without effect.
 */
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/content/ui/PlaceLists.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/Wnd_ObjectPicker.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The focus is in a list's or tree's in-place editor.
bool inItemEditor()
{
    // Item views parent their in-place editors to the viewport, so the walk up from the focus
    // looks for an ancestor that is some view's viewport. A view that has the focus itself lies
    // above its own viewport and does not match.
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(w->parentWidget());
        if (view && w == view->viewport())
            return focus != view;
    }
    return false;
}

// objectRole holds the object's address as an integer; filledRole tells whether the item's child
// rows have been made.
constexpr int objectRole = Qt::UserRole;
constexpr int filledRole = Qt::UserRole + 1;
constexpr int paneId = 512;
constexpr int rootBoxId = 1024;
constexpr int treeId = 768;
constexpr int toggleTreeCommand = 51123;
constexpr int upLevelCommand = 51124;
constexpr int dropTreeCommand = 51126;

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

QString firstLine(int id)
{
    // The string holds two parts split at the first line break: this one names the button, and
    // initDialog takes the rest as its tool tip.
    return pf::StringTable::text(id).section(QLatin1Char('\n'), 0, 0);
}

// A row of the tree: the kinds that count their rows hear of it coming
// and going (the tree's own deletion included).
class ObjectTreeItem : public QTreeWidgetItem
{
public:
    // Construction and destruction send one notice each with the same type code, which is kept
    // here because the object may no longer be there to ask when the item goes.
    explicit ObjectTreeItem(int typeCode)
        : m_typeCode(typeCode)
    {
        notifyTreeItem(m_typeCode, true);
    }
    ~ObjectTreeItem() override { notifyTreeItem(m_typeCode, false); }

private:
    int m_typeCode;
};

} // namespace

CZR_ObjectManagerWindow::CZR_ObjectManagerWindow(CZRO_BaseObject *top)
    : m_top(top)
    , m_content(contentOf(top))
    , m_root(top)
{
    // A single-shot timer: starting it again puts the page switch off once more, so a run of arrow
    // keys leads to one switch when the keys rest.
    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setSingleShot(true);
    m_selectionTimer->setInterval(keyboardSelectionDelay);
    connect(m_selectionTimer, &QTimer::timeout, this, &CZR_ObjectManagerWindow::SwitchToSelection);
}

CZR_ObjectManagerWindow::~CZR_ObjectManagerWindow()
{
    // These callbacks capture this window, so they are taken off before the dialog is deleted and
    // can't run into a window that is half destroyed.
    if (m_dialog) {
        m_dialog->PostNcDestroyCallback = nullptr;
        m_dialog->ClosedCallback = nullptr;
        delete m_dialog.data();
    }
    // A closed window has left its desktop already; that desktop may be gone
    // by the time a deferred delete runs.
    if (m_registered && m_content.setObjectManager)
        m_content.setObjectManager(nullptr);
}

CCtrlTab2DDlg *CZR_ObjectManagerWindow::dialog() const
{
    return m_dialog.data();
}

CZRO_BaseObject *CZR_ObjectManagerWindow::Open(
    QWidget *parent, CZRO_BaseObject *select, int row, int tab, const QString &title, unsigned flags)
{
    // A second Open while the dialog exists only brings it to the front. Its arguments are
    // dropped, and it gives null as a modeless opening does.
    if (m_dialog) {
        m_dialog->activateWindow();
        m_dialog->raise();
        return nullptr;
    }
    m_treeShown = flags & TreeShown;
    m_treeFixed = flags & TreeFixed;
    m_enterCloses = flags & EnterCloses;
    m_escapeCancels = flags & EscapeCancels;
    // The guid is kept beside the pointer so that discardNewObject can later tell this object from
    // another one at the same address.
    m_newObject = flags & NewObject ? select : nullptr;
    m_newObjectGuid = m_newObject ? m_newObject->objectGuid() : CGuid();
    m_selectFirst = select;
    m_firstRow = row;
    m_firstTab = tab;
    auto *d = new CCtrlTab2DDlg(parent);
    m_dialog = d;
    d->ShowLeftHost = true;
    d->LeftHostTabStop = true;
    d->LeftHostWidth = 230;
    d->ShowRightHost = false;
    d->RightHostWidth = 200;
    // Room for the largest pages (the shortcut and command lists with their
    // key fields and descriptions), not only the General page's 300 x 240.
    d->DialogWidth = 560 + 282 - (m_treeShown ? 0 : treePaneWidth);
    d->DialogHeight = 400 + 200;
    // Modal as on Windows: the bars under the window stay reachable for
    // the customisation pages.
    d->OwnerModal = true;
    d->ShowTitle = true;
    d->TitleHeight = 22;
    d->TabFrame = true;
    d->LeftHostFrame = true;
    // A window that Escape cancels (one object's pages, no tree) shows the
    // Cancel it answers to.
    // A window over a new object has the Cancel that takes it away again.
    d->ShowCancel = m_treeFixed || m_escapeCancels || m_newObject;
    d->ShowApply = !m_treeFixed;
    d->ShowUndo = !m_treeFixed;
    d->ShowHelp = false;
    d->OkReadsClose = false;
    d->Caption = title.isEmpty() ? pf::StringTable::text(IDS_VELUNOR_DESKTOP_MANAGEMENT) : title;
    d->CallbackData = this;
    // The answer is 1 when the editor has taken the page's values, and 0 when there is no editor
    // or it refused them.
    d->ModifiedCallback
        = [this](void *, CCtrlTab2DDlgPage *page) { return m_editor && m_editor->ApplyPage(page) ? 1 : 0; };
    d->CanCloseCallback = [this](void *) {
        // OK keeps a name typed in the General page even when its field
        // lost no focus to tell it (the window was not the active one).
        if (m_editor && m_dialog && m_dialog->IsAccepting() && !m_editor->CommitTypedName())
            return false;
        return !m_editor || (m_editor->CommitNameEdit() && m_editor->CanLeavePages());
    };
    // Apply takes a name still being typed (a key or a click that left it
    // the focus) before the state it keeps.
    d->ApplyCallback
        = [this](void *) { return !m_editor || (m_editor->CommitTypedName() && m_editor->SaveEditState()); };
    d->CancelCallback = [this](void *) {
        if (m_editor)
            m_editor->RestoreEditState();
        return true;
    };
    // The tick against further questions is stored before the answer is looked at, so it counts
    // after a No as well.
    d->UndoCallback = [this](void *) {
        if (s_askBeforeDiscarding) {
            CDlgWarningQuestion question(m_dialog);
            question.m_strMessage = pf::StringTable::text(IDS_DISCARD_CHANGES_QUESTION);
            // A question: Yes and No, the focus on No.
            question.m_strTitle = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING);
            const int answer = question.DoModal();
            s_askBeforeDiscarding = !question.m_bDontShow;
            if (answer != CDlgWarningQuestion::IDOK)
                return false;
        }
        if (m_editor)
            m_editor->RestoreEditState();
        return true;
    };
    d->PageActivateCallback = [this](void *, CCtrlTab2DDlgPage *page, bool activated) {
        // A page that shows while the next editor puts its pages in is that
        // editor's (it hides the strips of a row of one page).
        if (CObjectEditor *editor = m_makingPages ? m_makingPages : m_editor.get())
            editor->OnPageNotify(page, activated);
    };
    d->InitCallback = [this](void *) { return initDialog(); };
    d->MessageHook = [this](void *, QEvent *e, QWidget *w) { return messageHook(e, w); };
    d->ToolbarCommandCallback = [this](void *, int id) {
        toolbarCommand(id);
        return true;
    };
    // Close moves this callback out and runs it as its last step, so onClosed finds the window
    // without a dialog and may open it again.
    d->PostNcDestroyCallback = [this](void *) {
        m_selectFirst = nullptr;
        if (onClosed)
            onClosed();
    };
    d->ClosedCallback = [this](void *) {
        if (m_tree)
            m_tree->clearSelection();
    };
    ContentServices &s = m_content;
    // Registered, it has the place it was left at: the pages come back
    // there, the tree pane (while shown) to their left; the dialog keeps a
    // placed window on its screen.
    if (s.setObjectManager)
        s.setObjectManager(this);
    m_registered = true;
    // The saved x is the left edge of the pages, not of the dialog. With a pane of 200 and a saved
    // x of 500, the dialog goes to 300 when the tree is shown and to 500 when it is not, and the
    // pages stay put. Both values at -1 mean that no place is known.
    if (m_savedX != -1 || m_savedY != -1)
        d->move(m_savedX - (m_treeShown ? treePaneWidth : 0), m_savedY);
    if (!(flags & Modal)) {
        // Close() disposes of the dialog itself with deleteLater, so Qt must not delete it on
        // closing as well.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        // OK or Cancel ends the window as a modeless dialog's destruction
        // does on Windows: the Desktop Manager forgets it, and the desktop's
        // commands run again.
        connect(d, &QDialog::finished, this, [this](int result) {
            // The new object is discarded before Close, while the tree and the editor still exist.
            discardNewObject(result);
            Close();
        });
        d->show();
        return nullptr;
    }
    const int result = d->DoModal();
    // Read before Close, because the closing callback sets m_selectFirst to null.
    CZRO_BaseObject *answer = result == CCtrlTab2DDlg::IDOK ? m_selectFirst : nullptr;
    discardNewObject(result);
    Close();
    return answer;
}

void CZR_ObjectManagerWindow::discardNewObject(int result)
{
    // The exchange makes this work once: a later call finds no new object. OK keeps the object and
    // only forgets that it was new.
    CZRO_BaseObject *made = std::exchange(m_newObject, nullptr);
    if (!made || result == CCtrlTab2DDlg::IDOK)
        return;
    // Only while the tree still holds it (the user may have deleted it).
    std::function<bool(CZRO_BaseObject *)> holds = [&](CZRO_BaseObject *under) {
        if (under == made)
            return true;
        for (CZRO_BaseObject *child : under->children())
            if (holds(child))
                return true;
        return false;
    };
    // The search compares addresses without reading through the pointer, so it also works for an
    // object that has been deleted. Only when the address is found in the tree is the guid read,
    // which rules out another object that has since taken that address.
    if (!holds(m_top) || made->objectGuid() != m_newObjectGuid)
        return;
    if (CZRO_BaseObject *parent = made->parentObject())
        parent->DiscardNewChild(made);
}

void CZR_ObjectManagerWindow::SetSavedValues(int x, int y)
{
    m_savedX = x;
    m_savedY = y;
}

void CZR_ObjectManagerWindow::GetSavedValues(int *x, int *y) const
{
    *x = m_savedX;
    *y = m_savedY;
}

void CZR_ObjectManagerWindow::GetFinalMode(int *mode) const
{
    *mode = m_treeShown ? 1 : 0;
}

void CZR_ObjectManagerWindow::OnIdle()
{
    // A hidden or busy dialog skips it.
    if (m_dialog)
        m_dialog->KickIdle();
}

void CZR_ObjectManagerWindow::Close()
{
    if (!m_dialog)
        return;
    // m_tree is set by initDialog, so a dialog that never got that far leaves the saved place
    // unchanged. The pane width added here is the one Open subtracts.
    if (m_tree) {
        // Shown: its place is kept for the next opening (read back by the
        // Desktop Manager as the window leaves it).
        const QPoint at = m_dialog->pos();
        m_savedX = at.x() + (m_treeShown ? treePaneWidth : 0);
        m_savedY = at.y();
    }
    // The editor needs the dialog to give back its pages, so this comes before the editor is
    // destroyed and m_dialog is cleared.
    if (m_editor && m_dialog)
        m_editor->ReleasePages(m_dialog);
    m_editor.reset();
    m_current = nullptr;
    // The objects are told that they leave the tree while the items can still be walked. The items
    // themselves are deleted with the dialog.
    for (int i = 0; m_tree && i < m_tree->topLevelItemCount(); ++i)
        leaveTree(m_tree->topLevelItem(i));
    m_tree = nullptr;
    // From here on m_dialog is null, so a call that comes back into Close during the remaining
    // steps returns at once.
    CCtrlTab2DDlg *d = m_dialog;
    m_dialog = nullptr;
    m_registered = false;
    if (m_content.setObjectManager)
        m_content.setObjectManager(nullptr);
    d->ClosedCallback = nullptr;
    // Moved out of the dialog so that its later destruction does not run the callback a second
    // time.
    auto closed = std::move(d->PostNcDestroyCallback);
    d->PostNcDestroyCallback = nullptr;
    d->hide();
    // Close can run from the dialog's own finished signal, so the dialog must survive until
    // control is back in the event loop.
    d->deleteLater();
    if (closed)
        closed(this);
}

bool CZR_ObjectManagerWindow::initDialog()
{
    m_toolbar = new QToolBar(m_dialog);
    m_toolbar->setIconSize(QSize(16, 15));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The command id is stored as the action's object name, by which updateUpButton and
    // toolbarCommand find their buttons again.
    auto addButton = [this](int id, QStyle::StandardPixmap icon) {
        QAction *a = m_toolbar->addAction(m_dialog->style()->standardIcon(icon), firstLine(id));
        a->setObjectName(QString::number(id));
        a->setToolTip(pf::StringTable::text(id).section(QLatin1Char('\n'), 1));
        connect(a, &QAction::triggered, this, [this, id] { toolbarCommand(id); });
        return a;
    };
    QAction *toggle = addButton(toggleTreeCommand, QStyle::SP_FileDialogDetailedView);
    toggle->setCheckable(true);
    toggle->setChecked(m_treeShown);
    toggle->setEnabled(!m_treeFixed);
    addButton(upLevelCommand, QStyle::SP_FileDialogToParent);
    addButton(dropTreeCommand, QStyle::SP_ArrowDown);
    // The dialog has placed its own parts by now: the band takes the bar
    // at the next layout.
    m_dialog->Toolbar = m_toolbar;
    m_toolbar->show();
    m_dialog->RecalcLayout();

    m_pane = new QWidget(m_dialog);
    pf::ui::setControlId(m_pane, paneId);
    auto *layout = new QVBoxLayout(m_pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rootBox = new QComboBox(m_pane);
    pf::ui::setControlId(m_rootBox, rootBoxId);
    m_tree = new QTreeWidget(m_pane);
    pf::ui::setControlId(m_tree, treeId);
    m_tree->setHeaderHidden(true);
    // No mouse or key action of the tree itself opens a label editor; EditLabel does that by code,
    // which this setting does not prevent.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->installEventFilter(this);
    layout->addWidget(m_rootBox);
    layout->addWidget(m_tree, 1);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { fillChildren(item); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { onCurrentChanged(item); });
    // itemChanged comes for any change of an item's data, such as a new text or the filled mark.
    // onItemEdited picks out the user's edits.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { onItemEdited(item); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CZR_ObjectManagerWindow::showTreeMenu);
    // activated is sent for a user's choice but not for setCurrentIndex, so fillRootBox can set
    // the entry without calling SetRoot.
    connect(m_rootBox, &QComboBox::activated, this, [this](int index) {
        SetRoot(reinterpret_cast<CZRO_BaseObject *>(m_rootBox->itemData(index).value<quintptr>()));
    });
    fillRootBox();
    buildTree();
    m_dialog->leftHost()->SetChild(m_pane);
    // buildTree selected the root row under the guard, so no pages exist yet. One of these calls
    // makes the first editor.
    if (m_selectFirst)
        SelectObject(m_selectFirst, true);
    else
        SwitchToSelection();
    updateUpButton();
    if (m_treeShown) {
        m_tree->setFocus();
    } else {
        // The tree is built even when it stays hidden, because its current item decides which
        // object's pages are shown.
        m_dialog->ShowLeftHost = false;
        m_dialog->leftHost()->hide();
        m_dialog->RecalcLayout();
        m_dialog->SetFocusArea(5);
    }
    return true;
}

void CZR_ObjectManagerWindow::fillRootBox()
{
    m_rootBox->clear();
    m_rootBox->addItem(placelist::kindIcon(m_top), m_top->GetTitle(), QVariant::fromValue(quintptr(m_top)));
    for (CZRO_BaseObject *child : m_top->children()) {
        if (child->IsFeatureEnabled())
            m_rootBox->addItem(placelist::kindIcon(child), QStringLiteral("  ") + child->GetTitle(),
                QVariant::fromValue(quintptr(child)));
    }
    // The box lists the top object and its enabled direct children. A root deeper in the tree is
    // not found, index is -1, and the first entry is shown.
    const int index = m_rootBox->findData(QVariant::fromValue(quintptr(m_root)));
    m_rootBox->setCurrentIndex(index < 0 ? 0 : index);
}

QTreeWidgetItem *CZR_ObjectManagerWindow::makeItem(CZRO_BaseObject *object)
{
    // The item starts without child rows. Its indicator comes from HasChildren, so it can be
    // opened before fillChildren has made anything below it.
    auto *item = new ObjectTreeItem(object->GetTypeCode());
    item->setText(0, object->GetName());
    item->setIcon(0, placelist::kindIcon(object));
    item->setData(0, objectRole, QVariant::fromValue(quintptr(object)));
    item->setData(0, filledRole, false);
    item->setChildIndicatorPolicy(
        object->HasChildren() ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void CZR_ObjectManagerWindow::buildTree()
{
    // m_guard is a counter, not a flag: guarded steps may call each other, and signals count again
    // only when the outermost one has finished.
    ++m_guard;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        leaveTree(m_tree->topLevelItem(i));
    m_tree->clear();
    QTreeWidgetItem *root = makeItem(m_root);
    m_tree->addTopLevelItem(root);
    root->setExpanded(true);
    // Expanding may already have filled the root through itemExpanded; the filled mark makes this
    // second call do nothing.
    fillChildren(root);
    m_tree->setCurrentItem(root);
    --m_guard;
}

// Tells whether the child rows have been made, not whether the branch is open on the screen. A
// closed branch that was once filled still gives true.
bool CZR_ObjectManagerWindow::expanded(QTreeWidgetItem *item) const
{
    return item->data(0, filledRole).toBool();
}

void CZR_ObjectManagerWindow::fillChildren(QTreeWidgetItem *item)
{
    if (!item || expanded(item))
        return;
    // Marked before the rows are added, so the children are made once for an item, even if it
    // turns out to have none.
    item->setData(0, filledRole, true);
    CZRO_BaseObject *object = objectOf(item);
    if (!object)
        return;
    for (CZRO_BaseObject *child : object->children())
        if (child->IsFeatureEnabled())
            item->addChild(makeItem(child));
    // HasChildren may have promised rows while the children are disabled and left out, so the
    // indicator is set again from the real count.
    item->setChildIndicatorPolicy(
        item->childCount() ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
}

void CZR_ObjectManagerWindow::leaveTree(QTreeWidgetItem *item)
{
    // Goes through the rows below before the item itself. It only tells the objects; deleting the
    // items is up to the caller.
    for (int i = 0; i < item->childCount(); ++i)
        leaveTree(item->child(i));
    if (CZRO_BaseObject *object = objectOf(item))
        object->OnRemovedFromTree();
}

CZRO_BaseObject *CZR_ObjectManagerWindow::objectOf(QTreeWidgetItem *item) const
{
    return item ? reinterpret_cast<CZRO_BaseObject *>(item->data(0, objectRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem *CZR_ObjectManagerWindow::FindItem(CZRO_BaseObject *object, QTreeWidgetItem *start) const
{
    // Searches depth first through rows that exist. An object below a branch that was not filled
    // yet gives null although it belongs to the tree; SelectObject fills the branches on the way
    // for that case.
    if (!m_tree || !object)
        return nullptr;
    if (!start) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            if (QTreeWidgetItem *found = FindItem(object, m_tree->topLevelItem(i)))
                return found;
        return nullptr;
    }
    if (objectOf(start) == object)
        return start;
    for (int i = 0; i < start->childCount(); ++i)
        if (QTreeWidgetItem *found = FindItem(object, start->child(i)))
            return found;
    return nullptr;
}

void CZR_ObjectManagerWindow::onCurrentChanged(QTreeWidgetItem *)
{
    if (m_guard)
        return;
    m_selectionTimer->stop();
    // m_keyboardMove is set while eventFilter hands a navigation key to the tree. Such a move
    // waits for the timer, so passing over ten rows does not build ten sets of pages. Other
    // changes switch at once.
    if (m_keyboardMove)
        m_selectionTimer->start();
    else
        SwitchToSelection();
}

void CZR_ObjectManagerWindow::SwitchToSelection()
{
    m_selectionTimer->stop();
    if (m_tree)
        switchTo(objectOf(m_tree->currentItem()));
}

void CZR_ObjectManagerWindow::switchTo(CZRO_BaseObject *object)
{
    // An object that is already shown keeps its editor, so callers may ask for the switch more
    // than once.
    if (!m_dialog || object == m_current)
        return;
    if (m_editor) {
        m_editor->CommitNameEdit();
        // Read before OnApply, since a successful apply clears the modified state. Modified before
        // and still modified after means that a page refused its entry.
        const bool pending = m_dialog->IsModified();
        m_dialog->OnApply();
        // A page that refused its entry (it said why) keeps the user on its
        // node, the entry as typed.
        if (object && pending && m_dialog->IsModified() && !m_dialog->IsCancelled() && m_tree) {
            // Going back needs a row for the old object. If that row is gone, the switch goes on.
            // The guard keeps this selection change from starting another switch.
            if (QTreeWidgetItem *held = FindItem(m_current)) {
                ++m_guard;
                m_tree->setCurrentItem(held);
                --m_guard;
                return;
            }
        }
    }
    std::unique_ptr<CObjectEditor> next = object ? editorFor(this, object) : nullptr;
    // Two objects of the same type share their pages: the new editor takes them over from the old
    // one. In other cases the old pages are released before the new ones are created, so the
    // dialog never holds both.
    if (m_editor && next && m_current && object->IsSameType(m_current) && m_editor->generalPage()) {
        // Pages may be activated while they are put in. The page callback then reports to this
        // editor and not to the one still in m_editor.
        m_makingPages = next.get();
        next->TakeOverPages(m_editor.get());
    } else {
        if (m_editor)
            m_editor->ReleasePages(m_dialog);
        m_makingPages = next.get();
        if (next)
            next->CreatePages(m_dialog);
    }
    m_makingPages = nullptr;
    // The old editor may be the one running this (a key that deleted its
    // object): it goes once the event loop is back.
    if (m_editor) {
        m_retired.push_back(std::move(m_editor));
        QMetaObject::invokeMethod(
            this, [this] { m_retired.clear(); }, Qt::QueuedConnection);
    }
    m_editor = std::move(next);
    m_current = object;
    // The requested row and tab apply once, to the object that Open was given. Setting them to -1
    // keeps a later return to that object from jumping there again.
    if (object && object == m_selectFirst && m_firstRow >= 0 && m_firstTab >= 0) {
        // The asked-for tab also beats the one the pages remember when the
        // dialog first shows.
        m_dialog->InitialRow = m_firstRow;
        m_dialog->InitialTab = m_firstTab;
        m_dialog->container()->SelectTab(m_firstRow, m_firstTab);
        m_firstRow = m_firstTab = -1;
        m_selectFirst = nullptr;
    }
    // Fresh pages in an emptied container: the first one shows.
    if (m_dialog->isVisible() && !m_dialog->GetActivePage() && m_dialog->rowCount() > 0
        && m_dialog->pageCount(0) > 0)
        m_dialog->container()->SelectTab(0, 0);
    m_dialog->SetTitle(object ? object->GetTitle() : QString());
    clearPropertiesModified();
    updateUpButton();
}

void CZR_ObjectManagerWindow::clearPropertiesModified()
{
    if (!m_dialog)
        return;
    // Apply and Undo go grey: an Apply of nothing does exactly that.
    if (m_dialog->IsModified()) {
        // OnApply would run the editor's own apply, so an empty one that succeeds stands in for
        // the call, and the real callback is put back afterwards.
        auto apply = std::move(m_dialog->ApplyCallback);
        m_dialog->ApplyCallback = [](void *) { return true; };
        m_dialog->OnApply();
        m_dialog->ApplyCallback = std::move(apply);
    }
}

void CZR_ObjectManagerWindow::updateUpButton()
{
    if (!m_toolbar)
        return;
    for (QAction *a : m_toolbar->actions())
        if (a->objectName() == QString::number(upLevelCommand))
            a->setEnabled(m_current && m_current != m_root);
}

// ---- keeping the tree in step

void CZR_ObjectManagerWindow::InsertObject(
    CZRO_BaseObject *parent, CZRO_BaseObject *object, ChildPosition after, bool select)
{
    QTreeWidgetItem *parentItem = FindItem(parent);
    // An object that already has a row under this parent is left where it is, so a repeated notice
    // adds no second row.
    if (!parentItem || !object || FindItem(object, parentItem))
        return;
    if (expanded(parentItem)) {
        int index = 0;
        // The last position gives the child count, and a named sibling gives the place after it:
        // with the sibling at index 2 the row goes in at 3. Other position codes, or a sibling
        // without a row, leave 0, the front.
        if (after.is(INSERT_LAST))
            index = parentItem->childCount();
        else if (!after.isCode())
            if (QTreeWidgetItem *sibling = FindItem(after.after(), parentItem))
                index = parentItem->indexOfChild(sibling) + 1;
        ++m_guard;
        parentItem->insertChild(index, makeItem(object));
        parentItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        --m_guard;
    } else {
        // The branch was never filled, so fillChildren makes its rows from the parent's children.
        // The new object gets its row here only if the parent already holds it.
        parentItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        fillChildren(parentItem);
    }
    if (select)
        SelectObject(object, true);
}

bool CZR_ObjectManagerWindow::RemoveObject(CZRO_BaseObject *object, bool toParent)
{
    QTreeWidgetItem *item = FindItem(object);
    // An object without a row needs no work in the tree, which counts as success.
    if (!item)
        return true;
    QTreeWidgetItem *parentItem = item->parent();
    // The pages of the object (or of one below it) go before it does.
    bool selectedInside = false;
    for (QTreeWidgetItem *i = m_tree->currentItem(); i; i = i->parent())
        if (i == item)
            selectedInside = true;
    if (selectedInside) {
        // The selection moves to the next sibling, else the previous one, else the parent. From A,
        // B, C, removing B selects C, removing C selects B, and an only child gives way to its
        // parent. With toParent the siblings are not considered.
        QTreeWidgetItem *next = nullptr;
        if (parentItem && !toParent) {
            const int index = parentItem->indexOfChild(item);
            next = parentItem->child(index + 1);
            if (!next && index > 0)
                next = parentItem->child(index - 1);
        }
        if (!next)
            next = parentItem;
        m_tree->setCurrentItem(next);
        // Called directly so that the pages change before the row is deleted, even if the
        // selection change itself only started the timer.
        SwitchToSelection();
    }
    // Deleting a row can make the tree change its current item; the guard keeps that from reaching
    // the pages.
    ++m_guard;
    leaveTree(item);
    delete item;
    if (parentItem && parentItem->childCount() == 0) {
        parentItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        parentItem->setExpanded(false);
    }
    --m_guard;
    return true;
}

void CZR_ObjectManagerWindow::UpdateObject(
    CZRO_BaseObject *object, CZRO_BaseObject *parent, ChildPosition after)
{
    // The root row has no parent in the tree to be put back under, so it is not moved.
    if (!m_tree || !object || object == m_root)
        return;
    QTreeWidgetItem *item = FindItem(object);
    const bool wasSelected = item && item == m_tree->currentItem();
    QTreeWidgetItem *parentItem = FindItem(parent);
    ++m_guard;
    if (item) {
        // Without a row for the new parent the object vanishes from the tree, so the selection is
        // first moved to the old parent.
        if (wasSelected && !parentItem && item->parent())
            m_tree->setCurrentItem(item->parent());
        QTreeWidgetItem *oldParent = item->parent();
        // A move deletes the row and makes a new one, so the rows below it are filled afresh when
        // they are next needed.
        leaveTree(item);
        delete item;
        if (oldParent && oldParent->childCount() == 0)
            oldParent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    --m_guard;
    if (parentItem) {
        ++m_guard;
        InsertObject(parent, object, after, false);
        if (wasSelected)
            if (QTreeWidgetItem *now = FindItem(object))
                m_tree->setCurrentItem(now);
        --m_guard;
    }
    // The shown object may have had its row below the moved one. That row is gone now, so the
    // pages follow whatever is selected.
    if (!FindItem(m_current))
        SwitchToSelection();
}

void CZR_ObjectManagerWindow::RefreshSelectionPages(CZRO_BaseObject *object)
{
    if (m_editor && m_current && m_current != object && m_editor->generalPage())
        m_editor->generalPage()->SetValues(m_editor->generalPage()->values());
}

void CZR_ObjectManagerWindow::SelectObject(CZRO_BaseObject *object, bool nearest)
{
    if (!m_tree || !object)
        return;
    QTreeWidgetItem *item = FindItem(object);
    // Without nearest, an object that has no row yet is not selected. With it, the branches
    // leading to the object are filled and opened.
    if (!item && nearest) {
        // Expand the listed ancestors down to the object.
        std::vector<CZRO_BaseObject *> chain;
        for (CZRO_BaseObject *o = object; o; o = o->parentObject())
            chain.push_back(o);
        // If the object lies outside the current root, the tree goes back to the top object. If it
        // does not lie under that either, it has no place in this window and nothing changes.
        if (std::find(chain.begin(), chain.end(), m_root) == chain.end()) {
            if (std::find(chain.begin(), chain.end(), m_top) == chain.end())
                return;
            SetRoot(m_top);
        }
        // The chain runs from the object upwards, so it is walked in reverse: filling an ancestor
        // makes the row that the next step looks for. Ancestors above the root have no row and are
        // passed over.
        for (auto i = chain.rbegin(); i != chain.rend(); ++i)
            if (QTreeWidgetItem *step = FindItem(*i)) {
                fillChildren(step);
                if (*i != object)
                    step->setExpanded(true);
            }
        item = FindItem(object);
    }
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
    // If the item was current already, the tree sends no signal, and after a guarded rebuild the
    // pages may still lag behind. The direct call covers both.
    SwitchToSelection();
}

void CZR_ObjectManagerWindow::PostSelectObject(CZRO_BaseObject *object, bool expand)
{
    if (!object)
        return;
    // The guid is kept instead of the pointer because the object may be deleted before the queued
    // call runs. It is then not found, and no selection is made.
    const CGuid guid = object->objectGuid();
    QMetaObject::invokeMethod(
        this,
        [this, guid, expand] {
            if (CZRO_BaseObject *found = findByGuid(m_top, guid))
                SelectObject(found, expand);
            updateUpButton();
        },
        Qt::QueuedConnection);
}

CZRO_BaseObject *CZR_ObjectManagerWindow::findByGuid(CZRO_BaseObject *under, const CGuid &guid) const
{
    if (!under)
        return nullptr;
    if (under->objectGuid() == guid)
        return under;
    for (CZRO_BaseObject *child : under->children())
        if (CZRO_BaseObject *found = findByGuid(child, guid))
            return found;
    return nullptr;
}

void CZR_ObjectManagerWindow::SetRoot(CZRO_BaseObject *root)
{
    if (!root || root == m_root || !m_tree)
        return;
    // Set first, because fillRootBox and buildTree both read it. buildTree works under the guard,
    // so the pages are switched by the last call.
    m_root = root;
    fillRootBox();
    buildTree();
    SwitchToSelection();
}

void CZR_ObjectManagerWindow::SortChildren(CZRO_BaseObject *object)
{
    QTreeWidgetItem *item = FindItem(object);
    // A branch without rows needs no sorting: fillChildren will make them in the order the object
    // then has.
    if (!item || !expanded(item))
        return;
    // Taking the rows out can change the current item, so the selected object is noted first and
    // its row made current again at the end.
    CZRO_BaseObject *selected = objectOf(m_tree->currentItem());
    ++m_guard;
    QList<QTreeWidgetItem *> items = item->takeChildren();
    for (CZRO_BaseObject *child : object->children())
        for (QTreeWidgetItem *i : items)
            if (objectOf(i) == child)
                item->addChild(i);
    if (QTreeWidgetItem *now = FindItem(selected))
        m_tree->setCurrentItem(now);
    --m_guard;
}

void CZR_ObjectManagerWindow::RefreshLabel(CZRO_BaseObject *object)
{
    if (QTreeWidgetItem *item = FindItem(object)) {
        // Without the guard the new text would reach onItemEdited and, during an edit, pass for
        // what the user typed.
        ++m_guard;
        item->setText(0, object->GetName());
        --m_guard;
    }
}

void CZR_ObjectManagerWindow::EditLabel(CZRO_BaseObject *object)
{
    QTreeWidgetItem *item = FindItem(object);
    if (!item || !object->CanRename())
        return;
    // Both members are set before the editor opens, because onItemEdited accepts a change only for
    // this item while an edit is marked.
    m_editing = true;
    m_editItem = item;
    m_tree->setCurrentItem(item);
    m_tree->editItem(item, 0);
}

void CZR_ObjectManagerWindow::onItemEdited(QTreeWidgetItem *item)
{
    if (m_guard || !m_editing || item != m_editItem)
        return;
    m_editing = false;
    CZRO_BaseObject *object = objectOf(item);
    const QString typed = item->text(0);
    if (!object || typed == object->GetName())
        return;
    const bool renamed = object->SetName(typed, false);
    // Shows the name the object has now. After a refused rename this puts the old name back in
    // place of the typed one.
    RefreshLabel(object);
    if (!renamed) {
        showRenameError(m_dialog, typed);
        // The editor opens again once the box has gone.
        QPointer<CZR_ObjectManagerWindow> self(this);
        QMetaObject::invokeMethod(
            this, [self, object] { self ? self->EditLabel(object) : void(); }, Qt::QueuedConnection);
        return;
    }
    if (m_dialog) {
        m_dialog->SetModified(nullptr, false);
        if (object == m_current) {
            m_dialog->SetTitle(object->GetTitle());
            if (m_editor && m_editor->generalPage()) {
                // Starts from the values on the page and replaces just the three that follow from
                // the rename, so other entries not yet applied are kept.
                GeneralValues v = m_editor->generalPage()->values();
                v.name = object->GetName();
                v.caption = object->caption();
                v.tooltip = object->GetTooltip();
                m_editor->generalPage()->SetValues(v);
            }
        }
    }
}

void CZR_ObjectManagerWindow::showTreeMenu(const QPoint &pos)
{
    // A click below the last row, or the menu key, may hit no item; the current one is used then.
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    if (!item)
        item = m_tree->currentItem();
    if (!item)
        return;
    if (item != m_tree->currentItem()) {
        m_tree->setCurrentItem(item);
        // The menu comes from m_editor, so the pages switch to the clicked object before it is
        // asked.
        SwitchToSelection();
    }
    if (m_editor)
        m_editor->ShowContextMenu(m_tree, m_tree->viewport()->mapToGlobal(pos));
}

// ---- keys and commands

bool CZR_ObjectManagerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_tree)
        return QObject::eventFilter(watched, event);
    // When the user leaves the tree with a switch still waiting, the pages catch up at once, so
    // the focus does not land on those of the former object.
    if (event->type() == QEvent::FocusOut && m_selectionTimer->isActive())
        SwitchToSelection();
    if (event->type() == QEvent::ShortcutOverride && !m_keyboardMove
        && (static_cast<QKeyEvent *>(event)->modifiers() & Qt::AltModifier)) {
        // The object's Alt keys come before the pages' mnemonics: what it
        // takes, the mnemonic never sees (its key press is then dropped).
        if (treeKey(static_cast<QKeyEvent *>(event))) {
            // Accepting a ShortcutOverride makes Qt send the same key again as a key press. That
            // press is dropped, or the command would run twice.
            m_dropNextKey = true;
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && m_dropNextKey) {
        m_dropNextKey = false;
        return true;
    }
    // With m_keyboardMove set, this is the key that was sent on below coming through the filter
    // again, and it goes to the tree untouched.
    if (event->type() != QEvent::KeyPress || m_keyboardMove)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods
        = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (isNavigationKey(key->key()) && mods == Qt::NoModifier) {
        // The tree moves its selection now; the pages follow later.
        m_keyboardMove = true;
        // sendEvent returns only after the tree has handled the key, so currentItemChanged arrives
        // while the flag is still set.
        QApplication::sendEvent(m_tree, key);
        m_keyboardMove = false;
        return true;
    }
    return treeKey(key) || QObject::eventFilter(watched, event);
}

bool CZR_ObjectManagerWindow::messageHook(QEvent *event, QWidget *page)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods
        = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // These three keys are handled before the tests below, so they also work during a label edit.
    // Ctrl+T is taken even when the tree is fixed, so it goes no further.
    if (mods == Qt::ControlModifier) {
        if (key->key() == Qt::Key_Backspace) {
            upOneLevel();
            return true;
        }
        if (key->key() == Qt::Key_D) {
            dropDownTree();
            return true;
        }
        if (key->key() == Qt::Key_T) {
            if (!m_treeFixed)
                toolbarCommand(toggleTreeCommand);
            return true;
        }
    }
    // While a label is edited or the picker is open, Enter and Escape belong to them.
    if (!m_dialog || m_editing || m_picker)
        return false;
    const bool inPage = page && page != m_dialog;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Inside the pages the shown object says whether the default button
    // or Cancel may have the key; outside them the window's flags do.
    // Enter and Esc in a list's in-place editor end the edit, not the window.
    if (inItemEditor())
        return false;
    if (enter && mods == Qt::NoModifier
        && (inPage ? m_editor && m_editor->AllowDefaultReturn() : m_enterCloses)) {
        pressOk();
        return true;
    }
    if (key->key() == Qt::Key_Escape
        && (inPage ? !m_editor || m_editor->AllowDefaultEscape() : m_escapeCancels)) {
        m_dialog->reject();
        return true;
    }
    return false;
}

void CZR_ObjectManagerWindow::pressOk()
{
    auto *ok = m_dialog->findChild<QPushButton *>(QString::number(CCtrlTab2DDlg::IDOK));
    if (!ok || !ok->isEnabled())
        return;
    // A field that refuses to give up the focus keeps the window open.
    ok->setFocus();
    // In a window that is not active, hasFocus() is false whatever setFocus did, so the focus test
    // counts for the active window only.
    if (ok->hasFocus() || !m_dialog->isActiveWindow())
        ok->click();
}

bool CZR_ObjectManagerWindow::treeKey(QKeyEvent *event)
{
    if (!m_editor)
        return false;
    const pf::ui::KeyMessage m = pf::ui::keyMessage(event);
    if (!m.message)
        return false;
    // A waiting switch means that m_editor still belongs to the row left behind. It is brought up
    // to date first so the key acts on the selected object; the switch may leave no editor, hence
    // the second test.
    if (m_selectionTimer->isActive())
        SwitchToSelection();
    return m_editor && m_editor->OnObjectKey(m.message, m.key, m.ctrl, m.shift);
}

void CZR_ObjectManagerWindow::toolbarCommand(int id)
{
    if (id == upLevelCommand) {
        upOneLevel();
        return;
    }
    if (id == dropTreeCommand) {
        dropDownTree();
        return;
    }
    if (id != toggleTreeCommand || m_treeFixed || !m_dialog)
        return;
    m_treeShown = !m_treeShown;
    // With the tree hidden, Enter and Escape outside the pages end the window; with it shown they
    // do not.
    m_enterCloses = m_escapeCancels = !m_treeShown;
    const QSize size = m_dialog->size();
    // The dialog grows or shrinks by the width of the pane, so the pages keep their own width.
    m_dialog->SetSize(size.width() + (m_treeShown ? treePaneWidth : -treePaneWidth), size.height(), true);
    m_dialog->ShowLeftHost = m_treeShown;
    m_dialog->leftHost()->setVisible(m_treeShown);
    m_dialog->RecalcLayout();
    for (QAction *a : m_toolbar->actions())
        if (a->objectName() == QString::number(toggleTreeCommand))
            a->setChecked(m_treeShown);
    if (!m_treeShown && m_pane->isAncestorOf(QApplication::focusWidget()))
        m_dialog->SetFocusArea(5);
    if (m_treeShown)
        m_dialog->setWindowTitle(pf::StringTable::text(IDS_VELUNOR_DESKTOP_MANAGEMENT));
}

void CZR_ObjectManagerWindow::dropDownTree()
{
    if (!m_dialog || m_picker)
        return;
    CWnd_ObjectPicker picker(m_dialog, m_top, m_current);
    // The pointer marks the popup as open for the length of the modal loop: a second one is not
    // started, and messageHook leaves Enter and Escape alone.
    m_picker = &picker;
    const QRect anchor = m_toolbar ? QRect(m_toolbar->mapToGlobal(QPoint(0, 0)), m_toolbar->size())
                                   : QRect(m_dialog->mapToGlobal(QPoint(0, 0)), QSize(1, 1));
    CZRO_BaseObject *chosen = picker.pick(anchor);
    m_picker = nullptr;
    // Posted, so the pages are not replaced while the key or button that opened the popup is still
    // being handled.
    if (chosen && chosen != m_current)
        PostSelectObject(chosen, true);
}

void CZR_ObjectManagerWindow::upOneLevel()
{
    // Stops at the root of the shown tree, even if that object has a parent of its own.
    if (m_current && m_current != m_root && m_current->parentObject())
        PostSelectObject(m_current->parentObject(), false);
}
