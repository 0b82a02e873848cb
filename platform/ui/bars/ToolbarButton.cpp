/*
 * A toolbar button measures and paints itself, copies itself, and reads or writes its own archive
 * record. The constructors or Serialize fill the fields, OnCalculateSize turns them into a size
 * for the bar's layout, and OnDraw paints them into the rectangle it is given. Image and text
 * settings, the hot text colour and the menu font come from the shared BarKit, while fills and
 * borders come from the current Look. SetImage also writes to the shared command images, so a
 * change can reach beyond this one button.
 */
#include "platform/ui/bars/ToolbarButton.h"

#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/font/LogFontQt.h"

#include <QFontMetrics>
#include <QPainter>

namespace pf::ui {

PF_IMPLEMENT_SERIAL(ToolbarButton, Serializable, 1)

namespace {
// These bits are written to stored layouts, so an existing value must keep its meaning and a new
// flag needs an unused bit.
enum Flag : u8 { UserButton = 1, Locked = 2, TextShown = 4, ImageShown = 8, TextBelow = 16 };
} // namespace

ToolbarButton::ToolbarButton() = default;

ToolbarButton::ToolbarButton(u32 id, int image, const QString &text, bool userButton, bool locked)
    : m_id(id)
    , m_text(text)
    , m_userButton(userButton)
    , m_locked(locked)
{
    // Only the slot that GetImage reads for this kind of button is set; the other stays -1. The
    // field is assigned directly, so building a button does not touch the shared command images as
    // SetImage can.
    if (userButton)
        m_userImage = image;
    else
        m_image = image;
}

ToolbarButton::~ToolbarButton() = default;

ToolbarButton *ToolbarButton::makeSeparator()
{
    auto *b = new ToolbarButton;
    b->m_style = buttonstyle::separator;
    // For a separator m_image holds a width in pixels, not an image index; 0 selects the default
    // of 8 in OnCalculateSize.
    b->m_image = 0;
    return b;
}

ToolbarButton *ToolbarButton::clone() const
{
    // The runtime class creates the object, so a derived button clones as its own class and its
    // CopyFrom override runs. If the result is not a toolbar button, a plain one takes its place.
    // The caller owns the returned object.
    pf::Serializable *made = GetRuntimeClass()->createObject();
    auto *button = dynamic_cast<ToolbarButton *>(made);
    if (!button) {
        delete made;
        button = new ToolbarButton;
    }
    button->CopyFrom(*this);
    return button;
}

void ToolbarButton::CopyFrom(const ToolbarButton &src)
{
    // The parent bar, the rectangle and the measured text size are left out, because they belong
    // to the place where a button is laid out.
    m_id = src.m_id;
    m_style = src.m_style;
    m_text = src.m_text;
    m_showText = src.m_showText;
    m_showImage = src.m_showImage;
    m_textBelow = src.m_textBelow;
    m_image = src.m_image;
    m_userImage = src.m_userImage;
    m_userButton = src.m_userButton;
    m_locked = src.m_locked;
    m_fromCollection = src.m_fromCollection;
    m_visible = src.m_visible;
    m_wrap = src.m_wrap;
}

void ToolbarButton::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        const u8 flags = (m_userButton ? UserButton : 0) | (m_locked ? Locked : 0)
            | (m_showText ? TextShown : 0) | (m_showImage ? ImageShown : 0) | (m_textBelow ? TextBelow : 0);
        // The pressed bit is masked out because it is momentary; otherwise a button saved during a
        // click would load as held down. The field order must match the reading branch below.
        ar << m_id << u32(m_style & ~(buttonstyle::pressed)) << m_text << i32(m_image) << i32(m_userImage)
           << flags;
        return;
    }
    u32 id = 0, style = 0;
    i32 image = -1, userImage = -1;
    u8 flags = 0;
    QString text;
    // The whole record is read into locals first, so an exception during reading leaves the
    // button's fields as they were.
    ar >> id >> style >> text >> image >> userImage >> flags;
    m_id = id;
    m_style = style;
    m_text = text;
    m_image = image;
    m_userImage = userImage;
    m_userButton = flags & UserButton;
    m_locked = flags & Locked;
    m_showText = flags & TextShown;
    m_showImage = flags & ImageShown;
    m_textBelow = flags & TextBelow;
}

LookButton ToolbarButton::lookButton(bool customize) const
{
    LookButton b;
    b.style = m_style;
    b.showsImage = m_showImage;
    b.showsText = m_showText;
    b.textBelow = m_textBelow;
    b.textHeight = m_textSize.height();
    b.isMenuButton = IsMenuButton();
    b.customizeMode = customize;
    return b;
}

