#include "desktop/app/ProgressDialogBase.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {
// Resource texts were loaded into a 260-character buffer.
constexpr int kResourceTextLimit = 259;
// The least time between two turns of the event loop while long work
// reports, and how long every step takes its turn first.
constexpr int kYieldIntervalMs = 16;
constexpr int kEveryStepMs = 100;
} // namespace

ProgressDialogBase::ProgressDialogBase(QWidget *parent, bool autoDelete)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, autoDelete);
    setModal(false);
}

bool ProgressDialogBase::ConfirmCancel(bool reading)
{
    // Over the window while it shows, as the program's other boxes are.
    QWidget *owner = isVisible() ? this : parentWidget();
    return pf::ui::messageBox(owner, reading ? GetLoadCancelText() : GetSaveCancelText(),
               pf::loadString(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION)
        == pf::ui::IDYES;
}

void ProgressDialogBase::createLines(QWidget *area)
{
    auto makeLabel = [area](int id) {
        auto *label = new QLabel(area);
        pf::ui::setControlId(label, id);
        // File names and other outside text show as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    m_operation = makeLabel(OperationLabelId);
    m_action = makeLabel(ActionLabelId);
    m_info = makeLabel(InfoLabelId);
    m_bar = new QProgressBar(area);
    pf::ui::setControlId(m_bar, ProgressBarId);
    m_bar->setTextVisible(false);
    applyRange();
}

void ProgressDialogBase::applyRange()
{
    // An empty range shows an empty bar, not Qt's busy indicator.
    m_bar->setRange(m_lower, m_upper > m_lower ? m_upper : m_lower + 1);
    m_bar->setValue(m_position);
}

QString ProgressDialogBase::resolve(const Text &text)
{
    if (text.isResource())
        return pf::StringTable::text(text.resourceId()).left(kResourceTextLimit);
    return text.text();
}

QString ProgressDialogBase::formatStep(const QString &format, int position)
{
    if (format.isEmpty())
        return QString::number(position);
    QString out;
    bool used = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar next = format[i + 1];
            if (next == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (!used && (next == u'd' || next == u'i' || next == u'u')) {
                out += QString::number(position);
                used = true;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void ProgressDialogBase::setLine(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

void ProgressDialogBase::yieldToEvents()
{
    // Repaints and the Cancel button's click come through here while the
    // worker runs on this thread. A short job takes a turn at every step; a
    // longer one, past its first moments, at most one a frame: a file read
    // reports every kilobyte, and painting each step took a third of
    // loading a large desktop. Every kind of step waits its turn, so that
    // a frame shows the work as it stands, not the reset before each part.
    if (!m_yield)
        return;
    if (!m_sinceFirstYield.isValid())
        m_sinceFirstYield.start();
    else if (!m_turnDue && m_sinceFirstYield.elapsed() >= kEveryStepMs
        && m_sinceYield.elapsed() < kYieldIntervalMs)
        return;
    m_turnDue = false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_sinceYield.start();
}

void ProgressDialogBase::EnableCancel(bool enable)
{
    // Once the work may be cancelled, its next step hears of the user at
    // once: a stretch shorter than a frame would otherwise pass unseen.
    if (enable && !m_cancelAllowed)
        m_turnDue = true;
    m_cancelAllowed = enable;
}

bool ProgressDialogBase::IsCancelled(bool reset)
{
    const bool cancelled = m_cancelRequested;
    if (reset)
        m_cancelRequested = false;
    return cancelled;
}

void ProgressDialogBase::Reset()
{
    m_position = m_lower;
    if (m_bar)
        m_bar->setValue(m_position);
    setLine(m_info, QString());
    yieldToEvents();
}

void ProgressDialogBase::SetAction(const Text &text)
{
    setLine(m_action, resolve(text));
    yieldToEvents();
}

void ProgressDialogBase::SetInfo(const Text &text)
{
    setLine(m_info, resolve(text));
    yieldToEvents();
}

void ProgressDialogBase::SetOperation(const QString &text)
{
    setLine(m_operation, text);
    yieldToEvents();
}

void ProgressDialogBase::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_position = lower;
    if (m_bar)
        applyRange();
    yieldToEvents();
}

bool ProgressDialogBase::SetPos(int position)
{
    const bool changed = position != m_position;
    if (changed) {
        m_position = position;
        // The bar paints at the next turn of the event loop: its own
        // setValue paints at once.
        if (m_bar) {
            m_bar->setUpdatesEnabled(false);
            m_bar->setValue(position);
            m_bar->setUpdatesEnabled(true);
        }
    }
    yieldToEvents();
    return changed;
}

void ProgressDialogBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The steps of the work now shown take their turns from the start.
    m_sinceFirstYield.invalidate();
}

void ProgressDialogBase::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous()) {
        // The user's close is a cancel request; the operation's code closes.
        event->ignore();
        if (m_cancelAllowed)
            Cancel();
        return;
    }
    // Not QDialog's handler: that would route the close through reject().
    event->accept();
    QWidget::closeEvent(event);
}

void ProgressDialogBase::reject()
{
    // Escape: a cancel request where cancelling is allowed; the window stays.
    if (m_cancelAllowed)
        Cancel();
}

void ProgressDialogBase::centreOverMainWindow()
{
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (main && main->isVisible())
        area = main->frameGeometry();
    else if (QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}
