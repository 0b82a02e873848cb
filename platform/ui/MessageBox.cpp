/*
 * Shows message boxes with Win32 style flags and answers with Win32 button ids, using QMessageBox.
 * messageBox brings the call to the application's thread and showBox does the work: an installed
 * modal responder answers in place of a box, otherwise the flags are translated into buttons,
 * icon, default and escape behaviour, and the clicked button back into an id. Beeps go to a
 * replaceable hook, or to QApplication::beep when none is set.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/ModalResponder.h"
#include "platform/ui/UiLogging.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>

#include <vector>

namespace pf::ui {

namespace {

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    int id;
};

// Expects only the type bits of the style. The order of the list matters, as the default button is
// chosen by its position in it.
std::vector<ButtonSpec> buttonsFor(unsigned type)
{
    switch (type) {
    case MB_OKCANCEL:
        return { { QMessageBox::Ok, IDOK }, { QMessageBox::Cancel, IDCANCEL } };
    case MB_ABORTRETRYIGNORE:
        return { { QMessageBox::Abort, IDABORT }, { QMessageBox::Retry, IDRETRY },
            { QMessageBox::Ignore, IDIGNORE } };
    case MB_YESNOCANCEL:
        return { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO }, { QMessageBox::Cancel, IDCANCEL } };
    case MB_YESNO:
        return { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO } };
    case MB_RETRYCANCEL:
        return { { QMessageBox::Retry, IDRETRY }, { QMessageBox::Cancel, IDCANCEL } };
    case MB_OK:
        return { { QMessageBox::Ok, IDOK } };
    default:
        qCWarning(lcUi) << "unknown message box buttons" << type << "shown as OK";
        return { { QMessageBox::Ok, IDOK } };
    }
}

QMessageBox::Icon iconFor(unsigned style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Qt would let Escape and the close box answer No or Abort; these boxes
// want a button.
class NoEscape : public QObject
{
public:
    using QObject::QObject;
    // Returning true keeps the event from the box, so neither Escape nor closing can end it;
    // ignoring the close event also tells Qt that the close was refused.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// A short text makes a narrow box whose title bar cuts the caption
// ("Velunor Desktop Warn"): the box is made wide enough for it, with room
// for the title bar's icon and buttons. QMessageBox sizes itself from its
// layout, so the width goes in as a spacer.
void keepCaptionWhole(QMessageBox *box, const QString &caption)
{
#ifdef AL_SELF_EXTRACTOR_STUB
    // The self-extractor's stub has a fixed size and short captions of its own.
    Q_UNUSED(box);
    Q_UNUSED(caption);
#else
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    // The spacer needs the grid layout to go into; without one, or without a caption, the width
    // stays as it is.
    if (!grid || caption.isEmpty())
        return;
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    const int width = QFontMetrics(title).horizontalAdvance(caption) + captionBarRoom;
    // The spacer takes a new row below the last one, spans all columns and has no height, so it
    // only widens the box.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
        1, grid->columnCount());
#endif
}

int showBox(QWidget *parent, const QString &text, const QString &caption, unsigned style)
{
    if (hasModalResponder()) {
        ModalRequest request;
        request.kind = ModalRequest::Kind::MessageBox;
        request.parent = parent;
        request.text = text;
        request.caption = caption;
        request.style = style;
        return respond(request);
    }

    QMessageBox box(iconFor(style), caption, text, QMessageBox::NoButton, parent);
    const std::vector<ButtonSpec> specs = buttonsFor(style & MB_TYPEMASK);
    std::vector<QPushButton *> buttons;
    // buttons and specs stay index for index in step; the escape choice and the final answer rely
    // on that.
    for (const ButtonSpec &s : specs)
        buttons.push_back(box.addButton(s.button));
    // The shift turns the default-button bits into an index: MB_YESNO with MB_DEFBUTTON2 gives 1,
    // which is No. An index past the last button falls back to the first.
    const std::size_t def = (style & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[def < buttons.size() ? def : 0]);
    // Escape: Cancel where there is one, OK in an OK-only box, else nothing.
    bool escapes = false;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        if (specs[i].id == IDCANCEL || (specs.size() == 1 && specs[i].id == IDOK)) {
            box.setEscapeButton(buttons[i]);
            escapes = true;
        }
    }
    NoEscape noEscape;
    // This applies to Yes/No and Abort/Retry/Ignore, which have no Cancel button.
    if (!escapes)
        box.installEventFilter(&noEscape);
    // Set before exec, because changing window flags hides a widget that is already visible.
    if (style & (MB_TOPMOST | MB_SYSTEMMODAL))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    keepCaptionWhole(&box, caption);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        if (buttons[i] == clicked)
            return specs[i].id;
    }
    // Closed without a button: the escape answer.
    qCWarning(lcUi) << "message box" << caption << "ended without a button";
    // A Yes/No box can therefore answer IDCANCEL although it has no such button, so callers should
    // not treat every answer but IDNO as a yes.
    return specs.size() == 1 ? IDOK : IDCANCEL;
}

} // namespace

// Can be called from any thread while the application's event loop runs; the caller waits until
// the box is answered. Without an application object the text is logged and the answer is
// IDCANCEL.
int messageBox(QWidget *parent, const QString &text, const QString &caption, unsigned style)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCCritical(lcUi).noquote() << "message box without an application:" << caption << text;
        return IDCANCEL;
    }
    // The test is needed because a blocking queued call to one's own thread would deadlock.
    if (QThread::currentThread() != app->thread()) {
        int answer = IDCANCEL;
        // Capturing by reference works because this thread stays blocked, with its locals alive,
        // until the box has been answered.
        QMetaObject::invokeMethod(
            app, [&] { answer = showBox(parent, text, caption, style); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    return showBox(parent, text, caption, style);
}

namespace {
std::function<void(unsigned)> &beepHook()
{
    // A static inside the function is built on first use, so the hook can be set during the
    // start-up of other static objects.
    static std::function<void(unsigned)> hook;
    return hook;
}
} // namespace

void messageBeep(unsigned type)
{
    if (beepHook())
        beepHook()(type);
    else
        QApplication::beep();
}

// An empty function removes the hook and brings back the application's beep. The hook is not
// locked, so it should not be changed while another thread may beep.
void setBeepHook(std::function<void(unsigned type)> hook)
{
    beepHook() = std::move(hook);
}

} // namespace pf::ui
