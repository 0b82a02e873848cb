/*
 * Shows the progress of an operation that runs on the GUI thread and lets the user ask for its
 * end. The operation shows the dialog, sets range and texts, then reports positions; SetPos also
 * lets waiting events through, which is how a click on Cancel gets in. Cancelling only sets a flag
 * that the operation reads through IsCancelled, and the operation closes the window with
 * EndOperation. The full 64-bit position is kept apart from the bar, which holds int values.
 */
#include "links/core/ui/ProgressDlg.h"

#include "links/core/LinkUtilities.h"
#include "strings/VrLink.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int idCancel = 2;
constexpr int idBar = 1063;
constexpr int idTexts[3] = { 1064, 1065, 1066 };
constexpr int idsWaitForCancellation = IDS_WAIT_FOR_CANCELLATION;

// The bar takes 32-bit values; a range of file positions is scaled down.
int barValue(qint64 value)
{
    // Values past the int limits are held at the limit: 3,000,000,000 becomes 2,147,483,647, as
    // does each larger position.
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

CProgressDlg::CProgressDlg(int templateId, QWidget *parent, bool autoDelete)
    : QDialog(parent)
    , m_template(templateId == Embedded ? Embedded : Window)
{
    setObjectName(QString::number(m_template));
    if (autoDelete)
        setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QGroupBox(this);
    auto *grid = new QGridLayout(outer);
    auto *icon = new QLabel(outer);
    icon->setObjectName(QStringLiteral("151"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    for (int i = 0; i < 3; ++i) {
        m_texts[i] = new QLabel(outer);
        m_texts[i]->setObjectName(QString::number(idTexts[i]));
        m_texts[i]->setAlignment(Qt::AlignCenter);
        m_texts[i]->setMinimumWidth(300);
    }
    grid->addWidget(m_texts[0], 0, 1);
    grid->addWidget(m_texts[1], 1, 1);
    m_cancel = new QPushButton(tr("Cancel"), outer);
    m_cancel->setObjectName(QString::number(idCancel));
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &CProgressDlg::cancel);
    grid->addWidget(m_cancel, 0, 2, Qt::AlignTop);
    auto *inner = new QGroupBox(outer);
    auto *innerLayout = new QVBoxLayout(inner);
    m_bar = new QProgressBar(inner);
    m_bar->setObjectName(QString::number(idBar));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    // Connected after the bar's first range and value are set, so building the dialog sends no
    // barMoved.
    connect(m_bar, &QProgressBar::valueChanged, this, &CProgressDlg::barMoved);
    innerLayout->addWidget(m_bar);
    innerLayout->addWidget(m_texts[2]);
    grid->addWidget(inner, 2, 0, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(outer);
    if (m_template == Window) {
        setWindowTitle(QStringLiteral("Velunor Bookmark"));
        setModal(true);
    } else {
        // A child of the page, not a window of its own.
        setWindowFlags(Qt::Widget);
        m_cancel->hide();
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    }
}

void CProgressDlg::showEvent(QShowEvent *event)
{
    if (!m_initialised) {
        m_initialised = true;
        // Over the parent when it shows, else over the screen.
        if (m_template == Window) {
            const QWidget *over
                = parentWidget() && parentWidget()->isVisible() ? parentWidget()->window() : nullptr;
            const QRect area
                = over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
            if (area.isValid()) {
                // The size must be settled before the move, because centring uses half of it. This
                // happens at the first show only, so a place the user chose later is kept.
                adjustSize();
                move(area.center() - rect().center());
            }
        }
        // Texts set before the first show are lost here, so an operation has to set them after
        // showing the dialog.
        for (QLabel *text : m_texts)
            text->clear();
    }
    QDialog::showEvent(event);
}

void CProgressDlg::SetRange(qint64 lower, qint64 upper)
{
    m_lower = lower;
    m_upper = upper;
    // A new range puts the position back to its lower end, but does not clear an earlier
    // cancellation.
    m_position = lower;
    m_bar->setRange(barValue(lower), barValue(upper));
    moveBar(lower);
}

bool CProgressDlg::SetPos(qint64 position)
{
    if (position == m_position)
        return false;
    m_position = position;
    moveBar(position);
    // Events run inside this call, so the cancelled flag can change before it returns; callers
    // should poll IsCancelled after it.
    keepResponsive();
    return true;
}

namespace {
constexpr qint64 kEventsEveryMs = 20;
} // namespace

void CProgressDlg::keepResponsive()
{
    if (!isVisible())
        return;
    // Well inside the 50 ms a window may go without its events, since the
    // step that follows also takes its time.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventsEveryMs) {
        // The first call finds the timer not started and takes events at once. The timer restarts
        // after the events, so the time they took does not count towards the next 20 ms.
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
}

namespace {

class ProgressDialogs final : public ITreeProgressFactory
{
public:
    std::unique_ptr<ITreeProgress> CreateProgress(QWidget *parent) override
    {
        // The returned pointer owns the dialog, so deletion on close stays off; otherwise the
        // dialog would be deleted twice. For the same reason the caller must let go of it before
        // the parent is destroyed.
        auto dialog = std::make_unique<CProgressDlg>(CProgressDlg::Window, parent, false);
        // Replaces the application-wide modality set by the constructor: with a parent, only that
        // parent's windows are blocked.
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        return dialog;
    }
};

} // namespace

ITreeProgressFactory &TreeProgressDialogs()
{
    static ProgressDialogs dialogs;
    return dialogs;
}

bool CProgressDlg::StepTo(qint64 position)
{
    if (position == m_position)
        return false;
    const qint64 from = m_position;
    m_position = position;
    // A step from 10 to 13 gives the bar 10, 11 and 12 while the position is already 13, and the
    // next step starts with 13. A step backwards changes the position and leaves the bar alone.
    // Unlike SetPos, no events are taken here.
    for (qint64 v = from; v < position; ++v)
        moveBar(v);
    return true;
}

void CProgressDlg::moveBar(qint64 value)
{
    // A value equal to the bar's is still a value given to it.
    if (m_bar->value() == barValue(value))
        emit barMoved(barValue(value));
    // QProgressBar reports a value only when it changes, hence the signal sent by hand above; the
    // two cases exclude each other, so listeners hear one value once. The bar ignores a value
    // outside its range.
    m_bar->setValue(barValue(value));
}

void CProgressDlg::SetOperationText(const QString &text)
{
    m_texts[0]->setText(text);
}

void CProgressDlg::SetActionText(const QString &text)
{
    m_texts[1]->setText(text);
}

void CProgressDlg::SetInfoText(const QString &text)
{
    m_texts[2]->setText(text);
}

void CProgressDlg::EnableCancel(bool enable)
{
    m_cancelEnabled = enable && m_template == Window;
    // Once the user has cancelled, enabling again does not bring the button back. The embedded
    // template never gets it enabled.
    m_cancel->setEnabled(m_cancelEnabled && !m_bCancelled);
}

void CProgressDlg::cancel()
{
    if (m_bCancelled)
        return;
    // Nothing resets this flag, so a dialog that was cancelled cannot serve a second operation.
    m_bCancelled = true;
    m_cancel->setEnabled(false);
    SetActionText(LoadResString(idsWaitForCancellation));
}

void CProgressDlg::reject()
{
    // Escape and the close box ask as Cancel does, while it is enabled; the
    // operation ends the dialog.
    if (m_cancelEnabled)
        cancel();
}

void CProgressDlg::EndOperation()
{
    // Calls the base class directly, since the override here would only ask for cancellation. The
    // dialog result is Rejected after a finished operation too, so it does not tell success from
    // cancelling.
    if (m_template == Window)
        QDialog::reject();
}
