/*
 * Runs a two-pane page: a list of image groups and beside it the icons of the selected group, both
 * backed by a CZR_Images store that receives each edit directly. A group row carries the address
 * of the store's CImageGroup, while the line for a new group carries none, and much of the code
 * tells them apart by that. Picking a group refills the icon box and records the group in the
 * store; picking an icon records its identifier. Buttons and menus go through OnCommand, keys call
 * the handlers directly, and the group list asks this page before it edits, deletes or moves a
 * row.
 */
#include "desktop/looks/ui/DP_Images_Images.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/CtrIMLBox.h"
#include "desktop/looks/ui/DlgRemovingImages.h"
#include "desktop/looks/ui/LooksUi.h"
#include "platform/image/ImageList.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <memory>

using pf::ui::messageBox;

CDP_Images_Images::CDP_Images_Images(CZR_Images *store, QWidget *parent)
    : CCtrlTab2DDlgPage(templateId, parent, true)
    , m_pStore(store)
{
    pf::ui::setControlId(this, templateId);
    // Both context menus run through this callable. It answers the chosen action, or null when the
    // menu is dismissed.
    m_trackMenu = [](QMenu *menu, const QPoint &at) { return menu->exec(at); };
}

CDP_Images_Images::~CDP_Images_Images()
{
    // The list's lines go with the page; none of them is a deletion.
    m_bClosing = true;
    // The group list is a child widget, destroyed by the base class after this body has run.
    // Clearing its owner keeps it from calling back into a page that is already partly gone.
    if (m_groupList)
        m_groupList->m_pOwner = nullptr;
}

// Bit 0x40 of the store's options permits changes; a page without a store counts as read-only.
bool CDP_Images_Images::editing() const
{
    return m_pStore && (m_pStore->GetOptions() & 0x40);
}

void CDP_Images_Images::markModified()
{
    if (m_pDlg)
        m_pDlg->SetModified(this, false);
}

QAction *CDP_Images_Images::toolAction(int id) const
{
    return m_toolBar ? m_toolBar->findChild<QAction *>(QString::number(id)) : nullptr;
}

