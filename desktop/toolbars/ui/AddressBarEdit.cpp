/*
 * Provides the edit box that lies over a button of the address bar, and the host that keeps it
 * there. The box reports to the bar through SendCommand() and mirrors its dropped and highlighted
 * state into the bar's button, which is told to redraw only on a change. The host filters the bar
 * widget's events: painting and layout events move the box, mouse events on the right edge resize
 * it. The history source, the drag callback and the focus count are shared by all boxes, and the
 * host detaches its box from the bar when it goes.
 */
#include "desktop/toolbars/ui/AddressBarEdit.h"

#include "desktop/content/ZR_PathResolver.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ForeignData.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ui/BarWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDrag>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QTimer>

namespace {
// Raised and lowered by the focus events of all boxes, so addressHasFocus() can answer without
// knowing any of them.
int g_focusedBoxes = 0;

// Held in a function so that it is constructed at first use, whatever the order of static
// initialisation. The same goes for the drag callback.
std::function<QStringList()> &historySource()
{
    static std::function<QStringList()> source;
    return source;
}

std::function<void(QWidget *)> &dragCallback()
{
    static std::function<void(QWidget *)> callback;
    return callback;
}
// Pixels to the right of the box's edge that still take hold of it.
constexpr int kGripWidth = 4;
} // namespace

CCtrlXPAddressBarEdit::CCtrlXPAddressBarEdit(CQXH_AddressBar *bar, QWidget *parent)
    : CCtrlXPDropEditWithIcon(parent)
    , m_bar(bar)
{
    setObjectName(QString::number(CQXH_AddressBar::editCommand));
    SetButtonKind(ComboArrow);
    SetButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setAcceptDrops(false);
    setMouseTracking(true);
    m_complete = std::make_unique<CShellAutoComplete>();
    // Asked at each completion: the source changes with the desktop.
    m_complete->history = [] { return historySource() ? historySource()() : QStringList(); };
    m_complete->Attach(this, false, GetPathResolver());
}

CCtrlXPAddressBarEdit::~CCtrlXPAddressBarEdit() = default;

void CCtrlXPAddressBarEdit::setHistorySource(std::function<QStringList()> source)
{
    historySource() = std::move(source);
}

void CCtrlXPAddressBarEdit::setDragCallback(std::function<void(QWidget *source)> callback)
{
    dragCallback() = std::move(callback);
}

// The descriptor's size must equal the length of the contents block, so both come from the same
// byte array. An empty title makes the address the file name. The cut at 259 characters leaves
// room for the closing null in the descriptor's 260-character name field.
pf::dnd::DataObject *MakeAddressShortcutData(const QString &address, const QString &title)
{
    auto *data = new pf::dnd::DataObject;
    const QByteArray contents = pf::dnd::internetShortcutFileText(address);
    const QString name = pf::dnd::shortcutFileName(title.isEmpty() ? address : title).left(259);
    data->setBlock(pf::dnd::registerFormat(QStringLiteral("FileContents")), contents, 0);
    data->setBlock(pf::dnd::registerFormat(QStringLiteral("FileGroupDescriptor")),
        pf::dnd::makeFileGroupDescriptor(name, pf::u32(contents.size())));
    return data;
}

bool CCtrlXPAddressBarEdit::addressHasFocus()
{
    return g_focusedBoxes > 0;
}

// Covers x from 1 to 22 over the full height. A press inside it therefore always has x >= 0, which
// the drag code uses as its mark.
QRect CCtrlXPAddressBarEdit::iconRect() const
{
    return QRect(1, 0, 22, height());
}

void CCtrlXPAddressBarEdit::clearIcon()
{
    SetIcon(QIcon());
    m_hasIcon = false;
    update();
}

// Leaves the typed mark alone; its owner resets that with setTyped().
void CCtrlXPAddressBarEdit::ShowAddress(const QString &address, const QIcon &icon)
{
    setText(address);
    SetIcon(icon);
    m_hasIcon = !icon.isNull();
    selectAll();
    update();
}

void CCtrlXPAddressBarEdit::setHighlight(bool on)
{
    if (!m_bar)
        return;
    if (CQXH_AddressBarEditButton *button = m_bar->GetEditButton()) {
        // `on` can only add to the highlight: setHighlight(false) leaves the button lit while the
        // box has the focus, is dropped or has the pointer over it. Callers therefore update those
        // flags before calling.
        const bool hot = on || hasFocus() || m_bDropped || m_bTracking;
        if (button->m_bHighlight != hot) {
            button->m_bHighlight = hot;
            m_bar->notifyChanged();
        }
    }
}

// Harmless when nothing is dropped. The flag has to fall before setHighlight(false), which would
// otherwise keep the button lit because of it.
void CCtrlXPAddressBarEdit::EndDropped()
{
    if (!m_bDropped)
        return;
    m_bDropped = false;
    if (m_bar)
        if (CQXH_AddressBarEditButton *button = m_bar->GetEditButton())
            button->m_bDropped = false;
    setHighlight(false);
}

