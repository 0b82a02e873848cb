/*
 * Shows the pictures of the bitmap store as rows of tiled previews and turns tool bar clicks and
 * the Delete key into store changes. A row carries just a position; the delegate fetches the
 * picture from the store while painting, so Refill is needed when rows come or go and a repaint is
 * enough when a picture is replaced or two change places. Commands meet in OnCommand, which ends
 * by refreshing the button states, and OnSelectionChanged writes the selection back to the store.
 * The list has to go through Init before it can show rows, since Init supplies the page and the
 * row height.
 */
#include "desktop/looks/ui/DP_Images_Bitmaps.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/FileDialogPicture.h"
#include "desktop/looks/PictureDrawing.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ui/LooksUi.h"
#include "desktop/looks/ui/PicturePreviewStatic.h"
#include "platform/ui/ControlId.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>

namespace {

// A picture tiled 4 pixels in from its frame: the window colour, the
// highlight when selected, magenta for the selected default bitmap.
class BitmapListDelegate : public QStyledItemDelegate
{
public:
    // The list is also the parent, so the delegate is destroyed with it and m_list stays valid
    // while there is anything to paint.
    explicit BitmapListDelegate(CZR_BMPManagerCtrListBox *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const CDP_Images_Bitmaps *page = m_list->owner();
        // The owner is null until Init has run, and without it there is no store to draw from.
        if (!page)
            return;
        // Refill stores the position plus one: a row holding 1 shows store position 0, and a row
        // without data comes out as -1.
        const int position = index.data(Qt::UserRole).toInt() - 1;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = m_list->palette();
        QColor colour = pal.color(QPalette::Base);
        if (selected)
            colour = page->store()->IsDefaultBitmapAt(position) ? QColor(255, 0, 255)
                                                                : pal.color(QPalette::Highlight);
        painter->fillRect(option.rect, colour);
        // A position without a picture keeps the plain background. The inset leaves a band of that
        // background around the picture, which is where the selection colour stays visible.
        if (const pf::image::Dib *dib = page->store()->GetDibAt(position))
            DrawPicture(*dib, painter, option.rect.adjusted(4, 4, -4, -4), PictureTile);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            // With a one-pixel pen drawRect reaches one pixel past the given width and height, so
            // the rectangle is shrunk to keep the dots inside the row.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The height is 0 until Init has computed it, so it is raised to at least one pixel.
        return { m_list->viewport()->width(), std::max(1, m_list->itemHeight()) };
    }

private:
    CZR_BMPManagerCtrListBox *m_list;
};

} // namespace

CZR_BMPManagerCtrListBox::CZR_BMPManagerCtrListBox(QWidget *parent)
    : QListWidget(parent)
{
    pf::ui::setControlId(this, controlId);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setItemDelegate(new BitmapListDelegate(this));
}

// Call it after the list has its geometry: the row height and the place of the bar are both taken
// from it. Bit 0x40 of options asks for the tool bar; without it toolBar() stays null and the bar
// code elsewhere does nothing.
bool CZR_BMPManagerCtrListBox::Init(CDP_Images_Bitmaps *owner, int options)
{
    m_owner = owner;
    if (options & 0x40) {
        // The bar sits above the list's rectangle, so it becomes a child of the list's parent; as
        // a child of the list it would be clipped away.
        m_toolbar = new QToolBar(parentWidget() ? parentWidget() : this);
        pf::ui::setControlId(m_toolbar, toolbarId);
        m_toolbar->setIconSize(QSize(16, 15));
        const struct
        {
            int id;
            QStyle::StandardPixmap icon;
        } buttons[] = { { CDP_Images_Bitmaps::ID_ADD, QStyle::SP_FileDialogNewFolder },
            { CDP_Images_Bitmaps::ID_DELETE, QStyle::SP_TrashIcon },
            { CDP_Images_Bitmaps::ID_REPLACE, QStyle::SP_BrowserReload },
            { CDP_Images_Bitmaps::ID_MOVEUP, QStyle::SP_ArrowUp },
            { CDP_Images_Bitmaps::ID_MOVEDOWN, QStyle::SP_ArrowDown } };
        for (const auto &b : buttons) {
            QAction *a = m_toolbar->addAction(style()->standardIcon(b.icon), QString());
            // The command number doubles as the object name, which is how toolAction finds the
            // button again.
            a->setObjectName(QString::number(b.id));
            a->setToolTip(CCtrlTab2DDlgPage::toolTipText(b.id));
            // The id is copied into the lambda because the buttons array is gone by the time a
            // click arrives.
            connect(a, &QAction::triggered, owner, [owner, id = b.id] { owner->OnCommand(id); });
        }
        m_toolbar->show();
    }
    // The client area as the list's frame leaves it (the viewport is sized
    // only once the list shows).
    const QRect client = contentsRect();
    m_clientWidth = client.width();
    // A client height of 300 gives rows of 50 pixels; a height below 6 would divide to 0 and is
    // raised to 1.
    m_itemHeight = std::max(1, client.height() / 6); // six pictures show at once
    Refill();
    PlaceToolbar();
    return true;
}