// The group's address is kept in the row's user data as an integer. Null comes back both for a row
// that does not exist and for the new-group line, whose data is empty. The group belongs to the
// store, so the pointer is good only while the store keeps that group.
CImageGroup *CDP_Images_Images::rowGroup(int row) const
{
    const QListWidgetItem *it = m_groupList ? m_groupList->item(row) : nullptr;
    return it ? reinterpret_cast<CImageGroup *>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

int CDP_Images_Images::groupRowOf(const CImageGroup *group) const
{
    // A null group ends the loop at once; otherwise it would match the new-group line, for which
    // rowGroup also answers null.
    for (int i = 0; group && i < m_groupList->count(); ++i)
        if (rowGroup(i) == group)
            return i;
    return -1;
}

bool CDP_Images_Images::hasShownGroup() const
{
    return m_groupList && rowGroup(m_groupList->selectedRow()) != nullptr;
}

// The result points into the store's own group. Copy the identifier before calling anything that
// may delete or reorder groups, as OnCommand does.
const CGuid *CDP_Images_Images::shownGroup() const
{
    const CImageGroup *g = m_groupList ? rowGroup(m_groupList->selectedRow()) : nullptr;
    return g ? &g->m_id : nullptr;
}

bool CDP_Images_Images::OnInitDialog()
{
    const bool base = CCtrlTab2DDlgPage::OnInitDialog();
    const unsigned options = m_pStore->GetOptions();
    resize(LooksUi::dlu(250, 185));

    m_labelGroups = new QLabel(pf::loadString(IDS_IMAGES_PAGE_GROUPS), this);
    pf::ui::setControlId(m_labelGroups, 27250);
    m_labelGroups->setGeometry(LooksUi::dluRect(4, 10, 36, 8));
    m_labelImages = new QLabel(pf::loadString(IDS_IMAGES_PAGE), this);
    pf::ui::setControlId(m_labelImages, 27251);
    m_labelImages->setGeometry(LooksUi::dluRect(108, 10, 52, 8));
    for (QLabel *l : { m_labelGroups, m_labelImages }) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
        l->setPalette(pal);
        l->hide();
    }

    // Bit 0x01 of the options opens the page in the large view.
    m_bSmallView = !(options & 0x01);

    m_groupList = new CCtrIMLGroupList(true, this);
    m_groupList->setGeometry(LooksUi::dluRect(4, 23, 100, 150));
    m_groupList->m_bEditable = m_groupList->m_bSecondEdit = options & 0x40;
    m_groupList->m_duplicateText = pf::loadString(IDS_IMAGE_GROUP_EXISTS);
    m_groupList->m_pOwner = this;
    connect(m_groupList, &CCtrIMLGroupList::contextMenuAsked, this,
        [this](const QPoint &at, bool keyboard) { ShowGroupMenu(at, keyboard); });

    m_imageBox = new CCtrIMLBox(this);
    m_imageBox->setGeometry(LooksUi::dluRect(108, 23, 135, 150));
    // The filters let eventFilter see the keys and the context menu request before the two lists
    // handle them.
    m_imageBox->installEventFilter(this);
    m_groupList->installEventFilter(this);
    connect(m_imageBox, &CCtrIMLBox::selChange, this, &CDP_Images_Images::OnImageSelChange);
    // Selections made by the list box's own handling (Shift, extended clicks).
    connect(m_imageBox, &QListWidget::itemSelectionChanged, this, &CDP_Images_Images::OnImageSelChange);
    connect(m_imageBox, &CCtrIMLBox::dblClk, this, &CDP_Images_Images::OnImageDblClk);
    connect(m_imageBox, &CCtrIMLBox::setFocusNotice, this, &CDP_Images_Images::OnImageSetFocus);
    connect(m_imageBox, &CCtrIMLBox::killFocusNotice, this, &CDP_Images_Images::OnImageKillFocus);

    // The page's tool bar over the box's right end.
    m_toolBar = new QToolBar(this);
    pf::ui::setControlId(m_toolBar, toolbarId);
    m_toolBar->setIconSize(QSize(16, 15));
    // An entry with id 0 stands for a separator.
    const struct
    {
        int id;
        QStyle::StandardPixmap icon;
    } buttons[] = { { ID_ADD, QStyle::SP_FileDialogNewFolder }, { ID_DELETE, QStyle::SP_TrashIcon },
        { ID_REPLACE, QStyle::SP_BrowserReload }, { 0, {} }, { ID_SMALL, QStyle::SP_FileDialogListView },
        { ID_LARGE, QStyle::SP_FileDialogDetailedView } };
    for (const auto &b : buttons) {
        if (!b.id) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction *a = m_toolBar->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(QString::number(b.id));
        a->setToolTip(CCtrlTab2DDlgPage::toolTipText(b.id));
        // Only the two view buttons show a checked state; OnKickIdle sets it from m_bSmallView.
        a->setCheckable(b.id == ID_SMALL || b.id == ID_LARGE);
        connect(a, &QAction::triggered, this, [this, id = b.id] { OnCommand(id); });
    }
    const QSize barSize = m_toolBar->sizeHint();
    const QRect box = m_imageBox->geometry();
    m_toolBar->setGeometry(
        box.right() + 1 - barSize.width(), box.top() - barSize.height(), barSize.width(), barSize.height());

    // The group rows, then the new-group line.
    const QSignalBlocker blockRows(m_groupList);
    // Rows are added in store order, so a row number is also the group's index in the store. Later
    // code relies on it: a row at or past GetGroupCount() is taken to have no group.
    for (int i = 0; i < m_pStore->GetGroupCount(); ++i) {
        const QString *name = m_pStore->GetGroupName(i);
        auto *it = new QListWidgetItem(name ? *name : QString());
        it->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(m_pStore->GetGroup(i))));
        m_groupList->addItem(it);
    }
    m_groupList->SetUp();
    // Without bit 0x40 the buttons that change groups are hidden.
    if (!(options & 0x40)) {
        for (int id : { CCtrIMLGroupList::ID_NEW, CCtrIMLGroupList::ID_DELETE, CCtrIMLGroupList::ID_MOVEUP,
                 CCtrIMLGroupList::ID_MOVEDOWN })
            if (QAction *a = m_groupList->barAction(id))
                a->setVisible(false);
    }

    // The group to open on.
    const CGuid *selected = m_pStore->GetSelectedImageGuid();
    CGuid userGroup;
    const CGuid *chosen = nullptr;
    int chosenRow = -1;
    // The opening group is chosen in this order: the user group that holds the selected image,
    // then, with bit 0x10, the store's selected group, then row 0. A selected image in a built-in
    // group does not decide it, so with 0x10 clear such a page opens on row 0.
    if (selected && m_pStore->GetImageGroup(*selected, userGroup) && m_pStore->IsUserGroup(&userGroup)) {
        chosenRow = m_pStore->FindGroup(&userGroup);
    } else if (options & 0x10) {
        chosenRow = m_pStore->FindGroup(&m_pStore->GetSelectedGroupGuid());
    } else {
        chosenRow = 0;
    }
    // The range test also covers a group that was not found and a store without groups; the page
    // then opens with no group chosen and an empty icon box.
    if (chosenRow >= 0 && chosenRow < m_pStore->GetGroupCount()) {
        chosen = &m_pStore->GetGroup(chosenRow)->m_id;
        m_groupList->setCurrentRow(chosenRow);
        m_groupList->item(chosenRow)->setSelected(true);
    }

    m_imageBox->Setup(options, this, m_pStore->GetImageList(true), m_pStore->GetImageList(false));
    if (chosen) {
        FillImages(chosen);
        SelectImageItem(m_pStore->GetImagePosInGroup(chosen, selected));
    }
    if (base)
        m_imageBox->SetFocusProgrammatic();
    if (!(options & 0x40))
        if (QAction *a = m_groupList->barAction(CCtrIMLGroupList::ID_NEW))
            a->setEnabled(false);
    // Until this point OnGroupSelected returns at once. Had it reacted while the opening row was
    // being chosen, it would have reset the selected image that the store was opened with.
    m_bPageReady = true;
    m_bReady = true;
    OnKickIdle();
    return true;
}