void CCtrlXPAddressBarEdit::OnButtonClicked()
{
    if (!isEnabled())
        return;
    // Marked before the command is sent: should the owner close its list within SendCommand(),
    // EndDropped() finds the mark set and clears it. Set afterwards, it would stay on.
    m_bDropped = true;
    if (m_bar)
        if (CQXH_AddressBarEditButton *button = m_bar->GetEditButton())
            button->m_bDropped = true;
    setHighlight(true);
    if (m_bar)
        m_bar->SendCommand(CQXH_AddressBar::editCommand);
    else
        CCtrlXPDropEditWithIcon::OnButtonClicked();
}

void CCtrlXPAddressBarEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Escape counts only without modifiers; Enter counts with any modifier except Alt, and
    // Alt+Enter goes on to the base class.
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    if ((enter && !(event->modifiers() & Qt::AltModifier)) || escape) {
        // The completion list goes with the text it offered for.
        if (QCompleter *list = completer(); list && list->popup() && list->popup()->isVisible())
            list->popup()->hide();
    }
    if (enter && !(event->modifiers() & Qt::AltModifier)) {
        // The owner reads the box when the posted command arrives.
        CQXH_AddressBar *bar = m_bar;
        // By the time the timer fires the box may be gone or detached. The command is sent only if
        // the box still belongs to the bar it had when the key was pressed, so a bar that has let
        // go of it is not called.
        QPointer<CCtrlXPAddressBarEdit> self(this);
        QTimer::singleShot(0, this, [self, bar] {
            if (self && self->m_bar == bar && bar)
                bar->SendCommand(CQXH_AddressBar::enterCommand);
        });
        setText(text());
        clearIcon();
        selectAll();
        event->accept();
        return;
    }
    if (escape) {
        if (m_bar) {
            // A negative image index means that the address has no icon, whatever the icon member
            // holds.
            const CQXH_AddressBar::Address &current = m_bar->currentAddress();
            setText(current.text);
            SetIcon(current.image >= 0 ? current.icon : QIcon());
            m_hasIcon = current.image >= 0 && !current.icon.isNull();
        }
        selectAll();
        update();
        // Accepted, so the key does not travel on to a parent widget.
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Only text entry sets the mark. A space and control characters such as Backspace fail the
    // first comparison, isPrint() rejects U+007F, and combinations with Ctrl or Alt are commands,
    // so Ctrl+V does not set it either.
    if (!typed.isEmpty() && typed.at(0) > QLatin1Char(' ') && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        m_bTyped = true;
    CCtrlXPDropEditWithIcon::keyPressEvent(event);
}

void CCtrlXPAddressBarEdit::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A press on the icon only arms a drag and never reaches the base class, so it neither moves
    // the cursor nor starts a selection.
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        && iconRect().contains(pos)) {
        if (isEnabled())
            m_dragStart = pos;
        event->accept();
        return;
    }
    CCtrlXPDropEditWithIcon::mousePressEvent(event);
}

void CCtrlXPAddressBarEdit::mouseMoveEvent(QMouseEvent *event)
{
    // x >= 0 means armed; (-1, -1) means idle.
    if (m_dragStart.x() >= 0) {
        // The drag begins once the pointer leaves the 6 x 6 square.
        const QPoint d = event->position().toPoint() - m_dragStart;
        // Pressed at (10, 10), the pointer at (13, 10) is still a click, while (14, 10) starts the
        // drag.
        if (std::abs(d.x()) > 3 || std::abs(d.y()) > 3) {
            // Disarmed before the drag starts: a drag runs its own event loop and takes the mouse
            // release, so the box would stay armed and start another drag at the next move.
            m_dragStart = QPoint(-1, -1);
            if (dragCallback())
                dragCallback()(this);
            else
                startTextDrag();
        }
        return;
    }
    CCtrlXPDropEditWithIcon::mouseMoveEvent(event);
}

void CCtrlXPAddressBarEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragStart.x() >= 0) {
        // The button came up before the pointer had moved far enough: the drag is called off and
        // the release is swallowed like its press.
        m_dragStart = QPoint(-1, -1);
        event->accept();
        return;
    }
    CCtrlXPDropEditWithIcon::mouseReleaseEvent(event);
}

