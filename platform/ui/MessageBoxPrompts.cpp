/*
 * Turns a UserPrompt into a Qt message box and the pressed button back into an ID value or a
 * ReplaceAnswer. The public prompts wrap their work in onUiThread, which calls it directly on the
 * application's thread or queues it there while the worker blocks. Owner and caption are resolved
 * inside that work, so the owner callback and QApplication::activeWindow() run on the
 * user-interface thread too. The boxes built here go through run and execModal, where an installed
 * responder can answer them.
 */
#include "platform/ui/MessageBoxPrompts.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/UiLogging.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QThread>

namespace pf::ui {

namespace {

// Runs `work` on the user-interface thread and answers its result.
template <typename T, typename F> T onUiThread(F work, T fallback)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qCCritical(lcUi) << "prompt without an application";
        return fallback;
    }
    // Must be a direct call: a blocking queued call to the thread it is made from would deadlock.
    if (QThread::currentThread() == app->thread())
        return work();
    // Capturing by reference holds because the worker does not go on until the lambda has run. The
    // worker must not hold a lock that the user-interface thread needs meanwhile.
    T answer = fallback;
    QMetaObject::invokeMethod(
        app, [&] { answer = work(); }, Qt::BlockingQueuedConnection);
    return answer;
}

QMessageBox::Icon iconOf(unsigned style)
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

// The standard button the user pressed, NoButton when the box closed
// without one.
QMessageBox::StandardButton run(QMessageBox &box)
{
    // The value execModal returns is dropped, so a responder has to click a button; returning
    // IDYES alone reads as NoButton.
    execModal(&box);
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

} // namespace

MessageBoxPrompts::MessageBoxPrompts(QString defaultCaption, std::function<QWidget *()> defaultOwner)
    : m_defaultCaption(std::move(defaultCaption))
    , m_defaultOwner(std::move(defaultOwner))
{
}

QWidget *MessageBoxPrompts::ownerOf(const UserPrompt &prompt) const
{
    if (prompt.owner)
        return prompt.owner;
    return m_defaultOwner ? m_defaultOwner() : QApplication::activeWindow();
}

QString MessageBoxPrompts::captionOf(const UserPrompt &prompt) const
{
    return prompt.caption.isEmpty() ? m_defaultCaption : prompt.caption;
}

int MessageBoxPrompts::messageBox(const UserPrompt &prompt)
{
    return onUiThread<int>(
        [&] { return pf::ui::messageBox(ownerOf(prompt), prompt.text, captionOf(prompt), prompt.style); },
        IDCANCEL);
}

int MessageBoxPrompts::askDontShow(const UserPrompt &prompt, bool *dontShowAgain)
{
    return onUiThread<int>(
        [&] {
            // Only Yes/No is told apart here: a style of MB_OKCANCEL, for one, still gets a single
            // OK button.
            const bool yesNo = (prompt.style & MB_TYPEMASK) == MB_YESNO;
            QMessageBox box(iconOf(prompt.style), captionOf(prompt), prompt.text,
                yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, ownerOf(prompt));
            if (yesNo)
                box.setDefaultButton(
                    (prompt.style & MB_DEFMASK) == MB_DEFBUTTON2 ? QMessageBox::No : QMessageBox::Yes);
            auto *check = new QCheckBox(QStringLiteral("&Don't show this dialog again"), &box);
            check->setObjectName(QStringLiteral("dontShowAgain"));
            box.setCheckBox(check);
            const QMessageBox::StandardButton pressed = run(box);
            // Closed without a button: the caller's flag keeps its old value, whatever the check
            // box shows.
            if (pressed == QMessageBox::NoButton)
                return IDCANCEL;
            if (dontShowAgain)
                *dontShowAgain = check->isChecked();
            return pressed == QMessageBox::Yes ? IDYES : pressed == QMessageBox::No ? IDNO : IDOK;
        },
        IDCANCEL);
}

ReplaceAnswer MessageBoxPrompts::askReplace(const UserPrompt &prompt)
{
    return onUiThread<ReplaceAnswer>(
        [&] {
            // A prompt without text shows the bare path as its question.
            QMessageBox box(QMessageBox::Question, captionOf(prompt),
                prompt.text.isEmpty() ? prompt.path : prompt.text,
                QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll
                    | QMessageBox::Cancel,
                ownerOf(prompt));
            switch (run(box)) {
            case QMessageBox::Yes:
                return ReplaceAnswer::Yes;
            case QMessageBox::YesToAll:
                return ReplaceAnswer::YesToAll;
            case QMessageBox::No:
                return ReplaceAnswer::No;
            case QMessageBox::NoToAll:
                return ReplaceAnswer::NoToAll;
            // Takes in both the Cancel button and NoButton, so a box closed unanswered replaces
            // nothing.
            default:
                return ReplaceAnswer::Cancel;
            }
        },
        ReplaceAnswer::Cancel);
}

} // namespace pf::ui
