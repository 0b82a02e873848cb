/*
 * Lays out a warning box with icon, message, check box and one or two buttons, then adjusts it to
 * the height of the message. DoModal restores the template, fills in text and check box, calls
 * OnInitDialog and runs the dialog. setUpText measures the message and moves everything below it.
 * The buttons end through answer, which stores the check box in m_bDontShow; reject ends without
 * storing it.
 */
#include "desktop/controls/MessageDialogBase.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The template, in pixels.
constexpr int kMargin = 11;
constexpr int kIconSize = 32;
// 11 + 32 + 11 = 54, one margin on each side of the icon.
constexpr int kTextLeft = kMargin + kIconSize + kMargin;
constexpr int kCheckGap = 6;
constexpr int kCheckHeight = 20;
constexpr int kCheckRow = kCheckGap + kCheckHeight; // 26: what a hidden box gives back
constexpr int kButtonGap = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonSpacing = 6;

} // namespace

// Without withNo, m_no stays null for the dialog's whole life, so each use of it needs a test.
MessageDialogBase::MessageDialogBase(QWidget *parent, int width, int textLines, bool withNo)
    : QDialog(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
    , m_check(new QCheckBox(QStringLiteral("&Don't show this dialog again"), this))
    , m_yes(new QPushButton(this))
    , m_no(withNo ? new QPushButton(QStringLiteral("&No"), this) : nullptr)
    , m_width(width)
    , m_textLines(textLines)
{
    pf::ui::setControlId(m_icon, IDC_ICON);
    pf::ui::setControlId(m_text, IDC_MESSAGE);
    pf::ui::setControlId(m_check, IDC_DONT_SHOW);
    pf::ui::setControlId(m_yes, IDOK);
    // Markup in a message is shown as typed instead of being rendered.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setContentsMargins(0, 0, 0, 0);
    m_text->setMargin(0);
    m_text->setIndent(0);
    connect(m_yes, &QPushButton::clicked, this, [this] { answer(IDOK); });
    if (m_no) {
        pf::ui::setControlId(m_no, IDC_NO);
        connect(m_no, &QPushButton::clicked, this, [this] { answer(IDC_NO); });
    }
    layoutTemplate();
}

void MessageDialogBase::layoutTemplate()
{
    // Runs in the constructor and again in each DoModal, which undoes the moves, hiding and title
    // of an earlier showing. With width 400, three text lines and a line height of 16, the check
    // box is at 65, the buttons at 92 and the dialog is 126 high.
    setWindowTitle(QStringLiteral("Velunor Desktop Warning"));
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const int textHeight = m_textLines * lineHeight;
    const int textWidth = m_width - kTextLeft - kMargin;
    m_icon->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    m_text->setGeometry(kTextLeft, kMargin, textWidth, textHeight);
    const int checkTop = kMargin + textHeight + kCheckGap;
    m_check->setGeometry(kTextLeft, checkTop, textWidth, kCheckHeight);
    m_check->show();
    const int buttonTop = checkTop + kCheckHeight + kButtonGap;
    const int lastLeft = m_width - kMargin - kButtonWidth;
    if (m_no) {
        m_no->setGeometry(lastLeft, buttonTop, kButtonWidth, kButtonHeight);
        m_no->show();
        m_yes->setGeometry(lastLeft - kButtonSpacing - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
        m_yes->setText(QStringLiteral("&Yes"));
        // The template's default button is No.
        m_yes->setDefault(false);
        m_no->setDefault(true);
    } else {
        m_yes->setGeometry(lastLeft, buttonTop, kButtonWidth, kButtonHeight);
        m_yes->setText(QStringLiteral("&OK"));
        m_yes->setDefault(true);
    }
    setFixedSize(m_width, buttonTop + kButtonHeight + kMargin);
}

QPixmap MessageDialogBase::iconPixmap(Icon icon) const
{
    QStyle::StandardPixmap p = QStyle::SP_MessageBoxInformation;
    switch (icon) {
    case Icon::Stop:
        p = QStyle::SP_MessageBoxCritical;
        break;
    case Icon::Exclamation:
        p = QStyle::SP_MessageBoxWarning;
        break;
    case Icon::Question:
        p = QStyle::SP_MessageBoxQuestion;
        break;
    case Icon::Information:
        p = QStyle::SP_MessageBoxInformation;
        break;
    }
    return style()->standardIcon(p, nullptr, this).pixmap(kIconSize, kIconSize);
}

void MessageDialogBase::setIcon(Icon icon)
{
    m_icon->setPixmap(iconPixmap(icon));
}

void MessageDialogBase::setIconOfKind(int kind)
{
    switch (kind) {
    case 1:
        setIcon(Icon::Stop);
        break;
    case 2:
        setIcon(Icon::Exclamation);
        break;
    case 3:
        setIcon(Icon::Question);
        break;
    // Any other number, 0 and negative ones included, shows the information icon.
    default:
        setIcon(Icon::Information);
        break;
    }
}

int MessageDialogBase::fitText()
{
    // Measures m_strMessage, not the label's text, and keeps room for at least two lines. With 16
    // pixel lines a one-line message needs 32 + 2 = 34; in a label of 48 the growth is -14. The
    // caller must pass the result to applyGrowth, as only the label is resized here.
    const QFontMetrics fm(font());
    const int width = m_text->width();
    const QRect bounds(0, 0, width, 1 << 20);
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    const int sample = fm.boundingRect(bounds, flags, QStringLiteral("Test")).height();
    const int message = fm.boundingRect(bounds, flags, m_strMessage).height();
    const int height = std::max(message, 2 * sample) + 2;
    const int growth = height - m_text->height();
    m_text->resize(width, height);
    return growth;
}

void MessageDialogBase::hideCheckBox(int &growth)
{
    m_check->hide();
    growth -= kCheckRow;
}

void MessageDialogBase::applyGrowth(int growth)
{
    if (growth == 0)
        return;
    const QPoint down(0, growth);
    // isHidden tells whether the box was hidden on purpose; isVisible would be false for all
    // controls before the dialog is shown.
    if (!m_check->isHidden())
        m_check->move(m_check->pos() + down);
    m_yes->move(m_yes->pos() + down);
    if (m_no)
        m_no->move(m_no->pos() + down);
    setFixedSize(width(), height() + growth);
}

void MessageDialogBase::setUpText(QString &title, bool errorTitle, bool hideCheck)
{
    // The title is a reference, so the default is also written back to the caller's string. An
    // empty title without errorTitle keeps the template's.
    if (errorTitle && title.isEmpty())
        title = pf::loadString(IDS_VELUNOR_DESKTOP_ERROR);
    if (!title.isEmpty())
        setWindowTitle(title);
    int growth = fitText();
    // Must come before applyGrowth, so the freed 26 pixels are in the sum: a growth of -14 becomes
    // -40.
    if (hideCheck)
        hideCheckBox(growth);
    applyGrowth(growth);
}

void MessageDialogBase::makeOkOnly()
{
    if (!m_no)
        return;
    m_no->hide();
    // The remaining button takes the right-hand place; the next layoutTemplate brings both back.
    m_yes->move(m_no->pos());
    m_yes->setText(pf::loadString(IDS_OK));
}

void MessageDialogBase::setOkDefault(bool okDefault)
{
    QPushButton *target = okDefault || !m_no ? m_yes : m_no;
    if (m_no)
        m_no->setDefault(!okDefault);
    m_yes->setDefault(okDefault || !m_no);
    // A focused push button in a dialog can take Enter over the default one, so the focus moves
    // along with it.
    target->setFocus(Qt::OtherFocusReason);
}

int MessageDialogBase::DoModal()
{
    layoutTemplate();
    // m_strMessage must be final here: a change in OnInitDialog would be measured by fitText but
    // would need its own setText.
    m_text->setText(m_strMessage);
    m_check->setChecked(m_bDontShow);
    OnInitDialog();
    return pf::ui::execModal(this);
}

void MessageDialogBase::answer(int result)
{
    // Read for both buttons, so No also keeps the tick. A hidden box returns the value DoModal put
    // in.
    m_bDontShow = m_check->isChecked();
    done(result);
}

void MessageDialogBase::reject()
{
    // m_bDontShow keeps its old value, so a tick made before cancelling is dropped.
    done(IDCANCEL);
}
