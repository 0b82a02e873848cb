#include "desktop/app/DlgProgressPane.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A pane below the splash keeps this distance from the work area's bottom.
constexpr int kWorkAreaMargin = 30;
} // namespace

CDlgProgressPane::CDlgProgressPane(QWidget *parent, bool autoDelete)
    : ProgressDialogBase(parent, autoDelete)
{
    // A child pane without caption or Cancel button that takes no input.
    setWindowFlags(parent ? Qt::Widget : (Qt::Tool | Qt::FramelessWindowHint));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    createLines(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_operation);
    layout->addWidget(m_action);
    layout->addWidget(m_info);
    layout->addWidget(m_bar);
}

void CDlgProgressPane::setBackgroundColor(const QColor &color)
{
    m_background = color;
    // The lines are drawn transparently on the colour.
    for (QLabel *label : { m_operation, m_action, m_info })
        label->setAutoFillBackground(false);
    update();
}

void CDlgProgressPane::SetStepText(const Text &format, int step)
{
    m_stepFormat = resolve(format);
    m_step = step;
}

bool CDlgProgressPane::SetPos(int position)
{
    const bool changed = ProgressDialogBase::SetPos(position);
    if (changed && m_step > 0 && position % m_step == 0)
        SetInfo(formatStep(m_stepFormat, position));
    return changed;
}

QString CDlgProgressPane::GetLoadCancelText() const
{
    return pf::StringTable::text(IDS_CANCEL_LOADING_IMPORT_DATA);
}

QString CDlgProgressPane::GetSaveCancelText() const
{
    return pf::StringTable::text(IDS_CANCEL_SAVING_EXPORT_DATA);
}

void CDlgProgressPane::paintEvent(QPaintEvent *event)
{
    if (m_background.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        return;
    }
    ProgressDialogBase::paintEvent(event);
}

void CDlgProgressPane::showEvent(QShowEvent *event)
{
    ProgressDialogBase::showEvent(event);
    if (parentWidget())
        setWindowIcon(parentWidget()->window()->windowIcon());
    if (!isWindow())
        return; // a child is placed by its creator
    if (m_splash && m_splash->isVisible()) {
        // Centred below the splash, moved up to stay clear of the work area's bottom.
        const QRect splash = m_splash->frameGeometry();
        int top = splash.bottom() + 1;
        if (QScreen *screen = m_splash->screen()) {
            const int limit = screen->availableGeometry().bottom() - kWorkAreaMargin;
            if (top + height() > limit)
                top = limit - height();
        }
        move(splash.center().x() - width() / 2, top);
        return;
    }
    centreOverMainWindow();
}
