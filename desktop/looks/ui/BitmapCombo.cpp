#include "desktop/looks/ui/BitmapCombo.h"

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/controls/FileDialogPicture.h"
#include "desktop/looks/PictureDrawing.h"
#include "desktop/looks/ui/PicturePreviewStatic.h"
#include "platform/ui/ControlId.h"

#include <QAction>
#include <QPainter>
#include <QStyle>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolBar>

namespace {

// One picture tiled into the item, 2 pixels in from its frame colour.
void paintPictureItem(
    QPainter *painter, const QRect &r, const CBitmapCombo *combo, int position, bool selected, int inset)
{
    painter->fillRect(r, combo->itemColour(position, selected));
    if (const pf::image::Dib *dib = combo->store() ? combo->store()->GetDibAt(position) : nullptr)
        DrawPicture(*dib, painter, r.adjusted(inset, inset, -inset, -inset), PictureTile);
}

class BitmapComboDelegate : public QStyledItemDelegate
{
public:
    explicit BitmapComboDelegate(CBitmapCombo *combo)
        : QStyledItemDelegate(combo)
        , m_combo(combo)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int position = index.data(Qt::UserRole).toInt() - 1;
        paintPictureItem(painter, option.rect, m_combo, position, option.state & QStyle::State_Selected, 2);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(
            m_combo->property("itemHeight").toInt() > 0 ? m_combo->property("itemHeight").toInt() : 20);
        return s;
    }

private:
    CBitmapCombo *m_combo;
};

} // namespace

CBitmapCombo::CBitmapCombo(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new BitmapComboDelegate(this));
    connect(this, &QComboBox::currentIndexChanged, this, [this] { m_selected = GetSelectedGuid(); });
}

void CBitmapCombo::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        paintPictureItem(&p, field, this, currentIndex(), false, 2);
}

CBitmapCombo::~CBitmapCombo()
{
    if (m_store)
        m_store->UnregisterObserver(this);
}

bool CBitmapCombo::AttachToolbar(int flags)
{
    if (!(flags & 1))
        return false;
    if (!m_toolbar) {
        m_toolbar = new QToolBar(parentWidget() ? parentWidget() : this);
        pf::ui::setControlId(m_toolbar, toolbarId);
        m_toolbar->setIconSize(QSize(16, 15));
        QAction *add = m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QString());
        add->setObjectName(QString::number(ID_ADD));
        add->setToolTip(CCtrlTab2DDlgPage::toolTipText(ID_ADD));
        connect(add, &QAction::triggered, this, &CBitmapCombo::OnAdd);
        m_toolbar->show();
    }
    PlaceToolbar(flags);
    return true;
}

void CBitmapCombo::PlaceToolbar(int flags)
{
    if (!m_toolbar)
        return;
    const int placement = flags & ~1;
    const QSize s = m_toolbar->sizeHint();
    const QRect r = geometry();
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    const int centredTop = top + (bottom - top) / 2 - s.height() / 2;
    QRect bar;
    switch (placement) {
    case Placement::left:
        bar = QRect(left - s.width(), centredTop, s.width(), s.height());
        break;
    case Placement::right:
        bar = QRect(right, centredTop, s.width(), s.height());
        break;
    case Placement::above:
        bar = QRect(right - s.width(), top - s.height(), s.width(), s.height());
        break;
    case Placement::below:
        bar = QRect(right - s.width(), bottom, s.width(), s.height());
        break;
    default:
        return; // the bar keeps its place
    }
    m_placement = placement;
    m_toolbar->setGeometry(bar);
}

void CBitmapCombo::moveEvent(QMoveEvent *event)
{
    QComboBox::moveEvent(event);
    PlaceToolbar(m_placement);
}

void CBitmapCombo::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    PlaceToolbar(m_placement);
}

int CBitmapCombo::SetBitmapManager(CZR_BMPManager *store)
{
    if (m_store || !store)
        return 0;
    m_store = store;
    if (m_itemHeight > 0)
        SetItemHeight(m_itemHeight);
    store->RegisterObserver(this);
    for (int i = 0; i < store->GetCount(); ++i)
        appendItem(i);
    return 1;
}

void CBitmapCombo::SetItemHeight(int height)
{
    m_itemHeight = height;
    setProperty("itemHeight", height);
    setMinimumHeight(height);
    PlaceToolbar(m_placement);
}

void CBitmapCombo::appendItem(int position)
{
    addItem(QString(), position + 1);
}

int CBitmapCombo::SelectGuid(const CGuid &id)
{
    if (!m_store)
        return -1;
    const int position = m_store->GetBitmapIndex(id);
    setCurrentIndex(position >= 0 && position < count() ? position : -1);
    return currentIndex();
}

CGuid CBitmapCombo::GetSelectedGuid() const
{
    if (!m_store || currentIndex() < 0)
        return CGuid();
    return CGuid::ParseKey(m_store->GetBitmapKey(currentIndex())).value_or(CGuid());
}

bool CBitmapCombo::AddPicture(const pf::image::Dib &picture)
{
    CGuid id;
    if (!m_store || !id.Init(1))
        return false;
    return m_store->AddBitmap(id, picture, nullptr);
}

void CBitmapCombo::OnAdd()
{
    CFileDialogPicture dialog(
        [this](const QString &path, const QImage &image, int) {
            pf::image::Dib dib;
            if (!LoadPictureFile(dib, path))
                dib = pf::image::Dib::fromImage(image, 24);
            if (!dib.isNull())
                AddPicture(dib);
        },
        CFileDialogPicture::ModeAdd, this);
    dialog.setPreviewPainter(PictureFilePreviewPainter());
    dialog.DoModal();
}

void CBitmapCombo::refill()
{
    const CGuid selected = m_selected;
    const QSignalBlocker block(this);
    clear();
    for (int i = 0; m_store && i < m_store->GetCount(); ++i)
        appendItem(i);
    setCurrentIndex(-1);
    if (selected != CGuid())
        SelectGuid(selected);
    m_selected = GetSelectedGuid();
}

void CBitmapCombo::OnBitmapStoreChanged(int code, int position)
{
    switch (code) {
    case IBitmapStoreObserver::added:
        appendItem(position);
        break;
    case IBitmapStoreObserver::removed:
        refill();
        break;
    case IBitmapStoreObserver::replaced:
    case IBitmapStoreObserver::moved:
        if (currentIndex() == position)
            update();
        break;
    default:
        break;
    }
}

void CBitmapCombo::OnBitmapStoreGone()
{
    m_store = nullptr;
}

QColor CBitmapCombo::itemColour(int position, bool selected) const
{
    if (!selected)
        return palette().color(QPalette::Base);
    if (m_store && m_store->IsDefaultBitmapAt(position))
        return QColor(255, 0, 255);
    return palette().color(QPalette::Highlight);
}
