/*
 * Builds two list pages over an object's children: one with position numbers, toolbar and menu,
 * the other a bare list whose chosen child is selected through its object manager. FillList stores
 * each child's address in its row, and the current row is turned back into that child when
 * something acts on it. On the first page clicks, keys and menu requests go to the
 * IChildListOwner, which may destroy the page, so the rows are refilled only if a QPointer still
 * finds it. The free functions give owners of copyable lists shared keys and menu entries.
 */
#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/PlaceLists.h"

#include "desktop/content/ui/ZR_ObjectManagerWindow.h"

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role in column 0 that holds the child's address as a quintptr. The row does not own the child,
// so the list must be refilled after the children change and before the address is used again.
constexpr int objectRole = Qt::UserRole;

} // namespace

// Finds the button by its objectName, which CDP_Object_Children::OnInitDialog sets to the decimal
// command id, so Delete is "50041". A null toolbar or a command the toolbar lacks changes nothing.
void enableCommand(QToolBar *toolbar, unsigned command, bool enabled)
{
    if (!toolbar)
        return;
    for (QAction *a : toolbar->actions())
        if (a->objectName() == QString::number(command))
            a->setEnabled(enabled);
}

bool runCopyListKey(IChildListOwner &owner, CZR_ObjectManagerWindow *window, CZRO_BaseObject *child,
    bool ctrl, bool shift, bool alt, unsigned key)
{
    if (key == pf::ui::vk::RETURN && !ctrl && !shift && !alt) {
        if (child && window)
            window->SelectObject(child, true);
        // Enter counts as handled even with no child or window, so the caller does not pass it on.
        return true;
    }
    unsigned command = copyListKeyCommand(ctrl, shift, alt, key);
    // copyListKeyCommand gives 0 for this chord, so a caller that uses only that function does not
    // get New from the keyboard.
    if (!command && ctrl && alt && !shift && key == pf::ui::vk::INSERT)
        command = CDP_Object_Children::New;
    if (!command)
        return false;
    owner.ExecuteChildListCommand(command, child);
    return true;
}

// Modifiers must match exactly: Alt+Up gives MoveUp (50042), while Ctrl+Alt+Up or Up alone gives
// 0, which leaves the plain arrows to the list.
unsigned copyListKeyCommand(bool ctrl, bool shift, bool alt, unsigned key)
{
    const bool none = !ctrl && !shift && !alt;
    const bool altOnly = alt && !ctrl && !shift;
    if (altOnly && key == pf::ui::vk::UP)
        return CDP_Object_Children::MoveUp;
    if (altOnly && key == pf::ui::vk::DOWN)
        return CDP_Object_Children::MoveDown;
    if (none && key == pf::ui::vk::DEL)
        return CDP_Object_Children::Delete;
    if (altOnly && key == 'C')
        return CDP_Object_Children::CreateCopy;
    return 0;
}

void fillCopyListMenu(pf::ui::Menu &menu)
{
    const std::pair<unsigned, int> items[] = { { CDP_Object_Children::New, IDS_LIST_NEW },
        { CDP_Object_Children::Delete, IDS_LIST_DELETE }, { CDP_Object_Children::MoveUp, IDS_LIST_MOVE_UP },
        { CDP_Object_Children::MoveDown, IDS_LIST_MOVE_DOWN },
        { CDP_Object_Children::CreateCopy, IDS_LIST_CREATE_COPY } };
    for (const auto &[id, text] : items)
        menu.append(pf::ui::mf::STRING, id, pf::StringTable::text(text));
}

CDP_Object_Children::CDP_Object_Children(
    CZRO_BaseObject *owner, IChildListOwner *commands, const QString &title, int toolbar)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_owner(owner)
    , m_commands(commands)
    , m_title(title)
    , m_toolbarId(toolbar)
{
}

