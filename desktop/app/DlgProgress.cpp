/*
 * Arranges the lines and bar of ProgressDialogBase in one of two forms and ties the window to its
 * creator's pointer. The window form uses layouts, two group boxes and a Cancel button that starts
 * disabled. The splash form has no layout and no button: the constructor sets positions by hand
 * and resizeEvent adjusts the widths, so code shared by both forms must allow for a null m_cancel.
 */
#include "desktop/app/DlgProgress.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// The splash form's lines and bar keep this distance from both sides.
constexpr int kSplashMargin = 20;
} // namespace

CDlgProgress::CDlgProgress(QWidget *parent, CDlgProgress **owner, bool autoDelete, Form form)
    : ProgressDialogBase(parent, autoDelete)
    , m_owner(owner)
    , m_form(form)
{
    if (m_form == Form::Splash) {
        // A child of the splash window without caption that takes no input;
        // the splash paints behind it.
        setWindowFlags(Qt::Widget);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        createLines(this);
        resize(492, 102); // 328 x 63 dialog units
        const int lineHeight = m_operation->sizeHint().height();
        int y = 8;
        for (QWidget *w : { static_cast<QWidget *>(m_operation), static_cast<QWidget *>(m_action),
                 static_cast<QWidget *>(m_info) }) {
            // With a line height of 16 the lines start at 8, 28 and 48, and the bar at 68 + 4 =
            // 72; each is 492 - 40 = 452 wide.
            w->setGeometry(kSplashMargin, y, width() - 2 * kSplashMargin, lineHeight);
            y += lineHeight + 4;
        }
        m_bar->setGeometry(kSplashMargin, y + 4, width() - 2 * kSplashMargin, 16);
        return;
    }

    setWindowTitle(QStringLiteral("Velunor Desktop"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Appearing must not take the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto *upper = new QGroupBox(this);
    pf::ui::setControlId(upper, UpperGroupId);
    auto *lower = new QGroupBox(this);
    pf::ui::setControlId(lower, LowerGroupId);
    createLines(upper);
    m_bar->setParent(lower);

    auto *icon = new QLabel(upper);
    pf::ui::setControlId(icon, IconId);
    if (parent)
        icon->setPixmap(parent->window()->windowIcon().pixmap(32, 32));

    auto *lines = new QVBoxLayout;
    lines->addWidget(m_operation);
    lines->addWidget(m_action);
    lines->addWidget(m_info);
    auto *upperLayout = new QHBoxLayout(upper);
    upperLayout->addWidget(icon, 0, Qt::AlignTop);
    upperLayout->addLayout(lines, 1);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->addWidget(m_bar);

    m_cancel = new QPushButton(tr("Cancel"), this);
    pf::ui::setControlId(m_cancel, CancelButtonId);
    // Stays disabled until EnableCancel(true) is called.
    m_cancel->setEnabled(false);
    // Otherwise a dialog may treat the button as its default, and Enter would cancel the
    // operation.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(lower);
    layout->addLayout(buttons);
    setMinimumSize(366, 154); // 244 x 95 dialog units
}

CDlgProgress::~CDlgProgress()
{
    // Cleared only while it still points here, so a newer window stored in the same variable is
    // not lost. The variable is read at this point and therefore has to outlive the window.
    if (m_owner && *m_owner == this)
        *m_owner = nullptr;
}

void CDlgProgress::EnableCancel(bool enable)
{
    ProgressDialogBase::EnableCancel(enable);
    // The splash form has no button; there only the base class takes note of the state.
    if (m_cancel)
        m_cancel->setEnabled(enable);
}

QString CDlgProgress::GetLoadCancelText() const
{
    return pf::StringTable::text(IDS_CANCEL_LOAD_DESKTOP);
}

QString CDlgProgress::GetSaveCancelText() const
{
    return pf::StringTable::text(IDS_CANCEL_SAVE_DESKTOP);
}

void CDlgProgress::showEvent(QShowEvent *event)
{
    ProgressDialogBase::showEvent(event);
    if (parentWidget())
        setWindowIcon(parentWidget()->window()->windowIcon());
    // The splash form is a child widget and keeps the place its creator gave it.
    if (m_form == Form::Window)
        centreOverMainWindow();
}

// Stands in for a layout in the splash form: widths follow the new size, while the y and height
// set by the constructor are kept. A width of 400 gives lines of 360.
void CDlgProgress::resizeEvent(QResizeEvent *event)
{
    ProgressDialogBase::resizeEvent(event);
    if (m_form != Form::Splash)
        return;
    for (QWidget *w : { static_cast<QWidget *>(m_operation), static_cast<QWidget *>(m_action),
             static_cast<QWidget *>(m_info), static_cast<QWidget *>(m_bar) })
        w->setGeometry(kSplashMargin, w->y(), event->size().width() - 2 * kSplashMargin, w->height());
}
