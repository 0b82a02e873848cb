/*
 * Shows a small notice during a longer operation, at once or after a delay. start() sizes and
 * places the box, then either paints it or starts a timer whose event does so later. If the box is
 * destroyed before the timer fires, it never appears. The wait cursor does not depend on any of
 * this, since it is tied to construction and destruction.
 */
#include "desktop/states/ui/DlgStateExecution.h"

#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>

CDlgStateExecution::CDlgStateExecution(QWidget *parent, const QString &description)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
    , m_description(description)
{
    setObjectName(QStringLiteral("467"));
    setModal(false);
    // The box asks for no title bar; a window manager that draws one anyway
    // shows this rather than "Untitled".
    setWindowTitle(QStringLiteral("Please wait..."));
    // Without a title bar the box keeps an edge of its own.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    outer->addWidget(frame);
    auto *layout = new QGridLayout(frame);
    auto *icon = new QLabel;
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    auto *wait = new QLabel(QStringLiteral("Please wait..."));
    QFont bold = wait->font();
    bold.setBold(true);
    wait->setFont(bold);
    layout->addWidget(wait, 0, 1);
    m_text = new QLabel(m_description);
    pf::ui::setControlId(m_text, 1000);
    m_text->setMinimumWidth(260);
    layout->addWidget(m_text, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Execution in progress!")), 2, 1);
    // Override cursors form a stack, so this push is matched by exactly one restore in the
    // destructor. Hiding the box does not bring the old cursor back.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CDlgStateExecution::~CDlgStateExecution()
{
    if (m_timer)
        killTimer(m_timer);
    QGuiApplication::restoreOverrideCursor();
}

void CDlgStateExecution::start(bool quiet, int delayMs)
{
    // The size must be final before the box is centred, as half of it goes into the position. An
    // owner frame of 1000 x 800 at (100, 50) has its centre at (599, 449); a box of 300 x 100 then
    // moves to (450, 400). Without an owner the box is not moved.
    adjustSize();
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - rect().center());
    }
    if (quiet)
        m_timer = startTimer(delayMs);
    else
        showPainted();
}

void CDlgStateExecution::showPainted()
{
    // The attribute has to be set before show() to have an effect.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    // Paints immediately; an ordinary update would wait for the event loop, which work on this
    // thread holds up.
    repaint();
}

void CDlgStateExecution::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer || m_timer == 0) {
        QDialog::timerEvent(event);
        return;
    }
    // Qt timers repeat, so it is stopped at the first event. The zero tells delayTimer() and the
    // destructor that none is pending.
    killTimer(m_timer);
    m_timer = 0;
    showPainted();
}