void CDP_Object_Children::SetOwner(CZRO_BaseObject *owner, IChildListOwner *commands)
{
    // Both are replaced before the refill, since FillList ends in OnKickIdle, which asks the new
    // owner about the buttons. Before OnInitDialog there is no list, and the values just wait for
    // it.
    m_owner = owner;
    m_commands = commands;
    FillList();
}

bool CDP_Object_Children::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_titleLabel = new QLabel(m_title, this);
    pf::ui::setControlId(m_titleLabel, 1229);
    m_titleLabel->setVisible(!m_title.isEmpty());
    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(16, 15));
    // Pictures with the texts as their tooltips, so all five fit beside the title.
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    struct Button
    {
        unsigned id;
        const char *text;
        QStyle::StandardPixmap picture;
    };
    // Only the fifth button depends on the toolbar id: cabinetsToolbar gets Create Copy, any other
    // value Move/Copy.
    const Button last = m_toolbarId == cabinetsToolbar
        ? Button { CreateCopy, "Create Copy (Alt+C)", QStyle::SP_FileDialogNewFolder }
        : Button { MoveCopy, "Move/Copy (Alt+M)", QStyle::SP_FileLinkIcon };
    const Button buttons[]
        = { { New, "New (Ins)", QStyle::SP_FileIcon }, { Delete, "Delete (Del)", QStyle::SP_TrashIcon },
              { MoveUp, "Move Up (Alt+Up Arrow)", QStyle::SP_ArrowUp },
              { MoveDown, "Move Down (Alt+Down Arrow)", QStyle::SP_ArrowDown }, last };
    for (const auto &b : buttons) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(b.picture), QString::fromLatin1(b.text));
        a->setObjectName(QString::number(b.id));
        // Captured by value, since the buttons array is gone by the time of a click.
        const unsigned id = b.id;
        connect(a, &QAction::triggered, this, [this, id] {
            m_list->setFocus();
            // The command may replace the pages, this one with them.
            const QPointer<CDP_Object_Children> self(this);
            if (m_commands)
                m_commands->ExecuteChildListCommand(id, selectedChild());
            if (self)
                FillList();
        });
        // The list toolbar groups New, Delete and the moves.
        if (m_toolbarId == cabinetsToolbar && (id == New || id == Delete || id == MoveDown))
            m_toolbar->addSeparator();
    }
    top->addWidget(m_titleLabel, 1);
    top->addWidget(m_toolbar);
    layout->addLayout(top);
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, 1230);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({ pf::StringTable::text(IDS_CHILDREN_POS),
        pf::StringTable::text(IDS_CHILDREN_NAME), pf::StringTable::text(IDS_CHILDREN_CAPTION) });
    m_list->setRootIsDecorated(false);
    m_list->header()->resizeSection(0, 30);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click below the last row finds no item and shows no menu. The row is made
        // current first, so selectedChild() gives the row under the mouse and not the earlier
        // selection.
        if (QTreeWidgetItem *item = m_list->itemAt(pos)) {
            m_list->setCurrentItem(item);
            const QPointer<CDP_Object_Children> self(this);
            if (m_commands)
                m_commands->ShowChildListMenu(selectedChild(), m_list->viewport()->mapToGlobal(pos));
            if (self)
                FillList();
        }
    });
    FillList();
    m_bReady = true;
    return true;
}

void CDP_Object_Children::FillList()
{
    if (!m_list || !m_owner)
        return;
    // Read before clear() drops the rows. It is only compared with the new children, not
    // dereferenced, so a child that the last command deleted does no harm here.
    CZRO_BaseObject *selected = selectedChild();
    m_list->clear();
    int i = 0;
    for (CZRO_BaseObject *child : m_owner->children()) {
        auto *item = new QTreeWidgetItem(m_list);
        // Positions count from 1 and are padded with blanks to four characters: the first row gets
        // three blanks and "1".
        item->setText(0, QStringLiteral("%1").arg(++i, 4));
        item->setText(1, child->GetName());
        item->setIcon(1, placelist::objectIcon(child));
        item->setText(2, child->GetDisplayName());
        item->setData(0, objectRole, QVariant::fromValue(quintptr(child)));
        if (child == selected)
            m_list->setCurrentItem(item);
    }
    OnKickIdle();
}