// Rebuilds the rows from the store with the list's signals blocked, so emptying the list does not
// reach the page as a selection change. The old selection is lost, and callers that need one set
// it afterwards.
void CZR_BMPManagerCtrListBox::Refill()
{
    const QSignalBlocker block(this);
    clear();
    const CZR_BMPManager *store = m_owner ? m_owner->store() : nullptr;
    for (int i = 0; store && i < store->GetCount(); ++i) {
        auto *it = new QListWidgetItem;
        it->setData(Qt::UserRole, i + 1);
        it->setSizeHint(QSize(m_clientWidth, m_itemHeight));
        addItem(it);
    }
}

void CZR_BMPManagerCtrListBox::PlaceToolbar()
{
    if (!m_toolbar)
        return;
    const QSize s = m_toolbar->sizeHint();
    const QRect r = geometry();
    // QRect::right() is the last pixel inside, hence the plus one. For a list at x 10 and 300
    // wide, right() is 309, and a bar 120 wide starts at 310 - 120 = 190, so both end on the same
    // edge.
    m_toolbar->setGeometry(r.right() + 1 - s.width(), r.top() - s.height(), s.width(), s.height());
}

QAction *CZR_BMPManagerCtrListBox::toolAction(int id) const
{
    return m_toolbar ? m_toolbar->findChild<QAction *>(QString::number(id)) : nullptr;
}

void CZR_BMPManagerCtrListBox::RedrawItem(int index)
{
    // An index without a row, such as -1, repaints the whole view instead.
    if (QListWidgetItem *it = item(index))
        viewport()->update(visualItemRect(it));
    else
        viewport()->update();
}

std::vector<int> CZR_BMPManagerCtrListBox::selectedPositions() const
{
    return LooksUi::selectedRows(this);
}

// The caret is the view's current row, which is separate from the selection: it can rest on a row
// that is not selected. It is -1 when there is none.
int CZR_BMPManagerCtrListBox::caret() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CZR_BMPManagerCtrListBox::setCaret(int position)
{
    // NoUpdate moves the current row without touching the selection; setCurrentRow would select
    // the row as well. A negative position removes the caret.
    selectionModel()->setCurrentIndex(
        position < 0 ? QModelIndex() : model()->index(position, 0), QItemSelectionModel::NoUpdate);
}

void CZR_BMPManagerCtrListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && m_owner)
        m_owner->OnCommand(CDP_Images_Bitmaps::ID_DELETE);
    QListWidget::keyPressEvent(event);
}

CDP_Images_Bitmaps::CDP_Images_Bitmaps(CZR_BMPManager *store, int options, QWidget *parent)
    : CCtrlTab2DDlgPage(templateId, parent, true)
    , m_store(store)
    , m_options(options)
{
    pf::ui::setControlId(this, templateId);
}