// Fills the box with the group's user images. An identifier the store still knows but that is not
// a user image is passed over, and one whose image no longer exists is collected for removal.
void CDP_Images_Images::FillImages(const CGuid *group)
{
    // With signals blocked, the refill is not taken for a selection made by the user.
    const QSignalBlocker block(m_imageBox);
    m_imageBox->clear();
    m_imageBox->setUpdatesEnabled(false);
    const int n = m_pStore->GetGroupImageCount(group);
    // Removal waits until the loop has ended: taking an identifier out of the group during it
    // would shift the entries behind i and make n too large.
    std::vector<CGuid> stale;
    for (int i = 0; i < n; ++i) {
        const CGuid id = m_pStore->GetGroupImage(group, i);
        if (m_pStore->IsUserImage(id))
            m_imageBox->AddImageItem(m_pStore->GetImageIndex(id));
        else if (!m_pStore->HasImage(id))
            stale.push_back(id);
    }
    // Identifiers whose images are gone leave every group.
    for (const CGuid &id : stale) {
        m_pStore->RemoveFromAllGroups(id);
        m_pStore->SetModified(true);
    }
    m_imageBox->setUpdatesEnabled(true);
}

// Shows a group and brings the group list's selection in line with it. If the row selected so far
// already belongs to the group, the refill is all that happens. A null group is compared as a
// default-constructed identifier.
void CDP_Images_Images::ShowGroup(const CGuid *group)
{
    const int remembered = m_groupList->selectedRow();
    FillImages(group);
    const CGuid wanted = group ? *group : CGuid();
    const CImageGroup *g = rowGroup(remembered);
    if (remembered >= 0 && remembered < m_pStore->GetGroupCount() && g && g->m_id == wanted)
        return;
    for (int i = 0; i < m_groupList->count(); ++i) {
        const CImageGroup *row = rowGroup(i);
        if (row && row->m_id == wanted) {
            // The row can be -1 when nothing was selected, and item() then gives null.
            if (QListWidgetItem *old = m_groupList->item(remembered))
                old->setSelected(false);
            m_groupList->setCurrentRow(i);
            m_groupList->item(i)->setSelected(true);
            return;
        }
    }
}

