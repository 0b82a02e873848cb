/*
 * Buttons and images meet here through the command id: addCommand records which image a command
 * wants, SetImageLists cuts the strips into pixmaps, and applyImages joins the two, so either may
 * come first. A click on a plain button leaves as the commandClicked signal, while a drop-down
 * button runs a menu and hands the choice to the owner callback of its record. The page variant
 * paints nothing itself and asks its parent to repaint instead. PlaceToolBar stands apart and
 * works on any QToolBar.
 */
#include "desktop/toolbars/ui/PageToolBar.h"

#include "desktop/looks/BuiltInPictures.h"
#include "desktop/toolbars/MenuResources.h"
#include "platform/ui/menu/Menu.h"

#include <QActionEvent>
#include <QBitmap>
#include <QLayout>
#include <QToolButton>

namespace {

constexpr char kCommandProperty[] = "vrCommand";

} // namespace

CDropMenuToolBar::CDropMenuToolBar(QWidget *parent)
    : QToolBar(parent)
    , m_loader([](int id) { return BuiltInPictures::Bitmap(id); })
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

CDropMenuToolBar::~CDropMenuToolBar() = default;

std::vector<QPixmap> CDropMenuToolBar::ImageListFromBitmap(const QImage &bitmap, int imageWidth)
{
    std::vector<QPixmap> out;
    if (bitmap.isNull() || imageWidth <= 0 || bitmap.width() < imageWidth)
        return out;
    // A bottom-up bitmap keeps its bottom row first: that row's first pixel.
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    // QImage keeps its top row at y = 0, so the bottom-left pixel is read at height - 1.
    const QRgb key = rgb.pixel(0, rgb.height() - 1);
    // The division drops a remainder: a strip 70 pixels wide with images of 16 gives 4 images, and
    // the last 6 columns are ignored.
    const int count = rgb.width() / imageWidth;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Each image gets an alpha channel before the key colour is cleared, since Format_RGB32
        // cannot hold transparent pixels.
        QImage image
            = rgb.copy(i * imageWidth, 0, imageWidth, rgb.height()).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            // Only the 24 colour bits are compared, so the alpha byte has no say; a match becomes
            // 0, which is fully transparent.
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
        }
        out.push_back(QPixmap::fromImage(image));
    }
    return out;
}

int CDropMenuToolBar::SetImageLists(int imageWidth, int bitmap, int hotBitmap, int disabledBitmap)
{
    auto load = [&](int id, std::vector<QPixmap> &target) {
        // An empty loader counts as a null bitmap, which yields an empty list and makes the load
        // fail with its target untouched.
        std::vector<QPixmap> list = ImageListFromBitmap(m_loader ? m_loader(id) : QImage(), imageWidth);
        if (list.empty())
            return false;
        target = std::move(list);
        return true;
    };
    if (!load(bitmap, m_normal))
        return 0;
    if (hotBitmap != 0 && !load(hotBitmap, m_hot))
        return 0;
    if (disabledBitmap != 0 && !load(disabledBitmap, m_disabled))
        return 0;
    // The normal strip sets the icon size: one image wide and the full strip high.
    setIconSize(m_normal.front().size());
    applyImages();
    return 1;
}

// Runs over every recorded command each time, so it can be called again after a new button or new
// lists. An image number below 0 or past the normal list leaves the button's icon as it is; hot
// and disabled pictures are added only where their lists reach that far.
void CDropMenuToolBar::applyImages()
{
    for (const auto &[command, image] : m_imageOf) {
        QToolButton *button = buttonOf(command);
        if (!button || image < 0 || image >= int(m_normal.size()))
            continue;
        QIcon icon(m_normal[size_t(image)]);
        if (image < int(m_hot.size()))
            icon.addPixmap(m_hot[size_t(image)], QIcon::Active);
        if (image < int(m_disabled.size()))
            icon.addPixmap(m_disabled[size_t(image)], QIcon::Disabled);
        button->setIcon(icon);
    }
}

QToolButton *CDropMenuToolBar::addCommand(unsigned command, int image, const QString &tooltip, bool dropDown)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::number(command));
    // buttonOf finds the button again by this property, not by the object name.
    button->setProperty(kCommandProperty, command);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    if (dropDown) {
        // The arrow is drawn, the menu comes from the record.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setArrowType(Qt::NoArrow);
        connect(button, &QToolButton::clicked, this, [this, command] { OnDropDown(command); });
    } else {
        connect(button, &QToolButton::clicked, this, [this, command] { emit commandClicked(command); });
    }
    addWidget(button);
    m_imageOf.emplace_back(command, image);
    // Gives the new button its icon when the lists are already loaded; otherwise the later
    // SetImageLists call does it.
    applyImages();
    return button;
}

