/*
 * Shows the pictures of an image list as selectable cells, with a small bar for the view size and
 * for selecting everything. Setup reads the mode flags and builds the bar; SetList fills the cells
 * and can be called again for another list. A view button only records the choice and emits
 * viewSwitch, so the receiver has to supply the matching list. The image list is held by plain
 * pointer and must live until SetList replaces it.
 */
#include "desktop/looks/ui/CtrIMLSourceBox.h"

#include "desktop/looks/ui/LooksUi.h"

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/image/ImageList.h"
#include "platform/ui/ControlId.h"

#include <QAction>
#include <QActionGroup>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>

CCtrIMLSourceBox::CCtrIMLSourceBox(QWidget *parent)
    : CCtrlImageListBox(parent)
{
    pf::ui::setControlId(this, controlId);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    connect(this, &QListWidget::itemSelectionChanged, this, &CCtrIMLSourceBox::selectionChangedByUser);
}

void CCtrIMLSourceBox::Setup(int flags)
{
    // Bit 2 is pick mode and bit 0 the large view, so flags 5 means both.
    m_bPickMode = flags & 4;
    m_bLarge = flags & 1;
    if (m_bar)
        return;
    m_bar = new QToolBar(parentWidget() ? parentWidget() : this);
    pf::ui::setControlId(m_bar, barId);
    m_bar->setIconSize(QSize(16, 15));
    // A QActionGroup is exclusive by default: checking one view button unchecks the other.
    auto *views = new QActionGroup(m_bar);
    const struct
    {
        int id;
        QStyle::StandardPixmap icon;
    } buttons[] = { { ID_SMALL, QStyle::SP_FileDialogListView },
        { ID_LARGE, QStyle::SP_FileDialogDetailedView }, { ID_SELECT_ALL, QStyle::SP_DialogApplyButton } };
    for (const auto &b : buttons) {
        QAction *a = m_bar->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(QString::number(b.id));
        a->setToolTip(CCtrlTab2DDlgPage::toolTipText(b.id));
        if (b.id != ID_SELECT_ALL) {
            a->setCheckable(true);
            views->addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, id = b.id] {
            if (id == ID_SELECT_ALL) {
                selectAll();
                // selectAll raises the selection signal only if something changed; this one is
                // sent even when everything was selected already.
                emit selectionChangedByUser();
            } else {
                onView(id == ID_LARGE);
            }
        });
    }
    barAction(ID_SELECT_ALL)->setVisible(!m_bPickMode);
    // setChecked does not emit triggered, so onView is not entered from here.
    barAction(m_bLarge ? ID_LARGE : ID_SMALL)->setChecked(true);
    m_bar->show();
    PlaceBar();
}

QAction *CCtrIMLSourceBox::barAction(int id) const
{
    return m_bar ? m_bar->findChild<QAction *>(QString::number(id)) : nullptr;
}

void CCtrIMLSourceBox::PlaceBar()
{
    if (!m_bar)
        return;
    // Uses the list's geometry at the time of the call, so it must be called again once the list
    // has moved or changed size.
    const QSize s = m_bar->sizeHint();
    const QRect r = geometry();
    m_bar->setGeometry(r.right() + 1 - s.width(), r.top() - s.height(), s.width(), s.height());
}

void CCtrIMLSourceBox::onView(bool large)
{
    // Pressing the button that is already checked still triggers it, and must not ask for a
    // switch.
    if (large == m_bLarge)
        return;
    m_bLarge = large;
    barAction(large ? ID_LARGE : ID_SMALL)->setChecked(true);
    emit viewSwitch();
}

void CCtrIMLSourceBox::SetList(const pf::image::ImageList *list)
{
    const QSignalBlocker block(this);
    clear();
    m_items.clear();
    m_list = list;
    if (!list) {
        SetImageStore({}, QSize());
        return;
    }
    // Pictures are fetched from the list when a cell needs one, so the lambda keeps using the
    // pointer long after SetList returns.
    SetImageStore([list](int index) { return QIcon(QPixmap::fromImage(list->icon(index))); },
        QSize(list->width(), list->height()));
    // Sized once before the loop, because AddItem is handed the addresses of elements and a
    // growing vector would move them.
    m_items.resize(size_t(list->count()));
    // The cells have neither text nor icon of their own: each is given the
    // grid's size, or the view would lay them out with no width.
    for (int i = 0; i < list->count(); ++i) {
        // Image index and row are the same number, so selected positions also index the image
        // list.
        m_items[size_t(i)].image = i;
        item(AddItem(&m_items[size_t(i)]))->setSizeHint(gridSize());
    }
}

std::vector<int> CCtrIMLSourceBox::selectedPositions() const
{
    return LooksUi::selectedRows(this);
}

// Adds to the current selection without clearing it. Positions outside the list give a null item
// and are skipped.
void CCtrIMLSourceBox::selectPositions(const std::vector<int> &positions)
{
    for (int p : positions)
        if (QListWidgetItem *it = item(p))
            it->setSelected(true);
}

void CCtrIMLSourceBox::mousePressEvent(QMouseEvent *event)
{
    // In pick mode the base handler is bypassed for the left button, so Ctrl and Shift cannot
    // extend the selection.
    if (!m_bPickMode || event->button() != Qt::LeftButton) {
        CCtrlImageListBox::mousePressEvent(event);
        return;
    }
    QListWidgetItem *it = itemAt(event->position().toPoint());
    const QSignalBlocker block(this);
    clearSelection();
    if (it) {
        // NoUpdate moves the current item without touching the selection, which the next line
        // sets. A press on empty space leaves nothing selected.
        setCurrentItem(it, QItemSelectionModel::NoUpdate);
        it->setSelected(true);
    } else {
        setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    }
    emit selectionChangedByUser();
}