bool CDP_Images_Bitmaps::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    resize(LooksUi::dlu(250, 185));
    m_list = new CZR_BMPManagerCtrListBox(this);
    m_list->setGeometry(LooksUi::dluRect(4, 23, 242, 158));
    m_list->Init(this, m_options);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CDP_Images_Bitmaps::OnSelectionChanged);
    const int at = m_store->GetBitmapIndex(*m_store->GetPageSelection());
    // An index outside the rows opens the page with nothing selected.
    if (at >= 0 && at < m_list->count()) {
        m_list->item(at)->setSelected(true);
        m_list->setCaret(at);
        m_list->scrollToItem(m_list->item(at), QAbstractItemView::PositionAtTop);
    }
    m_bReady = true;
    OnKickIdle();
    return true;
}

// Gives the picture a fresh identifier and selects it. If no identifier can be made or the store
// refuses the picture, the list is left as it was. The new picture is expected in the last row, so
// this relies on the store appending.
bool CDP_Images_Bitmaps::AddPicture(const pf::image::Dib &picture)
{
    CGuid id;
    if (!id.Init(1) || !m_store->AddBitmap(id, picture, nullptr))
        return false;
    m_list->Refill();
    const int last = m_list->count() - 1;
    m_list->clearSelection();
    // The caret moves before the row is selected: selecting fires OnSelectionChanged, which reads
    // the caret to learn which picture to store as the selection.
    m_list->setCaret(last);
    if (QListWidgetItem *it = m_list->item(last))
        it->setSelected(true);
    return true;
}

void CDP_Images_Bitmaps::ReplacePicture(const pf::image::Dib &picture)
{
    const int caret = m_list->caret();
    const CGuid id = m_store->GetBitmapGuid(caret);
    // A replaced picture keeps its position, and the row holds nothing but that position, so
    // repainting the one row is enough.
    if (caret >= 0 && m_store->ReplaceBitmap(id, picture))
        m_list->RedrawItem(caret);
}

// All or nothing: a single selected picture that the store will not delete refuses the whole
// selection, and so does an empty selection.
bool CDP_Images_Bitmaps::CanDeleteSelection() const
{
    const std::vector<int> selected = m_list->selectedPositions();
    if (selected.empty())
        return false;
    for (int p : selected)
        if (!m_store->CanDeleteAt(p))
            return false;
    return true;
}

bool CDP_Images_Bitmaps::CanReplaceCaret() const
{
    return m_list->selectedPositions().size() == 1 && m_store->CanReplaceAt(m_list->caret());
}

bool CDP_Images_Bitmaps::CanMoveUp() const
{
    return m_list->selectedPositions().size() == 1 && m_list->caret() > 0;
}

bool CDP_Images_Bitmaps::CanMoveDown() const
{
    // The last row has nowhere to go: with five rows, carets 0 to 3 may move down and 4 may not.
    return m_list->selectedPositions().size() == 1 && m_list->caret() >= 0
        && m_list->caret() < m_list->count() - 1;
}

void CDP_Images_Bitmaps::openPictureDialog(int mode)
{
    CFileDialogPicture dialog(
        [this](const QString &path, const QImage &image, int how) {
            pf::image::Dib dib;
            // The file itself is tried first; the image handed over by the dialog is used when
            // that loading fails. If both give nothing, the store is left unchanged.
            if (!LoadPictureFile(dib, path))
                dib = pf::image::Dib::fromImage(image, 24);
            if (dib.isNull())
                return;
            if (how == CFileDialogPicture::ModeReplace)
                ReplacePicture(dib);
            else
                AddPicture(dib);
        },
        mode, this);
    dialog.setPreviewPainter(PictureFilePreviewPainter());
    dialog.DoModal();
}

void CDP_Images_Bitmaps::OnCommand(int id)
{
    switch (id) {
    case ID_ADD:
        openPictureDialog(CFileDialogPicture::ModeAdd);
        break;
    case ID_DELETE:
        OnDelete();
        break;
    case ID_REPLACE:
        openPictureDialog(CFileDialogPicture::ModeReplace);
        break;
    case ID_MOVEUP:
        OnMoveUp();
        break;
    case ID_MOVEDOWN:
        OnMoveDown();
        break;
    default:
        break;
    }
    // Recomputed after every command, because one command changes what the others may do: a
    // picture moved up to row 0 has to lose Move Up.
    OnKickIdle();
}

