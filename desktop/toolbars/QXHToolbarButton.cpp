/*
 * Sizes, paints and converts the program's toolbar buttons, mostly in free functions that take a
 * kit button, so classes with different bases can share one look. A size pass through
 * OwnButtonSize stores the label's size in the button, and DrawOwnButtonFace later reads it to
 * place a label under the image, so sizing has to come first. Wherever a button's icon GUID
 * changes, the use of the old icon is given back and one of the new icon is taken, and the
 * destructor gives back the last.
 */
#include "desktop/toolbars/QXHToolbarButton.h"

#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/menu/Menu.h"

#include <QFontMetrics>
#include <QPainter>

using namespace pf::ui;

PF_IMPLEMENT_SERIAL(CQXHToolbarButton, ToolbarButton, 1)
PF_IMPLEMENT_SERIAL(CQXHToolbarZRButton, CQXHToolbarButton, 1)

namespace {

// Built anew from the kit's menu font at each call, so measuring and painting both follow a
// changed font.
QFont barFont()
{
    return fontFromLogFont(BarKit::instance().menuFont);
}

} // namespace

void AddButtonIconUse(const CGuid &icon)
{
    if (IObjectIconStore *store = CZRO_BaseObject::iconStore())
        store->AddIconRef(icon);
}

void ReleaseButtonIconUse(const CGuid &icon)
{
    if (IObjectIconStore *store = CZRO_BaseObject::iconStore())
        store->ReleaseIconRef(icon);
}