// Makes one image the current one, or none for a negative position. Signals are blocked, so the
// store does not hear of it; a caller that wants the choice recorded calls OnImageSelChange
// afterwards, as OnImageSetFocus does.
void CDP_Images_Images::SelectImageItem(int position)
{
    const QSignalBlocker block(m_imageBox);
    if (position < 0) {
        m_imageBox->clearAllSelection();
    } else {
        m_imageBox->clearAllSelection();
        m_imageBox->setFocusedItem(position);
        m_imageBox->setItemSelected(position, true);
        if (QListWidgetItem *it = m_imageBox->item(position))
            m_imageBox->scrollToItem(it);
    }
    m_nCurrentImage = position;
}

// A change of group drops the current image, both here and in the store, before the new group is
// shown.
void CDP_Images_Images::OnGroupSelected(int row)
{
    if (!m_bPageReady)
        return;
    m_nCurrentImage = -1;
    m_pStore->SetSelectedImageGuid(nullptr);
    // With four groups in the store, rows 0 to 3 are groups and row 4 is the new-group line; that
    // line and -1 both empty the icon box and clear the selected group.
    const CImageGroup *g = row >= 0 && row < m_pStore->GetGroupCount() ? rowGroup(row) : nullptr;
    if (!g) {
        const QSignalBlocker block(m_imageBox);
        m_imageBox->clear();
        m_pStore->SetSelectedGroupGuid(nullptr);
        return;
    }
    FillImages(&g->m_id);
    m_pStore->SetSelectedGroupGuid(&g->m_id);
}

void CDP_Images_Images::OnGroupClicked(int row)
{
    // Handles a click on empty space (-1) or on the new-group line; a click on a group row needs
    // nothing here.
    if (row == -1 || row >= m_pStore->GetGroupCount()) {
        const QSignalBlocker block(m_imageBox);
        m_imageBox->clear();
        m_pStore->SetSelectedGroupGuid(nullptr);
    }
}

// Two signals lead here, so one click may run it twice. It recomputes its result from the box each
// time, so the second run ends in the same state.
void CDP_Images_Images::OnImageSelChange()
{
    if (m_imageBox->count() == 0)
        return;
    const int f = m_imageBox->focusedItem();
    // The focused image counts only while it is selected. With the focus on image 3 and that image
    // deselected, the current image becomes -1 and a default-constructed identifier goes to the
    // store.
    m_nCurrentImage = f >= 0 && m_imageBox->isItemSelected(f) ? f : -1;
    const CGuid id = m_nCurrentImage >= 0 ? m_pStore->GetGroupImage(shownGroup(), m_nCurrentImage) : CGuid();
    m_pStore->SetSelectedImageGuid(&id);
}

void CDP_Images_Images::OnImageDblClk()
{
    if (m_bPickMode && m_pDlg)
        m_pDlg->accept();
}

void CDP_Images_Images::OnImageSetFocus()
{
    if (m_imageBox->count() == 0)
        return;
    // Coming into the box with no current image selects the first one and records it. Otherwise
    // the highlight that OnImageKillFocus removed is put back, and the store needs no word since
    // its selection never changed.
    if (m_nCurrentImage == -1) {
        SelectImageItem(0);
        OnImageSelChange();
    } else {
        SelectImageItem(m_nCurrentImage);
    }
}

void CDP_Images_Images::OnImageKillFocus()
{
    // The current image stays remembered and is selected again on return.
    if (m_nCurrentImage != -1 && !m_bClosing) {
        // Unblocked, clearing the highlight would run OnImageSelChange, which would find nothing
        // selected and forget the current image here and in the store.
        const QSignalBlocker block(m_imageBox);
        m_imageBox->clearAllSelection();
    }
}