QToolButton *CDropMenuToolBar::buttonOf(unsigned command) const
{
    // The isValid test matters for command 0: a child button without the property also converts to
    // 0 and would match.
    for (QToolButton *b : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->property(kCommandProperty).toUInt() == command && b->property(kCommandProperty).isValid())
            return b;
    return nullptr;
}

void CDropMenuToolBar::OnDropDown(unsigned command)
{
    const auto record = std::find_if(m_dropDowns.begin(), m_dropDowns.end(),
        [command](const DropDown &d) { return d.command == command; });
    if (record == m_dropDowns.end())
        return;
    // The loaded menu must outlive the tracking call, because the pop-up is a pointer into it.
    // Only the low word names the resource: 0x10085 loads menu 0x85.
    const std::unique_ptr<pf::ui::Menu> menu = menures::LoadMenuResource(int(record->menu & 0xFFFF));
    const pf::ui::Menu *popup = menu ? menu->subMenu(0) : nullptr;
    QToolButton *button = buttonOf(command);
    if (!popup || !button)
        return;
    const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    // RETURNCMD makes the call answer with the chosen id, and 0 means nothing was picked. The
    // record is used again afterwards, so the owner must not alter dropDowns() while the menu is
    // open.
    const unsigned chosen = pf::ui::trackPopupMenu(*popup, pf::ui::tpm::RETURNCMD, at.x(), at.y(), this);
    if (chosen != 0 && record->owner)
        record->owner(chosen);
}

CPageToolBar::CPageToolBar(QWidget *parent)
    : CDropMenuToolBar(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void CPageToolBar::paintEvent(QPaintEvent *)
{
    // No background of its own: the page shows through.
}

void CPageToolBar::actionEvent(QActionEvent *event)
{
    // The base class has to handle the event first: it puts the action's widget into the bar, and
    // only then can widgetForAction find it to install the filter.
    CDropMenuToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        if (QWidget *w = widgetForAction(event->action()))
            w->installEventFilter(this);
}

bool CPageToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const auto buttons = findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
        // The hot index is the button's position among the direct child tool buttons; a watched
        // widget that is no tool button gives -1.
        setHot(int(buttons.indexOf(qobject_cast<QToolButton *>(watched))));
    } else if (event->type() == QEvent::Leave) {
        if (parentWidget())
            parentWidget()->update(geometry());
        m_hot = -1;
    }
    return CDropMenuToolBar::eventFilter(watched, event);
}

void CPageToolBar::setHot(int index)
{
    // Mouse moves within one button stop here, so they cause no repaint.
    if (index == m_hot)
        return;
    // The bar never erases its own area, so the parent has to repaint it to remove the old
    // highlight. geometry() is already in the parent's coordinates.
    if (parentWidget())
        parentWidget()->update(geometry());
    m_hot = index;
}

void PlaceToolBar(QToolBar *toolbar, QWidget *control, QWidget *parent, int kind)
{
    if (!toolbar || !control || !parent)
        return;
    const QRect c(control->mapTo(parent, QPoint(0, 0)), control->size());
    const QSize size = toolbar->sizeHint();
    const int w = size.width(), h = size.height();
    const int b = toolbar->contentsMargins().left();
    QPoint at;
    switch (kind) {
    case 0:
        // QRect::right() is the last pixel inside, hence the + 1. With the control at x 10 and 200
        // wide, and a bar 60 wide with margin 2, x is 210 - 60 + 2 = 152: the bar's margin hangs
        // over and its content ends at the control's edge, 210.
        at = QPoint(c.right() + 1 - w + b, c.bottom() + 1);
        break;
    case 1:
        at = QPoint(c.right() + 1 - w + b, c.top() - h);
        break;
    case 2: {
        // The control gives up the bar's width without its margins: 200 - (60 - 4) = 144, and the
        // bar starts at the new right edge. The current width is the base, so a second call
        // narrows the control again.
        const int narrower = c.width() - (w - 2 * b);
        control->resize(narrower, control->height());
        at = QPoint(c.left() + narrower, c.top() + (c.height() / 2 - h / 2));
        break;
    }
    // An unknown kind leaves both widgets where they are.
    default:
        return;
    }
    // The toolbar's position is in its own parent's coordinates.
    if (QWidget *own = toolbar->parentWidget(); own && own != parent)
        at = own->mapFrom(parent, at);
    toolbar->setGeometry(QRect(at, size));
    toolbar->update();
}