CZRO_BaseObject *CDP_Object_Children::selectedChild() const
{
    QTreeWidgetItem *item = m_list ? m_list->currentItem() : nullptr;
    return item ? reinterpret_cast<CZRO_BaseObject *>(item->data(0, objectRole).value<quintptr>()) : nullptr;
}

void CDP_Object_Children::FillAndSelect(CZRO_BaseObject *child)
{
    FillList();
    if (child)
        SelectObject(child);
}

// Of A, B and C, B gives C, C gives B, and an only child gives null. Ask before the child is
// removed: afterwards IndexOfChild no longer finds it and the answer is null.
CZRO_BaseObject *CDP_Object_Children::neighbourOf(CZRO_BaseObject *child) const
{
    if (!m_owner)
        return nullptr;
    const auto &items = m_owner->children();
    const int index = m_owner->IndexOfChild(child);
    if (index < 0)
        return nullptr;
    return index + 1 < int(items.size()) ? items[size_t(index + 1)]
        : index > 0                      ? items[size_t(index - 1)]
                                         : nullptr;
}

// Returns false when no row holds the child, as with one added since the last FillList.
// FillAndSelect refills first, so a new child has its row by then.
bool CDP_Object_Children::SelectObject(CZRO_BaseObject *child)
{
    if (!m_list)
        return false;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (reinterpret_cast<CZRO_BaseObject *>(item->data(0, objectRole).value<quintptr>()) == child) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
            return true;
        }
    }
    return false;
}

void CDP_Object_Children::OnKickIdle()
{
    if (m_commands && m_toolbar)
        m_commands->UpdateChildListButtons(
            selectedChild(), m_list->currentItem() != nullptr, m_toolbar, m_list->hasFocus());
}

bool CDP_Object_Children::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && selectedChild() && m_commands) {
        const pf::ui::KeyMessage m = pf::ui::keyMessage(static_cast<QKeyEvent *>(event));
        // The key may run a command that replaces this page, so the refill depends on the guard.
        // The event is used up either way; with no row selected, or when the owner declines the
        // key, it goes on to the list.
        const QPointer<CDP_Object_Children> self(this);
        if (m.message && m_commands->OnChildListKey(selectedChild(), m.ctrl, m.shift, m.alt, m.key)) {
            if (self)
                FillList();
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// ---- the plain list

CDP_Object_ChildList::CDP_Object_ChildList(CZRO_BaseObject *owner)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_owner(owner)
{
}

bool CDP_Object_ChildList::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, 1231);
    m_list->setColumnCount(1);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    FillList();
    m_bReady = true;
    return true;
}

void CDP_Object_ChildList::FillList()
{
    if (!m_list || !m_owner)
        return;
    m_list->clear();
    for (CZRO_BaseObject *child : m_owner->children()) {
        auto *item = new QTreeWidgetItem(m_list, { child->GetName() });
        item->setIcon(0, placelist::kindIcon(child));
        item->setData(0, objectRole, QVariant::fromValue(quintptr(child)));
    }
    // The earlier selection is not kept: each refill goes back to the first row, so Enter has a
    // child to choose unless the list is empty.
    if (m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void CDP_Object_ChildList::choose()
{
    // An empty list has no current item, and a child without an object manager cannot be selected;
    // both end here quietly.
    QTreeWidgetItem *item = m_list->currentItem();
    auto *child
        = item ? reinterpret_cast<CZRO_BaseObject *>(item->data(0, objectRole).value<quintptr>()) : nullptr;
    if (!child)
        return;
    if (CZR_ObjectManager *manager = child->GetObjectManager())
        manager->SelectObject(child, true);
}

bool CDP_Object_ChildList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Shift, Ctrl and Alt are tested, as Enter on the number pad carries Qt's keypad
        // modifier and must still count as plain.
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            choose();
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