void CDP_Images_Images::setView(bool small)
{
    if (m_bSmallView == small)
        return;
    m_bSmallView = small;
    m_imageBox->SetImageList(m_pStore->GetImageList(small));
    // The two image lists differ in icon size, so the items have to be laid out again.
    m_imageBox->doItemsLayout();
}

bool CDP_Images_Images::OnGroupBeginEdit(int)
{
    return editing();
}

// Finishes an edit in the group list. Text typed into the new-group line creates a group, text
// typed into a group row renames it, and empty text changes nothing.
void CDP_Images_Images::OnGroupEndEdit(int row, const QString &text)
{
    if (text.isEmpty())
        return;
    QListWidgetItem *it = m_groupList->item(row);
    if (!it)
        return;
    if (!rowGroup(row)) {
        // The new-group line.
        CGuid id;
        if (!id.Init(1))
            return;
        int reason = 0;
        if (!m_pStore->AddGroup(id, text, &reason)) {
            // If the store refuses the group, the line is blanked and remains the new-group line.
            it->setText(QString());
            return;
        }
        // Storing the group's address is what turns the line into a group row: from now on
        // rowGroup answers the new group for it.
        it->setData(
            Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(m_pStore->FindGroupByName(text))));
        markModified();
        return;
    }
    if (m_pStore->RenameGroup(&rowGroup(row)->m_id, text))
        markModified();
}

bool CDP_Images_Images::OnGroupDeleteItem(int row)
{
    if (m_bClosing)
        return false;
    CImageGroup *g = rowGroup(row);
    if (!g)
        return false;
    // The identifier is copied because g->m_id lies inside the very group that is being deleted.
    const CGuid id = g->m_id;
    // True keeps the line, as the store still has the group.
    if (!m_pStore->DeleteGroup(&id))
        return true;
    markModified();
    // The line goes after this answer; the line that follows becomes the
    // selected one and shows its group.
    return false;
}

// Answers 0 for allowed and 1 for refused. Built-in groups and the new-group line are refused
// whatever is asked, and a read-only store refuses the rest.
int CDP_Images_Images::OnGroupListAsk(int ask)
{
    const int row = m_groupList->selectedRow();
    const CImageGroup *g = rowGroup(row);
    if (!g || !m_pStore->IsUserGroup(&g->m_id))
        return 1;
    if (ask == mayMoveDown || ask == mayMoveUp) {
        if (row < 0 || row >= m_groupList->count())
            return 1;
    }
    // A user group may not climb over a built-in one. With built-in groups in rows 0 to 2, the
    // user group in row 3 has to stay while the one in row 4 may move up.
    if (ask == mayMoveUp && row > 0) {
        const CImageGroup *above = rowGroup(row - 1);
        if (!above || !m_pStore->IsUserGroup(&above->m_id))
            return 1;
    }
    return editing() ? 0 : 1;
}

// Called before the list moves a row, so that the store moves its group first; 1 vetoes the move
// and leaves both in the same order. Moving row 4 up asks the store for index 3. Other
// notifications are let through with 0.
int CDP_Images_Images::OnGroupListNotify(int code, int row)
{
    if (code != pf::ui::CCtrlEditableList::NM_BEFOREMOVEUP
        && code != pf::ui::CCtrlEditableList::NM_BEFOREMOVEDOWN)
        return 0;
    const CImageGroup *g = rowGroup(row);
    if (!g || !m_pStore->IsUserGroup(&g->m_id))
        return 1;
    // Copied so that the argument does not point into the groups being reordered.
    const CGuid id = g->m_id;
    const int to = code == pf::ui::CCtrlEditableList::NM_BEFOREMOVEUP ? row - 1 : row + 1;
    if (!m_pStore->MoveGroup(&id, to))
        return 1;
    markModified();
    return 0;
}