void ToolbarButton::SetImage(int image)
{
    // A separator's value is its width, so it must not be registered as a command's image.
    if (IsSeparator()) {
        m_image = image;
        return;
    }
    if (m_userButton)
        m_userImage = image;
    else
        m_image = image;
    // The image is shared under the command id, except for locked buttons, buttons without a real
    // command, and -1, which clears only this button's own image.
    if (!m_locked && m_id != 0 && m_id != noCommand && image != -1)
        BarKit::instance().images.setImage(m_id, image, m_userButton);
}

QSize ToolbarButton::OnCalculateSize(QSize defaultSize, bool horizontal)
{
    QSize size = defaultSize;
    if (IsSeparator())
        return horizontal ? QSize(m_image > 0 ? m_image : 8, defaultSize.height())
                          : QSize(defaultSize.width(), 8);
    m_textSize = QSize();
    if (!m_text.isEmpty() && m_showText) {
        // Text extends the button along the bar: a 23 pixel default with a 40 pixel text becomes
        // 23 + 40 + 9 = 72.
        const int w = BarKit::instance().textWidth(m_text) + 9;
        if (horizontal)
            size.rwidth() += w;
        else
            size.rheight() += w;
    }
    return size;
}

void ToolbarButton::OnChangeParentWnd(ToolBar *parent)
{
    m_parent = parent;
}

bool ToolbarButton::OnClick(bool)
{
    return false;
}

void ToolbarButton::OnDraw(QPainter &p, QRect rect, const ImageCollection *images, bool horizontal,
    bool customize, bool highlight, bool drawBorder, bool grayDisabled)
{
    Look &look = Look::current();
    const LookButton lb = lookButton(customize);
    // Pressed or checked wins over highlighted, so a checked button keeps its look under the
    // mouse.
    const ButtonState state = (IsPressed() || IsChecked())
        ? ButtonState::Pressed
        : (highlight ? ButtonState::Highlighted : ButtonState::Regular);
    look.fillButtonInterior(p, lb, rect, state);
    const int image = GetImage();
    int textLeft = rect.left() + 3;
    const int shift = (IsPressed() || IsChecked()) && !customize ? 1 : 0;
    if (m_showImage && image >= 0 && images) {
        const QSize s = images->imageSize();
        // An image beside text sits 3 pixels from the left on a horizontal bar. For a 16 pixel
        // image in a height of 22, the top offset is (22 - 16 + 1) / 2 = 3.
        const QPoint at(rect.left() + (horizontal ? 3 : (rect.width() - s.width()) / 2) + shift,
            rect.top() + (rect.height() - s.height() + 1) / 2 + shift);
        const bool hasText = m_showText && !m_text.isEmpty();
        const QPoint centred(rect.left() + (rect.width() - s.width() - 1) / 2 + shift, at.y());
        images->draw(p, image, hasText ? at : centred, IsDisabled() && grayDisabled && !customize);
        textLeft = at.x() + s.width() + 3;
    }
    if (m_showText && !m_text.isEmpty()) {
        QColor c = look.buttonTextColor(lb, state);
        if (highlight && BarKit::instance().hotTextColor().isValid())
            c = BarKit::instance().hotTextColor();
        p.save();
        p.setPen(c);
        p.setFont(fontFromLogFont(BarKit::instance().menuFont));
        p.drawText(QRect(textLeft + shift, rect.top() + shift, rect.right() - textLeft, rect.height()),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, m_text);
        p.restore();
    }
    // The border comes last so the fill cannot cover it. A disabled button gets no highlight
    // border, but still gets the pressed one.
    if (drawBorder && !customize) {
        if (IsPressed() || IsChecked())
            look.drawButtonBorder(p, lb, rect, ButtonState::Pressed);
        else if (highlight && !IsDisabled())
            look.drawButtonBorder(p, lb, rect, ButtonState::Highlighted);
    }
}

int ToolbarButton::OnDrawOnCustomizeList(QPainter &p, QRect rect, bool selected)
{
    const QSize image = BarKit::instance().imageSize;
    const int cell = image.width() + 6;
    QColor text = Look::current().buttonTextColor(lookButton(false), ButtonState::Regular);
    if (selected)
        Look::current().highlightMenuItem(p, lookButton(false), rect, text);
    const ImageCollection &normal
        = BarKit::instance().images.collection(m_userButton ? CommandImages::User : CommandImages::Normal);
    normal.draw(p, GetImage(), QPoint(rect.left() + 3, rect.top() + (rect.height() - image.height()) / 2));
    p.save();
    p.setPen(text);
    const QRect textRect(rect.left() + cell, rect.top(), rect.width() - cell, rect.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    const int w = QFontMetrics(p.font()).horizontalAdvance(m_text);
    p.restore();
    // The text width is capped at the room left: with a cell of 22 and a text of 50, a 200 wide
    // row answers 72 and a 60 wide row answers 60.
    return cell + std::min(w, textRect.width());
}

} // namespace pf::ui