void CDP_Images_Bitmaps::OnDelete()
{
    const std::vector<int> selected = m_list->selectedPositions();
    if (selected.empty())
        return;
    // Positions shift with each removal, so the identifiers are collected before anything is
    // removed. Deleting positions 1 and 2 directly would, after the first removal, hit the picture
    // that used to be at 3.
    std::vector<CGuid> ids;
    for (int p : selected)
        ids.push_back(m_store->GetBitmapGuid(p));
    bool removed = false;
    // The |= keeps the loop going after a refusal, so the remaining pictures are still tried, and
    // one success is enough to rebuild the rows.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        removed |= m_store->RemoveBitmap(*it);
    if (removed)
        m_list->Refill();
    // Refill blocks the list's signals, so the selection handler is called by hand.
    OnSelectionChanged();
}

// The rows are not rebuilt: row n shows whatever the store holds at n, so after the store's move
// only the highlight and caret have to follow. Turning updates back on repaints the list, which
// brings both exchanged pictures up to date.
void CDP_Images_Bitmaps::OnMoveUp()
{
    const int p = m_list->caret();
    if (p < 0 || !m_store->MoveUp(p))
        return;
    m_list->setUpdatesEnabled(false);
    m_list->item(p)->setSelected(false);
    m_list->item(p - 1)->setSelected(true);
    m_list->setCaret(p - 1);
    m_list->setUpdatesEnabled(true);
}

// Works like OnMoveUp but also scrolls. With rows 0 to 4 and p = 2, row 4 is brought into view;
// with p = 3 there is no row 5, so row 4, the new place of the picture, is scrolled to instead.
void CDP_Images_Bitmaps::OnMoveDown()
{
    const int p = m_list->caret();
    if (p < 0 || !m_store->MoveDown(p))
        return;
    m_list->setUpdatesEnabled(false);
    m_list->item(p)->setSelected(false);
    m_list->item(p + 1)->setSelected(true);
    // Scrolls the item below into view first, or makes p + 1 the top item.
    if (QListWidgetItem *below = m_list->item(p + 2))
        m_list->scrollToItem(below);
    else
        m_list->scrollToItem(m_list->item(p + 1), QAbstractItemView::PositionAtTop);
    m_list->setCaret(p + 1);
    m_list->setUpdatesEnabled(true);
}

void CDP_Images_Bitmaps::OnSelectionChanged()
{
    if (m_list->count() == 0)
        return;
    const int caret = m_list->caret();
    // A caret on an unselected row does not count as a choice; a default-constructed identifier is
    // stored then.
    const CGuid id
        = caret >= 0 && m_list->item(caret)->isSelected() ? m_store->GetBitmapGuid(caret) : CGuid();
    m_store->SetPageSelection(&id);
    if (m_pDlg)
        if (auto *ok = pf::ui::findControl<QPushButton>(m_pDlg, CCtrlTab2DDlg::IDOK))
            ok->setEnabled(m_list->selectedPositions().size() <= 1);
}

void CDP_Images_Bitmaps::OnKickIdle()
{
    // This can be called before OnInitDialog has made the list, and a page opened without bit 0x40
    // has no bar.
    if (!m_list || !m_list->toolBar())
        return;
    const struct
    {
        int id;
        bool enabled;
    } states[] = { { ID_DELETE, CanDeleteSelection() }, { ID_REPLACE, CanReplaceCaret() }, { ID_ADD, true },
        { ID_MOVEUP, CanMoveUp() }, { ID_MOVEDOWN, CanMoveDown() } };
    for (const auto &s : states)
        if (QAction *a = m_list->toolAction(s.id))
            a->setEnabled(s.enabled);
}