void CDP_Images_Images::SortGroups()
{
    // The new-group line has no group and stays last: only group rows sort.
    const QSignalBlocker block(m_groupList);
    std::vector<QListWidgetItem *> rows;
    QListWidgetItem *newLine = nullptr;
    while (m_groupList->count() > 0) {
        // takeItem hands the item over to this function, so each one taken has to be added back
        // below or it would leak.
        QListWidgetItem *it = m_groupList->takeItem(0);
        if (it->data(Qt::UserRole).value<quintptr>())
            rows.push_back(it);
        else
            newLine = it;
    }
    auto groupOf = [](QListWidgetItem *it) {
        return reinterpret_cast<CImageGroup *>(it->data(Qt::UserRole).value<quintptr>());
    };
    // Built-in groups come first in their store order, then user groups by name without regard to
    // case, so "alpha" goes before "Beta". Names that differ only in case keep their previous
    // order, since the sort is stable. The store is not touched until the sort is done, which
    // keeps the FindGroup answers steady during it.
    std::stable_sort(rows.begin(), rows.end(), [&](QListWidgetItem *a, QListWidgetItem *b) {
        const CImageGroup *ga = groupOf(a);
        const CImageGroup *gb = groupOf(b);
        const bool ua = m_pStore->IsUserGroup(&ga->m_id);
        const bool ub = m_pStore->IsUserGroup(&gb->m_id);
        if (!ua && !ub)
            return m_pStore->FindGroup(&ga->m_id) < m_pStore->FindGroup(&gb->m_id);
        // For a mixed pair, a goes first exactly when it is the built-in one.
        if (ua != ub)
            return !ua;
        return ga->m_name.compare(gb->m_name, Qt::CaseInsensitive) < 0;
    });
    for (QListWidgetItem *it : rows)
        m_groupList->addItem(it);
    if (newLine)
        m_groupList->addItem(newLine);
    // Brings the store into the order of the rows, working from index 0 so that the groups before
    // i are already in place. The last row is left out: it is the new-group line or, if there is
    // none, the one group left over once the others are placed.
    for (int i = 0; i + 1 < m_groupList->count(); ++i) {
        if (const CImageGroup *g = rowGroup(i)) {
            const CGuid id = g->m_id;
            m_pStore->MoveGroup(&id, i);
        }
    }
    markModified();
}

void CDP_Images_Images::OnKickIdle()
{
    // There is nothing to update until OnInitDialog has made the bar.
    if (!m_toolBar)
        return;
    if (QAction *a = toolAction(ID_DELETE))
        a->setEnabled(CanDeleteSelection());
    if (QAction *a = toolAction(ID_REPLACE))
        a->setEnabled(CanReplaceSelection());
    if (QAction *a = toolAction(ID_ADD))
        a->setEnabled(editing());
    if (QAction *a = toolAction(ID_LARGE))
        a->setChecked(!m_bSmallView);
    if (QAction *a = toolAction(ID_SMALL))
        a->setChecked(m_bSmallView);
    m_groupList->UpdateBar();
    // Comes after UpdateBar, so whatever that sets, New ends up disabled on a read-only store.
    if (!editing())
        if (QAction *a = m_groupList->barAction(CCtrIMLGroupList::ID_NEW))
            a->setEnabled(false);
}