QString MakeButtonLabel(const QString &text)
{
    QString s = text;
    // A doubled ampersand is parked as a backspace character so that the next step, which removes
    // the single ones, leaves it alone. "Cut && P&aste" becomes "Cut & Paste".
    s.replace(QStringLiteral("&&"), QStringLiteral("\b"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\b'), QLatin1Char('&'));
    return s;
}

QSize OwnIconCell()
{
    // The two settings are independent: the manager picks the base cell and the kit option doubles
    // it, so both together give 44 x 40. Without a manager the small cell is used.
    const bool big = CZRO_ToolbarManager::current() && CZRO_ToolbarManager::current()->m_bLargeImages;
    const int f = BarKit::instance().options.largeIcons ? 2 : 1;
    return big ? QSize(22 * f, 20 * f) : QSize(16 * f, 15 * f);
}

void SetOwnButtonImage(ToolbarButton &b, int image)
{
    // For a separator m_image is its width, as OwnButtonSize reads it, so the number must not
    // reach the command images below.
    if (b.IsSeparator()) {
        b.m_image = image;
        return;
    }
    if (b.m_userButton)
        b.m_userImage = image;
    else
        b.m_image = image;
    // A locked button, or one without a real command, keeps its image to itself.
    if (b.m_locked || b.m_id == 0 || b.m_id == ToolbarButton::noCommand)
        return;
    CommandImages &images = BarKit::instance().images;
    // A given image is also recorded under the command, in the user or the normal set, so later
    // lookups of that command find it.
    if (image != -1) {
        images.setImage(b.m_id, image, b.m_userButton);
        return;
    }
    // No image given: take what the command manager has, and flip the user
    // flag when it has no normal image.
    const int normal = images.imageOf(b.m_id, false);
    const int user = images.imageOf(b.m_id, true);
    // A button that was not a user button becomes one here and takes the user image, which can
    // itself be -1 when the command has neither.
    if (normal == -1) {
        b.m_userButton = !b.m_userButton;
        if (b.m_userButton)
            b.m_userImage = user;
    } else if (!b.m_userButton) {
        b.m_image = normal;
    }
}

QSize OwnButtonSize(
    ToolbarButton &b, QSize def, bool horizontal, bool hasImage, bool noWrap, const QString &sideLabel)
{
    QSize size = def;
    if (b.IsSeparator()) {
        // The stored width counts from 1 up: 12 gives a gap of 12, while 0 or -1 gives the default
        // 8. On a vertical bar the gap is 8 whatever is stored.
        if (horizontal)
            return QSize(b.m_image < 1 ? 8 : b.m_image, def.height());
        return QSize(def.width(), 8);
    }
    // Without an image only the extent along the bar collapses; the other one stays, so the button
    // still fills the bar's thickness.
    if (!hasImage) {
        if (horizontal)
            size.setWidth(0);
        else
            size.setHeight(0);
    }
    // Cleared before the early return, so a button whose text was removed doesn't keep the old
    // label size for the painter.
    b.m_textSize = QSize();
    if (b.m_text.isEmpty())
        return size;
    // When text can't be measured with font metrics, a line is taken as 13 high. The 19 added to
    // the height is that line plus the 6 the measured case adds.
    if (b.m_textBelow && horizontal && !BarKit::canMeasureText()) {
        b.m_textSize = QSize(BarKit::instance().textWidth(b.m_text) + 6, 13);
        size.setWidth(std::max(size.width(), b.m_textSize.width()) + 12);
        size.rheight() += 19;
        return size;
    }
    if (b.m_textBelow && horizontal) {
        const QFontMetrics fm(barFont());
        // The label may be up to three default widths wide before it wraps or is cut with dots: 69
        // for a default of 23. A label on a single line ignores this limit.
        const QRect box(0, 0, def.width() * 3, def.height());
        int flags = Qt::AlignHCenter;
        if (noWrap)
            flags |= Qt::TextSingleLine;
        else if (BarKit::instance().options.wrapText)
            flags |= Qt::TextWordWrap;
        QRect r = fm.boundingRect(box, flags,
            noWrap || BarKit::instance().options.wrapText
                ? b.m_text
                : fm.elidedText(b.m_text, Qt::ElideRight, box.width()));
        b.m_textSize = QSize(r.width() + 6, r.height());
        // With a default width of 23 and text 40 wide, the label takes 46 and the button max(23,
        // 46) + 12 = 58.
        size.setWidth(std::max(size.width(), b.m_textSize.width()) + 12);
        size.rheight() += r.height() + 6;
    } else if (b.m_showText) {
        // On a vertical bar the label is turned by 90 degrees, so its width is added to the
        // button's height.
        const int w = BarKit::instance().textWidth(sideLabel) + 9;
        if (horizontal)
            size.rwidth() += w;
        else
            size.rheight() += w;
    }
    return size;
}

CQXHToolbarButton::CQXHToolbarButton() = default;

CQXHToolbarButton::CQXHToolbarButton(
    unsigned id, int image, const QString &text, bool userButton, bool locked, bool noWrap, bool noDrag)
    : ToolbarButton(id, -1, text, userButton, locked)
    , m_bNoWrapText(noWrap)
    , m_bNoDrag(noDrag)
{
    // The base gets -1 and the image is set here, once the user and locked flags are in place,
    // because those decide which slot it goes to and whether the command images are updated.
    SetImage(image);
}

CQXHToolbarButton::CQXHToolbarButton(
    unsigned id, const CGuid &icon, const QString &text, bool noWrap, bool noDrag)
    : ToolbarButton(id, -1, text)
    , m_guidIcon(icon)
    , m_bNoWrapText(noWrap)
    , m_bNoDrag(noDrag)
{
    // During construction this call reaches this class's SetImage even when a derived button is
    // being built, so the command's kit image is looked up here.
    SetImage(-1);
    m_showText = true;
    AddButtonIconUse(m_guidIcon);
}

CQXHToolbarButton::~CQXHToolbarButton()
{
    ReleaseButtonIconUse(m_guidIcon);
}

int CQXHToolbarButton::SetIconGuid(const CGuid &icon)
{
    // Tested first, so setting the same icon again does not give back its use and take it anew.
    if (icon == m_guidIcon)
        return 0;
    ReleaseButtonIconUse(m_guidIcon);
    m_guidIcon = icon;
    IObjectIconStore *store = CZRO_BaseObject::iconStore();
    // Without a store the GUID is still kept and -1 is returned.
    return store ? store->AddIconRef(m_guidIcon) : -1;
}

void CQXHToolbarButton::Serialize(pf::Archive &ar)
{
    ToolbarButton::Serialize(ar);
    // The use of the GUID held so far must be given back before reading overwrites it; afterwards
    // the old value is gone. The no-wrap and no-drag flags are not part of the stored data, so a
    // loaded button keeps the ones it has.
    if (ar.IsLoading())
        ReleaseButtonIconUse(m_guidIcon);
    m_guidIcon.Serialize(ar);
    if (ar.IsLoading())
        AddButtonIconUse(m_guidIcon);
}

void CQXHToolbarButton::CopyFrom(const ToolbarButton &src)
{
    ToolbarButton::CopyFrom(src);
    // From a plain kit button only the base part is copied; the icon and the two flags stay as
    // they were.
    const auto *own = dynamic_cast<const CQXHToolbarButton *>(&src);
    if (!own)
        return;
    ReleaseButtonIconUse(m_guidIcon);
    m_guidIcon = own->m_guidIcon;
    m_bNoWrapText = own->m_bNoWrapText;
    m_bNoDrag = own->m_bNoDrag;
    AddButtonIconUse(m_guidIcon);
}

void CQXHToolbarButton::SetImage(int image)
{
    SetOwnButtonImage(*this, image);
}

bool CQXHToolbarButton::hasImage() const
{
    // m_showImage hides both kinds of image, the kit's and the icon store's.
    return m_showImage && (GetImage() >= 0 || !(m_guidIcon == CGuid()));
}

QSize CQXHToolbarButton::OnCalculateSize(QSize defaultSize, bool horizontal)
{
    return OwnButtonSize(*this, defaultSize, horizontal, hasImage(), m_bNoWrapText, MakeButtonLabel(m_text));
}

void DrawOwnButtonFace(QPainter &p, const ToolbarButton &b, const CGuid &icon, bool noWrap, QRect rect,
    const ImageCollection *images, bool horizontal, bool customize, bool highlight, bool drawBorder,
    bool grayDisabled, const KitImageDrawer *drawer)
{
    Look &look = Look::current();
    const LookButton lb = b.lookButton(customize);
    // While customising, a button is not painted as pressed or checked, though it can still be
    // highlighted.
    const bool down = (b.IsPressed() || b.IsChecked()) && !customize;
    const ButtonState state
        = down ? ButtonState::Pressed : (highlight ? ButtonState::Highlighted : ButtonState::Regular);
    look.fillButtonInterior(p, lb, rect, state);

    QSize cell = images ? images->imageSize() : QSize();
    // An icon GUID or a drawer fixes the cell by the program's own sizes; otherwise the cell
    // follows the image list of the bar.
    if (b.m_showImage && (!(icon == CGuid()) || drawer))
        cell = OwnIconCell();
    const QString label = MakeButtonLabel(b.m_text);
    const QFont font = barFont();
    const QFontMetrics fm(font);
    const bool below = b.m_textBelow && horizontal;
    const int labelWidth = b.m_showText && !below ? fm.horizontalAdvance(label) + 6 : 0;
    // The area is the part of the button left for the image: the strip above a label underneath,
    // or what remains along the bar after the label's width.
    QSize area = below ? QSize(rect.width(), cell.height() + 6)
                       : (horizontal ? QSize(rect.width() - labelWidth, rect.height())
                                     : QSize(rect.width(), rect.height() - labelWidth));
    // A 16 x 15 cell in an area of 23 x 22 starts at (23 - 16 - 1) / 2 = 3 and (22 - 15 + 1) / 2 =
    // 4.
    QPoint imageOffset((area.width() - cell.width() - 1) / 2, (area.height() - cell.height() + 1) / 2);
    QPoint textOffset(3, 3);
    if (b.m_showText && !below) {
        if (horizontal)
            textOffset.setY((area.height() - fm.height() - 1) / 2);
        else
            textOffset.setX((area.width() - fm.height() + 1) / 2);
    }
    if (down) {
        imageOffset += QPoint(1, 1);
        // On a vertical bar the x offset is counted from the right edge, so -1 also moves the
        // label one pixel to the right, together with the image.
        textOffset += QPoint(horizontal ? 1 : -1, 1);
    }
    const bool hasImage = b.m_showImage && (b.GetImage() >= 0 || !(icon == CGuid()));
    const bool drawn = hasImage && (images || drawer || !(icon == CGuid()));
    if (drawn) {
        // A GUID, when set, excludes both kit sources. The drawer is asked only for normal images;
        // a user image comes from the list passed in.
        if (icon == CGuid() && drawer && b.GetImage() >= 0 && !b.m_userButton) {
            // A square cell of 16 pixels (32 with large icons) at the image's place.
            const int s = BarKit::instance().options.largeIcons ? 32 : 16;
            // In a 22 x 20 cell the 16 pixel square sits 3 in and 2 down.
            const QRect square(
                rect.topLeft() + imageOffset + QPoint((cell.width() - s) / 2, (cell.height() - s) / 2),
                QSize(s, s));
            (*drawer)(p, square, b.GetImage(), b.IsDisabled() && !customize,
                (highlight || b.IsPressed()) && !customize);
        } else if (icon == CGuid() && images) {
            images->draw(p, b.GetImage(), rect.topLeft() + imageOffset,
                b.IsDisabled() && !b.IsPressed() && !customize && grayDisabled);
        } else if (IObjectIconStore *store = CZRO_BaseObject::iconStore(); store && !(icon == CGuid())) {
            const int s = BarKit::instance().options.largeIcons ? 32 : 16;
            const QPoint at
                = rect.topLeft() + imageOffset + QPoint((cell.width() - s) / 2, (cell.height() - s) / 2);
            store->DrawIcon(&p, icon, at.x(), at.y(), IObjectIconStore::drawTransparent, s == 32,
                b.IsDisabled() && !customize);
        }
    }
    const bool disabledLook = customize ? false : b.IsDisabled();
    if ((b.m_showText || below) && !b.m_text.isEmpty()) {
        QColor color = look.buttonTextColor(lb, state);
        // The disabled colour goes before the hot text colour, so a disabled button keeps its grey
        // label under the mouse.
        if (disabledLook)
            color = Look::sysColor(17);
        else if (highlight && BarKit::instance().hotTextColor().isValid())
            color = BarKit::instance().hotTextColor();
        // Pen, font and, for vertical labels, the rotation are changed below and must not leak
        // into the border drawing or the next button.
        p.save();
        p.setPen(color);
        p.setFont(font);
        if (below) {
            // With a cell 15 high the label starts 3 + 15 + 3 = 21 below the top, one more when
            // pressed. Its width is the one OwnButtonSize stored.
            const int top = rect.top() + textOffset.y() + cell.height() + 3;
            const QRect r(rect.left() + (rect.width() - b.m_textSize.width()) / 2, top, b.m_textSize.width(),
                rect.bottom() - top);
            // These flags and the choice between whole and shortened text must match
            // OwnButtonSize, or the label would not fit the room measured for it.
            int flags = Qt::AlignHCenter | Qt::AlignTop;
            if (noWrap)
                flags |= Qt::TextSingleLine | Qt::TextDontClip;
            else if (BarKit::instance().options.wrapText)
                flags |= Qt::TextWordWrap;
            p.drawText(r, flags,
                noWrap || BarKit::instance().options.wrapText
                    ? label
                    : fm.elidedText(label, Qt::ElideRight, r.width()));
        } else if (horizontal) {
            int x = textOffset.x();
            // Centres the label in the space right of the image. In a button 72 wide with a 16
            // wide cell and text 40 wide, the image starts at 4 and x is 4 + 6 + 13 = 23; the text
            // then runs from 26 to 66, with 6 free on each side.
            if (drawn)
                x = imageOffset.x() + (rect.width() - imageOffset.x() - labelWidth - cell.width() + 6) / 2
                    + cell.width() - 3;
            const QRect r(rect.left() + x + 3, rect.top() + textOffset.y(), rect.width(), fm.height());
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
        } else {
            // Vertical bars: the label runs top to bottom.
            p.translate(
                rect.right() - textOffset.x(), rect.top() + textOffset.y() + (drawn ? cell.height() + 3 : 3));
            // After the turn the text's x axis points down and its y axis points left, so drawing
            // at the font's ascent puts the letters just left of the moved origin.
            p.rotate(90);
            p.drawText(QPoint(0, fm.ascent()), label);
        }
        p.restore();
    }
    // Menu buttons pass false here and draw one border around both the face and the arrow.
    if (drawBorder && !customize) {
        if (b.IsPressed() || b.IsChecked())
            look.drawButtonBorder(p, lb, rect, ButtonState::Pressed);
        else if (highlight && !b.IsDisabled() && !b.IsChecked() && !(b.m_style & buttonstyle::indeterminate))
            look.drawButtonBorder(p, lb, rect, ButtonState::Highlighted);
    }
}

void CQXHToolbarButton::OnDraw(QPainter &p, QRect rect, const ImageCollection *images, bool horizontal,
    bool customize, bool highlight, bool drawBorder, bool grayDisabled)
{
    DrawOwnButtonFace(p, *this, m_guidIcon, m_bNoWrapText, rect, images, horizontal, customize, highlight,
        drawBorder, grayDisabled, nullptr);
}

void ConvertToOwnButton(std::unique_ptr<ToolbarButton> &button, bool)
{
    // A user command stays the drop-down button it is, with or without a list.
    if (!button || dynamic_cast<CQXHToolbarButton *>(button.get())
        || dynamic_cast<CQXHUserCmdDropDownMenuButton *>(button.get()))
        return;
    // An own menu button stays when it has items or no real command of its own; otherwise it falls
    // through to the plain button made at the end.
    if (auto *own = dynamic_cast<CQXHToolbarMenuButton *>(button.get())) {
        if (own->m_id == 0 || own->m_id == ToolbarButton::noCommand || !own->commands().empty())
            return;
        // A menu button with a real command and nothing to show: a plain one.
    } else if (auto *kitMenu = dynamic_cast<ToolbarMenuButton *>(button.get());
               kitMenu && !kitMenu->commands().empty()) {
        // The items travel through a temporary menu, from which the new button builds its own
        // commands; it only has to live until the constructor returns.
        std::unique_ptr<pf::ui::Menu> menu = kitMenu->CreateMenu();
        auto made = std::make_unique<CQXHToolbarMenuButton>(
            kitMenu->m_id, menu.get(), kitMenu->GetImage(), kitMenu->m_text, kitMenu->m_userButton);
        // Set after construction because the constructor derives m_showImage from the image index,
        // and before the assignment below, which deletes the old button.
        made->m_showText = button->m_showText;
        made->m_showImage = button->m_showImage;
        button = std::move(made);
        return;
    }
    auto made = std::make_unique<CQXHToolbarButton>(
        button->m_id, button->GetImage(), button->m_text, button->m_userButton, button->m_locked);
    made->m_showText = button->m_showText;
    made->m_showImage = button->m_showImage;
    button = std::move(made);
}

CQXHToolbarZRButton::CQXHToolbarZRButton() = default;

CQXHToolbarZRButton::CQXHToolbarZRButton(unsigned command, const QString &name, const CGuid &icon)
    : CQXHToolbarButton(command, icon, name)
{
    // The base constructor has already run its own SetImage(-1), not the override below, so the
    // command images were consulted once.
    m_showImage = true;
}

void CQXHToolbarZRButton::SetImage(int image)
{
    // Here -1 is stored as it is; no image is looked up and the user flag doesn't flip.
    if (m_userButton)
        m_userImage = image;
    else
        m_image = image;
}