void CCtrlXPAddressBarEdit::startTextDrag()
{
    if (text().isEmpty())
        return;
    // Qt deletes the drag object, which in turn owns the data. Move is not offered, so the box
    // keeps its text.
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(text());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

void CCtrlXPAddressBarEdit::focusInEvent(QFocusEvent *event)
{
    ++g_focusedBoxes;
    CCtrlXPDropEditWithIcon::focusInEvent(event);
    setHighlight(true);
}

void CCtrlXPAddressBarEdit::focusOutEvent(QFocusEvent *event)
{
    // Never falls below zero, even if a focus-out arrives without its focus-in.
    g_focusedBoxes = std::max(0, g_focusedBoxes - 1);
    CCtrlXPDropEditWithIcon::focusOutEvent(event);
    setHighlight(false);
}

void CCtrlXPAddressBarEdit::enterEvent(QEnterEvent *event)
{
    // Set before the highlight call, which reads it; leaveEvent() likewise clears it first.
    m_bTracking = true;
    setHighlight(true);
    CCtrlXPDropEditWithIcon::enterEvent(event);
}

void CCtrlXPAddressBarEdit::leaveEvent(QEvent *event)
{
    m_bTracking = false;
    setHighlight(false);
    CCtrlXPDropEditWithIcon::leaveEvent(event);
}

// Refuses drags even if drops are switched on for the box after the constructor turned them off.
void CCtrlXPAddressBarEdit::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

// ---- the host on the bar

CAddressBarHost::CAddressBarHost(pf::ui::BarWidget *widget, CQXH_AddressBar *bar)
    : QObject(widget)
    , m_widget(widget)
    , m_bar(bar)
    , m_edit(new CCtrlXPAddressBarEdit(bar, widget))
{
    // The sample text has an accented capital and descenders, so its bounds cover the tallest line
    // the box must show. The height is handed over before relayout(), so that the layout can use
    // it.
    if (CQXH_AddressBarEditButton *button = bar->GetEditButton())
        button->setTextHeight(m_edit->fontMetrics().boundingRect(QStringLiteral("ÖQqyj")).height());
    widget->installEventFilter(this);
    widget->relayout();
    m_edit->show();
    place();
}

// The box is a child of the widget and can outlive the host. Without its bar it sends nothing
// more, including an Enter command still waiting in its timer. The guarded pointer is null if the
// widget deleted the box first.
CAddressBarHost::~CAddressBarHost()
{
    if (m_edit)
        m_edit->setBar(nullptr);
}

void CAddressBarHost::place()
{
    if (!m_edit || !m_widget)
        return;
    // The button counts only while the widget still shows this bar; after a change of model the
    // box is hidden.
    CQXH_AddressBarEditButton *button = m_widget->model() == m_bar ? m_bar->GetEditButton() : nullptr;
    if (!button || !button->m_rect.isValid()) {
        m_edit->hide();
        return;
    }
    // Stays at least 2 pixels lower than the button: a hint of 24 in a button of 22 gives 20.
    const int height = std::min(m_edit->sizeHint().height(), button->m_rect.height() - 2);
    const QRect target = button->editRect(height);
    // Runs from paint events too, so it touches the box only when something differs, which keeps
    // it from causing further repaints.
    if (m_edit->geometry() != target)
        m_edit->setGeometry(target);
    if (!m_edit->isVisible())
        m_edit->show();
}

bool CAddressBarHost::onGrip(QPoint pos) const
{
    const CQXH_AddressBarEditButton *button = m_bar ? m_bar->GetEditButton() : nullptr;
    // The box is sized only while the bars are customised.
    if (!button || !button->m_rect.isValid() || m_bar->isStretchMode()
        || !pf::ui::BarKit::instance().isCustomizeMode())
        return false;
    // With the edge at x = 200 the grip reaches from 199 to 204, within the button's height.
    const int edge = button->m_rect.right();
    return pos.x() >= edge - 1 && pos.x() <= edge + kGripWidth && pos.y() >= button->m_rect.top()
        && pos.y() <= button->m_rect.bottom();
}

bool CAddressBarHost::eventFilter(QObject *watched, QEvent *event)
{
    // Only the bar widget's events matter here; returning true further down keeps an event from
    // the widget itself.
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        place();
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && onGrip(mouse->position().toPoint())) {
            // The drag measures from this starting point and starting width, in screen
            // coordinates, so a relayout during the drag does not disturb the sum.
            m_dragFrom = int(mouse->globalPosition().x());
            m_widthFrom = m_bar->boxWidth();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Once begun, the drag goes on wherever the pointer is. From width 200 and x = 500, a
        // pointer at 560 gives 260; at 350 the sum is 50 and the limit makes it 100.
        if (m_dragFrom >= 0) {
            const int width
                = std::clamp(m_widthFrom + int(mouse->globalPosition().x()) - m_dragFrom, 100, 1600);
            m_bar->SetBoxWidth(width);
            m_widget->relayout();
            place();
            return true;
        }
        if (onGrip(mouse->position().toPoint()))
            m_widget->setCursor(Qt::SizeHorCursor);
        else
            m_widget->unsetCursor();
        break;
    }
    case QEvent::MouseButtonRelease:
        // Ends the sizing and swallows the release, whose press the widget never saw.
        if (m_dragFrom >= 0) {
            m_dragFrom = -1;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