// Returning true swallows the event, so the list that was being watched does not act on the same
// key or menu request as well.
bool CDP_Images_Images::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only the bare keys count; Shift+Insert or Ctrl+Delete, for example, pass on to the list.
        if (!(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            if (watched == m_imageBox && key->key() == Qt::Key_Insert) {
                OnAddImage();
                return true;
            }
            if (watched == m_imageBox && key->key() == Qt::Key_Delete) {
                OnDeleteImages();
                return true;
            }
            if (watched == m_groupList && key->key() == Qt::Key_F2) {
                m_groupList->BeginEdit(m_groupList->selectedRow());
                return true;
            }
        }
    }
    if (watched == m_imageBox && event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        ShowImageMenu(menu->globalPos(), menu->reason() == QContextMenuEvent::Keyboard);
        return true;
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// Entry point for the tool bar and both context menus. Numbers outside the named commands are read
// as group indexes from the menu's group list.
void CDP_Images_Images::OnCommand(int id)
{
    const bool shown = hasShownGroup();
    // Copied at the start, since the handlers can change the groups that shownGroup() points into.
    const CGuid shownId = shown ? *shownGroup() : CGuid();
    switch (id) {
    case ID_ADD:
        OnAddImage();
        return;
    case ID_DELETE:
        OnDeleteImages();
        return;
    case ID_REPLACE:
        OnReplaceImage();
        return;
    case ID_SMALL:
        setView(true);
        OnKickIdle();
        return;
    case ID_LARGE:
        setView(false);
        OnKickIdle();
        return;
    case ID_REMOVE_FROM_GROUP:
        if (shown)
            RemoveImagesFromGroup(&shownId);
        return;
    case ID_DELETE_UNUSED:
        // The removal is offered even with no group shown; a shown group is refilled afterwards,
        // as some of its images may be gone.
        if (ConfirmRemoveUnused() && shown)
            ShowGroup(&shownId);
        return;
    case ID_SELECT_UNUSED:
        if (shown)
            SelectUnusedImages(&shownId);
        return;
    case ID_NEW_GROUP:
        m_groupList->EditNewItem();
        return;
    case ID_SORT_GROUPS:
        SortGroups();
        return;
    case ID_GROUP_DELETE:
        m_groupList->DeleteSelected();
        return;
    case ID_GROUP_RENAME:
        m_groupList->BeginEdit(m_groupList->selectedRow());
        return;
    default:
        break;
    }
    // The group items of the Add To and Move To sub-menus: the store index.
    if (id >= 1 && id < m_pStore->GetGroupCount() && shown) {
        // From a user group the images move to the target; from a built-in one they are added to
        // it. Choosing entry 4 while user group 3 is shown therefore moves them from group 3 to
        // group 4.
        if (m_pStore->IsUserGroup(&shownId))
            MoveImagesToGroup(&shownId, id);
        else
            AddImagesToGroup(&m_pStore->GetGroup(id)->m_id);
    }
}

namespace {

// The id is stored twice: as the object name, for finding the item, and as the data, which the
// Show functions pass to OnCommand.
QAction *menuItem(QMenu *menu, int id, const QString &text, bool enabled = true)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::number(id));
    a->setData(id);
    a->setEnabled(enabled);
    return a;
}

} // namespace

// Builds the menu for the icon box, or answers null when the store is read-only or no group is
// shown. The page is the menu's parent, but the caller is expected to delete it after use, as
// ShowImageMenu does; otherwise menus would pile up until the page goes.
QMenu *CDP_Images_Images::BuildImageMenu()
{
    if (!editing() || !hasShownGroup())
        return nullptr;
    const CGuid shownId = *shownGroup();
    auto *menu = new QMenu(this);
    // With no current image the menu offers just adding and the two commands for unused images,
    // and those two are disabled for an empty group.
    if (m_nCurrentImage == -1) {
        menu->setObjectName(QString::number(menuUnselected));
        const bool hasImages = m_pStore->GetGroupImageCount(&shownId) > 0;
        menuItem(menu, ID_ADD, QStringLiteral("Add &New Icon"));
        menu->addSeparator();
        menuItem(menu, ID_SELECT_UNUSED, QStringLiteral("&Select All Unused"), hasImages);
        menuItem(menu, ID_DELETE_UNUSED, QStringLiteral("Delete All &Unused"), hasImages);
        return menu;
    }
    const bool user = m_pStore->IsUserGroup(&shownId);
    menu->setObjectName(QString::number(user ? menuImage : menuImageBuiltIn));
    menuItem(menu, ID_DELETE, QStringLiteral("&Delete"), CanDeleteSelection());
    menu->addSeparator();
    if (user)
        menuItem(menu, ID_REMOVE_FROM_GROUP, QStringLiteral("&Remove From Group"));
    QMenu *sub
        = menu->addMenu(user ? QStringLiteral("&Move To Group...") : QStringLiteral("&Add To Group..."));
    sub->setObjectName(QStringLiteral("groups"));
    const int groups = m_pStore->GetGroupCount();
    CGuid imageGroup;
    const CGuid current = m_pStore->GetGroupImage(&shownId, m_nCurrentImage);
    const bool inUserGroup
        = m_pStore->GetImageGroup(current, imageGroup) && m_pStore->IsUserGroup(&imageGroup);
    // With a built-in group shown, the sub-menu is disabled when there are just three groups, as
    // the loop below would add no entry, or when the image already belongs to a user group.
    if (!user && (groups == 3 || inUserGroup)) {
        sub->setEnabled(false);
    } else {
        // The store index serves as the command id that OnCommand receives, so the entries have to
        // be numbered like the store. With five groups and user group 4 shown, entry 3 is enabled
        // and entry 4, the group itself, is disabled.
        for (int i = 3; i < groups; ++i) {
            const QString *name = m_pStore->GetGroupName(i);
            menuItem(sub, i, name ? *name : QString(), !(user && m_pStore->GetGroup(i)->m_id == shownId));
        }
    }
    menu->addSeparator();
    menuItem(menu, ID_ADD, QStringLiteral("Add &New Icon"));
    menu->addSeparator();
    menuItem(menu, ID_SELECT_UNUSED, QStringLiteral("&Select All Unused"));
    menuItem(menu, ID_DELETE_UNUSED, QStringLiteral("Delete All &Unused"));
    return menu;
}

