#include "platform/ui/bars/ui/BarWidget.h"

#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/strings/StringTable.h"

#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace pf::ui {

BarWidget::BarWidget(ToolBar *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    relayout();
}

BarWidget::~BarWidget()
{
    if (m_model)
        m_model->changed = nullptr;
}

void BarWidget::setModel(ToolBar *model)
{
    if (m_model)
        m_model->changed = nullptr;
    m_model = model;
    relayout();
}

void BarWidget::relayout()
{
    if (m_model) {
        QPointer<BarWidget> self(this);
        m_model->changed = [self] {
            if (self)
                self->update();
        };
        m_model->AdjustLayout();
    }
    updateGeometry();
    update();
}

QSize BarWidget::sizeHint() const
{
    return m_model ? m_model->layoutSize().expandedTo(QSize(8, 8)) : QSize(8, 8);
}

QSize BarWidget::minimumSizeHint() const
{
    // Room for a few buttons along the bar; across it the whole height.
    constexpr int kSqueezed = 120;
    const QSize full = sizeHint();
    const bool vertical = m_model && !m_model->isHorizontal();
    return vertical ? QSize(full.width(), qMin(full.height(), kSqueezed))
                    : QSize(qMin(full.width(), kSqueezed), full.height());
}

QRect BarWidget::globalButtonRect(int index) const
{
    const ToolbarButton *b = m_model ? m_model->GetButton(index) : nullptr;
    if (!b)
        return {};
    return QRect(mapToGlobal(b->m_rect.topLeft()), b->m_rect.size());
}

void BarWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (!m_model) {
        p.fillRect(rect(), palette().button());
        return;
    }
    // Past the model's own size the bar's background goes on.
    m_model->FillBackground(p, rect(), event->rect());
    m_model->DoPaint(p, event->rect());
}

void BarWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_model && !BarKit::instance().isCustomizeMode())
        setHot(m_model->HitTest(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void BarWidget::setHot(int index)
{
    const int before = m_model->hotIndex();
    m_model->SetHotButton(index);
    const int now = m_model->hotIndex();
    if (now == before)
        return;
    const ToolbarButton *button = now >= 0 ? m_model->GetButton(now) : nullptr;
    const unsigned id = button && !button->IsSeparator() ? button->m_id : 0;
    emit hotCommandChanged(id == ToolbarButton::noCommand ? 0 : id);
}

void BarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_model) {
        m_model->setAvailableExtent(m_model->isHorizontal() ? width() : height());
        update();
    }
}

void BarWidget::leaveEvent(QEvent *event)
{
    if (m_model)
        setHot(-1);
    QWidget::leaveEvent(event);
}

void BarWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_model || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = m_model->HitTest(event->position().toPoint());
    ToolbarButton *b = m_model->GetButton(index);
    const bool customizing = BarKit::instance().isCustomizeMode() && !m_model->isLocked();
    if (const QRect chevron = m_model->overflowRect();
        !customizing && chevron.contains(event->position().toPoint())) {
        emit overflowRequested(mapToGlobal(QPoint(chevron.left(), chevron.bottom() + 1)));
        return;
    }
    if (customizing) {
        // Customising: a click selects the button and runs nothing; a menu
        // still opens, so that its items can be worked on.
        if (b && !b->IsSeparator() && b != m_model->customizeButton()) {
            m_model->setSelectedIndex(index);
            update();
        }
        if (!b || !b->IsMenuButton())
            return;
    }
    if (!b || (b->IsDisabled() && !customizing))
        return;
    if (b->IsMenuButton()) {
        // The click point decides split buttons.
        b->setClickPoint(event->position().toPoint());
        if (b->OnClick(false)) {
            update();
            // The pop-up's command may load another desktop, which takes the
            // bar, its buttons or this widget away before it returns.
            const QPointer<BarWidget> self(this);
            const ToolBar *const model = m_model;
            emit popupRequested(b, mapToGlobal(QPoint(b->m_rect.left(), b->m_rect.bottom() + 1)));
            if (!self || m_model != model || m_model->ButtonToIndex(b) < 0)
                return;
            b->OnCancelMode();
            update();
            return;
        }
    }
    if (customizing)
        return;
    m_pressed = index;
    m_model->setPressedIndex(index);
    update();
}

void BarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_model || m_pressed < 0)
        return QWidget::mouseReleaseEvent(event);
    const int index = m_model->HitTest(event->position().toPoint());
    const int pressed = std::exchange(m_pressed, -1);
    m_model->setPressedIndex(-1);
    update();
    if (index == pressed) {
        if (const ToolbarButton *b = m_model->GetButton(index))
            emit commandInvoked(b->m_id);
    }
}

QString BarWidget::tooltipOf(int index) const
{
    const ToolbarButton *b = m_model ? m_model->GetButton(index) : nullptr;
    if (!b || b->IsSeparator())
        return {};
    const bool command = b->m_id != 0 && b->m_id != ToolbarButton::noCommand;
    QString tip;
    const bool own = m_model->GetButtonTooltip(*b, &tip);
    // A command string holds prompt, tooltip, menu text and label: the tip
    // is its second part alone.
    if (!own && command)
        tip = commandSubString(loadString(int(b->m_id)), 1).left(80);
    if (tip.isEmpty())
        tip = QString(b->m_text).remove(QLatin1Char('&'));
    const BarKit &kit = BarKit::instance();
    if (!tip.isEmpty() && command && kit.options.showShortcutKeys) {
        const QString key = kit.keyboard.keyTextOf(b->m_id);
        if (!key.isEmpty())
            tip += QStringLiteral(" (%1)").arg(key);
    }
    return tip;
}

bool BarWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_model && BarKit::instance().options.showTooltips) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tooltipOf(m_model->HitTest(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void BarWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_drop && m_model && m_drop->dragEnter(m_model, event))
        return;
    event->ignore();
}

void BarWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_drop && m_model)
        m_drop->dragMove(m_model, event);
    else
        event->ignore();
}

void BarWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_drop && m_model)
        m_drop->dragLeave(m_model);
    QWidget::dragLeaveEvent(event);
}

void BarWidget::dropEvent(QDropEvent *event)
{
    if (m_drop && m_model)
        m_drop->drop(m_model, event);
    else
        event->ignore();
}

BarContainer::BarContainer(ToolBar *model, QWidget *parent)
    : QToolBar(parent)
    , m_widget(new BarWidget(model, this))
{
    setObjectName(QString::number(model->controlId()));
    m_widget->setObjectName(QStringLiteral("bar%1").arg(model->controlId()));
    addWidget(m_widget);
    setMovable(true);
    setFloatable(true);
    connect(this, &QToolBar::orientationChanged, this, [this](Qt::Orientation o) {
        if (ToolBar *m = this->model()) {
            m->setBarStyle(o == Qt::Horizontal ? barstyle::alignTop : barstyle::alignLeft);
            m_widget->relayout();
        }
    });
    connect(this, &QToolBar::topLevelChanged, this, [this](bool floating) {
        if (ToolBar *m = this->model())
            m->setFloating(floating);
    });
    sync();
}

ToolBar *BarContainer::model() const
{
    return m_widget->model();
}

void BarContainer::sync()
{
    ToolBar *m = model();
    if (!m)
        return;
    setWindowTitle(m->title());
    m_widget->relayout();
    setVisible(m->isVisible());
}

} // namespace pf::ui