QMenu *CDP_Images_Images::BuildGroupMenu()
{
    if (!editing())
        return nullptr;
    const int row = m_groupList->selectedRow();
    auto *menu = new QMenu(this);
    // With no row selected the menu is about the list as a whole: a new group or sorting.
    if (row < 0) {
        menu->setObjectName(QString::number(menuGroupUnsel));
        menuItem(menu, ID_NEW_GROUP, QStringLiteral("&New Group"));
        menuItem(menu, ID_SORT_GROUPS, QStringLiteral("&Sort Groups"));
        return menu;
    }
    const CImageGroup *g = rowGroup(row);
    if (!g) {
        delete menu; // the new-group line has no menu
        return nullptr;
    }
    menu->setObjectName(QString::number(menuGroupSel));
    menuItem(menu, ID_GROUP_DELETE, QStringLiteral("&Delete"), m_pStore->IsUserGroup(&g->m_id));
    menuItem(menu, ID_GROUP_RENAME, QStringLiteral("&Rename"));
    return menu;
}

void CDP_Images_Images::ShowImageMenu(const QPoint &globalPos, bool fromKeyboard)
{
    std::unique_ptr<QMenu> menu(BuildImageMenu());
    if (!menu)
        return;
    QPoint at = globalPos;
    if (fromKeyboard) {
        // A menu opened by key ignores the position passed in and goes to the centre of the
        // current image. Without one it opens at the box's corner just inside the frame: a box 204
        // wide with a viewport of 200 gives an offset of 2.
        if (m_nCurrentImage == -1) {
            at = m_imageBox->mapToGlobal(QPoint(0, 0))
                + QPoint((m_imageBox->width() - m_imageBox->viewport()->width()) / 2,
                    (m_imageBox->height() - m_imageBox->viewport()->height()) / 2);
        } else {
            const QRect r = m_imageBox->visualItemRect(m_imageBox->item(m_nCurrentImage));
            if (!r.isValid())
                return;
            at = m_imageBox->viewport()->mapToGlobal(r.center());
        }
    }
    // The chosen action belongs to the menu, which the unique_ptr keeps alive until the command
    // has finished.
    if (QAction *chosen = m_trackMenu(menu.get(), at))
        OnCommand(chosen->data().toInt());
}

void CDP_Images_Images::ShowGroupMenu(const QPoint &globalPos, bool fromKeyboard)
{
    std::unique_ptr<QMenu> menu(BuildGroupMenu());
    if (!menu)
        return;
    QPoint at = globalPos;
    if (fromKeyboard) {
        const int row = m_groupList->selectedRow();
        // For a menu opened by key, the place is the centre of the selected row, or the list's top
        // left corner when no row is selected.
        at = row < 0 ? m_groupList->mapToGlobal(QPoint(0, 0))
                     : m_groupList->viewport()->mapToGlobal(
                         m_groupList->visualItemRect(m_groupList->item(row)).center());
    }
    if (QAction *chosen = m_trackMenu(menu.get(), at))
        OnCommand(chosen->data().toInt());
}
